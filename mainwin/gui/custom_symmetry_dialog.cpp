/*
 * Runs the custom symmetry dialog on data kept in two places. Symbol, centre option and lattice
 * are copies in the dialog's members, handed over on OK or, for centre and lattice, when the
 * space-group symbol is asked for. The operator lines are changed directly in the model on each
 * edit, addition or deletion. ModelState.SelectedItem links the list row, the edit field and the
 * operator line being changed. Handlers read the controls into the members before changing
 * anything, because showing the members again rewrites the bound fields.
 */
#include "mainwin/gui/custom_symmetry_dialog.h"

#include <algorithm>
#include <string>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/radiobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/base/gui/program_gui_state.h"
#include "app/base/gui/wx_strings.h"
#include "app/base/user_seam.h"
#include "mainwin/gui/space_group_dialog.h"
#include "mainwin/symmetry_entry.h"
#include "model/structure.h"
#include "model/structure_symmetry.h"
#include "model/symmetry_dialogs.h"

namespace {

wxButton* Button(wxWindow* parent, int id, const wxString& label) {
  return new wxButton(parent, id, label, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                      "button");
}

// The edit field's text is not part of the entry, since each change to it has already gone into
// its operator line.
CustomSymmetryEntry EntryOf(const Csymcu& dialog) {
  CustomSymmetryEntry e;
  e.HMSymbol = ToStdString(dialog.symbol);
  e.CentreOption = dialog.centreOption;
  e.LatticeIndex = dialog.latticeIndex;
  return e;
}

}  // namespace

wxBEGIN_EVENT_TABLE(Csymcu, Validialog)
  EVT_BUTTON(kCustomAddButton, Csymcu::OnAddSymmetryLine)
  EVT_BUTTON(kCustomChangeOptionButton, Csymcu::OnChangeSymmetryOption)
  EVT_BUTTON(kCustomDeleteButton, Csymcu::OnDeleteSymmetryLine)
  EVT_BUTTON(kCustomGetSymbolButton, Csymcu::OnGetSpaceGroupSymbol)
  EVT_LISTBOX(kCustomLineList, Csymcu::OnSelectSymmetryLine)
  EVT_TEXT(kCustomEditField, Csymcu::OnEditSymmetryLine)
wxEND_EVENT_TABLE()

void Csymcu::BuildControls() {
  const int border = DialogBorder();
  auto* outer = new wxBoxSizer(wxVERTICAL);
  const int centre = wxALL | wxALIGN_CENTER_VERTICAL;

  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(MakeStaticText(this, wxID_ANY, "Symbol:"), 0, centre, border);
  // 63 wide, or as wide as a long full symbol needs.
  const int symbolWidth = std::max(63, GetTextExtent("P_42/n_21/c_2/m:2").x + 16);
  row->Add(MakeTextField(this, kCustomSymbolField, wxString(), wxSize(symbolWidth, -1)), 0,
           centre, border);
  row->AddSpacer(20);
  row->Add(Button(this, kCustomGetSymbolButton, "Get Space-Group Symbol"), 0, centre, border);
  row->AddSpacer(20);
  row->Add(BuildButtonRow(this, {wxID_CANCEL, wxID_OK}, border), 0, wxALIGN_CENTER_VERTICAL);
  outer->Add(row, 0, wxALL, border);

  row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(Button(this, kCustomChangeOptionButton, "Change Symmetry Option..."), 0, centre, border);
  row->AddSpacer(70);
  row->Add(BuildButtonRow(this, {kHelpButtonId}, border), 0, wxALIGN_CENTER_VERTICAL);
  outer->Add(row, 0, wxALL, border);

  row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(MakeStaticText(this, wxID_ANY, "Bravais lattice:"), 0, centre, border);
  wxArrayString lattices;
  // The choice works with the position in this list, F being 4, and that index is what is stored
  // as LatticeIndex. Changing the order would change the meaning of stored values.
  for (const char* letter : {"P", "A", "B", "C", "F", "I", "R"}) lattices.Add(letter);
  row->Add(MakeChoice(this, kCustomLatticeChoice, lattices), 0, centre, border);
  row->AddSpacer(20);
  // The order matters here too: the first button is index 0, the centre at the origin.
  const wxString centres[] = {"Center at origin", "Acentric or center off origin"};
  row->Add(new wxRadioBox(this, kCustomCentreRadio, "Inversion center", wxDefaultPosition,
                          wxDefaultSize, 2, centres, 2, wxRA_SPECIFY_COLS),
           0, centre, border);
  outer->Add(row, 0, wxALL, border);

  row = new wxBoxSizer(wxHORIZONTAL);
  row->AddSpacer(80);
  row->Add(MakeStaticText(this, wxID_ANY, "Operations  "), 0, centre, border);
  outer->Add(row, 0, wxLEFT | wxRIGHT, border);

  row = new wxBoxSizer(wxHORIZONTAL);
  // Starts empty; the rows come from FillSymmetryLineList once the dialog is ready.
  list = new wxListBox(this, kCustomLineList, wxDefaultPosition, wxSize(260, 90), 0, nullptr,
                       wxLB_SINGLE | wxLB_NEEDED_SB, wxDefaultValidator, "listBox");
  // The dialogs' list font keeps the line numbers right-aligned.
  list->SetFont(ProgramGui.ListFont.IsOk() ? ProgramGui.ListFont : DialogListFont());
  row->Add(list, 0, wxALL, border);
  auto* edit = new wxBoxSizer(wxVERTICAL);
  edit->Add(MakeStaticText(this, wxID_ANY, "Edit selected line"), 0, wxALL, border);
  edit->Add(MakeTextField(this, kCustomEditField, wxString(), wxSize(156, -1)), 0, wxALL, border);
  row->Add(edit, 0, wxALL | wxALIGN_CENTER_VERTICAL, border);
  outer->Add(row, 0, wxALL, border);

  row = new wxBoxSizer(wxHORIZONTAL);
  row->AddSpacer(20);
  row->Add(Button(this, kCustomAddButton, "Add Line..."), 0, centre, border);
  row->AddSpacer(20);
  row->Add(Button(this, kCustomDeleteButton, "Delete Line..."), 0, centre, border);
  outer->Add(row, 0, wxALL, border);

  FinishDialogLayout(this, outer, true);
}

// Counts up around the transfer so that OnEditSymmetryLine can tell these text events from typing.
// A counter, unlike a plain flag, also stays raised through nested transfers.
bool Csymcu::TransferDataToWindow() {
  // Showing a member in its field sends a text event; it is no edit.
  ++filling_;
  const bool shown = Validialog::TransferDataToWindow();
  --filling_;
  return shown;
}

void Csymcu::ReadControls() { TransferDataFromWindow(); }

// Rebuilds all rows from the model and brings the selection into range. Selecting a row from code
// sends no list event, so callers must update the edit field themselves.
void Csymcu::FillSymmetryLineList() {
  if (!ready || !list) return;
  list->Clear();
  const int n = OperatorLineCount();
  wxArrayString rows;
  for (int i = 0; i < n; ++i) rows.Add(ToWxString(OperatorListRow(i)));
  list->Append(rows);
  if (ModelState.SelectedItem < 0) ModelState.SelectedItem = 0;
  if (n > 0) {
    if (ModelState.SelectedItem > n - 1) ModelState.SelectedItem = n - 1;
    list->SetSelection(ModelState.SelectedItem);
  }
}

void Csymcu::OnSelectSymmetryLine(wxCommandEvent&) {
  if (!ready || !list) return;
  const int selection = list->GetSelection();
  ModelState.SelectedItem = selection;
  if (selection < 0 || selection >= OperatorLineCount()) return;
  // Saves what was typed in the other fields; otherwise the transfer below would overwrite it with
  // older member values.
  ReadControls();
  editLine = ToWxString(OperatorLine(selection));
  TransferDataToWindow();
  if (wxWindow* field = FindWindow(kCustomEditField)) field->Refresh();
}

// Runs on each keystroke: the text goes straight into the selected operator line and the list is
// rebuilt to show it. The field itself is not written back while the user types.
void Csymcu::OnEditSymmetryLine(wxCommandEvent&) {
  if (!ready || filling_ > 0) return;
  ReadControls();
  SetOperatorLine(ModelState.SelectedItem, ToStdString(editLine));
  FillSymmetryLineList();
  if (list) list->Refresh();
}

void Csymcu::OnAddSymmetryLine(wxCommandEvent&) {
  ReadControls();
  const int line = AppendOperatorLine();   // at the limit it says so and adds nothing
  if (line < 0) return;
  // Selected before the list is rebuilt, so the new row is highlighted and the next typing goes
  // into it. The edit text is cleared for the same reason, as the field would otherwise still show
  // the previous line.
  ModelState.SelectedItem = line;
  editLine.clear();
  FillSymmetryLineList();
  TransferDataToWindow();
  if (list) list->Refresh();
}

void Csymcu::OnDeleteSymmetryLine(wxCommandEvent&) {
  if (!list) return;
  const int selection = list->GetSelection();
  ModelState.SelectedItem = selection;
  if (selection < 0 || selection >= OperatorLineCount()) return;
  const std::string question = "Delete symmetry line number " + std::to_string(selection + 1) + " ?";
  if (kx::Message(question, "", kx::MessageStyle::YesNo) != kx::Answer::Yes) return;
  ReadControls();
  DeleteOperatorLine(selection);
  // Must come before the edit text is fetched, because it corrects the selection. After deleting
  // the last of three lines, SelectedItem goes from 2 to 1 and the field shows the second line.
  FillSymmetryLineList();
  editLine = ToWxString(OperatorLine(ModelState.SelectedItem));
  TransferDataToWindow();
  Refresh();
}

// The check takes its input from the stored record, so the dialog's centre and lattice are stored
// first and all three values are read back afterwards. A symbol typed in the field is replaced by
// the one in the record.
void Csymcu::OnGetSpaceGroupSymbol(wxCommandEvent&) {
  ReadControls();
  CustomSymmetryEntry stored = LoadCustomSymmetryEntry();   // the symbol stays the record's
  stored.CentreOption = centreOption;
  stored.LatticeIndex = latticeIndex;
  StoreCustomSymmetryEntry(stored);
  CheckCustomSymmetry();
  const CustomSymmetryEntry back = LoadCustomSymmetryEntry();
  symbol = ToWxString(back.HMSymbol);
  centreOption = back.CentreOption;
  latticeIndex = back.LatticeIndex;
  TransferDataToWindow();
  FillSymmetryLineList();
  Refresh();
}

void Csymcu::OnChangeSymmetryOption(wxCommandEvent&) {
  ClearSymmetryOption();
  CheckCustomSymmetry();
  // This code is not wxID_OK, so ShowCustomSymmetryDialog returns 0 and does not accept the
  // dialog's values.
  EndModal(kChangeSymmetryOptionCode);
}

// Returns 1 only after OK, once the entry has been accepted; a window that could not be created
// and every other way of closing give 0.
int ShowCustomSymmetryDialog(Csymcu& dialog, wxWindow* parent) {
  const CustomSymmetryEntry loaded = LoadCustomSymmetryEntry();
  dialog.symbol = ToWxString(loaded.HMSymbol);
  dialog.centreOption = loaded.CentreOption;
  dialog.latticeIndex = loaded.LatticeIndex;
  dialog.editLine = ToWxString(OperatorLine(0));
  // Holds back the handlers while controls are created and bound, since setting up the text fields
  // can send text events that would be taken for edits.
  dialog.ready = false;
  if (!dialog.CreateValidialog(parent, "Custom Symmetry (As XYZ)", kx::kCustomSymmetryDialogName))
    return 0;
  dialog.BuildControls();
  dialog.BindString(kCustomSymbolField, &dialog.symbol, 0, 0);
  BindRadioBox(&dialog, kCustomCentreRadio, &dialog.centreOption);
  BindChoice(&dialog, kCustomLatticeChoice, &dialog.latticeIndex);
  dialog.BindString(kCustomEditField, &dialog.editLine, 0, 0);
  // Has to be set before the list is filled, because FillSymmetryLineList returns at once while it
  // is false.
  dialog.ready = true;
  ModelState.SelectedItem = 0;
  dialog.FillSymmetryLineList();
  if (dialog.ShowModalWithDefault() != wxID_OK) return 0;
  AcceptCustomSymmetry(EntryOf(dialog));
  return 1;
}
