// The reader of FullProf control files (.pcr): a title, the control values,
// the pattern and instrument lines (passed over), and up to eight phases,
// each with its name, flags, space-group symbol, symmetry operators, atom
// lines in the layout its atom format code gives (moments and anisotropic
// terms included) and profile lines with its cell. The file is walked
// twice: the first pass collects the phase names and cells, the second
// takes the atoms of the phase chosen.
#pragma once

#include <cstdint>

#include "formats/reader_protocol.h"

// Import type 14. With `fileName` null the import options and the file are
// asked for; with a name that file is read. 1 when the structure was built,
// 0 when the import was cancelled or failed (the model is put back).
int32_t ImportFullprofFile(const char* fileName);

// The parse step of the reader protocol.
int32_t ReadFullprofFile(ReaderContext& context);
