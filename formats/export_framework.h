// What every export shares: the export format codes, the export options
// dialog with its presets and refusals, the note for refinement formats and
// the placeholder text of empty fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "formats/structure_file_dialogs.h"

// Export format codes (ProgramState.FormatCode while an export runs).
enum ExportFormatCode : int32_t {
  kExportFreeForm = 0,
  kExportShelx = 2,
  kExportCif = 3,
  kExportDbws = 4,
  kExportLhpm = 5,
  kExportIcsdRetrieve = 6,
  kExportIcsdCansnd = 7,
  kExportIcsdOriginal = 8,
  kExportOrtep = 9,
  kExportRietan = 11,
  kExportGsas = 12,
  kExportFullProf = 14,
  kExportKeywordAtoms = 20,
};

// Whether the export dialog checks the space-group symbol for the format
// (the symbol-check flag the export command passes to RunExportDialog):
// the kChecksSymbol flag of its row in the format table.
bool ExportChecksSymbol(int32_t code);

// Whether the format is one of a refinement program (SHELX, DBWS, LHPM,
// RIETAN, GSAS, FullProf): the kRefinementNote flag of its row; the export
// command shows the refinement note.
bool IsRefinementExport(int32_t code);

// "<table name> files support <iso kinds> iso and <aniso kinds> aniso" from
// the format's row (codes 0 to 20 have one); empty for other codes.
std::string ExportSupportText(int32_t code);

// The dialog's members before it opens: the transformed structure when it
// has atoms, else the original; the export options of ModelState; the
// support text of ProgramState.FormatCode.
kx::ExportDialogMembers ExportDialogPresets(int32_t symbolCheck);

// Runs the export options dialog "EXPORT". Returns the structure to export
// (0 original, 1 transformed), or -1 when the user cancelled, when the
// dialog cannot be created, or when the choice is refused ("No atoms in New
// cell - must Transform"). With the symbol check on, a placeholder H-M symbol
// ("custom", "shelx", "icsd", "ortep", "cif", "xtlview", "rietan", in any
// case) brings the question whether to derive a symbol from the operators:
// Yes makes the chosen structure current and checks its custom symmetry,
// No goes on, Cancel gives -1. The options are stored only when a structure
// is returned.
int32_t RunExportDialog(int32_t symbolCheck, kx::WindowHandle parent);

// The note shown before an export to a refinement program format.
extern const char* const kRefinementExportNote;
void ShowRefinementExportNote();

// Copies `text` into `target` (`size` bytes, cut to fit), or "*" when the
// text is empty or holds only blanks and line feeds.
void StarIfBlank(char* target, std::size_t size, const char* text);
template <std::size_t N>
void StarIfBlank(char (&target)[N], const char* text) {
  StarIfBlank(target, N, text);
}
std::string StarIfBlank(const std::string& text);
