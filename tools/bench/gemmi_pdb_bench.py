#!/usr/bin/python3
"""Times gemmi reading PDB files into a Structure, beside kx_pdb_wien2k_bench
(which runs this script on the files it writes). Prints the best and the
median of several runs in milliseconds.

    /usr/bin/python3 tools/bench/gemmi_pdb_bench.py [--runs N] FILE...
"""
import gemmi

from outside_files import time_files


def read(path):
    return gemmi.read_structure(path)[0].count_atom_sites()


if __name__ == '__main__':
    time_files('gemmi', read, runs=5)
