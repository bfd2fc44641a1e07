/*
 * Edits a copy of the title, axes kind and cell, and writes it back only after OK.
 * ShowTitleAxesDialog loads the members, creates the window and its controls, binds each control
 * to a member and fills the controls before the modal loop starts. While the dialog is open, a new
 * axes choice goes through OnAxesChosen to EnableCellFields, which decides again which cell values
 * can be edited.
 */
#include "mainwin/gui/title_axes_dialog.h"

#include <algorithm>

#include <wx/choice.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/base/gui/wx_strings.h"
#include "mainwin/title_axes.h"

namespace {

const char* const kCellLabels[6] = {"a:", "b:", "c:", "alpha:", "beta:", "gamma:"};

}  // namespace

wxBEGIN_EVENT_TABLE(Ctlxdlg, Validialog)
  EVT_CHOICE(kTitleAxesChoice, Ctlxdlg::OnAxesChosen)
wxEND_EVENT_TABLE()

void Ctlxdlg::BuildControls() {
  const int border = DialogBorder();
  auto* outer = new wxBoxSizer(wxVERTICAL);

  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(MakeStaticText(this, wxID_ANY, "Title (80 chrs):"), 0,
           wxALL | wxALIGN_CENTER_VERTICAL, border);
  row->AddSpacer(50);
  row->Add(BuildButtonRow(this, {kHelpButtonId, wxID_CANCEL, wxID_OK}, border), 0,
           wxALIGN_CENTER_VERTICAL);
  outer->Add(row, 0, wxALL, border);

  outer->Add(new wxTextCtrl(this, kTitleAxesTitleField, wxString(), wxDefaultPosition,
                            wxSize(300, 40), wxTE_MULTILINE, wxDefaultValidator, "text"),
             0, wxALL | wxEXPAND, border);

  row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(MakeStaticText(this, wxID_ANY, "Structure axes:"), 0,
           wxALL | wxALIGN_CENTER_VERTICAL, border);
  wxArrayString entries;
  for (int k = 0; k < kAxesEntries; ++k) entries.Add(AxesLabel(k));
  // 143 wide, or wider where the font needs it for "trigonal rhombohedral".
  wxChoice* choice = MakeChoice(this, kTitleAxesChoice, entries);
  choice->SetMinSize(wxSize(std::max(143, choice->GetBestSize().x), -1));
  row->Add(choice, 0, wxALL | wxALIGN_CENTER_VERTICAL, border);
  outer->Add(row, 0, wxALL, border);

  // Six columns hold three label and field pairs, so a, b, c fill the first row and alpha, beta,
  // gamma the second. The ids run in step with k: for k = 3, alpha, the label is 6067 + 3 = 6070
  // and the field 6073 + 3 = 6076.
  auto* grid = new wxFlexGridSizer(6, 2, 4);
  for (int k = 0; k < 6; ++k) {
    grid->Add(MakeStaticText(this, kTitleAxesFirstCellLabel + k, kCellLabels[k]), 0,
              wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT);
    grid->Add(MakeTextField(this, kTitleAxesFirstCellField + k, wxString(), wxSize(70, -1)), 0,
              wxALIGN_CENTER_VERTICAL);
  }
  outer->Add(grid, 0, wxALL, border + 2);

  FinishDialogLayout(this, outer, true);
}

void Ctlxdlg::EnableCellFields() {
  // The choice on screen has to reach `axes` first, since CellFieldEditable below decides from
  // that member; without this the fields would follow the previous choice.
  TransferDataFromWindow();
  for (int k = 0; k < 6; ++k) {
    const bool editable = CellFieldEditable(axes, k);
    if (wxWindow* label = FindWindow(kTitleAxesFirstCellLabel + k)) label->Enable(editable);
    if (wxWindow* field = FindWindow(kTitleAxesFirstCellField + k)) field->Enable(editable);
  }
  Refresh();
}

void Ctlxdlg::OnAxesChosen(wxCommandEvent&) { EnableCellFields(); }

int ShowTitleAxesDialog(Ctlxdlg& dialog, wxWindow* parent) {
  const TitleAxesMembers loaded = LoadTitleAxes();
  dialog.axes = loaded.axes;
  for (int k = 0; k < 6; ++k) dialog.cell[k] = loaded.cell[k];
  dialog.title = ToWxString(loaded.title);
  if (!dialog.CreateValidialog(parent, "Title - Crystal Axes", kTitleAxesDialogName)) return 0;
  dialog.BuildControls();
  dialog.BindString(kTitleAxesTitleField, &dialog.title, 0, 0);
  // Entries 0 to 2 are lengths and 3 to 5 angles; the two loops differ in the last bound, 1000.0
  // against 180.0.
  for (int k = 0; k < 3; ++k) {
    dialog.BindDouble(kTitleAxesFirstCellField + k, &dialog.cell[k], 1, 0.1, 1000.0);
  }
  for (int k = 3; k < 6; ++k) {
    dialog.BindDouble(kTitleAxesFirstCellField + k, &dialog.cell[k], 1, 0.1, 180.0);
  }
  BindChoice(&dialog, kTitleAxesChoice, &dialog.axes);
  // The fields show the members before EnableCellFields reads them back.
  dialog.TransferDataToWindow();
  dialog.EnableCellFields();
  if (dialog.ShowModalWithDefault() != wxID_OK) return 0;

  // Reached after OK alone, so the early returns above leave the model with its old values.
  TitleAxesMembers stored;
  stored.title = ToStdString(dialog.title);
  stored.axes = dialog.axes;
  for (int k = 0; k < 6; ++k) stored.cell[k] = dialog.cell[k];
  StoreTitleAxes(stored);
  return 1;
}
