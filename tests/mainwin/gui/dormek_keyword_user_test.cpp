// DORMEK and keyword atom-list files, zeolite data sheets, American
// Mineralogist entries and XTLVIEW files as a user meets them: each imported from the start window (the zeolite sheet is offered
// only there), the keyword-list structure exported from the main window's
// File > Export File > Kestovarnik, the main window closed, and the file
// imported back from the start window. With KX_SCREENSHOT_DIR set the
// dialogs and the main window after each import are saved there as
// pictures.
#include <filesystem>
#include <string>
#include <vector>

#include "app/base/program_state.h"
#include "formats/export_framework.h"
#include "formats/import_framework.h"
#include "mainwin/gui/main_frame.h"
#include "model/structure.h"
#include "tests/support/gui_testing.h"
#include "tests/support/shell_user.h"

namespace {

// Each test imports a fixture through the start window and then reads the outcome from the global
// model: Structures[0] for the symmetry, ModelState for the title and AtomList() for the atom
// rows. The recorded user (file titles, messages shown, dialogs met) tells how the import went.
// CloseMainWindow has to end each import, because ImportFromStartWindow is meant to begin with no
// main window open. The last test goes round the full loop twice, comparing what it read before
// the export with what comes back.
constexpr int kExportKeywordListItemId = 18882;
constexpr int kCloseItemId = 18817;

class DormekKeywordUserTest : public kxtest::ShellUserTest {
 protected:
  void SetUpMoreDefaults() override { ProgramState.DialogBorder = 2; }

  // Sends the menu event straight to the frame and lets Settle() work off what is pending before
  // it looks for the window again. An ASSERT that fails here ends only this helper, not the test
  // that called it.
  void CloseMainWindow() {
    MainFrame* frame = TheMainFrame();
    ASSERT_NE(nullptr, frame);
    wxCommandEvent close(wxEVT_MENU, kCloseItemId);
    frame->ProcessWindowEvent(close);
    Settle();
    ASSERT_EQ(nullptr, TheMainFrame());
  }
};

TEST_F(DormekKeywordUserTest, ImportADormekFileFromTheStartWindow) {
  ImportFromStartWindow(kImportDormekDmk, kxtest::Fixture("dormek/rock_salt.dmk"));
  // An ASSERT, since the checks further down mean nothing if the import never produced a main
  // window. Seen() adds what the user was shown to the failure text.
  ASSERT_NE(nullptr, TheMainFrame()) << Seen();
  EXPECT_EQ("Import DORMEKZ (.DMK) File", user.fileTitles.back());
  EXPECT_TRUE(user.shown.empty()) << Seen();
  const std::vector<std::string> atoms = AtomList();
  ASSERT_EQ(2u, atoms.size());
  // The spaces inside the pattern count too: label and atomic number (11 for Na, 17 for Cl) must
  // stand in their columns of the row, in the order sodium, chlorine.
  EXPECT_NE(std::string::npos, atoms[0].find(" Na1     11 ")) << atoms[0];
  EXPECT_NE(std::string::npos, atoms[1].find(" Cl1     17 ")) << atoms[1];
  EXPECT_STREQ("F m -3 m", Structures[0].HMSymbol);
  EXPECT_EQ("Rock salt", std::string(ModelState.Title));
  Screenshot("dormek-rock-salt");
  CloseMainWindow();
}

TEST_F(DormekKeywordUserTest, ImportAZeoliteSheetFromTheStartWindow) {
  ImportFromStartWindow(kImportZeolite, kxtest::Fixture("zeolite/fau.txt"));
  ASSERT_NE(nullptr, TheMainFrame()) << Seen();
  EXPECT_TRUE(user.shown.empty()) << Seen();
  EXPECT_EQ("FAU-Faujasite", std::string(ModelState.Title));
  EXPECT_STREQ("Fd-3m", Structures[0].HMSymbol);
  // The centring is a field of its own beside the symbol, so a right symbol alone does not prove
  // that it was set.
  EXPECT_EQ(5, Structures[0].LatticeCentring);
  const std::vector<std::string> atoms = AtomList();
  ASSERT_EQ(5u, atoms.size());
  EXPECT_NE(std::string::npos, atoms[0].find(" T1      14 ")) << atoms[0];
  Screenshot("zeolite-faujasite");
  CloseMainWindow();
}

TEST_F(DormekKeywordUserTest, ImportAnAmericanMineralogistEntryFromTheStartWindow) {
  ImportFromStartWindow(kImportAmMineral, kxtest::Fixture("am_mineral/quartz.txt"));
  ASSERT_NE(nullptr, TheMainFrame()) << Seen();
  EXPECT_TRUE(user.shown.empty()) << Seen();
  EXPECT_STREQ("P3221", Structures[0].HMSymbol);
  const std::vector<std::string> atoms = AtomList();
  ASSERT_EQ(2u, atoms.size());
  EXPECT_NE(std::string::npos, atoms[0].find(" Si      14 ")) << atoms[0];
  Screenshot("am-mineral-quartz");
  CloseMainWindow();
}

TEST_F(DormekKeywordUserTest, ChooseTheSecondEntryOfAnXtlviewFile) {
  // Set before the import, because the list dialog is answered while the import runs. The line
  // counts from 0, so 1 picks the second entry.
  presser.listLine = 1;
  ImportFromStartWindow(kImportXtlview, kxtest::Fixture("xtlview/two_entries.xtl"));
  ASSERT_NE(nullptr, TheMainFrame()) << Seen();
  // back() on an empty vector is undefined, so the test stops here if no dialog came up.
  ASSERT_FALSE(user.dialogs.empty());
  EXPECT_EQ("CIF_LIST", user.dialogs.back());
  EXPECT_EQ("Second entry, transposed axes", std::string(ModelState.Title));
  const std::vector<std::string> atoms = AtomList();
  ASSERT_EQ(2u, atoms.size());
  EXPECT_NE(std::string::npos, atoms[0].find(" O1 ")) << atoms[0];
  EXPECT_NE(std::string::npos, atoms[1].find(" Fe1 ")) << atoms[1];
  Screenshot("xtlview-second-entry");
  CloseMainWindow();
}

TEST_F(DormekKeywordUserTest, ExportToTheKeywordListAndImportItBack) {
  const char* const samples[] = {"keyword_list/quartz.inp", "keyword_list/rock_salt.inp"};
  for (const char* sample : samples) {
    SCOPED_TRACE(sample);
    // Both samples run in one test, so messages left from the first must not fail the check of the
    // second.
    user.shown.clear();
    ImportFromStartWindow(kImportKeywordAtoms, kxtest::Fixture(sample));
    MainFrame* frame = TheMainFrame();
    ASSERT_NE(nullptr, frame) << Seen();
    EXPECT_TRUE(user.shown.empty()) << Seen();
    // These rows are the reference for the round trip and must be taken before the window closes.
    const std::vector<std::string> atoms = AtomList();
    ASSERT_EQ(2u, atoms.size());
    // A copy, because the second import fills Structures[0] again and a pointer into it would
    // compare the new symbol with itself.
    const std::string symbol = Structures[0].HMSymbol;
    // "keyword_list/" is 13 characters long, so sample[13] is the first letter of the file name:
    // 'q' for quartz.inp, 'r' for rock_salt.inp.
    Screenshot(std::string("keyword-") + (sample[13] == 'q' ? "quartz" : "rock-salt"));

    // File > Export File > Kestovarnik: the export options (OK), then the file.
    const std::string path = dir.File("back.inp");
    // Both rounds use the same path. Without the removal, the file of the first round would
    // satisfy the exists() check of the second even if nothing had been written.
    std::remove(path.c_str());
    // Queued ahead of the menu event, since the file dialog asks for its answer while the command
    // runs.
    user.files.push_back(path);
    wxCommandEvent exportItem(wxEVT_MENU, kExportKeywordListItemId);
    frame->ProcessWindowEvent(exportItem);
    Settle();
    ASSERT_TRUE(std::filesystem::exists(path)) << Seen();
    EXPECT_EQ("Write a Kestovarnik File", user.fileTitles.back());

    CloseMainWindow();
    // Drops whatever the export showed, so that the check below judges the second import alone.
    user.shown.clear();
    ImportFromStartWindow(kImportKeywordAtoms, path);
    ASSERT_NE(nullptr, TheMainFrame()) << Seen();
    EXPECT_TRUE(user.shown.empty()) << Seen();
    EXPECT_EQ("Import Kestovarnik File", user.fileTitles.back());
    // Compares whole rows, so a change in any column the atom list displays fails the round trip,
    // not just a lost atom.
    EXPECT_EQ(atoms, AtomList());
    EXPECT_EQ(symbol, Structures[0].HMSymbol);
    CloseMainWindow();
  }
}

}  // namespace
