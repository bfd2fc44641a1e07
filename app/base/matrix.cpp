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
    if (!(size >= 1e-20 && size <= 1e30)) {
      *determinant = 0.0;
      return 0;
    }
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
