/*
 * Computes the geometry of a unit cell from three edges and three angles in radians: metric
 * tensor, reciprocal cell, volume and plane spacing. The overloads that are given a cell or a
 * record work on their arguments alone; their namesakes without arguments use the current record
 * and also store results in the shared state. ReciprocalCell builds the metric with MetricTensor
 * and inverts it with SolveLinear3. Where angles cannot form a cell, the volume and the spacing
 * come out as 0.
 */
#include "model/cell_metric.h"

#include <cmath>
#include <utility>

#include "app/base/program_state.h"
#include "model/structure.h"
#include "model/record_arrays.h"

namespace {

// The atoms and their count of the current set.
void CurrentAtoms(const InputAtom*& atoms, int32_t& count) {
  if (ModelState.CurrentSet == 1) {
    atoms = inat[1];
    count = ModelState.TransformedAtomCount;
  } else {
    atoms = inat[0];
    count = ModelState.InputAtomCount;
  }
  // A missing array or a negative count becomes no atoms, so that callers can loop over the count
  // without a test.
  if (!atoms || count < 0) count = 0;
}

// 1 - cos^2 alpha - cos^2 beta - cos^2 gamma + 2 cos alpha cos beta cos gamma.
double AngleFactor(double ca, double cb, double cg) {
  // This is the square of the volume of a cell with unit edges: 1 for three right angles, 1 - 0.75
  // + 0.25 = 0.5 for three of 60 degrees, and 0 for three of 120, which lie flat.
  return 1.0 - ca * ca - cb * cb - cg * cg + 2.0 * ca * cb * cg;
}

}  // namespace

Metric3 MetricTensor(const double (&cell)[6]) {
  Metric3 g{};
  g[0][0] = cell[0] * cell[0];
  g[1][1] = cell[1] * cell[1];
  g[2][2] = cell[2] * cell[2];
  // Each pair of edges takes the angle between them, so a and b go with gamma, cell[5]. For a = b
  // = 3 and gamma = 120 degrees this is 9 * -0.5 = -4.5.
  g[0][1] = g[1][0] = cell[0] * cell[1] * std::cos(cell[5]);
  g[0][2] = g[2][0] = cell[0] * cell[2] * std::cos(cell[4]);
  g[1][2] = g[2][1] = cell[1] * cell[2] * std::cos(cell[3]);
  return g;
}

void MetricTensor() {
  const Metric3 g = MetricTensor(CurrentStructureRecord().Cell);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) ModelState.MetricTensor[r][c] = g[r][c];
}

double BilinearForm(const double u[3], const double M[3][3], const double v[3]) {
  // The second index of M goes with u and the first with v. The order is of no matter for a
  // symmetric metric, but it is for any other matrix.
  double sum = 0.0;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) sum += u[i] * M[j][i] * v[j];
  return sum;
}

// Solves n systems with one matrix by elimination and back substitution. A is indexed column first
// and is not changed; X[j] and B[j] are the vectors of system j, and B is overwritten with the
// solution too.
void SolveLinear3(double A[3][3], double (*X)[3], double (*B)[3], int n) {
  if (n <= 0) return;
  // a[r][c] is row r, column c of a working copy of A.
  double a[3][3];
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) a[r][c] = A[c][r];
  double (*b)[3] = B;

  for (int k = 0; k < 2; ++k) {
    // The largest value of column k, from row k down, becomes the pivot, which keeps the factors f
    // within -1 and 1. Equal values go to the later row.
    int pivot = k;
    for (int r = k + 1; r < 3; ++r)
      if (std::fabs(a[r][k]) >= std::fabs(a[pivot][k])) pivot = r;
    if (pivot != k) {
      for (int c = k; c < 3; ++c) std::swap(a[k][c], a[pivot][c]);
      // The right-hand sides must follow the row exchange in every system, or they would belong to
      // the wrong equations.
      for (int j = 0; j < n; ++j) std::swap(b[j][k], b[j][pivot]);
    }
    // After the search a zero pivot means that the rest of the column is zero too, so there is
    // nothing to eliminate.
    if (a[k][k] == 0.0) continue;
    for (int i = k + 1; i < 3; ++i) {
      if (a[i][k] == 0.0) continue;
      const double f = a[i][k] / a[k][k];
      a[i][k] = 0.0;
      for (int c = k + 1; c < 3; ++c) a[i][c] -= f * a[k][c];
      for (int j = 0; j < n; ++j) b[j][i] -= f * b[j][k];
    }
  }

  double largest = a[0][0];
  if (a[1][1] > largest) largest = a[1][1];
  if (a[2][2] > largest) largest = a[2][2];
  // Stands in for a zero on the diagonal, so that a singular matrix gives very large values
  // instead of a division by zero. A largest diagonal value of 100 gives about 1e-13; the floor is
  // about 1e-25.
  double tiny = static_cast<double>(1e-15f) * largest;
  if (tiny < static_cast<double>(1e-25f)) tiny = static_cast<double>(1e-25f);
  for (int k = 0; k < 3; ++k)
    if (a[k][k] == 0.0) a[k][k] = tiny;

  for (int j = 0; j < n; ++j) {
    // The rows are solved from the last upwards, since each needs the unknowns found below it.
    const double x3 = b[j][2] / a[2][2];
    const double x2 = (b[j][1] - a[1][2] * x3) / a[1][1];
    const double x1 = (b[j][0] - a[0][1] * x2 - a[0][2] * x3) / a[0][0];
    X[j][0] = b[j][0] = x1;
    X[j][1] = b[j][1] = x2;
    X[j][2] = b[j][2] = x3;
  }
}

ReciprocalCellResult ReciprocalCell(const double (&cell)[6]) {
  ReciprocalCellResult out{};
  out.metric = MetricTensor(cell);
  double g[3][3];
  double id[3][3];
  double gs[3][3];
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      g[r][c] = out.metric[r][c];
      id[r][c] = r == c ? 1.0 : 0.0;
    }
  // Solving for the three unit vectors gives the inverse metric. The column-first order of the
  // solver makes no difference here, because g is symmetric.
  SolveLinear3(g, gs, id, 3);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) out.reciprocalMetric[r][c] = gs[r][c];

  // A metric that is not positive definite (angles that cannot close) would
  // give square roots of negative numbers: such lengths are taken as 0 and
  // their cosines as 0.
  auto length = [](double sq) { return sq > 0.0 ? std::sqrt(sq) : 0.0; };
  auto cosine = [](double dot, double l1, double l2) {
    const double p = l1 * l2;
    return p > 0.0 ? dot / p : 0.0;
  };
  std::array<double, 12>& rc = out.cell;
  const double as = length(gs[0][0]), bs = length(gs[1][1]), cs = length(gs[2][2]);
  rc[0] = as;
  rc[1] = bs;
  rc[2] = cs;
  // Entries 3 to 5 are cosines, not angles as in the record's Cell. Entries 6 to 11 hold the
  // squares and pair products of the lengths. A cubic cell of edge 5 gives lengths 0.2, cosines 0
  // and 0.04 in all six of these.
  rc[3] = cosine(gs[1][2], bs, cs);
  rc[4] = cosine(gs[0][2], as, cs);
  rc[5] = cosine(gs[0][1], as, bs);
  rc[6] = as * as;
  rc[7] = bs * bs;
  rc[8] = cs * cs;
  rc[9] = as * bs;
  rc[10] = as * cs;
  rc[11] = bs * cs;
  return out;
}

void ReciprocalCell() {
  StructureRecord& rec = CurrentStructureRecord();
  const ReciprocalCellResult r = ReciprocalCell(rec.Cell);
  // The working identity that the solver turns into the inverse.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      ModelState.MetricTensor[i][j] = r.metric[i][j];
      ModelState.ReciprocalMetric[i][j] = r.reciprocalMetric[i][j];
      ModelState.IdentityWork[i][j] = r.reciprocalMetric[i][j];
    }
  for (int k = 0; k < 12; ++k) rec.ReciprocalCell[k] = r.cell[k];
}

double CellVolume(const StructureRecord& rec, const InputAtom* atoms, int32_t count) {
  double edge[3] = {rec.Cell[0], rec.Cell[1], rec.Cell[2]};
  if (!atoms || count < 0) count = 0;
  // Along a non-periodic axis the edge is multiplied by the largest absolute coordinate of the
  // atoms: edge 1 with an atom at -12.5 counts as 12.5. With no atoms that factor is 0, and so is
  // the volume.
  if (rec.NonPeriodic[0] || rec.NonPeriodic[1] || rec.NonPeriodic[2]) {
    double largest[3] = {0.0, 0.0, 0.0};
    for (int32_t i = 0; i < count; ++i)
      for (int axis = 0; axis < 3; ++axis) {
        const double v = std::fabs(atoms[i].Position[axis]);
        if (v > largest[axis]) largest[axis] = v;
      }
    for (int axis = 0; axis < 3; ++axis)
      if (rec.NonPeriodic[axis]) edge[axis] *= largest[axis];
  }
  const double f = AngleFactor(std::cos(rec.Cell[3]), std::cos(rec.Cell[4]), std::cos(rec.Cell[5]));
  // Written as a negated test so that a NaN from the angles also gives 0.
  if (!(f > 0.0)) return 0.0;
  return edge[0] * edge[1] * edge[2] * std::sqrt(f);
}

double CellVolume() {
  const StructureRecord& rec = CurrentStructureRecord();
  const InputAtom* atoms = nullptr;
  int32_t count = 0;
  CurrentAtoms(atoms, count);
  // The cosines are stored even when the volume comes out as 0.
  ProgramState.CellCosines[0] = std::cos(rec.Cell[3]);
  ProgramState.CellCosines[1] = std::cos(rec.Cell[4]);
  ProgramState.CellCosines[2] = std::cos(rec.Cell[5]);
  return CellVolume(rec, atoms, count);
}

double DSpacing(int32_t h, int32_t k, int32_t l) {
  const double* cell = CurrentStructureRecord().Cell;
  const double a = cell[0], b = cell[1], c = cell[2];
  if (!(a > 0.0 && b > 0.0 && c > 0.0)) return 0.0;
  const double ca = std::cos(cell[3]), cb = std::cos(cell[4]), cg = std::cos(cell[5]);
  const double sa = std::sin(cell[3]), sb = std::sin(cell[4]), sg = std::sin(cell[5]);
  const double d = AngleFactor(ca, cb, cg);
  if (!(d > 0.0)) return 0.0;
  // Made double before multiplying, so that products of large indexes cannot overflow an int32_t.
  const double H = h, K = k, L = l;
  const double num = H * H * sa * sa / (a * a) + K * K * sb * sb / (b * b) +
                     L * L * sg * sg / (c * c) + 2.0 * K * L * (cb * cg - ca) / (b * c) +
                     2.0 * H * L * (cg * ca - cb) / (a * c) + 2.0 * H * K * (ca * cb - cg) / (a * b);
  // This is 1 / d squared. For a cubic cell of edge 5 and the plane 2 0 0 it is 4 / 25 = 0.16,
  // which gives a spacing of 2.5; the indexes 0 0 0 give 0 and return 0 below.
  const double q = num / d;
  if (!(q > 0.0)) return 0.0;
  return 1.0 / std::sqrt(q);
}
