/*
 * Runs messages and dialogs against a test's script in place of a user, and checks which answers
 * come back when no seam is installed.
 */
#include "app/base/user_seam.h"

#include "tests/support/kx_test.h"

namespace {

using kxtest::KxTest;

class UserSeamTest : public KxTest {};

TEST_F(UserSeamTest, ScriptedMessageIsSeenWithItsTextAndCaption) {
  seam.ExpectQuestion("Save changes to file:", "", kx::MessageStyle::YesNoCancel, kx::Answer::No);
  EXPECT_EQ(kx::Answer::No, kx::Message("Save changes to file:", "", kx::MessageStyle::YesNoCancel));
  ASSERT_EQ(1u, seam.messages.size());
  EXPECT_TRUE(seam.messages[0].centred);
}

TEST_F(UserSeamTest, DialogScriptAppliesTheUsersEdits) {
  int value = 0;
  seam.ExpectDialog("IMPGEN", 1, [&] { value = 7; });
  // The scripted 1 comes back, not the 0 of the runner passed here, so the script decides the
  // result.
  EXPECT_EQ(1, kx::Seam().RunModalDialog("IMPGEN", [] { return 0; }));
  EXPECT_EQ(7, value);
}

TEST(UserSeamDefault, WithoutSeamQuestionsTakeTheFirstChoiceAndFileDialogsCancel) {
  kx::SetUserSeam(nullptr);
  // Setting the null seam first matters, since these answers must come from the defaults.
  EXPECT_EQ(kx::Answer::Yes, kx::Message("q", "", kx::MessageStyle::YesNo));
  EXPECT_FALSE(kx::Seam().ChooseFile({}).chosen);
}

}  // namespace
