// The three symmetry dialogs of the main window, as the headless symmetry
// code reaches them. The GUI registers one runner per dialog; each runner
// builds the dialog on the current structure, runs it modally with the main
// window as parent, stores what the user chose and returns the dialog's
// result. The symmetry code runs them through kx::RunDialogRunner: a
// registered runner's dialog meets the user seam under its resource name when
// it is shown, and without a runner the seam answers under the name below,
// so tests answer for them with scripted results and edits.
#pragma once

#include <functional>

namespace kx {

// Resource names under which the dialogs run.
constexpr const char* kSymmetryOptionDialogName = "SYMMETRY";
constexpr const char* kSpaceGroupDialogName = "SPACEGROUP";
constexpr const char* kCustomSymmetryDialogName = "SYMCUSTOM";

struct SymmetryDialogRunners {
  // "Symmetry Option": 1 space group or 4 custom operators on OK, the
  // current option on Cancel, 0 when the dialog cannot be created.
  std::function<int()> ShowSymmetryOptionDialog;
  // "Space Group Symmetry": on OK stores the chosen symbol and sets the
  // symmetry from it; "Change Option" sets the option to 0 and ends with 16.
  std::function<int()> ShowSpaceGroupDialog;
  // "Custom Symmetry (As XYZ)": on OK stores the operator lines, centring and
  // centre option; "Change Symmetry Option..." sets the option to 0 and ends
  // with 16.
  std::function<int()> ShowCustomSymmetryDialog;
};

// The runners in use; all empty until the GUI registers them. An empty
// runner behaves as a dialog that cannot be created (result 0).
SymmetryDialogRunners& SymmetryDialogs();

}  // namespace kx
