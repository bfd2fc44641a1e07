/*
 * Builds and runs a modal dialog that edits one input atom at a time together with its site
 * occupants. The atom's own values travel from the model into the members, through the bound
 * controls and back as Fields(), while occupant changes go to the model at once and the list is
 * rebuilt from there. Next and Last hand over the shown values, move state.atom and load the atom
 * found there. The controls must be built before members are bound to them, because binding goes
 * by control id. state is shared by all steps and is what CancelAtomDialog works from when the run
 * ends without OK.
 */
#include "mainwin/gui/input_atom_dialog.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/base/gui/program_gui_state.h"
#include "app/base/gui/wx_strings.h"
#include "app/base/user_seam.h"
#include "mainwin/gui/site_occupant_dialog.h"
#include "model/structure.h"

// The blanks set the headings over the columns of the list rows, so ShowInputAtomDialog gives the
// header and the list the same font.
const char* const kSiteOccupantHeader = " No.  Orig. Label  Elem    Chrg    SOF     Sc no. ";

// A double click in the list and the Edit button share one handler, which works on the selected
// row.
wxBEGIN_EVENT_TABLE(Cinputat, Validialog)
  EVT_LISTBOX_DCLICK(kAtomOccupantList, Cinputat::OnEditOccupant)
  EVT_BUTTON(kAtomLastButton, Cinputat::OnPreviousAtom)
  EVT_BUTTON(kAtomNextButton, Cinputat::OnNextAtom)
  EVT_BUTTON(kAtomAddOccupantButton, Cinputat::OnAddOccupant)
  EVT_BUTTON(kAtomDeleteOccupantButton, Cinputat::OnDeleteOccupant)
  EVT_BUTTON(kAtomEditOccupantButton, Cinputat::OnEditOccupant)
wxEND_EVENT_TABLE()

namespace {

wxButton* Button(wxWindow* parent, int id, const wxString& label) {
  return new wxButton(parent, id, label, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                      "button");
}

// The field starts empty; its value arrives through the member later bound to the same id. The
// parent is a parameter because the temperature factor fields belong to a static box, not to the
// dialog.
void AddLabelled(wxSizer* row, wxWindow* parent, const char* label, int id, int width) {
  row->Add(MakeStaticText(parent, wxID_ANY, label), 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
  row->Add(MakeTextField(parent, id, wxString(), wxSize(width, -1)), 0,
           wxALL | wxALIGN_CENTER_VERTICAL, 2);
}

}  // namespace

void Cinputat::BuildControls() {
  const int border = DialogBorder();
  auto* outer = new wxBoxSizer(wxVERTICAL);

  // Title line with Help, Cancel, OK.
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  // The width is fixed here because the text is still empty; ListSiteOccupants writes it later.
  row->Add(MakeStaticText(this, kAtomTitleLine, wxString(), wxSize(360, -1)), 0,
           wxALL | wxALIGN_CENTER_VERTICAL, border);
  row->Add(BuildButtonRow(this, {kHelpButtonId, wxID_CANCEL, wxID_OK}, border), 0,
           wxALIGN_CENTER_VERTICAL);
  outer->Add(row, 0, wxALL, border);

  // Label, type, position, Last and Next.
  row = new wxBoxSizer(wxHORIZONTAL);
  // 42 wide, or wide enough for a label of six characters.
  AddLabelled(row, this, "Label:", kAtomLabelField, std::max(42, GetTextExtent("WWWWWW").x + 12));
  AddLabelled(row, this, "Type:", kAtomTypeField, 53);
  row->AddSpacer(10);
  const char* axes[3] = {"x:", "y:", "z:"};
  // The three fields take consecutive ids, 6081 to 6083, and ShowInputAtomDialog binds xyz[k] with
  // the same offset.
  for (int k = 0; k < 3; ++k) AddLabelled(row, this, axes[k], kAtomFirstPositionField + k, 54);
  row->AddSpacer(20);
  // "Last" means the atom before this one: the button runs OnPreviousAtom.
  row->Add(Button(this, kAtomLastButton, "Last"), 0, wxALL | wxALIGN_CENTER_VERTICAL, border);
  row->AddSpacer(10);
  row->Add(Button(this, kAtomNextButton, "Next"), 0, wxALL | wxALIGN_CENTER_VERTICAL, border);
  outer->Add(row, 0, wxALL, border);

  // The site occupants.
  outer->Add(MakeStaticText(this, wxID_ANY, "Site occupants"), 0, wxLEFT | wxTOP, border + 2);
  row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(BuildLabelledList(this, kAtomOccupantHeader, kAtomOccupantList, kSiteOccupantHeader,
                             100),
           0, wxALL, border);
  // BuildLabelledList creates the list box itself, so the pointer is fetched by id. It is null if
  // the lookup fails, which is why its users test it.
  occupantList = dynamic_cast<wxListBox*>(FindWindow(kAtomOccupantList));
  auto* buttons = new wxBoxSizer(wxVERTICAL);
  buttons->Add(Button(this, kAtomEditOccupantButton, "Edit"), 0, wxALL, border);
  buttons->AddSpacer(20);
  buttons->Add(Button(this, kAtomDeleteOccupantButton, "Delete"), 0, wxALL, border);
  buttons->AddSpacer(20);
  buttons->Add(Button(this, kAtomAddOccupantButton, "Add"), 0, wxALL, border);
  row->Add(buttons, 0, wxALL | wxALIGN_CENTER_VERTICAL, border);
  outer->Add(row, 0, wxALL, border);

  // The vector.
  auto* grid = new wxFlexGridSizer(5, 2, 6);
  // The empty text fills the first of five columns, so that the headings stand above their fields
  // and the check box starts the second row.
  grid->Add(MakeStaticText(this, kAtomVectorHead, wxString()), 0, wxALIGN_CENTER_VERTICAL);
  for (const char* head : {"x:", "y:", "z:", "Length:"}) {
    grid->Add(MakeStaticText(this, wxID_ANY, head), 0, wxALIGN_CENTER_VERTICAL);
  }
  grid->Add(new wxCheckBox(this, kAtomVectorCheck, "Vector", wxDefaultPosition, wxSize(80, -1)), 0,
            wxALIGN_CENTER_VERTICAL);
  // Offsets 0 to 2 are x, y and z; offset 3 is the length, id 6093, bound to vector[3].
  for (int k = 0; k < 4; ++k) {
    grid->Add(MakeTextField(this, kAtomFirstVectorField + k, wxString(), wxSize(50, -1)), 0,
              wxALIGN_CENTER_VERTICAL);
  }
  outer->Add(grid, 0, wxALL, border + 2);

  // The temperature factors.
  auto* box = new wxStaticBoxSizer(wxVERTICAL, this, "Temperature factors");
  wxWindow* inside = box->GetStaticBox();
  row = new wxBoxSizer(wxHORIZONTAL);
  AddLabelled(row, inside, "ORTEP type:", kAtomOrtepField, 42);
  auto* legend = new wxFlexGridSizer(2, 2, 8);
  for (const char* text : {"0 = aniso beta", "6 = iso B", "8 = aniso U", "10 = iso U",
                           "-1 = no temp. factor"}) {
    // 80 wide, or as wide as the text needs.
    wxStaticText* line = MakeStaticText(inside, wxID_ANY, text);
    line->SetMinSize(wxSize(std::max(80, line->GetBestSize().x), -1));
    legend->Add(line, 0);
  }
  row->AddSpacer(10);
  row->Add(legend, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
  box->Add(row, 0, wxALL, border);
  auto* terms = new wxFlexGridSizer(4, 2, 6);
  // The grid reads across in pairs, a diagonal term and then an off-diagonal one, but the members
  // are ordered 11, 22, 33, 12, 13, 23. Hence the explicit index: "(12)" is the second cell but
  // has term 3, so its field is 6013 and shows terms[3].
  const struct {
    const char* label;
    int term;
  } cells[] = {{"(11)", 0}, {"(12)", 3}, {"(22)", 1}, {"(13)", 4}, {"(33)", 2}, {"(23)", 5}};
  for (const auto& cell : cells) {
    terms->Add(MakeStaticText(inside, wxID_ANY, cell.label), 0, wxALIGN_CENTER_VERTICAL);
    terms->Add(MakeTextField(inside, kAtomFirstTermField + cell.term, wxString(), wxSize(60, -1)),
               0, wxALIGN_CENTER_VERTICAL);
  }
  box->Add(terms, 0, wxALL, border);
  outer->Add(box, 0, wxALL | wxEXPAND, border);

  FinishDialogLayout(this, outer, true);
}

void Cinputat::LoadAtomFields() {
  // The :: is needed, since the plain name would find this member function. The vector's length
  // comes as a separate field and is kept as the fourth element of vector.
  const InputAtomFields f = ::LoadAtomFields(state.atom);
  label = ToWxString(f.label);
  type = f.type;
  for (int k = 0; k < 3; ++k) xyz[k] = f.xyz[k];
  for (int k = 0; k < 6; ++k) terms[k] = f.terms[k];
  ortep = f.ortep;
  vectorFlag = f.vector;
  for (int k = 0; k < 3; ++k) vector[k] = f.vectorXyz[k];
  vector[3] = f.vectorLength;
}

// The reverse of LoadAtomFields; a field added to one must be added to the other, or its edits are
// lost. It reads the members, not the controls, so the controls must have been transferred first.
InputAtomFields Cinputat::Fields() const {
  InputAtomFields f;
  f.label = ToStdString(label);
  f.type = type;
  for (int k = 0; k < 3; ++k) f.xyz[k] = xyz[k];
  for (int k = 0; k < 6; ++k) f.terms[k] = terms[k];
  f.ortep = ortep;
  f.vector = vectorFlag;
  for (int k = 0; k < 3; ++k) f.vectorXyz[k] = vector[k];
  f.vectorLength = vector[3];
  return f;
}

void Cinputat::ListSiteOccupants() {
  // With 5 input atoms, atom 4 is the last and the button reads "New"; on atoms 0 to 3 it reads
  // "Next".
  const bool last = state.atom >= ModelState.InputAtomCount - 1;
  SetItemLabel(kAtomNextButton, last ? "New" : "Next");
  if (auto* line = dynamic_cast<wxStaticText*>(FindWindow(kAtomTitleLine))) {
    // SetLabelText shows an ampersand in the text as it is, where SetLabel would take it as a
    // mnemonic mark.
    line->SetLabelText(ToWxString(AtomTitleLine(state.added != 0, state.atom)));
  }
  if (!occupantList) return;
  occupantList->Clear();
  for (const std::string& text : SiteOccupantRows(state.atom)) occupantList->Append(ToWxString(text));
  // Selecting a row in an empty list is an error in wxWidgets, hence the count test.
  if (occupantList->GetCount() > 0) occupantList->SetSelection(0);
}

// The atom now at state.atom in the controls.
void Cinputat::ShowAtom() {
  // The members must be loaded first: the transfer would otherwise put the previous atom's values
  // back on screen.
  LoadAtomFields();
  TransferDataToWindow();
  ListSiteOccupants();
  Refresh();
}

void Cinputat::OnNextAtom(wxCommandEvent&) {
  // Fields() sees only the members, so typed values have to be fetched before NextAtom receives
  // them. If NextAtom returns false, the same atom stays on screen.
  TransferDataFromWindow();
  if (!NextAtom(state, Fields())) return;
  ShowAtom();
}

void Cinputat::OnPreviousAtom(wxCommandEvent&) {
  // Atom 0 has no predecessor.
  if (state.atom <= 0) return;
  TransferDataFromWindow();
  PreviousAtom(state, Fields());
  ShowAtom();
}

void Cinputat::OnEditOccupant(wxCommandEvent&) {
  TransferDataFromWindow();
  if (!occupantList) return;
  const int row = occupantList->GetSelection();
  // GetSelection gives -1 when nothing is selected; the upper test keeps the row within the atom's
  // occupants.
  if (row < 0 || row >= inat[0][state.atom].OccupantCount) return;
  {
    Csubat dialog;
    EditSiteOccupant(dialog, state.atom, row, this);
  }
  ListSiteOccupants();
  Refresh();
  // Rebuilding the list selected row 0, so the edited row is selected again.
  occupantList->SetSelection(row);
}

void Cinputat::OnAddOccupant(wxCommandEvent&) {
  TransferDataFromWindow();
  if (!AddSiteOccupant(state.atom)) return;
  InputAtom& atom = inat[0][state.atom];
  // AddSiteOccupant has already counted the new occupant, which is therefore the last: with a
  // count of 3 it is row 2.
  const int row = atom.OccupantCount - 1;
  bool stored = false;
  {
    Csubat dialog;
    stored = EditSiteOccupant(dialog, state.atom, row, this);
  }
  if (!stored) {
    // Lowering the count drops the new occupant, because it is the last one. The list was not
    // rebuilt in between, so it still shows the right rows.
    --inat[0][state.atom].OccupantCount;
    return;
  }
  ListSiteOccupants();
  Refresh();
  if (occupantList) occupantList->SetSelection(row);
}

void Cinputat::OnDeleteOccupant(wxCommandEvent&) {
  if (!occupantList) return;
  const int row = occupantList->GetSelection();
  if (row < 0 || row >= inat[0][state.atom].OccupantCount) return;
  // Rows count from 0, but the question counts from 1: row 0 is occupant number 1.
  const std::string question = "Delete site occupant number " + std::to_string(row + 1) + " ?";
  if (kx::Message(question, "", kx::MessageStyle::YesNo, kx::MessageIcon::None, true) ==
      kx::Answer::Yes) {
    TransferDataFromWindow();
    DeleteSiteOccupant(state.atom, row);
    ListSiteOccupants();
    Refresh();
  } else if (row == 0) {
    NameAtomFromFirstOccupant(state.atom);
  }
}

int ShowInputAtomDialog(Cinputat& dialog, int atom, int added, wxWindow* parent) {
  // The state must be set before LoadAtomFields, which reads state.atom.
  dialog.state.atom = atom;
  dialog.state.added = added;
  dialog.state.unsaved = added != 0;
  dialog.LoadAtomFields();
  // A window that cannot be created ends the run as Cancel does.
  if (!dialog.CreateValidialog(parent, "Input Atom Data", kInputAtomDialogName)) {
    CancelAtomDialog(dialog.state);
    return 0;
  }
  // The occupant buttons and list share their ids with the main panel's
  // atom commands: the dialog's commands never reach the panel.
  dialog.SetExtraStyle(dialog.GetExtraStyle() | wxWS_EX_BLOCK_EVENTS);
  dialog.BuildControls();
  const wxFont font = ProgramGui.ListFont.IsOk() ? ProgramGui.ListFont : DialogListFont();
  if (wxWindow* header = dialog.FindWindow(kAtomOccupantHeader)) header->SetFont(font);
  if (dialog.occupantList) dialog.occupantList->SetFont(font);

  dialog.BindString(kAtomLabelField, &dialog.label, 0, 0);
  dialog.BindInt(kAtomTypeField, &dialog.type, 0, 0, 0);
  for (int k = 0; k < 3; ++k) {
    dialog.BindDouble(kAtomFirstPositionField + k, &dialog.xyz[k], 0, 0, 0);
  }
  for (int k = 0; k < 6; ++k) dialog.BindDouble(kAtomFirstTermField + k, &dialog.terms[k], 0, 0, 0);
  dialog.BindInt(kAtomOrtepField, &dialog.ortep, 1, -1, 20);
  BindCheckBox(&dialog, kAtomVectorCheck, &dialog.vectorFlag);
  for (int k = 0; k < 4; ++k) {
    dialog.BindDouble(kAtomFirstVectorField + k, &dialog.vector[k], 0, 0, 0);
  }
  // The title line, the Next label and the occupant list are not bound to members, so they are
  // filled by hand for the first atom, as ShowAtom does for later ones.
  dialog.ListSiteOccupants();
  if (dialog.ShowModalWithDefault() != wxID_OK) {
    CancelAtomDialog(dialog.state);
    return 0;
  }
  // state.atom may differ from the atom passed in, since Next and Last move it; the atom on screen
  // at OK is the one stored.
  StoreAtomFields(dialog.state.atom, dialog.Fields());
  return 1;
}
