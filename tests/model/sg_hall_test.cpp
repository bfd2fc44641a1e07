// Hall symbols read into operator lists, their errors, and Hall symbols
// written from completed groups.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "model/sg_complete.h"
#include "model/sg_error.h"
#include "model/sg_hall.h"
#include "model/sg_xyz.h"
#include "model/structure.h"
#include "tests/support/kx_test.h"
#include "tests/support/space_group_fixture.h"

namespace {

using kxtest::FreshRecord;
using kxtest::ListTexts;


class SgHall : public kxtest::KxTest {};

TEST_F(SgHall, ReadingStoresTheLatticeInTheCurrentStructure) {
  // Set 1 is current, so the lattice letter and code must go there while record 0 keeps its empty
  // letter.
  ModelState.CurrentSet = 1;
  SpaceGroupRecord sg = FreshRecord();
  // The return value is the number of characters read, here the whole symbol.
  EXPECT_EQ(ReadHallSymbol("-P 2ybc", sg), 7);
  EXPECT_EQ(SgLastError, nullptr);
  // The texts are compared as a set, so the order does not count. The inverted operators are
  // included, which makes four.
  EXPECT_EQ(ListTexts(sg, false, true),
            (std::set<std::string>{"x,y,z", "-x,y+1/2,-z+1/2", "-x,-y,-z", "x,-y+1/2,z+1/2"}));
  EXPECT_STREQ(Structures[1].LatticeLetter, "P");
  EXPECT_EQ(Structures[1].LatticeCentring, 1);
  EXPECT_STREQ(Structures[0].LatticeLetter, "");

  // Small letters are accepted and stored as capitals, and a leading minus does not affect the
  // code.
  struct {
    const char* hall;
    const char* letter;
    int code;
  } const letters[] = {{"a 1", "A", 2}, {"-B 1", "B", 3}, {"C 1", "C", 4}, {"F 1", "F", 5},
                       {"i 1", "I", 6}, {"R 1", "R", 7}, {"S 1", "S", 8}, {"t 1", "T", 9}};
  for (const auto& l : letters) {
    SgLastError = nullptr;
    SpaceGroupRecord r = FreshRecord();
    ReadHallSymbol(l.hall, r);
    EXPECT_EQ(SgLastError, nullptr) << l.hall;
    EXPECT_STREQ(Structures[1].LatticeLetter, l.letter);
    EXPECT_EQ(Structures[1].LatticeCentring, l.code);
  }

  // An unknown letter is kept, the centring code is not.
  SgLastError = nullptr;
  SpaceGroupRecord q = FreshRecord();
  ReadHallSymbol("Q 2", q);
  EXPECT_STREQ(SgLastError, "Error: Illegal lattice code");
  EXPECT_STREQ(Structures[1].LatticeLetter, "Q");
  // The 9 is left over from the last symbol of the loop, t 1. This check depends on that case
  // coming last.
  EXPECT_EQ(Structures[1].LatticeCentring, 9);
}

TEST_F(SgHall, ScrewsAndOriginShiftAreRead) {
  SpaceGroupRecord sg = FreshRecord();
  // Shift values are twelfths of a cell edge. They are only stored at this point; the operators
  // are still those of the unshifted group.
  ReadHallSymbol(" P 61 2 (0 0 -1)", sg);
  ASSERT_EQ(SgLastError, nullptr);
  EXPECT_EQ(sg.OriginShift[0], 0);
  EXPECT_EQ(sg.OriginShift[1], 0);
  EXPECT_EQ(sg.OriginShift[2], -1);
  EXPECT_EQ(sg.nList, 12);
  EXPECT_EQ(ListTexts(sg, false, true).count("x-y,x,z+1/6"), 1u);  // the sixfold with its screw of 2 twelfths
  EXPECT_EQ(ListTexts(sg, false, true).count("-y,-x,-z"), 1u);     // the twofold, before the shift

  // Each case names one operator that must be in the list. A screw adds its digit over the order:
  // 43 gives 3/4 and 32 gives 2/3. Translation letters add up, so uvw gives 1/4 along each axis. A
  // missing axis depends on the generator before: a second 2 lies along x after a 2, but becomes
  // -y,-x,-z after a 3.
  struct {
    const char* hall;
    const char* op;
  } const generators[] = {
      {"P 2x", "x,-y,-z"},          {"P 2y", "-x,y,-z"},          {"P 21", "-x,-y,z+1/2"},
      {"P 41", "-y,x,z+1/4"},       {"P 43", "-y,x,z+3/4"},       {"P 32", "-y,x-y,z+2/3"},
      {"P -4", "y,-x,-z"},          {"P 3*", "z,x,y"},            {"P 2 2\"", "y,x,-z"},
      {"P 3 2", "-y,-x,-z"},        {"P 3 2+", "y,x,-z"},         {"P 3 2q", "-y,-x,-z"},
      {"P 2yn", "-x+1/2,y+1/2,-z+1/2"}, {"P -2xd", "-x+1/4,y+1/4,z+1/4"}, {"P 4w", "-y,x,z+1/4"},
      {"P 2 2 -1uvw", "-x+1/4,-y+1/4,-z+1/4"}, {"p 2X", "x,-y,-z"}, {"P_2_2", "x,-y,-z"},
      {"P.2.2", "x,-y,-z"},         {"P\t2x\"", "-x,z,y"},        {"P 2 -2", "-x,y,z"},
      {"P 4 2 3", "z,x,y"},         {"P 6 2", "-y,-x,-z"},        {"P 1 (0 0 0)", "x,y,z"},
  };
  for (const auto& g : generators) {
    SgLastError = nullptr;
    SpaceGroupRecord r = FreshRecord();
    // The count must equal the length of the text, so a reader that stopped early would be noticed
    // even without an error.
    EXPECT_EQ(ReadHallSymbol(g.hall, r), static_cast<int>(std::strlen(g.hall))) << g.hall;
    EXPECT_EQ(SgLastError, nullptr) << g.hall << ": " << SgLastError;
    EXPECT_EQ(ListTexts(r, false, true).count(g.op), 1u) << g.hall << " lacks " << g.op;
  }
}

TEST_F(SgHall, MalformedSymbolsLatchTheirError) {
  // Shift values up to 6 and negative ones such as -1 are accepted in the other tests, while 7 and
  // 10 are refused. 1a is a bare shift of 1/2 along x, which a P lattice does not contain, hence
  // the illegal translation.
  struct {
    const char* hall;
    const char* error;
  } const cases[] = {
      {"", "Error: Lattice type not specified"},
      {"  -  ", "Error: Lattice type not specified"},
      {"Q 2", "Error: Illegal lattice code"},
      {"--P 1", "Error: Illegal lattice code"},
      {"1 P", "Error: Illegal lattice code"},
      {"P 5", "Error: Illegal 5-fold rotation"},
      {"P 2k", "Error: Illegal character in Hall symbol"},
      {"P 7", "Error: Illegal character in Hall symbol"},
      {"P 2 (0 0 1) 2", "Error: Illegal character in Hall symbol"},
      {"P 2,2", "Error: Illegal character in Hall symbol"},
      {"P 2\xc3\xa9", "Error: Illegal character in Hall symbol"},
      {"P x", "Error: Illegal generator or need explicit axis symbol"},
      {"P 2 6", "Error: Illegal generator or need explicit axis symbol"},
      {"P 2 1 2", "Error: Illegal generator or need explicit axis symbol"},
      {"P 4\"", "Error: Illegal generator or need explicit axis symbol"},
      {"P 21\"", "Error: Screw for non-principal direction"},
      {"P 2 (0 0 1 1)", "Error: Too much origin shift values"},
      {"P 2 (0 0 7)", "Error: Illegal origin shift value"},
      {"P 2 (0 0 --1)", "Error: Illegal origin shift value"},
      {"P 2 (0 0 10)", "Error: Illegal origin shift value"},
      {"P 2 (0 0 -)", "Error: Illegal origin shift value"},
      {"P 2 (0 x 0)", "Error: Illegal origin shift value"},
      {"P 2 (0 0)", "Error: Missing origin shift values"},
      {"P 2 (0 0", "Error: Missing origin shift values"},
      {"P 2 (", "Error: Missing origin shift values"},
      {"P 3 4x", "Error: Generators produce non-crystallographic operation"},
      {"P 2 2a 2", "Error: Illegal lattice translation"},
      {"P 2 1a", "Error: Illegal lattice translation"},
  };
  for (const auto& c : cases) {
    // Without this the first error of the table would stay in place for all later cases.
    SgLastError = nullptr;
    SpaceGroupRecord sg = FreshRecord();
    ReadHallSymbol(c.hall, sg);
    EXPECT_STREQ(SgLastError, c.error) << "'" << c.hall << "'";
  }
}

TEST_F(SgHall, SymbolsAreWrittenInTheStandardForm) {
  // A blank takes the place of the minus in a group without a leading one, and a separate -1 at
  // the origin becomes that minus: P 4 -2 -1 is written -P 4 2. A shift is dropped when it leaves
  // the operators as they are, such as 0 0 1 along the twofold of P 2, but kept for -P 1, where 1
  // 0 0 moves the centre.
  struct {
    const char* given;
    const char* written;
  } const cases[] = {
      {"-P 2ybc", "-P 2ybc"},       {"p 2 2", " P 2 2"},         {"P.2.2", " P 2 2"},
      {"-c 2yc", "-C 2yc"},         {"P 3 2q", " P 3 2"},        {"P 3 2+", " P 3 2\""},
      {"R 3 (0 0 0)", " R 3"},      {"P 2 (0 0 1)", " P 2"},     {"P 4 -2 -1", "-P 4 2"},
      {"P 2y -1ac", " P 2y -1ac"}, {"-P 1 (1 0 0)", "-P 1 (1 0 0)"}, {"P", " P 1"},
      {"P 2c -2", " P 2c -2"},      {"P 2 2 3", " P 2 2 3"},     {"P 6 2 (0 0 6)", " P 6 2"},
  };
  for (const auto& c : cases) {
    SgLastError = nullptr;
    SpaceGroupRecord sg;
    EXPECT_EQ(BuildSpaceGroupFromSymbol(sg, c.given, 1, 0, 1), 0) << c.given << ": " << SgLastError;
    EXPECT_STREQ(sg.HallSymbol, c.written) << c.given;
  }
}

TEST_F(SgHall, WritingNeedsGeneratorsAndAFittingOrigin) {
  SpaceGroupRecord sg = FreshRecord();
  // Reading alone fills the operator list but not the generator list, which is made during
  // completion. Writing a symbol therefore fails with -1 and an error.
  ReadHallSymbol(" P 2", sg);
  EXPECT_EQ(BuildHSym(sg), -1);
  EXPECT_STREQ(SgLastError, "Internal Error: BuildHSym(): Empty generator list");

  SgLastError = nullptr;
  SpaceGroupRecord shifted;
  ASSERT_EQ(BuildSpaceGroupFromSymbol(shifted, " P 61 2 (0 0 -1)", 1, 0, 1), 0);
  EXPECT_STREQ(shifted.HallSymbol, " P 61 2 (0 0 -1)");
  // The operators still belong to the shift of -1, so no symbol fits origin 0. The result is 0,
  // the old symbol stays and no error is set.
  shifted.OriginShift[2] = 0;
  EXPECT_EQ(BuildHSym(shifted), 0);
  EXPECT_STREQ(shifted.HallSymbol, " P 61 2 (0 0 -1)");
  // Shifts count modulo 12, so 11 is the same as -1. The symbol fits again, the result is 1 and
  // the shift is written as -1.
  shifted.OriginShift[2] = 11;
  EXPECT_EQ(BuildHSym(shifted), 1);
  EXPECT_STREQ(shifted.HallSymbol, " P 61 2 (0 0 -1)");
  EXPECT_EQ(SgLastError, nullptr);
}

}  // namespace
