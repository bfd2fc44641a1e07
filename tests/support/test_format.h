// A format the program does not have, for the tests that add one to the
// format table: its row and its reader and writer.
#pragma once

#include <cstdint>

#include "formats/format_table.h"

namespace kxtest {

constexpr int32_t kNewFormatCode = 30;
constexpr const char* kNewFormatName = "TestFormat";
constexpr int32_t kNewImportItemId = 18848;
constexpr int32_t kNewExportItemId = 18883;

// The row: table name "TestFormat", extension ".tfz", "Test format" at the
// end of the start window's list, "TEST FORMAT" at the end of both submenus,
// support "U/B" and "beta", the refinement note.
FormatRow NewFormatRow();

// The reader of the format through the reader protocol: a "cell a b c al be
// ga" line and "atom <label> x y z" lines, symmetry P1. Counts its runs.
int32_t ImportNewFormatFile(const char* fileName);
extern int NewFormatImports;

// The writer: counts its runs and writes nothing.
void WriteNewFormatFile();
extern int NewFormatWrites;

}  // namespace kxtest
