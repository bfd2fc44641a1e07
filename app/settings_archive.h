// The settings archive: the settings that outlive a run, kept as one fixed
// sequence of lines in two stores with the same line contents.
//
//  - the configuration keys "ravezo/beginningscrptr" and "ravezo/line01" to
//    "ravezo/line34" (the keyword list in the chunk keys "ravezo/line04_<n>")
//    of AppConfig: read at start-up, written at exit;
//  - the text file RAVEZO in ProgramState.ProgramFolder: read at start-up when
//    the configuration holds no archive, and read or written on request.
//
// The archive holds the data folder, the default import extensions, the
// SHELX instruction keywords, the export, bond, transformation, pattern and
// output settings, the two fonts, the window geometries, the page margins,
// the last import-menu position and, in the configuration only, the HKL
// column order and the number of decimals. No structure data.
//
// Numbers are written and read in the C form whatever the locale. Reading
// never changes a setting that the store does not hold; every failure is
// reported through the user seam.
#pragma once

// Reads the archive from the configuration. False, silently and with nothing
// changed, when the configuration holds no archive; otherwise reads every
// line it finds (a missing or unreadable line keeps its settings), reports
// more than ten missing or more than ten unreadable lines, and returns true.
bool ReadArchiveConfig();

// Writes the archive to the configuration. False after "Error writing
// RAVEZO part of Config file" when a key cannot be written (the keys written
// before it stay).
bool WriteArchiveConfig();

// Reads the RAVEZO file. A missing file gives "Failed to open RAVEZO file";
// a short or malformed file gives "Error reading RAVEZO file, line: <nn> "
// and keeps the values read before the bad line.
void ReadArchiveFile();

// Writes the RAVEZO file; reports a file that cannot be opened or written.
void WriteArchiveFile();
