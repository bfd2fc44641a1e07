#include "formats/writer_protocol.h"

#include <array>
#include <cstring>
#include <set>

#include "app/file_dialogs.h"
#include "app/user_seam.h"
#include "model/cell_metric.h"
#include "model/sg_seitz.h"
#include "model/sg_xyz.h"
#include "model/structure_symmetry.h"
#include "model/unit_cell_atoms.h"

ExportModelGuard::ExportModelGuard() : saved_(TakeModelSnapshot()) {}

ExportModelGuard::~ExportModelGuard() { RestoreModelSnapshot(saved_); }

void PrepareExport(const WriterSteps& steps) {
  if (steps.NeedsReciprocalCell || steps.NeedsUnitCellAtoms) ReciprocalCell();
  if (!steps.NeedsUnitCellAtoms) return;
  const int32_t set = ModelState.CurrentSet == 1 ? 1 : 0;
  int32_t atoms = set == 1 ? ModelState.TransformedAtomCount : ModelState.InputAtomCount;
  int32_t generated = 0;
  if (!Structures[set].MatricesBuilt) ParseSymmetryOperators();
  const int32_t listing = ModelState.ListUnitCell;
  ModelState.ListUnitCell = 0;
  AllocUnitCellAtoms();
  GenerateUnitCellAtoms(set, &atoms, &generated);
  ModelState.ListUnitCell = listing;
}

void WriteExportToStream(const WriterSteps& steps, const WriterCore& core, std::FILE* out) {
  ExportModelGuard guard;
  PrepareExport(steps);
  if (core) core(out);
}

bool RunWriterProtocol(const WriterSteps& steps, const WriterCore& core) {
  std::string path;
  if (!ChooseFileName(1, steps.Title, steps.Extension, steps.Label, path)) return false;  // W1
  std::FILE* out = std::fopen(path.c_str(), "w");                                          // W2
  if (!out) {
    kx::Message("File open failed", "Message");
    return false;
  }
  WriteExportToStream(steps, core, out);                                                   // W3, W4
  const bool failed = std::ferror(out) != 0;
  if (std::fclose(out) != 0 || failed) {                                                   // W5
    kx::Message("File write failed", "Message");
    return false;
  }
  return true;
}

namespace {

// Lattice translations of each centring, in twelfths.
using Shift = std::array<int, 3>;
std::vector<Shift> CentringShifts(int32_t centring) {
  switch (centring) {
    case 2: return {{0, 0, 0}, {0, 6, 6}};                          // A
    case 3: return {{0, 0, 0}, {6, 0, 6}};                          // B
    case 4: return {{0, 0, 0}, {6, 6, 0}};                          // C
    case 5: return {{0, 0, 0}, {0, 6, 6}, {6, 0, 6}, {6, 6, 0}};    // F
    case 6: return {{0, 0, 0}, {6, 6, 6}};                          // I
    case 7: return {{0, 0, 0}, {8, 4, 4}, {4, 8, 8}};               // R
    default: return {{0, 0, 0}};
  }
}

int Twelfths(int t) { return ((t % STBF) + STBF) % STBF; }

}  // namespace

int32_t GeneralMultiplicity(int32_t set) {
  const StructureRecord& s = Structures[set == 1 ? 1 : 0];
  int32_t lines = s.LineCount;
  if (lines < 0) lines = 0;
  if (lines > kMaxOperatorLines) lines = kMaxOperatorLines;
  const std::vector<Shift> shifts = CentringShifts(s.LatticeCentring);
  const int inversions = s.CentreOption == 0 ? 2 : 1;

  std::set<std::array<int, 12>> distinct;
  for (int32_t i = 0; i < lines; ++i) {
    char text[kOperatorLineSize + 1] = {};
    std::memcpy(text, s.OperatorLines[i], kOperatorLineSize);
    for (char& c : text) {
      if (c == ';') c = ' ';
    }
    SeitzMx op{};
    if (ParseSymXYZ(text, op, STBF) != 0) {
      distinct.clear();
      break;
    }
    for (int sign = 1; sign >= (inversions == 2 ? -1 : 1); sign -= 2) {
      for (const Shift& c : shifts) {
        std::array<int, 12> key{};
        for (int k = 0; k < 9; ++k) key[k] = sign * op.R[k];
        for (int k = 0; k < 3; ++k) key[9 + k] = Twelfths(sign * op.T[k] + c[k]);
        distinct.insert(key);
      }
    }
  }
  int32_t total = static_cast<int32_t>(distinct.size());
  if (total == 0) total = lines * inversions * static_cast<int32_t>(shifts.size());
  return total > 0 ? total : 1;
}

double SiteOccupationFactor(const InputAtom& atom, int32_t occupant, int32_t set) {
  if (occupant < 0 || occupant >= kMaxOccupants) return 0.0;
  return atom.CellMultiplicity * atom.Occupants[occupant].Occupancy / GeneralMultiplicity(set);
}
