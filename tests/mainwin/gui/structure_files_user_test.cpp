// Structure files as a user meets them. RIETAN: a CIF structure imported
// from the start window, exported from the main window's File > Export File >
// RIETAN, the main window closed, and the file imported back from the start
// window, with the centring and inversion questions answered. QUILM: a
// numeric and a keyword file imported from the start window. With KX_SCREENSHOT_DIR
// set the dialogs and the main window after each import are saved there as
// pictures.
#include <cstddef>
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

constexpr int kExportRietanItemId = 18880;
constexpr int kCloseItemId = 18817;

class StructureFilesUserTest : public kxtest::ShellUserTest {
 protected:
  // The centring and inversion questions answered Yes, unless a case says No.
  StructureFilesUserTest() { user.questionAnswer = kx::Answer::Yes; }
};

TEST_F(StructureFilesUserTest, ExportToRietanAndImportItBackFromTheStartWindow) {
  struct Case {
    const char* sample;
    kx::Answer answer;
    int32_t lines;  // operator lines after the questions
    int32_t atoms;
  } cases[] = {{"rocksalt", kx::Answer::Yes, 24, 2}, {"quartz", kx::Answer::Yes, 6, 2},
               {"rocksalt", kx::Answer::No, 192, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.sample) + (c.answer == kx::Answer::Yes ? " Yes" : " No"));
    user.questionAnswer = c.answer;
    ImportFromStartWindow(kImportCif, std::string(KX_SOURCE_DIR "/data/samples/") + c.sample + ".cif");
    MainFrame* frame = TheMainFrame();
    ASSERT_NE(nullptr, frame) << Seen();
    const std::vector<std::string> atoms = AtomList();
    ASSERT_EQ(static_cast<std::size_t>(c.atoms), atoms.size());
    Screenshot(std::string(c.sample) + "-cif");

    // File > Export File > RIETAN.
    const std::string path = dir.File(std::string(c.sample) + ".xyz");
    user.files.push_back(path);
    user.shown.clear();
    wxCommandEvent exportItem(wxEVT_MENU, kExportRietanItemId);
    frame->ProcessWindowEvent(exportItem);
    Settle();
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ("Write a RIETAN File", user.fileTitles.back());
    ASSERT_FALSE(user.shown.empty());
    EXPECT_EQ(kRefinementExportNote, user.shown.front());

    // Close the main window (not saved) and import the file from the start window.
    wxCommandEvent close(wxEVT_MENU, kCloseItemId);
    frame->ProcessWindowEvent(close);
    Settle();
    ASSERT_EQ(nullptr, TheMainFrame());
    user.shown.clear();
    ImportFromStartWindow(kImportRietan, path);
    ASSERT_NE(nullptr, TheMainFrame());
    Screenshot(std::string(c.sample) + "-rietan-" + (c.answer == kx::Answer::Yes ? "yes" : "no"));
    // The same atoms; the samples give no temperature factor, which the
    // file holds as B 1.
    const std::vector<std::string> back = AtomList();
    ASSERT_EQ(atoms.size(), back.size());
    for (std::size_t i = 0; i < atoms.size(); ++i) {
      EXPECT_EQ(atoms[i].substr(0, 47), back[i].substr(0, 47));
      EXPECT_EQ("   1.00   1.00    1", back[i].substr(47));
    }
    EXPECT_EQ(c.lines, Structures[0].LineCount);
    EXPECT_EQ(4, Structures[0].SymmetryOption);
    EXPECT_NEAR(1.0, inat[0][0].Occupants[0].Occupancy, 1e-5);
    EXPECT_EQ("Import RIETAN File", user.fileTitles.back());

    wxCommandEvent closeAgain(wxEVT_MENU, kCloseItemId);
    TheMainFrame()->ProcessWindowEvent(closeAgain);
    Settle();
  }
}

TEST_F(StructureFilesUserTest, QuilmFilesFromTheStartWindow) {
  // A numeric file drawn as a molecule, then the keyword sample.
  ImportFromStartWindow(kImportQuilm, kxtest::Fixture("quilm/numeric_4.95_kind6.str"));
  ASSERT_NE(nullptr, TheMainFrame()) << Seen();
  Screenshot("quilm-numeric");
  // Na1 has six U terms, Chlori (of Chlorine) a B of 1.75.
  const std::vector<std::string> atoms = AtomList();
  ASSERT_EQ(2u, atoms.size());
  EXPECT_EQ("     1 Na1     11   0.10000   0.20000   0.30000", atoms[0].substr(0, 47));
  EXPECT_EQ("     2 Chlori  17   0.60000   0.45000   0.05000   1.75   1.00    1", atoms[1]);
  bool warned = false;
  for (const std::string& m : user.shown)
    warned = warned || m.find("drawn by QUILM as a polymer or molecule") != std::string::npos;
  EXPECT_TRUE(warned) << Seen();
  EXPECT_EQ("Import QUILM File", user.fileTitles.back());

  wxCommandEvent close(wxEVT_MENU, kCloseItemId);
  TheMainFrame()->ProcessWindowEvent(close);
  Settle();
  ImportFromStartWindow(kImportQuilm, kxtest::Fixture("quilm/keyword_sample.str"));
  ASSERT_NE(nullptr, TheMainFrame()) << Seen();
  Screenshot("quilm-keyword");
  ASSERT_EQ(1u, AtomList().size());
  EXPECT_EQ(0u, AtomList()[0].find("     1 Na1     11   0.00000   0.00000   0.00000")) << AtomList()[0];
}

}  // namespace
