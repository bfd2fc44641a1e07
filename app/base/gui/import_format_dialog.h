// The import-format chooser of the Import File command ("IMPLIST").
#pragma once

#include "app/base/gui/validialog.h"

constexpr int kImportFormatLabelId = 18462;
constexpr int kImportFormatChoiceId = 18461;

class Cbutimport : public Validialog {
 public:
  int Position = 0;  // 0-based position in the import menu
};

// Offers the import menu (ProgramState.ImportMenuNames), opening on the last
// chosen position. After OK the position is kept in ImportMenuPosition and
// the import type code at that position is returned; -1 after Cancel, when
// the dialog cannot be created or when the menu is empty.
int ChooseImportFormat(Cbutimport& dialog, wxWindow* parent);
