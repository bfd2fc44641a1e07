// The "Expand Layers" dialog, driven inside its modal run as a user would
// drive it.
#include <wx/checkbox.h>
#include <wx/radiobox.h>

#include "app/base/dialog_registry.h"
#include "app/base/program_state.h"
#include "model/structure.h"
#include "tests/support/dialog_harness.h"
#include "tests/support/operator_fixture.h"
#include "transform/gui/expand_dialog.h"

namespace {

using namespace kxtest;

// Each test starts from default settings and a 4 x 5 x 6 cell holding one atom, plays the dialog
// through RunExpandLayers, and then compares ExpandSettings, the cell edges and the atom's
// position. The three edges differ, so a result shows which axis was expanded.
class ExpandDialogTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    // The settings are global and an accepted dialog overwrites them, so they are reset both here
    // and in TearDown to keep tests independent.
    ExpandSettings = ExpandSettingsRecord{};
    ProgramState.MathConstants.DegToRad = 3.1415927 / 180.0;
    SetCellAndSymmetry(Structures[0], {4, 5, 6, 90, 90, 90}, 1, 1, {{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {0, 0, 0}}});
    SetAtomArray(0, {MakeAtom("C1", 0.2, 0.25, 0.25)});
  }
  void TearDown() override {
    kx::ClearDialogRegistry();
    ExpandSettings = ExpandSettingsRecord{};
    DialogTest::TearDown();
  }

  // Registration and expectation come first because RunExpandLayers opens the dialog and blocks
  // until the callback has closed it. A callback must therefore end with an accepted OK or a
  // Cancel.
  bool Run(const std::function<void(Cexpand&)>& user) {
    RegisterPlayedDialog<Cexpand>(kExpandDialog, ShowExpandDialog, user);
    seam.ExpectRealDialog(kExpandDialogName);
    return RunExpandLayers(nullptr);
  }
};

TEST_F(ExpandDialogTest, ShowsTheSettingsAndExpandsOnOk) {
  EXPECT_TRUE(Run([](Cexpand& d) {
    EXPECT_EQ("Expand Layers", d.GetTitle());
    EXPECT_EQ("2", FieldText(d, kExpandFactorField));
    EXPECT_EQ("1", FieldText(d, kExpandPlanesField));
    EXPECT_EQ("0.0001", FieldText(d, kExpandToleranceField));
    EXPECT_TRUE(Control<wxCheckBox>(d, kExpandAtZeroCheck)->GetValue());
    EXPECT_EQ(2, Control<wxRadioBox>(d, kExpandAxisRadio)->GetSelection());
    EXPECT_EQ("a", Control<wxRadioBox>(d, kExpandAxisRadio)->GetString(0));
    EXPECT_TRUE(PressOk(d));
  }));
  // Factor 2 turns the edge of 6 into 12. The added 6 is split around the origin, 3 on either side
  // of the layer, so the atom moves from 0.25 x 6 = 1.5 to 4.5, and 4.5 / 12 = 0.375.
  EXPECT_EQ(12.0, Structures[0].Cell[2]);
  EXPECT_EQ(0.375, inat[0][0].Position[2]);
}

TEST_F(ExpandDialogTest, TheControlsChooseAxisPlanesAndWhereTheGapsOpen) {
  EXPECT_TRUE(Run([](Cexpand& d) {
    SelectRadio(d, kExpandAxisRadio, 0);
    SetCheck(d, kExpandAtZeroCheck, false);
    SetFieldText(d, kExpandFactorField, "3");
    SetFieldText(d, kExpandToleranceField, "0.001");
    EXPECT_TRUE(PressOk(d));
  }));
  EXPECT_EQ(0, ExpandSettings.Axis);
  EXPECT_FALSE(ExpandSettings.ExpandAtZero);
  EXPECT_EQ(3.0, ExpandSettings.Factor);
  EXPECT_EQ(0.001, ExpandSettings.Tolerance);
  // The edge of 4 is tripled. The atom stays 0.2 x 4 = 0.8 from the origin, so its fraction
  // becomes 0.8 / 12, which is 0.2 / 3.
  EXPECT_EQ(12.0, Structures[0].Cell[0]);
  // Half-way with one plane: 0.2 lies in the layer centred on the origin.
  EXPECT_DOUBLE_EQ(0.2 / 3.0, inat[0][0].Position[0]);
}

// A failed check makes PressOk return false and leaves the dialog open with its values, so one run
// can walk through several refusals. Each message is expected just before the press that raises
// it.
TEST_F(ExpandDialogTest, PlanesAndFactorsTheLayersCannotTakeAreRefusedWithTheDialogOpen) {
  EXPECT_TRUE(Run([this](Cexpand& d) {
    SetFieldText(d, kExpandPlanesField, "14");
    seam.ExpectMessage("Number of planes must be between 1 and 13", "Message");
    EXPECT_FALSE(PressOk(d));
    // 13 planes are allowed while the gaps open at zero. Clearing the check box lowers the limit
    // to 12, so the same number is now refused.
    SetFieldText(d, kExpandPlanesField, "13");
    SetCheck(d, kExpandAtZeroCheck, false);
    seam.ExpectMessage("Number of planes must be between 1 and 12", "Message");
    EXPECT_FALSE(PressOk(d));
    SetFieldText(d, kExpandPlanesField, "12");
    SetFieldText(d, kExpandFactorField, "0");
    seam.ExpectMessage("Expansion factor must be greater than 0", "Message");
    EXPECT_FALSE(PressOk(d));
    SetFieldText(d, kExpandFactorField, "1.5");
    EXPECT_TRUE(PressOk(d));
  }));
  EXPECT_EQ(12, ExpandSettings.Planes);
  // The last accepted factor is 1.5, and 6 x 1.5 = 9.
  EXPECT_EQ(9.0, Structures[0].Cell[2]);
}

TEST_F(ExpandDialogTest, CancelChangesNothing) {
  EXPECT_FALSE(Run([](Cexpand& d) {
    SetFieldText(d, kExpandFactorField, "5");
    SelectRadio(d, kExpandAxisRadio, 1);
    PressCancel(d);
  }));
  EXPECT_EQ(2.0, ExpandSettings.Factor);
  EXPECT_EQ(2, ExpandSettings.Axis);
  // Both the default axis and the one picked before Cancel are checked, so an expansion along
  // either would show.
  EXPECT_EQ(6.0, Structures[0].Cell[2]);
  EXPECT_EQ(5.0, Structures[0].Cell[1]);
  EXPECT_EQ(0.25, inat[0][0].Position[2]);
}

}  // namespace
