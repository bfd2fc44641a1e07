/*
 * Prints the current structure as one CAN/SND entry. WriteIcsdCansndFile describes the file to the
 * export protocol and hands it WriteIcsdCansndLines, which prints the records in order and adds
 * the anisotropic block only when it is wanted. Column positions matter throughout, because the
 * reader finds labels and terms by column.
 */
#include "formats/icsd_cansnd_writer.h"

#include <cstring>

#include "app/base/text_utils.h"
#include "formats/export_framework.h"
#include "formats/icsd_writer_support.h"
#include "formats/writer_protocol.h"
#include "model/structure.h"
#include "model/temperature_factors.h"

namespace {

// One less than the 12-column field, so a blank always separates two terms.
constexpr std::size_t kTermWidth = 11;

std::string SymbolText(const StructureRecord& s) {
  std::string out;
  // The reader splits the cell record at blanks, so the symbol must be one word: "P 21/c" is
  // written as "P21/c".
  for (char c : IcsdHMSymbol(s))
    if (c != ' ' && out.size() < 31) out.push_back(c);
  return out;
}

}  // namespace

std::string CansndTerm(double value) {
  char text[64];
  // Drops digits until the text fits: -0.000123456 takes 12 characters with six digits, so five
  // are used and "-0.00012346" is returned.
  for (int digits = 6; digits >= 1; --digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    if (std::strlen(text) <= kTermWidth) return text;
  }
  return "0";
}

void WriteIcsdCansndLines(std::FILE* out) {
  const IcsdExportSet e = CurrentIcsdExportSet();
  const StructureRecord& s = *e.record;
  const double r = ExportDegToRad();
  const std::string symbol = SymbolText(s);

  std::fprintf(out, "ID: 00001\n");
  std::fprintf(out, "NA: %s\n", FieldText(ModelState.Title, sizeof ModelState.Title).c_str());
  std::fprintf(out, "CE: a=%f b=%f c=%f\n", s.Cell[0], s.Cell[1], s.Cell[2]);
  // The angles are held in radians and divided by r to give degrees. The leading blanks mark the
  // line as a continuation of "CE:".
  std::fprintf(out, "    alpha=%f beta=%f gamma=%f spgr=%s\n", s.Cell[3] / r, s.Cell[4] / r,
               s.Cell[5] / r, symbol.c_str());
  std::fprintf(out, "SG: %s\n", symbol.c_str());
  std::fprintf(out, "AT COORDS: ATOM     X         Y         Z\n");
  for (int32_t i = 0; i < e.count; ++i) {
    const InputAtom& a = e.atoms[i];
    const std::string label = StarIfBlank(FieldText(a.Label, sizeof a.Label));
    // Eleven blanks put the label in columns 11 to 16, where the reader looks for it.
    std::fprintf(out, "           %-6.6s  %9.5f %9.5f %9.5f\n", label.c_str(), a.Position[0],
                 a.Position[1], a.Position[2]);
  }
  if (ModelState.TempFactorContent == 0 || !AnisoOutputWanted()) return;
  std::fprintf(out, "%s\n", AnisoOutputKind() == 1 ? "ANISOTROPIC TEMPERATURE FACTORS: U FORM"
                                                   : "ANISOTROPIC TEMPERATURE FACTORS: BETA FORM");
  for (int32_t i = 0; i < e.count; ++i) {
    // The conversion leaves the atom's terms in ModelState.ConvertedAniso, so they must be printed
    // before the next atom is converted. Atoms with no anisotropic form get no row.
    const int32_t type = ConvertTempFactor(-1, i);
    if (type != kAnisoU && type != kAnisoBeta) continue;
    const std::string label = StarIfBlank(FieldText(e.atoms[i].Label, sizeof e.atoms[i].Label));
    // A row holds four characters of the label: a longer label, cut, could
    // name another atom.
    if (label.size() > 4) continue;
    std::fprintf(out, "%-4.4s", label.c_str());
    for (double term : ModelState.ConvertedAniso)
      std::fprintf(out, "%-11s ", CansndTerm(term).c_str());
    std::fprintf(out, "\n");
  }
}

void WriteIcsdCansndFile() {
  WriterSteps steps;
  steps.Title = "Write an ICSD CANSND File";
  steps.Extension = "cry";
  steps.Label = "ICSD CANSND Files";
  steps.NeedsReciprocalCell = true;
  RunWriterProtocol(steps, WriteIcsdCansndLines);
}
