// The reader of CCDC FDAT files (import type 1): entries opened by a "#"
// record, each with its cell, text, symmetry, radius and atom records in
// fixed columns. The entries are listed (each label a blank and the
// reference code) and the one chosen, by its place in the list, is read:
// its reference code is the title, its operators come as matrices and its
// atom coordinates as integers in units of 10^-5. Connectivity is not read.
#pragma once

#include <cstdint>

#include "formats/reader_protocol.h"

// With `fileName` null the import options and the file are asked for; with
// a name that file is read. 1 when the structure was built, 0 when the
// import was cancelled or failed (the model is put back).
int32_t ImportFdatFile(const char* fileName);

// The parse step of the reader protocol.
int32_t ReadFdatFile(ReaderContext& context);

// The crystal system (ImportHeader.CrystalSystem) and rhombohedral value of
// an FDAT crystal-system code and space-group symbol.
void FdatCrystalSystem(int32_t code, const char* symbol, int32_t& system, int32_t& rhombohedral);
