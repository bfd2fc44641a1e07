// The reader of ORTEP input files (import type 9): a title card, a cell
// card (angles in degrees or as cosines), one symmetry card per operator
// (the listed operators stay the structure's symmetry) and two cards per
// atom, read with ORTEP's FORMATs. A flag in column 1 ends the symmetry
// cards and the atoms.
#pragma once

#include <cstdint>

#include "formats/reader_protocol.h"

// With `fileName` null the import options and the file are asked for; with
// a name that file is read. 1 when the structure was built, 0 when the
// import was cancelled or failed (the model is put back).
int32_t ImportOrtepFile(const char* fileName);

// The parse step of the reader protocol.
int32_t ReadOrtepFile(ReaderContext& context);
