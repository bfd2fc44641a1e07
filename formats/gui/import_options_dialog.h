// "Import File": the import options shown before every import.
#pragma once

#include "app/base/gui/validialog.h"
#include "formats/structure_file_dialogs.h"

enum ImportOptionsIds {
  kImportTitleLabel = 6008,
  kImportExtensionField = 6010,
  kImportSymmetryRadio = 6025,
  kImportAtomTypeRadio = 6028,
};

class Cimpgen : public Validialog {
 public:
  // Runs the dialog on `members` with `parent` (the start window when null);
  // the members are written back only on OK. 1 after OK, 0 after Cancel or
  // when the dialog cannot be created.
  int RunImportOptions(kx::ImportOptionsMembers& members, wxWindow* parent);

  // The dialog's members while it is open.
  wxString Extension;
  int SymmetryChoice = 0;
  int AtomTypeChoice = 0;

 private:
  void BuildControls(const wxString& formatName);

  wxDECLARE_EVENT_TABLE();
};
