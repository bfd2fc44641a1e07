// The program's own data file (.kxo): the input structure (title, cell,
// symmetry, the input atoms with their site occupants), the symmetry of both
// structure records, the transformation and the pattern settings, one keyword
// line per record of values. The transformed atoms and cell are not kept.
//
// The FLG1 line carries ModelState.TempFactorContent and InputAnisoKind as
// the numbers FinishImport gives them (model/import_build.h): content 0 no
// temperature factors, 1 isotropic only, 2 anisotropic only, 3 both; kind
// 0 none, 1 U, 2 beta. They are written and read back unchanged, as are the
// further content codes that the writers' block rules know.
#pragma once

#include <cstdint>
#include <cstdio>

// Writes the model to ProgramState.DataFilePath. "File open for write failed"
// when the file cannot be made, "File write failed" when the lines could not
// all be written. True when the whole file was written.
bool WriteDataFile();

// Writes the lines of the data file to the open `file` in the C numeric
// locale. False when the stream reports a write error.
bool WriteDataFileTo(std::FILE* file);

// Reads the data file at `path` into the model: 1 read, 0 failed (the failure
// has been reported and the model is as it was before the call).
int32_t rdfile(const char* path);

// The reading of rdfile from the open `file`, which is left open. Same
// result, messages and restoring as rdfile.
int32_t ReadDataFileFrom(std::FILE* file);

// The Open command's file step: asks for a data file and reads it. True when
// a file was chosen and read; false when cancelled or failed, with the
// structure, the data file's path and name and the modified flag as they were.
bool OpenDataFile();
