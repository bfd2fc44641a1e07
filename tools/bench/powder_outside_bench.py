#!/usr/bin/python3
"""The outside side of the powder benchmark (kx_powder_bench runs it).

Writes into the folder given:
  p1.txt       a 1,000-atom P1 cell (a = b = c = 25 A, 90 degrees, U 0.01 for
               every atom): "a x y z type" lines;
  hkl.txt      ~3,000 reflections with |F| from python3-cctbx's direct sum
               (it1992 table): "h k l |F|" lines;
  fm3m.txt     the input atoms of a 1,000-atom Fm-3m cell (a = 25 A, B 2);
  times.txt    "cctbx_direct <seconds>" and "pymatgen_xrd <seconds> <peaks>":
               the direct sum, and pymatgen's XRDCalculator on the Fm-3m cell
               (Cu K-alpha average, 2-theta up to 90 degrees).

Run with Debian's interpreter: /usr/bin/python3 tools/bench/powder_outside_bench.py DIR
"""
import math
import os
import random
import sys
import time
import warnings

warnings.filterwarnings("ignore")

TYPES = {6: "C", 7: "N", 8: "O", 26: "Fe"}
FM3M_ATOMS = [  # type, x, y, z: 5 general positions (192 each) and 4a, 4b, 8c, 24d
    (8, 0.0731, 0.1452, 0.2613), (6, 0.1914, 0.0347, 0.3322), (7, 0.2871, 0.4113, 0.0529),
    (6, 0.3519, 0.2268, 0.1187), (8, 0.4306, 0.0974, 0.1735),
    (26, 0.0, 0.0, 0.0), (26, 0.5, 0.5, 0.5), (8, 0.25, 0.25, 0.25), (6, 0.0, 0.25, 0.25),
]


def p1_structure():
    rng = random.Random(20261219)
    atoms = []
    kinds = sorted(TYPES)
    for _ in range(1000):
        atoms.append((rng.choice(kinds), rng.random(), rng.random(), rng.random()))
    return atoms


def hkl_list():
    return [(h, k, l) for h in range(0, 10) for k in range(-9, 10) for l in range(-7, 9)
            if (h, k, l) != (0, 0, 0)]


def cctbx_direct(atoms, hkls):
    from cctbx import crystal, miller, xray
    from cctbx.array_family import flex
    sym = crystal.symmetry(unit_cell=(25, 25, 25, 90, 90, 90), space_group_symbol="P1")
    scatterers = flex.xray_scatterer()
    for i, (t, x, y, z) in enumerate(atoms):
        scatterers.append(xray.scatterer(label="A%d" % i, site=(x, y, z), u=0.01,
                                         scattering_type=TYPES[t]))
    structure = xray.structure(crystal_symmetry=sym, scatterers=scatterers)
    structure.scattering_type_registry(table="it1992")
    mset = miller.set(crystal_symmetry=sym, indices=flex.miller_index(hkls), anomalous_flag=True)
    start = time.perf_counter()
    f = xray.structure_factors.from_scatterers_direct(xray_structure=structure, miller_set=mset).f_calc()
    seconds = time.perf_counter() - start
    return seconds, [abs(v) for v in f.data()]


def pymatgen_xrd():
    from pymatgen.analysis.diffraction.xrd import XRDCalculator
    from pymatgen.core import Lattice, Structure
    species = [TYPES[t] for t, _, _, _ in FM3M_ATOMS]
    coords = [[x, y, z] for _, x, y, z in FM3M_ATOMS]
    structure = Structure.from_spacegroup("Fm-3m", Lattice.cubic(25.0), species, coords)
    calc = XRDCalculator(wavelength=1.54178, debye_waller_factors={s: 2.0 for s in set(species)})
    start = time.perf_counter()
    pattern = calc.get_pattern(structure, scaled=True, two_theta_range=(0, 90))
    return time.perf_counter() - start, len(structure), len(pattern.x)


def main():
    folder = sys.argv[1]
    atoms = p1_structure()
    hkls = hkl_list()
    with open(os.path.join(folder, "p1.txt"), "w") as f:
        for t, x, y, z in atoms:
            f.write("%d %.8f %.8f %.8f\n" % (t, x, y, z))
    with open(os.path.join(folder, "fm3m.txt"), "w") as f:
        for t, x, y, z in FM3M_ATOMS:
            f.write("%d %.8f %.8f %.8f\n" % (t, x, y, z))
    cctbx_seconds, magnitudes = cctbx_direct(atoms, hkls)
    with open(os.path.join(folder, "hkl.txt"), "w") as f:
        for (h, k, l), m in zip(hkls, magnitudes):
            f.write("%d %d %d %.10f\n" % (h, k, l, m))
    pmg_seconds, sites, peaks = pymatgen_xrd()
    with open(os.path.join(folder, "times.txt"), "w") as f:
        f.write("cctbx_direct %.6f %d\n" % (cctbx_seconds, len(hkls)))
        f.write("pymatgen_xrd %.6f %d %d\n" % (pmg_seconds, sites, peaks))


if __name__ == "__main__":
    main()
