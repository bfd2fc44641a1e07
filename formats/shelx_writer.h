// The writer of SHELX instruction files: title, cell, lattice type, the
// symmetry operators without the identity, an optional SFAC line and one
// line per site occupant with its site occupation factor and temperature
// factor.
#pragma once

#include <cstdint>
#include <cstdio>

// Export format 2: asks for the file and writes structure CurrentSet.
void WriteShelxFile();

// The lines of the file, written to `out` from record CurrentSet and its
// atoms. Needs the reciprocal cell and the unit-cell atoms (the export
// protocol computes them).
void WriteShelxLines(std::FILE* out);

// The LATT number of a lattice centring (1..7 P A B C F I R) and centre
// option: 1 P, 2 I, 3 R, 4 F, 5 A, 6 B, 7 C, negative for an acentric
// structure.
int32_t ShelxLatticeType(int32_t centring, int32_t centreOption);

// The messages of the structures a SHELX file cannot hold.
extern const char* const kShelxCartesianRefusal;
extern const char* const kShelxNoAtomsRefusal;

// Why structure `set` cannot be written as SHELX (one of the two messages
// above: a structure on Cartesian axes, or one without atoms), or null.
const char* ShelxRefusal(int32_t set);
