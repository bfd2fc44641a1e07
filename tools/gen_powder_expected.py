#!/usr/bin/python3
"""Writes tests/fixtures/diffraction/expected.txt: structure factors and a
powder pattern of small structures computed by outside programs, for the
diffraction tests to compare with.

  - |F| from gemmi (Debian's python3-gemmi): StructureFactorCalculatorX
    (IT92 coefficients) and StructureFactorCalculatorN (neutron lengths, fm),
    calculate_sf_from_small_structure after change_occupancies_to_crystallographic;
  - 2-theta and relative intensities from pymatgen's XRDCalculator
    (Debian's python3-pymatgen).

Lines:
  sf <structure> <x|n> h k l |F|
  powder <structure> h k l 2theta relative-intensity multiplicity

The structures (the tests build the same ones):
  nacl      Fm-3m a 5.6402, Na 0 0 0, Cl 1/2 1/2 1/2, B 2 for both;
  mixed     Pm-3m a 2.95, site 0 0 0 half Fe half Co, Al 1/2 1/2 1/2, B 1;
  rutile    P4_2/mnm a 4.594 c 2.959, Ti 0 0 0 and O x x 0 (x 0.3048) with
            anisotropic U (Ti 0.0060 0.0060 0.0040 0.0002 0 0,
            O 0.0080 0.0080 0.0050 -0.0020 0 0);
  tungsten  Im-3m a 3.1652, W 0 0 0, B 0.5 (I-centred: h+k+l odd absent);
  mono      P2_1/c a 5.15 b 5.21 c 5.31 beta 99.2, Zr 0.2754 0.0395 0.2083
            B 0.6 and O 0.0700 0.3317 0.3447 B 0.9 (centrosymmetric,
            monoclinic: the h0l plane is oblique).

Run once with Debian's interpreter: /usr/bin/python3 tools/gen_powder_expected.py
"""
import math
import os
import warnings

import gemmi

warnings.filterwarnings("ignore")

B_TO_U = 1.0 / (8.0 * math.pi * math.pi)


def small(cell, hm, sites):
    st = gemmi.SmallStructure()
    st.cell = gemmi.UnitCell(*cell)
    st.spacegroup_hm = hm
    st.setup_cell_images()
    for label, el, pos, occ, u in sites:
        s = gemmi.SmallStructure.Site()
        s.label = label
        s.element = gemmi.Element(el)
        s.fract = gemmi.Fractional(*pos)
        s.occ = occ
        if isinstance(u, tuple):
            s.aniso = gemmi.SMat33d(*u)
            s.u_iso = (u[0] + u[1] + u[2]) / 3.0
        else:
            s.u_iso = u
        st.add_site(s)
    st.change_occupancies_to_crystallographic()
    return st


def magnitudes(st, kind, hkls):
    calc = (gemmi.StructureFactorCalculatorX if kind == "x" else gemmi.StructureFactorCalculatorN)(st.cell)
    return [abs(calc.calculate_sf_from_small_structure(st, list(hkl))) for hkl in hkls]


NACL = ((5.6402, 5.6402, 5.6402, 90, 90, 90), "F m -3 m",
        [("Na", "Na", (0, 0, 0), 1.0, 2.0 * B_TO_U), ("Cl", "Cl", (0.5, 0.5, 0.5), 1.0, 2.0 * B_TO_U)])
MIXED = ((2.95, 2.95, 2.95, 90, 90, 90), "P m -3 m",
         [("Fe", "Fe", (0, 0, 0), 0.5, B_TO_U), ("Co", "Co", (0, 0, 0), 0.5, B_TO_U),
          ("Al", "Al", (0.5, 0.5, 0.5), 1.0, B_TO_U)])
RUTILE = ((4.594, 4.594, 2.959, 90, 90, 90), "P 42/m n m",
          [("Ti", "Ti", (0, 0, 0), 1.0, (0.0060, 0.0060, 0.0040, 0.0002, 0.0, 0.0)),
           ("O", "O", (0.3048, 0.3048, 0), 1.0, (0.0080, 0.0080, 0.0050, -0.0020, 0.0, 0.0))])
TUNGSTEN = ((3.1652, 3.1652, 3.1652, 90, 90, 90), "I m -3 m", [("W", "W", (0, 0, 0), 1.0, 0.5 * B_TO_U)])
MONO = ((5.15, 5.21, 5.31, 90, 99.2, 90), "P 1 21/c 1",
        [("Zr", "Zr", (0.2754, 0.0395, 0.2083), 1.0, 0.6 * B_TO_U),
         ("O", "O", (0.0700, 0.3317, 0.3447), 1.0, 0.9 * B_TO_U)])


def powder_lines():
    from pymatgen.analysis.diffraction.xrd import XRDCalculator
    from pymatgen.core import Lattice, Structure
    nacl = Structure.from_spacegroup("Fm-3m", Lattice.cubic(5.6402), ["Na", "Cl"],
                                     [[0, 0, 0], [0.5, 0.5, 0.5]])
    calc = XRDCalculator(wavelength=1.54178, debye_waller_factors={"Na": 2.0, "Cl": 2.0})
    pattern = calc.get_pattern(nacl, scaled=True, two_theta_range=(0, 60))
    out = []
    for tt, inten, hkls in zip(pattern.x, pattern.y, pattern.hkls):
        h, k, l = sorted((abs(v) for v in hkls[0]["hkl"]), reverse=True)
        mult = sum(x["multiplicity"] for x in hkls)
        out.append("powder nacl %d %d %d %.4f %.3f %d" % (h, k, l, tt, inten, mult))
    return out


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.join(here, "..", "tests", "fixtures", "diffraction", "expected.txt")
    lines = ["# Written by tools/gen_powder_expected.py from gemmi %s and pymatgen." % gemmi.__version__]
    cubic = [(1, 1, 1), (2, 0, 0), (2, 2, 0), (3, 1, 1), (2, 2, 2), (4, 0, 0), (0, 0, 0)]
    for name, structure, hkls in (("nacl", NACL, cubic),
                                  ("mixed", MIXED, [(1, 0, 0), (1, 1, 0), (1, 1, 1), (2, 1, 0), (0, 0, 0)]),
                                  ("rutile", RUTILE, [(1, 1, 0), (1, 0, 1), (2, 0, 0), (1, 1, 1), (2, 1, 0),
                                                      (2, 1, 1), (2, 2, 0), (0, 0, 2), (3, 1, 0), (3, 0, 1),
                                                      (1, 1, 2), (3, 2, 1)]),
                                  ("tungsten", TUNGSTEN, [(1, 1, 0), (2, 0, 0), (2, 1, 1), (2, 2, 0), (1, 0, 0),
                                                          (2, 1, 0), (3, 1, 0), (0, 0, 0)]),
                                  ("mono", MONO, [(1, 0, 0), (2, 0, 0), (1, 0, 1), (-1, 0, 1), (2, 0, -1),
                                                  (1, 0, -2), (0, 0, 2), (-2, 0, 2), (3, 0, 1), (1, 0, 3),
                                                  (2, 1, 0), (1, 1, 1), (0, 0, 1), (0, 0, 0)])):
        st = small(*structure)
        for kind in ("x", "n"):
            for hkl, f in zip(hkls, magnitudes(st, kind, hkls)):
                lines.append("sf %s %s %d %d %d %.6f" % (name, kind, hkl[0], hkl[1], hkl[2], f))
    lines += powder_lines()
    with open(out, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
