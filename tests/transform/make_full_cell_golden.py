#!/usr/bin/python3
"""Writes tests/fixtures/transform/full-cell.txt, the expected outcome of the
full-unit-cell transformation of rock salt (Fm-3m, a = 5.64; Na at 0 0 0,
Cl at 1/2 1/2 1/2), from python3-spglib and python3-gemmi:
- the primitive cell that spglib's find_primitive gives for the conventional
  cell (the "F -> P" case): atom count, edges, angles, and the number of the
  conventional cell's atoms that fall on each primitive atom;
- the orbits spglib's equivalent_atoms gives for the conventional cell (the
  unit-matrix case): the number of orbits and the size of each;
- the number of sites gemmi's get_all_unit_cell_sites makes of each unique
  atom under F m -3 m (the regenerated cell);
- for the corundum sample (data/samples/corundum.cif, R -3 c on hexagonal
  axes, read by gemmi), the sites of its unit cell and the primitive cell
  that spglib's find_primitive gives (the "Hex -> Rhomb" case): atom count,
  atoms of each element, edges and angles.
Each line is "key value ...". Run it once; the output is committed."""
import os

import gemmi
import spglib

a = 5.64
cell = gemmi.UnitCell(a, a, a, 90, 90, 90)
group = gemmi.SpaceGroup("F m -3 m")
unique = [("Na", 11, (0.0, 0.0, 0.0)), ("Cl", 17, (0.5, 0.5, 0.5))]

positions, numbers, sites_per_atom = [], [], []
for _, z, xyz in unique:
    small = gemmi.SmallStructure()
    small.cell = cell
    small.spacegroup_hm = group.xhm()
    site = gemmi.SmallStructure.Site()
    site.label = "X"
    site.type_symbol = gemmi.Element(z).name
    site.fract = gemmi.Fractional(*xyz)
    small.add_site(site)
    small.setup_cell_images()
    all_sites = small.get_all_unit_cell_sites()
    sites_per_atom.append(len(all_sites))
    for s in all_sites:
        positions.append([s.fract.x % 1.0, s.fract.y % 1.0, s.fract.z % 1.0])
        numbers.append(z)

lattice = [[a, 0, 0], [0, a, 0], [0, 0, a]]
lat, pos, nums = spglib.find_primitive((lattice, positions, numbers), symprec=1e-3)
import math
lengths = [math.sqrt(sum(x * x for x in v)) for v in lat]
def angle(u, v):
    return math.degrees(math.acos(sum(p * q for p, q in zip(u, v)) /
                                  (math.sqrt(sum(p * p for p in u)) * math.sqrt(sum(q * q for q in v)))))
angles = [angle(lat[1], lat[2]), angle(lat[0], lat[2]), angle(lat[0], lat[1])]
data = spglib.get_symmetry_dataset((lattice, positions, numbers), symprec=1e-3)
orbits = {}
for k in data["equivalent_atoms"]:
    orbits[int(k)] = orbits.get(int(k), 0) + 1

lines = [
    "conventional_atoms %d" % len(positions),
    "primitive_atoms %d" % len(nums),
    "primitive_edges %.5f %.5f %.5f" % tuple(lengths),
    "primitive_angles %.4f %.4f %.4f" % tuple(angles),
    "per_primitive_atom %d" % (len(positions) // len(nums)),
    "volume_ratio %.2f" % (len(nums) / len(positions)),
    "orbits %d" % len(orbits),
    "orbit_sizes " + " ".join(str(orbits[k]) for k in sorted(orbits)),
    "regenerated_sites " + " ".join(str(n) for n in sites_per_atom),
    "spacegroup %s %d" % (data["international"], data["number"]),
]
here = os.path.dirname(os.path.abspath(__file__))
corundum = gemmi.read_small_structure(os.path.join(here, "..", "..", "data", "samples", "corundum.cif"))
sites = corundum.get_all_unit_cell_sites()
ortho = corundum.cell.orthogonalization_matrix.tolist()
basis = [[ortho[r][k] for r in range(3)] for k in range(3)]  # the edges a, b, c
lat, pos, nums = spglib.find_primitive(
    (basis, [[s.fract.x % 1.0, s.fract.y % 1.0, s.fract.z % 1.0] for s in sites],
     [s.element.atomic_number for s in sites]), symprec=1e-3)
lengths = [math.sqrt(sum(x * x for x in v)) for v in lat]
angles = [angle(lat[1], lat[2]), angle(lat[0], lat[2]), angle(lat[0], lat[1])]
lines += [
    "corundum_cell_atoms %d" % len(sites),
    "corundum_primitive_atoms %d" % len(nums),
    "corundum_primitive_al_o %d %d" % (list(nums).count(13), list(nums).count(8)),
    "corundum_primitive_edges %.5f %.5f %.5f" % tuple(lengths),
    "corundum_primitive_angles %.4f %.4f %.4f" % tuple(angles),
]
out = os.path.join(here, "..", "fixtures", "transform", "full-cell.txt")
with open(out, "w") as f:
    f.write("\n".join(lines) + "\n")
