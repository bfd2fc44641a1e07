/*
 * Checks the dialog for the print margins, which ProgramState keeps in inches and the dialog shows
 * as whole millimetres. A test stores inches with SetMargins, has Run open the dialog with a
 * callback as its user, and then looks at the result, 1 after OK and 0 after Cancel, and at the
 * inches now stored. The last test goes through the dialog registry instead of Run.
 */
#include "app/base/gui/page_margins_dialog.h"

#include "app/base/dialog_registry.h"
#include "app/base/gui/shared_dialogs.h"
#include "app/base/program_state.h"
#include "tests/support/dialog_harness.h"

namespace {

using namespace kxtest;

// In the stored array right comes before left, while kFields, SetMargins and the case rows start
// with left. Index PrintMargins only through these names, or the two sides get swapped.
enum { kRight = 0, kLeft = 1, kTop = 2, kBottom = 3 };  // PrintMargins order

const int kFields[4] = {kLeftMarginId, kRightMarginId, kTopMarginId, kBottomMarginId};

class PageMarginsTest : public DialogTest {
 protected:
  // Runs the dialog; `user` plays in it. Returns the dialog's result.
  int Run(const std::function<void(Cmacmarg&)>& user) {
    Cmacmarg dialog;
    seam.ExpectRealDialog("STR_MACMARG");
    return RunModal(dialog, [&] { return EditPageMargins(dialog, nullptr); },
                    [&] { user(dialog); });
  }
  void SetMargins(double left, double right, double top, double bottom) {
    ProgramState.PrintMargins[kLeft] = left;
    ProgramState.PrintMargins[kRight] = right;
    ProgramState.PrintMargins[kTop] = top;
    ProgramState.PrintMargins[kBottom] = bottom;
  }
};

TEST_F(PageMarginsTest, InchesShowAsWholeMillimetresRoundedHalfAwayFromZero) {
  struct Case { double left, right, top, bottom; const char* shown[4]; };
  // One inch is 25.4 mm: 0.5 inch is 12.7 mm and shows as 13, 0.75 is 19.05 and shows as 19, and
  // -0.25 is -6.35 and shows as -6. A value of -0.49 mm shows as "0", without a minus sign.
  const Case cases[] = {
      {0.5, 0.75, 1.0, 0.0, {"13", "19", "25", "0"}},
      // 1.5 mm and 3.5 mm exactly, either sign.
      {1.5 / 25.4, -1.5 / 25.4, 3.5 / 25.4, -3.5 / 25.4, {"2", "-2", "4", "-4"}},
      {0.49 / 25.4, -0.49 / 25.4, 2.0, -0.25, {"0", "0", "51", "-6"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown[0]);
    SetMargins(c.left, c.right, c.top, c.bottom);
    wxString shown[4];
    wxString title;
    EXPECT_EQ(0, Run([&](Cmacmarg& d) {
      for (int i = 0; i < 4; ++i) shown[i] = FieldText(d, kFields[i]);
      title = d.GetTitle();
      PressCancel(d);
    }));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(c.shown[i], shown[i]) << "field " << i;
    EXPECT_EQ("Print Page Margins", title);
    EXPECT_EQ(c.left, ProgramState.PrintMargins[kLeft]);  // Cancel keeps the inches
    seam.VerifyDone();
  }
}

TEST_F(PageMarginsTest, OkStoresTheMillimetresInInches) {
  SetMargins(0.5, 0.75, 1.0, 0.25);
  EXPECT_EQ(1, Run([](Cmacmarg& d) {
    SetFieldText(d, kLeftMarginId, "13");
    SetFieldText(d, kRightMarginId, "20");
    SetFieldText(d, kTopMarginId, "-3");
    SetFieldText(d, kBottomMarginId, "0");
    PressOk(d);
  }));
  EXPECT_DOUBLE_EQ(13 / 25.4, ProgramState.PrintMargins[kLeft]);
  // The same 13 mm written out as a number, so the check does not rest on the factor 25.4 alone.
  EXPECT_NEAR(0.511811, ProgramState.PrintMargins[kLeft], 1e-6);
  EXPECT_DOUBLE_EQ(20 / 25.4, ProgramState.PrintMargins[kRight]);
  EXPECT_DOUBLE_EQ(-3 / 25.4, ProgramState.PrintMargins[kTop]);
  EXPECT_EQ(0.0, ProgramState.PrintMargins[kBottom]);
  seam.VerifyDone();

  // Untouched fields store the shown whole millimetres.
  SetMargins(0.5, 0.75, 1.0, 0.25);
  EXPECT_EQ(1, Run([](Cmacmarg& d) { PressOk(d); }));
  // OK without an edit still changes the inches, since the rounded millimetres are stored: 0.5
  // becomes 13 mm or about 0.5118 inch, and 0.25 (6.35 mm) becomes 6 mm.
  EXPECT_DOUBLE_EQ(13 / 25.4, ProgramState.PrintMargins[kLeft]);
  EXPECT_DOUBLE_EQ(19 / 25.4, ProgramState.PrintMargins[kRight]);
  EXPECT_DOUBLE_EQ(25 / 25.4, ProgramState.PrintMargins[kTop]);
  EXPECT_DOUBLE_EQ(6 / 25.4, ProgramState.PrintMargins[kBottom]);
}

TEST_F(PageMarginsTest, AFieldThatIsNoWholeNumberKeepsTheDialogOpen) {
  SetMargins(0.5, 0.5, 0.5, 0.5);
  bool refused = false;
  EXPECT_EQ(0, Run([&](Cmacmarg& d) {
    SetFieldText(d, kTopMarginId, "12.5");
    // This field is readable, but one bad field has to keep it from being stored too.
    SetFieldText(d, kLeftMarginId, "40");
    seam.ExpectMessage("'12.5' is invalid", "Error retrieving integer from input box");
    refused = !PressOk(d);
    // The refused OK leaves the dialog open, so Cancel has to end the modal loop.
    PressCancel(d);
  }));
  EXPECT_TRUE(refused);
  for (double margin : ProgramState.PrintMargins) EXPECT_EQ(0.5, margin);
}

TEST_F(PageMarginsTest, ADamagedMarginShowsAsZero) {
  // Neither 1e300 inches nor a NaN can be turned into an int of millimetres. The good margin
  // beside them still shows as 13.
  SetMargins(1e300, -1e300, std::nan(""), 0.5);
  wxString shown[4];
  EXPECT_EQ(0, Run([&](Cmacmarg& d) {
    for (int i = 0; i < 4; ++i) shown[i] = FieldText(d, kFields[i]);
    PressCancel(d);
  }));
  EXPECT_EQ("0", shown[0]);
  EXPECT_EQ("0", shown[1]);
  EXPECT_EQ("0", shown[2]);
  EXPECT_EQ("13", shown[3]);
}

TEST_F(PageMarginsTest, HeadlessCodeOpensTheRegisteredDialogByName) {
  RegisterSharedDialogs();
  SetMargins(0.5, 0.5, 0.5, 0.5);
  seam.ExpectDialog("STR_MACMARG", wxID_OK);
  EXPECT_EQ(1, kx::RunDialog("STR_MACMARG", nullptr, 0));
  // The changed margin shows that the dialog's own transfer ran and not just the scripted answer
  // came back.
  EXPECT_DOUBLE_EQ(13 / 25.4, ProgramState.PrintMargins[kTop]);
  seam.ExpectDialog("STR_MACMARG", wxID_CANCEL);
  EXPECT_EQ(0, kx::RunDialog("STR_MACMARG", nullptr, 0));
}

}  // namespace
