"""What the outside sides of the cell benchmarks share.

The benchmark writes the cubic P1 cells p1_<n>.txt in a folder (first line
the edge in angstrom, then "x y z Z" lines: fractional coordinates and atomic
number); its outside script times an outside program on each, best of three,
and writes times.txt there: "<n> <seconds>" lines.
"""
import glob
import os
import time

import numpy as np
from ase import Atoms


def cells(folder):
    """Each cell of the folder as (n, ase Atoms), in the order of the names."""
    for path in sorted(glob.glob(os.path.join(folder, "p1_*.txt"))):
        n = int(os.path.basename(path)[3:-4])
        with open(path) as f:
            edge = float(f.readline())
            rows = np.loadtxt(f)
        yield n, Atoms(numbers=rows[:, 3].astype(int), scaled_positions=rows[:, :3],
                       cell=[edge] * 3, pbc=True)


def best_of_three(run):
    """The best seconds of three calls of `run`, and what the last gave."""
    best = None
    for _ in range(3):
        start = time.perf_counter()
        result = run()
        took = time.perf_counter() - start
        best = took if best is None else min(best, took)
    return best, result


def write_times(folder, times):
    """times.txt in the folder from (n, seconds) pairs."""
    with open(os.path.join(folder, "times.txt"), "w") as f:
        f.write("".join("%d %.6f\n" % (n, seconds) for n, seconds in times))
