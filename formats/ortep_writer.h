// The writer of ORTEP input files: title, cell, one symmetry card per
// distinct operator of the whole group (the operator lines with their
// centring and inverted copies, each once) and two cards per atom. Every
// value fits the columns of its card field.
#pragma once

#include <cstdio>

// Export format 9: asks for the file and writes structure CurrentSet.
void WriteOrtepFile();

// The cards, written to `out` from record CurrentSet and its atoms. Needs
// the reciprocal cell (the export protocol computes it).
void WriteOrtepLines(std::FILE* out);
