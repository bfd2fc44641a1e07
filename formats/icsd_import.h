// The one reader of the ICSD import types (RETRIEVE, CAN/SND, Original and
// FINDIT): whichever the user picks, the layout is told from the entry
// headers of the file. The entries are listed by collection code and short
// name, the user chooses one when there are several, and the reader of the
// layout found last reads it. Entries are chosen by their place in the
// file: equal collection codes (files written by this program all carry
// 00001) still tell their entries apart.
#pragma once

#include <cstdint>

#include "formats/reader_protocol.h"

// Import types 6, 7, 8 and 19. With `fileName` null the import options and
// the file are asked for (the type decides the dialog's texts); with a name
// that file is read. 1 when a structure was read, 0 when the import was
// cancelled or failed (the model is put back).
int32_t ImportIcsdFile(const char* fileName, int32_t code);

// The reader entries of the four import types.
int32_t ImportIcsdRetrieveFile(const char* fileName);
int32_t ImportIcsdCansndFile(const char* fileName);
int32_t ImportIcsdOriginalFile(const char* fileName);
int32_t ImportIcsdFinditFile(const char* fileName);

// The parse step: lists the entries, has one chosen and reads it into
// context.header and the add steps. 0 when no entry header was found or the
// chooser was cancelled.
int32_t ReadIcsdFile(ReaderContext& context);

// Which entry a layout's reader reads: with `chosen` the position-th entry
// header of the file (1-based, every listed header counted), else the file
// from its start.
struct IcsdEntryChoice {
  bool chosen = false;
  int32_t position = 0;
};
