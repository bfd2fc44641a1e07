/*
 * Asks for the kind of symmetry and returns it as an option code without storing it.
 * ShowSymmetryOptionDialog turns the model's option into a radio index, creates the window and
 * then its controls, and binds the radio box to optionIndex. After OK it turns the index back into
 * a code.
 */
#include "mainwin/gui/symmetry_option_dialog.h"

#include <wx/radiobox.h>

#include "mainwin/symmetry_entry.h"
#include "model/record_arrays.h"
#include "model/structure.h"
#include "model/symmetry_dialogs.h"

wxBEGIN_EVENT_TABLE(Csymdlg, Validialog)
wxEND_EVENT_TABLE()

void Csymdlg::BuildControls() {
  const int border = DialogBorder();
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  const wxString entries[] = {"Space group from table", "Custom symmetry (xyz)"};
  row->Add(new wxRadioBox(this, kSymmetryOptionRadio, "Symmetry options", wxDefaultPosition,
                          wxDefaultSize, 2, entries, 1, wxRA_SPECIFY_COLS),
           0, wxALL, border + 2);
  auto* buttons = new wxBoxSizer(wxVERTICAL);
  for (int id : {static_cast<int>(wxID_OK), static_cast<int>(wxID_CANCEL), kHelpButtonId}) {
    buttons->Add(BuildButtonRow(this, {id}, border), 0, wxEXPAND);
  }
  row->Add(buttons, 0, wxALL | wxALIGN_CENTER_VERTICAL, border);
  FinishDialogLayout(this, row, true);
}

int ShowSymmetryOptionDialog(Csymdlg& dialog, wxWindow* parent) {
  // Taken before the dialog runs, so Cancel returns the structure's own code and not one derived
  // from a two-way radio index.
  const int option = CurrentStructureRecord().SymmetryOption;
  dialog.optionIndex = SymmetryOptionIndex();
  if (!dialog.CreateValidialog(parent, "Symmetry Option", kx::kSymmetryOptionDialogName)) return 0;
  dialog.BuildControls();
  BindRadioBox(&dialog, kSymmetryOptionRadio, &dialog.optionIndex);
  if (dialog.ShowModalWithDefault() != wxID_OK) return option;
  return SymmetryOptionOfIndex(dialog.optionIndex);
}
