// "Custom Symmetry (As XYZ)": the symmetry of the current structure as
// operator lines, the Bravais lattice and the place of the inversion centre.
// The lines are edited in the structure record as they are typed.
#pragma once

#include "app/base/gui/validialog.h"

class wxListBox;

enum CustomSymmetryDialogId {
  kCustomLineList = 6002,
  kCustomSymbolField = 6010,
  kCustomEditField = 6011,
  kCustomAddButton = 6018,
  kCustomLatticeChoice = 6051,
  kCustomCentreRadio = 6057,
  kCustomChangeOptionButton = 6059,
  kCustomDeleteButton = 6060,
  kCustomGetSymbolButton = 6061,
};

class Csymcu : public Validialog {
 public:
  wxString symbol;
  int centreOption = 1;   // 0 "Center at origin", 1 "Acentric or center off origin"
  int latticeIndex = 0;   // P A B C F I R
  wxString editLine;
  wxListBox* list = nullptr;
  // Off while the controls are built and while they are filled from the
  // members: the list and the edit handler then do nothing.
  bool ready = false;

  // Lists the operator lines and selects the current one.
  void FillSymmetryLineList();

  bool TransferDataToWindow() override;

 private:
  void BuildControls();
  void OnSelectSymmetryLine(wxCommandEvent& event);
  void OnEditSymmetryLine(wxCommandEvent& event);
  void OnAddSymmetryLine(wxCommandEvent& event);
  void OnDeleteSymmetryLine(wxCommandEvent& event);
  void OnGetSpaceGroupSymbol(wxCommandEvent& event);
  void OnChangeSymmetryOption(wxCommandEvent& event);
  // Reads the symbol, lattice and centre from the controls.
  void ReadControls();
  int filling_ = 0;

  friend int ShowCustomSymmetryDialog(Csymcu& dialog, wxWindow* parent);
  wxDECLARE_EVENT_TABLE();
};

// Runs the dialog on record CurrentSet over `parent`: 1 after OK (option 4,
// operators parsed from the lines), 0 after Cancel, after "Change Symmetry
// Option..." (option 0, return code kChangeSymmetryOptionCode) or when the
// window cannot be created. Line edits stay in the record whatever the end.
int ShowCustomSymmetryDialog(Csymcu& dialog, wxWindow* parent);
