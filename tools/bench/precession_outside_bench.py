#!/usr/bin/python3
"""The outside side of the precession benchmark (kx_precession_bench runs it).

Writes into the folder given:
  p1.txt     a 2,000-atom P1 cell (a = b = 50.7 A, c = 10 A, 90 degrees, U 0.01
             for every atom): "type x y z" lines;
  times.txt  "cctbx_direct <seconds> <reflections>": python3-cctbx's direct sum
             (it1992 table) over the reflections of the h k 0 plane that a
             precession photograph with Mo K-alpha (0.7107 A) at mu = 30
             degrees records (|h a*, k b*| <= 2 sin 30 / 0.7107).

Run with Debian's interpreter: /usr/bin/python3 tools/bench/precession_outside_bench.py DIR
"""
import os
import random
import sys
import time
import warnings

warnings.filterwarnings("ignore")

TYPES = {6: "C", 7: "N", 8: "O", 26: "Fe"}
A, C = 50.7, 10.0
RADIUS = 2 * 0.5 / 0.7107


def atoms():
    rng = random.Random(20261219)
    kinds = sorted(TYPES)
    return [(rng.choice(kinds), rng.random(), rng.random(), rng.random()) for _ in range(2000)]


def plane():
    n = int(RADIUS * A) + 2
    return [(h, k, 0) for h in range(-n, n + 1) for k in range(-n, n + 1)
            if (h, k) != (0, 0) and (h * h + k * k) / (A * A) <= RADIUS * RADIUS]


def cctbx_direct(cell_atoms, hkls):
    from cctbx import crystal, miller, xray
    from cctbx.array_family import flex
    sym = crystal.symmetry(unit_cell=(A, A, C, 90, 90, 90), space_group_symbol="P1")
    scatterers = flex.xray_scatterer()
    for i, (t, x, y, z) in enumerate(cell_atoms):
        scatterers.append(xray.scatterer(label="A%d" % i, site=(x, y, z), u=0.01, scattering_type=TYPES[t]))
    structure = xray.structure(crystal_symmetry=sym, scatterers=scatterers)
    structure.scattering_type_registry(table="it1992")
    mset = miller.set(crystal_symmetry=sym, indices=flex.miller_index(hkls), anomalous_flag=True)
    start = time.perf_counter()
    xray.structure_factors.from_scatterers_direct(xray_structure=structure, miller_set=mset).f_calc()
    return time.perf_counter() - start


def main():
    folder = sys.argv[1]
    cell_atoms = atoms()
    with open(os.path.join(folder, "p1.txt"), "w") as f:
        for t, x, y, z in cell_atoms:
            f.write("%d %.8f %.8f %.8f\n" % (t, x, y, z))
    hkls = plane()
    seconds = cctbx_direct(cell_atoms, hkls)
    with open(os.path.join(folder, "times.txt"), "w") as f:
        f.write("cctbx_direct %.6f %d\n" % (seconds, len(hkls)))


if __name__ == "__main__":
    main()
