// The reader of SHELX instruction files (.ins, .res).
//
// Lines are read up to 127 characters (the rest of a longer line is passed
// over). A line that ends with '=' continues on the next one; '!' starts a
// comment. A "+name" line reads the named file in its place, up to four
// include files deep; the name is taken relative to the folder of the file
// that names it, and only regular files are read. Free-variable codes of the
// coordinates, occupancies and U terms are decoded with the FVAR values read
// before the atom. A line that is neither an instruction nor an atom brings
// the question whether its word is to join the instructions passed over.
#pragma once

#include <cstdint>

#include "formats/reader_protocol.h"

// Import type 2. With `fileName` null the import options and the file are
// asked for; with a name that file is read. 1 when the structure was built,
// 0 when the import was cancelled or failed (the model is put back).
int32_t ImportShelxFile(const char* fileName);

// The parse step of the reader protocol: reads context.file into
// context.header and the add steps. 0 when the user aborted the input.
int32_t ReadShelxFile(ReaderContext& context);
