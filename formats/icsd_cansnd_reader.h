// The reader of ICSD CAN/SND files: entries that start with an "ID:" record
// and end with a line of dashes, records tagged "NA:", "MN:", "CE:" and
// "AT COORDS:", atom rows in fixed columns and an anisotropic block whose
// rows are found by their label.
#pragma once

#include <cstdint>

#include "formats/icsd_import.h"
#include "formats/reader_protocol.h"

// Reads the chosen entry of context.file (at its start) into context.header
// and the add steps, the cell completed by its crystal system; 1.
int32_t ReadIcsdCansnd(ReaderContext& context, const IcsdEntryChoice& choice);
