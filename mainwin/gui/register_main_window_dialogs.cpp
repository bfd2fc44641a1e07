// The main window's dialogs that headless code runs by resource name: New's
// and those of the diffraction commands.
#include "app/base/dialog_registry.h"
#include "diffraction/gui/powder_dialog.h"
#include "diffraction/gui/precession_dialog.h"
#include "mainwin/gui/input_atom_dialog.h"
#include "mainwin/gui/main_frame.h"
#include "mainwin/gui/title_axes_dialog.h"

void RegisterMainWindowDialogs() {
  // The options dialogs of the diffraction commands.
  RegisterPowderDialog();
  RegisterPrecessionDialog();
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
