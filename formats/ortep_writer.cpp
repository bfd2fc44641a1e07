/*
 * Writes one structure as the fixed-column cards of an ORTEP input file. WriteOrtepFile describes
 * the file type to the writer protocol and gives it WriteOrtepLines, which puts out the title, the
 * cell, the operators gathered by Operators and then two cards per atom. The cards carry no
 * counts: a 1 in column 1 of the last symmetry card and of the last atom's second card marks where
 * each list ends.
 */
#include "formats/ortep_writer.h"

#include <set>
#include <string>
#include <vector>

#include "app/base/text_utils.h"
#include "formats/export_framework.h"
#include "formats/fixed_columns.h"
#include "formats/writer_protocol.h"
#include "model/sg_seitz.h"
#include "model/sg_xyz.h"
#include "model/structure.h"
#include "model/temperature_factors.h"

namespace {

// B from U.
constexpr double kEightPiSquared = 78.956835;

// The distinct operators of the record: each line's operator moved by the
// lattice centring and, for a centre at the origin, inverted; a line that
// cannot be read is passed over. The identity stands for a record without
// lines.
std::vector<OperatorKey> Operators(const StructureRecord& s) {
  int32_t lines = s.LineCount;
  if (lines > kMaxOperatorLines) lines = kMaxOperatorLines;
  // Shared by the calls for all lines, so an operator that a later line yields again through
  // centring or inversion is not listed twice.
  std::set<OperatorKey> made;
  std::vector<OperatorKey> out;
  for (int32_t i = 0; i < lines; ++i) {
    std::string text = FieldText(s.OperatorLines[i], kOperatorLineSize);
    for (char& c : text)
      if (c == ';') c = ' ';
    SeitzMx op{};
    if (ParseSymXYZ(text.c_str(), op, STBF) != 0) continue;
    for (const OperatorKey& key : AddCentredCopies(op, s.LatticeCentring, s.CentreOption == 0, made))
      out.push_back(key);
  }
  if (out.empty()) {
    SeitzMx identity{};
    identity.R[0] = identity.R[4] = identity.R[8] = 1;
    out = AddCentredCopies(identity, s.LatticeCentring, s.CentreOption == 0, made);
  }
  return out;
}

}  // namespace

void WriteOrtepLines(std::FILE* out) {
  const int32_t set = ModelState.CurrentSet == 1 ? 1 : 0;
  const StructureRecord& s = Structures[set];
  const InputAtom* atoms = inat[set];
  int32_t count = set == 0 ? ModelState.InputAtomCount : ModelState.TransformedAtomCount;
  if (!atoms) count = 0;
  const double r = ExportDegToRad();

  std::fprintf(out, "%s\n", FieldText(ModelState.Title, sizeof ModelState.Title).c_str());
  // The record holds its angles in radians; they are written in degrees, which ReadOrtepFile tells
  // from cosines by the size of the first one.
  std::fprintf(out, "%s%s%s%s%s%s\n", FixedColumns(s.Cell[0], 9, 5).c_str(),
               FixedColumns(s.Cell[1], 9, 5).c_str(), FixedColumns(s.Cell[2], 9, 5).c_str(),
               FixedColumns(s.Cell[3] / r, 9, 4).c_str(), FixedColumns(s.Cell[4] / r, 9, 4).c_str(),
               FixedColumns(s.Cell[5] / r, 9, 4).c_str());

  const std::vector<OperatorKey> ops = Operators(s);
  for (std::size_t n = 0; n < ops.size(); ++n) {
    const OperatorKey& key = ops[n];
    for (int i = 0; i < 3; ++i) {
      const char flag = i == 0 && n + 1 == ops.size() ? '1' : ' ';
      // Translations are kept in twelfths, so 6 is written as 0.50000000. A row takes 24 columns;
      // in the second and third rows the flag column stays blank and becomes part of the 15-column
      // translation field.
      std::fprintf(out, "%c%14.8f%3.0f%3.0f%3.0f", flag, key[9 + i] / 12.0,
                   static_cast<double>(key[3 * i]), static_cast<double>(key[3 * i + 1]),
                   static_cast<double>(key[3 * i + 2]));
    }
    std::fprintf(out, "\n");
  }

  for (int32_t i = 0; i < count; ++i) {
    const InputAtom& a = atoms[i];
    const std::string label = StarIfBlank(FieldText(a.Occupants[0].Label, sizeof a.Occupants[0].Label));
    std::fprintf(out, "%-6.6s   %s%s%s%s%s\n", label.c_str(), FixedColumns(0.0, 9, 6).c_str(),
                 FixedColumns(0.0, 9, 6).c_str(), FixedColumns(a.Position[0], 9, 6).c_str(),
                 FixedColumns(a.Position[1], 9, 6).c_str(), FixedColumns(a.Position[2], 9, 6).c_str());
    double t[6] = {0, 0, 0, 0, 0, 0};
    // The call leaves its values in ModelState.ConvertedIso and ConvertedAniso, which the next
    // atom overwrites, so they are copied to t at once.
    int32_t type = ConvertTempFactor(-2, i);
    if (type == kIsoU) {
      // The card carries B instead of U: a U of 0.01 becomes 0.789568, and the type is changed
      // with it so that value and type agree.
      t[0] = ModelState.ConvertedIso * kEightPiSquared;
      type = kIsoB;
    } else if (type == kIsoB || type == kIsoMu) {
      t[0] = ModelState.ConvertedIso;
    } else if (type < 0) {
      t[0] = 1.0;
      type = kAnisoBeta;
    } else {
      for (int k = 0; k < 6; ++k) t[k] = ModelState.ConvertedAniso[k];
    }
    // The flag takes the first column, which leaves the first term 8 columns where the others have
    // 9.
    std::fprintf(out, "%c%s%s%s%s%s%s%9.0f\n", i + 1 == count ? '1' : ' ', FixedColumns(t[0], 8, 6).c_str(),
                 FixedColumns(t[1], 9, 6).c_str(), FixedColumns(t[2], 9, 6).c_str(),
                 FixedColumns(t[3], 9, 6).c_str(), FixedColumns(t[4], 9, 6).c_str(),
                 FixedColumns(t[5], 9, 6).c_str(), static_cast<double>(type));
  }
}

void WriteOrtepFile() {
  WriterSteps steps;
  steps.Title = "Write an ORTEP File";
  steps.Extension = "ort";
  steps.Label = "ORTEP Files";
  steps.NeedsReciprocalCell = true;
  RunWriterProtocol(steps, WriteOrtepLines);
}
