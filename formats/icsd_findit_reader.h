// The reader of ICSD FINDIT text exports: entries from a "*data for" line
// to "*end", labelled records (Coll Code, Chem Name, Min Name, Unit Cell,
// Space Group, Symmetry with its continuation lines), the atom table and
// the fixed-column anisotropic table.
#pragma once

#include <cstdint>

#include "formats/icsd_import.h"
#include "formats/reader_protocol.h"

// Reads the chosen entry of context.file (at its start) into context.header
// and the add steps; 1.
int32_t ReadIcsdFindit(ReaderContext& context, const IcsdEntryChoice& choice);
