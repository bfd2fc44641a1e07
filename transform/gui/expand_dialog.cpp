/*
 * Lays out the layer-expansion dialog, binds its controls to the dialog's own Members and runs it
 * modally. The OK button goes through OnExpandOk, which can refuse the values and keep the dialog
 * open, so the caller's record is overwritten only with values that passed ExpandOkRefusal.
 * Cancel, or a window that cannot be created, leaves that record as it was.
 */
#include "transform/gui/expand_dialog.h"

#include <wx/checkbox.h>
#include <wx/radiobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/base/dialog_registry.h"
#include "app/base/user_seam.h"

wxBEGIN_EVENT_TABLE(Cexpand, Validialog)
  EVT_BUTTON(wxID_OK, Cexpand::OnExpandOk)
wxEND_EVENT_TABLE()

namespace {

constexpr int kBorder = 5;
constexpr int kTightBorder = 2;

// For horizontal rows only: vertical centring has no meaning in a vertical sizer, so the columns
// below call Add themselves.
void AddItem(wxSizer* sizer, wxWindow* item, int border = kTightBorder) {
  sizer->Add(item, 0, wxALL | wxALIGN_CENTER_VERTICAL, border);
}

}  // namespace

void Cexpand::LayoutExpandDialog() {
  auto* outer = new wxBoxSizer(wxVERTICAL);

  auto* row1 = new wxBoxSizer(wxHORIZONTAL);
  row1->Add(BuildButtonRow(this, {wxID_OK, wxID_CANCEL, kHelpButtonId}, kBorder), 0,
            wxALL | wxALIGN_CENTER_VERTICAL, kTightBorder);
  row1->Add(20, 10);
  AddItem(row1, MakeStaticText(this, kExpandLabel, "Expansion factor:"));
  AddItem(row1, MakeTextField(this, kExpandFactorField, "IDC_EDITEFAC", wxSize(60, -1)));
  outer->Add(row1, 0, wxALL, kTightBorder);

  // The axis and the tolerance stand below their labels.
  auto* row2 = new wxBoxSizer(wxHORIZONTAL);
  auto* axisColumn = new wxBoxSizer(wxVERTICAL);
  axisColumn->Add(MakeStaticText(this, kExpandLabel, "Expand on axis:"), 0, wxALL, kTightBorder);
  // The order fixes the selection index of the radio box: a is 0, b is 1 and c is 2. Its own label
  // is empty because the text above it serves as the title.
  const wxString axes[] = {"a", "b", "c"};
  axisColumn->Add(new wxRadioBox(this, kExpandAxisRadio, "", wxDefaultPosition, wxDefaultSize, 3, axes, 1,
                                 wxRA_SPECIFY_COLS, wxDefaultValidator, "IDC_RADIO1"),
                  0, wxALL, kTightBorder);
  row2->Add(axisColumn, 0, wxALL, kTightBorder);

  auto* planesColumn = new wxBoxSizer(wxVERTICAL);
  auto* planesRow = new wxBoxSizer(wxHORIZONTAL);
  AddItem(planesRow, MakeStaticText(this, kExpandLabel, "Number of planes:"));
  AddItem(planesRow, MakeTextField(this, kExpandPlanesField, "IDC_EDITNDIV", wxSize(40, -1)));
  // No border here, since the items inside the row already carry theirs.
  planesColumn->Add(planesRow, 0, wxALL, 0);
  planesColumn->Add(new wxCheckBox(this, kExpandAtZeroCheck, "Expand at zero"), 0, wxALL, kBorder);
  auto* toleranceRow = new wxBoxSizer(wxHORIZONTAL);
  AddItem(toleranceRow, MakeStaticText(this, kExpandLabel, "Tolerance:"));
  AddItem(toleranceRow, MakeTextField(this, kExpandToleranceField, "IDC_EDITTOLER", wxSize(70, -1)));
  planesColumn->Add(toleranceRow, 0, wxALL, 0);
  row2->Add(planesColumn, 0, wxALL, kTightBorder);
  outer->Add(row2, 0, wxALL, kTightBorder);

  FinishDialogLayout(this, outer, true);

  // The fields have no range check of their own; OK checks what the layers need.
  const int unchecked = 0;
  // These addresses point into the dialog, so the check on OK and the copy back to the caller both
  // read what the controls last wrote.
  BindDouble(kExpandFactorField, &Members.Factor, unchecked, -1e10, 1e10);
  BindInt(kExpandPlanesField, &Members.Planes, unchecked, -65535, 65535);
  BindCheckBox(this, kExpandAtZeroCheck, &Members.ExpandAtZero);
  BindDouble(kExpandToleranceField, &Members.Tolerance, unchecked, -1e10, 1e10);
  BindRadioBox(this, kExpandAxisRadio, &Members.Axis);
}

void Cexpand::OnExpandOk(wxCommandEvent&) {
  // The check is passed as a function so that it runs after the fields have been taken into
  // Members; worked out before the call, it would judge the values from before the latest edits.
  EndOkUnlessRefused([this] { return ExpandOkRefusal(Members); });
}

int ShowExpandDialog(Cexpand& dialog, ExpandSettingsRecord& members, wxWindow* parent) {
  // Members is filled before the layout binds the controls to it, so they start from the caller's
  // values.
  dialog.Members = members;
  if (!dialog.CreateValidialog(parent, "Expand Layers", kExpandDialogName)) return 0;
  dialog.LayoutExpandDialog();
  if (dialog.ShowModalWithDefault() != wxID_OK) return 0;
  members = dialog.Members;
  return 1;
}

void RegisterExpandDialog() {
  kx::RegisterDialog(kExpandDialog, [](ExpandSettingsRecord& members, kx::WindowHandle parent) {
    // A modal dialog can live on the stack: ShowExpandDialog returns only when it has closed, and
    // by then the accepted values are already in `members`.
    Cexpand dialog;
    return ShowExpandDialog(dialog, members, static_cast<wxWindow*>(parent));
  });
}
