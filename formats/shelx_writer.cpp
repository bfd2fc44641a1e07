#include "formats/shelx_writer.h"

#include <array>
#include <set>
#include <string>
#include <vector>

#include "app/alerts.h"
#include "app/program_state.h"
#include "app/user_seam.h"
#include "formats/export_framework.h"
#include "formats/writer_protocol.h"
#include "model/sg_seitz.h"
#include "model/sg_xyz.h"
#include "model/structure.h"
#include "model/temperature_factors.h"

namespace {

constexpr std::size_t kMaxElementNames = 100;

std::string FieldString(const char* field, std::size_t size) {
  std::size_t n = 0;
  while (n < size && field[n]) ++n;
  return std::string(field, n);
}

// The operator lines to write as SYMM: every line but the identity, and
// none that the lattice centring or the inversion of a centric structure
// make from the ones before (SHELX adds those itself). A first line that
// cannot be read is taken for the identity.
std::vector<std::string> SymmetryLines(const StructureRecord& s) {
  int32_t lines = s.LineCount;
  if (lines > kMaxOperatorLines) lines = kMaxOperatorLines;
  const char letter = s.LatticeCentring >= 1 && s.LatticeCentring <= 7 ? "PABCFIR"[s.LatticeCentring - 1] : 'P';
  const LatticeInfo* lattice = LatticeFromCode(letter);
  const int signs = s.CentreOption == 0 ? 2 : 1;

  std::set<std::array<int, 12>> made;
  auto generate = [&](const SeitzMx& op) {
    for (int k = 0; k < signs; ++k) {
      const int sign = k == 0 ? 1 : -1;
      for (int t = 0; t < (lattice ? lattice->nTrVector : 1); ++t) {
        std::array<int, 12> key{};
        for (int i = 0; i < 9; ++i) key[i] = sign * op.R[i];
        for (int i = 0; i < 3; ++i)
          key[9 + i] = iModPositive(sign * op.T[i] + (lattice ? lattice->TrVector[t][i] : 0), STBF);
        made.insert(key);
      }
    }
  };
  auto key = [](const SeitzMx& op) {
    std::array<int, 12> k{};
    for (int i = 0; i < 9; ++i) k[i] = op.R[i];
    for (int i = 0; i < 3; ++i) k[9 + i] = iModPositive(op.T[i], STBF);
    return k;
  };

  SeitzMx identity{};
  identity.R[0] = identity.R[4] = identity.R[8] = 1;
  generate(identity);

  std::vector<std::string> out;
  for (int32_t i = 0; i < lines; ++i) {
    std::string text = FieldString(s.OperatorLines[i], kOperatorLineSize);
    for (char& c : text)
      if (c == ';') c = ' ';
    SeitzMx op{};
    const bool parsed = ParseSymXYZ(text.c_str(), op, STBF) == 0;
    if (parsed && made.count(key(op))) continue;
    if (parsed) generate(op);
    if (parsed || i > 0) out.push_back(text);
  }
  return out;
}

bool IsIsotropicType(int32_t type) { return type == kIsoB || type == kIsoMu || type == kIsoU; }

}  // namespace

int32_t ShelxLatticeType(int32_t centring, int32_t centreOption) {
  int32_t n = 1;
  switch (centring) {
    case 1: n = 1; break;
    case 2: n = 5; break;
    case 3: n = 6; break;
    case 4: n = 7; break;
    case 5: n = 4; break;
    case 6: n = 2; break;
    case 7: n = 3; break;
    default: n = 1; break;
  }
  return centreOption != 0 ? -n : n;
}

void WriteShelxLines(std::FILE* out) {
  const int32_t set = ModelState.CurrentSet == 1 ? 1 : 0;
  const StructureRecord& s = Structures[set];
  InputAtom* atoms = inat[set];
  int32_t count = set == 0 ? ModelState.InputAtomCount : ModelState.TransformedAtomCount;
  if (!atoms) count = 0;
  const double r = ProgramState.MathConstants.DegToRad > 0.0 ? ProgramState.MathConstants.DegToRad
                                                              : 3.1415927 / 180.0;

  std::fprintf(out, "TITL %s\n", FieldString(ModelState.Title, sizeof ModelState.Title).c_str());
  std::fprintf(out, "CELL 1.0 %f %f %f %f %f %f\n", s.Cell[0], s.Cell[1], s.Cell[2], s.Cell[3] / r,
               s.Cell[4] / r, s.Cell[5] / r);
  std::fprintf(out, "LATT %d\n", static_cast<int>(ShelxLatticeType(s.LatticeCentring, s.CentreOption)));
  for (const std::string& line : SymmetryLines(s)) std::fprintf(out, "SYMM  %s\n", line.c_str());

  const bool firstOnly = ModelState.ExportOptions.RemoveMultipleOccupancies != 0;
  auto occupants = [firstOnly](const InputAtom& a) {
    int32_t n = a.OccupantCount;
    if (n > kMaxOccupants) n = kMaxOccupants;
    if (n < 1) n = 1;
    return firstOnly ? 1 : n;
  };

  if (kx::Message("Do you want to write an SFAC line, with new scattering numbers?", "",
                  kx::MessageStyle::YesNo) == kx::Answer::Yes) {
    std::vector<std::string> names;
    bool full = false;
    for (int32_t i = 0; i < count; ++i) {
      for (int32_t j = 0; j < occupants(atoms[i]); ++j) {
        SiteOccupant& o = atoms[i].Occupants[j];
        const std::string element = FieldString(o.Element, sizeof o.Element);
        std::size_t k = 0;
        while (k < names.size() && names[k] != element) ++k;
        if (k == names.size()) {
          if (names.size() >= kMaxElementNames) {
            full = true;
            o.ScatteringNumber = 0;
            continue;
          }
          names.push_back(element);
        }
        o.ScatteringNumber = static_cast<int32_t>(k + 1);
      }
    }
    if (full) WarnLimitReached(static_cast<int>(kMaxElementNames), "element names");
    std::fprintf(out, "SFAC ");
    for (const std::string& name : names) std::fprintf(out, " %s", name.c_str());
    std::fprintf(out, "\n");
  }

  const int32_t mode = ModelState.ExportOptions.ConvertMode;
  for (int32_t i = 0; i < count; ++i) {
    const InputAtom& a = atoms[i];
    // The temperature factor of the atom, the same on each occupant's line.
    std::string factor;
    if (ModelState.TempFactorContent != 0) {
      const bool iso = mode == 2 || (mode != 3 && IsIsotropicType(a.OrtepType));
      char text[160];
      if (iso && ConvertTempFactor(kIsoU, i) >= 0) {
        std::snprintf(text, sizeof text, " %f", ModelState.ConvertedIso);
        factor = text;
      } else if (!iso && ConvertTempFactor(kAnisoU, i) >= 0) {
        // U11 U22 on the atom's line, U33 U23 U13 U12 on its continuation,
        // so that no line passes 80 characters.
        const double* u = ModelState.ConvertedAniso;
        std::snprintf(text, sizeof text, " %f %f =\n    %f %f %f %f", u[0], u[1], u[2], u[5], u[4], u[3]);
        factor = text;
      }
    }
    for (int32_t j = 0; j < occupants(a); ++j) {
      const SiteOccupant& o = a.Occupants[j];
      const std::string label = StarIfBlank(FieldString(o.Label, sizeof o.Label));
      std::fprintf(out, "%-6.6s %3d %8.6f %8.6f %8.6f %6.3f%s\n", label.c_str(),
                   static_cast<int>(o.ScatteringNumber), a.Position[0], a.Position[1], a.Position[2],
                   SiteOccupationFactor(a, j, set), factor.c_str());
    }
  }
}

void WriteShelxFile() {
  WriterSteps steps;
  steps.Title = "Write a SHELX (.ins) File";
  steps.Extension = "ins";
  steps.Label = "SHELX (.ins) Files";
  steps.NeedsReciprocalCell = true;
  steps.NeedsUnitCellAtoms = true;
  RunWriterProtocol(steps, WriteShelxLines);
}
