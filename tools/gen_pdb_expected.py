#!/usr/bin/python3
"""Expected values of the PDB files in tests/fixtures/pdb, as an independent
reader (python3-gemmi) reads them.

Run with the Debian python: /usr/bin/python3 tools/gen_pdb_expected.py
It writes tests/fixtures/pdb/expected.txt:

  file <name>
  count <atoms kept>
  atom <name> <element> <atomic number> x y z [fx fy fz]
  end

Atoms are those of a blank alternate location or of the first one met in
the file, in the file's order. x y z are Cartesian (angstrom); fx fy fz are
gemmi's fractionalisation by the CRYST1 cell, given when the file has one.
"""
import os

import gemmi

# name: (read with the 72-column limit of the old layout, has a cell)
FILES = {
    "3al1.pdb": (False, True),
    "1tii_first1000.pdb": (False, True),
    "1hpv.pdb": (True, True),
    "pept.pdb": (False, False),
}


def kept_atoms(st):
    first = None
    for model in st:
        for chain in model:
            for residue in chain:
                for atom in residue:
                    alt = atom.altloc
                    if alt != "\0":
                        if first is None:
                            first = alt
                        if alt != first:
                            continue
                    yield atom
        break  # the first model only


def main():
    top = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    folder = os.path.join(top, "tests", "fixtures", "pdb")
    out = []
    for name, (old_layout, has_cell) in FILES.items():
        path = os.path.join(folder, name)
        if old_layout:
            st = gemmi.read_pdb(path, max_line_length=72)
        else:
            st = gemmi.read_structure(path)
        atoms = list(kept_atoms(st))
        out.append("file %s" % name)
        out.append("count %d" % len(atoms))
        for a in atoms:
            p = a.pos
            line = "atom %s %s %d %.4f %.4f %.4f" % (a.name.replace(" ", ""), a.element.name,
                                                    a.element.atomic_number, p.x, p.y, p.z)
            if has_cell:
                f = st.cell.fractionalize(p)
                line += " %.7f %.7f %.7f" % (f.x, f.y, f.z)
            out.append(line)
        out.append("end")
    with open(os.path.join(folder, "expected.txt"), "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
