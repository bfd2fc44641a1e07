#!/usr/bin/python3
"""Expected values of the SHELX files in tests/fixtures/shelx, as an
independent reader (cctbx's iotbx.shelx, python3-cctbx) reads them.

Run with the Debian python: /usr/bin/python3 tools/gen_shelx_expected.py
It writes tests/fixtures/shelx/expected.txt:

  file <name>
  cell a b c alpha beta gamma
  group <operators of the whole group> <centric 0/1> <lattice letter> <number>
  atom <label> x y z occupancy iso <U>
  atom <label> x y z occupancy aniso U11 U22 U33 U12 U13 U23
  end
"""
import os
import sys

from cctbx import adptbx, xray

FILES = ["thpp.ins", "sucrose_p1.res", "thpp_written.ins", "special_positions.ins",
         "special_positions_written.ins"]


def main():
    top = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    folder = os.path.join(top, "tests", "fixtures", "shelx")
    out = []
    for name in FILES:
        path = os.path.join(folder, name)
        if not os.path.exists(path):
            print("missing", path, file=sys.stderr)
            continue
        xs = xray.structure.from_shelx(filename=path)
        uc = xs.unit_cell()
        sg = xs.space_group()
        out.append("file %s" % name)
        out.append("cell " + " ".join("%.6f" % v for v in uc.parameters()))
        out.append("group %d %d %s %d" % (sg.order_z(), 1 if sg.is_centric() else 0,
                                          sg.conventional_centring_type_symbol(),
                                          xs.space_group_info().type().number()))
        for sc in xs.scatterers():
            head = "atom %s %.6f %.6f %.6f %.6f" % ((sc.label,) + tuple(sc.site) + (sc.occupancy,))
            if sc.flags.use_u_aniso():
                u = adptbx.u_star_as_u_cif(uc, sc.u_star)
                out.append(head + " aniso " + " ".join("%.6f" % v for v in u))
            else:
                out.append(head + " iso %.6f" % sc.u_iso)
        out.append("end")
    with open(os.path.join(folder, "expected.txt"), "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
