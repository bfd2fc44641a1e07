// The panel's Transform button with the real transformation dialog: the
// listing window it opens, and reloads on the next run.
#include <wx/menu.h>
#include <wx/textctrl.h>

#include <cstring>
#include <string>

#include "app/base/gui/text_frame.h"
#include "app/base/window_slots.h"
#include "model/unit_cell_atoms.h"
#include "tests/diffraction/diffraction_support.h"
#include "tests/mainwin/gui/main_window_fixture.h"
#include "transform/gui/transform_dialog.h"
#include "transform/transform_run.h"
#include "transform/transform_settings.h"

namespace {

using namespace kxtest;

// Clicks the panel's Transform button and checks the state and the listing window that result.
// SetUp fills two structure records, the file names and an F to P matrix before it opens the
// frame. RunWithOk queues the real dialog and the OK for it before the click, because the modal
// run is over by the time ClickTransform returns; Listing then finds the text window through the
// frame's slot.
class TransformCommandTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    std::strcpy(ProgramState.DataFileName, "salt.kxo");
    std::strcpy(ProgramState.DataFilePath, dir.File("salt.kxo").c_str());
    BuildNaCl(0);
    BuildStructure(1, {5.0, 5.1, 5.2, 91, 92, 93}, "P1", {});
    ModelState.CurrentSet = 0;
    ModelState.ApplyTo = 2;
    ModelState.TransformTolerance = 0.01;
    ApplyStandardMatrix(7);  // F -> P
    const int32_t rect[5] = {60, 60, 560, 420, 0};
    std::memcpy(ModelState.ChildWindowRects[0], rect, sizeof rect);
    frame = Open();
  }
  void TearDown() override {
    ReleaseUnitCellAtoms();
    MainWindowTest::TearDown();
  }
  void ClickTransform() {
    wxWindow* button = frame->panel->FindWindow(kTransformButtonId);
    ASSERT_NE(nullptr, button);
    EXPECT_TRUE(button->IsEnabled());
    wxCommandEvent click(wxEVT_BUTTON, kTransformButtonId);
    click.SetEventObject(button);
    button->ProcessWindowEvent(click);
    Settle();
  }
  void RunWithOk() {
    seam.ExpectRealDialog(kTransformDialogName);
    player.Expect("Transform", [](wxDialog& d) { EXPECT_TRUE(PressOk(d)); });
    ClickTransform();
    seam.VerifyDone();
  }
  TextFrame* Listing() {
    // The open flag decides whether the slot counts; a window of another type also gives null.
    return frame->ChildOpenFlags[kTransformListingSlot]
               ? dynamic_cast<TextFrame*>(frame->ChildWindows[kTransformListingSlot])
               : nullptr;
  }
  static std::string Shown(TextFrame* window) {
    for (wxWindow* child : window->GetChildren())
      if (auto* text = dynamic_cast<wxTextCtrl*>(child)) return text->GetValue().ToStdString();
    return {};
  }
  TempDir dir;
  MainFrame* frame = nullptr;
};

TEST_F(TransformCommandTest, CancelMarksModifiedAndOpensNothing) {
  ProgramState.ModifiedFlag = 0;
  // A prepared Cancel stands in for the dialog here, so no real one is shown.
  seam.ExpectDialog(kTransformDialogName, wxID_CANCEL);
  ClickTransform();
  seam.VerifyDone();
  EXPECT_EQ(1, ProgramState.ModifiedFlag);
  EXPECT_EQ(nullptr, Listing());
  EXPECT_EQ(0, ModelState.TransformedAtomCount);
}

TEST_F(TransformCommandTest, TheFirstRunOpensTheListingAndTheSecondReloadsIt) {
  RunWithOk();
  TextFrame* window = Listing();
  ASSERT_NE(nullptr, window);
  EXPECT_EQ("KELVRIX - Transformed Data", window->GetTitle());
  EXPECT_EQ(frame, window->GetParent());
  // The listing takes its name from the data file, with kxd in place of kxo.
  EXPECT_EQ(dir.File("salt.kxd"), TransformState.TransformListingPath);
  // A face-centred cell holds four lattice points, so the primitive cell has 1/4 of its volume.
  EXPECT_NE(std::string::npos, Shown(window).find("vol. ratio =   0.25"));
  EXPECT_EQ(2, ModelState.TransformedAtomCount);
  // Menu items get their enabled state from update events, so these are sent before the state is
  // read.
  frame->windowMenu->UpdateUI(frame);
  EXPECT_TRUE(frame->windowMenu->IsEnabled(18805));

  // The second run, with the unit matrix, goes into the same window.
  ApplyStandardMatrix(0);
  RunWithOk();
  EXPECT_EQ(window, Listing());
  EXPECT_NE(std::string::npos, Shown(window).find("vol. ratio =   1.00"));
  // The old ratio must be gone: the second listing replaces the text and is not appended to it.
  EXPECT_EQ(std::string::npos, Shown(window).find("vol. ratio =   0.25"));
}

}  // namespace
