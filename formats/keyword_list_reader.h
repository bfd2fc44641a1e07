// The reader of keyword atom-list files (".inp"), the crystal input of an
// XAFS program: a title line, a space line with the H-M symbol, the cell as
// pairs of a name, "=" and a value ("a    = 5.64 b = 5.64 c = 5.64",
// "alpha= 90 beta = 90 gamma = 90"), then after an "atom" line one atom per
// line (element, x, y, z, tag and the element text in parentheses) up to a
// line of five dashes. Lines beginning with "#" are comments; other lines
// are passed over.
#pragma once

#include <cstdint>

#include "formats/reader_protocol.h"

// Import type 20. With `fileName` null the import options and the file are
// asked for; with a name that file is read. 1 when the structure was built
// (also after "End of file or read error"), 0 when the import was cancelled
// or failed (the model is put back).
int32_t ImportKeywordListFile(const char* fileName);

// The parse step of the reader protocol: reads context.file into
// context.header and the input atoms. 0 only when an atom could not be
// added (after the memory message).
int32_t ReadKeywordListFile(ReaderContext& context);
