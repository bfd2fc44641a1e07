/*
 * Builds a modal question with Help, Cancel and OK in the caller's dialog object and tells whether
 * it ended with OK.
 */
#include "app/base/gui/help_question_dialog.h"

#include <wx/stattext.h>

bool AskWithHelp(Chelpdialog& dialog, wxWindow* parent, const wxString& message,
                 const std::string& resourceName) {
  // The dialog must exist before controls are made in it; a failure here counts as not OK.
  if (!dialog.CreateValidialog(parent, "", resourceName)) return false;
  auto* outer = new wxBoxSizer(wxVERTICAL);
  AddButtonRow(outer, BuildButtonRow(&dialog, {kHelpButtonId, wxID_CANCEL, wxID_OK}, 2), 2);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(MakeStaticText(&dialog, kQuestionTextId, message, wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL),
           0, wxALL, 5);
  outer->Add(row, 0, wxALL, 5);
  FinishDialogLayout(&dialog, outer, true);
  dialog.CentreOnScreen(wxBOTH);
  return dialog.ShowModalWithDefault() == wxID_OK;
}
