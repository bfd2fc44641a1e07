#!/usr/bin/python3
"""Times python3-cctbx reading SHELX .ins files into an xray.structure
(xray.structure.from_shelx), beside kx_shelx_bench (which runs this script
on the files it writes). Prints the best and the median of several runs in
milliseconds.

    /usr/bin/python3 tools/bench/cctbx_shelx_bench.py [--runs N] FILE...
"""
import sys
import time

from cctbx import xray


def main():
    args = sys.argv[1:]
    runs = 3
    if len(args) >= 2 and args[0] == '--runs':
        runs = int(args[1])
        args = args[2:]
    for path in args:
        times = []
        n = 0
        for _ in range(runs):
            start = time.perf_counter()
            xs = xray.structure.from_shelx(file=open(path), strictly_shelxl=False)
            n = xs.scatterers().size()
            times.append((time.perf_counter() - start) * 1000.0)
        times.sort()
        print('  cctbx   best %9.3f ms  median %9.3f ms  (%d atoms)'
              % (times[0], times[len(times) // 2], n))


if __name__ == '__main__':
    main()
