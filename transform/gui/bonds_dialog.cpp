/*
 * Lays out the bond-length dialog, ties its controls to the dialog's own Members and runs it
 * modally. ShowBondsDialog copies the caller's record in, builds and binds the window, and copies
 * the record back only after OK, so every other ending leaves the caller's values alone.
 * RegisterBondsDialog wraps that run for the registry, which hands over the parent as a plain
 * window handle.
 */
#include "transform/gui/bonds_dialog.h"

#include <wx/checkbox.h>
#include <wx/radiobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/base/dialog_registry.h"

namespace {

constexpr int kBorder = 5;
constexpr int kTightBorder = 2;

// The major dimension of 1 counts columns under wxRA_SPECIFY_COLS, so the buttons stand one above
// the other; `first` has selection index 0 and `second` index 1.
wxRadioBox* MakeRadioBox(wxWindow* parent, int id, const wxString& label, const wxString& first,
                         const wxString& second) {
  const wxString items[] = {first, second};
  return new wxRadioBox(parent, id, label, wxDefaultPosition, wxDefaultSize, 2, items, 1,
                        wxRA_SPECIFY_COLS);
}

void AddItem(wxSizer* sizer, wxWindow* item, int border = kTightBorder) {
  sizer->Add(item, 0, wxALL | wxALIGN_CENTER_VERTICAL, border);
}

// The row belongs to no window until the caller adds it to an outer sizer, which then owns it. All
// such labels share one id, so they cannot be told apart by it.
wxBoxSizer* LimitRow(wxWindow* parent, const wxString& label, int id, const wxString& name) {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  AddItem(row, MakeStaticText(parent, kBondsLabel, label));
  AddItem(row, MakeTextField(parent, id, name, wxSize(60, -1)));
  return row;
}

}  // namespace

void Ccoord::LayoutBondsDialog() {
  auto* outer = new wxBoxSizer(wxVERTICAL);

  auto* row1 = new wxBoxSizer(wxHORIZONTAL);
  AddItem(row1, MakeRadioBox(this, kBondsStructureRadio, "New/old", "Old input atoms", "New input atoms"),
          kBorder);
  row1->Add(20, 20);
  row1->Add(BuildButtonRow(this, {kHelpButtonId, wxID_CANCEL, wxID_OK}, kBorder), 0,
            wxALL | wxALIGN_CENTER_VERTICAL, kTightBorder);
  outer->Add(row1, 0, wxALL, kTightBorder);

  auto* row2 = new wxBoxSizer(wxHORIZONTAL);
  AddItem(row2, MakeRadioBox(this, kBondsWhichAtomsRadio, "Which atoms", "All atoms", "Selected atom only:"),
          kBorder);
  auto* numberColumn = new wxBoxSizer(wxVERTICAL);
  // The spacer and the bottom alignment set the number field low in the row, beside the "Selected
  // atom only:" button it goes with.
  numberColumn->Add(20, 10);
  numberColumn->Add(MakeTextField(this, kBondsAtomNumberField, "IDC_EDITATNO", wxSize(50, -1)), 0,
                    wxALL, kTightBorder);
  row2->Add(numberColumn, 0, wxALL | wxALIGN_BOTTOM, kTightBorder);
  outer->Add(row2, 0, wxALL, kTightBorder);

  outer->Add(LimitRow(this, "Distance limit, central-ligand (A):", kBondsCentralField, "IDC_EDITD1"), 0,
             wxALL, kTightBorder);
  outer->Add(new wxCheckBox(this, kBondsAnglesCheck, "Do angles and ligand-ligand distances"), 0,
             wxALL, kBorder);
  outer->Add(LimitRow(this, "Distance limit, ligand-ligand (A):", kBondsPairField, "IDC_EDITD2"), 0,
             wxALL, kTightBorder);
  outer->Add(LimitRow(this, "Distance limit for angles (A):", kBondsAnglesField, "IDC_EDITDA"), 0,
             wxALL, kTightBorder);

  FinishDialogLayout(this, outer, true);

  // The fields have no range check of their own.
  const int unchecked = 0;
  // The bindings hold addresses inside this dialog's Members, not the caller's record, so the
  // dialog has to outlive any transfer of its fields. Limits runs in screen order: central-ligand,
  // ligand-ligand, angles.
  BindRadioBox(this, kBondsStructureRadio, &Members.Structure);
  BindRadioBox(this, kBondsWhichAtomsRadio, &Members.AtomChoice);
  BindInt(kBondsAtomNumberField, &Members.AtomNumber, unchecked, -65535, 65535);
  BindDouble(kBondsCentralField, &Members.Limits[0], unchecked, -1e10, 1e10);
  BindCheckBox(this, kBondsAnglesCheck, &Members.Angles);
  BindDouble(kBondsPairField, &Members.Limits[1], unchecked, -1e10, 1e10);
  BindDouble(kBondsAnglesField, &Members.Limits[2], unchecked, -1e10, 1e10);
}

int ShowBondsDialog(Ccoord& dialog, BondsDialogMembers& members, wxWindow* parent) {
  dialog.Members = members;
  if (!dialog.CreateValidialog(parent, "Bond Lengths and Angles", kBondsDialogName)) return 0;
  dialog.LayoutBondsDialog();
  if (dialog.ShowModalWithDefault() != wxID_OK) return 0;
  members = dialog.Members;
  return 1;
}

void RegisterBondsDialog() {
  kx::RegisterDialog(kBondsDialog, [](BondsDialogMembers& members, kx::WindowHandle parent) {
    auto* dialog = new Ccoord;
    const int result = ShowBondsDialog(*dialog, members, static_cast<wxWindow*>(parent));
    // Destroy is how wx ends a top-level window built on the heap: deletion waits until pending
    // events are dealt with. It also covers a dialog whose window was not created.
    dialog->Destroy();
    return result;
  });
}
