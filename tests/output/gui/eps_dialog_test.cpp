// The "EPS File Output" dialog driven as a user would: what it shows of the
// stored settings, the units radio box, "Settings...", and what OK stores
// and writes.
#include "output/gui/eps_dialog.h"

#include <wx/checkbox.h>
#include <wx/radiobox.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "app/base/dialog_registry.h"
#include "app/base/output_settings.h"
#include "app/factory_defaults.h"
#include "output/eps_writer.h"
#include "output/postscript_emitter.h"
#include "tests/support/dialog_harness.h"

namespace {

using namespace kxtest;

constexpr char kEpsName[] = "STR_OUTPUT_POSTSCRIPT";

void MarkPicture(PostScriptEmitter& ps, int kind, int width, int height) {
  ps.ComposeLine("%% picture %d %d %d", kind, width, height);
  ps.EmitPostScriptLine();
}

// Does nothing unless the environment variable names a folder, so ordinary runs need no capture
// tool.
void Screenshot(wxWindow& window, const char* name) {
  const char* folder = std::getenv("KX_SCREENSHOT_DIR");
  if (!folder) return;
  // Twenty rounds of at least 10 ms let pending paint events be handled before the capture;
  // without them the picture could show a half-drawn window.
  for (int i = 0; i < 20; ++i) {
    window.Update();
    wxYield();
    wxMilliSleep(10);
  }
  const std::string command = std::string("import -window root '") + folder + "/" + name + "'";
  if (std::system(command.c_str()) != 0) ADD_FAILURE() << "no screenshot: " << command;
}

class EpsDialogTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    SetWindowAndOutputDefaults();
  }
  void TearDown() override {
    // A registered handler may hold references to locals of its test, so it must be removed before
    // another test can open that dialog.
    kx::ClearDialogRegistry();
    SetPostScriptFilePrinter(nullptr);
    DialogTest::TearDown();
  }
  // Runs the dialog; `expect` queues what the seam sees after the dialog opens.
  int Run(const std::function<void(Cpostsc&)>& user, const std::function<void()>& expect = {}) {
    Cpostsc dialog;
    seam.ExpectRealDialog(kEpsName);
    if (expect) expect();
    return RunModal(
        dialog,
        [&] { return RunPostScriptOutput(dialog, 0, 1, nullptr, "Powder Diffraction", MarkPicture); },
        [&] { user(dialog); });
  }
  // A missing control gives -1, which matches no entry, so the comparison fails instead of the
  // test crashing.
  static int Radio(wxWindow& window, int id) {
    auto* radio = Control<wxRadioBox>(window, id);
    return radio ? radio->GetSelection() : -1;
  }
  static bool Checked(wxWindow& window, int id) {
    auto* box = Control<wxCheckBox>(window, id);
    return box && box->GetValue();
  }
  // Picks a units entry as a click does: the selection, then its event.
  static void PickUnits(wxWindow& window, int index) {
    auto* radio = Control<wxRadioBox>(window, kEpsUnitsRadioId);
    if (!radio) return;
    // In wxWidgets, SetSelection sends no event. Without the one built below, the dialog would not
    // hear of the new unit and its fields would keep their old numbers.
    radio->SetSelection(index);
    wxCommandEvent picked(wxEVT_RADIOBOX, kEpsUnitsRadioId);
    picked.SetInt(index);
    picked.SetEventObject(radio);
    radio->ProcessWindowEvent(picked);
  }

  TempDir dir;
};

TEST_F(EpsDialogTest, OpensOnTheStoredSettingsWithTheBitmapControlsHidden) {
  GraphicsOutputSettings& o = OutputSettings;
  // This resolution and the destination below are out of range on purpose, so that opening the
  // dialog has to correct both.
  o.PostScriptResolution = 40.0;
  o.EpsDestination = 2;
  o.EpsArea = 1;
  o.EpsPortrait = 0;
  o.EpsBlackAndWhite = 0;
  o.EpsBackground = 1;
  o.OutputUnits = 1;
  o.EpsSizeAcross = 4.0;
  o.EpsSizeDown = 3.0;
  o.EpsOffsetAcross = 0.5;
  // Copied before the dialog opens, so it holds none of the corrections. That is why the
  // resolution and destination are compared with fixed values at the end and the rest with this
  // copy.
  const GraphicsOutputSettings before = o;
  EXPECT_EQ(0, Run([&](Cpostsc& d) {
    EXPECT_EQ("EPS File Output - Powder Diffraction", d.GetTitle());
    EXPECT_EQ(0, Radio(d, kEpsDestinationRadioId));
    EXPECT_EQ("Printer", Control<wxRadioBox>(d, kEpsDestinationRadioId)->GetString(0));
    EXPECT_EQ(1, Radio(d, kEpsOutputTypeRadioId));
    EXPECT_EQ(1, Radio(d, kEpsOrientationRadioId));
    EXPECT_EQ(0, Radio(d, kEpsUnitsRadioId));
    EXPECT_TRUE(Checked(d, kEpsColorCheckId));
    EXPECT_TRUE(Checked(d, kEpsBackgroundCheckId));
    EXPECT_FALSE(Checked(d, kEpsPreviewCheckId));
    // Dots at the corrected 300 per inch: 4, 3 and 0.5 inches become 1200, 900 and 150. Cutting at
    // the point leaves the number of decimals open.
    EXPECT_EQ("1200", FieldText(d, kEpsSizeAcrossFieldId).BeforeFirst('.'));
    EXPECT_EQ("900", FieldText(d, kEpsSizeDownFieldId).BeforeFirst('.'));
    EXPECT_EQ("150", FieldText(d, kEpsOffsetAcrossFieldId).BeforeFirst('.'));
    // The bitmap controls must exist but stay hidden, as each is looked up and asked for its
    // state.
    for (int id : {kEpsMemoryLabelId, kEpsMemoryFieldId, kEpsBitmapNoteId}) {
      EXPECT_FALSE(d.FindWindow(id)->IsShown()) << id;
    }
    Screenshot(d, "eps_dialog.png");
    EXPECT_TRUE(PressCancel(d));
  }));
  // Cancel stores nothing of the dialog; the opening guards stay.
  EXPECT_DOUBLE_EQ(300.0, o.PostScriptResolution);
  EXPECT_EQ(0, o.EpsDestination);
  EXPECT_EQ(before.EpsPortrait, o.EpsPortrait);
  EXPECT_DOUBLE_EQ(before.EpsSizeAcross, o.EpsSizeAcross);
  EXPECT_TRUE(seam.fileRequests.empty());
}

TEST_F(EpsDialogTest, CentimetresTypedAreStoredInInchesAndTheFileIsWritten) {
  GraphicsOutputSettings& o = OutputSettings;
  o.OutputUnits = 2;
  o.EpsArea = 0;
  const std::string path = dir.File("out.eps");
  EXPECT_EQ(1, Run([&](Cpostsc& d) {
    PickUnits(d, 2);
    // The shown 4 inches turn into 4 * 2.54 = 10.16 at once, before anything is stored.
    EXPECT_EQ("10.16", FieldText(d, kEpsSizeAcrossFieldId).Left(5));
    SetFieldText(d, kEpsSizeDownFieldId, "10.16");
    SelectRadio(d, kEpsDestinationRadioId, 1);
    SelectRadio(d, kEpsOutputTypeRadioId, 1);
    // Entry 0 is portrait, which is stored as 1.
    SelectRadio(d, kEpsOrientationRadioId, 0);
    SetCheck(d, kEpsColorCheckId, false);
    EXPECT_TRUE(PressOk(d));
  }, [&] { seam.ExpectSaveFile(path); }));
  // The sizes pass through field text and a division by 2.54, so they are compared with a
  // tolerance.
  EXPECT_NEAR(4.0, o.EpsSizeDown, 1e-9);
  EXPECT_NEAR(4.0, o.EpsSizeAcross, 1e-9);
  EXPECT_EQ(3, o.OutputUnits);
  EXPECT_EQ(1, o.EpsDestination);
  EXPECT_EQ(1, o.EpsPortrait);
  EXPECT_EQ(1, o.EpsBlackAndWhite);
  const std::string text = ReadWholeFile(path);
  // Shows that the file is laid out from the values just stored: 4 inches are 288 points, from 18
  // to 306 and from 756 down to 468.
  EXPECT_NE(std::string::npos, text.find("%%BoundingBox: 18 468 306 756\n"));
  EXPECT_NE(std::string::npos, text.find("% picture 1 1200 1200\n"));
}

TEST_F(EpsDialogTest, SettingsChangeTheResolutionThatTheShownDotsAreStoredWith) {
  GraphicsOutputSettings& o = OutputSettings;
  o.OutputUnits = 1;
  o.EpsDestination = 1;
  int settingsRuns = 0;
  // Takes the place of the settings dialog and changes the resolution while the EPS dialog is
  // still open.
  kx::RegisterDialog("STR_OUTPUT_PSSET", [&](kx::WindowHandle parent) {
    ++settingsRuns;
    EXPECT_NE(nullptr, parent);
    OutputSettings.PostScriptResolution = 600.0;
    return 1;
  });
  EXPECT_EQ(1, Run([&](Cpostsc& d) {
    // Typed before the settings open, to show that the text survives them: the number stays 1200
    // and only its meaning changes.
    SetFieldText(d, kEpsSizeAcrossFieldId, "1200");
    PressButton(d, kEpsSettingsButtonId);
    EXPECT_EQ("1200", FieldText(d, kEpsSizeAcrossFieldId));
    EXPECT_TRUE(PressOk(d));
  }, [&] {
    seam.ExpectSaveFile(dir.File("dots.eps"));
  }));
  EXPECT_EQ(1, settingsRuns);
  // 1200 dots are divided by the new 600, not by the resolution in force when they were typed,
  // which would have given a different size.
  EXPECT_DOUBLE_EQ(2.0, o.EpsSizeAcross);
  EXPECT_DOUBLE_EQ(600.0, o.PostScriptResolution);
}

}  // namespace
