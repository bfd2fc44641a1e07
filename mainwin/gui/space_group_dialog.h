// "Space Group Symmetry": the space group of the current structure by its
// H-M symbol, Hall symbol or number, typed or picked from HALL.DAT.
#pragma once

#include "app/base/gui/validialog.h"

class wxListBox;

enum SpaceGroupDialogId {
  kSpaceGroupListHeader = 6008,
  kSpaceGroupHMField = 6010,
  kSpaceGroupNumberField = 6011,
  kSpaceGroupVolumeRadio = 6026,
  kSpaceGroupChangeOptionButton = 6059,
  kSpaceGroupHallField = 6062,
  kSpaceGroupList = 6063,
  kSpaceGroupSelectButton = 6065,
  kSpaceGroupHMRadio = 6158,     // the three kinds: 6158 + kind
  kSpaceGroupHallRadio = 6159,
  kSpaceGroupNumberRadio = 6160,
};

// The code the dialog ends with after "Change Option".
constexpr int kChangeSymmetryOptionCode = 16;

class Cpropsymbasic : public Validialog {
 public:
  wxString hmSymbol;
  wxString numberText;
  wxString hallSymbol;
  int symbolKind = 0;    // 0 H-M, 1 Hall, 2 number
  int volumeIndex = 0;   // 0 "Vol I (mono - c assumed)", 1 "Vol A (mono - b assumed)"
  wxListBox* list = nullptr;

  // Fills the list from HALL.DAT and selects the structure's space group;
  // false (after saying so) when the file cannot be opened.
  bool FillSpaceGroupList();
  // Copies the selected line's number, H-M and Hall fields into the fields.
  void SelectSpaceGroupFromList();

 private:
  void BuildControls();
  void OnSelect(wxCommandEvent& event);
  void OnSymbolKind(wxCommandEvent& event);
  void OnChangeSymmetryOption(wxCommandEvent& event);
  void ShowSymbolKind();

  friend int ShowSpaceGroupDialog(Cpropsymbasic& dialog, wxWindow* parent);
  wxDECLARE_EVENT_TABLE();
};

// Runs the dialog on record CurrentSet over `parent`: 1 when OK assigned a
// space group; 0 after Cancel, after "Change Option" (the option is then 0
// and the dialog's return code kChangeSymmetryOptionCode), when the engine
// refused the symbol or the window cannot be created.
int ShowSpaceGroupDialog(Cpropsymbasic& dialog, wxWindow* parent);
