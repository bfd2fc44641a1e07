// Writing the free-form structure file (".inp") that the free-form reader
// reads back: title, cell, symbol, Hall symbol or operators and lattice, a
// FIELDS line, and one line per atom with its temperature factor after it.
#pragma once

#include <cstdio>
#include <string>

// Writer of export format 0: asks for the file name and writes the
// structure selected by CurrentSet. A structure without atoms is refused
// first with kFreeFormNoAtomsRefusal (the free-form reader takes no file
// without atoms), and nothing is written.
void WriteFreeFormFile();

extern const char* const kFreeFormNoAtomsRefusal;

// The lines of the file, written to `out` (the model is left as it was).
void WriteFreeFormStream(std::FILE* out);

// The H-M symbol as the file carries it: the first alternative of a table
// label ("P_21/c = P_1_21/c_1" gives "P 21/c"), with its setting suffix.
std::string FreeFormSymbol(const char* hmSymbol, std::size_t size);
