// The main window's dialogs that headless code runs by resource name: New's,
// the symmetry driver's and those of the diffraction commands.
#include "app/base/dialog_registry.h"
#include "diffraction/gui/powder_dialog.h"
#include "diffraction/gui/precession_dialog.h"
#include "mainwin/gui/custom_symmetry_dialog.h"
#include "mainwin/gui/input_atom_dialog.h"
#include "mainwin/gui/main_frame.h"
#include "mainwin/gui/space_group_dialog.h"
#include "mainwin/gui/symmetry_option_dialog.h"
#include "mainwin/gui/title_axes_dialog.h"
#include "model/symmetry_dialogs.h"
#include "transform/gui/bonds_dialog.h"
#include "transform/gui/expand_dialog.h"

void RegisterMainWindowDialogs() {
  // The options dialogs of the diffraction commands.
  RegisterPowderDialog();
  RegisterPrecessionDialog();
  // The geometry commands' dialogs.
  RegisterBondsDialog();
  RegisterExpandDialog();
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
  // The symmetry driver's three dialogs: a space-group or custom dialog left
  // through its "Change Option" button ends with 16.
  kx::RegisterDialog(kx::kSymmetryOptionDialogName, [](kx::WindowHandle parent) {
    Csymdlg dialog;
    return ShowSymmetryOptionDialog(dialog, static_cast<wxWindow*>(parent));
  });
  kx::RegisterDialog(kx::kSpaceGroupDialogName, [](kx::WindowHandle parent) {
    Cpropsymbasic dialog;
    const int result = ShowSpaceGroupDialog(dialog, static_cast<wxWindow*>(parent));
    return dialog.GetReturnCode() == kChangeSymmetryOptionCode ? kChangeSymmetryOptionCode : result;
  });
  kx::RegisterDialog(kx::kCustomSymmetryDialogName, [](kx::WindowHandle parent) {
    Csymcu dialog;
    const int result = ShowCustomSymmetryDialog(dialog, static_cast<wxWindow*>(parent));
    return dialog.GetReturnCode() == kChangeSymmetryOptionCode ? kChangeSymmetryOptionCode : result;
  });
}
