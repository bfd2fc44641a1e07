// The main window with two structures to draw patterns of: rock salt as the
// input structure, caesium chloride as the transformed one, and the
// scattering-factor table in the program folder.
#pragma once

#include <cstring>

#include <wx/dialog.h>

#include "app/factory_defaults.h"
#include "diffraction/precession_drawing.h"
#include "diffraction/scattering_factors.h"
#include "model/unit_cell_atoms.h"
#include "tests/diffraction/diffraction_support.h"
#include "tests/mainwin/gui/main_window_fixture.h"

namespace kxtest {

class PatternCommandTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    folder.Write("SCATFAC.DAT", ReadWholeFile(SourceDataFolder() + "/SCATFAC.DAT"));
    UseProgramFolder(folder.path());
    std::strcpy(ModelState.Title, "Rock salt");
    ClearPrecessionCache();
    BuildNaCl(0);
    BuildStructure(1, {4.123, 4.123, 4.123, 90, 90, 90}, "Pm-3m",
                   {{"Cs", {0, 0, 0}, {{55, 1.0}}, 6, 1.0}, {"Cl", {0.5, 0.5, 0.5}, {{17, 1.0}}, 6, 1.0}});
    ModelState.CurrentSet = 0;
  }
  void TearDown() override {
    ClearPrecessionCache();
    ReleaseScatteringFactors();
    ReleaseUnitCellAtoms();
    MainWindowTest::TearDown();
  }

  // Gives the main window's command `id` for structure `set`; the pattern's
  // options dialog (`dialogName`, titled `title`) is answered with OK or
  // Cancel.
  void RunPatternCommand(int set, int id, const char* dialogName, const wxString& title,
                         bool ok = true) {
    ModelState.CurrentSet = set;
    seam.ExpectRealDialog(dialogName);
    player.Expect(title, [ok](wxDialog& d) {
      if (ok) {
        EXPECT_TRUE(PressOk(d));
      } else {
        EXPECT_TRUE(PressCancel(d));
      }
    });
    Command(frame, id);
    Settle();
  }

  // The places of the pattern windows (slots 3 to 8) side by side and the
  // window and output settings at their defaults, as the tests of the
  // windows' output items want them before they Open() the main window.
  static void PlaceWindowsForOutput() {
    for (int r = 3; r <= 8; ++r) {
      const int32_t rect[5] = {40 + 30 * r, 40, 500, 400, 0};
      std::memcpy(ModelState.ChildWindowRects[r], rect, sizeof rect);
    }
    SetWindowAndOutputDefaults();
  }

  // The window open in child slot `slot`, or null.
  wxFrame* ChildFrame(int slot) {
    if (!frame->ChildOpenFlags[slot]) return nullptr;
    return dynamic_cast<wxFrame*>(frame->ChildWindows[slot]);
  }

  // Paints the window now.
  static void Paint(wxWindow* window) {
    window->Refresh();
    window->Update();
    Settle();
  }

  TempDir folder;
  MainFrame* frame = nullptr;
};

}  // namespace kxtest
