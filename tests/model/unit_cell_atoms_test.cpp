/*
 * Checks how input atoms are expanded into the full list of positions in one unit cell: symmetry
 * copies are made, folded into the cell and merged when they coincide. The fixture sets the cell
 * and symmetry, then the atoms, then sizes the output array and generates, and later steps rely on
 * that order. Results arrive in UnitCellAtoms and its count, while each atom's multiplicity is
 * written back into the input array. Further tests cover vectors carried along by the operators,
 * the text listing, the growth of the array, and an argument form that must match the global one
 * without changing the model.
 */
#include "model/unit_cell_atoms.h"

#include <clocale>
#include <cstring>
#include <memory>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "model/structure.h"
#include "tests/support/kx_test.h"
#include "tests/support/model_bytes.h"
#include "tests/support/operator_fixture.h"

namespace {

using kxtest::IntegerOperator;
using kxtest::KxTest;
using kxtest::MakeAtom;

// A rotation matrix followed by its translation. With centre option 1 it yields one copy per atom;
// with option 0 an inverted copy through the origin is added.
const std::vector<IntegerOperator> kIdentity = {{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {0, 0, 0}}};

class UnitCellAtomsTest : public KxTest {
 protected:
  // Record 0 in a cubic cell with the given symmetry and atoms; generates
  // from inat[0] and returns the number of entries.
  int Generate(int centring, int centreOption, const std::vector<IntegerOperator>& ops,
               const std::vector<InputAtom>& atoms) {
    kxtest::SetCellAndSymmetry(Structures[0], {5, 5, 5, 90, 90, 90}, centring, centreOption, ops);
    kxtest::SetAtomArray(0, atoms);
    // Sizes the array from the cell volume and the atom count, so both must already be in place.
    AllocUnitCellAtoms();
    GenerateUnitCellAtoms(0, &ModelState.InputAtomCount, &ModelState.UnitCellAtomCount);
    return ModelState.UnitCellAtomCount;
  }

  // Entries of input atom `atom` (1-based).
  std::vector<UnitCellAtom> EntriesOf(int atom) const {
    // Entries number their input atom from 1, whereas inat[0] is indexed from 0; callers pass i +
    // 1.
    std::vector<UnitCellAtom> out;
    for (int e = 0; e < ModelState.UnitCellAtomCount; ++e)
      if (UnitCellAtoms[e].InputAtom == atom) out.push_back(UnitCellAtoms[e]);
    return out;
  }
};

void ExpectPosition(const UnitCellAtom& u, double x, double y, double z) {
  EXPECT_NEAR(x, u.Position[0], 1e-12);
  EXPECT_NEAR(y, u.Position[1], 1e-12);
  EXPECT_NEAR(z, u.Position[2], 1e-12);
}

TEST_F(UnitCellAtomsTest, CentrosymmetricP1GivesTheInvertedCopyOnlyOffTheCentre) {
  // Fe1 inverts to (-0.1, -0.2, -0.3), which folds to (0.9, 0.8, 0.7). O1 sits on the centre and
  // maps to itself, so it adds one entry and the total is 3.
  ASSERT_EQ(3, Generate(1, 0, kIdentity, {MakeAtom("Fe1", 0.1, 0.2, 0.3, 26), MakeAtom("O1", 0, 0, 0, 8)}));
  ExpectPosition(UnitCellAtoms[0], 0.1, 0.2, 0.3);
  ExpectPosition(UnitCellAtoms[1], 0.9, 0.8, 0.7);
  ExpectPosition(UnitCellAtoms[2], 0, 0, 0);
  EXPECT_EQ(2, inat[0][0].CellMultiplicity);
  EXPECT_EQ(1, inat[0][1].CellMultiplicity);
  EXPECT_EQ(1, UnitCellAtoms[1].InputAtom);
  // The inverted copy carries the number of the operator it was made from; inversion has no number
  // of its own.
  EXPECT_EQ(1, UnitCellAtoms[1].Operator);
  EXPECT_EQ(26, UnitCellAtoms[1].TypeNumber);
  EXPECT_EQ(2, UnitCellAtoms[2].InputAtom);
  EXPECT_EQ(8, UnitCellAtoms[2].TypeNumber);
}

// P 31: rotations that are not their own transposes, and screw translations,
// show that each operator acts as its matrix is written.
TEST_F(UnitCellAtomsTest, OperatorLinesNotYetBuiltAreParsedFirst) {
  kxtest::SetCellAndSymmetry(Structures[0], {5, 5, 5, 90, 90, 90}, 1, 1, kIdentity);
  std::snprintf(Structures[0].OperatorLines[0], kOperatorLineSize, "X,Y,Z; ");
  std::snprintf(Structures[0].OperatorLines[1], kOperatorLineSize, "-X,1/2+Y,1/2-Z; ");
  Structures[0].LineCount = 2;
  // Marks the matrices as out of date, so generation has to parse the two text lines before it can
  // apply them. Without that step only the identity set above would act.
  Structures[0].MatricesBuilt = 0;
  ModelState.MaxOperatorLines = 192;
  kxtest::SetAtomArray(0, {MakeAtom("Fe1", 0.1, 0.2, 0.3, 26)});
  AllocUnitCellAtoms();
  GenerateUnitCellAtoms(0, &ModelState.InputAtomCount, &ModelState.UnitCellAtomCount);
  ASSERT_EQ(2, ModelState.UnitCellAtomCount);
  EXPECT_EQ(2, Structures[0].BuiltMatrixCount);
  // The second line gives -0.1, 0.5 + 0.2 and 0.5 - 0.3, which fold to 0.9, 0.7 and 0.2.
  ExpectPosition(UnitCellAtoms[1], 0.9, 0.7, 0.2);
}

TEST_F(UnitCellAtomsTest, OperatorsActAsWritten) {
  const std::vector<IntegerOperator> p31 = {
      {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {0, 0, 0}},
      {{{0, -1, 0}, {1, -1, 0}, {0, 0, 1}}, {0, 0, 1.0 / 3}},   // -y, x-y, z+1/3
      {{{-1, 1, 0}, {-1, 0, 0}, {0, 0, 1}}, {0, 0, 2.0 / 3}},   // -x+y, -x, z+2/3
  };
  ASSERT_EQ(3, Generate(1, 1, p31, {MakeAtom("A", 0.1, 0.3, 0.5)}));
  ExpectPosition(UnitCellAtoms[0], 0.1, 0.3, 0.5);
  // For (0.1, 0.3), -y = -0.3 folds to 0.7 and x-y = -0.2 folds to 0.8. A transposed matrix would
  // give y and -x-y instead, that is 0.3 and 0.6, so a mix-up of rows and columns shows here.
  ExpectPosition(UnitCellAtoms[1], 0.7, 0.8, 0.5 + 1.0 / 3);
  ExpectPosition(UnitCellAtoms[2], 0.2, 0.9, 0.5 + 2.0 / 3 - 1);
  EXPECT_EQ(2, UnitCellAtoms[1].Operator);
  EXPECT_EQ(3, UnitCellAtoms[2].Operator);
}

// Fm-3m given two ways: the 24 proper rotations with the centre at the origin
// and F centring (one line per coset), and all 192 operators written out.
TEST_F(UnitCellAtomsTest, FmMinus3mGivesTheMultiplicitiesOfItsWyckoffPositions) {
  const std::vector<std::array<double, 3>> fCentring = {{0, 0, 0}, {0, 0.5, 0.5}, {0.5, 0, 0.5}, {0.5, 0.5, 0}};
  // Both settings describe the same 192 operations. The first relies on the generator to multiply
  // 24 rotations by 2 for the centre and by 4 for the centring; the second lists them all, with
  // centring 1 and centre option 1 adding nothing.
  struct Setting {
    const char* name;
    int centring, centreOption;
    std::vector<IntegerOperator> ops;
  } settings[] = {
      {"cosets", 5, 0, kxtest::CubicRotations(true)},
      {"all operators", 1, 1, kxtest::WithTranslations(kxtest::CubicRotations(false), fCentring)},
  };
  ASSERT_EQ(24u, settings[0].ops.size());
  ASSERT_EQ(192u, settings[1].ops.size());
  const std::vector<InputAtom> atoms = {MakeAtom("A", 0, 0, 0), MakeAtom("B", 0.25, 0.25, 0.25),
                                        MakeAtom("C", 0.2, 0, 0), MakeAtom("D", 0.11, 0.23, 0.37)};
  // The multiplicity is 192 divided by the number of operations that leave the site in place:
  // 192/48, 192/24, 192/8 and 192/1.
  const int expected[4] = {4, 8, 24, 192};
  for (const Setting& s : settings) {
    SCOPED_TRACE(s.name);
    EXPECT_EQ(4 + 8 + 24 + 192, Generate(s.centring, s.centreOption, s.ops, atoms));
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(expected[i], inat[0][i].CellMultiplicity) << "atom " << i + 1;
      const std::vector<UnitCellAtom> mine = EntriesOf(i + 1);
      ASSERT_EQ(static_cast<size_t>(expected[i]), mine.size());
      for (size_t p = 0; p < mine.size(); ++p) {
        for (double x : mine[p].Position) {
          // The folded range is shifted slightly below zero, so that a coordinate a rounding error
          // under 0 stays there instead of jumping to the far side of the cell.
          EXPECT_GE(x, -0.00001);
          EXPECT_LT(x, 0.99999);
        }
        for (size_t q = p + 1; q < mine.size(); ++q) {
          double far = 0;
          for (int axis = 0; axis < 3; ++axis) {
            double d = std::fabs(mine[p].Position[axis] - mine[q].Position[axis]);
            // Takes the shorter way round on a periodic axis: 0.9995 and 0 differ by 0.0005, not
            // 0.9995. Two entries are distinct when at least one axis separates them by more than
            // 0.001.
            far = std::fmax(far, std::fmin(d, 1 - d));
          }
          EXPECT_GT(far, 0.001) << "entries " << p << " and " << q << " coincide";
        }
      }
    }
  }
}

TEST_F(UnitCellAtomsTest, ArgumentFormGivesWhatTheGlobalFormStoresAndLeavesTheModelAlone) {
  const std::vector<std::array<double, 3>> fCentring = {{0, 0, 0}, {0, 0.5, 0.5}, {0.5, 0, 0.5}, {0.5, 0.5, 0}};
  InputAtom withVector = MakeAtom("V", 0.11, 0.23, 0.37, 26);
  withVector.VectorFlag = 1;
  withVector.Vector[0] = 1.0;
  withVector.VectorLength = 1.0;
  InputAtom onAxis = MakeAtom("W", 0.2, 0, 0, 26);  // a vector that breaks the symmetry
  onAxis.VectorFlag = 1;
  // The fourfold rotation about x leaves (0.2, 0, 0) in place but turns a vector along y into one
  // along z, so the copies that coincide there disagree.
  onAxis.Vector[1] = 2.0;
  onAxis.VectorLength = 2.0;
  const std::vector<InputAtom> atoms = {MakeAtom("A", 0, 0, 0), MakeAtom("B", 0.25, 0.25, 0.25),
                                        withVector, onAxis};
  ModelState.SymmetryOnVectors = 1;
  for (bool cosets : {true, false}) {
    SCOPED_TRACE(cosets ? "cosets" : "all operators");
    seam.ExpectMessage("Vector for input atom 4 not consistent with symmetry", "Message");
    const int count = cosets ? Generate(5, 0, kxtest::CubicRotations(true), atoms)
                             : Generate(1, 1, kxtest::WithTranslations(kxtest::CubicRotations(false), fCentring), atoms);
    seam.VerifyDone();
    ASSERT_GT(count, 0);
    const auto record = std::make_unique<StructureRecord>(Structures[0]);
    // Copied after generation, so these atoms also carry the multiplicities the global form
    // stored, which are compared with the returned ones below.
    const std::vector<InputAtom> given(inat[0], inat[0] + atoms.size());
    const std::vector<UnitCellAtom> stored(UnitCellAtoms, UnitCellAtoms + count);

    // Another record current and other atoms in the array: the argument form
    // uses only what it is given.
    ModelState.SymmetryOnVectors = 0;
    std::memset(static_cast<void*>(&Structures[0]), 0, sizeof Structures[0]);
    for (int i = 0; i < ModelState.InputAtomCount; ++i) inat[0][i].Position[0] = 0.5;
    const kxtest::ModelBytes before = kxtest::TakeModelBytes();
    const UnitCellAtomsResult r = GenerateUnitCellAtoms(*record, given.data(), 4, true);
    EXPECT_TRUE(before == kxtest::TakeModelBytes());

    ASSERT_EQ(stored.size(), r.atoms.size());
    for (size_t e = 0; e < stored.size(); ++e) {
      const UnitCellAtom& w = stored[e];
      const UnitCellAtom& g = r.atoms[e];
      SCOPED_TRACE(testing::Message() << "entry " << e);
      for (int axis = 0; axis < 3; ++axis) {
        EXPECT_EQ(w.Position[axis], g.Position[axis]);
        EXPECT_EQ(w.Vector[axis], g.Vector[axis]);
      }
      EXPECT_EQ(w.VectorLength, g.VectorLength);
      EXPECT_EQ(w.InputAtom, g.InputAtom);
      EXPECT_EQ(w.Operator, g.Operator);
      EXPECT_EQ(w.TypeNumber, g.TypeNumber);
      EXPECT_EQ(w.VectorFlag, g.VectorFlag);
    }
    ASSERT_EQ(4u, r.multiplicities.size());
    for (int i = 0; i < 4; ++i) EXPECT_EQ(given[i].CellMultiplicity, r.multiplicities[i]) << i;
    // The argument form returns the numbers of the atoms with inconsistent vectors, counted from
    // 1, where the global form puts up a message.
    EXPECT_EQ(std::vector<int32_t>{4}, r.inconsistentVectors);
    // Put back for the second symmetry setting; Generate refills the cleared record and the atom
    // array itself.
    ModelState.SymmetryOnVectors = 1;
  }
}

TEST_F(UnitCellAtomsTest, CoordinatesFoldIntoTheCellByWholeCellsHoweverFarOutside) {
  struct Case {
    double x, folded;
  } cases[] = {{0.999995, -0.000005}, {1.3, 0.3},   {-0.2, 0.8},  {2.5, 0.5},
               {-1.5, 0.5},           {0.5, 0.5},   {8.5, 0.5},   {-7.25, 0.75},
               {1000.125, 0.125},     {-0.000005, -0.000005},     {3.0, 0.0}};
  // The folded range runs from -0.00001 up to 0.99999. So 0.999995 drops by one cell to -0.000005,
  // while -0.000005 is already inside and stays. Far values move by several cells at once: -7.25 +
  // 8 = 0.75.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    ASSERT_EQ(1, Generate(1, 1, kIdentity, {MakeAtom("A", c.x, 0.5, 0.5)}));
    EXPECT_NEAR(c.folded, UnitCellAtoms[0].Position[0], 1e-12);
  }
}

// Positions that meet across the cell edge, or nearly meet at a centre, are
// one position when they are within 0.001 along every axis.
TEST_F(UnitCellAtomsTest, NearlyCoincidentCopiesOfOneAtomAreOnePosition) {
  // Inversion takes x to -x, so 0.0004 has its copy at 0.9996, only 0.0008 away across the cell
  // edge, and the two merge. With 0.0006 the gap is 0.0012 and both stay. Around the centre at 0.5
  // the gaps are the same, and y = 0 and z = 0.5 map onto themselves.
  struct Case {
    double x;
    int multiplicity;
  } cases[] = {{0.0004, 1}, {0.0006, 2}, {0.5004, 1}, {0.5006, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(c.multiplicity, Generate(1, 0, kIdentity, {MakeAtom("A", c.x, 0, 0.5)}));
  }
  // Different input atoms are never merged, even at one position.
  EXPECT_EQ(2, Generate(1, 1, kIdentity, {MakeAtom("A", 0.1, 0.2, 0.3), MakeAtom("B", 0.1, 0.2, 0.3)}));
}

TEST_F(UnitCellAtomsTest, NonPeriodicAxisKeepsItsCoordinate) {
  kxtest::SetCellAndSymmetry(Structures[0], {5, 5, 5, 90, 90, 90}, 1, 0, kIdentity);
  Structures[0].NonPeriodic[2] = 1;
  kxtest::SetAtomArray(0, {MakeAtom("A", 0.1, 0.2, 1.7), MakeAtom("B", 0, 0, 1.7), MakeAtom("C", 0, 0, 0)});
  AllocUnitCellAtoms();
  GenerateUnitCellAtoms(0, &ModelState.InputAtomCount, &ModelState.UnitCellAtomCount);
  // A and B each keep an inverted partner, while C lies on the centre and gives one entry: 2 + 2 +
  // 1.
  ASSERT_EQ(5, ModelState.UnitCellAtomCount);
  ExpectPosition(UnitCellAtoms[0], 0.1, 0.2, 1.7);
  ExpectPosition(UnitCellAtoms[1], 0.9, 0.8, -1.7);
  // Along the non-periodic axis 1.7 and -1.7 are 3.4 apart, not the same
  // position seen across a cell edge.
  ExpectPosition(UnitCellAtoms[2], 0, 0, 1.7);
  ExpectPosition(UnitCellAtoms[3], 0, 0, -1.7);
  EXPECT_EQ(1, inat[0][2].CellMultiplicity);
}

TEST_F(UnitCellAtomsTest, NothingToGenerateIsReported) {
  seam.ExpectMessage("WARNING - no input atoms", "Message");
  EXPECT_EQ(0, Generate(1, 1, kIdentity, {}));

  // An atom whose coordinate is no number is listed and left out.
  std::FILE* listing = std::tmpfile();
  ASSERT_NE(nullptr, listing);
  ModelState.ListingFile = listing;
  ModelState.ListUnitCell = 1;
  seam.ExpectMessage("WARNING - no atoms found in unit cell", "Message");
  // NaN fails every range comparison, so the copy never counts as inside the cell and no entry is
  // stored.
  EXPECT_EQ(0, Generate(1, 1, kIdentity, {MakeAtom("A", std::nan(""), 0.5, 0.5)}));
  std::rewind(listing);
  char text[128] = {};
  // The whole listing is this one line: no table heading is written when there are no entries.
  EXPECT_EQ(std::string("   Atom 1 Sym. elem. 1  not in cell\n"),
            std::string(text, std::fread(text, 1, sizeof text - 1, listing)));
  std::fclose(listing);
  ModelState.ListingFile = nullptr;
}

TEST_F(UnitCellAtomsTest, ListingShowsEveryEntryWithCPointNumbersAndVectors) {
  const char* previous = std::setlocale(LC_ALL, nullptr);
  // Copied at once, because a later setlocale call may overwrite the string that the first one
  // returned.
  const std::string saved = previous ? previous : "C";
  // German number formatting uses a decimal comma, which must not find its way into the listing.
  std::setlocale(LC_ALL, "de_DE.UTF-8");

  std::FILE* listing = std::tmpfile();
  ASSERT_NE(nullptr, listing);
  ModelState.ListingFile = listing;
  ModelState.ListUnitCell = 1;
  ModelState.SymmetryOnVectors = 1;
  std::snprintf(ModelState.NumberFormat, sizeof ModelState.NumberFormat, "%s", "%10.6f");
  InputAtom magnetic = MakeAtom("Mn1", 0.5, 0.5, 0.5, 25);
  magnetic.VectorFlag = 1;
  magnetic.Vector[0] = 1.0;
  magnetic.VectorLength = 2.5;
  // The inverted copy of the vector falls on the atom itself, pointing the
  // other way.
  seam.ExpectMessage("Vector for input atom 3 not consistent with symmetry", "Message");
  ASSERT_EQ(4, Generate(1, 0, kIdentity, {MakeAtom("Fe1", 0.1, 0.2, 0.3, 26), MakeAtom("O1", 0, 0, 0, 8), magnetic}));
  // Records how many old-cell entries were listed, here 2 for Fe1, 1 for O1 and 1 for Mn1.
  EXPECT_EQ(4, OldCellListedCount);

  std::rewind(listing);
  std::string text;
  char buffer[256];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, listing)) > 0;) text.append(buffer, n);
  std::fclose(listing);
  ModelState.ListingFile = nullptr;
  std::setlocale(LC_ALL, saved.c_str());

  // Only the atom with a vector gets the vector columns and the length. Mn1 keeps the vector as it
  // was given, not the reversed one from the coinciding copy.
  EXPECT_EQ(
      "\n All atoms in old unit cell (crystal coordinates)\n"
      "              Input   Type           Coordinates               Vector         Length\n\n"
      "    1    Fe1     1    26    0.100000  0.200000  0.300000\n"
      "    2    Fe1     1    26    0.900000  0.800000  0.700000\n"
      "    3     O1     2     8    0.000000  0.000000  0.000000\n"
      "    4    Mn1     3    25    0.500000  0.500000  0.500000   1.000   0.000   0.000   2.5\n",
      text);
}

TEST_F(UnitCellAtomsTest, ListingNeedsAnOpenStreamAndVectorsFollowTheOperators) {
  ModelState.ListUnitCell = 1;
  ModelState.SymmetryOnVectors = 1;
  InputAtom a = MakeAtom("V1", 0.1, 0.2, 0.3, 23);
  a.VectorFlag = 1;
  a.Vector[0] = 1.0;
  a.Vector[2] = -0.5;
  ASSERT_EQ(2, Generate(1, 0, kIdentity, {a}));  // no listing open: nothing written
  // The count is kept even though no text is written, so it does not depend on a stream being
  // open.
  EXPECT_EQ(2, OldCellListedCount);
  // Inversion negates the vector as it does a displacement, so (1, 0, -0.5) becomes (-1, 0, 0.5).
  EXPECT_EQ(-1.0, UnitCellAtoms[1].Vector[0]);
  EXPECT_EQ(0.5, UnitCellAtoms[1].Vector[2]);

  // With the setting off, positions are still copied by symmetry but each copy keeps the input
  // vector unchanged.
  ModelState.SymmetryOnVectors = 0;
  ASSERT_EQ(2, Generate(1, 0, kIdentity, {a}));
  EXPECT_EQ(1.0, UnitCellAtoms[1].Vector[0]);

  // The new cell's generation leaves the old cell's listed count alone.
  kxtest::SetAtomArray(1, {a, a});
  GenerateUnitCellAtoms(1, &ModelState.TransformedAtomCount, &ModelState.UnitCellAtomCount);
  EXPECT_EQ(4, ModelState.UnitCellAtomCount);
  EXPECT_EQ(2, OldCellListedCount);
}

// The coordinate format comes from the settings: one real conversion is used
// as it stands, anything else gives way to the standard format.
TEST_F(UnitCellAtomsTest, ListingUsesTheNumberFormatOnlyWhenItIsOneRealConversion) {
  // A format is accepted only if it is a single floating-point conversion with nothing around it.
  // Extra conversions such as %s or %n would make printf take arguments that were never passed.
  // Literal text before the conversion and a width of 999 are turned down as well, and each
  // rejected format prints like %10.6f.
  struct Case {
    const char* format;
    const char* line;
  } cases[] = {
      {"%8.3f", "    1      A     1     6     0.250   0.500   0.750\n"},
      {"%12.4e", "    1      A     1     6    2.5000e-01  5.0000e-01  7.5000e-01\n"},
      {"%10.6f", "    1      A     1     6    0.250000  0.500000  0.750000\n"},
      {"", "    1      A     1     6    0.250000  0.500000  0.750000\n"},
      {"%s%n", "    1      A     1     6    0.250000  0.500000  0.750000\n"},
      {"%8.3f%s", "    1      A     1     6    0.250000  0.500000  0.750000\n"},
      {"%999.3f", "    1      A     1     6    0.250000  0.500000  0.750000\n"},
      {"x%8.3f", "    1      A     1     6    0.250000  0.500000  0.750000\n"},
  };
  ModelState.ListUnitCell = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    std::FILE* listing = std::tmpfile();
    ASSERT_NE(nullptr, listing);
    ModelState.ListingFile = listing;
    std::snprintf(ModelState.NumberFormat, sizeof ModelState.NumberFormat, "%s", c.format);
    ASSERT_EQ(1, Generate(1, 1, kIdentity, {MakeAtom("A", 0.25, 0.5, 0.75)}));
    std::rewind(listing);
    std::string text;
    char buffer[256];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, listing)) > 0;) text.append(buffer, n);
    std::fclose(listing);
    ModelState.ListingFile = nullptr;
    // The last blank line ends the heading, and the single entry contains no further one, so what
    // follows is exactly that entry's line.
    const size_t start = text.rfind("\n\n");
    ASSERT_NE(std::string::npos, start);
    EXPECT_EQ(c.line, text.substr(start + 2));
  }
}

TEST_F(UnitCellAtomsTest, ArrayStartsFromTheVolumeAndGrowsToHoldEveryEntry) {
  kxtest::SetCellAndSymmetry(Structures[0], {5, 5, 5, 90, 90, 90}, 1, 0, kIdentity);
  // Three atoms are fewer than the volume estimate of 15, so the estimate sets the size and the
  // atom count adds nothing to it.
  ModelState.InputAtomCount = 3;
  AllocUnitCellAtoms();
  EXPECT_EQ(15 + 50, ModelState.UnitCellAtomCapacity);  // trunc(125 / 8) = 15

  std::vector<InputAtom> atoms;
  for (int i = 0; i < 100; ++i) atoms.push_back(MakeAtom("A", 0.001 + i * 0.004, 0.2, 0.3));
  // The volume estimate for this cell is still 15, so 200 entries force the array to grow during
  // generation.
  ASSERT_EQ(200, Generate(1, 0, kIdentity, atoms));
  EXPECT_GE(ModelState.UnitCellAtomCapacity, 200);
  // Entries stay grouped by input atom, the plain copy before the inverted one. Checking all of
  // them shows that growing the array kept the entries already written.
  for (int i = 0; i < 100; ++i) {
    ExpectPosition(UnitCellAtoms[2 * i], 0.001 + i * 0.004, 0.2, 0.3);
    ExpectPosition(UnitCellAtoms[2 * i + 1], 1 - (0.001 + i * 0.004), 0.8, 0.7);
    EXPECT_EQ(2, inat[0][i].CellMultiplicity);
  }

  // A cell that cannot exist, or a huge one, sizes the array from the atoms
  // and a bounded estimate.
  kxtest::SetCellAndSymmetry(Structures[0], {5, 5, 5, 150, 150, 150}, 1, 0, kIdentity);
  ModelState.InputAtomCount = 7;
  AllocUnitCellAtoms();
  EXPECT_EQ(7 + 50, ModelState.UnitCellAtomCapacity);
  // A volume of 1e15 divided by 8 is far beyond a 32-bit count, so the estimate is capped at
  // 100000 before the 50 spare entries are added.
  kxtest::SetCellAndSymmetry(Structures[0], {1e5, 1e5, 1e5, 90, 90, 90}, 1, 0, kIdentity);
  AllocUnitCellAtoms();
  EXPECT_EQ(100000 + 50, ModelState.UnitCellAtomCapacity);
}

}  // namespace
