// Completion of space groups: cosets, centre, crystal system, unique axis,
// extra information and point group, the record of the current structure,
// and the errors of building.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "model/sg_complete.h"
#include "model/sg_error.h"
#include "model/sg_hall.h"
#include "model/sg_tables.h"
#include "model/sg_xyz.h"
#include "model/structure.h"
#include "tests/support/kx_test.h"

namespace {

// Writes the stored operators as text in list order. A completed group with its centre at the
// origin stores neither the inverted operators nor the centring copies: -P 2ybc gives two lines
// although its point group has order 4.
std::vector<std::string> ListLines(const SpaceGroupRecord& sg) {
  std::vector<std::string> lines;
  for (int i = 0; i < sg.nList; ++i) lines.push_back(RTMx2XYZ(sg.ListSeitzMx[i], 1, STBF, false, true, false));
  return lines;
}

class SgComplete : public kxtest::KxTest {};

TEST_F(SgComplete, CompletedGroupsDescribeThemselves) {
  // OrderP counts the operators without centring, OrderL with it. For -F 4vw 2vw 3 the 24 listed
  // operators times 2 for the centre give 48, and times 4 for the F lattice 192. A centre off the
  // origin, as in F 4d 2 3 -1d, is not split off: Centric stays 0 and all 48 operators remain
  // listed. The last two cases are not completed, so the list still holds everything and the
  // derived fields stay empty.
  struct Case {
    const char* hall;
    int complete;
    int nList;
    int centric;
    int offOrigin;
    int orderP;
    int orderL;
    SgCrystalSystem system;
    char uniqueAxis;
    char uniqueDirection;
    int extra;
    int pointGroup;
    const int* conversion;
  } const cases[] = {
      {"-P 2ybc", 1, 2, -1, 0, 4, 4, SgCrystalSystem::Monoclinic, 'y', '=', kExtraNone, kPG_2_m, CCMx_PP},
      {"-F 4vw 2vw 3", 1, 24, -1, 0, 48, 192, SgCrystalSystem::Cubic, 0, 0, kExtraNone, kPG_m3m, CCMx_FP},
      {" P 3*", 1, 3, 0, 0, 3, 3, SgCrystalSystem::Trigonal, 'o', '*', kExtraNone, kPG_3, CCMx_PP},
      {" R 3", 1, 3, 0, 0, 3, 9, SgCrystalSystem::Trigonal, 'z', '=', kExtraObverse, kPG_3, CCMx_RP_z},
      {" T 3", 1, 3, 0, 0, 3, 9, SgCrystalSystem::Trigonal, 'z', '=', kExtraReverse, kPG_3, CCMx_TP_z},
      {" P 31", 1, 3, 0, 0, 3, 3, SgCrystalSystem::Trigonal, 'z', '=', kExtraEnantiomorphic, kPG_3, CCMx_PP},
      {" P 65", 1, 6, 0, 0, 6, 6, SgCrystalSystem::Hexagonal, 'z', '=', kExtraEnantiomorphic, kPG_6, CCMx_PP},
      {" P 6c", 1, 6, 0, 0, 6, 6, SgCrystalSystem::Hexagonal, 'z', '=', kExtraNone, kPG_6, CCMx_PP},
      {" P 4cw 2c", 1, 8, 0, 0, 8, 8, SgCrystalSystem::Tetragonal, 'z', '=', kExtraEnantiomorphic, kPG_422, CCMx_PP},
      {" P 4bd 2ab 3", 1, 24, 0, 0, 24, 24, SgCrystalSystem::Cubic, 0, 0, kExtraEnantiomorphic, kPG_432, CCMx_PP},
      {" P 2ac 2ab 3", 1, 12, 0, 0, 12, 12, SgCrystalSystem::Cubic, 0, 0, kExtraNone, kPG_23, CCMx_PP},
      {" P 2ac 2ab", 1, 4, 0, 0, 4, 4, SgCrystalSystem::Orthorhombic, 0, 0, kExtraNone, kPG_222, CCMx_PP},
      {" F 4d 2 3 -1d", 1, 48, 0, 1, 48, 192, SgCrystalSystem::Cubic, 0, 0, kExtraNone, kPG_m3m, CCMx_FP},
      {"-P 1", 1, 1, -1, 0, 2, 2, SgCrystalSystem::Triclinic, 0, 0, kExtraNone, kPG_Bar1, CCMx_PP},
      {" C -2yc", 1, 2, 0, 0, 2, 4, SgCrystalSystem::Monoclinic, 'y', '=', kExtraNone, kPG_m, CCMx_CP},
      {" C 2y", 0, 4, 0, 0, 0, 0, SgCrystalSystem::Unknown, 0, 0, kExtraNone, 0, nullptr},
      {"-I 4bd 2c 3", 0, 96, 1, 0, 0, 0, SgCrystalSystem::Unknown, 0, 0, kExtraNone, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hall);
    SgLastError = nullptr;
    // The value -1 shows whether the build wrote the code: completion stores the point group in
    // the structure record as well, while a build without completion must leave it alone.
    Structures[0].PointGroupCode = -1;
    SpaceGroupRecord sg;
    ASSERT_EQ(BuildSpaceGroupFromSymbol(sg, c.hall, 1, 0, c.complete), 0) << SgLastError;
    EXPECT_EQ(sg.nList, c.nList);
    EXPECT_EQ(sg.Centric, c.centric);
    EXPECT_EQ(sg.InversionOffOrigin, c.offOrigin);
    EXPECT_EQ(sg.OrderP, c.orderP);
    EXPECT_EQ(sg.OrderL, c.orderL);
    EXPECT_EQ(sg.CrystalSystem, c.system);
    EXPECT_EQ(sg.UniqueRefAxis, c.uniqueAxis);
    EXPECT_EQ(sg.UniqueDirCode, c.uniqueDirection);
    EXPECT_EQ(sg.ExtraInfo, c.extra);
    EXPECT_EQ(sg.PointGroup, c.pointGroup);
    EXPECT_EQ(Structures[0].PointGroupCode, c.complete ? c.pointGroup : -1);
    // This compares addresses, so the record has to point at the shared conversion matrix itself
    // and not at an equal copy.
    EXPECT_EQ(sg.CCMx_LP, c.conversion);
  }
}

TEST_F(SgComplete, ListsComeInCanonicalOrder) {
  // The lines are compared in order, not as a set. The identity comes first, and a fourfold is
  // followed by its square and then its cube, as in P 4.
  struct Case {
    const char* hall;
    std::vector<std::string> lines;
  } const cases[] = {
      {"-P 2ybc", {"X,Y,Z", "-X,1/2+Y,1/2-Z"}},
      {" P 4", {"X,Y,Z", "-Y,X,Z", "-X,-Y,Z", "Y,-X,Z"}},
      {" P -4", {"X,Y,Z", "Y,-X,-Z", "-X,-Y,Z", "-Y,X,-Z"}},
      {" P 3 2\"", {"X,Y,Z", "-Y,X-Y,Z", "-X+Y,-X,Z", "X-Y,-Y,-Z", "-X,-X+Y,-Z", "Y,X,-Z"}},
      {" C 2y", {"X,Y,Z", "1/2+X,1/2+Y,Z", "-X,Y,-Z", "1/2-X,1/2+Y,-Z"}},
      // Threefolds about 1 1 1, 1 -1 1, -1 1 1, -1 -1 1, each before its square.
      {" P 2 2 3", {"X,Y,Z", "Z,X,Y", "Y,Z,X", "-Y,-Z,X", "Z,-X,-Y", "-Y,Z,-X", "-Z,-X,Y", "-Z,X,-Y",
                    "Y,-Z,-X", "-X,-Y,Z", "X,-Y,-Z", "-X,Y,-Z"}},
  };
  for (const Case& c : cases) {
    SgLastError = nullptr;
    SpaceGroupRecord sg;
    // C 2y is built without completion, so its centring copies stay in the list and their place in
    // the order is tested too.
    int complete = std::strcmp(c.hall, " C 2y") == 0 ? 0 : 1;
    ASSERT_EQ(BuildSpaceGroupFromSymbol(sg, c.hall, 1, 0, complete), 0) << c.hall;
    EXPECT_EQ(ListLines(sg), c.lines) << c.hall;
  }
}

TEST_F(SgComplete, ListEntriesAreFoundByTheirRotation) {
  SpaceGroupRecord sg;
  ASSERT_EQ(BuildSpaceGroupFromSymbol(sg, " P 4 2 3", 1, 0, 1), 0);
  // A negative index means that nothing was found. It is turned into a word here, so that it is
  // not used as a subscript.
  auto line = [&](int i) { return i < 0 ? std::string("none") : ListLines(sg)[i]; };
  EXPECT_EQ(line(FindListEntry(sg, 4, 1, 'x', '=')), "X,-Z,Y");
  // Zero for axis and direction accepts every axis; the entry found is the fourfold along z.
  EXPECT_EQ(line(FindListEntry(sg, 4, 1, 0, 0)), "-Y,X,Z");
  EXPECT_EQ(line(FindListEntry(sg, 3, 0, 'o', '*')), "Z,X,Y");
  EXPECT_EQ(line(FindListEntry(sg, 2, 1, 'z', '"')), "Y,X,-Z");
  // This group has no mirror planes. With 0 as the third argument the sign of the order does not
  // matter and -2 finds a twofold; with 1 in the next check it counts, and nothing is found.
  EXPECT_EQ(line(FindListEntry(sg, -2, 0, 'z', '"')), "Y,X,-Z");
  EXPECT_EQ(line(FindListEntry(sg, -2, 1, 0, 0)), "none");
  EXPECT_EQ(line(FindListEntry(sg, -1, 1, 'o', '.')), "none");
  EXPECT_EQ(line(FindListEntry(sg, 6, 0, 0, 0)), "none");

  // The centre of this group lies off the origin, so it is an ordinary entry of the list and can
  // be found as order -1.
  SpaceGroupRecord off;
  ASSERT_EQ(BuildSpaceGroupFromSymbol(off, " P 2 2 -1n", 1, 0, 1), 0);
  EXPECT_EQ(RTMx2XYZ(off.ListSeitzMx[FindListEntry(off, -1, 1, 'o', '.')], 1, STBF, false, true, false),
            "1/2-X,1/2-Y,1/2-Z");
}

TEST_F(SgComplete, BuildingFailsWithTheFirstError) {
  // Kind 0 is a Hermann-Mauguin symbol, 1 a Hall symbol and 2 a number, which is why 231, one more
  // than the 230 space groups, fails in the lookup. The Hall cases fail either while being read or
  // during completion, yet both report -1 and leave their text in SgLastError.
  struct {
    const char* symbol;
    int kind;
    const char* error;
  } const cases[] = {
      {"P 5", 0, "Space-group symbol not found in Int. Tables list"},
      {"231", 2, "Space-group symbol not found in Int. Tables list"},
      {"", 0, "Space-group symbol not found in Int. Tables list"},
      {"Q 2", 1, "Error: Illegal lattice code"},
      {"P 2 (0 0", 1, "Error: Missing origin shift values"},
      // One twofold, but not along a cell axis: no unique axis.
      {"P 2\"", 1, "Error: Can't determine crystal system"},
      // Three twofolds, only one of them along a cell axis.
      {"P 2 2\"", 1, "Error: Can't build generator list"},
  };
  for (const auto& c : cases) {
    // Needed in each round, since an error already present would be kept in place of the new one.
    SgLastError = nullptr;
    SpaceGroupRecord sg;
    EXPECT_EQ(BuildSpaceGroupFromSymbol(sg, c.symbol, c.kind, 0, 1), -1) << c.symbol;
    EXPECT_STREQ(SgLastError, c.error) << c.symbol;
  }

  // A row remembered from the lookup must be the row of the built symbol.
  SgLastError = nullptr;
  SpaceGroupRecord sg;
  // These are the steps of a build done by hand, to put a row into the record that does not fit.
  // The lists must exist before the symbol is read, and the row is set after the reset. It belongs
  // to P 1, the operators to P 2, and completion compares the two.
  ASSERT_TRUE(AllocateSpaceGroupLists(sg));
  ResetSpaceGroupRecord(sg);
  sg.TabSgName = &TabSgName[0];
  ReadHallSymbol(" P 2", sg);
  EXPECT_EQ(CompleteSgInfo(sg, 1), -1);
  EXPECT_STREQ(SgLastError, "Internal Error: Input/Output HallSymbol mismatch:  P 1 <>  P 2");

  // A later error leaves the first one in place.
  SgLastError = "earlier";
  SpaceGroupRecord again;
  EXPECT_EQ(BuildSpaceGroupFromSymbol(again, "P 5", 0, 0, 1), -1);
  EXPECT_STREQ(SgLastError, "earlier");
}

TEST_F(SgComplete, SymbolsOfEveryKindFindTheirRow) {
  // The volume selects between settings: number 14 gives the b-unique -P 2ybc for volume 0 and the
  // c-unique -P 2bc for volume 1, and R-3 in volume 1 gives rhombohedral axes. A group given by
  // its Hall symbol must find its table row too.
  struct {
    const char* symbol;
    int kind;
    int volume;
    const char* hall;
  } const cases[] = {
      {"P 21/c", 0, 0, "-P 2ybc"}, {"14", 2, 0, "-P 2ybc"}, {"14", 2, 1, "-P 2bc"},
      {"Fd-3m", 0, 0, "-F 4vw 2vw 3"}, {"R-3", 0, 1, "-P 3*"}, {"-P 2ybc", 1, 1, "-P 2ybc"},
  };
  for (const auto& c : cases) {
    SgLastError = nullptr;
    SpaceGroupRecord sg;
    ASSERT_EQ(BuildSpaceGroupFromSymbol(sg, c.symbol, c.kind, c.volume, 1), 0) << c.symbol;
    EXPECT_STREQ(sg.HallSymbol, c.hall) << c.symbol;
    // Stops the test on a null row, because the next line reads through it.
    ASSERT_NE(sg.TabSgName, nullptr);
    EXPECT_STREQ(sg.TabSgName->HallSymbol, c.hall);
  }
}

TEST_F(SgComplete, CurrentStructureGroupIsBuiltOrTheErrorShown) {
  struct {
    int set;
    int kind;
    const char* symbol;
    int volume;
    const char* hall;     // on success
    const char* message;  // on failure
  } const cases[] = {
      {0, 0, "P 1 21/c 1", 0, "-P 2ybc", nullptr},
      {1, 2, "14", 1, "-P 2bc", nullptr},
      {0, 1, " F 4d 2 3 -1d", 0, " F 4d 2 3 -1d", nullptr},
      {0, 0, "P5", 0, nullptr, "Space-group symbol not found in Int. Tables list"},
      {1, 1, "Q 2", 0, nullptr, "Error: Illegal lattice code"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.symbol);
    // The current set decides which structure record is read, so it has to be chosen before the
    // build.
    ModelState.CurrentSet = c.set;
    StructureRecord& s = Structures[c.set];
    s.SymbolKind = c.kind;
    s.TablesVolume = c.volume;
    // The kind selects the field the builder reads; the symbol must go into that one.
    char* field = c.kind == 0 ? s.HMSymbol : c.kind == 1 ? s.HallSymbol : s.NumberText;
    std::strcpy(field, c.symbol);
    // Unlike a build from a symbol, which keeps an earlier error, building the current group has
    // to start with a cleared one.
    SgLastError = "stale";
    if (c.message) seam.ExpectMessage(c.message, "Message");
    EXPECT_EQ(BuildCurrentSpaceGroup(), c.message ? 0 : 1);
    if (c.hall) {
      EXPECT_STREQ(CurrentSpaceGroup.HallSymbol, c.hall);
      EXPECT_EQ(SgLastError, nullptr);
    }
    // Called after failed builds too. The second call finds nothing left to free and must do no
    // harm.
    FreeCurrentSpaceGroup();
    EXPECT_EQ(CurrentSpaceGroup.ListSeitzMx, nullptr);
    FreeCurrentSpaceGroup();
  }
  // The last case failed on its lattice letter, but the letter was stored in set 1 before the
  // error was raised.
  EXPECT_STREQ(Structures[1].LatticeLetter, "Q");

  // A symbol field without its terminator is read to its end only.
  ModelState.CurrentSet = 0;
  Structures[0].SymbolKind = 2;
  // Fills the whole field, leaving no zero byte in it. A row of ones is not a space-group number,
  // so the lookup has to end in the usual message.
  std::memset(Structures[0].NumberText, '1', sizeof Structures[0].NumberText);
  seam.ExpectMessage("Space-group symbol not found in Int. Tables list", "Message");
  EXPECT_EQ(BuildCurrentSpaceGroup(), 0);
}

}  // namespace
