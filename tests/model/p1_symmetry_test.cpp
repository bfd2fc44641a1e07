/*
 * Fills a record with traces of another space group, lets SetP1Symmetry replace the symmetry and
 * then SetP1Symbols the names. The two share the work: the first leaves ITNumber alone, the second
 * sets it.
 */
#include "model/p1_symmetry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "model/structure.h"

namespace {

TEST(P1SymmetryTest, TheRecordGetsP1WithItsOneIdentityLineAndNothingOfTheGroupBefore) {
  auto s = std::make_unique<StructureRecord>();
  std::memset(static_cast<void*>(s.get()), 0, sizeof *s);
  std::strcpy(s->HMSymbol, "P 21/c");
  // A second operator line that must be emptied, not merely hidden by the lower LineCount.
  std::strcpy(s->OperatorLines[1], "-X,1/2+Y,1/2-Z;");
  s->LineCount = 4;
  s->LatticeCentring = 6;
  s->CentreOption = 0;
  s->MatricesBuilt = 1;
  s->ITNumber = 14;

  // The text is stored exactly as passed, trailing blank included.
  for (const char* line : {"X,Y,Z;", "X,Y,Z; "}) {
    SCOPED_TRACE(line);
    SetP1Symmetry(*s, line);
    EXPECT_STREQ("P1", s->HMSymbol);
    EXPECT_STREQ("C1", s->PointGroupSchoenflies);
    EXPECT_STREQ("1", s->PointGroupHM);
    EXPECT_STREQ("P", s->LatticeLetter);
    EXPECT_EQ(1, s->LatticeCentring);
    EXPECT_EQ(1, s->CentreOption);
    EXPECT_EQ(1, s->SymmetryOption);
    EXPECT_EQ(1, s->LineCount);
    EXPECT_STREQ(line, s->OperatorLines[0]);
    EXPECT_STREQ("", s->OperatorLines[1]);
    EXPECT_EQ(0, s->MatricesBuilt);
    EXPECT_EQ(14, s->ITNumber);  // the symbols are SetP1Symbols' work
  }
  // Without a line argument the form without the blank is used.
  SetP1Symmetry(*s);
  EXPECT_STREQ("X,Y,Z;", s->OperatorLines[0]);

  SetP1Symbols(*s);
  EXPECT_STREQ("P1", s->HMSymbol);
  EXPECT_STREQ("P 1", s->HallSymbol);
  EXPECT_STREQ("1", s->NumberText);
  EXPECT_EQ(1, s->ITNumber);
}

}  // namespace
