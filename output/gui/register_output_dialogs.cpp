/*
 * Installs the EPS printer and maps two resource names to runners, which open the dialog on a
 * fresh object under the given parent. The edited values outlast that object in OutputSettings.
 */
#include "output/gui/register_output_dialogs.h"

#include <wx/window.h>

#include "app/base/dialog_registry.h"
#include "output/gui/eps_printer.h"
#include "output/gui/postscript_settings_dialog.h"
#include "output/gui/transfer_function_dialog.h"

void RegisterOutputDialogs() {
  InstallEpsPrinter();
  kx::RegisterDialog("STR_OUTPUT_PSSET", [](kx::WindowHandle parent) {
    Cpsset dialog;
    return EditPostScriptSettings(dialog, static_cast<wxWindow*>(parent));
  });
  kx::RegisterDialog("STR_TRANSFER", [](kx::WindowHandle parent) {
    Ctransfer dialog;
    return EditTransferFunction(dialog, static_cast<wxWindow*>(parent));
  });
}
