// "Input Atom Data": the input atoms one at a time, with their site
// occupants; Last and Next move through the atoms, New appends one.
#pragma once

#include <wx/listbox.h>

#include "app/base/gui/validialog.h"
#include "mainwin/input_atoms.h"

constexpr const char* kInputAtomDialogName = "INPUTAT";

enum InputAtomDialogId {
  kAtomOccupantList = 6002,
  kAtomOccupantHeader = 6003,
  kAtomTitleLine = 6008,
  kAtomFirstTermField = 6010,   // 11, 22, 33, 12, 13, 23: 6010..6015
  kAtomAddOccupantButton = 6018,
  kAtomLabelField = 6079,
  kAtomTypeField = 6080,
  kAtomFirstPositionField = 6081,   // x, y, z: 6081..6083
  kAtomLastButton = 6084,
  kAtomNextButton = 6085,
  kAtomEditOccupantButton = 6086,
  kAtomDeleteOccupantButton = 6087,
  kAtomOrtepField = 6088,
  kAtomVectorCheck = 6089,
  kAtomFirstVectorField = 6090,     // x, y, z, length: 6090..6093
  kAtomVectorHead = 6156,
};

// The header of the occupant list.
extern const char* const kSiteOccupantHeader;

class Cinputat : public Validialog {
 public:
  // The members bound to the controls.
  wxString label;
  int type = 0;
  double xyz[3] = {};
  double terms[6] = {};
  int ortep = 0;
  bool vectorFlag = false;
  double vector[4] = {};   // x, y, z, length
  wxListBox* occupantList = nullptr;
  AtomDialogState state;

  // Copies input atom state.atom into the members.
  void LoadAtomFields();
  // The members as fields of the model.
  InputAtomFields Fields() const;
  // Labels Next, writes the title line and fills the occupant list.
  void ListSiteOccupants();

 private:
  void BuildControls();
  void ShowAtom();
  void OnPreviousAtom(wxCommandEvent& event);
  void OnNextAtom(wxCommandEvent& event);
  void OnEditOccupant(wxCommandEvent& event);
  void OnAddOccupant(wxCommandEvent& event);
  void OnDeleteOccupant(wxCommandEvent& event);

  friend int ShowInputAtomDialog(Cinputat& dialog, int atom, int added, wxWindow* parent);
  wxDECLARE_EVENT_TABLE();
};

// Runs the dialog on input atom `atom`; `added` is 1 when the caller has
// just appended that atom. 1 after OK (the atom shown is stored), 0 after
// Cancel (an atom appended by the caller or the run goes again).
int ShowInputAtomDialog(Cinputat& dialog, int atom, int added, wxWindow* parent);
