#include "model/lattice_centring.h"

#include <cstring>

namespace {

constexpr char kCentringLetters[] = "PABCFIRST";

}  // namespace

int32_t CentringCodeFromLetter(char letter) {
  if (letter == '\0') return 0;
  const char* found = std::strchr(kCentringLetters, letter);
  return found ? static_cast<int32_t>(found - kCentringLetters) + 1 : 0;
}

char CentringLetterFromCode(int32_t code) {
  return code >= 1 && code <= 9 ? kCentringLetters[code - 1] : '\0';
}
