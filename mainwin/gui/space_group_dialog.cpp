/*
 * Lets the user name a space group by one of three texts or pick it from the lines of the Hall
 * table. ShowSpaceGroupDialog loads the current entry into the members, builds and binds the
 * controls, fills the list and, after OK, hands the members to AssignSpaceGroupEntry. Picking a
 * line only copies its fields into the three text fields, so nothing is assigned before OK. The
 * Change Option button ends the dialog with a code of its own, which the caller reads from the
 * dialog.
 */
#include "mainwin/gui/space_group_dialog.h"

#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/radiobox.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/base/gui/program_gui_state.h"
#include "app/base/gui/wx_strings.h"
#include "app/base/program_state.h"
#include "app/base/text_utils.h"
#include "app/base/user_seam.h"
#include "mainwin/hall_dat.h"
#include "mainwin/symmetry_entry.h"
#include "model/structure.h"
#include "model/symmetry_dialogs.h"

namespace {

constexpr const char* kListHeader = " Number   Hermann-Maughin     Hall";

wxFont ListFont() { return ProgramGui.ListFont.IsOk() ? ProgramGui.ListFont : DialogListFont(); }

// Counts bytes of the narrow string, before the conversion; a shorter text passes whole.
wxString Cut(const std::string& text, std::size_t length) {
  return ToWxString(text.substr(0, length));
}

}  // namespace

wxBEGIN_EVENT_TABLE(Cpropsymbasic, Validialog)
  EVT_LISTBOX_DCLICK(kSpaceGroupList, Cpropsymbasic::OnSelect)
  EVT_BUTTON(kSpaceGroupSelectButton, Cpropsymbasic::OnSelect)
  EVT_RADIOBUTTON(kSpaceGroupHMRadio, Cpropsymbasic::OnSymbolKind)
  EVT_RADIOBUTTON(kSpaceGroupHallRadio, Cpropsymbasic::OnSymbolKind)
  EVT_RADIOBUTTON(kSpaceGroupNumberRadio, Cpropsymbasic::OnSymbolKind)
  EVT_BUTTON(kSpaceGroupChangeOptionButton, Cpropsymbasic::OnChangeSymmetryOption)
wxEND_EVENT_TABLE()

void Cpropsymbasic::BuildControls() {
  const int border = DialogBorder();
  auto* outer = new wxBoxSizer(wxVERTICAL);
  auto* top = new wxBoxSizer(wxHORIZONTAL);

  auto* grid = new wxFlexGridSizer(3, 2, 4, 4);
  const char* const labels[3] = {"H-M Symbol:", "Hall Symbol:", "Number:"};
  const int fields[3] = {kSpaceGroupHMField, kSpaceGroupHallField, kSpaceGroupNumberField};
  const int widths[3] = {137, 138, 138};
  // The radio ids must follow each other from kSpaceGroupHMRadio in the order of these labels: k
  // is also the value of symbolKind, 0 for H-M, 1 for Hall and 2 for the number. Only the first
  // carries wxRB_GROUP, which joins the three into one group.
  for (int k = 0; k < 3; ++k) {
    grid->Add(static_cast<wxWindow*>(new wxRadioButton(this, kSpaceGroupHMRadio + k, labels[k],
                                                       wxDefaultPosition, wxDefaultSize,
                                                       k == 0 ? wxRB_GROUP : 0)),
              0, wxALIGN_CENTER_VERTICAL);
    grid->Add(static_cast<wxWindow*>(
                  MakeTextField(this, fields[k], wxString(), wxSize(widths[k], -1))),
              0, wxALIGN_CENTER_VERTICAL);
  }
  top->Add(grid, 0, wxALL, border + 2);

  auto* side = new wxBoxSizer(wxVERTICAL);
  side->Add(BuildButtonRow(this, {kHelpButtonId, wxID_CANCEL, wxID_OK}, border), 0,
            wxALIGN_CENTER_HORIZONTAL);
  side->Add(new wxButton(this, kSpaceGroupChangeOptionButton, "Change Option", wxDefaultPosition,
                         wxDefaultSize, 0, wxDefaultValidator, "button"),
            0, wxALL | wxALIGN_CENTER_HORIZONTAL, border);
  const wxString volumes[] = {"Vol I (mono - c assumed)", "Vol A (mono - b assumed)"};
  side->Add(new wxRadioBox(this, kSpaceGroupVolumeRadio, "International Tables Volume  ",
                           wxDefaultPosition, wxDefaultSize, 2, volumes, 1, wxRA_SPECIFY_COLS),
            0, wxALL | wxALIGN_CENTER_HORIZONTAL, border);
  top->Add(side, 0, wxALL, border);
  outer->Add(top, 0, wxALL, border);

  auto* listRow = new wxBoxSizer(wxHORIZONTAL);
  listRow->Add(BuildLabelledList(this, kSpaceGroupListHeader, kSpaceGroupList,
                                 " Number   Hermann-Maughin     Hall     ", 120),
               0, wxALIGN_CENTER_VERTICAL);
  // Set only once the list exists; the fill and select methods do nothing while it is null.
  list = dynamic_cast<wxListBox*>(FindWindow(kSpaceGroupList));
  listRow->AddSpacer(10);
  listRow->Add(new wxButton(this, kSpaceGroupSelectButton, "Select", wxDefaultPosition,
                            wxDefaultSize, 0, wxDefaultValidator, "button"),
               0, wxALL | wxALIGN_CENTER_VERTICAL, border);
  outer->Add(listRow, 0, wxALL, border);
  FinishDialogLayout(this, outer, true);
}

// Needs numberText loaded, since the line to preselect is found by it. When the table cannot be
// read the user is told and the list stays empty, but ShowSpaceGroupDialog goes on, so a symbol
// can still be typed.
bool Cpropsymbasic::FillSpaceGroupList() {
  if (!list) return false;
  list->Clear();
  const wxFont font = ListFont();
  if (wxWindow* header = FindWindow(kSpaceGroupListHeader)) {
    header->SetFont(font);
    header->SetLabel(kListHeader);
  }
  list->SetFont(font);
  std::vector<std::string> lines;
  if (!ReadHallDatFile(ProgramFilePath(kHallDatFileName), &lines)) {
    kx::Message("Unable to find or open HALL.DAT file.", "Message");
    return false;
  }
  wxArrayString rows;
  for (const std::string& line : lines) rows.Add(ToWxString(line));
  list->Append(rows);
  ModelState.SelectedItem =
      PreselectedHallDatLine(lines, ToStdString(numberText).substr(0, kNumberTextLength));
  // An index outside the table falls back to the first line. An empty table also gives 0, so the
  // selection below is made only when there are lines.
  if (ModelState.SelectedItem < 0 || ModelState.SelectedItem >= static_cast<int>(lines.size()))
    ModelState.SelectedItem = 0;
  if (!lines.empty()) list->SetSelection(ModelState.SelectedItem);
  return true;
}

// Reads the controls into the members, overwrites the three texts with those of the line and
// writes everything back. The order matters: without the first transfer, the second would put an
// old volume choice back on the screen. The radio button for the kind of symbol is left as it is.
void Cpropsymbasic::SelectSpaceGroupFromList() {
  if (!list) return;
  const int selection = list->GetSelection();
  ModelState.SelectedItem = selection;
  if (selection < 0 || selection >= static_cast<int>(list->GetCount())) return;
  // What was typed into the other controls stays.
  TransferDataFromWindow();
  const HallDatFields fields = SplitHallDatLine(ToStdString(list->GetString(selection)));
  numberText = Cut(fields.Number, kNumberTextLength);
  hmSymbol = Cut(fields.HMSymbol, kSymbolTextLength);
  hallSymbol = Cut(fields.HallSymbol, kSymbolTextLength);
  TransferDataToWindow();
  Refresh();
}

void Cpropsymbasic::OnSelect(wxCommandEvent&) { SelectSpaceGroupFromList(); }

// symbolKind is not bound to a control, so the buttons are set by hand here. SetValue sends no
// radio event, so OnSymbolKind can call this without being entered again.
void Cpropsymbasic::ShowSymbolKind() {
  for (int k = 0; k < 3; ++k) {
    if (auto* radio = dynamic_cast<wxRadioButton*>(FindWindow(kSpaceGroupHMRadio + k)))
      radio->SetValue(k == symbolKind);
  }
}

void Cpropsymbasic::OnSymbolKind(wxCommandEvent& event) {
  // The id is turned back into an index: the Hall button, one after kSpaceGroupHMRadio, gives 1.
  const int kind = event.GetId() - kSpaceGroupHMRadio;
  if (kind < 0 || kind > 2) return;
  symbolKind = kind;
  ShowSymbolKind();
}

// Ends the dialog without reading the fields. ShowSpaceGroupDialog then returns 0, as for Cancel,
// and only the dialog's return code tells the two apart.
void Cpropsymbasic::OnChangeSymmetryOption(wxCommandEvent&) {
  ClearSymmetryOption();
  EndModal(kChangeSymmetryOptionCode);
}

int ShowSpaceGroupDialog(Cpropsymbasic& dialog, wxWindow* parent) {
  // SelectedItem is shared with the main panel, where it is the selected atom. Here it becomes a
  // line of the list, and the atom's number is not put back at the end.
  ModelState.SelectedItem = 0;
  const SpaceGroupEntry loaded = LoadSpaceGroupEntry();
  dialog.hmSymbol = ToWxString(loaded.HMSymbol);
  dialog.hallSymbol = ToWxString(loaded.HallSymbol);
  dialog.numberText = ToWxString(loaded.NumberText);
  dialog.symbolKind = loaded.SymbolKind;
  dialog.volumeIndex = loaded.VolumeIndex;
  if (!dialog.CreateValidialog(parent, "Space Group Symmetry", kx::kSpaceGroupDialogName)) return 0;
  dialog.BuildControls();
  dialog.BindString(kSpaceGroupHMField, &dialog.hmSymbol, 0, 0);
  dialog.BindString(kSpaceGroupHallField, &dialog.hallSymbol, 0, 0);
  dialog.BindString(kSpaceGroupNumberField, &dialog.numberText, 0, 0);
  BindRadioBox(&dialog, kSpaceGroupVolumeRadio, &dialog.volumeIndex);
  // Both calls need the controls and the loaded members, so they stand after the building and
  // before the dialog is shown.
  dialog.ShowSymbolKind();
  dialog.FillSpaceGroupList();
  if (dialog.ShowModalWithDefault() != wxID_OK) return 0;

  SpaceGroupEntry chosen;
  chosen.HMSymbol = ToStdString(dialog.hmSymbol);
  chosen.HallSymbol = ToStdString(dialog.hallSymbol);
  chosen.NumberText = ToStdString(dialog.numberText);
  chosen.SymbolKind = dialog.symbolKind;
  chosen.VolumeIndex = dialog.volumeIndex;
  // The result of the assignment is the dialog's result; 0 is also what a cancelled dialog or a
  // failed creation returns.
  return AssignSpaceGroupEntry(chosen);
}
