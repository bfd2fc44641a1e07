// The guard of the GUI tests: a modal dialog that nobody answers fails the
// test and is cancelled instead of waiting for a user.
#include <gtest/gtest-spi.h>

#include <wx/dialog.h>
#include <wx/msgdlg.h>

#include "tests/support/gui_testing.h"

namespace {

TEST(ModalGuard, AnUnansweredDialogFailsTheTestAndIsCancelled) {
  // Compared with the count at entry, so dialogs left unanswered earlier in the same process do
  // not matter.
  const int before = kxtest::UnansweredDialogCount();
  int rc = 0;
  // Passes only if the block yields exactly one non-fatal failure whose message contains the given
  // text.
  EXPECT_NONFATAL_FAILURE(
      {
        wxMessageDialog box(nullptr, "Nobody answers this", "Probe", wxYES_NO);
        rc = box.ShowModal();
      },
      "no test answers: \"Probe / Nobody answers this\"");
  EXPECT_EQ(wxID_CANCEL, rc);
  EXPECT_EQ(before + 1, kxtest::UnansweredDialogCount());

  EXPECT_NONFATAL_FAILURE(
      {
        wxDialog dialog(nullptr, wxID_ANY, "Own dialog");
        rc = dialog.ShowModal();
      },
      "Own dialog");
  EXPECT_EQ(wxID_CANCEL, rc);
}

TEST(ModalGuard, ADialogOtherThanTheScriptedOneFailsAndIsCancelled) {
  testing::TestPartResultArray failures;
  int rc = 0;
  {
    // Two failures are expected here, one more than EXPECT_NONFATAL_FAILURE accepts, so a reporter
    // collects them. Its block has to end before the checks below, or their own failures would be
    // caught as well.
    testing::ScopedFakeTestPartResultReporter reporter(
        testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
    wxTEST_DIALOG(
        {
          wxDialog dialog(nullptr, wxID_ANY, "Unscripted");
          rc = dialog.ShowModal();
        },
        wxExpectModal<wxMessageDialog>(wxID_OK));
  }
  EXPECT_EQ(wxID_CANCEL, rc);
  ASSERT_EQ(2, failures.size());
  // The order is fixed: first the failed expectation of the script, then the guard's report that
  // names the dialog.
  EXPECT_NE(std::string::npos, std::string(failures.GetTestPartResult(0).message())
                                   .find("shown unexpectedly"));
  EXPECT_NE(std::string::npos,
            std::string(failures.GetTestPartResult(1).message()).find("Unscripted"));
}

TEST(ModalGuard, ScriptedAnswersPassTheGuard) {
  const int before = kxtest::UnansweredDialogCount();
  int rc = 0;
  wxTEST_DIALOG(
      {
        wxMessageDialog box(nullptr, "Answered", "Probe", wxYES_NO);
        rc = box.ShowModal();
      },
      wxExpectModal<wxMessageDialog>(wxNO));
  // The script names the button by its flag wxNO; ShowModal returns the matching id wxID_NO.
  EXPECT_EQ(wxID_NO, rc);
  EXPECT_EQ(before, kxtest::UnansweredDialogCount());
}

}  // namespace
