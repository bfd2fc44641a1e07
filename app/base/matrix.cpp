/*
 * Inverts square matrices in place and sets up 3x3 identities and rotations. The inversion takes
 * the largest remaining element as the pivot of each stage, notes the row and column it came from,
 * reduces the matrix, and at the end undoes the interchanges in reverse order. The 3x3 form
 * supplies the work arrays and copies the result back only on success.
 */
#include "app/base/matrix.h"

#include <cstring>

#include <cmath>
#include <utility>

int InvertMatrix(double* a, int n, double* determinant, int* rows, int* columns) {
  if (!a || !determinant || !rows || !columns || n <= 0) {
    if (determinant) *determinant = 0.0;
    return 0;
  }
  auto at = [a, n](int i, int j) -> double& { return a[j * n + i]; };
  double det = 1.0;

  for (int k = 0; k < n; ++k) {
    // Largest element of the remaining submatrix, column by column.
    rows[k] = k;
    columns[k] = k;
    double pivot = at(k, k);
    for (int j = k; j < n; ++j) {
      for (int i = k; i < n; ++i) {
        if (std::fabs(at(i, j)) > std::fabs(pivot)) {
          pivot = at(i, j);
          rows[k] = i;
          columns[k] = j;
        }
      }
    }
    // One of the two exchanged lines is negated, which keeps the determinant unchanged, so the
    // product of the pivots needs no sign correction.
    if (int i = rows[k]; i > k) {
      for (int j = 0; j < n; ++j) {
        double hold = -at(k, j);
        at(k, j) = at(i, j);
        at(i, j) = hold;
      }
    }
    if (int j = columns[k]; j > k) {
      for (int i = 0; i < n; ++i) {
        double hold = -at(i, k);
        at(i, k) = at(i, j);
        at(i, j) = hold;
      }
    }
    double size = std::fabs(pivot);
    // Negated so that a NaN pivot, which fails both comparisons, is rejected too.
    if (!(size >= 1e-20 && size <= 1e30)) {
      *determinant = 0.0;
      return 0;
    }
    // Column k now holds the negated multipliers that the next loop adds with. That loop needs row
    // k undivided, so the row is scaled only afterwards.
    for (int i = 0; i < n; ++i) {
      if (i != k) at(i, k) /= -pivot;
    }
    for (int i = 0; i < n; ++i) {
      if (i == k) continue;
      for (int j = 0; j < n; ++j) {
        if (j != k) at(i, j) += at(i, k) * at(k, j);
      }
    }
    for (int j = 0; j < n; ++j) {
      if (j != k) at(k, j) /= pivot;
    }
    det *= pivot;
    at(k, k) = 1.0 / pivot;
  }

  // Undo the interchanges, last stage first.
  for (int k = n - 2; k >= 0; --k) {
    // Rows and columns trade roles in the inverse: a row interchange is undone on columns, and a
    // column interchange on rows.
    if (int i = rows[k]; i > k) {
      for (int j = 0; j < n; ++j) {
        double hold = at(j, k);
        at(j, k) = -at(j, i);
        at(j, i) = hold;
      }
    }
    if (int j = columns[k]; j > k) {
      for (int i = 0; i < n; ++i) {
        double hold = at(k, i);
        at(k, i) = -at(j, i);
        at(j, i) = hold;
      }
    }
  }
  *determinant = det;
  return 1;
}

int Invert3x3(double m[3][3]) {
  // The inverse of the transpose is the transpose of the inverse, so the rows
  // can be handed over as the columns the inversion expects.
  double work[9];
  std::memcpy(work, m, sizeof work);
  double determinant = 0.0;
  int rows[3];
  int columns[3];
  if (!InvertMatrix(work, 3, &determinant, rows, columns)) return 0;
  std::memcpy(m, work, sizeof work);
  return 1;
}

void SetIdentity3(double m[3][3]) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m[i][j] = (i == j) ? 1.0 : 0.0;
}

void RotateAboutAxis(double m[3][3], const double axis[3], double angleDegrees) {
  const double length = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
  if (!(length > 0.0)) return;
  const double half = angleDegrees * 3.14159265358979323846 / 360.0;
  // The factor sqrt(2) puts the 2 of the half-angle formulas into each product of two terms. For
  // 90 degrees about z, d = e = 1 and the first row of r is (0, 1, 0).
  const double s = std::sqrt(2.0) * std::sin(half) / length;
  const double b = axis[0] * s, c = axis[1] * s, d = axis[2] * s;
  const double e = std::sqrt(2.0) * std::cos(half);
  const double r[3][3] = {{1 - c * c - d * d, d * e + b * c, d * b - c * e},
                          {b * c - d * e, 1 - b * b - d * d, c * d + b * e},
                          {d * b + c * e, c * d - b * e, 1 - b * b - c * c}};
  // A separate array, because each new element needs a whole row of the old m.
  double product[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      product[i][j] = m[i][0] * r[0][j] + m[i][1] * r[1][j] + m[i][2] * r[2][j];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m[i][j] = product[i][j];
}
