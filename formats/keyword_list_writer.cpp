/*
 * Writes the selected structure as a keyword atom list that ReadKeywordListFile can parse. The
 * stream and the file entry points pass the same steps and the same line writer to the export
 * framework, so the lines are produced in one place. The layout follows what the reader accepts,
 * so a change to a keyword, its spacing or the closing dashes has to be checked against it.
 */
#include "formats/keyword_list_writer.h"

#include <string>

#include "app/base/c_locale.h"
#include "app/base/program_state.h"
#include "app/base/text_utils.h"
#include "formats/export_framework.h"
#include "formats/format_table.h"
#include "formats/import_framework.h"
#include "formats/text_lines.h"
#include "formats/writer_protocol.h"
#include "model/elements.h"
#include "model/structure.h"

namespace {

// The save dialog names the format by its name in the table of formats.
WriterSteps KeywordListSteps() {
  const FormatRow* row = FindFormat(kImportKeywordAtoms);
  // The fixed text also covers a row whose name is null, from which no string may be built.
  const std::string name = row && row->name ? row->name : "Keyword list";
  WriterSteps steps;
  steps.Title = "Write a " + name + " File";
  steps.Extension = "inp";
  steps.Label = name + " Files";
  return steps;
}

// The element symbol of a type number, without blanks; "X" outside the
// element table.
std::string ElementSymbolOf(int32_t type) {
  // Type numbers start at 1, so type 1 takes entry 0 of the symbol table.
  if (type < 1 || type > kElementCount) return "X";
  std::string symbol;
  for (char c : FieldText(ElementSymbols[type - 1]))
    if (c != ' ') symbol += c;
  return symbol;
}

void WriteKeywordListLines(std::FILE* out) {
  kx::CLocaleScope numbers;
  const int32_t set = ModelState.CurrentSet == 1 ? 1 : 0;
  const StructureRecord& s = Structures[set];
  const InputAtom* atoms = inat[set];
  int32_t count = set == 1 ? ModelState.TransformedAtomCount : ModelState.InputAtomCount;
  if (!atoms || count < 0) count = 0;
  const double degToRad = ExportDegToRad();

  std::fprintf(out, "title %s\n", FieldText(ModelState.Title).c_str());
  std::fprintf(out, "space %s\n",
               KeywordListSymbol(s.HMSymbol, sizeof s.HMSymbol, s.RhombohedralAxes).c_str());
  // The blank after "a" matters: the reader wants one to five blanks before "=" and would pass
  // over a line beginning "a=".
  std::fprintf(out, "a    = %f b = %f c = %f\n", s.Cell[0], s.Cell[1], s.Cell[2]);
  // The record's angles are in radians; 1.570796 divided by 0.01745329 gives 90.
  std::fprintf(out, "alpha= %f beta = %f gamma = %f\n", s.Cell[3] / degToRad, s.Cell[4] / degToRad,
               s.Cell[5] / degToRad);
  std::fputs("rmax = 6.0\n", out);
  std::fprintf(out, "core = %s\n", StarIfBlank(count > 0 ? FieldText(atoms[0].Label) : "").c_str());
  std::fputs("atom\n", out);
  for (int32_t i = 0; i < count; ++i) {
    const InputAtom& atom = atoms[i];
    // A blank label is replaced because the reader splits at blanks and would otherwise take the
    // element text for the label.
    std::fprintf(out, "%-6.6s %10.5f %10.5f %10.5f %s (%s)\n", ElementSymbolOf(atom.TypeNumber).c_str(),
                 atom.Position[0], atom.Position[1], atom.Position[2],
                 StarIfBlank(FieldText(atom.Label)).c_str(), FieldText(atom.ElementText).c_str());
  }
  std::fputs("------\n", out);
}

}  // namespace

std::string KeywordListSymbol(const char* hmSymbol, std::size_t size, int rhombohedralAxes) {
  std::string symbol(TrimWhite(FieldText(hmSymbol, size)));
  const bool rLattice = !symbol.empty() && (symbol[0] == 'R' || symbol[0] == 'r');
  // "R -3 m" on hexagonal axes becomes "R -3 m:H"; without the suffix the reader would add ":R"
  // and treat the cell as rhombohedral.
  if (rLattice && rhombohedralAxes == 0 && symbol.find(':') == std::string::npos) symbol += ":H";
  return symbol;
}

void WriteKeywordListStream(std::FILE* out) {
  WriteExportToStream(KeywordListSteps(), WriteKeywordListLines, out);
}

void WriteKeywordListFile() { RunWriterProtocol(KeywordListSteps(), WriteKeywordListLines); }
