// GSAS and FullProf files as a user meets them: the drawxtl GSAS example
// imported from the start window with Stishovite picked in the phase list,
// a three-phase FullProf file with its second phase picked, and rock salt
// exported from the main window to both formats and imported back. With
// KX_SCREENSHOT_DIR set the phase list and the main window after each
// import are saved there as pictures.
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/modalhook.h>
#include <wx/utils.h>

#include "app/base/gui/program_gui_state.h"
#include "app/base/program_state.h"
#include "app/base/text_utils.h"
#include "app/base/window_handles.h"
#include "app/gui/init_frame.h"
#include "app/gui/my_app.h"
#include "formats/export_framework.h"
#include "formats/gui/register_file_dialogs.h"
#include "formats/import_framework.h"
#include "mainwin/gui/main_frame.h"
#include "mainwin/gui/main_panel.h"
#include "model/structure.h"
#include "tests/support/dialog_harness.h"
#include "tests/support/gui_testing.h"
#include "tests/support/shell_user.h"

namespace {

// The tests send these numbers as menu commands straight to the main frame, so each must equal the
// id its menu item has there.
constexpr int kExportGsasItemId = 18875;
constexpr int kExportFullprofItemId = 18881;
constexpr int kCloseItemId = 18817;

// The user answers Yes to every question but saving.
class GsasFullprofUserTest : public kxtest::ShellUserTest {
 protected:
  GsasFullprofUserTest() { user.questionAnswer = kx::Answer::Yes; }

  // Callers check TheMainFrame() for null first, as it is used here unchecked. Settling the
  // display lets pending window work finish before the next import starts.
  static void CloseMainWindow() {
    wxCommandEvent close(wxEVT_MENU, kCloseItemId);
    TheMainFrame()->ProcessWindowEvent(close);
    kxtest::SettleDisplay();
  }
};

TEST_F(GsasFullprofUserTest, StishoviteFromTheGsasExampleAndTheSecondFullprofPhase) {
  // The line counts from 0, so 2 picks the third row, "  3   Stishovite".
  presser.listLine = 2;
  ImportFromStartWindow(kImportGsas, kxtest::Fixture("gsas/gsas_test.exp"));
  ASSERT_NE(nullptr, TheMainFrame()) << Seen();
  EXPECT_EQ("Import GSAS File", user.fileTitles.back());
  EXPECT_EQ((std::vector<std::string>{"  1   Diaspore", "  2   Phase Egg AlSiO3(OH)", "  3   Stishovite"}),
            presser.listed);
  Screenshot("gsas-stishovite");
  EXPECT_EQ("Stishovite", FieldText(ModelState.Title, sizeof ModelState.Title));
  const std::vector<std::string> atoms = AtomList();
  ASSERT_EQ(2u, atoms.size()) << Seen();
  // A find result of 0 means the row begins with this text, so whatever follows the coordinates is
  // left unchecked.
  EXPECT_EQ(0u, atoms[1].find("     2 O        8   0.30610   0.30610   0.00000")) << atoms[1];
  CloseMainWindow();

  presser.listLine = 1;
  ImportFromStartWindow(kImportFullProf, kxtest::Fixture("fullprof/three_phases.pcr"));
  ASSERT_NE(nullptr, TheMainFrame()) << Seen();
  EXPECT_EQ((std::vector<std::string>{"  1   Phase_1", "  2   Phase_2", "  3   Phase_3"}), presser.listed);
  Screenshot("fullprof-quartz");
  EXPECT_EQ("P 32 2 1", FieldText(Structures[0].HMSymbol, sizeof Structures[0].HMSymbol));
  ASSERT_EQ(2u, AtomList().size());
  EXPECT_EQ(0u, AtomList()[0].find("     1 SI1     14   0.46970   0.00000   0.00000")) << AtomList()[0];
  CloseMainWindow();
}

TEST_F(GsasFullprofUserTest, RockSaltExportedToBothFormatsAndImportedBack) {
  // -1 is no row index, so unlike the test above this one names no phase to pick.
  presser.listLine = -1;
  // The code serves twice: it selects the format to import back and marks the FullProf case, which
  // needs a head around the exported block.
  struct Case {
    int item;
    int32_t code;
    const char* name;
    const char* title;
  } cases[] = {{kExportGsasItemId, kImportGsas, "rocksalt.exp", "Write a GSAS File"},
               {kExportFullprofItemId, kImportFullProf, "rocksalt.pcr", "Write a FULLPROF File"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ImportFromStartWindow(kImportCif, std::string(KX_SOURCE_DIR) + "/data/samples/rocksalt.cif");
    ASSERT_NE(nullptr, TheMainFrame()) << Seen();
    // Kept as the reference: these rows come from the CIF file, and the rows read back are
    // compared with them.
    const std::vector<std::string> atoms = AtomList();
    const std::string path = dir.File(c.name);
    std::string written;
    if (c.code == kImportFullProf) {
      // The block goes into a control file after its head.
      user.files.push_back(dir.File("block.pcr"));
    } else {
      user.files.push_back(path);
    }
    // Drops the messages of the CIF import, so that front() below is the first one the export
    // shows.
    user.shown.clear();
    wxCommandEvent exportItem(wxEVT_MENU, c.item);
    TheMainFrame()->ProcessWindowEvent(exportItem);
    kxtest::SettleDisplay();
    EXPECT_EQ(c.title, user.fileTitles.back()) << Seen();
    ASSERT_FALSE(user.shown.empty());
    EXPECT_EQ(kRefinementExportNote, user.shown.front());
    if (c.code == kImportFullProf) {
      // The head ends with a line break, so the block appended to it starts on its own line. The
      // joined text goes to c.name, the same file that path points to.
      const std::string head =
          "COMM rock salt\n   0   0   1   0   0   0   0   0   0   0   0   0   0   0   0   0   0\n"
          "0 0 1 1 1 0 0 0 1 1 0 0 1 4 2 0 0\n1.5406 1.5444 0.5 60.0 5.0 0.0 0.0 50.0 0.0\n"
          "20 0.01 1.00 1.00 1.00 1.00 10.0 0.1 100.0 0 0\n0\n0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0\n"
          "0.0 0.0 0.0 0.0 0.0 0.0\n0.0 0.0 0.0 0.0 0.0 0.0\n";
      dir.Write(c.name, head + kxtest::ReadWholeFile(dir.File("block.pcr")));
    }
    // For GSAS this proves that the export wrote the file itself; for FullProf the file is the one
    // joined above.
    ASSERT_TRUE(std::filesystem::exists(path));
    CloseMainWindow();

    ImportFromStartWindow(c.code, path);
    ASSERT_NE(nullptr, TheMainFrame()) << Seen();
    Screenshot(std::string("rocksalt-back-") + (c.code == kImportGsas ? "gsas" : "fullprof"));
    const std::vector<std::string> back = AtomList();
    ASSERT_EQ(atoms.size(), back.size());
    // The first 47 characters hold number, label, type and the three coordinates: in "     1 SI1
    // 14   0.46970   0.00000   0.00000" the number ends at column 6, the type at 17 and the
    // coordinates at 27, 37 and 47. Later columns may differ after the round trip.
    for (std::size_t i = 0; i < atoms.size(); ++i) EXPECT_EQ(atoms[i].substr(0, 47), back[i].substr(0, 47));
    EXPECT_EQ("F m -3 m", FieldText(Structures[0].HMSymbol, sizeof Structures[0].HMSymbol));
    // Occupancy lies outside the 47 characters compared above, so it is checked in the model, with
    // room for rounding in the written text.
    EXPECT_NEAR(1.0, inat[0][0].Occupants[0].Occupancy, 1e-4);
    CloseMainWindow();
  }
}

}  // namespace
