#!/usr/bin/python3
"""Times gemmi reading CIF files into a structure, beside kx_cif_bench:
a small-molecule block into a SmallStructure, an mmCIF file (one with
_atom_site.Cartn_x) into a Structure. Prints the best and the median of
several runs in milliseconds.

    /usr/bin/python3 tools/bench/gemmi_cif_bench.py FILE...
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
    for path in sys.argv[1:]:
        times = []
        for _ in range(7):
            start = time.perf_counter()
            n = read(path)
            times.append((time.perf_counter() - start) * 1000.0)
        times.sort()
        print('%s: %d atoms\n  gemmi   best %9.3f ms  median %9.3f ms'
              % (path, n, times[0], times[len(times) // 2]))


if __name__ == '__main__':
    main()
