// The writer of DBWS and LHPM control files: a starting ("dummy") file of
// one phase with the structure's title, symbol, atoms and cell, every
// refinement setting zero. Every value fills exactly the 8 columns of its
// F8.0 field, and the file goes on with zero cards to the end of the phase,
// so that it reads back through the DBWS and LHPM reader.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// `dbws` 1 writes DBWS (export format 4), 0 LHPM (export format 5): asks for
// the file and writes structure CurrentSet.
void WriteLhpmDbwsFile(int32_t dbws);

// The entries of the export table.
void WriteDbwsFile();
void WriteLhpmFile();

// The lines of the file, written to `out` from record CurrentSet and its
// atoms. Needs the reciprocal cell and the unit-cell atoms (the export
// protocol computes them).
void WriteLhpmDbwsLines(std::FILE* out, bool dbws);

// `value` in exactly eight columns with at most `decimals` decimals (fewer
// when it would not fit), so that an F8.0 field reads it back.
std::string EightColumns(double value, int decimals);
