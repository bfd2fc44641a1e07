// The Z-matrix files: the .zmt file that the editor writes and reads, and
// the "ZMAT.ATD" report of the Z-matrix and its converted atoms.
#pragma once

#include <cstdio>
#include <string>

#include "transform/zmatrix.h"

// Writes the store's elements and orientation as a .zmt file.
void WriteZmatrixStream(std::FILE* file, const ZmatrixStoreRecord& store);

// Reads a .zmt file into the store: both arrays are replaced by new ones of
// room for every line of the file (at least 10), element lines up to the
// "ORIENTATION DATA" line, then up to three triples O, V, P. An orientation
// section that is missing or cut short leaves the rest of the orientation as
// it was. Returns false, with the store untouched, when the memory runs out.
bool ReadZmatrixStream(std::FILE* file, ZmatrixStoreRecord& store);

// Writes the report of the store's elements and converted atoms.
void WriteZmatAtdStream(std::FILE* file, const ZmatrixStoreRecord& store);

// "Write": asks for a .zmt file and writes the store into it. False when the
// choice was cancelled or the file could not be opened ("File open failed",
// caption "Error").
bool WriteZmatrixFile();

// "Read": asks for a .zmt file and reads it into the store. False when the
// choice was cancelled or the file could not be opened.
bool ReadZmatrixFile();

// Converts the store and writes "ZMAT.ATD" in the program folder; its path
// goes to `path`. False when the Z-matrix is refused or the file cannot be
// opened ("Error opening ZMAT.ATD file", caption "Error").
bool WriteZmatAtdFile(std::string& path);
