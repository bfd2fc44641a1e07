#!/usr/bin/python3
"""The outside side of the full-cell benchmark (kx_full_cell_bench runs it).

Reads the cells p1_<n>.txt in the folder given (outside_cells.py) and writes
times.txt: "<n> <seconds>", the best of three runs of python3-ase's
make_supercell with the matrix 2 0 0 / 0 2 0 / 0 0 2.

Run with Debian's interpreter: /usr/bin/python3 tools/bench/full_cell_outside_bench.py DIR
"""
import sys

import numpy as np
from ase.build import make_supercell

from outside_cells import best_of_three, cells, write_times


def main(folder):
    times = []
    for n, atoms in cells(folder):
        best, supercell = best_of_three(lambda: make_supercell(atoms, 2 * np.identity(3)))
        if len(supercell) != 8 * n:
            sys.exit("make_supercell gave %d atoms for %d" % (len(supercell), n))
        times.append((n, best))
    write_times(folder, times)


if __name__ == "__main__":
    main(sys.argv[1])
