#!/usr/bin/python3
"""Times gemmi reading PDB files into a Structure, beside kx_pdb_wien2k_bench
(which runs this script on the files it writes). Prints the best and the
median of several runs in milliseconds.

    /usr/bin/python3 tools/bench/gemmi_pdb_bench.py [--runs N] FILE...
"""
import sys
import time

import gemmi


def main():
    args = sys.argv[1:]
    runs = 5
    if len(args) >= 2 and args[0] == '--runs':
        runs = int(args[1])
        args = args[2:]
    for path in args:
        times = []
        n = 0
        for _ in range(runs):
            start = time.perf_counter()
            st = gemmi.read_structure(path)
            n = st[0].count_atom_sites()
            times.append((time.perf_counter() - start) * 1000.0)
        times.sort()
        print('  gemmi   best %9.3f ms  median %9.3f ms  (%d atoms)'
              % (times[0], times[len(times) // 2], n))


if __name__ == '__main__':
    main()
