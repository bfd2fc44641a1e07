// The main window's dialogs that the shell's New runs by resource name.
#include "app/base/dialog_registry.h"
#include "mainwin/gui/main_frame.h"
#include "mainwin/gui/title_axes_dialog.h"

void RegisterMainWindowDialogs() {
  kx::RegisterDialog(kTitleAxesDialogName, [](kx::WindowHandle parent) {
    Ctlxdlg dialog;
    return ShowTitleAxesDialog(dialog, static_cast<wxWindow*>(parent)) ? kx::kDialogOk
                                                                        : kx::kDialogCancel;
  });
}
