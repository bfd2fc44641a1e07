// The reader of QUILM structure files (.str), the structure files of the
// drawing program. Two variants, told apart by the first line: "QMUNIV2"
// files hold one keyword record per line; other "QMUNIV" files are one long
// stream of numbers whose layout depends on the file's version and on counts
// stored early in it. Only what describes the crystal is kept (title, cell,
// symmetry, atoms with their drawing attributes, temperature factors and
// vectors); every other number is read and passed over in its place.
#pragma once

#include <cstdint>
#include <cstdio>

#include "formats/reader_protocol.h"
#include "model/import_build.h"

// Import type 16. With `fileName` null the import options and the file are
// asked for; with a name that file is read. 1 when the structure was built,
// 0 when the import was cancelled or the file refused (the model is put back).
int32_t ImportQuilmFile(const char* fileName);

// The parse step of the reader protocol: the first line, then either variant.
int32_t ReadQuilmFile(ReaderContext& context);

// The keyword variant, from the line after "QMUNIV2" to the end of `file`,
// into `header` and the add steps. False after "File read error: ..." (the
// message is shown).
bool ReadQuilmKeywordFile(std::FILE* file, ImportHeader& header);

// A colour value of the file (16 bits, maybe negative) as 8 bits.
int32_t QuilmColour8(int32_t value);
