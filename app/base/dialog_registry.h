// The one way headless code runs a dialog.
//
// Settings, readers and commands hold no GUI code, yet some of them ask the
// user through one of the program's dialogs. The GUI libraries register a
// runner for each such dialog at start-up, under the dialog's resource name
// ("IMPLIST", "EXPORT", "SYMMETRY", ...); headless code runs it under that
// name. A runner builds the dialog, shows it through the user seam under its
// resource name, destroys it and returns its own result.
//
// A dialog without values of its own is registered and run by its name. A
// dialog that takes and gives values has a DialogKey naming its members type
// (the request the headless code fills and the result the runner writes back
// on OK): registering and running go through the key, so the compiler checks
// that both sides agree on the members.
//
// Without a runner (a program built without the GUI library, a test) the
// user seam answers for the dialog under its resource name: a test script
// gives the result, and a seam that runs what it is given gets the
// "unavailable" result of the call, as for a dialog that cannot be created.
#pragma once

#include <any>
#include <cassert>
#include <functional>
#include <string>

#include "app/base/user_seam.h"

namespace kx {

// The codes a dialog ends with: OK and Cancel (or the close box).
constexpr int kDialogOk = 5100;
constexpr int kDialogCancel = 5101;

// A dialog that takes and gives values of type `Members`, registered under
// the resource name `Name`.
template <class Members>
struct DialogKey {
  using Runner = std::function<int(Members& members, WindowHandle parent)>;
  const char* Name;
};

// The runner of a dialog without values: shows it over `parent`.
using DialogRunner = std::function<int(WindowHandle parent)>;

namespace detail {

// The runner stored under `name` (empty when there is none).
const std::any* FindRunner(const std::string& name);
// Stores `runner` under `name`; an empty std::any removes the entry.
void StoreRunner(const std::string& name, std::any runner);
// `runner()` when there is one, else the seam's answer under `name`.
int RunOrAnswer(const std::string& name, const std::function<int()>& runner, int unavailable);

// A copy of the runner under `name` when it runs `Runner`s: the runner may
// register dialogs while it runs.
template <class Runner>
Runner FindRunnerAs(const std::string& name) {
  const std::any* stored = FindRunner(name);
  if (!stored) return nullptr;
  const Runner* runner = std::any_cast<Runner>(stored);
  assert(runner && "dialog registered and run with different members");
  return runner ? *runner : nullptr;
}

}  // namespace detail

// Registers (or replaces) the runner of the dialog named `name`; an empty
// runner removes it.
void RegisterDialog(const std::string& name, DialogRunner runner);

// Runs the dialog registered under `name` over `parent` and returns its
// result; without a runner the seam answers under `name`.
int RunDialog(const std::string& name, WindowHandle parent, int unavailable);

// The same for a dialog with members: the runner edits `members` (on OK
// only, by the dialogs' rule) and returns its result.
template <class Members>
void RegisterDialog(const DialogKey<Members>& key, typename DialogKey<Members>::Runner runner) {
  detail::StoreRunner(key.Name, runner ? std::any(std::move(runner)) : std::any());
}

template <class Members>
int RunDialog(const DialogKey<Members>& key, Members& members, WindowHandle parent,
              int unavailable) {
  using Runner = typename DialogKey<Members>::Runner;
  const Runner runner = detail::FindRunnerAs<Runner>(key.Name);
  return detail::RunOrAnswer(
      key.Name, runner ? std::function<int()>([&] { return runner(members, parent); }) : nullptr,
      unavailable);
}

// The question with OK, Cancel and a Help button. It is shown, and answered
// by the seam, under the asking command's resource name, whose help page the
// Help button opens; its runner returns kDialogOk when the user pressed OK.
struct QuestionWithHelpMembers {
  std::string Message;
  std::string ResourceName;
};
constexpr DialogKey<QuestionWithHelpMembers> kQuestionWithHelpDialog{"HELPDIALOG"};

// Asks the question: true when the user pressed OK. Without a runner the seam
// answers under `resourceName`: true for kDialogOk.
bool AskWithHelp(WindowHandle parent, const std::string& message, const std::string& resourceName);

// Forgets every runner (between tests).
void ClearDialogRegistry();

}  // namespace kx
