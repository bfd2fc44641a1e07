// The lattice centring codes of a structure record (LatticeCentring) and
// their letters: 1..7 P A B C F I R, 8 S, 9 T.
#pragma once

#include <cstdint>

// The code of an upper-case centring letter, or 0 for any other character.
int32_t CentringCodeFromLetter(char letter);

// The letter of a code 1..9, or '\0' for any other code.
char CentringLetterFromCode(int32_t code);

// Whether the code is one of the seven lattices P A B C F I R.
inline bool IsBasicCentringCode(int32_t code) { return code >= 1 && code <= 7; }

// The centring translations of a code, the zero translation first; any code
// outside 2..9 has the zero translation only.
struct CentringTranslations {
  int count;
  double t[4][3];
};
CentringTranslations CentringTranslationsOf(int32_t code);
