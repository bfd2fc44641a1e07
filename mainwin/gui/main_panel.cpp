/*
 * Carries the loaded structure between the model's globals and the panel's controls. The
 * constructor lays out the controls, binds the cell and title fields to members by id and then
 * shows the model. RefreshMainPanel takes the model to the members and controls; StorePanelEdits
 * goes the other way, for the cell and the title alone. The atom list holds one block of atoms at
 * a time: FillAtomList keeps the page it built, and a click is translated through that page into
 * ModelState.SelectedItem, which the readout lines follow.
 */
#include "mainwin/gui/main_panel.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/gui/document_commands.h"
#include "app/base/gui/program_gui_state.h"
#include "app/base/gui/wx_strings.h"
#include "app/base/program_state.h"
#include "model/cell_metric.h"
#include "model/structure.h"
#include "model/structure_ops.h"

namespace {

// Same order as MainPanel::cell and the ids from kCellFieldId up: index k stands for the same
// quantity in all three.
const char* const kCellLabels[6] = {"a", "b", "c", "alpha", "beta", "gamma"};


// A size of the settings, or the library's default where it is unset.
int SizeOrDefault(int value) { return value > 0 ? value : -1; }
int ControlHeight() { return SizeOrDefault(ProgramState.ControlHeight); }

wxFont PanelListFont() { return ProgramGui.ListFont.IsOk() ? ProgramGui.ListFont : DialogListFont(); }

// The line keeps the size given here whatever text it gets later, and a text that is too long ends
// in an ellipsis, so SetLine needs no new layout.
wxStaticText* LineText(wxWindow* parent, int id, const wxSize& size) {
  return new wxStaticText(parent, id, wxString(), wxDefaultPosition, size,
                          wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END, "staticText");
}

wxButton* PanelButton(wxWindow* parent, int id, const wxString& label, const wxSize& size) {
  return new wxButton(parent, id, label, wxDefaultPosition, size, 0, wxDefaultValidator,
                      "button");
}

// Shows a line of the model as it stands: '&' is not a mnemonic here.
void SetLine(wxWindow* panel, int id, const std::string& text) {
  // An id with no static text behind it is passed over without a message.
  if (auto* line = dynamic_cast<wxStaticText*>(panel->FindWindow(id))) {
    line->SetLabelText(ToWxString(text));
  }
}

}  // namespace

// Transform, Symmetry and New to Old have no entry here: a button's event that the panel does not
// handle goes up to the parent window, and MainFrame has the handlers for them.
wxBEGIN_EVENT_TABLE(MainPanel, Valipanel)
  EVT_LISTBOX_DCLICK(kAtomListId, MainPanel::OnAtomListDoubleClick)
  EVT_LISTBOX(kAtomListId, MainPanel::OnAtomListSelect)
  EVT_TEXT(kCellFieldId, MainPanel::OnCellAEdited)
  EVT_BUTTON(kPanelHelpButtonId, MainPanel::OnPanelHelp)
  EVT_BUTTON(kEditButtonId, MainPanel::OnEditAtom)
  EVT_BUTTON(kAddButtonId, MainPanel::OnAddAtom)
  EVT_BUTTON(kDeleteButtonId, MainPanel::OnDeleteAtom)
  EVT_BUTTON(kBondsButtonId, MainPanel::OnBondLengthsAngles)
  EVT_BUTTON(kExpandLayersButtonId, MainPanel::OnExpandLayers)
wxEND_EVENT_TABLE()

MainPanel::MainPanel(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                     long style, const wxString& name)
    : Valipanel(parent, id, position, size, style, name) {
  // The layout comes first because the bindings below go by control id and atomList is set there.
  // The refresh comes last because it writes through the bindings and fills the list.
  LayoutMainPanel(this, this, true);
  for (int k = 0; k < 6; ++k) BindDouble(kCellFieldId + k, &cell[k], 0, -1e10, 1e10);
  BindString(kTitleFieldId, &title, 0, 0);
  const wxFont font = PanelListFont();
  if (wxWindow* header = FindWindow(kAtomListHeaderId)) header->SetFont(font);
  if (atomList) atomList->SetFont(font);
  blockSize = kAtomBlockSize;
  firstAtom = 0;
  hasPreviousEntry = 0;
  RefreshMainPanel(this);
  // The list, not the title, has the focus when the window opens: the
  // desktop would otherwise select the whole title for replacement.
  if (atomList) atomList->SetFocus();
}

MainPanel::~MainPanel() = default;

// Plain arithmetic on the current block, so a paging entry gives an atom outside it. With
// firstAtom 100 and a Previous entry, entry 0 gives 99 and entry 1 gives 100; without a Previous
// entry, entry 0 gives firstAtom itself. The result is not checked against the number of atoms.
int MainPanel::CommandAtom() const {
  const int entry = atomList ? atomList->GetSelection() : wxNOT_FOUND;
  if (entry == wxNOT_FOUND) return -1;
  return firstAtom + entry - hasPreviousEntry;
}

// Unlike CommandAtom this goes through the page, so a paging entry gives -1 and not a neighbouring
// atom.
int MainPanel::SelectedListAtom() const {
  return atomList ? AtomOfEntry(page_, atomList->GetSelection()) : -1;
}

// The controls become children of `parent`, while the sizer and the atomList pointer go to
// `panel`. Rows are added from top to bottom, and `row` is reused for each new sizer once the last
// one belongs to `outer`.
void LayoutMainPanel(MainPanel* panel, wxWindow* parent, bool fit) {
  const int border = DialogBorder();
  const int height = ControlHeight();
  const wxSize buttonSize(SizeOrDefault(ProgramState.ControlSize[1][0]),
                          SizeOrDefault(ProgramState.ControlSize[1][1]));
  auto* outer = new wxBoxSizer(wxVERTICAL);
  auto addRow = [outer](wxSizer* row, int rowBorder) {
    outer->Add(row, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, rowBorder);
  };
  auto addText = [](wxSizer* row, wxWindow* control) {
    row->Add(control, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
  };
  auto addButton = [border](wxSizer* row, wxWindow* control) {
    row->Add(control, 0, wxALL | wxALIGN_CENTER_VERTICAL, border);
  };

  // 1. The data file.
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  addText(row, LineText(parent, kFileLineId, wxSize(470, 30)));
  addButton(row, PanelButton(parent, kTransformButtonId, "Transform", buttonSize));
  addRow(row, border);

  // 2. The title.
  row = new wxBoxSizer(wxHORIZONTAL);
  addText(row, MakeTextField(parent, kTitleFieldId, wxString(), wxSize(446, height)));
  addRow(row, 2);

  // 3. The symmetry. The line is at least wide enough for a space group of
  // a usual length in the panel's font.
  row = new wxBoxSizer(wxHORIZONTAL);
  // The toolkit's fonts are wider than the Mac's: the width is measured, for
  // the longest symbols of the table and a custom symbol of that length.
  const int symmetryWidth =
      std::max({200, parent->GetTextExtent("Symmetry - Space group: P 42/n 21/c 2/m :2").x,
                parent->GetTextExtent("Symmetry - Custom: P 63/m 2/m 2/c (a-b,a+b,c)").x}) + 8;
  addText(row, LineText(parent, kSymmetryLineId, wxSize(symmetryWidth, height)));
  addButton(row, PanelButton(parent, kSymmetryButtonId, " Symmetry ", buttonSize));
  addButton(row, PanelButton(parent, kExpandLayersButtonId, "Expand Layers", buttonSize));
  addButton(row, PanelButton(parent, kNewToOldButtonId, "New to Old", buttonSize));
  addRow(row, 2);

  // 4. The cell.
  row = new wxBoxSizer(wxHORIZONTAL);
  for (int k = 0; k < 6; ++k) {
    // The six labels share one id, so a search by id cannot tell them apart; the fields have one
    // each.
    addText(row, MakeStaticText(parent, kCellLabelId, kCellLabels[k]));
    wxTextCtrl* field = MakeTextField(parent, kCellFieldId + k, wxString(), wxSize(60, height));
    // Room for values of ten characters (120.000000, -12.345678) in the
    // toolkit's font, beside its frame and margins.
    const int tenCharacters = field->GetSizeFromTextSize(field->GetTextExtent("-000.000000")).x;
    if (tenCharacters > 60) field->SetMinSize(wxSize(tenCharacters, height));
    addText(row, field);
    if (k < 5) row->AddSpacer(4);
  }
  addRow(row, 2);

  // 5. The atom list.
  addRow(panel->BuildLabelledList(parent, kAtomListHeaderId, kAtomListId, kAtomListHeader, 140),
         5);
  // The search starts at the panel, so `parent` has to be the panel or a window inside it;
  // otherwise atomList stays null.
  panel->atomList = dynamic_cast<wxListBox*>(panel->FindWindow(kAtomListId));

  // 6. The selected atom.
  auto* box = new wxStaticBoxSizer(wxVERTICAL, parent, "Selected Atom");
  // Controls inside the box are children of the static box, not of `parent`. FindWindow searches
  // all descendants, so SetLine still reaches them from the panel.
  box->Add(LineText(box->GetStaticBox(), kTemperatureLineId, wxSize(530, height)), 0,
           wxALL | wxALIGN_LEFT, 2);
  box->Add(LineText(box->GetStaticBox(), kVectorLineId, wxSize(530, height)), 0,
           wxALL | wxALIGN_LEFT, 2);
  row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(box, 0, wxALL | wxALIGN_CENTER_VERTICAL, 0);
  addRow(row, 5);

  // 7. The atom and help buttons.
  row = new wxBoxSizer(wxHORIZONTAL);
  row->AddSpacer(10);
  addButton(row, PanelButton(parent, kEditButtonId, "Edit", wxSize(65, height)));
  addButton(row, PanelButton(parent, kDeleteButtonId, "Delete", wxSize(65, height)));
  addButton(row, PanelButton(parent, kAddButtonId, "Add", wxSize(65, height)));
  row->AddSpacer(20);
  addButton(row, PanelButton(parent, kBondsButtonId, "Bond Lengths/Angles", buttonSize));
  row->AddSpacer(10);
  addButton(row, PanelButton(parent, kPanelHelpButtonId, "Help", wxSize(60, height)));
  row->AddSpacer(20);
  addRow(row, border);

  FinishDialogLayout(panel, outer, fit);
}

// The file, symmetry and readout lines are written straight to their controls. The cell and title
// go into the members first and reach their fields with the transfer, so both must be filled
// before it.
void RefreshMainPanel(MainPanel* panel) {
  if (!panel) return;
  ReciprocalCell();
  SetLine(panel, kFileLineId, PanelFileLine(ProgramState.DataFilePath));
  SetLine(panel, kSymmetryLineId, PanelSymmetryLine());
  PanelCellOfRecord(panel->cell);
  // strnlen stops at the end of the array, so a title that fills it without a terminating zero is
  // still read within bounds.
  panel->title = ToWxString(std::string(ModelState.Title, strnlen(ModelState.Title,
                                                                   sizeof ModelState.Title)));
  // The selection is clamped before the block is chosen, because the block is picked from
  // SelectedItem.
  ClampSelectedAtom();
  // A zero in inat[0] counts as no atoms, whatever InputAtomCount holds.
  const int n = inat[0] ? ModelState.InputAtomCount : 0;
  int first = 0;
  int end = 0;
  ChooseAtomBlock(ModelState.SelectedItem, n, first, end);
  FillAtomList(panel, first, end);
  // The fields show the model: ChangeValue, so no edit is reported.
  panel->TransferDataToWindow();
  ShowSelectedAtom(panel);
}

void StorePanelEdits(MainPanel* panel) {
  if (!panel) return;
  // A field that does not read as a number keeps its member, and the
  // transfer stops there.
  panel->TransferDataFromWindow();
  // Runs whether or not the transfer succeeded: a field that was not taken over leaves its member
  // at the last value shown or read, and that value is stored.
  StoreCellAndTitle(panel->cell, ToStdString(panel->title));
}

void FillAtomList(MainPanel* panel, int first, int end) {
  if (!panel) return;
  BusyCursorOn();
  // The page is replaced together with the block fields copied from it, since AtomOfListEntry
  // reads the page and CommandAtom the copies; both must describe the list on screen.
  panel->page_ = BuildAtomListPage(first, end);
  const AtomListPage& page = panel->page_;
  panel->firstAtom = page.first;
  panel->blockEnd = page.end;
  panel->hasPreviousEntry = page.hasPrevious ? 1 : 0;
  panel->entryCount = static_cast<int>(page.entries.size());
  if (wxListBox* list = panel->atomList) {
    wxArrayString entries;
    entries.reserve(page.entries.size());
    for (const std::string& entry : page.entries) entries.Add(ToWxString(entry));
    list->Freeze();
    list->Clear();
    if (!entries.empty()) list->Append(entries);
    // Selecting from code sends no list event, so a refill from within OnAtomListSelect does not
    // call that handler again. A negative selection leaves the new list with nothing selected.
    if (page.selection >= 0) list->SetSelection(page.selection);
    list->Thaw();
  }
  BusyCursorOff();
}

void ShowSelectedAtom(MainPanel* panel) {
  if (!panel) return;
  SetLine(panel, kTemperatureLineId, TemperatureFactorLine(ModelState.SelectedItem));
  SetLine(panel, kVectorLineId, VectorLine(ModelState.SelectedItem));
}

void MainPanel::OnAtomListDoubleClick(wxCommandEvent& event) { OnEditAtom(event); }

void MainPanel::OnAtomListSelect(wxCommandEvent& event) {
  // The locals start as the current block and may be moved by SelectAtomListEntry. When it returns
  // true the list is refilled with the block they then hold; otherwise only the selected atom
  // changes.
  int first = firstAtom;
  int end = blockEnd;
  int selected = ModelState.SelectedItem;
  if (SelectAtomListEntry(page_, event.GetSelection(), first, end, selected)) {
    // Set before the refill, because FillAtomList is given the bounds of the block but not the
    // selected atom.
    ModelState.SelectedItem = selected;
    FillAtomList(this, first, end);
  } else {
    ModelState.SelectedItem = selected;
  }
  ShowSelectedAtom(this);
  if (wxWindow* line = FindWindow(kTemperatureLineId)) line->Refresh();
}

void MainPanel::OnCellAEdited(wxCommandEvent&) { ProgramState.ModifiedFlag = 1; }

void MainPanel::OnPanelHelp(wxCommandEvent&) { ShowHelpTopic("control.htm"); }
