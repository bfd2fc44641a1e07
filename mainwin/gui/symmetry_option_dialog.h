// "Symmetry Option": how the symmetry of the current structure is given, as
// a space group from the table or as custom operators.
#pragma once

#include "app/base/gui/validialog.h"

enum SymmetryOptionDialogId {
  kSymmetryOptionRadio = 6053,
};

class Csymdlg : public Validialog {
 public:
  // 0 "Space group from table", 1 "Custom symmetry (xyz)".
  int optionIndex = 0;

 private:
  void BuildControls();

  friend int ShowSymmetryOptionDialog(Csymdlg& dialog, wxWindow* parent);
  wxDECLARE_EVENT_TABLE();
};

// Runs the dialog on record CurrentSet over `parent`: 1 (space group) or 4
// (custom) after OK, the structure's symmetry option after Cancel, 0 when
// the window cannot be created. It changes nothing in the model.
int ShowSymmetryOptionDialog(Csymdlg& dialog, wxWindow* parent);
