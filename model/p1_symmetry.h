// The settings of space group P1 in a structure record, written once for the
// new structure, the symmetry choice and the imports.
#pragma once

struct StructureRecord;

// The identity line as New and the symmetry choice write it; imports write
// "X,Y,Z; ", as their own lines end.
constexpr const char* kP1IdentityLine = "X,Y,Z;";

// The record in P1: H-M symbol "P1", point group C1 / 1, a P lattice without
// a centre at the origin, space-group symmetry, and `identityLine` as its one
// operator line (the other lines cleared), not yet built.
void SetP1Symmetry(StructureRecord& s, const char* identityLine = kP1IdentityLine);

// The symbols of P1 in the record: H-M "P1", Hall "P 1", number "1",
// ITNumber 1.
void SetP1Symbols(StructureRecord& s);
