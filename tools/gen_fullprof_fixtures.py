#!/usr/bin/python3
"""FullProf control files written by an independent writer, python3-cctbx's
iotbx.fullprof.write_pcr, and the values they hold, for the FullProf reader
tests.

Run with the Debian python: /usr/bin/python3 tools/gen_fullprof_fixtures.py
It writes into tests/fixtures/fullprof:

  rocksalt.pcr      one phase (rock salt)
  three_phases.pcr  rock salt, quartz and a P 21/c structure
  expected.txt      per file and phase:
                      file <name>
                      phase <number> <name>
                      cell a b c alpha beta gamma     (angstrom, degrees)
                      group <symbol as written>
                      atom <label> x y z B occupancy  (chemical occupancy)
                      end

FullProf keeps in its Occ column the site multiplicity over the order of
the general position (times the chemical occupancy); iotbx writes the
scatterer's occupancy there as it is, so each scatterer's occupancy is first
set to that ratio. The expected occupancies are the chemical ones (1.0).
"""
import io
import os

from cctbx import crystal, xray
from iotbx.fullprof.write_pcr import write_pcr

STRUCTURES = [
    ("Rock salt", (5.6402, 5.6402, 5.6402, 90, 90, 90), "F m -3 m",
     [("Na1", "Na", (0.0, 0.0, 0.0), 0.012), ("Cl1", "Cl", (0.5, 0.5, 0.5), 0.011)]),
    ("Quartz", (4.9134, 4.9134, 5.4052, 90, 90, 120), "P 32 2 1",
     [("Si1", "Si", (0.4697, 0.0, 0.0), 0.0066), ("O1", "O", (0.4135, 0.2669, 0.1191), 0.0127)]),
    ("Monoclinic", (5.102, 6.215, 7.338, 90, 101.45, 90), "P 1 21/c 1",
     [("Fe1", "Fe", (0.1234, 0.2345, 0.3456), 0.008), ("O1", "O", (0.5, 0.0, 0.0), 0.01),
      ("O2", "O", (0.7712, 0.4123, 0.0891), 0.015)]),
]


def build(entry):
    name, cell, group, atoms = entry
    symmetry = crystal.symmetry(unit_cell=cell, space_group_symbol=group)
    scatterers = [xray.scatterer(label=label, site=site, u=u, scattering_type=element)
                  for label, element, site, u in atoms]
    structure = xray.structure(crystal_symmetry=symmetry, scatterers=xray.flex.xray_scatterer(scatterers))
    order = structure.space_group().order_z()
    table = structure.site_symmetry_table()
    for i, scatterer in enumerate(structure.scatterers()):
        scatterer.occupancy = table.get(i).multiplicity() / order
    return structure


def expected(out, name, structures, names):
    out.write("file %s\n" % name)
    for number, (structure, phase) in enumerate(zip(structures, names), start=1):
        out.write("phase %d %s\n" % (number, phase))
        out.write("cell %.6f %.6f %.6f %.6f %.6f %.6f\n" % structure.unit_cell().parameters())
        out.write("group %s\n" % structure.space_group_info())
        for scatterer in structure.scatterers():
            x, y, z = scatterer.site
            out.write("atom %s %.6f %.6f %.6f %.5f %.6f\n" %
                      (scatterer.label, x, y, z, scatterer.b_iso(), 1.0))
        out.write("end\n")


def main():
    top = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "fixtures", "fullprof")
    files = [("rocksalt.pcr", "Rock salt from iotbx", [0]), ("three_phases.pcr", "Three phases from iotbx", [0, 1, 2])]
    with open(os.path.join(top, "expected.txt"), "w") as summary:
        for name, title, picks in files:
            structures = [build(STRUCTURES[i]) for i in picks]
            buffer = io.StringIO()
            write_pcr(buffer, structures if len(structures) > 1 else structures[0], title=title)
            with open(os.path.join(top, name), "w") as f:
                f.write(buffer.getvalue())
            # write_pcr labels the phases Phase_<n> and upper-cases the labels.
            expected(summary, name, structures, ["Phase_%d" % n for n in range(1, len(picks) + 1)])


if __name__ == "__main__":
    main()
