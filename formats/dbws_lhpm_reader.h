// The reader of DBWS and LHPM Rietveld control files (import types 4 and
// 5): fixed-column cards read with the FORMATs of the programs' manuals.
// Everything before the phases is walked and dropped; of the phases (at
// most 10) the user chooses one, whose name becomes the title and whose
// space-group symbol, atoms and cell are taken. Atom cards come in the
// current layout (label, number, type) or the old one (label, type).
//
// A card that cannot be read ends the import with "Error reading file -
// line: n" (the card's number in the manuals); for DBWS the user is first
// asked once whether to read the file again in the old (9002) layout.
#pragma once

#include <cstdint>

#include "formats/reader_protocol.h"

// `lhpm` 0 reads DBWS, 1 LHPM. With `fileName` null the import options and
// the file are asked for; with a name that file is read. 1 when the
// structure was built, 0 when the import was cancelled or failed (the
// model is put back).
int32_t ImportDbwsLhpmFile(int32_t lhpm, const char* fileName);

// The entries of the reader table.
int32_t ImportDbwsFile(const char* fileName);
int32_t ImportLhpmFile(const char* fileName);

// The parse step of the reader protocol.
int32_t ReadDbwsLhpmFile(ReaderContext& context, bool lhpm);
