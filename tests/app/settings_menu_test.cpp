// The Settings menu: reading and writing the RAVEZO file after the question
// with its Help button.
#include "app/settings_menu.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/base/dialog_registry.h"
#include "app/factory_defaults.h"
#include "app/base/program_state.h"
#include "model/structure.h"
#include "tests/support/kx_test.h"
#include "model/pattern_settings.h"

namespace {

class SettingsMenuTest : public kxtest::KxTest {
 protected:
  // The program folder is set after the defaults calls and points at the test's own temporary
  // folder. The menu action and Archive() then name the same RAVEZO file, so a test does not touch
  // one in a real program folder.
  void SetUp() override {
    KxTest::SetUp();
    InitImportFormats();
    SetProductIdentity();
    SetWindowAndOutputDefaults();
    SetFactoryDefaults();
    FinishDefaultsAfterArchive();
    std::snprintf(ProgramState.ProgramFolder, sizeof ProgramState.ProgramFolder, "%s",
                  dir_.path().c_str());
  }

  std::string Archive() const { return dir_.File("RAVEZO"); }

  // GoogleTest builds a new fixture for each test, so each starts in a folder of its own without a
  // RAVEZO file. The tests that expect the file to be missing rely on this.
  kxtest::TempDir dir_;
};

TEST_F(SettingsMenuTest, EachItemAsksItsQuestionAndRunsOnlyAfterOk) {
  // Save asks, then writes the file.
  seam.ExpectDialog("STR_SETTINGSFILES", kx::kDialogOk);
  ArchiveMenuAction(1);
  ASSERT_TRUE(std::filesystem::exists(Archive()));
  // These bytes are the reference for the cancelled save. The 7 is put in memory only after they
  // are written, so a write despite the cancel would show as a difference.
  const std::string written = kxtest::ReadWholeFile(Archive());

  // A cancelled save leaves the file as it is.
  ProgramState.ImportMenuPosition = 7;
  seam.ExpectDialog("STR_SETTINGSFILES", kx::kDialogCancel);
  ArchiveMenuAction(1);
  EXPECT_EQ(written, kxtest::ReadWholeFile(Archive()));

  // A cancelled read changes nothing; an accepted one brings the file's
  // values back and repairs both fonts.
  seam.ExpectDialog("STR_SETTINGSFILES", kx::kDialogCancel);
  ArchiveMenuAction(0);
  EXPECT_EQ(7, ProgramState.ImportMenuPosition);

  seam.ExpectDialog("STR_SETTINGSFILES", kx::kDialogOk);
  ArchiveMenuAction(0);
  // The file was saved before the 7 was assigned, so an accepted read must replace it with the
  // earlier value.
  EXPECT_NE(7, ProgramState.ImportMenuPosition);
  EXPECT_GE(ProgramState.TextFontSettings.Size, 6);
  EXPECT_GE(PatternSettings.DiffractionFont.Size, 6);
  EXPECT_STRNE("", PatternSettings.DiffractionFont.FaceName);
  // The log holds the two saves and then the two reads, cancelled ones included: each action asks
  // exactly once.
  EXPECT_EQ(std::vector<std::string>({"STR_SETTINGSFILES", "STR_SETTINGSFILES", "STR_SETTINGSFILES",
                                      "STR_SETTINGSFILES"}),
            seam.dialogs);
}

TEST_F(SettingsMenuTest, TheQuestionsNameTheRavezoFile) {
  struct Case {
    int index;
    const char* question;
  };
  const std::vector<Case> cases = {
      {0, "Read archive values from RAVEZO file?"},
      {1, "Write archive values to RAVEZO file?"},
  };
  for (const Case& c : cases) {
    std::string asked;
    std::string page;
    // The handler holds references to asked and page, which live for one pass of the loop, so it
    // is registered again in every pass. Returning cancel keeps both actions away from the file.
    kx::RegisterDialog(kx::kQuestionWithHelpDialog,
                       [&](kx::QuestionWithHelpMembers& question, kx::WindowHandle parent) {
                         EXPECT_EQ(nullptr, parent);
                         asked = question.Message;
                         page = question.ResourceName;
                         return kx::kDialogCancel;
                       });
    ArchiveMenuAction(c.index);
    EXPECT_EQ(c.question, asked);
    EXPECT_EQ("STR_SETTINGSFILES", page);
  }
  EXPECT_FALSE(std::filesystem::exists(Archive()));
}

TEST_F(SettingsMenuTest, AReadOfAMissingFileSaysSoAndOtherIndicesAreOutOfRange) {
  seam.ExpectDialog("STR_SETTINGSFILES", kx::kDialogOk);
  seam.ExpectMessage("Failed to open RAVEZO file", "Message");
  ArchiveMenuAction(0);
  // Only 0 and 1 are menu actions. 2 and -1 lie just outside them, and here a message is expected
  // without a question before it.
  for (int index : {2, 8, -1}) {
    seam.ExpectMessage("Menu option out of range", "Message");
    ArchiveMenuAction(index);
  }
}

}  // namespace
