/*
 * Translates centring letters and codes through the order of one string, and gives the lattice
 * translations for a code.
 */
#include "model/lattice_centring.h"

#include <cstring>

namespace {

constexpr char kCentringLetters[] = "PABCFIRST";

}  // namespace

int32_t CentringCodeFromLetter(char letter) {
  // strchr also finds the terminating null, which would give 9 + 1 = 10 instead of 0.
  if (letter == '\0') return 0;
  const char* found = std::strchr(kCentringLetters, letter);
  return found ? static_cast<int32_t>(found - kCentringLetters) + 1 : 0;
}

char CentringLetterFromCode(int32_t code) {
  return code >= 1 && code <= 9 ? kCentringLetters[code - 1] : '\0';
}

CentringTranslations CentringTranslationsOf(int32_t code) {
  const double h = 0.5, t1 = 1.0 / 3.0, t2 = 2.0 / 3.0;
  switch (code) {
    case 2: return {2, {{0, 0, 0}, {0, h, h}}};
    case 3: return {2, {{0, 0, 0}, {h, 0, h}}};
    case 4: return {2, {{0, 0, 0}, {h, h, 0}}};
    case 5: return {4, {{0, 0, 0}, {0, h, h}, {h, 0, h}, {h, h, 0}}};
    case 6: return {2, {{0, 0, 0}, {h, h, h}}};
    // The third vector is twice the second modulo 1: 2/3, 4/3, 4/3 becomes 2/3, 1/3, 1/3.
    case 7: return {3, {{0, 0, 0}, {t1, t2, t2}, {t2, t1, t1}}};
    case 8: return {3, {{0, 0, 0}, {t1, t1, t2}, {t2, t2, t1}}};
    case 9: return {3, {{0, 0, 0}, {t1, t2, t1}, {t2, t1, t2}}};
    default: return {1, {{0, 0, 0}}};
  }
}
