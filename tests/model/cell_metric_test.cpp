#include "model/cell_metric.h"

#include <cmath>
#include <memory>

#include "app/base/program_state.h"
#include "model/structure.h"
#include "tests/support/kx_test.h"
#include "tests/support/model_bytes.h"
#include "tests/support/operator_fixture.h"

namespace {

using kxtest::KxTest;

class CellMetricTest : public KxTest {
 protected:
  void SetCell(double a, double b, double c, double al, double be, double ga, int set = 0) {
    ModelState.CurrentSet = set;
    kxtest::SetCellAndSymmetry(Structures[set], {a, b, c, al, be, ga}, 1, 1, {});
  }
};

void ExpectRelative(double expected, double actual, double tolerance, const char* what) {
  EXPECT_NEAR(expected, actual, std::fabs(expected) * tolerance) << what;
}

// Reference values of the triclinic cell 5.1, 6.2, 7.3 A, 80, 85, 95 degrees,
// computed independently from Cartesian basis vectors (triple product and
// cross products).
constexpr double kVolume = 225.219940652;
constexpr double kAStar = 0.197906094693, kBStar = 0.164676042905, kCStar = 0.139861844659;
constexpr double kCosAlphaStar = -0.182631593297, kCosBetaStar = -0.104264929068,
                 kCosGammaStar = 0.104264929068;
constexpr double kD123 = 1.92631553978;

TEST_F(CellMetricTest, TriclinicCellGivesVolumeSpacingAndReciprocalCell) {
  SetCell(5.1, 6.2, 7.3, 80, 85, 95);
  ExpectRelative(kVolume, CellVolume(), 1e-6, "volume");
  ExpectRelative(kD123, DSpacing(1, 2, 3), 1e-6, "d(123)");
  EXPECT_NEAR(std::cos(80 * std::acos(-1.0) / 180), ProgramState.CellCosines[0], 1e-12);

  ReciprocalCell();
  const double* rc = Structures[0].ReciprocalCell;
  const double expected[12] = {kAStar, kBStar, kCStar, kCosAlphaStar, kCosBetaStar, kCosGammaStar,
                               kAStar * kAStar, kBStar * kBStar, kCStar * kCStar,
                               kAStar * kBStar, kAStar * kCStar, kBStar * kCStar};
  for (int i = 0; i < 12; ++i) ExpectRelative(expected[i], rc[i], 1e-6, "reciprocal cell entry");

  // The metric and its inverse stay in the model: G.G* = I, and h.G*.h = 1/d^2.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      double sum = 0;
      for (int k = 0; k < 3; ++k) sum += ModelState.MetricTensor[r][k] * ModelState.ReciprocalMetric[k][c];
      EXPECT_NEAR(r == c ? 1.0 : 0.0, sum, 1e-12);
    }
  EXPECT_DOUBLE_EQ(5.1 * 6.2 * std::cos(95 * std::acos(-1.0) / 180), ModelState.MetricTensor[0][1]);
  const double h[3] = {1, 2, 3};
  ExpectRelative(1.0 / (kD123 * kD123), BilinearForm(h, ModelState.ReciprocalMetric, h), 1e-6, "h.G*.h");
}

TEST_F(CellMetricTest, SimpleCellsGiveTheirTextbookValues) {
  SetCell(5, 5, 5, 90, 90, 90);
  EXPECT_NEAR(125.0, CellVolume(), 1e-9);
  EXPECT_NEAR(5.0, DSpacing(1, 0, 0), 1e-12);
  EXPECT_NEAR(5.0 / std::sqrt(3.0), DSpacing(1, 1, -1), 1e-12);

  SetCell(2, 4, 5, 90, 90, 90);
  ReciprocalCell();
  const double* rc = Structures[0].ReciprocalCell;
  EXPECT_NEAR(0.5, rc[0], 1e-12);
  EXPECT_NEAR(0.25, rc[1], 1e-12);
  EXPECT_NEAR(0.2, rc[2], 1e-12);
  for (int i = 3; i < 6; ++i) EXPECT_NEAR(0.0, rc[i], 1e-12);
  EXPECT_NEAR(0.125, rc[9], 1e-12);  // a* b*, the product of the lengths
}

TEST_F(CellMetricTest, TheCurrentSetChoosesTheRecord) {
  SetCell(5, 5, 5, 90, 90, 90, 0);
  SetCell(3, 4, 5, 90, 90, 90, 1);
  ModelState.CurrentSet = 1;
  EXPECT_NEAR(60.0, CellVolume(), 1e-9);
  ReciprocalCell();
  EXPECT_NEAR(1.0 / 3.0, Structures[1].ReciprocalCell[0], 1e-12);
  EXPECT_EQ(0.0, Structures[0].ReciprocalCell[0]);
}

// Cells that do not exist give defined, finite results: no division by zero
// and no NaN for whoever sizes an array from them.
TEST_F(CellMetricTest, DegenerateCellsAndTheZeroReflectionGiveDefinedResults) {
  struct Case {
    const char* name;
    double cell[6];
    int h, k, l;
  } cases[] = {
      {"d(000)", {5, 6, 7, 90, 90, 90}, 0, 0, 0},
      {"zero edge", {0, 6, 7, 90, 90, 90}, 1, 1, 1},
      {"all zero", {0, 0, 0, 0, 0, 0}, 1, 0, 0},
      {"angles that cannot close", {5, 6, 7, 150, 150, 150}, 1, 0, 0},
      {"flat cell", {5, 6, 7, 90, 90, 180}, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetCell(c.cell[0], c.cell[1], c.cell[2], c.cell[3], c.cell[4], c.cell[5]);
    const double v = CellVolume();
    EXPECT_TRUE(std::isfinite(v));
    EXPECT_GE(v, 0.0);
    const double d = DSpacing(c.h, c.k, c.l);
    EXPECT_TRUE(std::isfinite(d));
    if (c.h == 0 && c.k == 0 && c.l == 0) {
      EXPECT_EQ(0.0, d);
    }
    ReciprocalCell();
    for (double x : Structures[0].ReciprocalCell) EXPECT_TRUE(std::isfinite(x));
  }
  SetCell(5, 6, 7, 150, 150, 150);
  EXPECT_EQ(0.0, CellVolume());
  EXPECT_EQ(0.0, DSpacing(1, 0, 0));
}

TEST_F(CellMetricTest, NonPeriodicAxisTakesItsExtentFromTheAtomsOfTheCurrentSet) {
  SetCell(5, 5, 10, 90, 90, 90, 0);
  Structures[0].NonPeriodic[2] = 1;
  kxtest::SetAtomArray(0, {kxtest::MakeAtom("A", 0.1, 0.2, 0.4), kxtest::MakeAtom("B", 0.3, 0.4, -0.6)});
  EXPECT_NEAR(5 * 5 * 10 * 0.6, CellVolume(), 1e-9);

  // The transformed set counts its own atoms, however many input atoms there
  // are (a count taken from the wrong set would read past the array).
  SetCell(4, 4, 10, 90, 90, 90, 1);
  Structures[1].NonPeriodic[2] = 1;
  kxtest::SetAtomArray(1, {kxtest::MakeAtom("C", 0, 0, 0.25)});
  ModelState.InputAtomCount = 500;
  ModelState.CurrentSet = 1;
  EXPECT_NEAR(4 * 4 * 10 * 0.25, CellVolume(), 1e-9);
}

TEST_F(CellMetricTest, ArgumentFormsGiveWhatTheGlobalFormsStoreAndLeaveTheModelAlone) {
  // The transformed set is current, with a non-periodic axis and its atoms.
  SetCell(5.1, 6.2, 7.3, 80, 85, 95, 1);
  Structures[1].NonPeriodic[2] = 1;
  kxtest::SetAtomArray(1, {kxtest::MakeAtom("A", 0.1, 0.2, 0.4), kxtest::MakeAtom("B", 0, 0, -0.7)});
  const double volume = CellVolume();
  ReciprocalCell();
  const auto record = std::make_unique<StructureRecord>(Structures[1]);
  const ModelStateRecord stored = ModelState;

  // Another cell in the other record and the other set current: the
  // argument forms use only what they are given.
  SetCell(9, 9, 9, 90, 90, 120, 0);
  const kxtest::ModelBytes before = kxtest::TakeModelBytes();

  EXPECT_EQ(volume, CellVolume(*record, inat[1], 2));
  // The non-periodic edge takes its extent from the atoms given.
  EXPECT_EQ(0.0, CellVolume(*record, nullptr, 0));
  const Metric3 g = MetricTensor(record->Cell);
  const ReciprocalCellResult r = ReciprocalCell(record->Cell);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      EXPECT_EQ(stored.MetricTensor[i][j], g[i][j]);
      EXPECT_EQ(stored.MetricTensor[i][j], r.metric[i][j]);
      EXPECT_EQ(stored.ReciprocalMetric[i][j], r.reciprocalMetric[i][j]);
    }
  for (int k = 0; k < 12; ++k) EXPECT_EQ(record->ReciprocalCell[k], r.cell[k]) << k;
  EXPECT_TRUE(before == kxtest::TakeModelBytes());
}

TEST(SolveLinear3, SolvesColumnStoredSystemsWithPivotingAndStaysFiniteWhenSingular) {
  // Rows (0 2 1), (1 1 0), (3 0 1), held column by column; x = (1, 2, 3).
  double a[3][3] = {{0, 1, 3}, {2, 1, 0}, {1, 0, 1}};
  double b[2][3] = {{7, 3, 6}, {0, 1, 3}};  // second right-hand side: x = (1, 0, 0)
  double x[2][3] = {};
  SolveLinear3(a, x, b, 2);
  const double want[2][3] = {{1, 2, 3}, {1, 0, 0}};
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(want[j][i], x[j][i], 1e-12);
      EXPECT_NEAR(want[j][i], b[j][i], 1e-12);  // the solution also goes back into B
    }
  EXPECT_EQ(2.0, a[1][0]);  // A is left as it was

  double zero[3][3] = {};
  double rhs[1][3] = {{1, 2, 3}};
  double sol[1][3] = {};
  SolveLinear3(zero, sol, rhs, 1);
  for (double v : sol[0]) EXPECT_TRUE(std::isfinite(v));
}

}  // namespace
