#include "formats/rietan_writer.h"

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "app/base/program_state.h"
#include "app/base/text_utils.h"
#include "app/base/user_seam.h"
#include "formats/export_framework.h"
#include "formats/writer_protocol.h"
#include "model/general_multiplicity.h"
#include "model/sg_xyz.h"
#include "model/structure.h"
#include "model/temperature_factors.h"

namespace {

// The lattice translations of a centring code (1 P, 2 A, 3 B, 4 C, 5 F,
// 6 I, 7 R; any other code P) in twelfths, the zero translation first.
std::vector<std::array<int, 3>> LatticeTranslations(int32_t centring) {
  switch (centring) {
    case 2: return {{0, 0, 0}, {0, 6, 6}};
    case 3: return {{0, 0, 0}, {6, 0, 6}};
    case 4: return {{0, 0, 0}, {6, 6, 0}};
    case 5: return {{0, 0, 0}, {0, 6, 6}, {6, 0, 6}, {6, 6, 0}};
    case 6: return {{0, 0, 0}, {6, 6, 6}};
    case 7: return {{0, 0, 0}, {4, 8, 8}, {8, 4, 4}};
    default: return {{0, 0, 0}};
  }
}

// Every distinct operator of the cell that record `s` describes, in the
// order of the file: the identity first (the reader has it without reading
// it), then for each operator line each lattice translation and, for a
// centre at the origin, its inverse. A line that is not an operator is
// passed over.
std::vector<OperatorKey> CellOperators(const StructureRecord& s) {
  int32_t lines = s.LineCount;
  if (lines < 0) lines = 0;
  if (lines > kMaxOperatorLines) lines = kMaxOperatorLines;
  const bool centric = s.CentreOption == 0;
  const std::vector<std::array<int, 3>> translations = LatticeTranslations(s.LatticeCentring);

  std::set<OperatorKey> made;
  std::vector<OperatorKey> out;
  SeitzMx identity{};
  identity.R[0] = identity.R[4] = identity.R[8] = 1;
  out.push_back(KeyOfOperator(identity));
  made.insert(out.back());
  for (int32_t i = 0; i < lines; ++i) {
    std::string text = FieldText(s.OperatorLines[i], kOperatorLineSize);
    for (char& c : text)
      if (c == ';') c = ' ';
    SeitzMx op{};
    if (ParseSymXYZ(text.c_str(), op, STBF) != 0) continue;
    for (const std::array<int, 3>& t : translations) {
      for (int sign = 1; sign >= (centric ? -1 : 1); sign -= 2) {
        OperatorKey key{};
        for (int k = 0; k < 9; ++k) key[k] = sign * op.R[k];
        for (int k = 0; k < 3; ++k) key[9 + k] = iModPositive(sign * op.T[k] + t[k], STBF);
        if (made.insert(key).second) out.push_back(key);
      }
    }
  }
  return out;
}

// Whether every row of the operator has at most two axes, each with +1 or -1.
bool FitsRietanRow(const OperatorKey& key) {
  for (int row = 0; row < 3; ++row) {
    int axes = 0;
    for (int j = 0; j < 3; ++j) {
      const int c = key[3 * row + j];
      if (c == 0) continue;
      if (c != 1 && c != -1) return false;
      ++axes;
    }
    if (axes > 2) return false;
  }
  return true;
}

SeitzMx OperatorOfKey(const OperatorKey& key) {
  SeitzMx op{};
  for (int k = 0; k < 9; ++k) op.R[k] = key[k];
  for (int k = 0; k < 3; ++k) op.T[k] = key[9 + k];
  return op;
}

// One row line: for x', y', z' the translation (plus `shift`) and the codes
// of the first two axes.
void WriteRow(std::FILE* out, const OperatorKey& key, double shift) {
  for (int row = 0; row < 3; ++row) {
    int codes[2] = {0, 0};
    int n = 0;
    for (int j = 0; j < 3 && n < 2; ++j) {
      const int c = key[3 * row + j];
      if (c > 0) codes[n++] = j + 1;
      if (c < 0) codes[n++] = -(j + 1);
    }
    std::fprintf(out, "%11.6f%2d%2d", key[9 + row] / static_cast<double>(STBF) + shift, codes[0], codes[1]);
  }
  std::fprintf(out, "\n");
}

}  // namespace

std::string UnwritableRietanOperator(int32_t set) {
  for (const OperatorKey& key : CellOperators(Structures[set == 1 ? 1 : 0]))
    if (!FitsRietanRow(key)) return RTMx2XYZ(OperatorOfKey(key), 1, STBF, false, false, false);
  return std::string();
}

void WriteRietanLines(std::FILE* out) {
  const int32_t set = ModelState.CurrentSet == 1 ? 1 : 0;
  const StructureRecord& s = Structures[set];
  InputAtom* atoms = inat[set];
  int32_t count = set == 0 ? ModelState.InputAtomCount : ModelState.TransformedAtomCount;
  if (!atoms || count < 0) count = 0;

  std::fprintf(out, "%s\n", FieldText(ModelState.Title, sizeof ModelState.Title).c_str());
  std::fprintf(out, "    0\nENDCON1\n");
  long entries = 0;
  for (int32_t i = 0; i < count; ++i) entries += OccupantRowsOf(atoms[i]);
  std::fprintf(out, "%5ld\n", 10 * entries);

  const int32_t g = GeneralMultiplicity(set);
  for (int32_t i = 0; i < count; ++i) {
    const InputAtom& a = atoms[i];
    // The temperature factor in the form the export options give the atom:
    // B for the isotropic forms, the six U terms for the anisotropic ones,
    // B 1.0 for an atom without one.
    char tail[128];
    const int32_t form = ConvertTempFactor(-1, i);
    if (form >= 0 && !IsIsotropicTempType(form) && ConvertTempFactor(kAnisoU, i) >= 0) {
      const double* u = ModelState.ConvertedAniso;
      std::snprintf(tail, sizeof tail, "%14.6g%14.6g%14.6g%14.6g%14.6g%14.6g\n", u[0], u[1], u[2], u[3],
                    u[4], u[5]);
    } else {
      const double b = form >= 0 && ConvertTempFactor(kIsoB, i) >= 0 ? ModelState.ConvertedIso : 1.0;
      std::snprintf(tail, sizeof tail, "%14.6g\n", b);
    }
    for (int32_t j = 0; j < OccupantRowsOf(a); ++j) {
      const SiteOccupant& o = a.Occupants[j];
      const std::string label = StarIfBlank(FieldText(o.Label, sizeof o.Label));
      std::fprintf(out, "%-9s %14.6g%14.6g%14.6g%14.6g%s", label.c_str(), SiteOccupationFactorOver(a, j, g),
                   a.Position[0], a.Position[1], a.Position[2], tail);
    }
  }

  std::fprintf(out, "00000\n    1\n  1.0\n");
  std::fprintf(out, "%14.6g%14.6g%14.6g%14.6g%14.6g%14.6g\n", s.Cell[0], s.Cell[1], s.Cell[2],
               std::cos(s.Cell[3]), std::cos(s.Cell[4]), std::cos(s.Cell[5]));
  std::fprintf(out, "  0.0\n");

  // The identity once, with the translations 1; every other operator twice,
  // with its translations in 0 to 1 and with 1 added: the reader takes the
  // first of each pair.
  const std::vector<OperatorKey> operators = CellOperators(s);
  for (std::size_t k = 0; k < operators.size(); ++k) {
    if (k > 0) WriteRow(out, operators[k], 0.0);
    WriteRow(out, operators[k], 1.0);
  }
  std::fprintf(out, "ENDSYM\n");
}

void WriteRietanFile() {
  const int32_t set = ModelState.CurrentSet == 1 ? 1 : 0;
  const std::string unwritable = UnwritableRietanOperator(set);
  if (!unwritable.empty()) {
    kx::Message("The operator " + unwritable +
                    " cannot be written to a RIETAN file: each of its rows may hold at most two axes, "
                    "each with +1 or -1",
                "Message");
    return;
  }
  WriterSteps steps;
  steps.Title = "Write a RIETAN File";
  steps.Extension = "xyz";
  steps.Label = "RIETAN Files";
  steps.NeedsReciprocalCell = true;
  steps.NeedsUnitCellAtoms = true;
  RunWriterProtocol(steps, WriteRietanLines);
}
