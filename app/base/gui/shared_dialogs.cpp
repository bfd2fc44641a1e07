/*
 * Connects dialog names to the code that builds and runs each wx dialog, so that callers without
 * wx types can open them by name. Each runner makes a fresh dialog object, casts the opaque parent
 * handle to wxWindow* and hands back the result.
 */
#include "app/base/gui/shared_dialogs.h"

#include "app/base/dialog_registry.h"
#include "app/base/gui/help_question_dialog.h"
#include "app/base/gui/import_format_dialog.h"
#include "app/base/gui/page_margins_dialog.h"
#include "app/base/gui/wx_strings.h"

void RegisterSharedDialogs() {
  kx::RegisterDialog("IMPLIST", [](kx::WindowHandle parent) {
    Cbutimport dialog;
    return ChooseImportFormat(dialog, static_cast<wxWindow*>(parent));
  });
  kx::RegisterDialog("STR_MACMARG", [](kx::WindowHandle parent) {
    Cmacmarg dialog;
    return EditPageMargins(dialog, static_cast<wxWindow*>(parent));
  });
  kx::RegisterDialog(kx::kQuestionWithHelpDialog,
                     [](kx::QuestionWithHelpMembers& question, kx::WindowHandle parent) {
                       Chelpdialog dialog;
                       const bool ok =
                           AskWithHelp(dialog, static_cast<wxWindow*>(parent),
                                       ToWxString(question.Message), question.ResourceName);
                       // The bool becomes the registry's own codes, so the caller needs no wx
                       // constants.
                       return ok ? kx::kDialogOk : kx::kDialogCancel;
                     });
}
