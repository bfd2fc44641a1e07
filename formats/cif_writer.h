// Export of the structure selected by CurrentSet as a small CIF (export
// format 3): one data block with the symmetry, the cell, the atom loop and,
// when wanted, the anisotropic loop.
#pragma once

#include <cstdio>
#include <string>

#include "formats/writer_protocol.h"

// The export command's writer: asks for the file name ("Write a CIF File")
// and writes it. The structure in memory is left as it was.
void WriteCifFile();

// The steps of the writer and its core, which writes the block to `out`.
WriterSteps CifWriterSteps();
void WriteCifCore(std::FILE* out);

// The H-M symbol as a CIF value: one alternative of a table label with
// blanks for underscores, and the setting after " :".
std::string CifHMSymbol(const char* recordSymbol);

// A number with the digits it has: the fewest decimals (five to eight)
// that give the same value back, or else five significant digits within
// five to eight decimals (0.0028333 for 0.0028333333333333335).
std::string CifNumber(double value);
