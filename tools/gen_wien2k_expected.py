#!/usr/bin/python3
"""Expected values of the WIEN2k struct files in tests/fixtures/wien2k, as
independent readers give them: the cell and every position of each atom as
python3-ase reads the file (ase.io.wien2k.read_struct), and the operators
of the file's space group as python3-cctbx (sgtbx) lists them.

Run with the Debian python: /usr/bin/python3 tools/gen_wien2k_expected.py
It writes tests/fixtures/wien2k/expected.txt:

  file <name>
  cell a b c alpha beta gamma          (angstrom, degrees)
  lattice <letter>
  atom <index> <type> x y z            (one line per position; index from 0)
  group <number> <symbol>
  op <x,y,z>                           (every operator of the group)
  end
"""
import os

from ase.io.wien2k import read_struct
from cctbx import sgtbx

FILES = ["Cr3Si.struct", "CaAu2.struct"]


def multiplicities(path):
    # The MULT line of each atom, read as ASE reads it (columns 16-17).
    with open(path) as f:
        return [int(line[15:17]) for line in f if line[10:15] == "MULT="]


def group_number(path):
    with open(path) as f:
        f.readline()
        line = f.readline()
    return int(line[30:].strip().split("_")[0])


def main():
    top = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    folder = os.path.join(top, "tests", "fixtures", "wien2k")
    out = []
    for name in FILES:
        path = os.path.join(folder, name)
        with open(path) as f:
            cell, lattice, positions, types, _ = read_struct(f, ase=False)
        out.append("file %s" % name)
        out.append("cell " + " ".join("%.8f" % v for v in cell))
        out.append("lattice %s" % lattice)
        k = 0
        for index, mult in enumerate(multiplicities(path)):
            for _ in range(mult):
                p = positions[k]
                out.append("atom %d %s %.8f %.8f %.8f" % (index, types[k], p[0], p[1], p[2]))
                k += 1
        info = sgtbx.space_group_info(number=group_number(path))
        out.append("group %d %s" % (info.type().number(), str(info).replace(" ", "")))
        for op in info.group():
            out.append("op %s" % op.as_xyz())
        out.append("end")
    with open(os.path.join(folder, "expected.txt"), "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
