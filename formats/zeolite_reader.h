// The reader of zeolite framework data sheets saved as text: a title line,
// "Material name:" lines, a "Crystal data:" line with the H-M symbol and
// the space-group number, the cell edges and the cell angles on the two
// lines after it, and after an "Atomic coordinates" heading one row per
// site (label, type, x, y, z, occupancy, isotropic B). The structure starts
// as triclinic P-1 and takes what the sheet gives.
#pragma once

#include <cstdint>

#include "formats/reader_protocol.h"

// Import type 22 (offered only in the start window's list). With
// `fileName` null the import options and the file are asked for; with a
// name that file is read. 1 when the structure was finished (also after a
// read message), 0 when the import was cancelled or failed.
int32_t ImportZeoliteSheet(const char* fileName);

// The parse step of the reader protocol: reads context.file into
// context.header and the input atoms. 0 only when an atom could not be
// added (after the memory message).
int32_t ReadZeoliteSheet(ReaderContext& context);
