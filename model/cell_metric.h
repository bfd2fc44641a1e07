// Cell arithmetic of the current structure: metric tensor, reciprocal cell,
// cell volume and d-spacings, with the small linear algebra they need.
#pragma once

#include <cstdint>

// ModelState.MetricTensor from the current record's cell.
void MetricTensor();

// Sum over i, j of u[i] * M[j][i] * v[j] (u.M.v for a symmetric M).
double BilinearForm(const double u[3], const double M[3][3], const double v[3]);

// Solves A.X = B for n right-hand sides. Matrices are held column by column:
// element (row r, column c) of A is A[c][r]; right-hand side j is B[j].
// A is left as it was; the solutions go to X and also back into B. Zero pivots
// are passed over and zero diagonal elements replaced by a tiny value, so a
// singular A gives large but finite results.
void SolveLinear3(double A[3][3], double (*X)[3], double (*B)[3], int n);

// MetricTensor, ReciprocalMetric (its inverse) and the current record's
// ReciprocalCell: a*, b*, c*, cos alpha*, cos beta*, cos gamma*, a*^2, b*^2,
// c*^2, a*b*, a*c*, b*c* (the last three products of the lengths).
void ReciprocalCell();

// Volume of the current cell in cubic angstrom. Along a non-periodic axis the
// edge is scaled by the largest absolute coordinate of the current set's atoms.
// Leaves cos alpha, cos beta, cos gamma in ProgramState.CellCosines. A cell
// whose angles cannot close gives 0.
double CellVolume();

// d-spacing of the reflection (h, k, l) of the current cell, in angstrom;
// 0 when there is none (h = k = l = 0, a zero edge or angles that cannot close).
double DSpacing(int32_t h, int32_t k, int32_t l);
