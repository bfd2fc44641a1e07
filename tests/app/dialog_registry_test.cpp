/*
 * Checks that a dialog request goes to the runner registered under its name and, without one, to
 * the test seam, which gives a queued answer. This holds for plain names, for typed keys whose
 * runner edits a struct of members, and for the question dialog built on such a key. Runners
 * capture locals of their test by reference, so each is removed before its test ends.
 */
#include "app/base/dialog_registry.h"

#include <string>
#include <vector>

#include "tests/support/kx_test.h"

namespace {

using namespace kxtest;

class DialogRegistryTest : public KxTest {};

TEST_F(DialogRegistryTest, ARegisteredRunnerRunsWithItsParentAndGivesItsResult) {
  // Its address serves as the parent handle, and its value counts the runner's calls.
  int parentSeen = 0;
  kx::WindowHandle parent = &parentSeen;
  kx::RegisterDialog("IMPLIST", [&](kx::WindowHandle p) {
    EXPECT_EQ(parent, p);
    ++parentSeen;
    return 19;
  });
  EXPECT_EQ(19, kx::RunDialog("IMPLIST", parent, -1));
  EXPECT_EQ(1, parentSeen);
  EXPECT_TRUE(seam.dialogs.empty());  // the runner's dialog meets the seam itself

  kx::RegisterDialog("IMPLIST", nullptr);  // removed: the seam answers again
  seam.ExpectDialog("IMPLIST", 7);
  EXPECT_EQ(7, kx::RunDialog("IMPLIST", parent, -1));
  // The count has not moved, so the removed runner was not called again.
  EXPECT_EQ(1, parentSeen);
}

TEST_F(DialogRegistryTest, WithoutRunnersTheSeamAnswersUnderTheName) {
  seam.ExpectDialog("STR_MACMARG", 1);
  EXPECT_EQ(1, kx::RunDialog("STR_MACMARG", nullptr, 0));
  seam.ExpectDialog("STR_SETTINGSFILES", kx::kDialogOk);
  // The question gives true for kDialogOk and false for kDialogCancel.
  EXPECT_TRUE(kx::AskWithHelp(nullptr, "Read archive values from RAVEZO file?", "STR_SETTINGSFILES"));
  seam.ExpectDialog("STR_SETTINGSFILES", kx::kDialogCancel);
  EXPECT_FALSE(kx::AskWithHelp(nullptr, "Read archive values from RAVEZO file?", "STR_SETTINGSFILES"));
  seam.VerifyDone();

  // A seam that runs what it is given: nothing can be shown.
  seam.ExpectRealDialog("STR_MACMARG");
  // The last argument comes back when no dialog can be shown; the question falls back to false in
  // the same case.
  EXPECT_EQ(-3, kx::RunDialog("STR_MACMARG", nullptr, -3));
  seam.ExpectRealDialog("STR_SETTINGSFILES");
  EXPECT_FALSE(kx::AskWithHelp(nullptr, "Read?", "STR_SETTINGSFILES"));
}

// A dialog with members: the runner edits the caller's members and gives its
// result; once removed, the seam answers under the key's name and the members
// stay as the caller filled them.
TEST_F(DialogRegistryTest, ADialogWithMembersRunsThroughItsKey) {
  struct Members {
    std::string Shown;
    int Chosen = 0;
  };
  // The key ties the name to its members type, so runner and caller agree on the struct at compile
  // time.
  constexpr kx::DialogKey<Members> key{"CIF_LIST"};
  int parentSeen = 0;
  kx::WindowHandle parent = &parentSeen;
  kx::RegisterDialog(key, [&](Members& m, kx::WindowHandle p) {
    EXPECT_EQ(parent, p);
    EXPECT_EQ("two blocks", m.Shown);
    m.Chosen = 2;
    return 1;
  });
  Members members{"two blocks", 0};
  EXPECT_EQ(1, kx::RunDialog(key, members, parent, 0));
  EXPECT_EQ(2, members.Chosen);
  EXPECT_TRUE(seam.dialogs.empty());

  kx::RegisterDialog(key, nullptr);
  // Set back to 0 so that the check after the seam's answer can tell whether the members were
  // touched.
  members.Chosen = 0;
  seam.ExpectDialog("CIF_LIST", 1);
  EXPECT_EQ(1, kx::RunDialog(key, members, parent, 0));
  EXPECT_EQ(0, members.Chosen);
  seam.ExpectRealDialog("CIF_LIST");
  EXPECT_EQ(-1, kx::RunDialog(key, members, parent, -1));
  seam.VerifyDone();
}

TEST_F(DialogRegistryTest, TheQuestionRunnerGetsTheMessageAndResourceName) {
  std::vector<std::string> asked;
  kx::RegisterDialog(kx::kQuestionWithHelpDialog,
                     [&](kx::QuestionWithHelpMembers& question, kx::WindowHandle) {
                       asked.push_back(question.Message + "|" + question.ResourceName);
                       // The message is already added when the size is tested, so the first
                       // question gets OK and the second Cancel.
                       return asked.size() == 1 ? kx::kDialogOk : kx::kDialogCancel;
                     });
  EXPECT_TRUE(kx::AskWithHelp(nullptr, "Write archive values to RAVEZO file?", "STR_SETTINGSFILES"));
  EXPECT_FALSE(kx::AskWithHelp(nullptr, "Again?", "ASK"));
  ASSERT_EQ(2u, asked.size());
  EXPECT_EQ("Write archive values to RAVEZO file?|STR_SETTINGSFILES", asked[0]);
  EXPECT_EQ("Again?|ASK", asked[1]);

  kx::ClearDialogRegistry();
  seam.ExpectDialog("ASK", kx::kDialogOk);
  EXPECT_TRUE(kx::AskWithHelp(nullptr, "Again?", "ASK"));
  // Still two entries: the cleared runner did not see the third question.
  EXPECT_EQ(2u, asked.size());
}

}  // namespace
