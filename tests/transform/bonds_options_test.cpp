// What OK of the bonds dialog does: the refusal of missing new input atoms,
// the stored options, the selection and the chosen structure.
#include "transform/bonds_options.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "app/base/program_state.h"
#include "app/factory_defaults.h"
#include "model/structure.h"
#include "model/structure_symmetry.h"
#include "tests/support/kx_test.h"
#include "tests/support/operator_fixture.h"
#include "tests/transform/bonds_support.h"
#include "transform/bonds_listing.h"
#include "transform/transform_run.h"
#include "transform/transform_settings.h"

namespace {

using namespace kxtest;

// Starts each test with rock salt in record 0, factory options and a temporary program folder for
// the listings. SelectedItem counts from 0, so 1 selects the second atom, Cl1.
class BondsOptionsTest : public KxTest {
 protected:
  void SetUp() override {
    KxTest::SetUp();
    InitImportFormats();
    SetFactoryDefaults();
    std::snprintf(ProgramState.ProgramFolder, sizeof ProgramState.ProgramFolder, "%s",
                  dir.path().c_str());
    BuildNaClBonds(0);
    ModelState.CurrentSet = 0;
    ModelState.SelectedItem = 1;
  }

  // Starts from the stored options and replaces what the tests vary. The limits suit rock salt:
  // bonds of 2.82 pass 3.0, and neighbouring ligands 3.98808 apart pass 4.0.
  BondsDialogMembers Members(int structure, int choice, int number) {
    BondsDialogMembers m = LoadBondsMembers();
    m.Structure = structure;
    m.AtomChoice = choice;
    m.AtomNumber = number;
    m.Angles = true;
    m.Limits[0] = 3.0;
    m.Limits[1] = 4.0;
    m.Limits[2] = 3.0;
    return m;
  }

  bool Exists(const std::string& name) { return std::fopen(dir.File(name).c_str(), "r") != nullptr; }

  TempDir dir;
};

// The dialog counts atoms from 1, so SelectedItem 1 shows as atom number 2. AtomSet supplies the
// angles switch, and the limits are the factory values.
TEST_F(BondsOptionsTest, TheMembersComeFromTheOptionsAndTheSelection) {
  ModelState.BondOptions.AtomSet = 1;
  ModelState.BondOptions.OneAtomChoice = 1;
  const BondsDialogMembers m = LoadBondsMembers();
  EXPECT_TRUE(m.Angles);
  EXPECT_EQ(1, m.AtomChoice);
  EXPECT_EQ(0, m.Structure);
  EXPECT_EQ(2, m.AtomNumber);
  EXPECT_EQ(2.6, m.Limits[0]);
  EXPECT_EQ(3.6, m.Limits[1]);
  EXPECT_EQ(2.6, m.Limits[2]);
}

// Choice 1 lists the one atom asked for, here number 2, so the block of atom 1 must be absent. The
// selection becomes 2 - 1 = 1.
TEST_F(BondsOptionsTest, OkStoresTheOptionsAndListsTheOldAtoms) {
  ASSERT_TRUE(StoreBondsMembers(Members(0, 1, 2)));
  EXPECT_EQ(1, ModelState.BondOptions.AtomSet);
  EXPECT_EQ(1, ModelState.BondOptions.OneAtomChoice);
  EXPECT_EQ(4.0, ModelState.BondOptions.DistanceLimits[1]);
  EXPECT_EQ(1, ModelState.SelectedItem);
  const std::string listing = ReadWholeFile(dir.File("Bonds1.kxd"));
  EXPECT_EQ(0u, listing.rfind("Old symmetry-unique atoms\n\n Central:    2 Cl1", 0));
  EXPECT_EQ(std::string::npos, listing.find("Central:    1"));
}

// The refusal has to come before anything is stored: options, current structure and selection are
// compared with their state before, and no listing file may appear.
TEST_F(BondsOptionsTest, NewInputAtomsAreRefusedUntilATransformationMadeThem) {
  const BondOptionsRecord before = ModelState.BondOptions;
  seam.ExpectMessage("No new input atoms - run Transformation", "Message");
  EXPECT_FALSE(StoreBondsMembers(Members(1, 0, 1)));
  // Atoms but a record without operators: refused as well.
  SetAtomArray(1, MakeAtoms({{"Na1", 0, 0, 0, 11}}));
  seam.ExpectMessage("No new input atoms - run Transformation", "Message");
  EXPECT_FALSE(StoreBondsMembers(Members(1, 0, 1)));
  EXPECT_EQ(0, std::memcmp(&before, &ModelState.BondOptions, sizeof before));
  EXPECT_EQ(0, ModelState.CurrentSet);
  EXPECT_EQ(1, ModelState.SelectedItem);
  EXPECT_FALSE(Exists("Bonds2.kxd"));
}

TEST_F(BondsOptionsTest, NewInputAtomsAreListedFromRecordOne) {
  // Record 1 as a transformation leaves it: a primitive cell of NaCl, its
  // operator lines not yet built.
  StructureRecord& rec = Structures[1];
  // The primitive cell has edges of 5.64 / sqrt(2) = 3.98808 and angles of 60 degrees, stored in
  // radians. The two atoms as given are about 4.88 apart; the six contacts of 2.82 appear only
  // through lattice translations.
  for (int i = 0; i < 3; ++i) {
    rec.Cell[i] = 3.98808;
    rec.Cell[i + 3] = 60.0 * ProgramState.MathConstants.DegToRad;
  }
  std::snprintf(rec.OperatorLines[0], sizeof rec.OperatorLines[0], "X,Y,Z");
  rec.LineCount = 1;
  rec.LatticeCentring = 1;
  rec.CentreOption = 1;
  rec.SymmetryOption = 4;
  // Unbuilt matrices are no reason to refuse the record: it has an operator line, from which they
  // can be built.
  rec.MatricesBuilt = 0;
  SetAtomArray(1, MakeAtoms({{"Na1", 0, 0, 0, 11}, {"Cl1", 0.5, 0.5, 0.5, 17}}));
  // Atom 7 does not exist. The listing takes the last atom, number 2, and the selection follows
  // it.
  ASSERT_TRUE(StoreBondsMembers(Members(1, 1, 7)));
  EXPECT_EQ(1, ModelState.CurrentSet);  // left at the chosen structure
  EXPECT_EQ(1, ModelState.SelectedItem);  // within the two input atoms
  const std::string listing = ReadWholeFile(dir.File("Bonds2.kxd"));
  EXPECT_EQ(0u, listing.rfind("New symmetry-unique atoms\n\n Central:    2 Cl1", 0));
  EXPECT_NE(std::string::npos, listing.find("   6      1   11  Na1        2.82000"));
}

TEST_F(BondsOptionsTest, NewInputAtomsOfAnInputAtomsOnlyRunListLikeTheOldOnes) {
  // The transformed structure's symmetry as "Clear" gives it: the input's.
  Structures[1] = Structures[0];
  std::strcpy(ProgramState.DataFileName, "nacl.kxo");
  std::strcpy(ProgramState.DataFilePath, dir.File("nacl.kxo").c_str());
  ModelState.ApplyTo = 1;
  ModelState.Decimals = 6;
  std::strcpy(ModelState.NumberFormat, "%10.6f");
  std::strcpy(ModelState.SpacedNumberFormat, " %10.6f");
  ApplyStandardMatrix(0);
  ASSERT_TRUE(RunTransformation());
  ASSERT_EQ(2, ModelState.TransformedAtomCount);

  // The old atoms are listed first and the new ones second, from the same options, so any
  // difference comes from the structures.
  ASSERT_TRUE(StoreBondsMembers(Members(0, 0, 1)));
  std::string old = ReadWholeFile(dir.File("Bonds1.kxd"));
  ASSERT_TRUE(StoreBondsMembers(Members(1, 0, 1)));
  std::string transformed = ReadWholeFile(dir.File("Bonds2.kxd"));
  EXPECT_EQ(0u, transformed.rfind("New symmetry-unique atoms\n", 0));
  // The first lines differ by "Old" and "New"; from the first line break on the two files must be
  // equal.
  EXPECT_EQ(old.substr(old.find('\n')), transformed.substr(transformed.find('\n')));
}

TEST_F(BondsOptionsTest, NewInputAtomsOfAFullCellRunListThePrimitiveCell) {
  // Rock salt's F cell carried into its primitive cell, given P1.
  std::strcpy(ProgramState.DataFileName, "nacl.kxo");
  std::strcpy(ProgramState.DataFilePath, dir.File("nacl.kxo").c_str());
  ModelState.TransformTolerance = 0.01;
  ModelState.ApplyTo = 2;
  ModelState.NewCellSymmetry = -1;
  std::strcpy(ModelState.NumberFormat, "%10.6f");
  std::strcpy(ModelState.SpacedNumberFormat, " %10.6f");
  ApplyStandardMatrix(7);
  // SetSpaceGroupFromSymbol takes no record number, so CurrentSet points to record 1 for the call.
  // It goes back to 0 before the run, which starts from the input structure.
  ModelState.CurrentSet = 1;
  Structures[1].CrystalSystem = 1;
  ASSERT_EQ(0, SetSpaceGroupFromSymbol("P 1", 0, 0, 1));
  Structures[1].SymmetryOption = 1;
  ModelState.CurrentSet = 0;
  ASSERT_TRUE(RunTransformation());
  ASSERT_EQ(2, ModelState.TransformedAtomCount);

  BondsDialogMembers m = Members(1, 0, 1);
  // The loop below counts every line that starts with three blanks. The titles of the angles table
  // do so as well and would be counted as ligands.
  m.Angles = false;
  ASSERT_TRUE(StoreBondsMembers(m));
  const std::string listing = ReadWholeFile(dir.File("Bonds2.kxd"));
  EXPECT_EQ(0u, listing.rfind("New symmetry-unique atoms\n", 0));
  int ligands = 0, at282 = 0;
  for (size_t at = listing.find("\n   "); at != std::string::npos; at = listing.find("\n   ", at + 1)) {
    ++ligands;
    // The match begins at the line break, so the distance in column 26 of the line is found at +
    // 27.
    at282 += listing.compare(at + 27, 10, "   2.82000") == 0;
  }
  EXPECT_EQ(12, ligands);
  EXPECT_EQ(12, at282);
}

// The dialog number less one is kept between 0 and 1 for the two atoms: 9 gives 1 and -4 gives 0.
// The selection is stored even with choice 0, which does not ask for a single atom.
TEST_F(BondsOptionsTest, TheSelectionStaysWithinTheInputAtoms) {
  const struct {
    int number, selected;
  } cases[] = {{0, 0}, {-4, 0}, {1, 0}, {2, 1}, {9, 1}};
  for (const auto& c : cases) {
    ASSERT_TRUE(StoreBondsMembers(Members(0, 0, c.number)));
    EXPECT_EQ(c.selected, ModelState.SelectedItem) << c.number;
  }
}

// The dialog is answered with 0, which stands for Cancel here. The options must be unchanged byte
// for byte and no listing may be written.
TEST_F(BondsOptionsTest, CancelStoresAndWritesNothing) {
  const BondOptionsRecord before = ModelState.BondOptions;
  seam.ExpectDialog(kBondsDialogName, 0, [] {});
  EXPECT_FALSE(RunBondsListing(nullptr));
  EXPECT_EQ(0, std::memcmp(&before, &ModelState.BondOptions, sizeof before));
  EXPECT_FALSE(Exists("Bonds1.kxd"));
}

}  // namespace
