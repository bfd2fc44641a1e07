/*
 * Shows the data sets of an import file in a list and hands back the 1-based number of the one
 * chosen. A double click stores the number in Result and closes the dialog at once; after the OK
 * button the number comes from the list's selection instead.
 */
#include "formats/gui/data_set_dialog.h"

#include <wx/listbox.h>
#include <wx/stattext.h>

#include "app/base/gui/wx_strings.h"
#include "app/base/window_handles.h"

wxBEGIN_EVENT_TABLE(Cciflst, Validialog)
  EVT_LISTBOX_DCLICK(kDataSetList, Cciflst::OnListDoubleClick)
wxEND_EVENT_TABLE()

void Cciflst::BuildControls(const kx::DataSetChooserMembers& members) {
  const int border = DialogBorder();
  auto* outer = new wxBoxSizer(wxVERTICAL);
  outer->Add(MakeStaticText(this, kDataSetFileLabel, ToWxString(members.FileLabel)), 0, wxALL,
             border);
  outer->Add(MakeStaticText(this, kDataSetPrompt, "Select data set, phase or crystal"), 0, wxALL,
             border);
  list_ = new wxListBox(this, kDataSetList, wxDefaultPosition, wxSize(360, 160), 0, nullptr,
                        wxLB_SINGLE | wxLB_NEEDED_SB, wxDefaultValidator, "listBox");
  list_->SetFont(DialogListFont());
  for (const std::string& line : members.Lines) list_->Append(ToWxString(line));
  outer->Add(list_, 0, wxALL, border);
  AddButtonRow(outer, BuildButtonRow(this, {kHelpButtonId, wxID_CANCEL, wxID_OK}, border), 5);
  FinishDialogLayout(this, outer, true);
}

void Cciflst::OnListDoubleClick(wxCommandEvent& event) {
  const int line = event.GetSelection();
  if (line < 0) return;
  Result = line + 1;
  // EndModal is valid only while the dialog runs modally; otherwise the return code is set by hand
  // and the window hidden.
  if (IsModal()) {
    EndModal(wxID_OK);
  } else {
    SetReturnCode(wxID_OK);
    Hide();
  }
}

int Cciflst::ChooseDataSet(kx::DataSetChooserMembers& members, wxWindow* parent) {
  Result = 0;
  members.Chosen = 0;
  if (!parent) parent = static_cast<wxWindow*>(StartWindowHandle);
  if (!CreateValidialog(parent, "Data Sets in Import File", kx::kDataSetDialog.Name)) return 0;
  BuildControls(members);
  if (ShowModalWithDefault() != wxID_OK) return 0;
  // A nonzero Result was set by a double click and stands; with 0 the selection decides, and no
  // selection leaves it 0.
  if (Result == 0) {
    const int selection = list_->GetSelection();
    Result = selection == wxNOT_FOUND ? 0 : selection + 1;
  }
  members.Chosen = Result;
  return 1;
}
