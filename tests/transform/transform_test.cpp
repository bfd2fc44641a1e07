// The transformation runs, the settings of the dialog and the reflection
// index transformation, against python3-gemmi's cells where it computes
// the same (tests/fixtures/transform/cells.txt).
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/base/program_state.h"
#include "model/cell_metric.h"
#include "model/record_arrays.h"
#include "model/structure.h"
#include "model/temperature_factors.h"
#include "tests/support/kx_test.h"
#include "transform/hkl_transform.h"
#include "transform/transform_run.h"
#include "transform/transform_settings.h"

namespace {

// Used in full precision by Beq; the program's own degrees rest on the rounded pi set in SetUp.
constexpr double kPi = 3.14159265358979323846;

// Gives each test the same starting state: unit matrix, mode 1, six decimals and a fixed clock, so
// that whole listings can be compared with stored files.
class TransformTest : public kxtest::KxTest {
 protected:
  void SetUp() override {
    KxTest::SetUp();
    // Pi is rounded here, so a right angle is stored about 2.3e-8 radians too large; this shows in
    // the sixth decimal of some listed angles.
    ProgramState.MathConstants.DegToRad = 3.1415927 / 180.0;
    ProgramState.ProductIdentity[kVersionText] = "KELVRIX 1.0";
    ProgramState.ProductIdentity[kDateText] = "2026";
    std::strcpy(ProgramState.DataFileName, "test.kxo");
    // The listing goes beside the data file with another extension: test.kxo gives test.kxd, the
    // file Listing reads.
    std::strcpy(ProgramState.DataFilePath, dir.File("test.kxo").c_str());
    ModelState.TransformTolerance = 0.4;
    ModelState.ApplyTo = 1;
    ModelState.Decimals = 6;
    // Both formats must agree with Decimals; their width is Decimals + 4, so 6 gives %10.6f and 3
    // gives %7.3f.
    std::strcpy(ModelState.NumberFormat, "%10.6f");
    std::strcpy(ModelState.SpacedNumberFormat, " %10.6f");
    // Columns are counted from 1.
    for (int k = 0; k < 3; ++k) ModelState.HklColumns[k] = k + 1;
    UseMatrix(0);
    TransformListingClock() = [] {
      // tm_year counts from 1900 and tm_mon from 0. Without a fixed time the header of a listing
      // would differ from run to run.
      std::tm t{};
      t.tm_year = 126;
      t.tm_mon = 11;
      t.tm_mday = 19;
      t.tm_hour = 9;
      t.tm_min = 5;
      t.tm_sec = 7;
      return t;
    };
  }
  void TearDown() override {
    // The clock is global, so it is replaced here to keep this fixture's time from reaching other
    // tests.
    TransformListingClock() = [] { return std::tm{}; };
    KxTest::TearDown();
  }
  static void UseMatrix(int index) { ApplyStandardMatrix(index); }
  // Sets the old cell, record 0. Angles come in degrees and are stored in radians with the
  // program's own factor, so Degrees gets the same numbers back.
  static void Cell(double a, double b, double c, double al, double be, double ga) {
    const double d = ProgramState.MathConstants.DegToRad;
    const double cell[6] = {a, b, c, al * d, be * d, ga * d};
    std::memcpy(Structures[0].Cell, cell, sizeof cell);
  }
  static void Atoms(int n) {
    // Frees the block of an earlier call, so Atoms may be called repeatedly in one test; a null
    // pointer is allowed here.
    std::free(inat[0]);
    // The extra element keeps the block from being empty when n is 0, and calloc puts every atom
    // at the origin.
    inat[0] = static_cast<InputAtom*>(std::calloc(n + 1, sizeof(InputAtom)));
    ModelState.InputAtomCount = n;
    ModelState.InputAtomCapacity = n + 1;
    for (int i = 0; i < n; ++i) {
      std::snprintf(inat[0][i].Label, sizeof inat[0][i].Label, "A%d", i + 1);
      inat[0][i].TypeNumber = 8;
      inat[0][i].OrtepType = kIsoB;
      inat[0][i].IsoValue = 1.25;
    }
  }
  std::string Listing() { return kxtest::ReadWholeFile(dir.File("test.kxd")); }
  kxtest::TempDir dir;
};

double Degrees(double radians) { return radians / ProgramState.MathConstants.DegToRad; }

// ------------------------------------------------------------- settings

TEST_F(TransformTest, StoredValuesFormatsColumnsAndTheNewCellChoice) {
  TransformValues v = LoadTransformValues();
  // The index is not derived from the matrix: it is -1 even though SetUp applied standard matrix
  // 0.
  EXPECT_EQ(-1, v.StandardMatrixIndex);
  v.Decimals = 3;
  // One column below 1 is enough to reset all three to 1 2 3.
  v.HklColumns[0] = 0;
  // A choice of 0 comes back from the store as -1.
  v.NewCellSymmetry = 0;
  seam.ExpectMessage("Invalid column(s) for indices - reset to 1 2 3", "Message");
  StoreTransformValues(v);
  seam.VerifyDone();
  EXPECT_STREQ("%7.3f", ModelState.NumberFormat);
  EXPECT_STREQ(" %7.3f", ModelState.SpacedNumberFormat);
  EXPECT_EQ(1, ModelState.HklColumns[0]);
  EXPECT_EQ(3, ModelState.HklColumns[2]);
  EXPECT_EQ(-1, ModelState.NewCellSymmetry);
  // Record 1 without symmetry of its own names P1 with its one line.
  EXPECT_STREQ("P1", Structures[1].HMSymbol);
  EXPECT_STREQ("P 1", Structures[1].HallSymbol);
  EXPECT_STREQ("1", Structures[1].NumberText);
  EXPECT_EQ(1, Structures[1].LineCount);
  EXPECT_STREQ("X,Y,Z;", Structures[1].OperatorLines[0]);
  EXPECT_EQ("Symmetry - Space group: P1", NewCellSymmetryLine());

  // A group given to record 1 keeps its symbols, which name its operators.
  std::strcpy(Structures[1].HMSymbol, "F m -3 m");
  Structures[1].LineCount = 48;
  // 21 is refused just like 0.
  v.HklColumns[0] = 21;
  seam.ExpectMessage("Invalid column(s) for indices - reset to 1 2 3", "Message");
  StoreTransformValues(v);
  EXPECT_STREQ("F m -3 m", Structures[1].HMSymbol);
  EXPECT_EQ(48, Structures[1].LineCount);
  // The option selects the wording: 4 gives Custom before the symbol, and 0 gives no line at all.
  Structures[1].SymmetryOption = 4;
  EXPECT_EQ("Symmetry - Custom: F m -3 m", NewCellSymmetryLine());
  Structures[1].SymmetryOption = 0;
  EXPECT_EQ("", NewCellSymmetryLine());
}

TEST_F(TransformTest, TheStandardMatricesAndTheirQuestions) {
  // Table labels are padded with blanks to 16 characters, which is why the question mark stands
  // apart.
  EXPECT_EQ("Do you want to replace the current matrix with F -> P          ?", StandardMatrixQuestion(7));
  EXPECT_EQ("Do you want to replace the current matrix with A -> I / I-> A  ?", StandardMatrixQuestion(6));
  EXPECT_STREQ("M - 1st ->2nd", StandardMatrixTable[3].Label);
  EXPECT_DOUBLE_EQ(0.6666666666667, StandardMatrixTable[2].Rows[0][0]);
  EXPECT_DOUBLE_EQ(-0.333333333333, StandardMatrixTable[2].Rows[1][0]);

  UseMatrix(1);   // Rhomb -> Hex
  // Inverts the matrix in place. Rhomb to Hex must then equal the table's Hex to Rhomb, within
  // 1e-9 because the table has its thirds to 12 or 13 decimals.
  ASSERT_TRUE(InvertStoredMatrix());
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      EXPECT_NEAR(StandardMatrixTable[2].Rows[i][j], ModelState.TransformMatrix[i][j], 1e-9);
}

TEST_F(TransformTest, ASingularMatrixIsRefusedByInvertAndByTheRun) {
  // The second row is twice the first, so the determinant is 0.
  const double singular[3][3] = {{1, 2, 3}, {2, 4, 6}, {0, 0, 1}};
  std::memcpy(ModelState.TransformMatrix, singular, sizeof singular);
  seam.ExpectMessage(kSingularMatrixMessage, "Message");
  EXPECT_FALSE(InvertStoredMatrix());
  // Compares the bytes: a refused inversion must not leave a half-changed matrix.
  EXPECT_EQ(0, std::memcmp(singular, ModelState.TransformMatrix, sizeof singular));

  Atoms(2);
  Cell(5, 5, 5, 90, 90, 90);
  // A marker value: it must survive the refused run, showing that the new cell was not touched.
  Structures[1].Cell[0] = 7.5;
  ModelState.TransformedAtomCount = 0;
  seam.ExpectMessage(kSingularMatrixMessage, "Message");
  EXPECT_FALSE(RunTransformation());
  seam.VerifyDone();
  EXPECT_FALSE(std::ifstream(dir.File("test.kxd")).good()) << "no listing";
  EXPECT_EQ(7.5, Structures[1].Cell[0]);
  EXPECT_EQ(0, ModelState.TransformedAtomCount);
}

TEST_F(TransformTest, ClearCopiesRecordZeroAndResetsTheMatrix) {
  // Matrix and shift are moved off their defaults first, so the checks below can see them being
  // reset.
  UseMatrix(7);
  ModelState.PostMatrixShift[1] = 0.5;
  Structures[0].SymmetryOption = 1;
  std::strcpy(Structures[0].HMSymbol, "P 21/c");
  ClearTransformation();
  EXPECT_EQ("Symmetry - Space group: P 21/c", NewCellSymmetryLine());
  EXPECT_EQ(1.0, ModelState.TransformMatrix[1][1]);
  EXPECT_EQ(0.0, ModelState.TransformMatrix[0][1]);
  EXPECT_EQ(0.0, ModelState.PostMatrixShift[1]);
}

// ----------------------------------------------------------------- cells

struct GemmiD {
  // h belongs to the old cell and hNew to the new one; each spacing goes with the indices before
  // it.
  int h[3];
  double dOld;
  int hNew[3];
  double dNew;
};

// One old cell taken through one standard matrix: edges, then angles in degrees, then the volume.
// The spacings come from the "d" lines below its "cell" line.
struct GemmiCell {
  std::string name;
  int matrix;
  double cell[6];
  double volume;
  std::vector<GemmiD> spacings;
};

std::vector<GemmiCell> GemmiCells() {
  // A file that cannot be opened gives an empty list, which the caller's check of the count
  // catches.
  std::ifstream in(kxtest::Fixture("transform/cells.txt"));
  std::vector<GemmiCell> out;
  std::string line;
  while (std::getline(in, line)) {
    // A "d" line belongs to the last cell read; before the first cell it is skipped, since back()
    // needs an element.
    if (line.rfind("d ", 0) == 0 && !out.empty()) {
      std::istringstream row(line.substr(2));
      GemmiD d;
      row >> d.h[0] >> d.h[1] >> d.h[2] >> d.dOld >> d.hNew[0] >> d.hNew[1] >> d.hNew[2] >> d.dNew;
      out.back().spacings.push_back(d);
      continue;
    }
    if (line.rfind("cell ", 0) != 0) continue;
    std::istringstream row(line.substr(5));
    GemmiCell c;
    row >> c.name >> c.matrix;
    for (double& v : c.cell) row >> v;
    row >> c.volume;
    out.push_back(c);
  }
  return out;
}

// The d-spacing of (h, k, l) in a cell: 1 / sqrt(h G* h).
double Spacing(const double (&cell)[6], const int (&h)[3]) {
  // The reciprocal metric carries the angles, so this holds for any cell. In a cube of edge 5, (2,
  // 0, 0) gives a sum of 4/25 and a spacing of 2.5. Indices 0 0 0 give infinity.
  const ReciprocalCellResult r = ReciprocalCell(cell);
  double sum = 0.0;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) sum += h[i] * r.reciprocalMetric[i][j] * h[j];
  return 1.0 / std::sqrt(sum);
}

TEST_F(TransformTest, EveryStandardMatrixGivesGemmisCell) {
  const std::vector<GemmiCell> cells = GemmiCells();
  // Without this a missing or cut fixture would let the loop pass with little or nothing checked.
  ASSERT_EQ(19u, cells.size());
  for (const GemmiCell& g : cells) {
    // The fixture gives only a name for the old cell, so the cells here must be the ones it was
    // calculated from.
    if (g.name == "triclinic") Cell(5.1, 6.2, 7.3, 81, 95, 103);
    if (g.name == "cubicF") Cell(4, 4, 4, 90, 90, 90);
    if (g.name == "monoclinicC") Cell(6, 7, 8, 90, 100, 90);
    UseMatrix(g.matrix);
    ASSERT_TRUE(RunTransformation());
    const StructureRecord& s = Structures[1];
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(g.cell[k], s.Cell[k], 2e-6) << g.name << " " << g.matrix;
    // Angles are compared in degrees and ten times more loosely than the edges, which leaves room
    // for the rounded pi.
    for (int k = 3; k < 6; ++k)
      EXPECT_NEAR(g.cell[k], Degrees(s.Cell[k]), 2e-5) << g.name << " " << g.matrix;
    EXPECT_NEAR(g.volume, CellVolume(s, nullptr, 0), 1e-4 * g.volume);
    // d_old(h) = d_new(M h), the planes of both cells as gemmi has them.
    for (const GemmiD& d : g.spacings) {
      EXPECT_NEAR(d.dOld, Spacing(Structures[0].Cell, d.h), 1e-6) << g.name << " " << g.matrix;
      EXPECT_NEAR(d.dNew, Spacing(s.Cell, d.hNew), 1e-6) << g.name << " " << g.matrix;
    }
  }
}

TEST_F(TransformTest, FToPListsTheCellOfAnEdgeOfFour) {
  Cell(4, 4, 4, 90, 90, 90);
  Atoms(1);
  inat[0][0].Position[0] = 0.5;
  inat[0][0].Position[1] = 0.5;
  UseMatrix(7);
  ASSERT_TRUE(RunTransformation());
  const std::string listing = Listing();
  // The new edge is half a face diagonal, 4 / sqrt(2) = 2.828427. The volume of 64 is shared by
  // four lattice points, which gives 16 and the ratio 0.25.
  EXPECT_NE(std::string::npos, listing.find(" a = 2.828427, b = 2.828427, c = 2.828427\n")) << listing;
  // The stored right angles are slightly obtuse because of the rounded pi, hence 60.000001 and not
  // 60.
  EXPECT_NE(std::string::npos, listing.find(" alpha = 60.000001, beta = 60.000001, gamma = 60.000001\n"));
  EXPECT_NE(std::string::npos, listing.find(" volume = 16.000000, vol. ratio =   0.25\n"));
  // (1/2, 1/2, 0) is (0, 0, 1) of the primitive cell, reduced to the origin.
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(0.0, inat[1][0].Position[k], 1e-9) << k;
}

// The whole listing of "Input atoms only", against the golden file.
TEST_F(TransformTest, TheInputAtomsOnlyListing) {
  Cell(6, 7, 8, 90, 100, 90);
  Structures[0].SymmetryOption = 1;
  std::strcpy(Structures[0].HMSymbol, "C 2/c");
  Atoms(3);
  const double positions[3][3] = {{0, 0, 0}, {0.25, 0.25, 0.5}, {0.1, 0.7, 0.9}};
  for (int i = 0; i < 3; ++i) std::memcpy(inat[0][i].Position, positions[i], sizeof positions[i]);
  UseMatrix(11);
  ModelState.PostMatrixShift[2] = 0.25;
  ASSERT_TRUE(RunTransformation());
  // Compares every character, so a change of spacing, rounding or header text fails here as well.
  EXPECT_EQ(kxtest::ReadWholeFile(kxtest::Fixture("transform/input-atoms-only.kxd")), Listing());
}

TEST_F(TransformTest, TheUnitMatrixKeepsTheCellAndAZeroAngleIsARightAngle) {
  // The 0 for beta is replaced by 90 in record 0 itself, so the old cell changes too.
  Cell(5, 6, 7, 90, 0, 90);
  Atoms(1);
  inat[0][0].Position[0] = 1.25;
  ASSERT_TRUE(RunTransformation());
  EXPECT_NEAR(90.0, Degrees(Structures[0].Cell[4]), 1e-9);
  EXPECT_NEAR(6.0, Structures[1].Cell[1], 1e-9);
  EXPECT_NEAR(90.0, Degrees(Structures[1].Cell[4]), 1e-4);
  EXPECT_NE(std::string::npos, Listing().find("vol. ratio =   1.00"));
  // Positions are reduced by whole cells: 1.25 becomes 0.25.
  EXPECT_NEAR(0.25, inat[1][0].Position[0], 1e-12);
  EXPECT_EQ(kIsoB, inat[1][0].OrtepType);
  EXPECT_EQ(1.25, inat[1][0].IsoValue) << "B is kept";
}

TEST_F(TransformTest, NoAtomsListBothCellsAndAnEmptyTable) {
  Cell(5, 5, 5, 90, 90, 90);
  Atoms(0);
  ASSERT_TRUE(RunTransformation());
  const std::string listing = Listing();
  EXPECT_NE(std::string::npos, listing.find(" Old unit cell parameters:"));
  EXPECT_NE(std::string::npos, listing.find(" New unit cell parameters:"));
  // The last double line end must be the last two characters of the file, so no atom line can
  // follow it.
  EXPECT_EQ(listing.size() - 2, listing.rfind("\n\n")) << "the table is empty";
}

TEST_F(TransformTest, AnUnwritableListingIsReported) {
  std::strcpy(ProgramState.DataFilePath, "/nonexistent-folder/x.kxo");
  Atoms(1);
  Cell(5, 5, 5, 90, 90, 90);
  // The run returns true in both modes in spite of the message. Mode 0 still counts its atom, and
  // mode 1 must then bring that count of 1 back to 0.
  for (int mode : {0, 1}) {
    ModelState.ApplyTo = mode;
    seam.ExpectMessage("Output file open failed - be sure directory is not write-protected", "Message");
    EXPECT_TRUE(RunTransformation());
    seam.VerifyDone();
    EXPECT_EQ(mode == 0 ? 1 : 0, ModelState.TransformedAtomCount) << mode;
  }
}

void* FailingAllocator(std::size_t) { return nullptr; }

TEST_F(TransformTest, AFailedAllocationEndsTheRunWithoutAtoms) {
  Atoms(2);
  Cell(5, 5, 5, 90, 90, 90);
  // A global hook: it must be put back at the end, or later tests could allocate nothing. The
  // checks in between do not leave the test, so that line is reached.
  kx::MalgenAllocator = &FailingAllocator;
  struct Case {
    int mode;
    const char* message;
  };
  for (const Case& c : {Case{0, "New cell memory allocation failed"},
                        Case{1, "New input (inat[1]) memory allocation failed"}}) {
    ModelState.ApplyTo = c.mode;
    // A stale count that the failed run must clear; otherwise it would promise five atoms behind a
    // null array.
    ModelState.TransformedAtomCount = 5;
    seam.ExpectMessage(c.message, "Message");
    RunTransformation();
    seam.VerifyDone();
    EXPECT_EQ(0, ModelState.TransformedAtomCount) << c.mode;
    EXPECT_EQ(nullptr, inat[1]);
  }
  kx::MalgenAllocator = &std::malloc;
}

TEST_F(TransformTest, TranslationOnlyShiftsAndReduces) {
  Atoms(2);
  inat[0][0].Position[0] = 0.7;
  // With the shift of 0.5 this makes 0.9999999, which is reduced to -0.0000001 and listed as
  // -0.00000, while 0.7 makes 1.2 and then 0.2.
  inat[0][1].Position[0] = 0.4999999;
  ModelState.PreSymmetryShift[0] = 0.5;
  // Mode 0 applies the shift alone, so the edge of 3.0 set in record 1 has to survive.
  ModelState.ApplyTo = 0;
  Structures[1].Cell[0] = 3.0;
  ASSERT_TRUE(RunTransformation());
  EXPECT_NEAR(0.2, inat[1][0].Position[0], 1e-12);
  EXPECT_NEAR(-1e-7, inat[1][1].Position[0], 1e-12);
  EXPECT_EQ(3.0, Structures[1].Cell[0]) << "record 1 is left alone";
  EXPECT_EQ(kxtest::ReadWholeFile(kxtest::Fixture("transform/translation-only.kxd")), Listing());
  EXPECT_NE(std::string::npos, Listing().find("-0.00000"));
}

// Beq from the U form: (8 pi^2 / 3) sum U_ij a*_i a*_j (a_i . a_j).
double Beq(const InputAtom& a, const double (&cell)[6]) {
  const ReciprocalCellResult r = ReciprocalCell(cell);
  const Metric3 g = MetricTensor(cell);
  ExportOptionsRecord options{};
  double reciprocal[12];
  for (int k = 0; k < 12; ++k) reciprocal[k] = r.cell[k];
  // Brings the atom to the U form whatever form it has, so that U and beta atoms can be compared
  // by the same sum.
  const ConvertedTempFactor u = ConvertTempFactor(a, kAnisoU, options, reciprocal);
  const double star[3] = {r.cell[0], r.cell[1], r.cell[2]};
  // The six terms are stored as 11, 22, 33, 12, 13, 23, so index 3 goes to the places 12 and 21.
  const double U[3][3] = {{u.aniso[0], u.aniso[3], u.aniso[4]},
                          {u.aniso[3], u.aniso[1], u.aniso[5]},
                          {u.aniso[4], u.aniso[5], u.aniso[2]}};
  double sum = 0.0;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) sum += U[i][j] * star[i] * star[j] * g[i][j];
  return 8 * kPi * kPi / 3 * sum;
}

// The terms after the change of cell, from python3-cctbx
// (tests/fixtures/transform/adp.txt): the U atom's and the beta atom's.
struct CctbxTerms {
  // In the order of InputAtom's Aniso, as they are compared index by index.
  double terms[6];
  double beqOld, beqNew;
};
CctbxTerms CctbxRow(const std::string& name, const std::string& kind) {
  std::ifstream in(kxtest::Fixture("transform/adp.txt"));
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream row(line);
    std::string n, k;
    row >> n >> k;
    // Takes the first row whose name and kind both match; fields are split at blanks, so a name
    // must not contain one.
    if (n != name || k != kind) continue;
    CctbxTerms t;
    for (double& v : t.terms) row >> v;
    row >> t.beqOld >> t.beqNew;
    return t;
  }
  // ASSERT cannot be used in a function that returns a value, so the failure is recorded and zeros
  // are returned.
  ADD_FAILURE() << "no cctbx row " << name << " " << kind;
  return {};
}

TEST_F(TransformTest, AnisotropicTermsAreCctbxsAndKeepTheirBeqAndForm) {
  // Its determinant is 3, so it can be inverted but changes the volume, and no symmetry of the
  // cell hides a mixed-up index.
  const double general[3][3] = {{1, 1, 0}, {0, 1, 2}, {1, 0, 1}};
  struct Case {
    const char* name;
    int matrix;   // -1 for the general matrix
    double cell[6];
  };
  const Case cases[] = {{"C->P", 11, {6, 7, 8, 90, 100, 90}},
                        {"Hex->Rhomb", 2, {5, 5, 13, 90, 90, 120}},
                        {"general", -1, {5.1, 6.2, 7.3, 81, 95, 103}}};
  for (const Case& c : cases) {
    Cell(c.cell[0], c.cell[1], c.cell[2], c.cell[3], c.cell[4], c.cell[5]);
    if (c.matrix >= 0) UseMatrix(c.matrix);
    else std::memcpy(ModelState.TransformMatrix, general, sizeof general);
    Atoms(2);
    inat[0][0].OrtepType = kAnisoU;
    const double u[6] = {0.02, 0.03, 0.025, 0.004, -0.003, 0.002};
    std::memcpy(inat[0][0].Aniso, u, sizeof u);
    inat[0][1].OrtepType = kAnisoBeta;
    const double b[6] = {0.01, 0.008, 0.006, 0.001, 0.0005, -0.0007};
    std::memcpy(inat[0][1].Aniso, b, sizeof b);
    ASSERT_TRUE(RunTransformation());
    const char* kinds[2] = {"U", "beta"};
    for (int i = 0; i < 2; ++i) {
      const CctbxTerms expected = CctbxRow(c.name, kinds[i]);
      // The form must be kept: a U atom stays U and a beta atom stays beta, though the cell
      // changes.
      EXPECT_EQ(inat[0][i].OrtepType, inat[1][i].OrtepType) << c.name;
      for (int k = 0; k < 6; ++k)
        EXPECT_NEAR(expected.terms[k], inat[1][i].Aniso[k], 1e-8) << c.name << " " << kinds[i] << " " << k;
      // The cell of DegToRad's pi differs from cctbx's in the seventh digit.
      EXPECT_NEAR(expected.beqOld, Beq(inat[0][i], Structures[0].Cell), 1e-6) << c.name << " " << kinds[i];
      // Beq does not depend on the choice of axes, so the old and new atom must agree whatever the
      // matrix.
      EXPECT_NEAR(Beq(inat[0][i], Structures[0].Cell), Beq(inat[1][i], Structures[1].Cell), 1e-6)
          << c.name << " " << kinds[i];
    }
  }
}

// ------------------------------------------------------------ HKL lines

TEST_F(TransformTest, HklLines) {
  struct Case {
    int matrix;
    int columns[3];
    const char* line;
    const char* written;
  };
  // A transformed line gets one blank after each field; a line without usable indices comes back
  // as it was, less its trailing white space. Columns 3 1 2 read h = 1, k = 2, l = 3 from "2 3 1"
  // and write them back to the same places. An index of 501 turns all three into 0, and fields
  // after the twentieth are dropped.
  const Case cases[] = {
      {7, {1, 2, 3}, "1 1 1 100.0 2.5", "1 1 1 100.0 2.5 "},
      {11, {1, 2, 3}, "  1   0   0   10.0", "1 -1 0 10.0 "},
      {7, {1, 2, 3}, "Title line of a file   \t ", "Title line of a file"},
      {7, {4, 5, 6}, "1 2 3", "1 2 3"},
      {0, {1, 2, 3}, "501 1 1 9", "0 0 0 9 "},
      {0, {3, 1, 2}, "2 3 1 x", "2 3 1 x "},
      {0, {1, 2, 3}, "", ""},
      {0, {0, 2, 3}, "1 2 3", "1 2 3"},
      {0, {1, 2, 21}, "1 2 3", "1 2 3"},
      {0, {1, 2, 3}, "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22",
       "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 "},
  };
  for (const Case& c : cases) {
    UseMatrix(c.matrix);
    EXPECT_EQ(c.written, TransformHklLine(c.line, ModelState.TransformMatrix, c.columns)) << c.line;
  }
  // Fields are read whole, however long.
  const std::string longField(60, '7');
  const int columns[3] = {1, 2, 3};
  UseMatrix(0);
  EXPECT_EQ("1 2 3 " + longField + " ", TransformHklLine("1 2 3 " + longField, ModelState.TransformMatrix, columns));
  // An h' of 0 with irrational k' and l' ends after six scalings with 0 0 0.
  const double irrational[3][3] = {{0, 0, 0}, {std::sqrt(2.0), 0, 0}, {std::sqrt(3.0), 0, 0}};
  EXPECT_EQ("0 0 0 ", TransformHklLine("1 0 0", irrational, columns));
}

// The written indices name the same plane in the new cell: d_old(h) is an
// integral multiple s of d_new(h'), s the scale that made them integral.
TEST_F(TransformTest, HklIndicesNameTheSamePlane) {
  const double d = ProgramState.MathConstants.DegToRad;
  const double cell[6] = {5.1, 6.2, 7.3, 81 * d, 95 * d, 103 * d};
  const int columns[3] = {1, 2, 3};
  const int hkls[][3] = {{1, 0, 0}, {0, 1, 0}, {1, 1, 1}, {2, -1, 3}, {1, 2, 0}, {3, 1, -2}};
  for (int matrix : {1, 2, 5, 7, 8, 9, 10, 11, 13}) {
    double newCell[6];
    // Works on its arguments alone, so the matrix in ModelState has no part in this test.
    TransformedCell(cell, StandardMatrixTable[matrix].Rows, newCell);
    for (const auto& h : hkls) {
      std::ostringstream line;
      line << h[0] << " " << h[1] << " " << h[2];
      std::istringstream written(TransformHklLine(line.str(), StandardMatrixTable[matrix].Rows, columns));
      int hn[3];
      written >> hn[0] >> hn[1] >> hn[2];
      // If the indices had to be doubled to become whole, the new spacing is half the old one and
      // the scale is 2.
      const double scale = Spacing(cell, h) / Spacing(newCell, hn);
      EXPECT_NEAR(std::round(scale), scale, 1e-5) << matrix << ": " << line.str();
      // Needed beside the check above: indices 0 0 0 have an infinite spacing and so a scale of 0,
      // which is a whole number too.
      EXPECT_GE(std::round(scale), 1.0);
    }
  }
}

TEST_F(TransformTest, HklFilesAndTheirFailures) {
  // The title has no indices and must pass through; the second line ends in CR LF, and the CR must
  // not reach the output.
  const std::string in = dir.Write("in.hkl", "title\n1 0 0 10.0\r\n0 0 2 5\n");
  UseMatrix(11);
  seam.ExpectOpenFile(in);
  seam.ExpectSaveFile(dir.File("out.hkl"));
  TransformHklFile();
  EXPECT_EQ("title\n1 -1 0 10.0 \n0 0 2 5 \n", kxtest::ReadWholeFile(dir.File("out.hkl")));

  // Nothing is queued after this answer, so the run has to end without asking for an output file
  // or showing a message.
  seam.ExpectOpenFile("");
  TransformHklFile();
  seam.ExpectOpenFile(in);
  seam.ExpectSaveFile("");
  TransformHklFile();
  // A missing input is reported before any output file is asked for, so no save question is queued
  // here.
  seam.ExpectOpenFile(dir.File("missing.hkl"));
  seam.ExpectMessage("Input file open failed", "Message");
  TransformHklFile();
  seam.ExpectOpenFile(in);
  seam.ExpectSaveFile("/nonexistent-folder/out.hkl");
  seam.ExpectMessage("File open failed", "Message");
  TransformHklFile();
  seam.VerifyDone();
}

}  // namespace

#include "formats/data_file.h"

namespace {

// What the dialog stores goes into the data file and comes back.
TEST_F(TransformTest, TheStoredSettingsAreReadBackFromTheDataFile) {
  Cell(5, 6, 7, 90, 95, 90);
  // Gives record 0 a full symmetry entry before the data file is written.
  Structures[0].SymmetryOption = 1;
  std::strcpy(Structures[0].HMSymbol, "P 1");
  std::strcpy(Structures[0].HallSymbol, " P 1");
  std::strcpy(Structures[0].NumberText, "1");
  std::strcpy(Structures[0].OperatorLines[0], "X,Y,Z;");
  Structures[0].LineCount = 1;
  Structures[0].CrystalSystem = 2;
  Atoms(1);
  // Starts from the current settings and changes some of them, so the rest stay valid when they
  // are stored.
  TransformValues v = LoadTransformValues();
  std::memcpy(v.Matrix, StandardMatrixTable[11].Rows, sizeof v.Matrix);
  v.PreSymmetryShift[0] = 0.25;
  v.PreMatrixShift[1] = 0.5;
  v.PostMatrixShift[2] = -0.125;
  v.Tolerance = 0.3;
  v.ApplyTo = 0;
  StoreTransformValues(v);
  ASSERT_TRUE(WriteDataFile());
  // The path is copied because the reset below wipes ProgramState.
  const std::string path = ProgramState.DataFilePath;
  // Wipes all state, so the values compared below can only come from the file.
  kxtest::ResetAllGlobals();
  // The reset also removed the angle factor, which SetUp had set; it is put back before the file
  // with its cell is read.
  ProgramState.MathConstants.DegToRad = 3.1415927 / 180.0;
  seam.Clear();
  ASSERT_EQ(1, rdfile(path.c_str()));
  const TransformValues back = LoadTransformValues();
  // The file holds the numbers as rounded text, so they are compared within 1e-6 and not for
  // equality.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(v.Matrix[i][j], back.Matrix[i][j], 1e-6);
  EXPECT_NEAR(0.25, back.PreSymmetryShift[0], 1e-6);
  EXPECT_NEAR(0.5, back.PreMatrixShift[1], 1e-6);
  EXPECT_NEAR(-0.125, back.PostMatrixShift[2], 1e-6);
  EXPECT_NEAR(0.3, back.Tolerance, 1e-6);
  EXPECT_EQ(0, back.ApplyTo);
  EXPECT_EQ(v.NewCellSymmetry, back.NewCellSymmetry);
}

}  // namespace
