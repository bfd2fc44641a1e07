// A seam for files whose messages are not known beforehand: every message
// is kept, and every question is answered by a rule of the test.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/base/user_seam.h"

namespace kxtest {

class AnsweringSeam : public kx::UserSeam {
 public:
  // `answer` gives the answer to a question (a message with more than an OK
  // button) from its text; without it every question gets Yes.
  explicit AnsweringSeam(std::function<kx::Answer(const std::string&)> answer = {})
      : answer_(std::move(answer)) {}
  // Every question gets `every`.
  explicit AnsweringSeam(kx::Answer every)
      : answer_([every](const std::string&) { return every; }) {}

  kx::Answer ShowMessage(const kx::MessageRequest& request) override {
    messages.push_back(request.text);
    if (request.style == kx::MessageStyle::Ok) return kx::Answer::Ok;
    return answer_ ? answer_(request.text) : kx::Answer::Yes;
  }
  void Beep() override {}
  void SetBusyCursor(bool busy) override { busy ? ++busyOn : ++busyOff; }
  kx::FileAnswer ChooseFile(const kx::FileRequest&) override { return {}; }
  bool ShowHelpPage(const std::string&) override { return true; }
  int RunModalDialog(const std::string&, const std::function<int()>&) override { return 0; }

  std::vector<std::string> messages;
  int busyOn = 0;
  int busyOff = 0;

 private:
  std::function<kx::Answer(const std::string&)> answer_;
};

}  // namespace kxtest
