// "Data Sets in Import File": the choice of one data set (block, phase,
// crystal) of an import file that holds several.
#pragma once

#include "app/base/gui/validialog.h"
#include "formats/structure_file_dialogs.h"

class wxListBox;

enum DataSetDialogIds {
  kDataSetList = 18464,
  kDataSetFileLabel = 18465,
  kDataSetPrompt = 18466,
};

class Cciflst : public Validialog {
 public:
  // Runs the chooser on `members` with `parent` (the start window when
  // null). 1 after OK or a double click on a line, with members.Chosen the
  // 1-based number of the line (0 when none was selected); 0 after Cancel or
  // when the dialog cannot be created.
  int ChooseDataSet(kx::DataSetChooserMembers& members, wxWindow* parent);

  int Result = 0;  // 1-based line chosen, 0 none

 private:
  void BuildControls(const kx::DataSetChooserMembers& members);
  void OnListDoubleClick(wxCommandEvent& event);
  wxListBox* list_ = nullptr;

  wxDECLARE_EVENT_TABLE();
};
