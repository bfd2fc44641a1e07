/*
 * Ties dialog controls to program variables through wx validators and supplies the building blocks
 * that dialogs are laid out with. Validialog and Valipanel offer the same bind operations, which
 * find a control by its id and give it a validator with a pointer to the caller's variable; wx
 * then moves the values to the controls and back. So a control must exist before it is bound, and
 * the variable must outlive it. ShowModalWithDefault runs a dialog, and EndOkUnlessRefused ends it
 * once the values are copied back and accepted. The free functions make fields, lists and buttons
 * in a common style.
 */
#include "app/base/gui/validialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/cursor.h>
#include <wx/fontenum.h>
#include <wx/listbox.h>
#include <wx/radiobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/base/gui/shared_commands.h"
#include "app/base/gui/number_validators.h"
#include "app/base/help_topic.h"
#include "app/base/program_state.h"
#include "app/base/user_seam.h"

namespace {

constexpr int kDefaultListFontSize = 9;

// The shared half of the dialog's and the panel's bind operations.
template <typename T, typename V>
void BindNumber(wxWindow* window, int id, T* value, int checkRange, T minimum, T maximum) {
  // FindWindow looks at the window itself before its children, so the window's own id would find
  // the window. That case and an unknown id are passed over silently, and the variable then stays
  // unbound.
  wxWindow* control = window->FindWindow(id);
  if (!control || control == window) return;
  // SetValidator stores a clone, so a temporary is enough here.
  control->SetValidator(V(value, checkRange, minimum, maximum));
}

void BindText(wxWindow* window, int id, wxString* text, long filter) {
  wxWindow* control = window->FindWindow(id);
  if (!control || control == window) return;
  control->SetValidator(kx::StringFieldValidator(filter, text));
}

void SetLabelOf(wxWindow* window, int id, const wxString& text) {
  wxWindow* control = window->FindWindow(id);
  if (!control || control == window) return;
  control->SetLabel(text);
}

// Builds a title above a single-selection list and returns them in a sizer that the caller must
// add to its layout. listWidth and listLabel are outputs, which the dialog and the panel keep in
// their members.
wxSizer* LabelledList(wxWindow* parent, int labelId, int listId, const wxString& label,
                      int listHeight, int& listWidth, wxString& listLabel,
                      long scrollStyle) {
  listLabel = label;
  const wxFont font = DialogListFont();
  int height = 0;
  // The width is that of the label plus the padding around it, measured in the list font, since
  // the parent's own font may differ. Title and list both take this width.
  parent->GetTextExtent("x " + label + "    x", &listWidth, &height, nullptr, nullptr, &font);

  auto* column = new wxBoxSizer(wxVERTICAL);
  auto* title = new wxStaticText(parent, labelId, label, wxDefaultPosition, wxSize(listWidth, -1),
                                 0, "staticText");
  title->SetFont(font);
  title->SetLabel(label);
  const wxString entries[] = {wxString()};
  auto* list = new wxListBox(parent, listId, wxDefaultPosition, wxSize(listWidth, listHeight), 1,
                             entries, wxLB_SINGLE | scrollStyle, wxDefaultValidator, "listBox");
  list->SetFont(font);
  // Vertical centring has no meaning inside the vertical column; it applies
  // where the column sits in the row.
  column->Add(title, 0, wxALL, 4);
  column->Add(list, 0, wxALL, 4);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(column, 0, wxALL | wxALIGN_CENTER_VERTICAL, 4);
  return row;
}

}  // namespace

// ---------------------------------------------------------------- Validialog

wxBEGIN_EVENT_TABLE(Validialog, wxDialog)
  EVT_BUTTON(kHelpButtonId, Validialog::ShowDialogHelp)
wxEND_EVENT_TABLE()

Validialog::Validialog() = default;

Validialog::~Validialog() = default;

// Second step of wx's two-step creation: the default constructor makes only the C++ object, and
// this call makes the window. Controls can be added and bound once it has returned true. On
// failure the resource name and the help topic stay unset.
bool Validialog::CreateValidialog(wxWindow* parent, const wxString& title,
                                  const std::string& resourceName) {
  if (!wxDialog::Create(parent, wxID_ANY, title, wxPoint(30, 30), wxDefaultSize,
                        wxDEFAULT_DIALOG_STYLE, "dialog")) {
    return false;
  }
  resourceName_ = resourceName;
  helpTopic_ = HelpTopicFromResourceName(resourceName);
  SetCursor(wxCursor(wxCURSOR_ARROW));
  return true;
}

// The order matters: Validate checks the controls, TransferDataFromWindow writes their values into
// the bound variables, and only then is refusal called, so it can test the variables. An empty
// string accepts and closes the dialog; any other text is shown and the dialog stays open, with
// the variables keeping the new values.
void Validialog::EndOkUnlessRefused(const std::function<std::string()>& refusal) {
  if (!Validate() || !TransferDataFromWindow()) return;
  const std::string text = refusal();
  if (!text.empty()) {
    kx::Message(text, "Message");
    return;
  }
  EndModal(wxID_OK);
}

int Validialog::ShowModalWithDefault() {
  // Without a native window, as after a failed CreateValidialog, the result is the same as a
  // cancel.
  if (!GetHandle()) return wxID_CANCEL;
  if (auto* ok = dynamic_cast<wxButton*>(FindWindow(wxID_OK))) {
    // Enter then presses OK.
    ok->SetDefault();
  }
  // ShowModal is passed as a callback together with the resource name, which leaves running the
  // dialog to the seam.
  return kx::Seam().RunModalDialog(resourceName_, [this] { return ShowModal(); });
}

void Validialog::ShowDialogHelp(wxCommandEvent&) { ShowHelpTopic(helpTopic_.c_str()); }

void Validialog::BindInt(int id, int* value, int checkRange, int minimum, int maximum) {
  BindNumber<int, kx::wxIntValidator>(this, id, value, checkRange, minimum, maximum);
}

void Validialog::BindFloat(int id, float* value, int checkRange, float minimum, float maximum) {
  BindNumber<float, kx::wxFltValidator>(this, id, value, checkRange, minimum, maximum);
}

void Validialog::BindDouble(int id, double* value, int checkRange, double minimum,
                            double maximum) {
  BindNumber<double, kx::wxDblValidator>(this, id, value, checkRange, minimum, maximum);
}

// The two numbers are ignored, and no character filter is set.
void Validialog::BindString(int id, wxString* text, int, int) {
  BindText(this, id, text, wxFILTER_NONE);
}

void Validialog::SetItemLabel(int id, const wxString& text) { SetLabelOf(this, id, text); }

wxSizer* Validialog::BuildLabelledList(wxWindow* parent, int labelId, int listId,
                                       const wxString& label, int listHeight) {
  // Each call overwrites listWidth_ and listLabel_, so after several lists they describe the last
  // one built.
  return LabelledList(parent, labelId, listId, label, listHeight, listWidth_, listLabel_,
                      wxLB_NEEDED_SB);
}

// ----------------------------------------------------------------- Valipanel

wxBEGIN_EVENT_TABLE(Valipanel, wxPanel)
wxEND_EVENT_TABLE()

Valipanel::Valipanel(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                     long style, const wxString& name)
    : wxPanel(parent, id, pos, size, style, name) {}

Valipanel::~Valipanel() = default;

void Valipanel::BindInt(int id, int* value, int checkRange, int minimum, int maximum) {
  BindNumber<int, kx::wxIntValidator>(this, id, value, checkRange, minimum, maximum);
}

void Valipanel::BindFloat(int id, float* value, int checkRange, float minimum, float maximum) {
  BindNumber<float, kx::wxFltValidator>(this, id, value, checkRange, minimum, maximum);
}

void Valipanel::BindDouble(int id, double* value, int checkRange, double minimum, double maximum) {
  BindNumber<double, kx::wxDblValidator>(this, id, value, checkRange, minimum, maximum);
}

// Unlike the dialog's version, this one asks for wxFILTER_ASCII, which in wx admits only ASCII
// characters; the two numbers are ignored here as well.
void Valipanel::BindString(int id, wxString* text, int, int) {
  BindText(this, id, text, wxFILTER_ASCII);
}

void Valipanel::SetItemLabel(int id, const wxString& text) { SetLabelOf(this, id, text); }

wxSizer* Valipanel::BuildLabelledList(wxWindow* parent, int labelId, int listId,
                                      const wxString& label, int listHeight) {
  // The panel's list always shows its scroll bar.
  return LabelledList(parent, labelId, listId, label, listHeight, listWidth_, listLabel_,
                      wxLB_ALWAYS_SB);
}

// ------------------------------------------------------- other bind operations

void BindChoice(wxWindow* dialog, int id, int* value) {
  // The cast gives null for a missing id and for a control of another kind, and both are passed
  // over.
  auto* choice = dynamic_cast<wxChoice*>(dialog->FindWindow(id));
  if (!choice) return;
  choice->SetValidator(kx::SelectionValidator(value));
  // Shows the variable's value at once, so it must be set before the call. The transfer goes
  // through GetValidator because the control holds its own clone.
  choice->GetValidator()->TransferToWindow();
}

void BindRadioBox(wxWindow* dialog, int id, int* value) {
  auto* radio = dynamic_cast<wxRadioBox*>(dialog->FindWindow(id));
  if (!radio) return;
  radio->SetValidator(kx::SelectionValidator(value));
  // As with a choice, the variable must already hold the index to show: 0 selects the first
  // button.
  radio->GetValidator()->TransferToWindow();
}

void BindCheckBox(wxWindow* dialog, int id, bool* flag) {
  auto* box = dynamic_cast<wxCheckBox*>(dialog->FindWindow(id));
  if (!box) return;
  // With a bool pointer, wxGenericValidator maps a checked box to true and an unchecked one to
  // false.
  box->SetValidator(wxGenericValidator(flag));
  box->GetValidator()->TransferToWindow();
}

wxFont DialogListFont() {
  // A size of 0 or less counts as not set: 12 stays 12, while 0 gives 9 points.
  int size = ProgramState.ListFontSize > 0 ? ProgramState.ListFontSize : kDefaultListFontSize;
  wxFontInfo info(size);
  info.Family(wxFONTFAMILY_MODERN);
  // Where Monaco is not installed the family's own fixed-pitch face serves.
  if (wxFontEnumerator::IsValidFacename("Monaco")) info.FaceName("Monaco");
  return wxFont(info);
}

// ------------------------------------------------------------------- layout

int DialogBorder() { return ProgramState.DialogBorder > 0 ? ProgramState.DialogBorder : 4; }

namespace {

// The buttons of `ids` in a box sizer of `orientation`, each added with
// `flags` and `border`.
wxBoxSizer* BuildButtons(wxWindow* parent, std::initializer_list<int> ids, int orientation,
                         int flags, int border) {
  auto* box = new wxBoxSizer(orientation);
  for (int id : ids) {
    // An id other than OK and Cancel is labelled "Help". In a Validialog only kHelpButtonId is
    // routed to ShowDialogHelp, while wxID_OK and wxID_CANCEL get wx's standard dialog handling
    // unless a dialog overrides it.
    wxString label = id == wxID_OK ? "OK" : id == wxID_CANCEL ? "Cancel" : "Help";
    auto* button = new wxButton(parent, id, label, wxDefaultPosition, wxDefaultSize, 0,
                                wxDefaultValidator, "button");
    box->Add(button, 0, flags, border);
  }
  return box;
}

}  // namespace

wxBoxSizer* BuildButtonRow(wxWindow* parent, std::initializer_list<int> ids, int border) {
  return BuildButtons(parent, ids, wxHORIZONTAL, wxALL | wxALIGN_CENTER_VERTICAL, border);
}

wxBoxSizer* BuildButtonColumn(wxWindow* parent, std::initializer_list<int> ids, int border) {
  return BuildButtons(parent, ids, wxVERTICAL, wxALL, border);
}

void AddButtonRow(wxSizer* outer, wxSizer* row, int border) {
  // Right alignment takes effect only in a vertical outer sizer, since a horizontal one places its
  // items along that direction itself.
  outer->Add(row, 0, wxALL | wxALIGN_RIGHT, border);
}

wxTextCtrl* MakeTextField(wxWindow* parent, int id, const wxString& placeholder,
                          const wxSize& size) {
  return new wxTextCtrl(parent, id, placeholder, wxDefaultPosition, size, 0, wxDefaultValidator,
                        "text");
}

wxStaticText* MakeStaticText(wxWindow* parent, int id, const wxString& label, const wxSize& size,
                             long style) {
  return new wxStaticText(parent, id, label, wxDefaultPosition, size, style, "staticText");
}

wxRadioBox* MakeTwoChoiceBox(wxWindow* parent, int id, const wxString& label,
                             const wxString& first, const wxString& second) {
  const wxString items[] = {first, second};
  // One column puts the second button below the first; their indexes, 0 and 1, are what
  // BindRadioBox exchanges.
  return new wxRadioBox(parent, id, label, wxDefaultPosition, wxDefaultSize, 2, items, 1,
                        wxRA_SPECIFY_COLS);
}

wxChoice* MakeChoice(wxWindow* parent, int id, const wxArrayString& entries, const wxSize& size) {
  // Nothing is selected in a new wxChoice until BindChoice or the caller picks an entry.
  return new wxChoice(parent, id, wxDefaultPosition, size, entries, 0, wxDefaultValidator,
                      "choice");
}

// Call it last, when the sizer holds its controls, because the fit measures them. The window owns
// outer from here on, and a sizer set earlier is deleted. With fit the window takes the sizer's
// minimal size, and the user cannot make it smaller; without fit it keeps the size it has.
void FinishDialogLayout(wxWindow* window, wxSizer* outer, bool fit) {
  window->SetAutoLayout(true);
  window->SetSizer(outer, true);
  if (fit) {
    outer->Fit(window);
    outer->SetSizeHints(window);
  }
}
