/*
 * Registers two dialogs by name and one question handler, so that callers need not know the dialog
 * classes. Each callback makes its dialog anew when called and returns the helper's result.
 */
#include "app/gui/shared_dialogs.h"

#include "app/dialog_registry.h"
#include "app/gui/help_question_dialog.h"
#include "app/gui/import_format_dialog.h"
#include "app/gui/page_margins_dialog.h"
#include "app/gui/wx_strings.h"

void RegisterSharedDialogs() {
  kx::RegisterDialog("IMPLIST", [](kx::WindowHandle parent) {
    Cbutimport dialog;
    // The handle must hold a wxWindow pointer, since the cast checks nothing.
    return ChooseImportFormat(dialog, static_cast<wxWindow*>(parent));
  });
  kx::RegisterDialog("STR_MACMARG", [](kx::WindowHandle parent) {
    Cmacmarg dialog;
    return EditPageMargins(dialog, static_cast<wxWindow*>(parent));
  });
  kx::RegisterQuestionWithHelp([](kx::WindowHandle parent, const std::string& message,
                                  const std::string& resourceName) {
    Chelpdialog dialog;
    return AskWithHelp(dialog, static_cast<wxWindow*>(parent), ToWxString(message), resourceName);
  });
}
