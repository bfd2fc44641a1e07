// The "Bond Lengths and Angles" dialog, driven inside its modal run as a user
// would drive it.
#include <wx/checkbox.h>
#include <wx/radiobox.h>

#include <cstdio>
#include <cstring>

#include "app/base/dialog_registry.h"
#include "app/factory_defaults.h"
#include "tests/support/dialog_harness.h"
#include "tests/transform/bonds_support.h"
#include "transform/bonds_listing.h"
#include "transform/gui/bonds_dialog.h"

namespace {

using namespace kxtest;

// Each test hands Run a callback that works the controls while the dialog is modal, then checks
// what is left in ModelState and, after an accepted OK, the listing file. Everything passes
// through RunBondsListing, so the steps that follow the closing of the dialog are covered too.
class BondsDialogTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    InitImportFormats();
    SetFactoryDefaults();
    // The tests read the listing back from this temporary folder as Bonds1.kxd.
    std::snprintf(ProgramState.ProgramFolder, sizeof ProgramState.ProgramFolder, "%s",
                  dir.path().c_str());
    BuildNaClBonds(0);
    // SelectedItem counts from 0 while the atom number field counts from 1, so this opens the
    // dialog showing "2".
    ModelState.SelectedItem = 1;
  }
  void TearDown() override {
    kx::ClearDialogRegistry();
    DialogTest::TearDown();
  }

  // The dialog must be registered and expected before RunBondsListing starts, because that call
  // returns only after the modal run is over. The result is true when the listing goes through,
  // and false both on Cancel and on a refusal after OK.
  bool Run(const std::function<void(Ccoord&)>& user) {
    RegisterPlayedDialog<Ccoord>(kBondsDialog, ShowBondsDialog, user);
    seam.ExpectRealDialog(kBondsDialogName);
    return RunBondsListing(nullptr);
  }

  TempDir dir;
};

TEST_F(BondsDialogTest, OpensOnTheOldAtomsWithTheOptionsAndTheSelectedAtom) {
  // AtomSet 1 goes with radio position 0, the old atoms; the OK test below ends with 1 from that
  // same position.
  ModelState.BondOptions.AtomSet = 1;
  EXPECT_FALSE(Run([](Ccoord& d) {
    EXPECT_EQ("Bond Lengths and Angles", d.GetTitle());
    EXPECT_EQ(0, Control<wxRadioBox>(d, kBondsStructureRadio)->GetSelection());
    EXPECT_EQ("New/old", Control<wxRadioBox>(d, kBondsStructureRadio)->GetLabel());
    EXPECT_EQ("New input atoms", Control<wxRadioBox>(d, kBondsStructureRadio)->GetString(1));
    EXPECT_EQ(0, Control<wxRadioBox>(d, kBondsWhichAtomsRadio)->GetSelection());
    EXPECT_EQ("Selected atom only:", Control<wxRadioBox>(d, kBondsWhichAtomsRadio)->GetString(1));
    EXPECT_EQ("2", FieldText(d, kBondsAtomNumberField));
    EXPECT_EQ("2.6", FieldText(d, kBondsCentralField));
    EXPECT_EQ("3.6", FieldText(d, kBondsPairField));
    EXPECT_EQ("2.6", FieldText(d, kBondsAnglesField));
    EXPECT_TRUE(Control<wxCheckBox>(d, kBondsAnglesCheck)->GetValue());
    EXPECT_EQ("Do angles and ligand-ligand distances", Control<wxCheckBox>(d, kBondsAnglesCheck)->GetLabel());
    PressCancel(d);
  }));
  EXPECT_EQ(1, ModelState.BondOptions.AtomSet);
}

TEST_F(BondsDialogTest, OkTakesTheControlsAndWritesTheListing) {
  EXPECT_TRUE(Run([](Ccoord& d) {
    // Position 1 is "Selected atom only:", and the "1" typed next comes back as SelectedItem 0.
    SelectRadio(d, kBondsWhichAtomsRadio, 1);
    SetFieldText(d, kBondsAtomNumberField, "1");
    SetFieldText(d, kBondsCentralField, "3.0");
    SetCheck(d, kBondsAnglesCheck, true);
    SetFieldText(d, kBondsPairField, "4.0");
    SetFieldText(d, kBondsAnglesField, "3");
    EXPECT_TRUE(PressOk(d));
  }));
  const BondOptionsRecord& o = ModelState.BondOptions;
  EXPECT_EQ(1, o.OneAtomChoice);
  EXPECT_EQ(1, o.AtomSet);
  // The limits are stored in the order central, pair, angles, which differs from the order in
  // which the callback fills the fields.
  EXPECT_EQ(3.0, o.DistanceLimits[0]);
  EXPECT_EQ(4.0, o.DistanceLimits[1]);
  EXPECT_EQ(3.0, o.DistanceLimits[2]);
  EXPECT_EQ(0, ModelState.SelectedItem);
  const std::string listing = ReadWholeFile(dir.File("Bonds1.kxd"));
  // With a start position of 0, rfind can match only at the beginning, so a result of 0 proves the
  // listing opens with this text.
  EXPECT_EQ(0u, listing.rfind("Old symmetry-unique atoms\n\n Central:    1 Na1", 0));
  EXPECT_NE(std::string::npos, listing.find(" 12   "));
}

TEST_F(BondsDialogTest, NewInputAtomsWithoutATransformationAreRefusedAfterOk) {
  EXPECT_FALSE(Run([this](Ccoord& d) {
    SelectRadio(d, kBondsStructureRadio, 1);
    SetFieldText(d, kBondsCentralField, "3.0");
    // The message has to be expected before OK is pressed. PressOk still returns true, since the
    // dialog itself accepts the input; the refusal comes afterwards and makes Run return false.
    seam.ExpectMessage("No new input atoms - run Transformation", "Message");
    EXPECT_TRUE(PressOk(d));
  }));
  // The refused run drops the typed 3.0, and the stored limit keeps its earlier value.
  EXPECT_EQ(2.6, ModelState.BondOptions.DistanceLimits[0]);
  EXPECT_EQ(0, ModelState.CurrentSet);
}

// Out-of-range atom numbers are pulled to the nearest atom without a message: 70000 ends at index
// 1, the last of the two atoms, and -5 at index 0. A negative distance is stored as typed.
TEST_F(BondsDialogTest, TheFieldsHaveNoRangeCheck) {
  EXPECT_TRUE(Run([](Ccoord& d) {
    SetFieldText(d, kBondsAtomNumberField, "70000");
    SetFieldText(d, kBondsCentralField, "-1");
    EXPECT_TRUE(PressOk(d));
  }));
  EXPECT_EQ(-1.0, ModelState.BondOptions.DistanceLimits[0]);
  EXPECT_EQ(1, ModelState.SelectedItem);  // the last input atom
  // This second run starts from the state the first one left, with SelectedItem at 1, so ending at
  // 0 shows that -5 was really taken.
  EXPECT_TRUE(Run([](Ccoord& d) {
    SetFieldText(d, kBondsAtomNumberField, "-5");
    EXPECT_TRUE(PressOk(d));
  }));
  EXPECT_EQ(0, ModelState.SelectedItem);
}

}  // namespace
