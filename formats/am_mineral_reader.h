// The reader of text saved from the American Mineralogist crystal-structure
// database. A file holds one or more entries: reference lines (the first is
// the title), a cell line of six numbers and the space-group symbol, an
// origin-offset line when the symbol begins with "*", a column header line
// beginning with "atom" whose names ("x", "occ", "Uiso", "U(1,1)" ...) place
// the columns, and one row per atom up to an empty line or one beginning
// with "<". With several entries the user chooses one.
#pragma once

#include <cstdint>

#include "formats/reader_protocol.h"

// Import type 13. With `fileName` null the import options and the file are
// asked for; with a name that file is read. 1 when the entry was imported,
// 0 when the import was cancelled or failed (the model is put back).
int32_t ImportAmMineralFile(const char* fileName);

// The parse step of the reader protocol: finds the entries, lets the user
// choose one and reads it into context.header and the input atoms. 0 after
// a message, or when the user cancelled the choice.
int32_t ReadAmMineralFile(ReaderContext& context);
