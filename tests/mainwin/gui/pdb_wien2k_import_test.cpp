// A PDB file and a WIEN2k struct file imported as a user imports them: the
// format picked in the start window's list and Import pressed, the options
// and the file chosen, the conversion question answered; the structure then
// shows in the main window. With KX_SCREENSHOT_DIR set, the screen is saved
// there after each import (import -window root), for a look at the window.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <wx/choice.h>
#include <wx/listbox.h>

#include "app/base/gui/program_gui_state.h"
#include "app/base/window_handles.h"
#include "app/gui/init_frame.h"
#include "app/gui/my_app.h"
#include "mainwin/gui/main_frame.h"
#include "mainwin/gui/main_panel.h"
#include "model/structure.h"
#include "tests/support/dialog_harness.h"
#include "tests/support/shell_user.h"
#include "tests/support/shell_windows.h"

namespace {

class PdbWien2kImportTest : public kxtest::DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    ResetProgramGuiState();
    // The file dialogs move into the data folder, which goes with the test.
    oldFolder_ = std::filesystem::current_path();
    kxtest::SetUpStartupDefaults(dir_.path());
    CreateStartWindow();
    kxtest::SettleDisplay();
  }

  void TearDown() override {
    kxtest::DestroyShellWindows();
    ResetProgramGuiState();
    std::filesystem::current_path(oldFolder_);
    DialogTest::TearDown();
  }

  static void Send(wxWindow* window, wxEventType type, int id) { kxtest::SendCommand(window, type, id); }

  static void Screenshot(const char* name) {
    const char* folder = std::getenv("KX_SCREENSHOT_DIR");
    if (!folder || !*folder) return;
    kxtest::SettleDisplay();
    const std::string command =
        std::string("import -window root '") + folder + "/" + name + ".png' 2>/dev/null";
    EXPECT_EQ(0, std::system(command.c_str()));
  }

  // Picks the start window's list entry `label` and presses Import.
  void ImportFromStartWindow(const char* label) {
    wxChoice* list = StartWindow->Panel->ImportChoice;
    const int index = list->FindString(label);
    ASSERT_NE(wxNOT_FOUND, index) << label;
    list->SetSelection(index);
    Send(StartWindow->FindWindow(kImportButtonId), wxEVT_BUTTON, kImportButtonId);
  }

  std::filesystem::path oldFolder_;
  kxtest::TempDir dir_;
};

TEST_F(PdbWien2kImportTest, APdbFileAndAStructFileShowInTheMainWindow) {
  seam.ExpectDialog("IMPGEN", 1);
  seam.ExpectOpenFile(kxtest::Fixture("pdb/3al1.pdb"));
  seam.ExpectMessage("Atoms in alternate locations found - accepted only those designated 'A'",
                     "Message");
  seam.ExpectMessage("Unit-cell not found - Cartesian axes will be used", "Message");
  seam.ExpectMessage("Warning: space group does not match axis type", "Message");
  seam.ExpectQuestion("Set up transformation matrix for Cartesian-crystal conversion?", "",
                      kx::MessageStyle::YesNo, kx::Answer::Yes);
  ImportFromStartWindow("PDB");
  seam.VerifyDone();
  MainFrame* frame = TheMainFrame();
  ASSERT_NE(nullptr, frame);
  frame->Raise();
  wxListBox* atoms = frame->panel->atomList;
  ASSERT_NE(nullptr, atoms);
  EXPECT_EQ(488u, atoms->GetCount());
  EXPECT_EQ("3AL1 STRUCTURAL PROTEIN                      26-OCT-98", std::string(ModelState.Title));
  EXPECT_STREQ("P-1", Structures[1].HMSymbol);
  Screenshot("pdb_3al1");

  // The struct file through the main window's Import submenu.
  ProgramState.ModifiedFlag = 0;
  seam.ExpectDialog("IMPGEN", 1);
  seam.ExpectOpenFile(kxtest::Fixture("wien2k/Cr3Si.struct"));
  Send(frame, wxEVT_MENU, 18847);
  seam.VerifyDone();
  frame = TheMainFrame();
  ASSERT_NE(nullptr, frame);
  EXPECT_EQ(2u, frame->panel->atomList->GetCount());
  EXPECT_STREQ("Pm-3n", Structures[0].HMSymbol);
  EXPECT_NEAR(4.559002, Structures[0].Cell[0], 1e-6);
  Screenshot("wien2k_cr3si");
}

}  // namespace
