"""What the outside sides of the file benchmarks share.

The benchmark writes files in the program's formats and runs its outside
script on them as `script [--runs N | --once] FILE...`; the script times an
outside reader on each file and prints one line per file, which the
benchmark shows beside its own times (or reads the milliseconds from).
"""
import sys
import time


def time_files(tool, read, runs=5, once=False):
    """Times `read(path)` (which gives the atoms read) on the files of the
    command line, `runs` times each unless --runs N says otherwise, and
    prints "  TOOL best .. ms  median .. ms  (N atoms)" for each. Where
    `once` is allowed, --once prints the time of the first read of each
    file in this process instead ("  TOOL first .. ms  (N atoms)")."""
    args = sys.argv[1:]
    first = False
    if once and args and args[0] == '--once':
        first = True
        args = args[1:]
    elif len(args) >= 2 and args[0] == '--runs':
        runs = int(args[1])
        args = args[2:]
    for path in args:
        if first:
            start = time.perf_counter()
            n = read(path)
            print('  %-7s first %9.3f ms  (%d atoms)'
                  % (tool, (time.perf_counter() - start) * 1000.0, n))
            continue
        times = []
        n = 0
        for _ in range(runs):
            start = time.perf_counter()
            n = read(path)
            times.append((time.perf_counter() - start) * 1000.0)
        times.sort()
        print('  %-7s best %9.3f ms  median %9.3f ms  (%d atoms)'
              % (tool, times[0], times[len(times) // 2], n))
