// Hall symbols: reading one into an operator list, and writing the Hall
// symbol of a completed space-group record.
#pragma once

#include "model/sg_seitz.h"

struct HallTranslationSymbol {
  char Symbol;
  int Vector[3];  // twelfths
};
constexpr int kHallTranslationCount = 8;
// n a b c d u v w, in this order.
extern const HallTranslationSymbol HallTranslationSymbols[kHallTranslationCount];

// Reads a Hall symbol into a freshly reset record and returns the number of
// characters read; failure is told by SgLastError only. Stores the lattice
// letter (and, when valid, the centring code 1..9 for P A B C F I R S T) in
// the current structure record as soon as it is read.
int ReadHallSymbol(const char* hallSymbol, SpaceGroupRecord& sg);

// Writes the Hall symbol of a completed record with its generators, relative
// to the record's origin shift. 1 done, 0 a generator's translation cannot be
// written with this shift, -1 error.
int BuildHSym(SpaceGroupRecord& sg);
