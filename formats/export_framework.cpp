/*
 * Supplies the options step that comes before an export, along with small lookups and text helpers
 * for the writers. RunExportDialog fills the dialog from ModelState.ExportOptions, shows it,
 * checks the answers and stores them back, returning the chosen structure set or -1. The format
 * questions are answered from the row that FindFormat gives for a code.
 */
#include "formats/export_framework.h"

#include "app/base/dialog_registry.h"
#include "app/base/file_dialogs.h"
#include "app/base/program_state.h"
#include "app/base/text_utils.h"
#include "app/base/user_seam.h"
#include "formats/format_table.h"
#include "formats/import_framework.h"
#include "model/structure.h"
#include "model/structure_symmetry.h"

const char* const kRefinementExportNote =
    "Note you are exporting to a refinement program format.  Generally, Kelvrix writes only "
    "symmetry, unit-cell and atomic-coordinate information.  Files, and even lines written by "
    "Kelvrix, may need editing.";

namespace {

// H-M texts that readers leave when a file names no real symbol.
constexpr const char* kPlaceholderSymbols[] = {"custom", "shelx", "icsd", "ortep",
                                                "cif",    "xtlview", "rietan"};

bool IsPlaceholderSymbol(const char* symbol) {
  for (const char* word : kPlaceholderSymbols) {
    if (CompareNoCase(symbol, word) == 0) return true;
  }
  return false;
}

// A code with no row in the format table counts as having no flags.
bool HasFlag(int32_t code, uint32_t flag) {
  const FormatRow* row = FindFormat(code);
  return row && (row->flags & flag) != 0;
}

}  // namespace

bool ExportChecksSymbol(int32_t code) { return HasFlag(code, kChecksSymbol); }

bool IsRefinementExport(int32_t code) { return HasFlag(code, kRefinementNote); }

std::string ExportSupportText(int32_t code) {
  const FormatRow* row = FindFormat(code);
  // The sentence needs both texts, so a row lacking either one gives an empty string.
  if (!row || !row->isoSupport || !row->anisoSupport) return "";
  return ImportFormatName(code) + " files support " + row->isoSupport + " iso and " +
         row->anisoSupport + " aniso";
}

kx::ExportDialogMembers ExportDialogPresets(int32_t symbolCheck) {
  const ExportOptionsRecord& o = ModelState.ExportOptions;
  kx::ExportDialogMembers m;
  m.SymbolCheck = symbolCheck;
  // Transformed atoms, when there are any, make set 1 the preselected structure; otherwise set 0
  // is offered.
  m.Structure = ModelState.TransformedAtomCount > 0 ? 1 : 0;
  m.ConvertMode = o.ConvertMode;
  m.AnisoPreference = o.AnisoPreference;
  m.IsoPreference = o.IsoPreference;
  m.RemoveMultipleOccupancies = o.RemoveMultipleOccupancies != 0;
  // The text follows ProgramState.FormatCode, so that must already hold the export format when the
  // presets are built.
  m.SupportText = ExportSupportText(ProgramState.FormatCode);
  return m;
}

int32_t RunExportDialog(int32_t symbolCheck, kx::WindowHandle parent) {
  kx::ExportDialogMembers m = ExportDialogPresets(symbolCheck);
  const int shown = kx::RunDialog(kx::kExportDialog, m, parent, -1);
  if (shown != 1) return -1;

  const int32_t chosen = m.Structure == 1 ? 1 : 0;
  // The user can still pick set 1 when it has no atoms; that choice ends the export here, before
  // any option is stored.
  if (chosen == 1 && ModelState.TransformedAtomCount <= 0) {
    kx::Message("No atoms in New cell - must Transform", "Message");
    return -1;
  }

  if (symbolCheck) {
    StructureRecord& s = Structures[chosen];
    if (IsPlaceholderSymbol(s.HMSymbol)) {
      const std::string question =
          "The H-M space-group symbol is '" + FieldText(s.HMSymbol, sizeof s.HMSymbol) +
          "' - do you want to try to derive a valid symbol from the xyz operators?";
      const kx::Answer answer = kx::Message(question, "", kx::MessageStyle::YesNoCancel);
      if (answer == kx::Answer::Cancel) return -1;
      if (answer == kx::Answer::Yes) {
        // The chosen set is made current before the symmetry check runs. After No, CurrentSet is
        // left as it was and the placeholder symbol stays, so callers must take the set from the
        // return value.
        ModelState.CurrentSet = chosen;
        CheckCustomSymmetry();
      }
    }
  }

  // Reached only once no cancel is possible, so a cancelled dialog leaves the former options as
  // they were.
  ExportOptionsRecord& o = ModelState.ExportOptions;
  o.ConvertMode = m.ConvertMode;
  o.AnisoPreference = m.AnisoPreference;
  o.IsoPreference = m.IsoPreference;
  o.RemoveMultipleOccupancies = m.RemoveMultipleOccupancies ? 1 : 0;
  return chosen;
}

void ShowRefinementExportNote() { kx::Message(kRefinementExportNote, "Message"); }

void StarIfBlank(char* target, std::size_t size, const char* text) {
  // The result is built in its own string before the target is written, so text may point into
  // target. A null text gives "*".
  const std::string copied = StarIfBlank(std::string(text ? text : ""));
  kx::CopyToField(target, size, copied);
}

std::string StarIfBlank(const std::string& text) {
  // Only spaces and newlines count as blank: an empty string gives "*", while a lone tab is
  // returned unchanged.
  if (text.find_first_not_of(" \n") == std::string::npos) return "*";
  return text;
}
