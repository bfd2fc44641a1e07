// The reader of GSAS experiment files (.exp): 80-column records headed by a
// key such as "CRS1    PNAM". Each phase n of the file is described by the
// records whose key begins with "CRSn": its name, atom count, cell lengths
// and angles, atom records (position and occupancy, displacement, magnetic
// moment) and space-group symbol. With several phases the user chooses one.
#pragma once

#include <cstdint>

#include "formats/reader_protocol.h"

// Import type 12. With `fileName` null the import options and the file are
// asked for; with a name that file is read. 1 when the structure was built,
// 0 when the import was cancelled or failed (the model is put back).
int32_t ImportGsasFile(const char* fileName);

// The parse step of the reader protocol.
int32_t ReadGsasFile(ReaderContext& context);

// The cell vectors of a cell (lengths in angstrom, angles in radians) as
// rows, in axes with x along a and y in the a-b plane.
void GsasCartesianMatrix(const double cell[6], double m[3][3]);
