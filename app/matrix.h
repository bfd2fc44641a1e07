// Inversion of a square matrix in place.
#pragma once

// Inverts the n x n matrix `a`, stored by columns (element (i, j), 0-based,
// at a[j * n + i]), by Gauss-Jordan elimination with full pivoting, and sets
// `determinant`. `rows` and `columns` are work arrays of n ints. When a
// pivot is below 1e-20 or above 1e30 in magnitude (or not a number) the
// matrix is singular: the determinant is 0, the matrix is left partly
// reduced, and the result is 0. Otherwise the result is 1.
int InvertMatrix(double* a, int n, double* determinant, int* rows, int* columns);
