// The dialogs of the structure files (import options, data-set chooser,
// export options) as the headless import and export code reaches them.
//
// The GUI library registers one runner per dialog at start-up
// (RegisterStructureFileDialogs in formats/gui). A runner gets the dialog's
// members filled by the headless code, builds the dialog, runs it modally
// with `parent` (the import dialogs pass null: their runners take the start
// window), writes the members back only on OK and returns the result
// named below. The headless code runs them through kx::RunDialogRunner
// (app/dialog_registry.h): a registered runner's dialog meets the user seam
// under its resource name when the dialog framework shows it; without a
// runner the seam answers under that name, so tests answer for the dialogs
// with scripted results, or register runners of their own that play the
// user's edits on the members. Without a runner and without a script the
// dialog counts as one that cannot be created.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/base/user_seam.h"

namespace kx {

constexpr const char* kImportOptionsDialogName = "IMPGEN";
constexpr const char* kDataSetDialogName = "CIF_LIST";
constexpr const char* kExportDialogName = "EXPORT";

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

struct StructureFileDialogRunners {
  // 1 after OK, 0 after Cancel or when the dialog cannot be created.
  std::function<int(ImportOptionsMembers&, WindowHandle parent)> ImportOptions;
  // 1 after OK or a double click (Chosen set), 0 after Cancel or when the
  // dialog cannot be created.
  std::function<int(DataSetChooserMembers&, WindowHandle parent)> ChooseDataSet;
  // 1 after OK, 0 after Cancel, -1 when the dialog cannot be created.
  std::function<int(ExportDialogMembers&, WindowHandle parent)> ExportOptions;
};

// The runners in use; all empty until the GUI registers them.
StructureFileDialogRunners& StructureFileDialogs();

}  // namespace kx
