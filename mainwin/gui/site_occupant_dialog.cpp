/*
 * Edits one occupant of an atom's site in a modal dialog. EditSiteOccupant loads the occupant into
 * the dialog's public members, creates the window, builds the controls and binds each field to its
 * member, in that order because the binding goes by control id. After OK it copies the members
 * into a new record and stores that; any other way out leaves the stored occupant as it was.
 */
#include "mainwin/gui/site_occupant_dialog.h"

#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/base/gui/wx_strings.h"
#include "mainwin/input_atoms.h"

wxBEGIN_EVENT_TABLE(Csubat, Validialog)
wxEND_EVENT_TABLE()

void Csubat::BuildControls() {
  const int border = DialogBorder();
  auto* outer = new wxBoxSizer(wxVERTICAL);
  outer->Add(MakeStaticText(this, kOccupantTitleLine, wxString(), wxSize(220, -1)), 0, wxALL,
             border);

  auto* row = new wxBoxSizer(wxHORIZONTAL);
  auto* grid = new wxFlexGridSizer(2, 4, 6);
  // One table gives both the place in the grid and the order of creation, which is the order in
  // which Tab visits the fields.
  const struct {
    const char* label;
    int id;
  } fields[] = {{"Label:", kOccupantLabelField},         {"Type:", kOccupantTypeField},
                {"Element: ", kOccupantElementField},     {"Site occupancy:", kOccupantOccupancyField},
                {"Charge: ", kOccupantChargeField},       {"Scattering no.:", kOccupantScatteringField}};
  for (const auto& f : fields) {
    grid->Add(MakeStaticText(this, wxID_ANY, f.label), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(MakeTextField(this, f.id, wxString(), wxSize(50, -1)), 0, wxALIGN_CENTER_VERTICAL);
  }
  row->Add(grid, 0, wxALL, border);
  auto* buttons = new wxBoxSizer(wxVERTICAL);
  // The int{} casts give the braced list a single element type, which the loop needs. Each button
  // gets a row of its own, so they stand in a column.
  for (int id : {int{wxID_OK}, int{wxID_CANCEL}, kHelpButtonId}) {
    buttons->Add(BuildButtonRow(this, {id}, border), 0, wxALIGN_CENTER_HORIZONTAL);
  }
  row->Add(buttons, 0, wxALL, border);
  outer->Add(row, 0, wxALL, border);
  FinishDialogLayout(this, outer, true);
}

bool EditSiteOccupant(Csubat& dialog, int atom, int occupant, wxWindow* parent) {
  const SiteOccupantFields loaded = LoadOccupantFields(atom, occupant);
  dialog.atomIndex = atom;
  dialog.occupantIndex = occupant;
  dialog.charge = loaded.charge;
  dialog.element = ToWxString(loaded.element);
  dialog.scattering = loaded.scattering;
  dialog.label = ToWxString(loaded.label);
  dialog.occupancy = loaded.occupancy;
  dialog.type = loaded.type;
  // Without a window there is nothing to edit, and the caller gets the same false as for Cancel.
  if (!dialog.CreateValidialog(parent, "Atom Sharing a Site", kSiteOccupantDialogName)) {
    return false;
  }
  // The dialog's commands stay its own: none reaches the window below.
  dialog.SetExtraStyle(dialog.GetExtraStyle() | wxWS_EX_BLOCK_EVENTS);
  dialog.BuildControls();
  dialog.BindString(kOccupantLabelField, &dialog.label, 0, 0);
  dialog.BindInt(kOccupantTypeField, &dialog.type, 0, 0, 0);
  dialog.BindString(kOccupantElementField, &dialog.element, 0, 0);
  dialog.BindDouble(kOccupantOccupancyField, &dialog.occupancy, 0, 0, 0);
  dialog.BindDouble(kOccupantChargeField, &dialog.charge, 0, 0, 0);
  dialog.BindInt(kOccupantScatteringField, &dialog.scattering, 0, 0, 0);
  // Occupants count from 0 in the code and from 1 for the user: occupant 0 is shown as no. 1.
  dialog.SetItemLabel(kOccupantTitleLine, wxString::Format("Site occupant no. %d", occupant + 1));
  if (dialog.ShowModalWithDefault() != wxID_OK) return false;

  SiteOccupantFields stored;
  stored.charge = dialog.charge;
  stored.element = ToStdString(dialog.element);
  stored.scattering = dialog.scattering;
  stored.label = ToStdString(dialog.label);
  stored.occupancy = dialog.occupancy;
  stored.type = dialog.type;
  StoreOccupantFields(atom, occupant, stored);
  return true;
}
