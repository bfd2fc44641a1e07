// The reader of ICSD RETRIEVE files: records with a keyword of up to four
// letters in the second column (COL, NAME, MINR, CELL, SGR, SYM, PARM, TF,
// ITF); the atom and anisotropic rows continue their PARM and TF records
// with five leading blanks.
#pragma once

#include <cstdint>

#include "formats/icsd_import.h"
#include "formats/reader_protocol.h"

// Reads the chosen entry of context.file (at its start) into context.header
// and the add steps; 1, also for an entry without atoms.
int32_t ReadIcsdRetrieve(ReaderContext& context, const IcsdEntryChoice& choice);
