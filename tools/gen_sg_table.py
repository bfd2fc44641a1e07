#!/usr/bin/python3
"""Generates the table of space-group settings and its test data.

    tools/gen_sg_table.py            writes model/sg_table_data.cpp and
                                     tests/fixtures/spacegroups/settings.txt
    tools/gen_sg_table.py --check    only checks the counts, writes nothing

The data come from Debian's python3-spglib (apt-get install python3-spglib),
which carries the standard list of the 530 Hall symbols: for the Hall
numbers 1..530, get_spacegroup_type(n) gives the Hall symbol, the number,
the setting choice, the Schoenflies symbol and the Hermann-Mauguin symbols,
and get_symmetry_from_database(n) gives the full operator set. The generated
files are committed; neither the build nor the tests run Python.

How each column is formed:

Hall symbol
    spglib writes the symbol without its leading character. The table writes
    it with one: '-' when it starts with the inversion at the origin (spglib's
    text then starts with '-' already), else a blank (" P 1", "-P 1").
    An origin shift "(x y z)" is written in the standard's literal form: each
    value reduced into 0..11 and, when above 6, written as '-' and 12 - value
    (so (0 0 5) would be written (0 0 -1)). spglib 2.0.2 already writes the
    literal form; the rewrite keeps the table right should it ever normalise.

Extension
    spglib's `choice` as it stands ("", "b", "c3", "-b1", "cab", "1", "2ba-c",
    "H", "R").

Label
    spglib's `international` holds the alternatives separated by " = " (short
    symbol first, then for the monoclinic settings the full symbol, and for
    the unique-axis-c settings that have one the conventional form, e.g.
    "P 2_1/c = P 1 1 2_1/b = P 2_1/b"), the parts of each alternative
    separated by blanks. Each alternative is rewritten with its parts joined
    by '_' and the screw subscript written plainly ("2_1" as "21", "4_2/n" as
    "42/n"). The full symbol is an alternative of the monoclinic rows only
    (rows 3..107, numbers 3..15); for every other row it is either equal to
    the short symbol or (like P 21/n 21/m 21/a) a longer form that the label
    does not carry, as the label "P_n_m_a" shows. This gives 105 monoclinic
    labels with alternatives, of which the 8 unique-axis-c settings of
    numbers 5, 7, 8, 9, 12, 13, 14 and 15 whose cell is written B 1 1 ... or
    P 1 1 .../b carry a third form: 97 labels with one " = " and 8 with two.

    The groups 39, 41, 64, 67 and 68 have the double glide plane 'e' in
    spglib's short symbol ("C m c e"). The standard list of Hall symbols
    names them by the glide symbol of the older tables (C m c a, A b m 2,
    A b a 2, C m m a, C c c a), and structure files name them that way, so
    the label keeps that form: the 'e' of each setting becomes the glide
    letter of the standard setting (b for 39 and 41, a for 64, 67 and 68)
    carried through the setting's permutation of the axes (for the setting
    "cab" the new axes a, b, c are the old c, a, b, so the old letter b is
    written c: B 2 e m becomes B 2 c m). spglib 2.0.2 itself already writes
    row 331 (68, "2bca") as "B b c b", which is what this rule gives.

Schoenflies symbols
    spglib's `schoenflies` of the first row of each number, with '^' before
    the serial superscript ("C1^1", "C2h^5", "Oh^10").

The counts are checked before anything is written: 530 rows, numbers 1..230
in order and each present, 97 labels with one " = " and 8 with two, longest
label 28 characters, longest Hall symbol 17 characters.

Test data (tests/fixtures/spacegroups/settings.txt): per row the row index,
number, extension, group order (all operators, lattice translations
included), point group, crystal system and Hall text, then every operator as
a rotation (row-major) and a translation in twelfths reduced into 0..11.
"""

import os
import re
import sys

import spglib

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
TABLE_CPP = os.path.join(ROOT, "model", "sg_table_data.cpp")
SETTINGS_TXT = os.path.join(ROOT, "tests", "fixtures", "spacegroups", "settings.txt")

# Glide letter that the older symbols use for the 'e' plane of the standard
# setting of each group.
E_GLIDE_OF_STANDARD = {39: "b", 41: "b", 64: "a", 67: "a", 68: "a"}


def literal_origin_shift(hall):
    """Writes an origin shift "(x y z)" in the standard's literal form."""
    def fix(match):
        values = []
        for text in match.group(1).split():
            v = int(text) % 12
            values.append("-%d" % (12 - v) if v > 6 else "%d" % v)
        return "(" + " ".join(values) + ")"
    return re.sub(r"\(([^)]*)\)", fix, hall)


def hall_text(hall):
    hall = literal_origin_shift(" ".join(hall.split()))
    return hall if hall.startswith("-") else " " + hall


def old_glide(number, choice, alternative):
    """Replaces the 'e' of a short symbol by the older glide letter."""
    parts = alternative.split()
    if "e" not in parts[1:]:
        return alternative
    letter = E_GLIDE_OF_STANDARD[number]
    axes = re.sub(r"[^abc]", "", choice) or "abc"
    new_letter = "abc"[axes.index(letter)]
    return " ".join([parts[0]] + [new_letter if p == "e" else p for p in parts[1:]])


def label_text(number, choice, international):
    alternatives = [a.strip() for a in international.split("=")]
    out = []
    for a in alternatives:
        if number in E_GLIDE_OF_STANDARD:
            a = old_glide(number, choice, a)
        out.append("_".join(p.replace("_", "") for p in a.split()))
    return " = ".join(out)


def crystal_system(number):
    for last, name in ((2, "triclinic"), (15, "monoclinic"), (74, "orthorhombic"),
                       (142, "tetragonal"), (167, "trigonal"), (194, "hexagonal"),
                       (230, "cubic")):
        if number <= last:
            return name
    raise ValueError(number)


def twelfths(value):
    t = round(value * 12)
    if abs(t - value * 12) > 1e-6:
        raise ValueError("translation %r is not in twelfths" % value)
    return t % 12


def collect():
    rows = []
    for n in range(1, 531):
        t = spglib.get_spacegroup_type(n)
        sym = spglib.get_symmetry_from_database(n)
        ops = []
        for r, tr in zip(sym["rotations"], sym["translations"]):
            ops.append([int(x) for x in r.flatten()] + [twelfths(x) for x in tr])
        rows.append({
            "index": n,
            "hall": hall_text(t["hall_symbol"]),
            "number": int(t["number"]),
            "ext": t["choice"],
            "label": label_text(int(t["number"]), t["choice"], t["international"]),
            "schoenflies": t["schoenflies"],
            "pointgroup": t["pointgroup_international"],
            "ops": ops,
        })
    return rows


def check(rows):
    errors = []
    if len(rows) != 530:
        errors.append("%d rows" % len(rows))
    numbers = [r["number"] for r in rows]
    if numbers != sorted(numbers) or sorted(set(numbers)) != list(range(1, 231)):
        errors.append("numbers not 1..230 in order")
    one = sum(1 for r in rows if r["label"].count(" = ") == 1)
    two = sum(1 for r in rows if r["label"].count(" = ") == 2)
    longest_label = max(len(r["label"]) for r in rows)
    longest_hall = max(len(r["hall"]) for r in rows)
    if (one, two, longest_label, longest_hall) != (97, 8, 28, 17):
        errors.append("counts one=%d two=%d label=%d hall=%d" % (one, two, longest_label, longest_hall))
    for r in rows:
        if re.search(r"[^A-Za-z0-9_/= -]", r["label"]) or " e" in r["label"] or "_e" in r["label"]:
            errors.append("row %d label %r" % (r["index"], r["label"]))
        if len(r["ops"]) == 0:
            errors.append("row %d has no operators" % r["index"])
    return errors, (one, two, longest_label, longest_hall)


def c_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def write_table(rows):
    first_of_number = {}
    for r in rows:
        first_of_number.setdefault(r["number"], r)
    lines = [
        "// Generated by tools/gen_sg_table.py from python3-spglib; do not edit.",
        "// The 530 settings of the standard list of Hall symbols, in its order.",
        '#include "model/sg_tables.h"',
        "",
        "const TabSgNameRow TabSgName[] = {",
    ]
    for r in rows:
        lines.append("    {%s, %d, %s, %s}," % (c_string(r["hall"]), r["number"], c_string(r["ext"]),
                                                c_string(r["label"])))
    lines += [
        "    {nullptr, 0, nullptr, nullptr},",
        "};",
        "",
        "const char* const SchoenfliesSymbols[231] = {",
        '    "",',
    ]
    for n in range(1, 231):
        lines.append("    %s," % c_string(first_of_number[n]["schoenflies"]))
    lines += ["};", ""]
    with open(TABLE_CPP, "w") as f:
        f.write("\n".join(lines))


SETTINGS_HEADER = """\
# The 530 settings of the table of space-group settings with their full
# operator sets. Generated by tools/gen_sg_table.py from python3-spglib.
#
# One block per row, blocks separated by an empty line:
#   <row 1..530> <number> <extension, '.' when empty> <group order>
#       <point group> <crystal system> |<Hall text exactly as in the table>|
#   then <group order> lines, one operator each:
#       r11 r12 r13 r21 r22 r23 r31 r32 r33  t1 t2 t3
#   rotation row-major, translation in twelfths reduced into 0..11; the set
#   includes the lattice-translated copies.
"""


def write_settings(rows):
    os.makedirs(os.path.dirname(SETTINGS_TXT), exist_ok=True)
    out = [SETTINGS_HEADER]
    for r in rows:
        out.append("%d %d %s %d %s %s |%s|\n" % (r["index"], r["number"], r["ext"] or ".", len(r["ops"]),
                                                r["pointgroup"], crystal_system(r["number"]), r["hall"]))
        for op in r["ops"]:
            out.append(" ".join(str(x) for x in op[:9]) + "  " + " ".join(str(x) for x in op[9:]) + "\n")
        out.append("\n")
    with open(SETTINGS_TXT, "w") as f:
        f.write("".join(out).rstrip("\n") + "\n")


def main():
    rows = collect()
    errors, counts = check(rows)
    print("one ' = ': %d, two: %d, longest label: %d, longest Hall: %d" % counts)
    if errors:
        for e in errors:
            print("error:", e, file=sys.stderr)
        return 1
    if "--check" not in sys.argv[1:]:
        write_table(rows)
        write_settings(rows)
        print("wrote", os.path.relpath(TABLE_CPP, ROOT), "and", os.path.relpath(SETTINGS_TXT, ROOT))
    return 0


if __name__ == "__main__":
    sys.exit(main())
