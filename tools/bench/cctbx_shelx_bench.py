#!/usr/bin/python3
"""Times python3-cctbx reading SHELX .ins files into an xray.structure
(xray.structure.from_shelx), beside kx_shelx_bench (which runs this script
on the files it writes). Prints the best and the median of several runs in
milliseconds.

    /usr/bin/python3 tools/bench/cctbx_shelx_bench.py [--runs N] FILE...
"""
from cctbx import xray

from outside_files import time_files


def read(path):
    with open(path) as f:
        return xray.structure.from_shelx(file=f, strictly_shelxl=False).scatterers().size()


if __name__ == '__main__':
    time_files('cctbx', read, runs=3)
