#!/usr/bin/python3
"""Writes the seed lists and dictionaries of the space-group fuzz targets.

    tools/gen_fuzz_seeds.py

reads the committed table model/sg_table_data.cpp and writes

    tests/fixtures/spacegroups/symbols.txt     names to look up, one a line:
        every label alternative as written in the table and compacted, the
        number, the number with the row's extension, the H-M symbol with the
        extension, every Schoenflies symbol
    tests/fixtures/spacegroups/extensions.txt  every setting extension of
        the table and every word of the setting vocabulary
    tests/fixtures/spacegroups/hall.txt        every Hall symbol of the table
    tests/fixtures/spacegroups/operators.txt   every operator of the settings
        fixture as text ("-y,x-y,z+1/3"), in a few spellings
    tests/fixtures/spacegroups/operator-sets.txt  the operator lists of every
        ninth setting as a reader finds them, one block of lines each (at
        most 48 lines, in capitals, ending in ';')
    tests/fuzz/dict/spacegroup.dict            the pieces of the names
    tests/fuzz/dict/hall.dict                  the tokens of Hall symbols
    tests/fuzz/dict/xyz.dict                   the tokens of operator texts

The outputs are committed; the build never runs Python.
"""

import os
import re

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

ROW = re.compile(r'^\s*\{"((?:[^"\\]|\\.)*)", (\d+), "([^"]*)", "([^"]*)"\},$')
SCHOENFLIES = re.compile(r'^\s*"([^"]+)",$')

# The words a setting extension may be made of (model/sg_symbols.cpp).
VOCABULARY = ["abc", "ba-c", "cab", "-cba", "bca", "a-cb", "bac", "cba", "acb",
              "-b", "b-", "bb", "-c", "c-", "bc", "cb", "-a", "a-", "ba", "ab",
              "b", "c", "a"]
CODES = ["1", "2", "3", "S", "Z", "H", "R", "s", "z", "h", "r"]


def read_table():
    rows, schoenflies = [], []
    in_schoenflies = False
    with open(os.path.join(TOP, "model", "sg_table_data.cpp")) as f:
        for line in f:
            if line.startswith("const char* const SchoenfliesSymbols"):
                in_schoenflies = True
                continue
            m = ROW.match(line)
            if m and not in_schoenflies:
                hall = m.group(1).replace('\\"', '"')
                rows.append((hall, int(m.group(2)), m.group(3), m.group(4)))
                continue
            m = SCHOENFLIES.match(line)
            if m and in_schoenflies:
                schoenflies.append(m.group(1))
    assert len(rows) == 530, len(rows)
    assert len(schoenflies) == 230, len(schoenflies)
    return rows, schoenflies


def read_operator_sets():
    """The operator list of each setting of tests/fixtures/spacegroups/settings.txt."""
    sets = []
    with open(os.path.join(TOP, "tests", "fixtures", "spacegroups", "settings.txt")) as f:
        for line in f:
            if line.startswith("#"):
                continue
            if "|" in line:
                sets.append([])
                continue
            parts = line.split()
            if len(parts) == 12:
                sets[-1].append(tuple(int(p) for p in parts))
    return sets


def read_operators():
    """The operators of tests/fixtures/spacegroups/settings.txt."""
    return [op for ops in read_operator_sets() for op in ops]


def fraction(twelfths):
    from fractions import Fraction
    return Fraction(twelfths, 12)


def operator_text(op, upper=False, first=False, separator=","):
    rows = []
    for i in range(3):
        terms = ""
        for j, v in enumerate("xyz"):
            c = op[3 * i + j]
            if c == 0:
                continue
            sign = "-" if c < 0 else ("+" if terms else "")
            terms += sign + ("" if abs(c) == 1 else str(abs(c))) + (v.upper() if upper else v)
        t = fraction(op[9 + i])
        if t:
            shift = "%d/%d" % (t.numerator, t.denominator) if t.denominator > 1 else str(t.numerator)
            if first:
                terms = shift + ("" if terms.startswith("-") else "+") + terms
            else:
                terms = terms + "+" + shift
        rows.append(terms)
    return separator.join(rows)


def unique(items):
    seen, out = set(), []
    for item in items:
        if item not in seen:
            seen.add(item)
            out.append(item)
    return out


def dict_line(token):
    escaped = token.replace("\\", "\\\\").replace('"', '\\"')
    return '"%s"' % escaped


def write(path, header, lines):
    with open(os.path.join(TOP, path), "w") as f:
        for h in header:
            f.write(h + "\n")
        for line in lines:
            f.write(line + "\n")


def main():
    rows, schoenflies = read_table()

    names, pieces = [], []
    for hall, number, ext, labels in rows:
        alternatives = [a.strip() for a in labels.split("=")]
        for alt in alternatives:
            spaced = alt.replace("_", " ")
            compact = alt.replace("_", "")
            names += [spaced, compact]
            if ext:
                names.append(compact + ":" + ext)
            pieces += alt.split("_")
        names.append(str(number))
        if ext:
            names.append("%d:%s" % (number, ext))
    for s in schoenflies:
        names += [s, s.replace("^", "-")]
        pieces += re.split(r"\^", s)
    names = unique(names)

    extensions = unique([ext for _, _, ext, _ in rows if ext] + VOCABULARY)

    write("tests/fixtures/spacegroups/symbols.txt",
          ["# Space-group names to look up, one a line (tools/gen_fuzz_seeds.py)."], names)
    write("tests/fixtures/spacegroups/extensions.txt",
          ["# Setting extensions, one a line (tools/gen_fuzz_seeds.py)."], extensions)
    write("tests/fixtures/spacegroups/hall.txt",
          ["# Hall symbols of the table of settings, one a line (tools/gen_fuzz_seeds.py)."],
          [hall for hall, _, _, _ in rows])

    operators = unique(read_operators())
    texts = []
    for k, op in enumerate(operators):
        texts.append(operator_text(op))
        if k % 7 == 0:
            texts.append(operator_text(op, upper=True, first=True))
        if k % 11 == 0:
            texts.append(operator_text(op, separator="; "))
    write("tests/fixtures/spacegroups/operators.txt",
          ["# Symmetry operators as text, one a line (tools/gen_fuzz_seeds.py)."], unique(texts))
    blocks = []
    for k, ops in enumerate(read_operator_sets()):
        if k % 9 == 0:
            blocks.append("\n".join(operator_text(op, upper=True) + ";" for op in ops[:48]) + "\n")
    write("tests/fixtures/spacegroups/operator-sets.txt",
          ["# Operator lists of settings as a reader finds them, one block of lines",
           "# each (tools/gen_fuzz_seeds.py).", ""], blocks)
    write("tests/fuzz/dict/xyz.dict",
          ["# Tokens of symmetry operators written as text (tools/gen_fuzz_seeds.py)."],
          [dict_line(t) for t in ["x", "y", "z", "X", "Y", "Z", "-x", "-y", "-z", "x-y", "-x+y",
                                  "+", "-", ",", ";", " ", "1/2", "1/3", "2/3", "1/4", "3/4",
                                  "1/6", "5/6", "1/12", "0.5", ".25", "0.3333", "1e2", "2",
                                  "2147483648", "1/0", "0/0"]])

    sg_tokens = unique(pieces + extensions + CODES +
                       [":", "/", "-", "_", " ", "^", "b", "-1", "-3", "-4", "-6",
                        "3b", "3-", "b3"])
    write("tests/fuzz/dict/spacegroup.dict",
          ["# Pieces of space-group names: symbol parts, Schoenflies symbols,",
           "# setting extensions and codes (tools/gen_fuzz_seeds.py)."],
          [dict_line(t) for t in sg_tokens])

    hall_tokens = []
    for hall, _, _, _ in rows:
        body = hall.strip()
        if "(" in body:
            body, shift = body.split("(", 1)
            hall_tokens.append("(" + shift)
        hall_tokens += body.split()
    hall_tokens = unique(hall_tokens + ["-", " ", "(", ")", "'", '"', "*", "x", "y", "z",
                                        "P", "A", "B", "C", "I", "R", "S", "T", "F",
                                        "1", "2", "3", "4", "6", "a", "b", "c", "n",
                                        "u", "v", "w", "d", "(0 0 1)", "(1 -1 1)"])
    write("tests/fuzz/dict/hall.dict",
          ["# Tokens of Hall symbols: lattices, rotations with their axes and",
           "# translations, origin shifts (tools/gen_fuzz_seeds.py)."],
          [dict_line(t) for t in hall_tokens])


if __name__ == "__main__":
    main()
