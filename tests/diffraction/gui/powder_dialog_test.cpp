// The "Powder Diffraction" dialog, driven inside its modal run as a user
// would drive it.
#include <wx/app.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>

#include <cstring>

#include "app/base/dialog_registry.h"
#include "diffraction/gui/powder_dialog.h"
#include "diffraction/powder_pattern.h"
#include "model/unit_cell_atoms.h"
#include "diffraction/scattering_factors.h"
#include "tests/diffraction/diffraction_support.h"
#include "tests/support/dialog_harness.h"

namespace {

using namespace kxtest;

class PowderDialogTest : public DialogTest {
 protected:
  // BuildNaCl comes last and leaves set 0 current, the starting point for the tests that look at
  // CurrentSet afterwards.
  void SetUp() override {
    DialogTest::SetUp();
    InitImportFormats();
    SetFactoryDefaults();
    BuildNaCl();
  }
  // The registered runner holds a test's lambda, which refers to that test's local variables, so
  // it must not stay in the registry for the next test.
  void TearDown() override {
    ReleaseScatteringFactors();
    ReleaseUnitCellAtoms();
    kx::ClearDialogRegistry();
    DialogTest::TearDown();
  }

  // Runs the options as the powder command does, with the real dialog in
  // which `user` plays; `expectAfter` scripts what follows the dialog.
  // Returns RunPowderOptions' result.
  int Run(const std::function<void(Cpowder&)>& user, const std::function<void()>& expectAfter = {}) {
    RegisterPlayedDialog<Cpowder>(kPowderDialog, ShowPowderDialog, user);
    seam.ExpectRealDialog(kPowderDialogName);
    // Scripted after the dialog because its message appears once the dialog has closed.
    if (expectAfter) expectAfter();
    return RunPowderOptions(nullptr);
  }

  // SetValue changes a wxRadioButton without sending an event, so the click is built by hand and
  // sent to the dialog's handlers. The radiation counts from 0 and is added to the first button's
  // id.
  static void ClickRadiation(wxWindow& dialog, int radiation) {
    auto* button = Control<wxRadioButton>(dialog, kPowderFirstRadiation + radiation);
    if (!button) return;
    button->SetValue(true);
    wxCommandEvent click(wxEVT_RADIOBUTTON, button->GetId());
    click.SetEventObject(button);
    click.SetInt(1);
    button->ProcessWindowEvent(click);
  }

  // Gives one entry per id in the range, so the index is the radiation mode. A button that is not
  // found counts as off.
  static std::vector<bool> RadiationButtons(wxWindow& dialog) {
    std::vector<bool> on;
    for (int id = kPowderFirstRadiation; id <= kPowderLastRadiation; ++id) {
      auto* button = Control<wxRadioButton>(dialog, id);
      on.push_back(button && button->GetValue());
    }
    return on;
  }

  // A missing label gives an empty string, which then fails the caller's comparison instead of
  // dereferencing null.
  static wxString Label(wxWindow& dialog, int id) {
    auto* text = Control<wxStaticText>(dialog, id);
    return text ? text->GetLabel() : wxString();
  }
};

TEST_F(PowderDialogTest, ShowsTheSettingsAndCancelChangesNothing) {
  // Mode 3 differs from the first button, so the expected fourth button shows that the dialog
  // reads the setting.
  PowderSettings.PowderRadiationMode = 3;
  ModelStateRecord before;
  // Copied as raw bytes, padding included, because the memcmp at the end compares raw bytes.
  std::memcpy(static_cast<void*>(&before), &ModelState, sizeof ModelState);
  const PowderSettingsRecord powderBefore = PowderSettings;
  const PatternSettingsRecord patternBefore = PatternSettings;
  wxString title, lineWidth, degrees, twoThetaMax, scale, wavelength;
  std::vector<bool> buttons;
  int tube = -1;
  // The values are read before the edits and compared after the run, so the expectations concern
  // what the dialog first showed.
  const int result = Run([&](Cpowder& d) {
    title = d.GetTitle();
    lineWidth = Label(d, kPowderLineWidthLabel);
    degrees = Label(d, kPowderDegreesLabel);
    twoThetaMax = FieldText(d, kPowderTwoThetaMaxField);
    scale = FieldText(d, kPowderScaleField);
    wavelength = FieldText(d, kPowderXrayField);
    buttons = RadiationButtons(d);
    tube = Control<wxChoice>(d, kPowderTubeChoice)->GetSelection();
    // Everything the user may change, then Cancel.
    SelectRadio(d, kPowderWhichAtomsRadio, 1);
    SelectRadio(d, kPowderOutputRadio, 0);
    SetFieldText(d, kPowderTwoThetaMaxField, "90");
    ClickRadiation(d, 1);
    SelectChoice(d, kPowderTubeChoice, 5);
    PressCancel(d);
  });
  EXPECT_EQ(0, result);
  EXPECT_EQ("Powder Diffraction", title);
  EXPECT_EQ("Line width (in):", lineWidth);
  EXPECT_EQ("deg/in", degrees);
  EXPECT_EQ("60", twoThetaMax);
  EXPECT_EQ("1", scale);
  EXPECT_EQ("1.075", wavelength);
  EXPECT_EQ((std::vector<bool>{false, false, false, true, false}), buttons);
  EXPECT_EQ(4, tube);
  // Comparing whole records also catches a field that no control here edits but that an event
  // handler might write before OK.
  EXPECT_EQ(0, std::memcmp(&before, &ModelState, sizeof ModelState));
  EXPECT_EQ(0, std::memcmp(&powderBefore, &PowderSettings, sizeof PowderSettings));
  EXPECT_EQ(0, std::memcmp(&patternBefore, &PatternSettings, sizeof PatternSettings));
  EXPECT_EQ(0, ModelState.CurrentSet);
}

TEST_F(PowderDialogTest, OkStoresTheChoicesAndTheWavelengthsOfTheTube) {
  std::vector<bool> afterClick;
  const int result = Run([&](Cpowder& d) {
    SelectRadio(d, kPowderOutputRadio, 0);
    SelectRadio(d, kPowderGraphTypeRadio, 0);
    SelectRadio(d, kPowderScalingRadio, 1);
    SetCheck(d, kPowderIndexGraphCheck, false);
    // A scale of 0 is typed to see the dialog store its lower bound of 0.02 instead.
    SetFieldText(d, kPowderScaleField, "0");
    SetFieldText(d, kPowderTwoThetaMaxField, "80.5");
    SetFieldText(d, kPowderFwhmField, "0.15");
    SetFieldText(d, kPowderDefaultBField, "1.5");
    SetFieldText(d, kPowderDegreesField, "10");
    ClickRadiation(d, 1);
    // Read after the click to see that choosing the second button has put the first one off.
    afterClick = RadiationButtons(d);
    PressOk(d);
  });
  EXPECT_EQ(1, result);
  EXPECT_EQ((std::vector<bool>{false, true, false, false, false}), afterClick);
  EXPECT_EQ(0, PowderSettings.PowderOutputType);
  EXPECT_EQ(0, PowderSettings.PowderGraphType);
  EXPECT_EQ(1, PowderSettings.PowderScaling);
  EXPECT_EQ(0, PowderSettings.PowderIndexGraph);
  EXPECT_DOUBLE_EQ(0.02, PowderSettings.PowderVerticalScale);
  EXPECT_DOUBLE_EQ(80.5, PowderSettings.PowderTwoThetaMax);
  EXPECT_DOUBLE_EQ(0.15, PowderSettings.PowderFwhm);
  EXPECT_DOUBLE_EQ(1.5, PatternSettings.DefaultTemperatureFactor);
  EXPECT_DOUBLE_EQ(10.0, PowderSettings.PowderDegreesPerInch);
  EXPECT_EQ(1, PowderSettings.PowderRadiationMode);
  // Radiation 1 takes the two K-alpha lines of the tube separately, the second at half the
  // strength of the first.
  EXPECT_DOUBLE_EQ(1.54051, PowderSettings.PowderWavelengths[0]);
  EXPECT_DOUBLE_EQ(1.54433, PowderSettings.PowderWavelengths[1]);
  EXPECT_EQ(2, PowderSettings.PowderWavelengthCount);
  EXPECT_DOUBLE_EQ(0.5, PowderSettings.PowderSecondLineRatio);
}

// A handler that merely toggled the button would turn it off here and leave no radiation selected.
TEST_F(PowderDialogTest, ClickingTheSelectedRadiationLeavesItOn) {
  std::vector<bool> buttons;
  Run([&](Cpowder& d) {
    ClickRadiation(d, 0);
    buttons = RadiationButtons(d);
    PressOk(d);
  });
  EXPECT_EQ((std::vector<bool>{true, false, false, false, false}), buttons);
  EXPECT_EQ(0, PowderSettings.PowderRadiationMode);
  EXPECT_NEAR(1.54178, PowderSettings.PowderWavelengths[0], 5e-6);
}

// The dialog accepts OK, and the refusal follows from the options. The typed width of 0.9 is not
// stored, yet the chosen set 1 stays current.
TEST_F(PowderDialogTest, TransformedAtomsBeforeAnyTransformationAreRefused) {
  const int result = Run(
      [&](Cpowder& d) {
        SelectRadio(d, kPowderWhichAtomsRadio, 1);
        SetFieldText(d, kPowderFwhmField, "0.9");
        PressOk(d);
      },
      [&] { seam.ExpectMessage("No transformed atoms - cannot do diffraction", "Message"); });
  EXPECT_EQ(0, result);
  EXPECT_EQ(1, ModelState.CurrentSet);
  EXPECT_DOUBLE_EQ(0.2, PowderSettings.PowderFwhm);
}

TEST_F(PowderDialogTest, ThePowderCommandRunsTheRealDialog) {
  // The calculation that follows the dialog needs the scattering factors, which are looked up in
  // the program folder.
  UseProgramFolder(SourceDataFolder());
  bool shown = false;
  // Scripted and registered by hand because Run would call the options directly, while here the
  // powder command has to reach the dialog itself.
  seam.ExpectRealDialog(kPowderDialogName);
  RegisterPlayedDialog<Cpowder>(kPowderDialog, ShowPowderDialog, [&](Cpowder& dialog) {
    shown = true;
    PressOk(dialog);
  });
  EXPECT_EQ(0, PreparePowderPattern(nullptr));  // a graph: nothing written
  EXPECT_TRUE(shown);
  // Up to 60 degrees h2+k2+l2 stays below (2 * 5.6402 * sin 30 / 1.54178) squared, about 13.4. The
  // face-centred cell allows 3, 4, 8, 11 and 12 below that, hence five reflections.
  EXPECT_EQ(5, ModelState.ReflectionCounts[0]);

  // The program's own registration puts a runner under the same key.
  kx::ClearDialogRegistry();
  RegisterPowderDialog();
  // The registry was cleared first, so the runner found here cannot be the one played above.
  EXPECT_NE(nullptr, kx::detail::FindRunnerAs<kx::DialogKey<PowderDialogMembers>::Runner>(kPowderDialogName));
}

}  // namespace
