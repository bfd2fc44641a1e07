// The client area of the main window: the data file, the symmetry, the
// editable title and cell, the paged list of the input atoms and the readout
// of the selected atom, with the buttons of the most used commands. It
// always shows structure record 0.
#pragma once

#include <wx/listbox.h>

#include "app/base/gui/validialog.h"
#include "mainwin/main_panel_text.h"

// Control ids of the panel.
enum MainPanelId {
  kCellLabelId = 6001,        // the six cell labels
  kAtomListId = 6002,
  kAtomListHeaderId = 6003,
  kTemperatureLineId = 6004,
  kVectorLineId = 6005,
  kTransformButtonId = 6006,
  kSymmetryButtonId = 6007,
  kSymmetryLineId = 6008,
  kCellFieldId = 6010,        // a, b, c, alpha, beta, gamma: 6010..6015
  kEditButtonId = 6016,
  kDeleteButtonId = 6017,
  kAddButtonId = 6018,
  kBondsButtonId = 6019,
  kPanelHelpButtonId = 6020,
  kTitleFieldId = 6021,
  kFileLineId = 6022,
  kNewToOldButtonId = 6023,
  kExpandLayersButtonId = 6024,
};

class MainPanel : public Valipanel {
 public:
  MainPanel(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
            long style, const wxString& name);
  ~MainPanel() override;

  wxListBox* atomList = nullptr;
  double cell[6] = {};        // a, b, c in angstrom, angles in degrees
  wxString title;
  int hasPreviousEntry = 0;
  int entryCount = 0;
  int blockSize = kAtomBlockSize;
  int firstAtom = 0;
  int blockEnd = 0;

  // The atom that list entry `entry` stands for (-1 for a paging entry).
  int AtomOfListEntry(int entry) const { return AtomOfEntry(page_, entry); }
  // The atom of the list's current selection, -1 when none.
  int SelectedListAtom() const;
  // The atom the Edit and Delete commands take from the list's selection:
  // the Previous entry stands for the last atom of the previous block, the
  // Next entry for the first of the next block; -1 when nothing is selected.
  int CommandAtom() const;

  // The atom commands (atom_commands.cpp).
  void OnEditAtom(wxCommandEvent& event);
  void OnAddAtom(wxCommandEvent& event);
  void OnDeleteAtom(wxCommandEvent& event);
  // The geometry commands (geometry_commands.cpp).
  void OnBondLengthsAngles(wxCommandEvent& event);
  void OnExpandLayers(wxCommandEvent& event);

 private:
  void OnAtomListDoubleClick(wxCommandEvent& event);
  void OnAtomListSelect(wxCommandEvent& event);
  void OnCellAEdited(wxCommandEvent& event);
  void OnPanelHelp(wxCommandEvent& event);

  friend void FillAtomList(MainPanel* panel, int first, int end);
  AtomListPage page_;

  wxDECLARE_EVENT_TABLE();
};

// Builds the controls into one vertical sizer, set as the panel's sizer;
// with `fit` the panel is fitted to it.
void LayoutMainPanel(MainPanel* panel, wxWindow* parent, bool fit);
// Shows record 0 and the input atoms in the panel.
void RefreshMainPanel(MainPanel* panel);
// Copies the edited cell and title into record 0 and ModelState.Title.
void StorePanelEdits(MainPanel* panel);
// Fills the atom list with the atoms first .. end-1 and the paging entries.
void FillAtomList(MainPanel* panel, int first, int end);
// Writes the two readout lines of ModelState.SelectedItem.
void ShowSelectedAtom(MainPanel* panel);
