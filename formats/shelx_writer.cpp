#include "formats/shelx_writer.h"

#include <set>
#include <string>
#include <vector>

#include "app/base/alerts.h"
#include "app/base/program_state.h"
#include "app/base/text_utils.h"
#include "app/base/user_seam.h"
#include "formats/export_framework.h"
#include "formats/writer_protocol.h"
#include "model/sg_xyz.h"
#include "model/structure.h"
#include "model/temperature_factors.h"

namespace {

constexpr std::size_t kMaxElementNames = 100;

// The operator lines to write as SYMM: every line but the identity, and
// none that the lattice centring or the inversion of a centric structure
// make from the ones before (SHELX adds those itself). A first line that
// cannot be read is taken for the identity.
std::vector<std::string> SymmetryLines(const StructureRecord& s) {
  int32_t lines = s.LineCount;
  if (lines > kMaxOperatorLines) lines = kMaxOperatorLines;
  const bool centric = s.CentreOption == 0;
  std::set<OperatorKey> made;
  SeitzMx identity{};
  identity.R[0] = identity.R[4] = identity.R[8] = 1;
  AddCentredCopies(identity, s.LatticeCentring, centric, made);

  std::vector<std::string> out;
  for (int32_t i = 0; i < lines; ++i) {
    std::string text = FieldText(s.OperatorLines[i], kOperatorLineSize);
    for (char& c : text)
      if (c == ';') c = ' ';
    SeitzMx op{};
    const bool parsed = ParseSymXYZ(text.c_str(), op, STBF) == 0;
    if (parsed && made.count(KeyOfOperator(op))) continue;
    if (parsed) AddCentredCopies(op, s.LatticeCentring, centric, made);
    if (parsed || i > 0) out.push_back(text);
  }
  return out;
}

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
  const double r = ExportDegToRad();

  std::fprintf(out, "TITL %s\n", FieldText(ModelState.Title, sizeof ModelState.Title).c_str());
  std::fprintf(out, "CELL 1.0 %f %f %f %f %f %f\n", s.Cell[0], s.Cell[1], s.Cell[2], s.Cell[3] / r,
               s.Cell[4] / r, s.Cell[5] / r);
  std::fprintf(out, "LATT %d\n", static_cast<int>(ShelxLatticeType(s.LatticeCentring, s.CentreOption)));
  for (const std::string& line : SymmetryLines(s)) std::fprintf(out, "SYMM  %s\n", line.c_str());

  if (kx::Message("Do you want to write an SFAC line, with new scattering numbers?", "",
                  kx::MessageStyle::YesNo) == kx::Answer::Yes) {
    std::vector<std::string> names;
    bool full = false;
    for (int32_t i = 0; i < count; ++i) {
      for (int32_t j = 0; j < OccupantRowsOf(atoms[i]); ++j) {
        SiteOccupant& o = atoms[i].Occupants[j];
        const std::string element = FieldText(o.Element, sizeof o.Element);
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
  const int32_t g = GeneralMultiplicity(set);
  for (int32_t i = 0; i < count; ++i) {
    const InputAtom& a = atoms[i];
    // The temperature factor of the atom, the same on each occupant's line.
    std::string factor;
    if (ModelState.TempFactorContent != 0) {
      const bool iso = mode == 2 || (mode != 3 && IsIsotropicTempType(a.OrtepType));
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
    for (int32_t j = 0; j < OccupantRowsOf(a); ++j) {
      const SiteOccupant& o = a.Occupants[j];
      const std::string label = StarIfBlank(FieldText(o.Label, sizeof o.Label));
      std::fprintf(out, "%-6.6s %3d %8.6f %8.6f %8.6f %6.3f%s\n", label.c_str(),
                   static_cast<int>(o.ScatteringNumber), a.Position[0], a.Position[1], a.Position[2],
                   SiteOccupationFactorOver(a, j, g), factor.c_str());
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
