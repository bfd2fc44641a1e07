#!/usr/bin/python3
"""The outside side of the bonds benchmark (kx_bonds_bench runs it).

Reads the cells p1_<n>.txt in the folder given (first line the cubic edge in
angstrom, then "x y z" fractional lines) and writes times.txt: "<n> <seconds>",
the best of three runs of python3-ase's neighbor_list with a cutoff of 3 A.

Run with Debian's interpreter: /usr/bin/python3 tools/bench/bonds_outside_bench.py DIR
"""
import glob
import os
import sys
import time

import numpy as np
from ase import Atoms
from ase.neighborlist import neighbor_list


def main(folder):
    lines = []
    for path in sorted(glob.glob(os.path.join(folder, "p1_*.txt"))):
        n = int(os.path.basename(path)[3:-4])
        with open(path) as f:
            edge = float(f.readline())
            frac = np.loadtxt(f)
        atoms = Atoms("C%d" % len(frac), scaled_positions=frac, cell=[edge] * 3, pbc=True)
        best = None
        for _ in range(3):
            start = time.perf_counter()
            neighbor_list("ijd", atoms, 3.0)
            took = time.perf_counter() - start
            best = took if best is None else min(best, took)
        lines.append("%d %.6f" % (n, best))
    with open(os.path.join(folder, "times.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main(sys.argv[1])
