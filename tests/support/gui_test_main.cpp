// Entry of the GUI test programs: starts wxWidgets on the display (a virtual
// one under Xvfb), then runs the tests on the GUI thread.
//
// No test can hang on a dialog: a modal dialog that opens while no scripted
// answer (wxTEST_DIALOG) takes it fails the running test and is ended at
// once with wxID_CANCEL; a library assertion fails the test instead of
// showing its own dialog.

#include <gtest/gtest.h>

#include <set>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/init.h>
#include <wx/modalhook.h>
#include <wx/gtk/print.h>

#include "app/base/c_locale.h"
#include "mainwin/gui/main_frame.h"
#include "tests/support/gui_testing.h"

namespace {

class TestApp : public wxApp {
 public:
  bool OnInit() override { return true; }
};

int unanswered = 0;

class UnansweredDialogGuard : public wxModalDialogHook {
 protected:
  int Enter(wxDialog* dialog) override {
    if (kxtest::PlayedDialog::IsPlayed(dialog)) return wxID_NONE;
    // GTK's own print dialog, which a test answers in GTK while it runs.
    if (kxtest::NativePrintDialogsAnswered() && dynamic_cast<wxGtkPrintDialog*>(dialog)) {
      return wxID_NONE;
    }
    ++unanswered;
    wxString what = dialog->GetTitle();
    if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) what += " / " + box->GetMessage();
    ADD_FAILURE() << "a modal dialog opened that no test answers: \"" << what.utf8_str().data()
                  << "\"; it was cancelled";
    return wxID_CANCEL;
  }
  void Exit(wxDialog*) override {}
};

void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                  const wxString& msg) {
  ADD_FAILURE_AT(file.utf8_str().data(), line)
      << "wxWidgets assertion \"" << cond.utf8_str().data() << "\" in "
      << func.utf8_str().data() << ": " << msg.utf8_str().data();
}

}  // namespace

namespace kxtest {
int UnansweredDialogCount() { return unanswered; }

namespace {
int nativePrintAnswers = 0;
}  // namespace

void AnswerNativePrintDialogs(bool on) { nativePrintAnswers += on ? 1 : -1; }
bool NativePrintDialogsAnswered() { return nativePrintAnswers > 0; }

namespace {
std::set<wxDialog*>& Played() {
  static std::set<wxDialog*> played;
  return played;
}
}  // namespace

PlayedDialog::PlayedDialog(wxDialog* dialog) : dialog_(dialog) { Played().insert(dialog); }
PlayedDialog::~PlayedDialog() { Played().erase(dialog_); }
bool PlayedDialog::IsPlayed(wxDialog* dialog) { return Played().count(dialog) != 0; }
}  // namespace kxtest

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  wxApp::SetInstance(new TestApp);
  if (!wxEntryStart(argc, argv)) return 2;
  // The toolkit takes the user's locale at start; numbers stay in the C form.
  kx::UseCNumericLocale();
  wxSetAssertHandler(FailOnAssert);
  wxTheApp->CallOnInit();
  // The shell makes the main window through the factory the program registers.
  RegisterMainWindow();
  // Registered first, so it is asked last: scripted answers come before it.
  UnansweredDialogGuard guard;
  guard.Register();
  int rc = RUN_ALL_TESTS();
  guard.Unregister();
  wxTheApp->OnExit();
  wxEntryCleanup();
  return rc;
}
