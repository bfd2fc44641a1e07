// The main window's dialogs that the shell's New runs by resource name.
#include "app/base/dialog_registry.h"
#include "mainwin/gui/input_atom_dialog.h"
#include "mainwin/gui/main_frame.h"
#include "mainwin/gui/title_axes_dialog.h"

void RegisterMainWindowDialogs() {
  kx::RegisterDialog(kTitleAxesDialogName, [](kx::WindowHandle parent) {
    Ctlxdlg dialog;
    return ShowTitleAxesDialog(dialog, static_cast<wxWindow*>(parent)) ? kx::kDialogOk
                                                                        : kx::kDialogCancel;
  });
  // New's first atom.
  kx::RegisterDialog(kInputAtomDialogName, [](kx::WindowHandle parent) {
    Cinputat dialog;
    return ShowInputAtomDialog(dialog, 0, 0, static_cast<wxWindow*>(parent)) ? kx::kDialogOk
                                                                              : kx::kDialogCancel;
  });
}
