// The reader of WIEN2k struct files (.struct).
//
// A fixed-column text file: the title; the lattice type, the number of
// inequivalent atoms and the space group; a calculation-mode line; the cell
// in bohr; one block per inequivalent atom (its ATOM line with the first
// position, the MULT line and the further positions, the name line with the
// nuclear charge, three lines of the local rotation matrix); and the
// symmetry operations, each three rows of integers with a translation and a
// line with its number. Blank lines and lines beginning with '!' are passed
// over (all but the title line).
#pragma once

#include <cstdint>
#include <string>

#include "formats/reader_protocol.h"

// Angstrom per bohr.
constexpr double kAngstromPerBohr = 0.529177208;

// Import type 21. With `fileName` null the import options and the file are
// asked for; with a name that file is read. 1 when the structure was built,
// 0 when the import was cancelled or failed (the model is put back).
int32_t ImportWien2kFile(const char* fileName);

// The parse step of the reader protocol: reads context.file into
// context.header, the input atoms and the operator lines. 0 after "Error
// reading file - line: %f" when a line is missing (or the cell line holds no
// cell).
int32_t ParseWien2kFile(ReaderContext& context);

// The operator text of one symmetry operation from its three rows ("1/2-y"
// for the row " 0-1 0 0.5000000").
std::string Wien2kOperatorText(const char* const rows[3]);
