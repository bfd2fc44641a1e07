/*
 * Plays the user from a script: the Expect methods append entries to one queue, and each message,
 * file, dialog or help call takes the front entry through Next and is answered from it. Order
 * therefore matters across all these kinds of call. Beeps and busy-cursor changes are only
 * counted. Failures are reported without stopping the test, so each call still returns an answer
 * to the code under test.
 */
#include "tests/support/scripted_seam.h"

#include <gtest/gtest.h>

namespace kxtest {

namespace {
// Indexed by the value of Kind, so the names must stay in the order of that enum; Dialog and
// RealDialog share one name.
const char* KindName(int k) {
  static const char* names[] = {"message", "open-file dialog", "save-file dialog",
                                "dialog", "dialog", "help page"};
  return names[k];
}
}  // namespace

ScriptedSeam& ScriptedSeam::ExpectMessage(const std::string& text, const std::string& caption,
                                          kx::Answer answer) {
  Expected e{Kind::Message, text, caption};
  e.answer = answer;
  queue_.push_back(e);
  return *this;
}

ScriptedSeam& ScriptedSeam::ExpectQuestion(const std::string& text, const std::string& caption,
                                           kx::MessageStyle style, kx::Answer answer) {
  Expected e{Kind::Message, text, caption};
  e.checkStyle = true;
  e.style = style;
  e.answer = answer;
  queue_.push_back(e);
  return *this;
}

// Here `text` is the answer, not something to check: the request's title is never compared with
// it.
ScriptedSeam& ScriptedSeam::ExpectOpenFile(const std::string& path, int filterIndex) {
  Expected e{Kind::OpenFile, path, ""};
  e.filterIndex = filterIndex;
  queue_.push_back(e);
  return *this;
}

ScriptedSeam& ScriptedSeam::ExpectSaveFile(const std::string& path, int filterIndex) {
  Expected e{Kind::SaveFile, path, ""};
  e.filterIndex = filterIndex;
  queue_.push_back(e);
  return *this;
}

ScriptedSeam& ScriptedSeam::ExpectDialog(const std::string& name, int result,
                                         std::function<void()> edits) {
  Expected e{Kind::Dialog, name, ""};
  e.result = result;
  e.edits = std::move(edits);
  queue_.push_back(e);
  return *this;
}

ScriptedSeam& ScriptedSeam::ExpectRealDialog(const std::string& name, std::function<void()> before) {
  Expected e{Kind::RealDialog, name, ""};
  e.edits = std::move(before);
  queue_.push_back(e);
  return *this;
}

ScriptedSeam& ScriptedSeam::ExpectHelpPage(const std::string& page, bool shown) {
  Expected e{Kind::Help, page, ""};
  e.result = shown ? 1 : 0;
  queue_.push_back(e);
  return *this;
}

// Matches the kind only; callers compare the text themselves. On a mismatch the entry stays at the
// front, so one unexpected call does not use up the expectation of a later one.
bool ScriptedSeam::Next(Kind kind, const std::string& what, Expected& out) {
  if (queue_.empty()) {
    ADD_FAILURE() << "unexpected " << KindName(static_cast<int>(kind)) << ": \"" << what << "\"";
    return false;
  }
  out = queue_.front();
  // Callers always ask for Dialog, as they can't know which of the two dialog kinds was scripted.
  bool dialogKinds = (kind == Kind::Dialog) && (out.kind == Kind::Dialog || out.kind == Kind::RealDialog);
  if (out.kind != kind && !dialogKinds) {
    ADD_FAILURE() << "expected " << KindName(static_cast<int>(out.kind)) << " \"" << out.text
                  << "\" but got " << KindName(static_cast<int>(kind)) << ": \"" << what << "\"";
    return false;
  }
  queue_.pop_front();
  return true;
}

kx::Answer ScriptedSeam::ShowMessage(const kx::MessageRequest& request) {
  messages.push_back(request);
  Expected e;
  // The quotes inside this string close and reopen those that Next puts around it, giving "text"
  // caption "caption" in the failure.
  if (!Next(Kind::Message, request.text + "\" caption \"" + request.caption, e)) {
    // Without a matching entry, a box with only OK gets Ok and any other gets Cancel.
    return request.style == kx::MessageStyle::Ok ? kx::Answer::Ok : kx::Answer::Cancel;
  }
  EXPECT_EQ(e.text, request.text);
  EXPECT_EQ(e.caption, request.caption) << "for the message \"" << request.text << "\"";
  if (e.checkStyle) {
    EXPECT_EQ(static_cast<int>(e.style), static_cast<int>(request.style))
        << "buttons of the message \"" << request.text << "\"";
  }
  return e.answer;
}

void ScriptedSeam::Beep() { ++beeps; }

void ScriptedSeam::SetBusyCursor(bool busy) { ++(busy ? busyOn : busyOff); }

kx::FileAnswer ScriptedSeam::ChooseFile(const kx::FileRequest& request) {
  fileRequests.push_back(request);
  Expected e;
  kx::FileAnswer answer;
  // The title serves only to name the request in a failure; the default answer is returned then.
  if (!Next(request.save ? Kind::SaveFile : Kind::OpenFile, request.title, e)) return answer;
  answer.chosen = !e.text.empty();
  answer.path = e.text;
  answer.filterIndex = e.filterIndex;
  return answer;
}

bool ScriptedSeam::ShowHelpPage(const std::string& page) {
  Expected e;
  if (!Next(Kind::Help, page, e)) return false;
  EXPECT_EQ(e.text, page);
  return e.result != 0;
}

int ScriptedSeam::RunModalDialog(const std::string& name, const std::function<int()>& run) {
  dialogs.push_back(name);
  Expected e;
  if (!Next(Kind::Dialog, name, e)) return 0;
  EXPECT_EQ(e.text, name);
  // The entry has already left the queue, so messages or file dialogs raised while `run` works are
  // answered by the entries after it.
  if (e.kind == Kind::RealDialog) {
    if (e.edits) e.edits();
    return run ? run() : 0;
  }
  if (e.edits) e.edits();
  return e.result;
}

void ScriptedSeam::VerifyDone() {
  for (const auto& e : queue_) {
    ADD_FAILURE() << "expected " << KindName(static_cast<int>(e.kind)) << " never came: \""
                  << e.text << "\"";
  }
  // Emptied so that a second check does not report the same entries again.
  queue_.clear();
}

// Drops pending expectations without reporting them, along with everything recorded so far.
void ScriptedSeam::Clear() {
  queue_.clear();
  messages.clear();
  fileRequests.clear();
  dialogs.clear();
  beeps = busyOn = busyOff = 0;
}

}  // namespace kxtest
