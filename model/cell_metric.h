// Cell arithmetic of the current structure: metric tensor, reciprocal cell,
// cell volume and d-spacings, with the small linear algebra they need.
#pragma once

#include <array>
#include <cstdint>

struct InputAtom;
struct StructureRecord;

// A symmetric 3 x 3 matrix, [row][column].
using Metric3 = std::array<std::array<double, 3>, 3>;

// The metric tensor of a cell: a, b, c in angstrom, alpha, beta, gamma in
// radians.
Metric3 MetricTensor(const double (&cell)[6]);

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

// The reciprocal cell of a cell, with the metric tensor and its inverse.
struct ReciprocalCellResult {
  Metric3 metric;
  Metric3 reciprocalMetric;
  // a*, b*, c*, cos alpha*, cos beta*, cos gamma*, a*^2, b*^2, c*^2, a*b*,
  // a*c*, b*c* (the last three products of the lengths), as a structure
  // record's ReciprocalCell holds them.
  std::array<double, 12> cell;
};
ReciprocalCellResult ReciprocalCell(const double (&cell)[6]);

// MetricTensor, ReciprocalMetric (its inverse) and the current record's
// ReciprocalCell, from the current record's cell.
void ReciprocalCell();

// Volume of the record's cell in cubic angstrom. Along a non-periodic axis
// the edge is scaled by the largest absolute coordinate of the `atomCount`
// atoms (atoms may be null when there are none). A cell whose angles cannot
// close gives 0.
double CellVolume(const StructureRecord& record, const InputAtom* atoms, int32_t atomCount);

// The volume of the current cell, with the current set's atoms. Leaves cos
// alpha, cos beta, cos gamma in ProgramState.CellCosines.
double CellVolume();

// d-spacing of the reflection (h, k, l) of the current cell, in angstrom;
// 0 when there is none (h = k = l = 0, a zero edge or angles that cannot close).
double DSpacing(int32_t h, int32_t k, int32_t l);
