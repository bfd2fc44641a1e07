// The Transform command as a new user meets it: the rock-salt sample
// imported, the panel's Transform, "F -> P" from the standard matrices, P 1
// given to the new cell through "Transformed Cell Symmetry", and the listing
// window that opens. With KX_SCREENSHOT_DIR set the listing window is saved
// there as a picture.
#include <wx/choice.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstring>
#include <string>

#include "app/base/gui/text_frame.h"
#include "app/base/window_slots.h"
#include "formats/cif_reader.h"
#include "tests/mainwin/gui/main_window_fixture.h"
#include "tests/support/shell_user.h"
#include "transform/gui/transform_dialog.h"
#include "transform/transform_run.h"

namespace {

using namespace kxtest;

class TransformUserTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    InitImportFormats();
    ASSERT_EQ(1, ImportCifFile(KX_SOURCE_DIR "/data/samples/rocksalt.cif"));
    seam.Clear();
    std::snprintf(ProgramState.DataFileName, sizeof ProgramState.DataFileName, "%s", "rocksalt.kxo");
    std::snprintf(ProgramState.DataFilePath, sizeof ProgramState.DataFilePath, "%s",
                  dir.File("rocksalt.kxo").c_str());
    const int32_t rect[5] = {80, 60, 620, 460, 0};
    std::memcpy(ModelState.ChildWindowRects[0], rect, sizeof rect);
    frame = Open();
  }
  TempDir dir;
  MainFrame* frame = nullptr;
};

TEST_F(TransformUserTest, RockSaltFToPInP1ShowsItsListing) {
  seam.ExpectRealDialog(kTransformDialogName);
  player.Expect("Transform", [this](wxDialog& d) {
    auto* standard = Control<wxChoice>(d, kTransformStandardChoice);
    const int fToP = standard->FindString("F -> P");
    ASSERT_GE(fToP, 0);
    seam.ExpectQuestion("Do you want to replace the current matrix with F -> P          ?", "",
                        kx::MessageStyle::OkCancel, kx::Answer::Ok);
    standard->SetSelection(fToP);
    wxCommandEvent pick(wxEVT_CHOICE, kTransformStandardChoice);
    pick.SetEventObject(standard);
    pick.SetInt(fToP);
    standard->ProcessWindowEvent(pick);
    seam.ExpectRealDialog("SYMMETRY");
    player.Expect("Symmetry Option", [](wxDialog& o) { EXPECT_TRUE(PressOk(o)); });
    seam.ExpectRealDialog("SPACEGROUP");
    player.Expect("Space Group Symmetry", [](wxDialog& s) {
      SetFieldText(s, 6010, "P 1");
      EXPECT_TRUE(PressOk(s));
    });
    // Record 1 has the cubic axes of the sample.
    seam.ExpectMessage("Warning: space group does not match axis type", "Message");
    PressButton(d, kTransformSymmetryButton);
    EXPECT_EQ("Symmetry - Space group: P 1", Control<wxStaticText>(d, kTransformSymmetryLine)->GetLabelText());
    EXPECT_TRUE(PressOk(d));
  });
  wxCommandEvent click(wxEVT_BUTTON, kTransformButtonId);
  click.SetEventObject(frame->panel);
  frame->panel->ProcessWindowEvent(click);
  Settle();
  seam.VerifyDone();

  auto* window = dynamic_cast<TextFrame*>(frame->ChildWindows[kTransformListingSlot]);
  ASSERT_NE(nullptr, window);
  ASSERT_TRUE(frame->ChildOpenFlags[kTransformListingSlot]);
  EXPECT_EQ("KELVRIX - Transformed Data", window->GetTitle());
  EXPECT_TRUE(window->IsShown());
  const std::string shown = window->Text()->GetValue().utf8_string();
  EXPECT_NE(std::string::npos, shown.find("vol. ratio =   0.25")) << shown;
  EXPECT_NE(std::string::npos, shown.find("Symmetry-unique atoms in new unit cell"));
  EXPECT_EQ(2, ModelState.TransformedAtomCount);
  // The text is where the window shows it: the control fills the window
  // below the menu bar and starts at the first line.
  const wxSize client = window->GetClientSize();
  const wxRect text = window->Text()->GetRect();
  EXPECT_EQ(client.GetWidth(), text.GetWidth());
  EXPECT_EQ(client.GetHeight(), text.GetHeight());
  EXPECT_EQ(0, window->Text()->GetInsertionPoint());
  window->Raise();
  ScreenshotOf(window, "transformed-data-listing");
  window->Text()->ShowPosition(window->Text()->GetLastPosition());
  ScreenshotOf(window, "transformed-data-listing-end");
}

}  // namespace
