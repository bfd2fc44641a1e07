/*
 * Inverts small matrices with InvertMatrix and checks the results by multiplying them with the
 * originals. The matrices are written by rows for reading, and ByColumns turns them into the
 * column order that the function works on. The function overwrites its input, returns 1 for
 * success or 0 for a singular matrix, and stores the determinant in both cases.
 */
#include "app/base/matrix.h"

#include <cmath>
#include <limits>
#include <vector>

#include "tests/support/kx_test.h"

namespace {

using kxtest::KxTest;

class InvertMatrixTest : public KxTest {};

// Rows as written, stored by columns as InvertMatrix takes them.
std::vector<double> ByColumns(const std::vector<std::vector<double>>& rows) {
  int n = static_cast<int>(rows.size());
  std::vector<double> a(static_cast<std::size_t>(n * n));
  // Row i, column j goes to j * n + i: in a 2 by 2 matrix the top right element lands at index 2.
  // The matrix must be square.
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) a[j * n + i] = rows[i][j];
  return a;
}

// Multiplies in both orders, A*B and B*A, and expects the identity from each. With storage by
// columns, original[k * n + i] is row i, column k.
void ExpectInverse(const std::vector<double>& original, const std::vector<double>& inverse,
                   int n) {
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      double left = 0, right = 0;
      for (int k = 0; k < n; ++k) {
        left += original[k * n + i] * inverse[j * n + k];
        right += inverse[k * n + i] * original[j * n + k];
      }
      EXPECT_NEAR(i == j ? 1.0 : 0.0, left, 1e-12) << "A*B at " << i << "," << j;
      EXPECT_NEAR(i == j ? 1.0 : 0.0, right, 1e-12) << "B*A at " << i << "," << j;
    }
  }
}

// The determinant's sign checks the count of interchanges: the two by two permutation needs one
// swap and gives -1.
TEST_F(InvertMatrixTest, InvertsWithFullPivotingAndGivesTheDeterminant) {
  struct Case {
    const char* name;
    std::vector<std::vector<double>> rows;
    double determinant;
  } cases[] = {
      {"identity", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, 1},
      {"zero in the first pivot place", {{0, 2, 1}, {1, 0, 0}, {3, 1, 1}}, -1},
      {"row and column interchanges", {{1, 2, 9}, {0, 4, 1}, {7, 0, 3}}, -226},
      {"permutation", {{0, 1}, {1, 0}}, -1},
      {"one by one", {{4}}, 4},
      {"hexagonal metric", {{25, -12.5, 0}, {-12.5, 25, 0}, {0, 0, 36}}, 16875},
      {"four by four", {{2, 0, 1, 3}, {0, 0, 5, 1}, {1, 4, 0, 0}, {6, 1, 0, 2}}, 242},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int n = static_cast<int>(c.rows.size());
    // The inverse replaces a, so the original is kept for the products. l and m need n places
    // each.
    std::vector<double> original = ByColumns(c.rows), a = original;
    std::vector<int> l(n), m(n);
    double det = 0;
    EXPECT_EQ(1, InvertMatrix(a.data(), n, &det, l.data(), m.data()));
    // The tolerance grows with the determinant: for 16875 it is about 0.000017.
    EXPECT_NEAR(c.determinant, det, 1e-9 * std::fabs(c.determinant));
    ExpectInverse(original, a, n);
  }
}

// Singular is wider here than a determinant of zero: the tiny matrix has 1e-42 and the huge one
// 1e31, yet both are refused, as is one with a NaN.
TEST_F(InvertMatrixTest, ASingularMatrixGivesDeterminantZero) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    std::vector<std::vector<double>> rows;
  } cases[] = {
      {"zero row", {{1, 2, 3}, {0, 0, 0}, {4, 5, 6}}},
      {"dependent rows", {{1, 2, 3}, {2, 4, 6}, {1, 0, 1}}},
      {"tiny", {{1e-21, 0}, {0, 1e-21}}},
      {"huge", {{1e31, 0}, {0, 1}}},
      {"not a number", {{nan, 0}, {0, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int n = static_cast<int>(c.rows.size());
    std::vector<double> a = ByColumns(c.rows);
    std::vector<int> l(n), m(n);
    // Starts at 5 so that the zero must have been written by the call.
    double det = 5;
    EXPECT_EQ(0, InvertMatrix(a.data(), n, &det, l.data(), m.data()));
    EXPECT_EQ(0.0, det);
  }
  double det = 5;
  // Null arrays are refused as well, and the determinant is still set.
  EXPECT_EQ(0, InvertMatrix(nullptr, 3, &det, nullptr, nullptr));
  EXPECT_EQ(0.0, det);
}

}  // namespace
