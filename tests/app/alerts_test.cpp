/*
 * Checks the limit warning and the two beep functions against the test seam, which records
 * messages and counts beeps instead of showing or sounding them. The tests switch beeps through
 * ProgramState.BeepEnabled.
 */
#include "app/base/alerts.h"

#include "app/base/program_state.h"
#include "tests/support/kx_test.h"

namespace {

using kxtest::KxTest;

class AlertsTest : public KxTest {};

TEST_F(AlertsTest, LimitWarningShowsItsTextWithCaptionWarningAndBeepsWhenBeepsAreOn) {
  for (int beep : {0, 1}) {
    SCOPED_TRACE(beep);
    // Clearing drops the first round's message and beep, so the counts below belong to one
    // warning.
    seam.Clear();
    ProgramState.BeepEnabled = beep;
    seam.ExpectMessage("Limit reached for symmetry lines: 192", "Warning");
    WarnLimitReached(192, "symmetry lines");
    seam.VerifyDone();
    ASSERT_EQ(1u, seam.messages.size());
    EXPECT_EQ(kx::MessageStyle::Ok, seam.messages[0].style);
    EXPECT_TRUE(seam.messages[0].centred);
    EXPECT_EQ(beep, seam.beeps);
  }
}

TEST_F(AlertsTest, BeepsFollowTheBeepSetting) {
  BeepIfEnabled();
  OutputBeepIfEnabled();
  EXPECT_EQ(0, seam.beeps);
  ProgramState.BeepEnabled = 1;
  BeepIfEnabled();
  OutputBeepIfEnabled();
  EXPECT_EQ(2, seam.beeps);
}

}  // namespace
