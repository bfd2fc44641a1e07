// Import of CIF and mmCIF files (import type 3): one data block's cell,
// symmetry symbols and operators, the atoms of the _atom_site loop, their
// anisotropic temperature factors, the fractionalisation matrix of mmCIF
// files, crystal faces and residue data.
#pragma once

#include <cstdint>
#include <string_view>

#include "formats/reader_protocol.h"

// Reader entry of import type 3. With `fileName` null the user is asked for
// the import options and the file. 1 when the data went to FinishImport,
// 0 otherwise (cancelled, no data block, or a malformed file, which is
// reported; the model is then as it was before).
int32_t ImportCifFile(const char* fileName);

// The parse step of the reader on the open file of `context`.
int32_t ParseCifImport(ReaderContext& context);

// The text up to its first '(' read as a number, so that a standard
// uncertainty in brackets is dropped; 0 for a text that is not a number.
double RealBeforeBracket(std::string_view text);
int32_t IntBeforeBracket(std::string_view text);
