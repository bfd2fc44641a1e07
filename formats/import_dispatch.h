// Running the reader of an import type code: the reader column of the
// format table (formats/format_table.h).
#pragma once

#include <cstdint>

#include "formats/format_table.h"

// Runs the reader of `code` without a file, so that it asks for one.
// 1 imported, 0 not; codes without a reader return 0 without any dialog.
int32_t DispatchImport(int32_t code);

// The reader of a code in the format table. Tests put readers of their own
// in (a code without a row gets a row with only the reader) and take the
// program's table back with ResetImportReaders (= ResetFormatTable).
void SetImportReader(int32_t code, ImportReaderEntry entry);
ImportReaderEntry GetImportReader(int32_t code);
void ResetImportReaders();
