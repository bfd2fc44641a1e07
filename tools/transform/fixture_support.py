"""What the transformation fixture scripts share: where the fixtures go,
the exact inverse of a change-of-cell matrix, and writing a fixture."""
import os
from fractions import Fraction

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def fixture_path(name):
    """tests/fixtures/transform/<name> of the sources."""
    return os.path.join(ROOT, "tests", "fixtures", "transform", name)


def inverse(m):
    """The inverse of the 3x3 matrix `m`, in fractions (Gauss-Jordan)."""
    m = [[Fraction(v) for v in row] for row in m]
    a = [row[:] + [Fraction(int(i == j)) for j in range(3)] for i, row in enumerate(m)]
    for c in range(3):
        p = next(r for r in range(c, 3) if a[r][c] != 0)
        a[c], a[p] = a[p], a[c]
        a[c] = [v / a[c][c] for v in a[c]]
        for r in range(3):
            if r != c:
                a[r] = [x - a[r][c] * y for x, y in zip(a[r], a[c])]
    return [row[3:] for row in a]


def write_fixture(path, lines):
    """Writes `lines` to `path`, one a line."""
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")
