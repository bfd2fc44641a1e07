// The reader of DORMEK structure files (.DMK): a title line, then records
// of four-letter keywords in any order. VERS marks the file as a DORMEK
// file; FLG2, SYM1, SSTR, INTN, HALL, OPER and CFTT give the symmetry, CELL
// the cell (angles in radians), LATT the molecule-drawing integers and ATOM
// one atom each. Other records and lines are passed over.
#pragma once

#include <cstdint>

#include "formats/reader_protocol.h"

// Import type 18. With `fileName` null the import options and the file are
// asked for; with a name that file is read. 1 when the structure was built,
// 0 when the import was cancelled or failed (the model is put back).
int32_t ImportDormekFile(const char* fileName);

// The parse step of the reader protocol: reads context.file into
// context.header and the add steps. 0 after a read error or for a file
// without a VERS record (after the message).
int32_t ReadDormekFile(ReaderContext& context);
