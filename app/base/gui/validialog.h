// The base of the program's dialogs and of the main panel.
//
// A dialog is run by a function of its own (its runner):
//   1. the caller constructs the dialog as a local object and calls the runner;
//   2. the runner copies the settings the dialog edits into the dialog's members;
//   3. CreateValidialog(parent, title, resource name); on failure it returns its
//      cancel value at once;
//   4. the layout function builds the controls and sizers (BuildButtonRow,
//      MakeTextField, ..., FinishDialogLayout);
//   5. the runner binds each control to its member (BindInt, BindDouble,
//      BindString, BindChoice, BindRadioBox, BindCheckBox);
//   6. ShowModalWithDefault(): when the dialog opens, every control shows its
//      member; on OK every field is checked (one message for the first bad
//      field, the dialog stays open) and then written back; Cancel and the close
//      box write nothing;
//   7. after wxID_OK the runner copies the members back into the settings and
//      returns success; otherwise it changes nothing.
#pragma once

#include <wx/dialog.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include <functional>
#include <initializer_list>
#include <string>

class wxRadioBox;

class wxButton;
class wxChoice;
class wxStaticText;
class wxTextCtrl;

// The Help button of the dialogs (OK and Cancel are wxID_OK and wxID_CANCEL).
constexpr int kHelpButtonId = 18435;

class Validialog : public wxDialog {
 public:
  Validialog();
  ~Validialog() override;

  // Creates the window at (30, 30) with the default dialog style and names its
  // help page after `resourceName`. False when the window cannot be created.
  bool CreateValidialog(wxWindow* parent, const wxString& title, const std::string& resourceName);
  // Makes OK the default button and runs the dialog modally (through the user
  // seam, under the resource name); wxID_OK after OK, wxID_CANCEL after Cancel
  // or the close box. A dialog whose window was never created ends at once
  // with wxID_CANCEL.
  int ShowModalWithDefault();

  // Bind a text control, found by id among all descendants, to a member. A
  // missing id does nothing. The limit flag and maximum length of BindString
  // are not enforced: callers cut the text to their field.
  virtual void BindInt(int id, int* value, int checkRange, int minimum, int maximum);
  virtual void BindFloat(int id, float* value, int checkRange, float minimum, float maximum);
  virtual void BindDouble(int id, double* value, int checkRange, double minimum, double maximum);
  virtual void BindString(int id, wxString* text, int limit, int maxLength);

  void SetItemLabel(int id, const wxString& text);
  // A label above a single-choice list box as wide as the label needs, in the
  // list font; the caller adds the returned sizer and fills the list.
  wxSizer* BuildLabelledList(wxWindow* parent, int labelId, int listId, const wxString& label,
                             int listHeight);

  const std::string& HelpTopic() const { return helpTopic_; }
  int ListWidth() const { return listWidth_; }
  const wxString& ListLabel() const { return listLabel_; }

 protected:
  void ShowDialogHelp(wxCommandEvent& event);
  // The OK handler of a dialog whose values are checked as a whole: the
  // fields checked and read, then the text `refusal` makes of them said
  // (the dialog stays open), or the dialog ended with OK when it is empty.
  void EndOkUnlessRefused(const std::function<std::string()>& refusal);

 private:
  std::string helpTopic_;
  int listWidth_ = 0;
  wxString listLabel_;
  std::string resourceName_;

  wxDECLARE_EVENT_TABLE();
};

class Valipanel : public wxPanel {
 public:
  Valipanel(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
            const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL,
            const wxString& name = wxPanelNameStr);
  ~Valipanel() override;

  virtual void BindInt(int id, int* value, int checkRange, int minimum, int maximum);
  virtual void BindFloat(int id, float* value, int checkRange, float minimum, float maximum);
  virtual void BindDouble(int id, double* value, int checkRange, double minimum, double maximum);
  // As the dialog's, but the field refuses keystrokes outside ASCII.
  virtual void BindString(int id, wxString* text, int limit, int maxLength);

  void SetItemLabel(int id, const wxString& text);
  wxSizer* BuildLabelledList(wxWindow* parent, int labelId, int listId, const wxString& label,
                             int listHeight);

  int ListWidth() const { return listWidth_; }
  const wxString& ListLabel() const { return listLabel_; }

 private:
  wxString text_;
  int listWidth_ = 0;
  wxString listLabel_;

  wxDECLARE_EVENT_TABLE();
};

// Bind a choice or radio box to the 0-based index in `value`, or a check box
// to `flag`, and show it at once. Missing ids are ignored.
void BindChoice(wxWindow* dialog, int id, int* value);
void BindRadioBox(wxWindow* dialog, int id, int* value);
void BindCheckBox(wxWindow* dialog, int id, bool* flag);

// The font of the dialogs' lists: fixed pitch, "Monaco" where it is
// installed, ListFontSize points (9 while that is unset).
wxFont DialogListFont();

// Layout pieces of the dialogs. Controls carry the window names "button",
// "text", "staticText" and "choice".
//
// The border around a layout's controls: the settings' dialog border, or 4
// where it is unset.
int DialogBorder();
//
// A row of buttons in the given order (wxID_OK "OK", wxID_CANCEL "Cancel",
// kHelpButtonId "Help"), each with `border` on all sides, centred. Add it to
// the outer sizer with AddButtonRow.
wxBoxSizer* BuildButtonRow(wxWindow* parent, std::initializer_list<int> ids, int border);
// The same buttons one below the other, each with `border` on all sides.
wxBoxSizer* BuildButtonColumn(wxWindow* parent, std::initializer_list<int> ids, int border);
void AddButtonRow(wxSizer* outer, wxSizer* row, int border);
// A text control holding `placeholder` until the dialog shows its member.
wxTextCtrl* MakeTextField(wxWindow* parent, int id, const wxString& placeholder,
                          const wxSize& size = wxDefaultSize);
wxStaticText* MakeStaticText(wxWindow* parent, int id, const wxString& label,
                             const wxSize& size = wxDefaultSize, long style = 0);
wxChoice* MakeChoice(wxWindow* parent, int id, const wxArrayString& entries,
                     const wxSize& size = wxDefaultSize);
// A radio box of two choices, one below the other.
wxRadioBox* MakeTwoChoiceBox(wxWindow* parent, int id, const wxString& label,
                             const wxString& first, const wxString& second);
// Ends a layout: automatic layout on, `outer` as the window's sizer (replacing
// any earlier one) and, with `fit`, the window fitted to it.
void FinishDialogLayout(wxWindow* window, wxSizer* outer, bool fit);
