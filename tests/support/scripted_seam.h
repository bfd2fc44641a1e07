// A seam for tests: every call is checked against a queue of expected calls
// and answered from it. A call nobody expected fails the test.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "app/base/user_seam.h"

namespace kxtest {

class ScriptedSeam : public kx::UserSeam {
 public:
  // A message box with exactly this text and caption, answered with `answer`.
  ScriptedSeam& ExpectMessage(const std::string& text, const std::string& caption,
                              kx::Answer answer = kx::Answer::Ok);
  // The same, also checking the buttons.
  ScriptedSeam& ExpectQuestion(const std::string& text, const std::string& caption,
                               kx::MessageStyle style, kx::Answer answer);
  // A file dialog (open or save); an empty path cancels it.
  ScriptedSeam& ExpectOpenFile(const std::string& path, int filterIndex = 0);
  ScriptedSeam& ExpectSaveFile(const std::string& path, int filterIndex = 0);
  // A modal dialog by resource name: `edits` stands for what the user changes
  // (it runs in place of the dialog), `result` is the dialog's answer.
  ScriptedSeam& ExpectDialog(const std::string& name, int result,
                             std::function<void()> edits = {});
  // Runs the real dialog through `run` (for GUI tests that drive it), after
  // `before` (what the test sets up just before the dialog opens).
  ScriptedSeam& ExpectRealDialog(const std::string& name, std::function<void()> before = {});
  ScriptedSeam& ExpectHelpPage(const std::string& page, bool shown = true);

  // Checks that every expected call has come; called by the fixture.
  void VerifyDone();
  void Clear();

  // What was seen, for finer checks.
  std::vector<kx::MessageRequest> messages;
  std::vector<kx::FileRequest> fileRequests;
  std::vector<std::string> dialogs;
  int beeps = 0;
  int busyOn = 0;
  int busyOff = 0;

  kx::Answer ShowMessage(const kx::MessageRequest& request) override;
  void Beep() override;
  void SetBusyCursor(bool busy) override;
  kx::FileAnswer ChooseFile(const kx::FileRequest& request) override;
  bool ShowHelpPage(const std::string& page) override;
  int RunModalDialog(const std::string& name, const std::function<int()>& run) override;

 private:
  enum class Kind { Message, OpenFile, SaveFile, Dialog, RealDialog, Help };
  struct Expected {
    Kind kind;
    std::string text;      // message text, file path, dialog or page name
    std::string caption;
    bool checkStyle = false;
    kx::MessageStyle style = kx::MessageStyle::Ok;
    kx::Answer answer = kx::Answer::Ok;
    int result = 0;
    int filterIndex = 0;
    std::function<void()> edits;
  };
  bool Next(Kind kind, const std::string& what, Expected& out);
  std::deque<Expected> queue_;
};

}  // namespace kxtest
