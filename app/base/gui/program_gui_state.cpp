/*
 * Holds the shared GUI objects of the program and returns them to their empty state.
 */
#include "app/base/gui/program_gui_state.h"

#include <wx/gdicmn.h>
#include "app/base/global_resets.h"

ProgramGuiStateRecord ProgramGui;

void InitCursors() { ProgramGui.CursorSet.Arrow = wxSTANDARD_CURSOR; }

// Each removal moves the later entries down, so entry 0 is removed until none is left.
void ResetProgramGuiState() {
  while (ProgramGui.FileHistory.GetCount() > 0) ProgramGui.FileHistory.RemoveFileFromHistory(0);
  ProgramGui.ListFont = wxNullFont;
  ProgramGui.TextFont = wxNullFont;
  ProgramGui.CursorSet = CursorSetRecord{};
}

namespace {

void ResetProgramGui() {
  ResetProgramGuiState();
}

const kx::GlobalReset resetProgramGuiAtLoad(ResetProgramGui);

}  // namespace
