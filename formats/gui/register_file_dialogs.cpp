#include "formats/gui/register_file_dialogs.h"

#include "formats/gui/data_set_dialog.h"
#include "formats/gui/export_dialog.h"
#include "formats/gui/import_options_dialog.h"

void RegisterStructureFileDialogs() {
  kx::StructureFileDialogRunners& runners = kx::StructureFileDialogs();
  runners.ImportOptions = [](kx::ImportOptionsMembers& members, kx::WindowHandle parent) {
    Cimpgen dialog;
    return dialog.RunImportOptions(members, static_cast<wxWindow*>(parent));
  };
  runners.ChooseDataSet = [](kx::DataSetChooserMembers& members, kx::WindowHandle parent) {
    Cciflst dialog;
    return dialog.ChooseDataSet(members, static_cast<wxWindow*>(parent));
  };
  runners.ExportOptions = [](kx::ExportDialogMembers& members, kx::WindowHandle parent) {
    Cexport dialog;
    return dialog.ShowExportOptions(members, static_cast<wxWindow*>(parent));
  };
}
