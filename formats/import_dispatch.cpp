/*
 * Finds, replaces and runs the reader kept in the format table row of an import code.
 */
#include "formats/import_dispatch.h"

void ResetImportReaders() { ResetFormatTable(); }

void SetImportReader(int32_t code, ImportReaderEntry entry) {
  FormatRow row{};
  if (const FormatRow* old = FindFormat(code)) {
    // Starting from the old row keeps its name, list position and menu items when just the reader
    // changes.
    row = *old;
  } else {
    row.code = code;
    row.listPosition = -1;
    row.importItem = kNotOffered;
    row.exportItem = kNotOffered;
  }
  row.reader = entry;
  AddFormatRow(row);
}

ImportReaderEntry GetImportReader(int32_t code) {
  const FormatRow* row = FindFormat(code);
  return row ? row->reader : nullptr;
}

int32_t DispatchImport(int32_t code) {
  ImportReaderEntry entry = GetImportReader(code);
  return entry ? entry(nullptr) : 0;
}
