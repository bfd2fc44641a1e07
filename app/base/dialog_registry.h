// Dialogs that headless code opens by name.
//
// Settings, readers and commands hold no GUI code, yet some of them ask the
// user through one of the program's dialogs. The GUI library registers a
// runner for each such dialog at start-up (RegisterSharedDialogs); headless
// code runs it by name. A runner builds the dialog, shows it through the user
// seam under its resource name, destroys it and returns its own result.
#pragma once

#include <functional>
#include <string>

#include "app/base/user_seam.h"

namespace kx {

// The codes a dialog ends with: OK and Cancel (or the close box).
constexpr int kDialogOk = 5100;
constexpr int kDialogCancel = 5101;

// Shows a dialog over `parent` and returns the runner's result.
using DialogRunner = std::function<int(WindowHandle parent)>;

// Registers (or replaces) the runner of the dialog named `name`; an empty
// runner removes it.
void RegisterDialog(const std::string& name, DialogRunner runner);

// Runs `runner` when the GUI has provided one: its dialog meets the user
// seam itself, under its resource name, when it is shown. Without a runner
// the user seam answers for the dialog under `name` (a test script gives the
// result), and `unavailable` is the result when the seam runs what it is
// given. Every dialog that headless code opens goes this way.
int RunDialogRunner(const std::string& name, const std::function<int()>& runner, int unavailable);

// Runs the dialog registered under `name`. Without a runner (a program built
// without the GUI library) nothing can be shown: the user seam answers for
// the dialog under `name` (a test script gives the runner's result), and
// `unavailable` is the result when the seam runs what it is given.
int RunDialog(const std::string& name, WindowHandle parent, int unavailable);

// The question with OK, Cancel and a Help button that opens the help page of
// `resourceName`: true when the user pressed OK.
using QuestionWithHelpRunner = std::function<bool(
    WindowHandle parent, const std::string& message, const std::string& resourceName)>;
void RegisterQuestionWithHelp(QuestionWithHelpRunner runner);

// Asks the question through the registered runner. Without one, the user
// seam answers for the dialog under `resourceName`: true for kDialogOk.
bool AskWithHelp(WindowHandle parent, const std::string& message,
                 const std::string& resourceName);

// Forgets every runner (between tests).
void ClearDialogRegistry();

}  // namespace kx
