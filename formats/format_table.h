// The table of file formats: one row per import or export format, holding
// everything the program knows of it. The start window's import list and the
// import-format names and extensions (factory defaults), the main window's
// Import and Export submenus, the import dispatcher, the writer dispatcher,
// and the export dialog's support text, symbol check and refinement note all
// read their part from here.
//
// A new format is one row in kProgramFormats (format_table.cpp) and its
// reader or writer in a file of its own.
#pragma once

#include <cstdint>
#include <vector>

// The entry of a reader: `fileName` null asks the user for the options and
// the file; 1 imported, 0 not.
using ImportReaderEntry = int32_t (*)(const char* fileName);

// The writer of an export format: asks for the file name and writes the
// structure selected by CurrentSet.
using ExportWriter = void (*)();

// A format's place in the start window's import list or in a submenu of the
// main window: its position, 0 at the top (-1 when the format is not offered
// there), and the menu item's id (unused for the start window's list).
struct FormatPlace {
  int32_t position;
  int32_t id;
};
constexpr FormatPlace kNotOffered{-1, 0};

// Flags of the export dialog: the dialog checks the space-group symbol, and
// the export command shows the refinement note before writing.
enum FormatFlag : uint32_t {
  kNoFlags = 0,
  kChecksSymbol = 1u << 0,
  kRefinementNote = 1u << 1,
};

struct FormatRow {
  int32_t code;             // import type and export format code (ProgramState.FormatCode)
  const char* name;         // import-format table name ("SHELX-93"), at most 15 characters
  const char* extension;    // default extension (".ins"): a point and up to three characters
  const char* listLabel;    // label in the start window's import list
  int32_t listPosition;     // position in that list, -1 when not listed
  const char* menuLabel;    // label of the Import and the Export submenu item
  FormatPlace importItem;   // Import submenu position and id
  FormatPlace exportItem;   // Export submenu position and id
  ImportReaderEntry reader; // null: DispatchImport gives 0 without any dialog
  ExportWriter writer;      // null: the Export item is greyed and does nothing
  const char* isoSupport;   // temperature-factor forms for the support text ("U/B");
  const char* anisoSupport; //   null for both: the format has no support text
  uint32_t flags;           // FormatFlag bits
};

// The rows in force: the program's, with what tests added or changed.
const std::vector<FormatRow>& FormatTable();

// The row of `code`, or null when no format has that code.
const FormatRow* FindFormat(int32_t code);

// Puts `row` into the table: it replaces the row of the same code, or is
// added at the end. Tests add formats of their own this way and take the
// program's table back with ResetFormatTable.
void AddFormatRow(const FormatRow& row);
void ResetFormatTable();

// One entry of the start window's list or of a submenu, in order.
struct FormatMenuEntry {
  int32_t id;
  const char* label;
  int32_t code;
};

// The start window's import list (ids 0), the Import submenu and the
// Export submenu, each sorted by position.
std::vector<FormatMenuEntry> ImportListEntries();
std::vector<FormatMenuEntry> ImportMenuEntries();
std::vector<FormatMenuEntry> ExportMenuEntries();

// The code of the Import or Export submenu item `id`, or -1 for no item.
int32_t ImportCodeOfMenuItem(int32_t id);
int32_t ExportCodeOfMenuItem(int32_t id);

// The writer of an export format code, or null while the format has none.
ExportWriter ExportWriterFor(int32_t code);
