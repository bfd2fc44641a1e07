// Inversion of a square matrix in place.
#pragma once

// Inverts the n x n matrix `a`, stored by columns (element (i, j), 0-based,
// at a[j * n + i]), by Gauss-Jordan elimination with full pivoting, and sets
// `determinant`. `rows` and `columns` are work arrays of n ints. When a
// pivot is below 1e-20 or above 1e30 in magnitude (or not a number) the
// matrix is singular: the determinant is 0, the matrix is left partly
// reduced, and the result is 0. Otherwise the result is 1.
int InvertMatrix(double* a, int n, double* determinant, int* rows, int* columns);

// Inverts the 3x3 matrix `m` in place. 1 on success; a singular matrix is
// left as it was and the result is 0.
int Invert3x3(double m[3][3]);

// Sets the 3x3 matrix `m` to the identity.
void SetIdentity3(double m[3][3]);

// Multiplies `m` on the right by R, the transpose of the right-handed turn by
// `angleDegrees` about `axis` (normalised here; a zero axis leaves `m` as it
// is). A row vector multiplied by the resulting matrix, p' = p m, is turned
// right-handedly about the axis.
void RotateAboutAxis(double m[3][3], const double axis[3], double angleDegrees);
