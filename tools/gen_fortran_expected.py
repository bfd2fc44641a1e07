#!/usr/bin/python3
"""Values of Fortran READ under the FORMATs of the fixed-column readers, as
gfortran reads them, for the tests of formats/fortran_input.

Run: python3 tools/gen_fortran_expected.py (needs gfortran). It compiles
tools/fortran_read_cases.f90, runs it over the cases below (the unit opened
with BLANK='ZERO', PAD='YES') and writes tests/fixtures/fortran/read_cases.tsv,
one case a line, tab-separated:

  FORMAT  kind  [record]  gfortran values  our values  note

Values are separated by '|', texts in brackets with the line end written
"\\n". "our values" is "=" where our input reads what gfortran reads; the
other cases are the two ways in which our input differs on purpose: the
line end is no blank (Fortran pads a short record with blanks, which
BLANK='ZERO' reads as zeros), and a blank inside a real field ends the
number.
"""
import os
import subprocess
import sys
import tempfile

LINE_END = "line end is no blank"
REAL_BLANK = "a blank inside a real ends it"

# (FORMAT, kind, count, text width, record, our values or None, note)
CASES = [
    ("(2I4)", "I", 2, 0, "  12", None, "second field past the line end"),
    ("(I4)", "I", 1, 0, "  1 ", None, "inner blank reads as zero"),
    ("(I4)", "I", 1, 0, "  1", None, "field cut by the line end"),
    ("(I5)", "I", 1, 0, "  1 2", None, "blank between digits"),
    ("(I6)", "I", 1, 0, "  12  ", None, "trailing blanks"),
    ("(I4)", "I", 1, 0, "  -5", None, "sign"),
    ("(I4)", "I", 1, 0, "  +7", None, "plus sign"),
    ("(I4)", "I", 1, 0, "", None, "empty line"),
    ("(1X,I3)", "I", 1, 0, "x 42", None, "skip before"),
    ("(3X,I2,2X,I2)", "I", 2, 0, "abc12xx34", None, "skips between"),
    ("(2(I1,I2))", "I", 4, 0, "123456", None, "group repeat"),
    ("(I2,3X)", "I", 1, 0, "12abc", None, "skip after the last item"),
    ("(6I4)", "I", 6, 0, "   0   0   1   0   0   0", None, "the count line"),
    ("(F8.3)", "F", 1, 0, "  12345 ", None, "trailing blank"),
    ("(F8.3)", "F", 1, 0, "  -1.5  ", None, "point given"),
    ("(F8.3)", "F", 1, 0, "   -1234", None, "implied point, negative"),
    ("(F8.3)", "F", 1, 0, "  1234 5", ["123.4"], REAL_BLANK),
    ("(F8.3)", "F", 1, 0, "  1 2345", ["1.345"], REAL_BLANK),
    ("(F7.2)", "F", 1, 0, "  -1234", None, "implied point"),
    ("(F7.2)", "F", 1, 0, "   1234", None, "implied point"),
    ("(F7.3)", "F", 1, 0, "   -012", None, "minus before a zero integer part"),
    ("(F8.0)", "F", 1, 0, "      90", None, "no decimals"),
    ("(F8.0)", "F", 1, 0, "  5.6402", None, "point given"),
    ("(3F8.0)", "F", 3, 0, " 0.12345-0.12345 1.0e-02", None, "three fields, exponent"),
    ("(F8.3)", "F", 1, 0, "   12", ["0.12"], LINE_END),
    ("(F8.2)", "F", 1, 0, " 1.50E+2", None, "exponent"),
    ("(G12.6)", "F", 1, 0, "   1.234567 ", None, "G field"),
    ("(E12.4)", "F", 1, 0, "  1.2345E+01", None, "E field"),
    ("(F8.0)", "F", 1, 0, "", None, "empty line"),
    ("(2X,F6.2,1X)", "F", 1, 0, "ab 12.50 c", None, "skips around"),
    ("(6F8.0)", "F", 6, 0, "  0.0010 -0.0020  0.0030  0.0000  0.0001 -0.0002", None, "beta line"),
    ("(A4)", "A", 1, 4, "abcdefg", None, "text cut to its width"),
    ("(A3,1X,A3)", "A", 2, 3, "Na1xCl-", None, "two texts"),
    ("(A20)", "A", 1, 20, "P m -3 m", ["P m -3 m\\n"], LINE_END),
    ("(A80)", "A", 1, 80, "a line of twenty ch.", ["a line of twenty ch.\\n"], LINE_END),
]


def encode_text(s):
    return "[" + s.replace("\\", "\\\\").replace("\n", "\\n") + "]"


def main():
    top = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    out_path = os.path.join(top, "tests", "fixtures", "fortran", "read_cases.tsv")
    with tempfile.TemporaryDirectory() as work:
        exe = os.path.join(work, "cases")
        subprocess.run(["gfortran", "-O0", "-o", exe,
                        os.path.join(top, "tools", "fortran_read_cases.f90")], check=True)
        with open(os.path.join(work, "cases.txt"), "w") as f:
            for fmt, kind, n, width, _, _, _ in CASES:
                f.write("%s %3d %3d %s\n" % (kind, n, width, fmt))
        with open(os.path.join(work, "records.txt"), "w") as f:
            for case in CASES:
                f.write(case[4] + "\n")
        result = subprocess.run([exe], cwd=work, check=True, capture_output=True, text=True)
    lines = result.stdout.splitlines()
    if len(lines) != len(CASES):
        sys.exit("gfortran gave %d lines for %d cases" % (len(lines), len(CASES)))
    rows = ["# FORMAT\tkind\trecord\tgfortran\tours\tnote  (made by tools/gen_fortran_expected.py)"]
    for case, line in zip(CASES, lines):
        fmt, kind, n, width, record, ours, note = case
        if kind == "A":
            status, rest = line.split(" ", 1)
            values = [encode_text(part) for part in rest[1:-1].split("] [")]
        else:
            status, *values = line.split()
            if kind == "F":
                values = [repr(float(v)) for v in values]
        if status != "0":
            sys.exit("gfortran failed on %s %r: iostat %s" % (fmt, record, status))
        if ours is not None and kind == "A":
            ours = ["[" + v + "]" for v in ours]
        if ours is not None and kind == "F":
            ours = [repr(float(v)) for v in ours]
        if ours == values:
            ours = None
        if (ours is None) != (note not in (LINE_END, REAL_BLANK)):
            sys.exit("case %s %r: our values and gfortran's %s" % (
                fmt, record, "agree" if ours is None else "differ"))
        rows.append("\t".join([fmt, kind, encode_text(record), "|".join(values),
                               "|".join(ours) if ours else "=", note]))
    with open(out_path, "w") as f:
        f.write("\n".join(rows) + "\n")
    print("wrote", out_path, len(CASES), "cases")


if __name__ == "__main__":
    main()
