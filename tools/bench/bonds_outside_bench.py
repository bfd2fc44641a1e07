#!/usr/bin/python3
"""The outside side of the bonds benchmark (kx_bonds_bench runs it).

Reads the cells p1_<n>.txt in the folder given (outside_cells.py) and writes
times.txt: "<n> <seconds>", the best of three runs of python3-ase's
neighbor_list with a cutoff of 3 A.

Run with Debian's interpreter: /usr/bin/python3 tools/bench/bonds_outside_bench.py DIR
"""
import sys

from ase.neighborlist import neighbor_list

from outside_cells import best_of_three, cells, write_times


def main(folder):
    times = []
    for n, atoms in cells(folder):
        best, _ = best_of_three(lambda: neighbor_list("ijd", atoms, 3.0))
        times.append((n, best))
    write_times(folder, times)


if __name__ == "__main__":
    main(sys.argv[1])
