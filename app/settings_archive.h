// The settings archive: the settings kept in the configuration keys and in
// the RAVEZO file of the program folder.
#pragma once

// Reads the archive from the configuration; false when it holds none.
bool ReadArchiveConfig();
// Writes the archive into the configuration; true when it was written.
bool WriteArchiveConfig();
// Reads and writes the RAVEZO file of the program folder.
void ReadArchiveFile();
void WriteArchiveFile();
