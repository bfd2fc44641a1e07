// The three symmetry dialogs of the main window, as the headless symmetry
// code reaches them: the GUI registers a runner under each name below
// (kx::RegisterDialog, app/base/dialog_registry.h); each runner builds the
// dialog on the current structure, runs it modally over the parent it is
// given (the main window), stores what the user chose and returns the
// dialog's result. Without a runner the seam answers under the name, so tests
// answer for them with scripted results and edits; a dialog that cannot be
// created gives 0.
#pragma once

namespace kx {

// "Symmetry Option": 1 space group or 4 custom operators on OK, the current
// option on Cancel, 0 when the dialog cannot be created.
constexpr const char* kSymmetryOptionDialogName = "SYMMETRY";
// "Space Group Symmetry": on OK stores the chosen symbol and sets the
// symmetry from it; "Change Option" sets the option to 0 and ends with 16.
constexpr const char* kSpaceGroupDialogName = "SPACEGROUP";
// "Custom Symmetry (As XYZ)": on OK stores the operator lines, centring and
// centre option; "Change Symmetry Option..." sets the option to 0 and ends
// with 16.
constexpr const char* kCustomSymmetryDialogName = "SYMCUSTOM";

}  // namespace kx
