/*
 * Checks the scattering-factor table and the structure factors computed from it. The table is
 * either the installed file or text written to a temporary folder; a structure built in the global
 * model is then expanded into unit-cell atoms, and the factors of its reflections are compared
 * with reference values, closed forms or each other. The tests share global state: the program
 * folder, the table, the cell atoms, the radiation mode and a per-atom scratch factor that a
 * calculation leaves behind. The cell atoms and the table therefore have to be set up after the
 * structure is built and before a factor is asked for.
 */
#include "diffraction/scattering_factors.h"

#include <cstdio>
#include <cstdlib>

#include "model/cell_metric.h"
#include "model/unit_cell_atoms.h"
#include "tests/diffraction/diffraction_support.h"

namespace {

using namespace kxtest;

class ScatteringTest : public KxTest {
 protected:
  // The program folder first points at the source data, so Prepare reads the installed table;
  // ReadText redirects it to the temporary folder for the rest of the test.
  void SetUp() override {
    KxTest::SetUp();
    InitImportFormats();
    SetFactoryDefaults();
    UseProgramFolder(SourceDataFolder());
  }
  void TearDown() override {
    ReleaseScatteringFactors();
    ReleaseUnitCellAtoms();
    KxTest::TearDown();
  }

  // Reads `content` as the table file into a table of `room` entries.
  int ReadText(const std::string& content, int room) {
    // Returns the reader's own result, not the number of entries, which callers take from
    // ScatteringFactorTable.Count. The allocation is checked with EXPECT because ASSERT cannot be
    // used in a function that returns a value.
    const std::string path = dir.Write("SCATFAC.DAT", content);
    UseProgramFolder(dir.path());
    EXPECT_TRUE(AllocScatteringFactors(room));
    return ReadScatteringFactors();
  }

  // The unit cell of the current structure and the installed table.
  void Prepare() {
    // Call this after building a structure, since it expands the atoms of the current set. A
    // failed ASSERT leaves only this function; the calling test runs on.
    ReciprocalCell();
    AllocUnitCellAtoms();
    // A local copy is passed by pointer, so the model's own atom count cannot be altered through
    // it.
    int32_t count = CurrentSetCount();
    GenerateUnitCellAtoms(ModelState.CurrentSet, &count, &ModelState.UnitCellAtomCount);
    ASSERT_TRUE(AllocScatteringFactors(kPowderScatteringRoom));
    ASSERT_EQ(1, ReadScatteringFactors());
  }

  static int32_t CurrentSetCount() {
    return ModelState.CurrentSet == 1 ? ModelState.TransformedAtomCount : ModelState.InputAtomCount;
  }

  // Gives |F| as the root of the |F|^2 that StructureFactor returns, with the cosine and sine sums
  // on request. Reflection 000 has no finite spacing, so 1e20 makes 1/d practically zero. Some
  // tests call this only to refresh FactorScratch.
  static double F(int h, int k, int l, double* A = nullptr, double* B = nullptr) {
    double a = 0, b = 0;
    const double d = (h || k || l) ? DSpacing(h, k, l) : 1e20;
    const double f2 = StructureFactor(h, k, l, d, &a, &b);
    if (A) *A = a;
    if (B) *B = b;
    return std::sqrt(f2);
  }

  TempDir dir;
};

// A record is a position, a symbol, ten coefficients and the position again; the repeated number
// lets the reader notice a missing or extra value.
const char* kThreeRecords =
    "1 H 0.493002 10.5109 0.322912 26.1257 0.140191 3.14236 0.04081 57.7997 0.003038 -0.3739 1\n"
    "2 He 0.8734 9.1037 0.6309 3.3568 0.3112 22.9276 0.178 0.9821 0.0064 0.326 2\n"
    "3 Li 1.1282 3.9546 0.7508 1.0524 0.6175 85.3905 0.4653 168.261 0.0377 -0.19 3\n";

// Entries count from zero, so an element of atomic number Z sits at Z - 1. Even indices up to 8
// add up to f(0), and index 9 holds the neutron length.
TEST_F(ScatteringTest, TheInstalledTableHoldsEveryElementFromHydrogenToCalifornium) {
  ASSERT_TRUE(AllocScatteringFactors(kPowderScatteringRoom));
  EXPECT_EQ(1, ReadScatteringFactors());
  EXPECT_EQ(98, ScatteringFactorTable.Count);
  // Sodium (entry 10): IT92 coefficients and 3.63 fm held as 0.363.
  const ScatteringEntry& na = ScatteringFactorTable.Entries[10];
  const double expected[10] = {4.7626, 3.285, 3.1736, 8.8422, 1.2674, 0.3136, 1.1128, 129.424, 0.676, 0.363};
  for (int i = 0; i < 10; ++i) EXPECT_DOUBLE_EQ(expected[i], na[i]) << i;
  // f(0) of Cl is close to its 17 electrons.
  const ScatteringEntry& cl = ScatteringFactorTable.Entries[16];
  EXPECT_NEAR(17.0, cl[0] + cl[2] + cl[4] + cl[6] + cl[8], 0.01);
}

// The first record ends in the middle of the third line, where the 2 already opens helium. The
// text also ends without a line break, and the last record still counts.
TEST_F(ScatteringTest, LineBreaksDoNotDelimitRecords) {
  EXPECT_EQ(1, ReadText("1 H 0.493002 10.5109\n0.322912 26.1257 0.140191 3.14236 0.04081\n57.7997 "
                        "0.003038 -0.3739\n1 2\nHe 0.8734 9.1037 0.6309 3.3568 0.3112 22.9276 0.178 "
                        "0.9821 0.0064 0.326 2",
                        10));
  EXPECT_EQ(2, ScatteringFactorTable.Count);
  EXPECT_DOUBLE_EQ(0.326, ScatteringFactorTable.Entries[1][9]);
}

// The reader returns 1 in each of these cases; only the count and the message tell them apart. A
// message comes only when a closing number was read and differs from the position.
TEST_F(ScatteringTest, FaultyRecordsEndTheTable) {
  struct Case {
    const char* name;
    std::string content;
    int room;
    bool message;
    int count;
  };
  const std::string wrongPosition = std::string(kThreeRecords).replace(std::string(kThreeRecords).rfind(" 3\n"), 3, " 4\n");
  // Helium has nine coefficients here, so its closing 2 is taken as the tenth and the 3 that opens
  // lithium as the closing number. 3 is not 2, so only hydrogen is kept.
  const std::string lacksCoefficient =
      "1 H 0.493002 10.5109 0.322912 26.1257 0.140191 3.14236 0.04081 57.7997 0.003038 -0.3739 1\n"
      "2 He 0.8734 9.1037 0.6309 3.3568 0.3112 22.9276 0.178 0.9821 0.326 2\n"
      "3 Li 1.1282 3.9546 0.7508 1.0524 0.6175 85.3905 0.4653 168.261 0.0377 -0.19 3\n";
  const Case cases[] = {
      {"third record ends with 4", wrongPosition, 10, true, 2},
      {"a record lacks a coefficient", lacksCoefficient, 10, true, 1},
      {"end of file inside a record", "1 H 0.493002 10.5109 0.322912\n", 10, false, 0},
      {"trailing number unreadable", "1 H 1 2 3 4 5 6 7 8 9 10 x\n", 10, false, 0},
      {"more records than the room", kThreeRecords, 2, false, 2},
      {"empty file", "", 10, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The expected message has to be registered before the read that raises it.
    if (c.message) seam.ExpectMessage("Missing or extra scattering factor", "Message");
    EXPECT_EQ(1, ReadText(c.content, c.room));
    EXPECT_EQ(c.count, ScatteringFactorTable.Count);
    seam.VerifyDone();
  }
  // The entries kept are whole: the wrong record's values are not left behind.
  seam.ExpectMessage("Missing or extra scattering factor", "Message");
  // Read again because the loop ended on the empty file. Entry 2 lies beyond the count of 2 but
  // within the room of 10, so it can be inspected.
  ReadText(wrongPosition, 10);
  EXPECT_DOUBLE_EQ(0.326, ScatteringFactorTable.Entries[1][9]);
  EXPECT_DOUBLE_EQ(0.0, ScatteringFactorTable.Entries[2][0]);
}

TEST_F(ScatteringTest, AMissingFileIsReportedAndLeavesTheTable) {
  ReadText(kThreeRecords, 10);
  ASSERT_EQ(3, ScatteringFactorTable.Count);
  UseProgramFolder(dir.File("absent"));
  seam.ExpectMessage("Scattering factor file open failed", "Message");
  // The reader is called directly, without a new allocation, so the three entries of the first
  // read are what a failed open must preserve.
  EXPECT_EQ(0, ReadScatteringFactors());
  EXPECT_EQ(3, ScatteringFactorTable.Count);
}

TEST_F(ScatteringTest, StructureFactorsEqualGemmisForXraysAndNeutrons) {
  const ExpectedValues expected = ReadExpected();
  // Guards against a short or empty reference list, with which the loops below would pass without
  // comparing anything.
  ASSERT_GT(expected.factors.size(), 40u);
  for (const char* name : {"nacl", "mixed", "rutile", "tungsten", "mono"}) {
    if (std::string(name) == "nacl") BuildNaCl();
    if (std::string(name) == "mixed") BuildMixed();
    if (std::string(name) == "rutile") BuildRutile();
    if (std::string(name) == "tungsten") BuildTungsten();
    if (std::string(name) == "mono") BuildMono();
    Prepare();
    for (const ExpectedF& e : expected.factors) {
      if (e.structure != name) continue;
      PowderSettings.PowderRadiationMode = e.radiation == 'n' ? 4 : 0;
      // Neutron lengths are held in 1e-12 cm; gemmi gives fm.
      const double ours = F(e.h, e.k, e.l) * (e.radiation == 'n' ? 10.0 : 1.0);
      // Rutile is held to a relative limit, so a factor of 50 may differ by 0.0005; the other
      // structures get a fixed 0.001.
      const double tolerance = e.structure == "rutile" ? 1e-5 * e.f : 1e-3;
      EXPECT_NEAR(e.f, ours, tolerance) << name << " " << e.radiation << " " << e.h << e.k << e.l;
    }
    ReleaseUnitCellAtoms();
    ReleaseScatteringFactors();
  }
}

TEST_F(ScatteringTest, EachImageCarriesItsAnisotropicFactorInItsOwnOrientation) {
  // Rutile's O at x x 0 has images at -x -x 0 and x+1/2 -x+1/2 1/2 ...: the
  // rotation that takes (x, x, 0) to (1/2 - x, 1/2 + x, 1/2) swaps the
  // signs of U12 for hk0. Taken literally the tensor of the input atom
  // gives another |F(110)|.
  BuildRutile();
  Prepare();
  const double turned = F(1, 1, 0);
  // Operator 1 is the identity, so a sum above 2 proves that the first or last atom is a rotated
  // image. Without one, the overwrite below would change nothing.
  ASSERT_GT(UnitCellAtoms[0].Operator + UnitCellAtoms[ModelState.UnitCellAtomCount - 1].Operator, 2);
  // Only the operator is overwritten: the positions stay, so a change in |F| comes from the
  // orientation of the tensors alone.
  for (int32_t n = 0; n < ModelState.UnitCellAtomCount; ++n) UnitCellAtoms[n].Operator = 1;
  EXPECT_GT(std::fabs(F(1, 1, 0) - turned), 0.02);
}

TEST_F(ScatteringTest, EveryIsotropicAndAnisotropicFormOfOneDisplacementGivesOneFactor) {
  const double u = 0.015, b = kEightPi2 * u, a = 4.2;
  // In a cubic cell this equals b / (4a²), about 0.0168. For 213 the squared indices sum to 14, so
  // the damping is exp(-0.235), about 0.79.
  const double betaDiagonal = 19.739209 * u / (a * a);
  struct Form {
    int type;
    double iso;
    std::array<double, 6> aniso;
  };
  // Type 7 takes the root of u, and type 2 is divided by ln 2 because its exponential has base 2.
  // The off-diagonal terms are zero throughout, so differences in how types treat them are not
  // covered.
  const Form forms[] = {
      {6, b, {}},
      {10, u, {}},
      {7, std::sqrt(u), {}},
      {8, 0, {u, u, u, 0, 0, 0}},
      {9, 0, {u, u, u, 0, 0, 0}},
      {0, 0, {betaDiagonal, betaDiagonal, betaDiagonal, 0, 0, 0}},
      {1, 0, {betaDiagonal, betaDiagonal, betaDiagonal, 0, 0, 0}},
      {2, 0, {betaDiagonal / std::log(2.0), betaDiagonal / std::log(2.0), betaDiagonal / std::log(2.0), 0, 0, 0}},
      {4, 0, {b, b, b, 0, 0, 0}},
      {5, 0, {b, b, b, 0, 0, 0}},
  };
  std::vector<double> values;
  for (const Form& form : forms) {
    BuildStructure(0, {a, a, a, 90, 90, 90}, "Pm-3m", {{"C", {0, 0, 0}, {{6, 1.0}}, form.type, form.iso, form.aniso}});
    Prepare();
    values.push_back(F(2, 1, 3));
    // Equal zeros would also satisfy the comparison below, so each form must give a real
    // amplitude.
    EXPECT_GT(values.back(), 0.5);
    ReleaseUnitCellAtoms();
  }
  for (size_t i = 1; i < values.size(); ++i) EXPECT_NEAR(values[0], values[i], 2e-6) << forms[i].type;

  // Without a temperature factor the default B applies.
  PatternSettings.DefaultTemperatureFactor = b;
  // Type -1 marks the atom as having no temperature factor; values[0] came from the same b given
  // explicitly as type 6.
  BuildStructure(0, {a, a, a, 90, 90, 90}, "Pm-3m", {{"C", {0, 0, 0}, {{6, 1.0}}, -1}});
  Prepare();
  EXPECT_NEAR(values[0], F(2, 1, 3), 1e-9);
}

TEST_F(ScatteringTest, AHalfAndHalfSiteScattersAsTheMeanOfItsTwoElements) {
  for (int radiation : {0, 4}) {
    PowderSettings.PowderRadiationMode = radiation;
    double single[2];
    const int types[2] = {26, 27};
    for (int i = 0; i < 2; ++i) {
      BuildStructure(0, {3, 3, 3, 90, 90, 90}, "Pm-3m", {{"M", {0, 0, 0}, {{types[i], 1.0}}, 6, 1.0}});
      Prepare();
      F(1, 1, 0);
      // The scratch value is the atom's scattering factor before temperature damping, as left by
      // the F call just above, so it must be read before the next structure is built.
      single[i] = inat[0][0].FactorScratch;
      ReleaseUnitCellAtoms();
    }
    BuildStructure(0, {3, 3, 3, 90, 90, 90}, "Pm-3m", {{"M", {0, 0, 0}, {{26, 0.5}, {27, 0.5}}, 6, 1.0}});
    Prepare();
    F(1, 1, 0);
    EXPECT_NEAR(0.5 * (single[0] + single[1]), inat[0][0].FactorScratch, 1e-12) << radiation;
    ReleaseUnitCellAtoms();
  }
}

TEST_F(ScatteringTest, FZeroIsTheSquaredTotalAndACentredStructureHasNoSineSum) {
  BuildNaCl();
  Prepare();
  const ScatteringEntry& na = ScatteringFactorTable.Entries[10];
  const ScatteringEntry& cl = ScatteringFactorTable.Entries[16];
  // Four formula units of roughly 11 + 17 electrons give about 112, hence |F(000)|² near 12,500.
  const double total = 4.0 * (na[0] + na[2] + na[4] + na[6] + na[8] + cl[0] + cl[2] + cl[4] + cl[6] + cl[8]);
  double A = 0, B = 0;
  EXPECT_NEAR(total * total, StructureFactor(0, 0, 0, 1e20, &A, &B), 1e-6 * total * total);
  for (const auto& hkl : std::vector<std::array<int, 3>>{{1, 1, 1}, {2, 0, 0}, {3, 1, 1}}) {
    F(hkl[0], hkl[1], hkl[2], &A, &B);
    EXPECT_NEAR(0.0, B, 1e-6 * std::fabs(A));
  }
  // A still holds the sum of the last reflection in the loop, so the order of that list matters.
  EXPECT_LT(A, 0.0);  // 311: Na and Cl out of phase
}

TEST_F(ScatteringTest, AnOccupantWithoutATableEntryScattersNothingAndIsNamed) {
  BuildStructure(0, {4, 4, 4, 90, 90, 90}, "Pm-3m",
                 {{"C", {0, 0, 0}, {{6, 1.0}}, 6, 1.0}, {"X", {0.5, 0.5, 0.5}, {{101, 1.0}}, 6, 1.0}});
  Prepare();
  // The missing type is recorded while a factor is computed, so it is cleared first and queried
  // afterwards.
  ClearMissingScatteringType();
  const double f = F(1, 0, 0);
  EXPECT_TRUE(AnyScatteringTypeMissing());
  EXPECT_EQ(101, MissingScatteringType());
  EXPECT_DOUBLE_EQ(0.0, inat[0][1].FactorScratch);
  // With B = 1 and d = 4 the damping is exp(-1 / (4 · 16)); carbon alone makes up the amplitude.
  EXPECT_NEAR(inat[0][0].FactorScratch * std::exp(-1.0 / 64.0), f, 1e-9);
  // Type numbers fold by 100: 106 is carbon again.
  inat[0][1].Occupants[0].TypeNumber = 106;
  ClearMissingScatteringType();
  // The second carbon sits at the cell centre, where 100 has phase π, so two equal atoms cancel.
  // The edited type number takes effect without another Prepare.
  EXPECT_NEAR(0.0, F(1, 0, 0), 1e-6);
  EXPECT_FALSE(AnyScatteringTypeMissing());
}

}  // namespace

namespace {

using namespace kxtest;

class ScatteringRowTest : public ScatteringTest {};

// A row of reflections carries its phases by multiplication: every entry
// is the reflection's own |F|^2, anisotropic images and all.
TEST_F(ScatteringRowTest, ARowGivesEachReflectionsOwnFactor) {
  // A row is a first reflection, an index step and a count: the first one runs h from -6 to 6 at k
  // = 1, l = 0. The sodium chloride row starts at 000 and so covers the infinite spacing too.
  struct Row {
    const char* structure;
    int h, k, l, dh, dk, dl, count;
  } rows[] = {{"rutile", -6, 1, 0, 1, 0, 0, 13}, {"rutile", 2, -5, -3, 0, 1, 1, 11},
              {"mono", -4, 0, -5, 0, 0, 1, 11}, {"nacl", 0, 0, 0, 1, 1, 1, 6}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.structure);
    if (std::string(row.structure) == "rutile") BuildRutile();
    if (std::string(row.structure) == "mono") BuildMono();
    if (std::string(row.structure) == "nacl") BuildNaCl();
    Prepare();
    std::vector<double> d(row.count), f2(row.count);
    for (int j = 0; j < row.count; ++j) {
      const int h = row.h + j * row.dh, k = row.k + j * row.dk, l = row.l + j * row.dl;
      d[j] = (h || k || l) ? DSpacing(h, k, l) : 1e20;
    }
    // The caller supplies one spacing per reflection and an output array of the same length.
    StructureFactorRow(row.h, row.k, row.l, row.dh, row.dk, row.dl, row.count, d.data(), f2.data());
    for (int j = 0; j < row.count; ++j) {
      const double single = F(row.h + j * row.dh, row.k + j * row.dk, row.l + j * row.dl);
      // The limit is absolute near zero, for extinct reflections, and relative for strong ones: at
      // |F| = 100 it is about 1e-7.
      EXPECT_NEAR(single, std::sqrt(f2[j]), 1e-9 * (1 + single)) << j;
    }
    ReleaseUnitCellAtoms();
    ReleaseScatteringFactors();
  }
}

}  // namespace
