// What the symmetry dialogs store: the space group from a typed or picked
// symbol, and the custom operator lines edited in the record.
#include "mainwin/symmetry_entry.h"

#include <cstring>
#include <string>

#include "app/base/program_state.h"
#include "model/structure.h"
#include "tests/support/kx_test.h"

namespace {

// Checks how dialog entries become symmetry data in the record that ModelState.CurrentSet selects.
// A space-group entry names one of three text fields by its SymbolKind; that field is stored
// trimmed and cut to size, then looked up or parsed, and success fills in the other symbols and
// the operator lines. Custom symmetry goes the other way: the lines are edited in the record
// first, and AcceptCustomSymmetry then builds matrices from them. Line indexes count from 0, while
// the rows shown count from 1.
constexpr const char* kNotFound = "Space-group symbol not found in Int. Tables list";

class SymmetryEntryTest : public kxtest::KxTest {
 protected:
  void SetUp() override {
    KxTest::SetUp();
    ProgramState.MathConstants.DegToRad = 3.1415927 / 180.0;
    // AppendOperatorLine refuses to go past this limit, and the test of the last line depends on
    // it.
    ModelState.MaxOperatorLines = 192;
  }
  // A monoclinic cell on record `set` with b (or c) unique.
  static void MonoclinicCell(int set, bool cUnique = false) {
    StructureRecord& s = Structures[set];
    const double d = ProgramState.MathConstants.DegToRad;
    // Angles are stored in radians. The one that is not 90 degrees belongs to the unique axis:
    // Cell[4] for b, Cell[5] for c.
    const double cell[6] = {5, 6, 7, 90 * d, (cUnique ? 90 : 100) * d, (cUnique ? 100 : 90) * d};
    std::memcpy(s.Cell, cell, sizeof cell);
    s.CrystalSystem = 2;
    s.UniqueAxis = cUnique ? 2 : 0;
  }
  // All lines are cleared first, so a shorter list leaves nothing of a longer one behind. strcpy
  // checks no length: each text must fit its line.
  static void Lines(int set, std::initializer_list<const char*> lines) {
    StructureRecord& s = Structures[set];
    std::memset(s.OperatorLines, 0, sizeof s.OperatorLines);
    int n = 0;
    for (const char* line : lines) std::strcpy(s.OperatorLines[n++], line);
    s.LineCount = n;
  }
};

TEST_F(SymmetryEntryTest, TheOptionDialogShowsCustomAboveOptionOne) {
  struct Case {
    int option, index;
  };
  for (const Case& c : {Case{0, 0}, Case{1, 0}, Case{4, 1}, Case{11, 1}}) {
    Structures[0].SymmetryOption = c.option;
    EXPECT_EQ(c.index, SymmetryOptionIndex()) << c.option;
  }
  // The way back yields only 1 or 4, so not every option survives the round trip: 11 is shown at
  // index 1, which gives 4.
  EXPECT_EQ(1, SymmetryOptionOfIndex(0));
  EXPECT_EQ(4, SymmetryOptionOfIndex(1));
}

TEST_F(SymmetryEntryTest, TheFieldOfTheChosenKindIsStoredTrimmedAndAssigned) {
  MonoclinicCell(0);
  // Option and flag start at values the assignment must change, to 1 and 0 below.
  Structures[0].SymmetryOption = 11;
  Structures[0].MatricesBuilt = 1;
  SpaceGroupEntry e;
  e.HMSymbol = "  P 21/c  ";
  // This and the number 999 would fail if they were read. With SymbolKind 0 only the H-M field
  // counts, and the group found overwrites the other two.
  e.HallSymbol = "not a Hall symbol";
  e.NumberText = "999";
  e.SymbolKind = 0;
  e.VolumeIndex = 1;   // Vol A
  EXPECT_EQ(1, AssignSpaceGroupEntry(e));
  const StructureRecord& s = Structures[0];
  EXPECT_STREQ("P 21/c", s.HMSymbol);
  EXPECT_STREQ("-P 2ybc", s.HallSymbol);
  EXPECT_STREQ("14:b1", s.NumberText);
  EXPECT_EQ(1, s.SymmetryOption);
  EXPECT_EQ(0, s.MatricesBuilt);
  EXPECT_EQ(0, s.TablesVolume);
  EXPECT_EQ(0, s.SymbolKind);
  EXPECT_EQ(2, s.LineCount);

  // By the Hall field: the H-M field is not read.
  e.HMSymbol = "F m -3 m";
  e.HallSymbol = " -P 2yn ";
  e.SymbolKind = 1;
  EXPECT_EQ(1, AssignSpaceGroupEntry(e));
  EXPECT_STREQ("-P 2yn", s.HallSymbol);
  EXPECT_EQ(14, s.ITNumber);
  EXPECT_STREQ("14:b2", s.NumberText);
  EXPECT_EQ(1, s.SymbolKind);
}

TEST_F(SymmetryEntryTest, TheVolumeDecidesTheUniqueAxisOfAShortSymbol) {
  struct Case {
    int volumeIndex;
    int tablesVolume;
    const char* hall;
  };
  // The dialog index and the stored volume run in opposite directions: index 0 is stored as 1 and
  // index 1 as 0. In a Hall symbol a plain 2 lies along c and 2y along b, so the same "P 2" gives
  // two different groups.
  for (const Case& c : {Case{0, 1, " P 2"}, Case{1, 0, " P 2y"}}) {
    // A fresh record keeps the group of the first pass out of the second.
    Structures[0] = StructureRecord();
    MonoclinicCell(0, c.volumeIndex == 0);
    SpaceGroupEntry e;
    e.HMSymbol = "P 2";
    e.VolumeIndex = c.volumeIndex;
    EXPECT_EQ(1, AssignSpaceGroupEntry(e));
    EXPECT_EQ(c.tablesVolume, Structures[0].TablesVolume);
    EXPECT_STREQ(c.hall, Structures[0].HallSymbol) << c.volumeIndex;
  }
}

TEST_F(SymmetryEntryTest, AnUnknownSymbolIsReportedAndChangesNeitherOptionNorLines) {
  Structures[0].SymmetryOption = 1;
  Lines(0, {"X,Y,Z;", "-X,-Y,-Z;"});
  SpaceGroupEntry e;
  e.HMSymbol = " Q 7 ";
  seam.ExpectMessage(kNotFound, "Message");
  // The symbol is stored even though the lookup fails, but the option and the lines are replaced
  // only once a group is found.
  EXPECT_EQ(0, AssignSpaceGroupEntry(e));
  seam.VerifyDone();
  EXPECT_EQ(1, Structures[0].SymmetryOption);
  EXPECT_EQ(2, Structures[0].LineCount);
  EXPECT_STREQ("-X,-Y,-Z;", Structures[0].OperatorLines[1]);
  EXPECT_STREQ("Q 7", Structures[0].HMSymbol) << "the typed symbol stays, trimmed";
}

TEST_F(SymmetryEntryTest, LongSymbolsAreCutToTheirFields) {
  SpaceGroupEntry e;
  e.HMSymbol = std::string(60, 'P');
  e.NumberText = std::string(50, '1');
  seam.ExpectMessage(kNotFound, "Message");
  AssignSpaceGroupEntry(e);
  // 60 characters become 39, as one byte of the field is kept for the terminator; the number field
  // holds 31 in the same way.
  EXPECT_EQ(std::string(39, 'P'), Structures[0].HMSymbol);
  e.SymbolKind = 2;
  seam.ExpectMessage(kNotFound, "Message");
  AssignSpaceGroupEntry(e);
  EXPECT_EQ(std::string(31, '1'), Structures[0].NumberText);
  e.SymbolKind = 1;
  e.HallSymbol = std::string(45, 'x');
  // A Hall symbol is parsed rather than looked up in the list, hence the different message.
  seam.ExpectMessage("Error: Illegal lattice code", "Message");
  AssignSpaceGroupEntry(e);
  EXPECT_EQ(std::string(39, 'x'), Structures[0].HallSymbol);
}

TEST_F(SymmetryEntryTest, TheSymmetryOfTheCurrentSetIsWorkedOn) {
  ModelState.CurrentSet = 1;
  Structures[1].SymmetryOption = 4;
  Lines(1, {"X,Y,Z;"});
  EXPECT_EQ(1, SymmetryOptionIndex());
  EXPECT_EQ("  1  X,Y,Z;", OperatorListRow(0));
  ClearSymmetryOption();
  EXPECT_EQ(0, Structures[1].SymmetryOption);
  // One line is still there: clearing the option does not delete the operator lines.
  EXPECT_EQ(0, OperatorLineCount() - 1);
  EXPECT_EQ(0, Structures[0].LineCount);
}

TEST_F(SymmetryEntryTest, OperatorLinesAreEditedInTheRecord) {
  Lines(0, {"X,Y,Z;", "-X,-Y,Z;", "Y,X,Z;"});
  EXPECT_EQ("  1  X,Y,Z;", OperatorListRow(0));
  // The text has 12 + 40 + 4 = 56 characters and is cut to 31, which leaves 19 trailing blanks;
  // unlike the symbols, a line is not trimmed.
  SetOperatorLine(1, "-X,-Y,Z+1/2;" + std::string(40, ' ') + "tail");
  EXPECT_EQ(31u, std::strlen(Structures[0].OperatorLines[1]));
  SetOperatorLine(7, "ignored");
  SetOperatorLine(-1, "ignored");
  EXPECT_EQ(3, OperatorLineCount());

  // The later lines move up by one, so "Y,X,Z;" goes from index 2 to 1.
  DeleteOperatorLine(0);
  EXPECT_EQ(2, OperatorLineCount());
  EXPECT_EQ("Y,X,Z;", OperatorLine(1));
  EXPECT_EQ("", OperatorLine(2)) << "the freed line is empty";
  DeleteOperatorLine(5);
  EXPECT_EQ(2, OperatorLineCount());

  // The result is the index of the new line. It starts empty because the deletion cleared that
  // place.
  EXPECT_EQ(2, AppendOperatorLine());
  EXPECT_EQ("", OperatorLine(2));
  EXPECT_EQ("  3  ", OperatorListRow(2));
}

TEST_F(SymmetryEntryTest, TheHundredAndNinetySecondLineIsTheLast) {
  // Only the count is set, as the limit depends on nothing else; the lines themselves stay empty.
  Structures[0].LineCount = 191;
  EXPECT_EQ(191, AppendOperatorLine());
  EXPECT_EQ(192, Structures[0].LineCount);
  EXPECT_EQ("192  ", OperatorListRow(191));
  seam.ExpectMessage("Limit reached for lines of symmetry operators: 192", "Warning");
  EXPECT_EQ(-1, AppendOperatorLine());
  seam.VerifyDone();
  EXPECT_EQ(192, Structures[0].LineCount);
}

TEST_F(SymmetryEntryTest, OkParsesTheLinesAsCustomSymmetry) {
  Lines(0, {"X,Y,Z;", "-X,Y+1/2,-Z+1/2;"});
  CustomSymmetryEntry e;
  e.HMSymbol = "P 21/c";
  e.CentreOption = 0;
  // The list counts from 0 and the record from 1, so index 4 is stored as 5.
  e.LatticeIndex = 4;
  AcceptCustomSymmetry(e);
  const StructureRecord& s = Structures[0];
  EXPECT_EQ(4, s.SymmetryOption);
  EXPECT_EQ(5, s.LatticeCentring);
  EXPECT_EQ(0, s.CentreOption);
  EXPECT_STREQ("P 21/c", s.HMSymbol);
  EXPECT_EQ(1, s.MatricesBuilt);
  EXPECT_EQ(2, s.BuiltMatrixCount);
  // Two lines give two matrices, and with CentreOption 0 their inverted copies make 2 x 2 = 4.
  // Translations[1][1] below is the 1/2 of "Y+1/2" in the second line.
  EXPECT_EQ(4, s.BuiltOperatorTotal) << "with the inverted copies";
  EXPECT_DOUBLE_EQ(0.5, s.Translations[1][1]);

  Structures[0].LatticeCentring = 9;   // S: shown as P
  EXPECT_EQ(0, LoadCustomSymmetryEntry().LatticeIndex);
}

}  // namespace
