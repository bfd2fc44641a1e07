#!/usr/bin/python3
"""The outside side of the full-cell benchmark (kx_full_cell_bench runs it).

Reads the cells p1_<n>.txt in the folder given (first line the cubic edge in
angstrom, then "x y z Z" lines: fractional coordinates and atomic number) and
writes times.txt: "<n> <seconds>", the best of three runs of python3-ase's
make_supercell with the matrix 2 0 0 / 0 2 0 / 0 0 2.

Run with Debian's interpreter: /usr/bin/python3 tools/bench/full_cell_outside_bench.py DIR
"""
import glob
import os
import sys
import time

import numpy as np
from ase import Atoms
from ase.build import make_supercell


def main(folder):
    lines = []
    for path in sorted(glob.glob(os.path.join(folder, "p1_*.txt"))):
        n = int(os.path.basename(path)[3:-4])
        with open(path) as f:
            edge = float(f.readline())
            rows = np.loadtxt(f)
        atoms = Atoms(numbers=rows[:, 3].astype(int), scaled_positions=rows[:, :3], cell=[edge] * 3, pbc=True)
        best = None
        for _ in range(3):
            start = time.perf_counter()
            supercell = make_supercell(atoms, 2 * np.identity(3))
            took = time.perf_counter() - start
            best = took if best is None else min(best, took)
        if len(supercell) != 8 * n:
            sys.exit("make_supercell gave %d atoms for %d" % (len(supercell), n))
        lines.append("%d %.6f" % (n, best))
    with open(os.path.join(folder, "times.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main(sys.argv[1])
