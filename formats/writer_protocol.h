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

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "model/model_snapshot.h"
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

// Keeps the model as it is while it lives and puts it back when it goes.
class ExportModelGuard {
 public:
  ExportModelGuard();
  ~ExportModelGuard();
  ExportModelGuard(const ExportModelGuard&) = delete;
  ExportModelGuard& operator=(const ExportModelGuard&) = delete;

 private:
  ModelSnapshot saved_;
};

// W3 alone: the reciprocal cell of the current record and, when asked, the
// atoms of the whole unit cell of inat[CurrentSet] (its operators parsed
// first when they are not built yet, ListUnitCell 0 during the generation). Writers call it only inside an ExportModelGuard.
void PrepareExport(const WriterSteps& steps);

// The general multiplicity of record `set`: the number of distinct
// operators that its operator lines give together with the inversion
// through the origin (CentreOption 0) and the lattice centring. For a list
// that holds one line per coset this is the number of lines, doubled for a
// centre at the origin, doubled again for A, B, C or I, tripled for R and
// quadrupled for F; a full list that already holds the centring copies is
// not counted twice. Lines that cannot be read as operators fall back to the
// plain count. At least 1.
int32_t GeneralMultiplicity(int32_t set);

// Site occupation factor of occupant `occupant` of `atom` in the refinement
// formats: the atom's multiplicity in the cell times the occupancy over the
// general multiplicity of record `set`. Needs the unit-cell atoms (W3).
double SiteOccupationFactor(const InputAtom& atom, int32_t occupant, int32_t set);
