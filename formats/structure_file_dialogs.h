// The dialogs of the structure files (import options, data-set chooser,
// export options): their members and the keys under which the GUI registers
// their runners (kx::RegisterDialog, app/base/dialog_registry.h) and the
// headless import and export code runs them (kx::RunDialog).
//
// A runner gets the members filled by the headless code, builds the dialog,
// runs it modally with `parent` (the import dialogs pass null: their runners
// take the start window), writes the members back only on OK and returns the
// result named below. Tests answer for the dialogs with scripted results
// under the resource names, or register runners of their own that play the
// user's edits on the members. Without a runner and without a script the
// dialog counts as one that cannot be created.
#pragma once

#include <string>
#include <vector>

#include "app/base/dialog_registry.h"

namespace kx {

// Members of the import options dialog "Import File".
struct ImportOptionsMembers {
  std::string FormatName;   // table name of the import type, for the label
  std::string Extension;    // default extension, with its point
  int SymmetrySource = 0;   // 0 positions as xyz, 1 symbol
  int AtomTypeSource = 0;   // 0 label, 1 type
};

// Members of the data-set chooser "Data Sets in Import File".
struct DataSetChooserMembers {
  std::string FileLabel;            // "File: <import path>"
  std::vector<std::string> Lines;   // one line per data set, " %2d   %s"
  int Chosen = 0;                   // 1-based number chosen, 0 none
};

// Members of the export options dialog "Export Data File".
struct ExportDialogMembers {
  int SymbolCheck = 0;
  int Structure = 0;                // 0 original, 1 transformed
  int ConvertMode = 0;
  int AnisoPreference = 0;
  int IsoPreference = 0;
  bool RemoveMultipleOccupancies = false;
  std::string SupportText;          // which forms the format supports
};

// 1 after OK, 0 after Cancel or when the dialog cannot be created.
constexpr DialogKey<ImportOptionsMembers> kImportOptionsDialog{"IMPGEN"};
// 1 after OK or a double click (Chosen set), 0 after Cancel or when the
// dialog cannot be created.
constexpr DialogKey<DataSetChooserMembers> kDataSetDialog{"CIF_LIST"};
// 1 after OK, 0 after Cancel, -1 when the dialog cannot be created.
constexpr DialogKey<ExportDialogMembers> kExportDialog{"EXPORT"};

}  // namespace kx
