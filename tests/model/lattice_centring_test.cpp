/*
 * Checks the two lookups between centring letters and codes against each other, and that unknown
 * input gives 0, a zero character or false.
 */
#include "model/lattice_centring.h"

#include <gtest/gtest.h>

namespace {

TEST(LatticeCentringTest, LettersAndCodesGoBothWays) {
  // The position gives the code: F, fifth in the row, is 5.
  const char letters[] = "PABCFIRST";
  for (int32_t code = 1; code <= 9; ++code) {
    EXPECT_EQ(code, CentringCodeFromLetter(letters[code - 1])) << letters[code - 1];
    EXPECT_EQ(letters[code - 1], CentringLetterFromCode(code)) << code;
    EXPECT_EQ(code <= 7, IsBasicCentringCode(code)) << code;
  }
  for (char other : {'\0', 'p', 'X', ' ', 'H'}) EXPECT_EQ(0, CentringCodeFromLetter(other)) << other;
  for (int32_t other : {0, -1, 10}) {
    EXPECT_EQ('\0', CentringLetterFromCode(other)) << other;
    EXPECT_FALSE(IsBasicCentringCode(other)) << other;
  }
}

}  // namespace
