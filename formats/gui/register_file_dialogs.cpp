/*
 * Ties three dialog descriptors to small functions that run the matching wxWidgets dialog. Each
 * function turns the registry's window handle into a wxWindow pointer and passes the dialog's
 * result on unchanged.
 */
#include "formats/gui/register_file_dialogs.h"

#include "app/base/dialog_registry.h"
#include "formats/gui/data_set_dialog.h"
#include "formats/gui/export_dialog.h"
#include "formats/gui/import_options_dialog.h"

void RegisterStructureFileDialogs() {
  kx::RegisterDialog(kx::kImportOptionsDialog,
                     [](kx::ImportOptionsMembers& members, kx::WindowHandle parent) {
                       // The dialog object lives for one call, so a choice outlasts it only
                       // through what the runner writes to `members`.
                       Cimpgen dialog;
                       return dialog.RunImportOptions(members, static_cast<wxWindow*>(parent));
                     });
  kx::RegisterDialog(kx::kDataSetDialog,
                     [](kx::DataSetChooserMembers& members, kx::WindowHandle parent) {
                       Cciflst dialog;
                       return dialog.ChooseDataSet(members, static_cast<wxWindow*>(parent));
                     });
  kx::RegisterDialog(kx::kExportDialog,
                     [](kx::ExportDialogMembers& members, kx::WindowHandle parent) {
                       Cexport dialog;
                       return dialog.ShowExportOptions(members, static_cast<wxWindow*>(parent));
                     });
}
