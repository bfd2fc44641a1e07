/*
 * Builds the export options dialog and exchanges its settings with the caller. The choices are
 * edited in the dialog's own copy, Members, which goes back to the caller only after OK. The order
 * of steps is fixed: the copy is made first because the layout shows its support text, and the
 * controls must exist before they are bound by id.
 */
#include "formats/gui/export_dialog.h"

#include <wx/checkbox.h>
#include <wx/radiobox.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "app/base/gui/wx_strings.h"

wxBEGIN_EVENT_TABLE(Cexport, Validialog)
wxEND_EVENT_TABLE()

void Cexport::BuildControls() {
  const int border = DialogBorder();
  auto* outer = new wxBoxSizer(wxVERTICAL);

  // wxRadioBox numbers its choices from 0 by position, so reordering the strings here or below
  // changes which choice a number stands for. A dimension of 1 with wxRA_SPECIFY_COLS stacks them
  // in one column.
  const wxString structures[] = {"Original data", "Transformed data"};
  outer->Add(new wxRadioBox(this, kExportStructureRadio, "Export:", wxDefaultPosition,
                            wxDefaultSize, 2, structures, 1, wxRA_SPECIFY_COLS),
             0, wxALL | wxEXPAND, border);

  auto* group = new wxStaticBoxSizer(wxVERTICAL, this, "Temperature factors");
  // Controls in a static box sizer are made children of the box itself, as wxWidgets recommends,
  // not of the dialog.
  wxWindow* box = group->GetStaticBox();
  const wxString modes[] = {"Keep current form", "Convert iso/iso aniso/aniso",
                            "Convert all to iso", "Convert all to aniso"};
  group->Add(new wxRadioBox(box, kExportConvertRadio, "Convert mode", wxDefaultPosition,
                            wxDefaultSize, 4, modes, 1, wxRA_SPECIFY_COLS),
             0, wxALL | wxEXPAND, border);
  const wxString aniso[] = {"Prefer aniso U", "Prefer aniso beta"};
  group->Add(new wxRadioBox(box, kExportAnisoRadio, "Aniso preference", wxDefaultPosition,
                            wxDefaultSize, 2, aniso, 1, wxRA_SPECIFY_COLS),
             0, wxALL | wxEXPAND, border);
  const wxString iso[] = {"Prefer iso U", "Prefer iso B"};
  group->Add(new wxRadioBox(box, kExportIsoRadio, "Iso preference", wxDefaultPosition,
                            wxDefaultSize, 2, iso, 1, wxRA_SPECIFY_COLS),
             0, wxALL | wxEXPAND, border);
  outer->Add(group, 0, wxALL | wxEXPAND, border);

  outer->Add(new wxCheckBox(this, kExportRemoveMultipleCheck, "Remove multiple occupancies"), 0,
             wxALL, border);
  outer->Add(MakeStaticText(this, kExportSupportText, ToWxString(Members.SupportText)), 0, wxALL,
             border);

  AddButtonRow(outer, BuildButtonRow(this, {kHelpButtonId, wxID_CANCEL, wxID_OK}, border), 5);
  FinishDialogLayout(this, outer, true);
}

int Cexport::ShowExportOptions(kx::ExportDialogMembers& members, wxWindow* parent) {
  Members = members;
  if (!CreateValidialog(parent, "Export Data File", kx::kExportDialog.Name)) return -1;
  BuildControls();
  BindRadioBox(this, kExportStructureRadio, &Members.Structure);
  BindRadioBox(this, kExportConvertRadio, &Members.ConvertMode);
  BindRadioBox(this, kExportAnisoRadio, &Members.AnisoPreference);
  BindRadioBox(this, kExportIsoRadio, &Members.IsoPreference);
  BindCheckBox(this, kExportRemoveMultipleCheck, &Members.RemoveMultipleOccupancies);
  // Cancel gives 0 and leaves the caller's settings as they were; -1 is kept for a dialog that
  // could not be created.
  if (ShowModalWithDefault() != wxID_OK) return 0;
  members = Members;
  return 1;
}
