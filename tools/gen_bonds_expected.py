#!/usr/bin/python3
"""Writes tests/fixtures/bonds/expected.txt: coordination spheres computed by
python3-ase (neighbor_list on the whole crystal built from the space group),
for the bond lengths and angles listing tests.

Each line: a structure name, an atom label, then either
  "ligands" and the central-ligand distances (ascending, five decimals), or
  "pairs" and the ligand-ligand distance and angle of each ligand pair
  (ascending, five decimals), within the limits named in the header lines.
Run once: /usr/bin/python3 tools/gen_bonds_expected.py
"""
import itertools
import os

import numpy as np
from ase.neighborlist import neighbor_list
from ase.spacegroup import crystal

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "tests", "fixtures", "bonds", "expected.txt")


def sphere(atoms, index, cutoff):
    i, d, vec = neighbor_list("idD", atoms, cutoff)
    mask = i == index
    return d[mask], vec[mask]


def main():
    lines = ["# written by tools/gen_bonds_expected.py with python3-ase neighbor_list"]

    # alpha-quartz, data/samples/quartz.cif; central-ligand limit 1.8.
    quartz = crystal(["Si", "O"], basis=[(0.4697, 0.0, 0.66667), (0.4135, 0.2669, 0.78577)],
                     spacegroup=154, cellpar=[4.916, 4.916, 5.4054, 90, 90, 120])
    lines.append("# quartz: central-ligand limit 1.8")
    for label, basis in (("Si1", (0.4697, 0.0, 0.66667)), ("O1", (0.4135, 0.2669, 0.78577))):
        frac = quartz.get_scaled_positions()
        index = int(np.argmin(np.linalg.norm((frac - basis + 0.5) % 1.0 - 0.5, axis=1)))
        d, _ = sphere(quartz, index, 1.8)
        lines.append("quartz %s ligands %s" % (label, " ".join("%.5f" % x for x in sorted(d))))

    # NaCl, a = 5.64; central-ligand and angles limits 3.0, ligand-ligand 4.0.
    nacl = crystal(["Na", "Cl"], basis=[(0, 0, 0), (0.5, 0.5, 0.5)], spacegroup=225,
                   cellpar=[5.64, 5.64, 5.64, 90, 90, 90])
    lines.append("# NaCl: central-ligand and angles limits 3.0, ligand-ligand 4.0")
    for label, index in (("Na1", 0), ("Cl1", 4)):
        d, vec = sphere(nacl, index, 3.0)
        lines.append("NaCl %s ligands %s" % (label, " ".join("%.5f" % x for x in sorted(d))))
        pairs = []
        for a, b in itertools.combinations(range(len(d)), 2):
            t = np.linalg.norm(vec[b] - vec[a])
            if t <= 4.0:
                angle = np.degrees(np.arccos(np.clip(np.dot(vec[a], vec[b]) / (d[a] * d[b]), -1, 1)))
                pairs.append("%.5f/%.5f" % (t, angle))
        lines.append("NaCl %s pairs %s" % (label, " ".join(sorted(pairs))))

    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
