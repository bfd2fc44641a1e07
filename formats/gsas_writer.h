// The writer of GSAS experiment files (.exp): one structure as phase 1 of a
// minimal experiment file, with its name, cell, atom records (position and
// occupancy, isotropic or anisotropic U, magnetic moment) and H-M symbol.
#pragma once

#include <cstdio>

// Export format 12: asks for the file and writes structure CurrentSet.
void WriteGsasFile();

// The lines of the file, written to `out` from record CurrentSet and its
// atoms. Needs the reciprocal cell and the unit-cell atoms (the export
// protocol computes them).
void WriteGsasLines(std::FILE* out);
