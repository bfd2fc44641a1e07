// The "Precession Pattern" dialog, driven inside its modal run as a user
// would drive it.
#include <wx/choice.h>
#include <wx/textctrl.h>

#include <cstring>

#include "app/base/dialog_registry.h"
#include "diffraction/gui/precession_dialog.h"
#include "model/unit_cell_atoms.h"
#include "tests/diffraction/diffraction_support.h"
#include "tests/support/dialog_harness.h"

namespace {

using namespace kxtest;

class PrecessionDialogTest : public DialogTest {
 protected:
  // The structure is built after the factory settings, which leaves set 0 current when the dialog
  // opens.
  void SetUp() override {
    DialogTest::SetUp();
    InitImportFormats();
    SetFactoryDefaults();
    BuildNaCl();
  }
  // Clearing the registry drops the runner that holds the finished test's lambda and its
  // references to local variables.
  void TearDown() override {
    ReleaseUnitCellAtoms();
    kx::ClearDialogRegistry();
    DialogTest::TearDown();
  }

  // Returns the options' own result: 1 when an accepted OK leads on to a pattern, 0 after Cancel
  // or when the chosen atoms do not exist. The runner must be registered before the options run.
  int Run(const std::function<void(Cprecess&)>& user, const std::function<void()>& expectAfter = {}) {
    RegisterPlayedDialog<Cprecess>(kPrecessionDialog, ShowPrecessionDialog, user);
    seam.ExpectRealDialog(kPrecessionDialogName);
    if (expectAfter) expectAfter();
    return RunPrecessionOptions(nullptr);
  }
};

TEST_F(PrecessionDialogTest, ShowsTheSettingsInItsControls) {
  // The expectations sit inside the lambda because the controls exist just while the dialog is
  // running.
  EXPECT_EQ(0, Run([](Cprecess& d) {
    EXPECT_EQ("Precession Pattern", d.GetTitle());
    EXPECT_EQ("30", FieldText(d, kPrecessionAngleField));
    EXPECT_EQ("60", FieldText(d, kPrecessionFilmField));
    EXPECT_EQ("1", FieldText(d, kPrecessionIntensityField));
    EXPECT_EQ("0", FieldText(d, kPrecessionLevelField));
    EXPECT_EQ("1", FieldText(d, kPrecessionFactorField));
    EXPECT_EQ("2", FieldText(d, kPrecessionDefaultBField));
    // Entry 5 is the tube whose wavelength a test below finds to be 0.7107.
    EXPECT_EQ(5, Control<wxChoice>(d, kPrecessionTubeChoice)->GetSelection());
    EXPECT_EQ("Ag 0.56", Control<wxChoice>(d, kPrecessionTubeChoice)->GetString(6));
    EXPECT_EQ(0, Control<wxChoice>(d, kPrecessionHorizontalChoice)->GetSelection());
    EXPECT_EQ(1, Control<wxChoice>(d, kPrecessionOtherChoice)->GetSelection());
    EXPECT_EQ(47, Control<wxTextCtrl>(d, kPrecessionAngleField)->GetSize().x);
    EXPECT_EQ(53, Control<wxTextCtrl>(d, kPrecessionLevelField)->GetSize().x);
    PressCancel(d);
  }));
}

TEST_F(PrecessionDialogTest, EqualAxesAreRefusedAndTheDialogStaysOpen) {
  EXPECT_EQ(1, Run([this](Cprecess& d) {
    SelectChoice(d, kPrecessionHorizontalChoice, 1);
    SelectChoice(d, kPrecessionOtherChoice, 1);
    seam.ExpectMessage("Axes must be different", "Message");
    // A false result means the dialog is still open, so the same run can correct the axes and
    // press OK again. The message has to be scripted before the press that brings it up.
    EXPECT_FALSE(PressOk(d));
    SelectChoice(d, kPrecessionHorizontalChoice, 2);
    SelectChoice(d, kPrecessionOtherChoice, 0);
    EXPECT_TRUE(PressOk(d));
  }));
  // With axes numbered 0 to 2, the third is whichever remains: 3 - 2 - 0 = 1.
  EXPECT_EQ(2, PrecessionSettings.PrecessionHorizontalAxis);
  EXPECT_EQ(0, PrecessionSettings.PrecessionOtherAxis);
  EXPECT_EQ(1, PrecessionSettings.PrecessionThirdAxis);  // c*, a*: the level axis is b*
}

TEST_F(PrecessionDialogTest, TheTubeGivesTheMeanKAlphaWavelength) {
  // Tube 5, the one selected at the start, comes last. By then other tubes have been stored, so
  // its wavelength cannot be a leftover of the factory settings.
  struct Case {
    int tube;
    double wavelength;
  } cases[] = {{4, 1.5418}, {6, 0.5598}, {0, 2.2909}, {5, 0.7107}};
  for (const Case& c : cases) {
    EXPECT_EQ(1, Run([&](Cprecess& d) {
      SelectChoice(d, kPrecessionTubeChoice, c.tube);
      EXPECT_TRUE(PressOk(d));
    }));
    // Compared exactly: the four-decimal value is stored, not a mean worked out to more digits
    // such as 1.54178.
    EXPECT_EQ(c.wavelength, PrecessionSettings.PrecessionWavelength);
    EXPECT_EQ(c.tube, PrecessionSettings.PrecessionRadiation);
  }
}

TEST_F(PrecessionDialogTest, CancelKeepsTheStructureAndTheSettings) {
  ModelState.CurrentSet = 0;
  const PrecessionSettingsRecord before = PrecessionSettings;
  EXPECT_EQ(0, Run([](Cprecess& d) {
    // Choosing the transformed atoms would make set 1 current if it took effect before OK, which
    // the check of CurrentSet would show.
    SelectRadio(d, kPrecessionWhichAtomsRadio, 1);
    SetFieldText(d, kPrecessionAngleField, "20");
    PressCancel(d);
  }));
  EXPECT_EQ(0, ModelState.CurrentSet);
  EXPECT_EQ(0, std::memcmp(&before, &PrecessionSettings, sizeof before));
}

TEST_F(PrecessionDialogTest, LevelsAndAnglesThatCannotBeRecordedAreRefused) {
  // NaCl with Mo at 30 degrees: zeta = 0.7107 / 5.6402 * level < 2 cos 30
  // up to level 13.
  EXPECT_EQ(1, Run([this](Cprecess& d) {
    // 101 fails the field's own range check, so the message comes from reading the number and not
    // from the geometry.
    SetFieldText(d, kPrecessionLevelField, "101");
    seam.ExpectMessage("Value of 101 is higher than limit of 100", "Error retrieving integer from input box");
    EXPECT_FALSE(PressOk(d));
    // At level 14 zeta is 0.1260 * 14 = 1.764, above 2 cos 30 = 1.732; level 13 gives 1.638 and
    // fits.
    SetFieldText(d, kPrecessionLevelField, "14");
    seam.ExpectMessage("Level 14 cannot be recorded at this angle and wavelength", "Message");
    EXPECT_FALSE(PressOk(d));
    // The level goes back to 2 first, so the angle is the one thing left to refuse. Both ends, 0
    // and 90, are excluded.
    SetFieldText(d, kPrecessionLevelField, "2");
    SetFieldText(d, kPrecessionAngleField, "0");
    seam.ExpectMessage("Precession angle must be between 0 and 90 degrees", "Message");
    EXPECT_FALSE(PressOk(d));
    SetFieldText(d, kPrecessionAngleField, "90");
    seam.ExpectMessage("Precession angle must be between 0 and 90 degrees", "Message");
    EXPECT_FALSE(PressOk(d));
    // At 25 degrees the limit rises to 2 cos 25 = 1.813, so level 13 is accepted.
    SetFieldText(d, kPrecessionAngleField, "25");
    SetFieldText(d, kPrecessionLevelField, "13");
    EXPECT_TRUE(PressOk(d));
  }));
  EXPECT_EQ(13, PrecessionSettings.PrecessionLevel);
  EXPECT_EQ(25.0, PrecessionSettings.PrecessionAngle);
}

TEST_F(PrecessionDialogTest, TransformedAtomsMustExist) {
  ModelState.TransformedAtomCount = 0;
  EXPECT_EQ(0, Run(
                   [](Cprecess& d) {
                     SelectRadio(d, kPrecessionWhichAtomsRadio, 1);
                     // OK closes the dialog here. The missing atoms are noticed afterwards, which
                     // is why the press succeeds while the run returns 0 and set 1 stays current.
                     EXPECT_TRUE(PressOk(d));
                   },
                   [&] { seam.ExpectMessage("No transformed atoms - cannot do diffraction", "Message"); }));
  EXPECT_EQ(1, ModelState.CurrentSet);
}

}  // namespace
