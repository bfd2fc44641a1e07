// "Export Data File": the structure to export and how its temperature
// factors are written.
#pragma once

#include "app/base/gui/validialog.h"
#include "formats/structure_file_dialogs.h"

enum ExportDialogIds {
  kExportSupportText = 6008,
  kExportConvertRadio = 6025,
  kExportAnisoRadio = 6028,
  kExportStructureRadio = 6053,
  kExportIsoRadio = 6104,
  kExportRemoveMultipleCheck = 6106,
};

class Cexport : public Validialog {
 public:
  // Runs the dialog on `members` with `parent`; the members are written back
  // only on OK. 1 after OK, 0 after Cancel, -1 when the dialog cannot be
  // created.
  int ShowExportOptions(kx::ExportDialogMembers& members, wxWindow* parent);

  // The dialog's members while it is open.
  kx::ExportDialogMembers Members;

 private:
  void BuildControls();

  wxDECLARE_EVENT_TABLE();
};
