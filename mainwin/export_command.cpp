/*
 * Finds the writer for a format code and calls it last, after the dialog, the pending edits and
 * the choice of structure.
 */
#include "mainwin/export_command.h"

#include "app/base/program_state.h"
#include "formats/export_framework.h"
#include "model/structure.h"

int32_t RunExportCommand(int32_t code, kx::WindowHandle parent,
                         const std::function<void()>& storeEdits) {
  const ExportWriter writer = ExportWriterFor(code);
  if (!writer) return -1;
  ProgramState.FormatCode = code;
  const int32_t chosen = RunExportDialog(ExportChecksSymbol(code) ? 1 : 0, parent);
  if (chosen != 0 && chosen != 1) return -1;
  // Placed after the dialog, so a cancelled export stores no edits, and before the writer, which
  // must see them.
  if (storeEdits) storeEdits();
  ModelState.CurrentSet = chosen;
  if (IsRefinementExport(code)) ShowRefinementExportNote();
  writer();
  return chosen;
}
