// The reader of ICSD "Original" files: entries that start with a
// "**** COLLECTION CODE" record, atoms in a block under an "At" heading,
// anisotropic terms under an "Atom" heading and isotropic values as "B=" or
// "U=" rows, every temperature factor found by element and atom number.
#pragma once

#include <cstdint>

#include "formats/icsd_import.h"
#include "formats/reader_protocol.h"

// Reads the chosen entry of context.file (at its start) into context.header
// and the add steps; 1.
int32_t ReadIcsdOriginal(ReaderContext& context, const IcsdEntryChoice& choice);
