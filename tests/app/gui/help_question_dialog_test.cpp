/*
 * Checks the question dialog with a help button at two levels. The first test runs a real dialog,
 * reads its text, title and place, asks for help and then answers or closes it. The second asks
 * through kx::AskWithHelp, which is given no dialog object, with the answer fixed in advance.
 */
#include "app/base/gui/help_question_dialog.h"

#include <wx/display.h>
#include <wx/stattext.h>

#include "app/base/dialog_registry.h"
#include "app/base/gui/shared_dialogs.h"
#include "tests/support/dialog_harness.h"

namespace {

using namespace kxtest;

class HelpQuestionTest : public DialogTest {};

TEST_F(HelpQuestionTest, HelpShowsThePageOfTheResourceNameAndTheButtonsAnswer) {
  // The page comes from the resource name: a leading "STR_" becomes "hidd_" and the rest is
  // lowercased, while "ASKFIRST" is only lowercased.
  struct Case { const char* resource; const char* page; int button; bool answer; };
  const Case cases[] = {
      {"STR_SETTINGSFILES", "hidd_settingsfiles.htm", wxID_OK, true},
      {"STR_SETTINGSFILES", "hidd_settingsfiles.htm", wxID_CANCEL, false},
      {"ASKFIRST", "askfirst.htm", wxID_OK, true},
      {"ASKFIRST", "askfirst.htm", 0, false},  // the close box
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.resource) + " " + std::to_string(c.button));
    Chelpdialog dialog;
    wxString text;
    wxString title;
    bool openAfterHelp = false;
    bool centred = false;
    seam.ExpectRealDialog(c.resource);
    int result = RunModal(
        dialog,
        [&] {
          return AskWithHelp(dialog, nullptr, "Read archive values from RAVEZO file?", c.resource)
                     ? 1
                     : 0;
        },
        [&] {
          if (auto* label = Control<wxStaticText>(dialog, kQuestionTextId)) text = label->GetLabel();
          title = dialog.GetTitle();
          const wxRect screen = wxDisplay(&dialog).GetGeometry();
          const wxRect box = dialog.GetRect();
          const wxPoint middle(box.x + box.width / 2, box.y + box.height / 2);
          const wxPoint screenMiddle(screen.x + screen.width / 2, screen.y + screen.height / 2);
          // Integer halving rounds down, so a width of 301 gives 150; two pixels of slack absorb
          // this.
          centred = std::abs(middle.x - screenMiddle.x) <= 2 && std::abs(middle.y - screenMiddle.y) <= 2;
          // Announced before the press that asks for the page.
          seam.ExpectHelpPage(c.page);
          PressButton(dialog, kHelpButtonId);
          // Help must not count as an answer: the dialog has to stay modal until a button or the
          // close box ends it.
          openAfterHelp = dialog.IsModal();
          if (c.button) {
            PressButton(dialog, c.button);
          } else {
            dialog.Close();
          }
        });
    EXPECT_EQ(c.answer ? 1 : 0, result);
    EXPECT_EQ("Read archive values from RAVEZO file?", text);
    EXPECT_EQ("", title);
    EXPECT_TRUE(openAfterHelp);
    EXPECT_TRUE(centred);
    seam.VerifyDone();
  }
}

TEST_F(HelpQuestionTest, HeadlessCodeAsksThroughTheRegisteredDialog) {
  // Has to come first, since the calls below reach the dialog through this registration.
  RegisterSharedDialogs();
  struct Case { int result; bool answer; };
  for (const Case& c : {Case{wxID_OK, true}, Case{wxID_CANCEL, false}}) {
    seam.ExpectDialog("STR_SETTINGSFILES", c.result);
    EXPECT_EQ(c.answer,
              kx::AskWithHelp(nullptr, "Write archive values to RAVEZO file?", "STR_SETTINGSFILES"));
    seam.VerifyDone();
  }
}

}  // namespace
