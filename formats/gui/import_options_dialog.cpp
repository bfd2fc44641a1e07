/*
 * Shows a modal dialog that edits working copies of the caller's import options. RunImportOptions
 * fills the dialog's members from the options, creates the window, lays out the controls through
 * BuildControls and binds them to the members. Only then does it show the dialog, and OK copies
 * the members back. The controls have to be built before they are bound, because the bindings name
 * them by id.
 */
#include "formats/gui/import_options_dialog.h"

#include <wx/radiobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/base/gui/wx_strings.h"
#include "app/base/window_handles.h"

wxBEGIN_EVENT_TABLE(Cimpgen, Validialog)
wxEND_EVENT_TABLE()

void Cimpgen::BuildControls(const wxString& formatName) {
  const int border = DialogBorder();
  auto* outer = new wxBoxSizer(wxVERTICAL);

  outer->Add(MakeStaticText(this, kImportTitleLabel, "Import " + formatName + " file"), 0,
             wxALL, border);

  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(MakeStaticText(this, wxID_ANY, "File extension: "), 0,
           wxALIGN_CENTER_VERTICAL | wxALL, border);
  row->Add(MakeTextField(this, kImportExtensionField, "IDC_EDITEXT"), 0, wxALL, border);
  outer->Add(row, 0, wxALL, border);

  const wxString symmetry[] = {"Positions as xyz", "Symbol (Hall, H-M, number)"};
  // One column (the 1 with wxRA_SPECIFY_COLS) stacks the two choices vertically.
  outer->Add(new wxRadioBox(this, kImportSymmetryRadio, "Symmetry source", wxDefaultPosition,
                            wxDefaultSize, 2, symmetry, 1, wxRA_SPECIFY_COLS),
             0, wxALL | wxEXPAND, border);
  const wxString types[] = {"Label", "Type"};
  outer->Add(new wxRadioBox(this, kImportAtomTypeRadio, "Atom type numbers from:",
                            wxDefaultPosition, wxDefaultSize, 2, types, 1, wxRA_SPECIFY_COLS),
             0, wxALL | wxEXPAND, border);

  AddButtonRow(outer, BuildButtonRow(this, {kHelpButtonId, wxID_CANCEL, wxID_OK}, border), 5);
  FinishDialogLayout(this, outer, true);
}

int Cimpgen::RunImportOptions(kx::ImportOptionsMembers& members, wxWindow* parent) {
  Extension = ToWxString(members.Extension);
  SymmetryChoice = members.SymmetrySource;
  AtomTypeChoice = members.AtomTypeSource;
  if (!parent) parent = static_cast<wxWindow*>(StartWindowHandle);
  // Nothing has been written to the caller's options yet, so leaving here keeps them as they were.
  if (!CreateValidialog(parent, "Import File", kx::kImportOptionsDialog.Name)) return 0;
  BuildControls(ToWxString(members.FormatName));
  BindString(kImportExtensionField, &Extension, 0, 0);
  BindRadioBox(this, kImportSymmetryRadio, &SymmetryChoice);
  BindRadioBox(this, kImportAtomTypeRadio, &AtomTypeChoice);
  if (ShowModalWithDefault() != wxID_OK) return 0;
  // Reached only after OK. FormatName serves the title alone and is not written back.
  members.Extension = ToStdString(Extension);
  members.SymmetrySource = SymmetryChoice;
  members.AtomTypeSource = AtomTypeChoice;
  return 1;
}
