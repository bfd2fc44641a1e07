#!/usr/bin/python3
"""Writes data/SCATFAC.DAT, the scattering-factor table the powder and
precession patterns read, from the tables of Debian's python3-gemmi:

  - the four-Gaussian X-ray coefficients a1 b1 .. a4 b4 c of International
    Tables Vol. C, Table 6.1.1.4 (gemmi's Element.it92);
  - the bound coherent neutron scattering length (gemmi's Element.neutron92,
    in fm), stored in units of 1e-12 cm (fm / 10), so that the powder
    listing's factor 10 gives |F| in fm.

One record per element from H (1) to Cf (98), one line each:
  Z Symbol a1 b1 a2 b2 a3 b3 a4 b4 c b position
where position is the record's place in the file counted from 1.

Run once with Debian's interpreter: /usr/bin/python3 tools/gen_scatfac.py
"""
import os

import gemmi

LAST_ELEMENT = 98  # Cf


def number(value):
    text = "%.6g" % value
    return "0" if text == "-0" else text


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.join(here, "..", "data", "SCATFAC.DAT")
    lines = []
    for z in range(1, LAST_ELEMENT + 1):
        element = gemmi.Element(z)
        x = element.it92
        coefs = []
        for a, b in zip(x.a, x.b):
            coefs += [a, b]
        coefs.append(x.c)
        neutron = element.neutron92.get_coefs()[0] / 10.0
        fields = [str(z), element.name] + [number(v) for v in coefs] + [number(neutron), str(z)]
        lines.append(" ".join(fields))
    with open(out, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
