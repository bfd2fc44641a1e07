// The reader of XTLVIEW structure files: one or more entries, each ended by
// an "END" line. An entry holds a title, a line with "SPACE GROUP" and the
// symbol, the cell line with its symmetry mode, then for mode 0 the
// symmetry matrices and centring vectors, for a negative mode an origin
// shift and an axis transposition, and the atoms in ISO, ANISOB and ANISOU
// sections (a label line, then the line of its values). With several
// entries the user chooses one.
#pragma once

#include <cstdint>

#include "formats/reader_protocol.h"

// Import type 10. With `fileName` null the import options and the file are
// asked for; with a name that file is read. 1 when the structure was built,
// 0 when the import was cancelled (the model is put back).
int32_t ImportXtlviewFile(const char* fileName);

// The parse step of the reader protocol: finds the entries, lets the user
// choose one and reads it into context.header and the add steps. 0 when the
// user cancelled the choice or an atom could not be added.
int32_t ReadXtlviewFile(ReaderContext& context);
