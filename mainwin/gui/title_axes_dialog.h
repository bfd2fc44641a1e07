// "Title - Crystal Axes": the title of the input structure, the kind of its
// crystal axes and its cell.
#pragma once

#include "app/base/gui/validialog.h"

// Resource name of the dialog.
constexpr const char* kTitleAxesDialogName = "TITLEAXES";

enum TitleAxesDialogId {
  kTitleAxesTitleField = 6066,
  kTitleAxesChoice = 6051,
  kTitleAxesFirstCellLabel = 6067,   // a, b, c, alpha, beta, gamma: 6067..6072
  kTitleAxesFirstCellField = 6073,   // 6073..6078
};

class Ctlxdlg : public Validialog {
 public:
  // Reads the controls into the members and enables the cell fields (with
  // their labels) that the chosen axes leave free.
  void EnableCellFields();

  wxString title;
  int axes = 0;
  double cell[6] = {};   // a, b, c in angstrom; alpha, beta, gamma in degrees

 private:
  void BuildControls();
  void OnAxesChosen(wxCommandEvent& event);

  friend int ShowTitleAxesDialog(Ctlxdlg& dialog, wxWindow* parent);
  wxDECLARE_EVENT_TABLE();
};

// Runs the dialog on record 0 and ModelState.Title over `parent`. 1 after OK
// (the title, axes and cell are stored), 0 after Cancel or when the window
// cannot be created; only OK changes the model.
int ShowTitleAxesDialog(Ctlxdlg& dialog, wxWindow* parent);
