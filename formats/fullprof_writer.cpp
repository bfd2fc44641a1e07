#include "formats/fullprof_writer.h"

#include <string>

#include "app/base/text_utils.h"
#include "formats/export_framework.h"
#include "formats/text_lines.h"
#include "formats/writer_protocol.h"
#include "model/general_multiplicity.h"
#include "model/structure.h"
#include "model/temperature_factors.h"

namespace {

// An atom's name or element as one word of the atom line: the reader takes
// the line's words in order and passes over lines that begin with "!", so a
// blank field would shift the words after it and a leading "!" would hide
// the whole atom.
std::string AtomLineWord(const std::string& text, std::size_t width) {
  std::string word = StarIfBlank(std::string(TrimWhite(text)));
  if (word.size() > width) word.resize(width);
  for (char& c : word)
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') c = '_';
  if (word[0] == '!') word[0] = '_';
  return word;
}

}  // namespace

void WriteFullprofLines(std::FILE* out) {
  const int32_t set = ModelState.CurrentSet == 1 ? 1 : 0;
  const StructureRecord& s = Structures[set];
  InputAtom* atoms = inat[set];
  int32_t count = set == 0 ? ModelState.InputAtomCount : ModelState.TransformedAtomCount;
  if (!atoms || count < 0) count = 0;
  const bool custom = s.SymmetryOption == 4;
  int32_t lines = s.LineCount < 0 ? 0 : s.LineCount;
  if (lines > kMaxOperatorLines) lines = kMaxOperatorLines;

  long entries = 0;
  for (int32_t i = 0; i < count; ++i) entries += OccupantRowsOf(atoms[i]);

  std::fprintf(out, "! Kelvrix output file for FULLPROF starts with line 11 - phase data\n");
  std::fprintf(out, "! The 'new' atom format (JBT = +-10) is used\n");
  // The reader passes over blank lines and lines that begin with "!": a
  // name or a symbol line of that kind would shift every line after it.
  std::string title = StarIfBlank(FieldText(ModelState.Title, sizeof ModelState.Title));
  if (title[0] == '!') title.insert(0, " ");
  std::string symbol = StarIfBlank(FieldText(s.HMSymbol, sizeof s.HMSymbol));
  if (symbol[0] == '!') symbol.insert(0, " ");
  std::fprintf(out, "\n! Line 11-1  Phase name\n%s\n", title.c_str());
  std::fprintf(out, "\n! Line 11-2  Phase flags\n%ld 0 0 0.0 0.0 0.0 10 0 %d 0 0 0.0 0 0 0\n", entries, custom ? -1 : 0);
  std::fprintf(out, "\n! Line 11-3  Space group\n%s\n", symbol.c_str());
  // With symmetry code 0 the reader expects no symmetry line: it would take
  // this one for the first atom.
  if (custom) {
    std::fprintf(out, "\n! Line 11-3-1  Symmetry parameters\n%d %d 0 0\n", lines, s.CentreOption == 0 ? 2 : 1);
    std::fprintf(out, "\n! Line 11-3-2  Symmetry operators\n");
    for (int32_t i = 0; i < lines; ++i) {
      std::string text = FieldText(s.OperatorLines[i], kOperatorLineSize);
      for (char& c : text)
        if (c == ';') c = ' ';
      std::fprintf(out, "SYMM  %s\n", text.c_str());
    }
  }

  const int32_t g = GeneralMultiplicity(set);
  std::fprintf(out, "\n! Line 11-4  Atom lines\n");
  for (int32_t i = 0; i < count; ++i) {
    const InputAtom& a = atoms[i];
    const int32_t form = ConvertTempFactor(-1, i);
    const bool isotropic = form == kIsoB || form == kIsoMu || form == kIsoU || form == kTempNone;
    double b = 0.0;
    double beta[6] = {};
    bool anisotropic = false;
    if (ConvertTempFactor(kIsoB, i) >= 0) b = ModelState.ConvertedIso;
    if (!isotropic && ConvertTempFactor(kAnisoBeta, i) >= 0) {
      anisotropic = true;
      for (int k = 0; k < 6; ++k) beta[k] = ModelState.ConvertedAniso[k];
    }
    const int kind = (anisotropic ? 2 : 0) + (a.VectorFlag ? 1 : 0);
    const std::string label = AtomLineWord(FieldText(a.Label, sizeof a.Label), 4);
    for (int32_t j = 0; j < OccupantRowsOf(a); ++j) {
      const SiteOccupant& o = a.Occupants[j];
      const std::string element = AtomLineWord(FieldText(o.Element, sizeof o.Element), sizeof o.Element);
      std::fprintf(out, "%-4s %-4s 0 0 %9.6f %9.6f %9.6f %5.6f %5.6f %d\n", label.c_str(), element.c_str(), a.Position[0], a.Position[1], a.Position[2], b,
                   SiteOccupationFactorOver(a, j, g), kind);
      std::fprintf(out, "   0.0 0.0 0.0 0.0 0.0\n");
      if (kind & 1) {
        std::fprintf(out, "   %f %f %f 0.0 0.0 0.0 0.0\n", a.Vector[0], a.Vector[1], a.Vector[2]);
        std::fprintf(out, "   0.0 0.0 0.0 0.0 0.0 0.0 0.0\n");
      }
      if (kind & 2) {
        std::fprintf(out, "   %f %f %f %f %f %f\n", beta[0], beta[1], beta[2], beta[3], beta[4], beta[5]);
        std::fprintf(out, "   0.0 0.0 0.0 0.0 0.0 0.0\n");
      }
    }
  }

  // The profile lines around the cell, so that the block reads back.
  std::fprintf(out, "\n! Line 11-5  Scale, shape and strain\n0.0 0.0 0.0 0.0 0.0 0.0 0\n0.0 0.0 0.0 0.0 0.0\n");
  std::fprintf(out, "\n! Line 11-6  Profile and size\n0.0 0.0 0.0 0.0 0.0 0.0 0.0 0\n0.0 0.0 0.0 0.0 0.0 0.0 0.0\n");
  const double toDegrees = 1.0 / ExportDegToRad();
  std::fprintf(out, "\n! Line 11-7-2  Cell parameters\n%f %f %f %f %f %f\n", s.Cell[0], s.Cell[1], s.Cell[2],
               s.Cell[3] * toDegrees, s.Cell[4] * toDegrees, s.Cell[5] * toDegrees);
  std::fprintf(out, "0.0 0.0 0.0 0.0 0.0 0.0\n");
  std::fprintf(out, "\n! Line 11-8  Preferred orientation and asymmetry\n0.0 0.0 0.0 0.0 0.0 0.0\n0.0 0.0 0.0 0.0 0.0 0.0\n");
}

void WriteFullprofFile() {
  WriterSteps steps;
  steps.Title = "Write a FULLPROF File";
  steps.Extension = "pcr";
  steps.Label = "FULLPROF Files";
  steps.NeedsReciprocalCell = true;
  steps.NeedsUnitCellAtoms = true;
  RunWriterProtocol(steps, WriteFullprofLines);
}
