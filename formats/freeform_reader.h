// The free-form structure file (".inp"): a few keyword header lines (TITL,
// CELL, SPGP, HALL, SYMM, LATT, FORM, FACTOR), then one line per atom whose
// columns a FIELDS line declares, DEFAULT lines with drawing attributes, and
// a temperature-factor or vector line after each atom line when FIELDS asks
// for one.
#pragma once

#include <cstdint>

#include "model/import_build.h"

// Reader of import type 0. With `fileName` null (always from the import
// dispatcher) the user is asked for the options and the file; with a name
// that file is read. 1 imported; 0 cancelled or failed, with the structure
// the user had left as it was.
int32_t ImportFreeFormFile(const char* fileName);

// Reads the open ImportFile into `header` and the input atoms, to its end
// or to a Cancel in one of the reader's questions. 1 when atoms were read
// and the structure is to be finished; 0 when the file gave no atom (after
// the message that says why, unless the user cancelled).
int32_t ReadFreeFormFile(ImportHeader& header);
