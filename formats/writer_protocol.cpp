#include "formats/writer_protocol.h"

#include <cstring>

#include "app/base/file_dialogs.h"
#include "app/base/program_state.h"
#include "app/base/user_seam.h"
#include "model/cell_metric.h"
#include "model/lattice_centring.h"
#include "model/sg_xyz.h"
#include "model/structure_symmetry.h"
#include "model/temperature_factors.h"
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

OperatorKey KeyOfOperator(const SeitzMx& op) {
  OperatorKey key{};
  for (int k = 0; k < 9; ++k) key[k] = op.R[k];
  for (int k = 0; k < 3; ++k) key[9 + k] = iModPositive(op.T[k], STBF);
  return key;
}

std::vector<OperatorKey> AddCentredCopies(const SeitzMx& op, int32_t centring, bool centric,
                                          std::set<OperatorKey>& into) {
  std::vector<OperatorKey> added;
  const char letter = IsBasicCentringCode(centring) ? CentringLetterFromCode(centring) : 'P';
  const LatticeInfo* lattice = LatticeFromCode(letter);
  if (!lattice) lattice = &LI_P;
  for (int sign = 1; sign >= (centric ? -1 : 1); sign -= 2) {
    for (int t = 0; t < lattice->nTrVector; ++t) {
      OperatorKey key{};
      for (int k = 0; k < 9; ++k) key[k] = sign * op.R[k];
      for (int k = 0; k < 3; ++k) key[9 + k] = iModPositive(sign * op.T[k] + lattice->TrVector[t][k], STBF);
      if (into.insert(key).second) added.push_back(key);
    }
  }
  return added;
}

int32_t OccupantRowsOf(const InputAtom& atom) {
  if (ModelState.ExportOptions.RemoveMultipleOccupancies != 0) return 1;
  if (atom.OccupantCount < 1) return 1;
  return atom.OccupantCount > kMaxOccupants ? kMaxOccupants : atom.OccupantCount;
}

double ExportDegToRad() {
  const double r = ProgramState.MathConstants.DegToRad;
  return r > 0.0 ? r : 3.1415927 / 180.0;
}

bool IsIsotropicTempType(int32_t type) { return type == kIsoB || type == kIsoMu || type == kIsoU; }

int32_t GeneralMultiplicity(int32_t set) {
  const StructureRecord& s = Structures[set == 1 ? 1 : 0];
  int32_t lines = s.LineCount;
  if (lines < 0) lines = 0;
  if (lines > kMaxOperatorLines) lines = kMaxOperatorLines;
  const bool centric = s.CentreOption == 0;

  std::set<OperatorKey> distinct;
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
    AddCentredCopies(op, s.LatticeCentring, centric, distinct);
  }
  int32_t total = static_cast<int32_t>(distinct.size());
  if (total == 0) {
    // Unreadable lines: each counts with all its centred copies.
    SeitzMx identity{};
    identity.R[0] = identity.R[4] = identity.R[8] = 1;
    std::set<OperatorKey> copies;
    AddCentredCopies(identity, s.LatticeCentring, centric, copies);
    total = lines * static_cast<int32_t>(copies.size());
  }
  return total > 0 ? total : 1;
}

double SiteOccupationFactor(const InputAtom& atom, int32_t occupant, int32_t set) {
  return SiteOccupationFactorOver(atom, occupant, GeneralMultiplicity(set));
}

double SiteOccupationFactorOver(const InputAtom& atom, int32_t occupant, int32_t generalMultiplicity) {
  if (occupant < 0 || occupant >= kMaxOccupants) return 0.0;
  const int32_t g = generalMultiplicity > 0 ? generalMultiplicity : 1;
  return atom.CellMultiplicity * atom.Occupants[occupant].Occupancy / g;
}
