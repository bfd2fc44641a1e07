// The library objects of the application state: the recent-file history,
// the list and text fonts and the cursors. The plain data lives in
// ProgramState (app/program_state.h).
#pragma once

#include <wx/cursor.h>
#include <wx/filehistory.h>
#include <wx/font.h>

struct CursorSetRecord {
  const wxCursor* Arrow = nullptr;  // set on every dialog the framework makes
};

struct ProgramGuiStateRecord {
  ProgramGuiStateRecord() : FileHistory(9, 5051) {}
  wxFileHistory FileHistory;  // 9 entries, menu ids 5051..5059
  wxFont ListFont;            // fixed-pitch font of dialog lists and the main panel
  wxFont TextFont;            // font of the text windows
  CursorSetRecord CursorSet;
};

extern ProgramGuiStateRecord ProgramGui;

// Stores the standard arrow cursor in the cursor set.
void InitCursors();

// Empties the history and drops the fonts and cursors (at exit, and between
// tests).
void ResetProgramGuiState();
