/*
 * Carries an export from the choice of a file to its closing, with the core writing between a
 * model snapshot and its restoration. RunWriterProtocol opens the stream and passes it to
 * WriteExportToStream, whose guard must exist before PrepareExport changes the shared model state.
 * The occupation helpers rest on the cell multiplicities worked out in that preparation.
 */
#include "formats/writer_protocol.h"

#include <cstring>

#include "app/base/file_dialogs.h"
#include "app/base/program_state.h"
#include "app/base/user_seam.h"
#include "model/cell_metric.h"
#include "model/sg_xyz.h"
#include "model/structure_symmetry.h"
#include "model/temperature_factors.h"
#include "model/unit_cell_atoms.h"

ExportModelGuard::ExportModelGuard() : saved_(TakeModelSnapshot()) {
  std::memcpy(cellCosines_, ProgramState.CellCosines, sizeof cellCosines_);
}

ExportModelGuard::~ExportModelGuard() {
  RestoreModelSnapshot(saved_);
  std::memcpy(ProgramState.CellCosines, cellCosines_, sizeof cellCosines_);
}

void PrepareExport(const WriterSteps& steps) {
  if (steps.NeedsReciprocalCell || steps.NeedsUnitCellAtoms) ReciprocalCell();
  if (!steps.NeedsUnitCellAtoms) return;
  const int32_t set = ModelState.CurrentSet == 1 ? 1 : 0;
  // Local copies go to the generation by address, so a count it changes does not reach ModelState
  // from here.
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
  // Declared first, the guard restores the model after the core has finished, also when an
  // exception unwinds through here.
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
  // The error mark has to be read while the stream is still open. fclose can fail on its own when
  // it flushes the last buffered lines, so either result counts as a failed write.
  const bool failed = std::ferror(out) != 0;
  if (std::fclose(out) != 0 || failed) {                                                   // W5
    kx::Message("File write failed", "Message");
    return false;
  }
  return true;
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

double SiteOccupationFactor(const InputAtom& atom, int32_t occupant, int32_t set) {
  return SiteOccupationFactorOver(atom, occupant, GeneralMultiplicity(set));
}

double SiteOccupationFactorOver(const InputAtom& atom, int32_t occupant, int32_t generalMultiplicity) {
  if (occupant < 0 || occupant >= kMaxOccupants) return 0.0;
  // A general multiplicity of zero or less counts as 1, which keeps the division defined. Cell
  // multiplicity 4, occupancy 0.5 and general multiplicity 8 give 4 * 0.5 / 8 = 0.25.
  const int32_t g = generalMultiplicity > 0 ? generalMultiplicity : 1;
  return atom.CellMultiplicity * atom.Occupants[occupant].Occupancy / g;
}
