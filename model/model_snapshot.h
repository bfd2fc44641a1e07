// A copy of the structure model, taken before work that may have to be
// undone and put back when that work fails or is cancelled: an import that
// goes wrong leaves the user's structure and file names as they were, and an
// export leaves the model exactly as it found it.
#pragma once

#include <cstdint>
#include <vector>

#include "app/base/program_state.h"
#include "model/pattern_settings.h"
#include "model/structure.h"
#include "model/unit_cell_atoms.h"

struct ModelSnapshot {
  std::vector<StructureRecord> structures;    // both records
  std::vector<InputAtom> atoms[2];            // input and transformed, whole capacity
  bool atomsAllocated[2] = {false, false};
  ModelStateRecord modelState;
  // The pattern settings, which the data file reads with the structure.
  PowderSettingsRecord powderSettings;
  PrecessionSettingsRecord precessionSettings;
  PatternSettingsRecord patternSettings;
  std::vector<UnitCellAtom> unitCellAtoms;    // UnitCellAtomCapacity records
  bool unitCellAllocated = false;
  int32_t oldCellListedCount = 0;
  uint8_t moleculeImportFlag = 0;
  DataSetTable dataSets;
  char dataFilePath[sizeof ProgramState.DataFilePath];
  char dataFileName[sizeof ProgramState.DataFileName];
  uint8_t modifiedFlag = 0;
};

// Copies both structure records, the input and transformed atom arrays
// (contents, counts and capacities; the transformation's working array is not
// part of a structure and is left alone), every field of ModelState, the powder, precession and pattern
// settings, the unit-cell array, the data-set
// table with the import path, and the data file's path, name and modified flag.
ModelSnapshot TakeModelSnapshot();

// Puts everything of the snapshot back. An atom array whose room has not
// changed is refilled in place; one that has grown or been released, and the
// unit-cell array, are allocated afresh (the blocks in use are released). False, with the model left as it is, when
// memory for the arrays cannot be had.
bool RestoreModelSnapshot(const ModelSnapshot& snapshot);
