// The reader of Protein Data Bank coordinate files (.pdb).
//
// Records are told apart by their first characters, in any case: HEADER
// gives the title (the entry's ID, a blank and the classification and date),
// CRYST1 the space-group symbol, SCALE1 to SCALE3 the fractionalisation
// matrix and vector (ScaleMatrix), and every ATOM and HETATM record one atom
// at its Cartesian position in angstrom. Of the atoms in alternate locations
// only those of the first location met are taken. The element comes from
// columns 77-78 when they hold an element symbol, else from the atom name.
// Lines are read up to 89 characters; the rest of a longer line is passed
// over.
#pragma once

#include <cstdint>
#include <string>

#include "formats/reader_protocol.h"

// Import type 15. With `fileName` null the import options and the file are
// asked for; with a name that file is read. 1 when the structure was built,
// 0 when the import was cancelled or failed (the model is put back).
int32_t ReadPdbFile(const char* fileName);

// The parse step of the reader protocol: clears ScaleMatrix, then reads
// context.file into context.header, ScaleMatrix and the input atoms. 0 when
// the file holds no atom record (after the message) or the atoms could not
// be stored.
int32_t ParsePdbFile(ReaderContext& context);

// The element symbol that the atom record `line` names ("C", "FE"; empty
// when it names none): columns 77-78 when they hold an element symbol, else
// the rules of the atom name in columns 13-16.
std::string PdbElementText(const char* line);
