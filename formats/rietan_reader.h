// The reader of RIETAN structure files (.xyz): a title, a contents section
// closed by "ENDCON1", a counted block of atom lines (label in columns 1 to
// 9, then occupancy, x, y, z and either an isotropic B or six U terms), a
// cell given by its edges and the cosines of its angles, and every operator
// of the cell as rows of translations and axis codes, each written twice,
// up to "ENDSYM". The file's operators are kept as custom symmetry.
#pragma once

#include <cstdint>

#include "formats/reader_protocol.h"

// Import type 11. With `fileName` null the import options and the file are
// asked for; with a name that file is read. 1 when the structure was built,
// 0 when the import was cancelled or failed (the model is put back).
int32_t ImportRietanFile(const char* fileName);

// The parse step of the reader protocol: reads context.file into
// context.header and the add steps. 0 when the file is refused (after the
// message).
int32_t ReadRietanFile(ReaderContext& context);

// One 15-character field of an operator row: the translation in its first
// 11 characters and two axis codes of 2 characters each. Fills row `row` of
// the 3x4 matrix `m` (coefficients of x, y, z, then the translation).
void ReadRietanOperatorField(const char* field, double m[3][4], int row);
