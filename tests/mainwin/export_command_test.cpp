// The export command: options dialog, panel edits, chosen structure,
// refinement note and writer, in that order.
#include "mainwin/export_command.h"

#include <string>

#include "app/factory_defaults.h"
#include "app/base/program_state.h"
#include "formats/export_framework.h"
#include "formats/shelx_reader.h"
#include "model/structure.h"
#include "tests/support/kx_test.h"

namespace {

using kx::Answer;
using kx::MessageStyle;
using kxtest::KxTest;
using kxtest::TempDir;

// Loads a small quartz structure through the SHELX reader before each test, so that the exports
// have a cell, operators and an atom to write.
class ExportCommandTest : public KxTest {
 protected:
  void SetUp() override {
    KxTest::SetUp();
    InitImportFormats();
    SetFactoryDefaults();
    ASSERT_EQ(1, ImportShelxFile(dir.Write("in.ins",
                                           "TITL quartz\nCELL 0.7 4.916 4.916 5.405 90 90 120\n"
                                           "LATT -1\nSYMM -Y,X-Y,1/3+Z\nSYMM -X+Y,-X,2/3+Z\n"
                                           "SFAC SI O\nSI1 1 0.4697 0 0 10.5\nEND\n")
                                     .c_str()));
    // Drops what the import left in the seam, because a test below asserts that no message has
    // come before the panel edits.
    seam.Clear();
  }

  TempDir dir;
};

// A code without a writer makes RunExportCommand return -1 before the panel edits are stored,
// which the failing callback proves.
TEST_F(ExportCommandTest, OnlyFormatsWithAWriterHaveOne) {
  for (int code : {int{kExportFreeForm}, int{kExportShelx}, int{kExportCif}, int{kExportDbws},
                   int{kExportLhpm}, int{kExportOrtep}, int{kExportRietan}, int{kExportGsas},
                   int{kExportFullProf}})
    EXPECT_NE(nullptr, ExportWriterFor(code));
  for (int code : {-1, 1})
    EXPECT_EQ(nullptr, ExportWriterFor(code)) << code;
  EXPECT_EQ(-1, RunExportCommand(1, nullptr, [] { FAIL() << "no writer, no edits"; }));
}

// The order is checked from inside the edits callback: seam.messages must still be empty when it
// runs, so the note can only come later.
TEST_F(ExportCommandTest, ARefinementFormatShowsTheNoteAfterThePanelEditsAndBeforeTheFile) {
  bool stored = false;
  seam.ExpectDialog("EXPORT", 1);
  seam.ExpectMessage(kRefinementExportNote, "Message");
  const std::string path = dir.File("out.ins");
  seam.ExpectSaveFile(path);
  // No keeps the SFAC line out of the question; the atom SI1 must reach the file all the same.
  seam.ExpectQuestion("Do you want to write an SFAC line, with new scattering numbers?", "",
                      MessageStyle::YesNo, Answer::No);
  EXPECT_EQ(0, RunExportCommand(kExportShelx, nullptr, [&] {
              stored = true;
              EXPECT_TRUE(seam.messages.empty()) << "edits come before the note";
            }));
  EXPECT_TRUE(stored);
  EXPECT_EQ(kExportShelx, ProgramState.FormatCode);
  EXPECT_EQ(0, ModelState.CurrentSet);
  EXPECT_NE(std::string::npos, kxtest::ReadWholeFile(path).find("SI1"));
}

TEST_F(ExportCommandTest, CifHasNoNoteAndCancelWritesNothing) {
  const std::string path = dir.File("out.cif");
  seam.ExpectDialog("EXPORT", 1);
  seam.ExpectSaveFile(path);
  // An empty callback is accepted where there are no panel edits to store.
  EXPECT_EQ(0, RunExportCommand(kExportCif, nullptr, {}));
  EXPECT_NE(std::string::npos, kxtest::ReadWholeFile(path).find("_cell_length_a"));

  bool stored = false;
  // Dialog result 0 is a cancel: the command returns -1, no save dialog is scripted, and the edits
  // must not be stored.
  seam.ExpectDialog("EXPORT", 0);
  EXPECT_EQ(-1, RunExportCommand(kExportCif, nullptr, [&] { stored = true; }));
  EXPECT_FALSE(stored);
}

}  // namespace
