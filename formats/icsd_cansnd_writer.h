// The writer of ICSD CAN/SND files (export format 7): one entry with the
// title as its name record, the cell with the symbol, the atom rows in the
// reader's columns and the anisotropic terms in its 12-column fields.
#pragma once

#include <cstdio>
#include <string>

// Asks for the file and writes structure CurrentSet.
void WriteIcsdCansndFile();

// The lines of the file, from record CurrentSet and its atoms (the export
// protocol has computed the reciprocal cell).
void WriteIcsdCansndLines(std::FILE* out);

// A term of an anisotropic row: the most digits that fit in the 11
// characters the reader reads of its field.
std::string CansndTerm(double value);
