/*
 * Keeps dialog runners in one map from name to std::any and runs them on request. Each run copies
 * its runner out of the map, binds the arguments into a plain int() function and passes it to
 * RunOrAnswer, which calls it or turns to the user seam. The map is shared by dialogs with and
 * without members, so a name has one runner of one type.
 */
#include "app/base/dialog_registry.h"

#include <map>
#include "app/base/global_resets.h"

namespace kx {
namespace {

// A local static exists from its first use, so code running at load can already reach the map.
std::map<std::string, std::any>& Runners() {
  static std::map<std::string, std::any> runners;
  return runners;
}

}  // namespace

namespace detail {

const std::any* FindRunner(const std::string& name) {
  auto found = Runners().find(name);
  return found == Runners().end() ? nullptr : &found->second;
}

void StoreRunner(const std::string& name, std::any runner) {
  if (runner.has_value()) {
    Runners()[name] = std::move(runner);
  } else {
    Runners().erase(name);
  }
}

int RunOrAnswer(const std::string& name, const std::function<int()>& runner, int unavailable) {
  if (runner) return runner();
  return Seam().RunModalDialog(name, [unavailable] { return unavailable; });
}

}  // namespace detail

void RegisterDialog(const std::string& name, DialogRunner runner) {
  detail::StoreRunner(name, runner ? std::any(std::move(runner)) : std::any());
}

int RunDialog(const std::string& name, WindowHandle parent, int unavailable) {
  // A local copy, so replacing this entry while the dialog runs does not destroy the function
  // being executed.
  const DialogRunner runner = detail::FindRunnerAs<DialogRunner>(name);
  return detail::RunOrAnswer(
      name, runner ? std::function<int()>([&] { return runner(parent); }) : nullptr, unavailable);
}

bool AskWithHelp(WindowHandle parent, const std::string& message, const std::string& resourceName) {
  using Runner = DialogKey<QuestionWithHelpMembers>::Runner;
  QuestionWithHelpMembers members{message, resourceName};
  const Runner runner = detail::FindRunnerAs<Runner>(kQuestionWithHelpDialog.Name);
  // Shown under the asking command's name, not the key's.
  return detail::RunOrAnswer(
             resourceName,
             runner ? std::function<int()>([&] { return runner(members, parent); }) : nullptr,
             kDialogCancel) == kDialogOk;
}

void ClearDialogRegistry() { Runners().clear(); }

}  // namespace kx

namespace {

void ResetDialogRegistry() {
  kx::ClearDialogRegistry();
}

const kx::GlobalReset resetDialogRegistryAtLoad(ResetDialogRegistry);

}  // namespace
