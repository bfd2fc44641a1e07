/*
 * Edits the eleven-entry grey table PostScriptTransfer in the global OutputSettings.
 * EditTransferFunction copies the table into Ctransfer::Values, builds and binds the fields, and
 * copies the values back only after OK, so a cancelled edit leaves the table alone. One index k
 * ties together the label, field id, value and table entry.
 */
#include "output/gui/transfer_function_dialog.h"

#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/base/output_settings.h"

namespace {

// Matches the name registered for this dialog in RegisterOutputDialogs.
constexpr char kResourceName[] = "STR_TRANSFER";

// The placeholder texts of the fields, replaced by the values when the
// dialog opens.
const char* const kFieldNames[kTransferEntryCount] = {
    "IDC_EDIT0",  "IDC_EDIT11", "IDC_EDIT12", "IDC_EDIT13", "IDC_EDIT14", "IDC_EDIT15",
    "IDC_EDIT16", "IDC_EDIT17", "IDC_EDIT18", "IDC_EDIT19", "IDC_EDIT20"};

// Entry k reads k/10 and must stay in step with kTransferFieldIds and Values.
const char* const kNominalLabels[kTransferEntryCount] = {"0.0", "0.1", "0.2", "0.3", "0.4", "0.5",
                                                         "0.6", "0.7", "0.8", "0.9", "1.0"};

// One grid of label and field rows for the entries [first, last].
wxFlexGridSizer* BuildColumn(wxWindow* dialog, int first, int last, int border) {
  auto* grid = new wxFlexGridSizer(2, 0, 0);
  for (int k = first; k <= last; ++k) {
    // The label is added before its field because the two-column grid fills from left to right.
    grid->Add(MakeStaticText(dialog, wxID_STATIC, kNominalLabels[k]), 0,
              wxALL | wxALIGN_CENTER_VERTICAL, border);
    grid->Add(MakeTextField(dialog, kTransferFieldIds[k], kFieldNames[k], wxSize(60, -1)), 0,
              wxALL | wxALIGN_CENTER_VERTICAL, border);
  }
  return grid;
}

}  // namespace

wxBEGIN_EVENT_TABLE(Ctransfer, Validialog)
wxEND_EVENT_TABLE()

Ctransfer::~Ctransfer() = default;

void Ctransfer::CreateControls() {
  const int border = DialogBorder();
  auto* outer = new wxBoxSizer(wxHORIZONTAL);
  auto* left = new wxBoxSizer(wxVERTICAL);
  left->Add(MakeStaticText(this, wxID_STATIC, "Nominal white value - transmitted value"), 0,
            wxALL, border);
  auto* columns = new wxBoxSizer(wxHORIZONTAL);
  // Both ends are included: six rows for 0.0 to 0.5 here, then five for 0.6 to 1.0.
  columns->Add(BuildColumn(this, 0, 5, border), 0, wxALL, border);
  columns->Add(10, 20);
  columns->Add(BuildColumn(this, 6, 10, border), 0, wxALL, border);
  left->Add(columns, 0, wxALL, border);
  outer->Add(left, 0, wxALL, border);

  auto* buttons = BuildButtonColumn(this, {wxID_OK, wxID_CANCEL, kHelpButtonId}, border);
  outer->Add(buttons, 0, wxALL, border);
  FinishDialogLayout(this, outer, true);
}

int EditTransferFunction(Ctransfer& dialog, wxWindow* parent) {
  // Points into the global settings, so the loop after OK changes the stored table directly.
  double* table = OutputSettings.PostScriptTransfer;
  for (int k = 0; k < kTransferEntryCount; ++k) dialog.Values[k] = table[k];
  if (!dialog.CreateValidialog(parent, "PostScript Transfer Function", kResourceName)) return 0;
  dialog.CreateControls();
  // Goes through the id array instead of counting ids upwards, as the ids are not in ascending
  // order.
  for (int k = 0; k < kTransferEntryCount; ++k)
    dialog.BindDouble(kTransferFieldIds[k], &dialog.Values[k], 1, 0.0, 1.0);
  if (dialog.ShowModalWithDefault() != wxID_OK) return 0;
  for (int k = 0; k < kTransferEntryCount; ++k) table[k] = dialog.Values[k];
  return 1;
}
