// The writer of RIETAN structure files (.xyz): the title, the atom lines of
// every site occupant (site occupation factor, position, and an isotropic B
// or six U terms), the cell by its edges and the cosines of its angles, and
// every distinct operator of the cell, lattice translations and the
// inversion included, as rows of translations and axis codes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// Export format 11: asks for the file and writes structure CurrentSet. An
// operator that a RIETAN row cannot hold ends the export with a message,
// before any file is chosen.
void WriteRietanFile();

// The lines of the file, written to `out` from record CurrentSet and its
// atoms. Needs the reciprocal cell and the unit-cell atoms (the export
// protocol computes them).
void WriteRietanLines(std::FILE* out);

// The first operator of record `set` (in the order the file would hold
// them) that a row of axis codes cannot express: a row with more than two
// axes, or a coefficient other than +1 and -1. Empty when every operator
// can be written; else the operator's text.
std::string UnwritableRietanOperator(int32_t set);
