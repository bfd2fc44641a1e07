// The writer of FullProf phase blocks (.pcr): the phase data of one
// structure from its name on (flags, space group, symmetry operators, atom
// lines with moments and anisotropic terms, the profile lines with the
// cell), for pasting into a control file.
#pragma once

#include <cstdio>

// Export format 14: asks for the file and writes structure CurrentSet.
void WriteFullprofFile();

// The lines of the block, written to `out` from record CurrentSet and its
// atoms. Needs the reciprocal cell and the unit-cell atoms (the export
// protocol computes them).
void WriteFullprofLines(std::FILE* out);
