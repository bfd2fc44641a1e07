#include "app/base/dialog_registry.h"

#include <map>
#include "app/base/global_resets.h"

namespace kx {
namespace {

std::map<std::string, DialogRunner>& Runners() {
  static std::map<std::string, DialogRunner> runners;
  return runners;
}

QuestionWithHelpRunner& QuestionRunner() {
  static QuestionWithHelpRunner runner;
  return runner;
}

}  // namespace

void RegisterDialog(const std::string& name, DialogRunner runner) {
  if (runner) {
    Runners()[name] = std::move(runner);
  } else {
    Runners().erase(name);
  }
}

int RunDialogRunner(const std::string& name, const std::function<int()>& runner, int unavailable) {
  if (runner) return runner();
  return Seam().RunModalDialog(name, [unavailable] { return unavailable; });
}

int RunDialog(const std::string& name, WindowHandle parent, int unavailable) {
  auto found = Runners().find(name);
  if (found == Runners().end()) return RunDialogRunner(name, nullptr, unavailable);
  // Copied: the runner may register dialogs while it runs.
  DialogRunner runner = found->second;
  return RunDialogRunner(name, [&] { return runner(parent); }, unavailable);
}

void RegisterQuestionWithHelp(QuestionWithHelpRunner runner) { QuestionRunner() = std::move(runner); }

bool AskWithHelp(WindowHandle parent, const std::string& message,
                 const std::string& resourceName) {
  if (QuestionWithHelpRunner runner = QuestionRunner()) {
    return runner(parent, message, resourceName);
  }
  return Seam().RunModalDialog(resourceName, [] { return kDialogCancel; }) == kDialogOk;
}

void ClearDialogRegistry() {
  Runners().clear();
  QuestionRunner() = nullptr;
}

}  // namespace kx

namespace {

void ResetDialogRegistry() {
  kx::ClearDialogRegistry();
}

const kx::GlobalReset resetDialogRegistryAtLoad(ResetDialogRegistry);

}  // namespace
