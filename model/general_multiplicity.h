// The general multiplicity of a structure: how many distinct operators its
// operator lines make together with the inversion through the origin and
// the lattice centring. The refinement formats store each site occupation
// factor as the site's multiplicity in the cell times its occupancy over
// this number; the writers multiply by it and the import divides it out
// again, both through GeneralMultiplicity.
#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <vector>

#include "model/sg_seitz.h"

// One operator as a comparable key: its rotation part (row by row) and its
// translation in twelfths, brought into 0 to 11.
using OperatorKey = std::array<int, 12>;
OperatorKey KeyOfOperator(const SeitzMx& op);

// Adds to `into` the keys of `op` moved by every translation of lattice
// centring `centring` (1 P, 2 A, 3 B, 4 C, 5 F, 6 I, 7 R; any other code P)
// and, when `centric`, of its inverses too. Returns the keys that were not
// in `into` before, in the order they were made.
std::vector<OperatorKey> AddCentredCopies(const SeitzMx& op, int32_t centring, bool centric,
                                          std::set<OperatorKey>& into);

// The general multiplicity of record `set`: the number of distinct
// operators that its operator lines give together with the inversion
// through the origin (CentreOption 0) and the lattice centring. For a list
// that holds one line per coset this is the number of lines, doubled for a
// centre at the origin, doubled again for A, B, C or I, tripled for R and
// quadrupled for F; a full list that already holds the centring copies is
// not counted twice. Lines that cannot be read as operators fall back to the
// plain count. At least 1.
int32_t GeneralMultiplicity(int32_t set);
