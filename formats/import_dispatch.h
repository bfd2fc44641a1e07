// Running the reader of an import type code.
#pragma once

#include <cstdint>

// The entry of a reader: `fileName` null asks the user for the options and
// the file; 1 imported, 0 not.
using ImportReaderEntry = int32_t (*)(const char* fileName);

// Runs the reader of `code` without a file, so that it asks for one.
// 1 imported, 0 not; codes without a reader return 0 without any dialog.
int32_t DispatchImport(int32_t code);

// The reader table, codes 0 to 26. Tests put readers of their own in and
// take the program's back with ResetImportReaders.
void SetImportReader(int32_t code, ImportReaderEntry entry);
ImportReaderEntry GetImportReader(int32_t code);
void ResetImportReaders();
