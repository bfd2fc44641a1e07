// Support of the GUI tests: scripted answers to real modal dialogs
// (wxTEST_DIALOG, reporting through the test framework) and the guard that
// fails a test whose modal dialog nobody answers.
#pragma once

#include <gtest/gtest.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>

namespace kxtest {

// The hook of wxTEST_DIALOG: an unexpected or missing dialog fails the test.
// A dialog it does not answer goes on to the guard, which cancels it.
class GtestModalHook : public wxTestingModalHook {
 public:
  GtestModalHook(const char* file = nullptr, int line = 0, const char* func = nullptr)
      : wxTestingModalHook(file, line, func), file_(file ? file : "?"), line_(line) {}

 protected:
  void ReportFailure(const wxString& msg) override {
    ADD_FAILURE_AT(file_, line_) << msg.utf8_str().data();
  }

 private:
  const char* file_;
  int line_;
};

// What a message dialog showed.
struct SeenMessage {
  wxString message;
  wxString extendedMessage;
  wxString caption;
  long style = 0;
  bool seen = false;
};

// Expects a wxMessageDialog, records what it shows and answers it with `id`
// (wxID_OK, wxID_YES, wxID_NO, wxID_CANCEL).
class ExpectMessageDialog : public wxExpectModalBase<wxMessageDialog, ExpectMessageDialog> {
 public:
  ExpectMessageDialog(SeenMessage* seen, int id) : seen_(seen), id_(id) {}

 protected:
  int OnInvoked(wxMessageDialog* dlg) const override {
    seen_->message = dlg->GetMessage();
    seen_->extendedMessage = dlg->GetExtendedMessage();
    seen_->caption = dlg->GetCaption();
    seen_->style = dlg->GetMessageDialogStyle();
    seen_->seen = true;
    return id_;
  }

 private:
  SeenMessage* seen_;
  int id_;
};

// While on, the guard lets GTK's own print dialog run: a test answers it
// inside GTK (tests/support/print_dialogs.h).
void AnswerNativePrintDialogs(bool on);
bool NativePrintDialogsAnswered();

// Number of modal dialogs the guard has cancelled since the program started.
int UnansweredDialogCount();

// A dialog that a test drives itself inside its modal loop; the guard lets
// it through while the registration lives.
class PlayedDialog {
 public:
  explicit PlayedDialog(wxDialog* dialog);
  ~PlayedDialog();
  PlayedDialog(const PlayedDialog&) = delete;
  PlayedDialog& operator=(const PlayedDialog&) = delete;
  static bool IsPlayed(wxDialog* dialog);

 private:
  wxDialog* dialog_;
};

}  // namespace kxtest

#undef wxTEST_DIALOG_HOOK_CLASS
#define wxTEST_DIALOG_HOOK_CLASS kxtest::GtestModalHook
