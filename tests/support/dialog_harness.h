// Driving real dialogs in the GUI tests (run under Xvfb).
//
//   MyDialog dlg;                       // built as its runner builds it
//   kxtest::OpenDialog(dlg);            // the controls show the members
//   kxtest::SetFieldText(dlg, 18461, "12.5");
//   EXPECT_TRUE(kxtest::PressOk(dlg));  // checks and transfers as a real OK
//
// A modal run goes through the user seam: script it with
// seam.ExpectRealDialog(name) and drive it with RunModal, or answer it with
// seam.ExpectDialog(name, result, edits) without showing anything. Messages of
// the dialogs arrive at the scripted seam as everywhere else.
#pragma once

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/debug.h>
#include <wx/dialog.h>
#include <wx/radiobox.h>
#include <wx/textctrl.h>

#include <functional>

#include "app/base/dialog_registry.h"
#include "tests/support/gui_testing.h"
#include "tests/support/kx_test.h"

namespace kxtest {

// A library assertion fails the running test instead of opening a box that
// nobody would answer.
inline void FailOnLibraryAssert(const wxString& file, int line, const wxString& func,
                                const wxString& cond, const wxString& msg) {
  ADD_FAILURE() << "wxWidgets assertion " << cond.utf8_string() << " in "
                << func.utf8_string() << " (" << file.utf8_string() << ":" << line
                << "): " << msg.utf8_string();
}

class DialogTest : public KxTest {
 protected:
  void SetUp() override {
    KxTest::SetUp();
    previousAssertHandler_ = wxSetAssertHandler(FailOnLibraryAssert);
  }
  void TearDown() override {
    wxSetAssertHandler(previousAssertHandler_);
    KxTest::TearDown();
  }

 private:
  wxAssertHandler_t previousAssertHandler_ = nullptr;
};

template <typename T>
T* Control(wxWindow& window, int id) {
  T* control = dynamic_cast<T*>(window.FindWindow(id));
  if (!control) ADD_FAILURE() << "no control of the expected kind with id " << id;
  return control;
}

// Shows the dialog without a modal loop; showing it fills the controls from
// the members (the library's dialog initialisation).
inline void OpenDialog(wxDialog& dialog) {
  if (!dialog.IsShown()) dialog.Show();
}

inline wxString FieldText(wxWindow& window, int id) {
  auto* text = Control<wxTextCtrl>(window, id);
  return text ? text->GetValue() : wxString();
}

// Types into a text control as the user would (text events are sent).
inline void SetFieldText(wxWindow& window, int id, const wxString& value) {
  if (auto* text = Control<wxTextCtrl>(window, id)) text->SetValue(value);
}

inline void SelectChoice(wxWindow& window, int id, int index) {
  if (auto* choice = Control<wxChoice>(window, id)) choice->SetSelection(index);
}

inline void SelectRadio(wxWindow& window, int id, int index) {
  if (auto* radio = Control<wxRadioBox>(window, id)) radio->SetSelection(index);
}

inline void SetCheck(wxWindow& window, int id, bool on) {
  if (auto* box = Control<wxCheckBox>(window, id)) box->SetValue(on);
}

// Clicks a button: the click event starts at the button and reaches the
// dialog's handlers the way a real click does.
inline void PressButton(wxWindow& window, int id) {
  auto* button = Control<wxButton>(window, id);
  if (!button) return;
  wxCommandEvent click(wxEVT_BUTTON, id);
  click.SetEventObject(button);
  button->ProcessWindowEvent(click);
}

// Presses OK; true when the dialog accepted it (every field valid and
// written back) and closed.
inline bool PressOk(wxDialog& dialog) {
  PressButton(dialog, wxID_OK);
  return !dialog.IsShown();
}

inline bool PressCancel(wxDialog& dialog) {
  PressButton(dialog, wxID_CANCEL);
  return !dialog.IsShown();
}

// The code a modal run ends with when the user's actions left it open.
constexpr int kStillOpen = -12345;

// Runs `start` (which shows a dialog modally, e.g. its ShowModalWithDefault
// or the runner) and, once the modal loop is running, plays `user` inside it.
// When `user` has not closed the dialog, it is ended with kStillOpen so that a
// test never hangs.
inline void PlayWhenModal(wxDialog& dialog, const std::function<void()>& user) {
  dialog.CallAfter([&dialog, user] {
    if (!dialog.IsModal()) {
      PlayWhenModal(dialog, user);  // the modal loop has not started yet
      return;
    }
    if (user) user();
    if (dialog.IsModal()) dialog.EndModal(kStillOpen);
  });
}

inline int RunModal(wxDialog& dialog, const std::function<int()>& start,
                    const std::function<void()>& user) {
  PlayedDialog played(&dialog);
  PlayWhenModal(dialog, user);
  return start();
}

// Registers a runner of `key` that builds a `Dialog`, shows it with `show`
// (as the program's own runner does) and plays `user` inside its modal run.
template <class Dialog, class Members, class Show>
void RegisterPlayedDialog(const kx::DialogKey<Members>& key, Show show, std::function<void(Dialog&)> user) {
  kx::RegisterDialog(key, [show, user](Members& members, kx::WindowHandle parent) {
    Dialog dialog;
    return RunModal(
        dialog, [&] { return show(dialog, members, static_cast<wxWindow*>(parent)); }, [&] { user(dialog); });
  });
}

}  // namespace kxtest
