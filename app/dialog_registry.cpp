/*
 * Finds the code that shows a dialog by its name and runs it, or passes the request to the user
 * seam when nothing is registered. Registration, running and clearing share one map and one
 * separate runner for questions with help.
 */
#include "app/dialog_registry.h"

#include <map>

namespace kx {
namespace {

// Built on first use, so a registration made while other globals are still being initialised finds
// a live map.
std::map<std::string, DialogRunner>& Runners() {
  static std::map<std::string, DialogRunner> runners;
  return runners;
}

QuestionWithHelpRunner& QuestionRunner() {
  static QuestionWithHelpRunner runner;
  return runner;
}

}  // namespace

// A second registration under the same name replaces the first, and an empty runner removes the
// entry.
void RegisterDialog(const std::string& name, DialogRunner runner) {
  if (runner) {
    Runners()[name] = std::move(runner);
  } else {
    Runners().erase(name);
  }
}

int RunDialog(const std::string& name, WindowHandle parent, int unavailable) {
  auto found = Runners().find(name);
  if (found != Runners().end()) {
    // Copied: the runner may register dialogs while it runs.
    DialogRunner runner = found->second;
    return runner(parent);
  }
  return Seam().RunModalDialog(name, [unavailable] { return unavailable; });
}

void RegisterQuestionWithHelp(QuestionWithHelpRunner runner) { QuestionRunner() = std::move(runner); }

bool AskWithHelp(WindowHandle parent, const std::string& message,
                 const std::string& resourceName) {
  // This is a copy too, so the runner may replace or clear the registration during the call.
  if (QuestionWithHelpRunner runner = QuestionRunner()) {
    return runner(parent, message, resourceName);
  }
  // Any result but kDialogOk counts as no, including the callback's cancel.
  return Seam().RunModalDialog(resourceName, [] { return kDialogCancel; }) == kDialogOk;
}

void ClearDialogRegistry() {
  Runners().clear();
  QuestionRunner() = nullptr;
}

}  // namespace kx
