// The steps every export writer follows, and the helpers the writers share.
//
//   W1 the file name is asked for (save dialog with the writer's title,
//      extension and label); a cancel ends the export silently;
//   W2 the file is opened for writing ("w"); "File open failed" ends it;
//   W3 the reciprocal cell and the atoms of the whole unit cell are computed
//      when the writer needs them;
//   W4 the writer's core writes the format's lines from record CurrentSet
//      and inat[CurrentSet];
//   W5 the file is closed (exported files get no type or creator code).
//
// A writer's core writes to any open C stream (std::FILE*): the program
// hands it the chosen file, tests a temporary file or a memory stream
// (open_memstream). Whatever W3 and W4 compute (reciprocal cell, unit-cell
// atoms and multiplicities, converted temperature factors, parsed operators)
// is worked out on the model and the model is put back as it was afterwards:
// an export never changes the structure in memory.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "model/general_multiplicity.h"
#include "model/model_snapshot.h"
#include "model/sg_seitz.h"
#include "model/structure.h"

struct WriterSteps {
  std::string Title;            // "Write an ORTEP File"
  std::string Extension;        // "ort", without its point
  std::string Label;            // "ORTEP Files"
  bool NeedsReciprocalCell = false;
  bool NeedsUnitCellAtoms = false;
};

// The writer's core (W4): writes the lines of the format to `out`.
using WriterCore = std::function<void(std::FILE* out)>;

// W1 to W5. True when the file was written; false when the user cancelled
// or the file could not be opened or written (after the message).
bool RunWriterProtocol(const WriterSteps& steps, const WriterCore& core);

// W3 and W4 on an open stream, with the model put back afterwards.
void WriteExportToStream(const WriterSteps& steps, const WriterCore& core, std::FILE* out);

// Keeps the model as it is while it lives and puts it back when it goes,
// with the cosines of the cell last measured (the reciprocal cell of W3
// measures the exported one).
class ExportModelGuard {
 public:
  ExportModelGuard();
  ~ExportModelGuard();
  ExportModelGuard(const ExportModelGuard&) = delete;
  ExportModelGuard& operator=(const ExportModelGuard&) = delete;

 private:
  ModelSnapshot saved_;
  double cellCosines_[3];
};

// W3 alone: the reciprocal cell of the current record and, when asked, the
// atoms of the whole unit cell of inat[CurrentSet] (its operators parsed
// first when they are not built yet, ListUnitCell 0 during the generation). Writers call it only inside an ExportModelGuard.
void PrepareExport(const WriterSteps& steps);

// The occupant rows a writer gives an atom: one per occupant (at least one,
// at most kMaxOccupants), or the first alone when the export option "Remove
// multiple occupancies" is on.
int32_t OccupantRowsOf(const InputAtom& atom);

// The degrees-to-radians factor of the program's constants (pi/180 while
// they are not set).
double ExportDegToRad();

// Whether an ORTEP type is one of the isotropic forms (B, mu, U).
bool IsIsotropicTempType(int32_t type);

// GeneralMultiplicity, OperatorKey and AddCentredCopies: see
// model/general_multiplicity.h.

// Site occupation factor of occupant `occupant` of `atom` in the refinement
// formats: the atom's multiplicity in the cell times the occupancy over the
// general multiplicity of record `set`. Needs the unit-cell atoms (W3).
double SiteOccupationFactor(const InputAtom& atom, int32_t occupant, int32_t set);
// The same over a general multiplicity worked out once for all atoms.
double SiteOccupationFactorOver(const InputAtom& atom, int32_t occupant, int32_t generalMultiplicity);
