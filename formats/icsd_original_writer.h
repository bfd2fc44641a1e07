// The writer of ICSD "Original" files (export format 8): one entry with the
// title, cell, symbol (and the operators of custom symmetry), one atom row
// per site occupant, the anisotropic block ended by an RVAL record and the
// isotropic values as "B=" or "U=" rows.
#pragma once

#include <cstdio>

// Asks for the file and writes structure CurrentSet.
void WriteIcsdOriginalFile();

// The lines of the file, from record CurrentSet and its atoms (the export
// protocol has computed the reciprocal cell).
void WriteIcsdOriginalLines(std::FILE* out);
