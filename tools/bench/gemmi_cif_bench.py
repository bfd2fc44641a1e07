#!/usr/bin/python3
"""Times gemmi reading CIF files into a structure, beside kx_cif_bench (which
runs this script on the files it writes): a small-molecule block into a
SmallStructure, an mmCIF file (one with _atom_site.Cartn_x) into a
Structure. Prints the best and the median of several runs in milliseconds,
or with --once the time of the first read in this process (gemmi's module
loaded before the clock starts).

    /usr/bin/python3 tools/bench/gemmi_cif_bench.py [--runs N | --once] FILE...
"""
import sys
import time

import gemmi


def read(path):
    doc = gemmi.cif.read(path)
    block = doc.sole_block()
    if block.find_value('_atom_site.Cartn_x') is not None or \
            len(block.find('_atom_site.', ['Cartn_x'])) > 0:
        st = gemmi.make_structure_from_block(block)
        return st[0].count_atom_sites()
    st = gemmi.make_small_structure_from_block(block)
    return len(st.sites)


def main():
    args = sys.argv[1:]
    runs = 7
    once = False
    if args and args[0] == '--once':
        once = True
        args = args[1:]
    elif len(args) >= 2 and args[0] == '--runs':
        runs = int(args[1])
        args = args[2:]
    for path in args:
        if once:
            start = time.perf_counter()
            n = read(path)
            print('  gemmi   first %9.3f ms  (%d atoms)'
                  % ((time.perf_counter() - start) * 1000.0, n))
            continue
        times = []
        n = 0
        for _ in range(runs):
            start = time.perf_counter()
            n = read(path)
            times.append((time.perf_counter() - start) * 1000.0)
        times.sort()
        print('  gemmi   best  %9.3f ms  median %9.3f ms  (%d atoms)'
              % (times[0], times[len(times) // 2], n))


if __name__ == '__main__':
    main()
