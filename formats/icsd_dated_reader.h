// The reader of ICSD dated files: RETRIEVE-like entries whose header
// carries a "DATE=" stamp, with fixed-column atom rows in a PARM block, an
// anisotropic block nested in it under an "Atom" heading and isotropic
// values after an RVAL record.
#pragma once

#include <cstdint>

#include "formats/icsd_import.h"
#include "formats/reader_protocol.h"

// Reads the chosen entry of context.file (at its start) into context.header
// and the add steps; 1.
int32_t ReadIcsdDated(ReaderContext& context, const IcsdEntryChoice& choice);
