#!/usr/bin/python3
"""Times gemmi reading CIF files into a structure, beside kx_cif_bench (which
runs this script on the files it writes): a small-molecule block into a
SmallStructure, an mmCIF file (one with _atom_site.Cartn_x) into a
Structure. Prints the best and the median of several runs in milliseconds,
or with --once the time of the first read in this process (gemmi's module
loaded before the clock starts).

    /usr/bin/python3 tools/bench/gemmi_cif_bench.py [--runs N | --once] FILE...
"""
import gemmi

from outside_files import time_files


def read(path):
    doc = gemmi.cif.read(path)
    block = doc.sole_block()
    if block.find_value('_atom_site.Cartn_x') is not None or \
            len(block.find('_atom_site.', ['Cartn_x'])) > 0:
        st = gemmi.make_structure_from_block(block)
        return st[0].count_atom_sites()
    st = gemmi.make_small_structure_from_block(block)
    return len(st.sites)


if __name__ == '__main__':
    time_files('gemmi', read, runs=7, once=True)
