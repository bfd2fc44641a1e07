/*
 * Checks how symmetry passes between symbols, operator text and built matrices in a structure
 * record. SetSpaceGroupFromSymbol turns a symbol into operator lines and marks the matrices as not
 * built; ParseSymmetryOperators turns lines into rotations and translations, adding inverted
 * copies for a centre at the origin. For custom lines, DetectCenteringAndInversion offers to drop
 * redundant ones, and CheckCustomSymmetry then has the engine name the group. These functions
 * share the current record of Structures, and the expected messages, questions and dialogs are
 * scripted in the seam before the call that raises them.
 */
#include "model/structure_symmetry.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <cstring>
#include <string>
#include <vector>

#include "app/base/dialog_registry.h"
#include "model/sg_error.h"
#include "model/sg_seitz.h"
#include "model/sg_xyz.h"
#include "model/structure.h"
#include "model/symmetry_dialogs.h"
#include "tests/support/kx_test.h"

namespace {

using kx::Answer;
using kx::MessageStyle;
using kxtest::KxTest;

constexpr double kDeg = 3.14159265358979 / 180.0;

const char* const kCentringQuestionTail =
    " lattice centering detected - do you want to remove extra operators?";
const char* const kInversionQuestion =
    "Inversion center detected - do you want to remove extra operators?";

StructureRecord& S() { return Structures[0]; }

void SetLines(const std::vector<std::string>& lines) {
  // Clearing the whole table first removes lines of an earlier, longer list and supplies the
  // terminator that strncpy leaves out when a text fills its kOperatorLineSize - 1 characters.
  std::memset(S().OperatorLines, 0, sizeof S().OperatorLines);
  for (std::size_t i = 0; i < lines.size(); ++i)
    std::strncpy(S().OperatorLines[i], lines[i].c_str(), kOperatorLineSize - 1);
  S().LineCount = static_cast<int32_t>(lines.size());
}

std::vector<std::string> Lines() {
  std::vector<std::string> out;
  for (int i = 0; i < S().LineCount; ++i) out.emplace_back(S().OperatorLines[i]);
  return out;
}

void SetCell(double a, double b, double c, double alpha, double beta, double gamma) {
  double cell[6] = {a, b, c, alpha * kDeg, beta * kDeg, gamma * kDeg};
  std::memcpy(S().Cell, cell, sizeof cell);
}

// The built operator in `slot` as a row-by-row rotation and a translation.
struct Op {
  double R[9];
  double t[3];
};
Op Built(int slot) {
  Op op;
  for (int i = 0; i < 3; ++i) {
    // Rotations are stored by columns, so the indices swap: row 0, column 1 is read from element
    // 3.
    for (int j = 0; j < 3; ++j) op.R[3 * i + j] = S().Rotations[slot][3 * j + i];
    op.t[i] = S().Translations[i][slot];
  }
  return op;
}

void ExpectOp(const Op& expected, int slot) {
  Op got = Built(slot);
  for (int e = 0; e < 9; ++e) EXPECT_DOUBLE_EQ(expected.R[e], got.R[e]) << "slot " << slot << " R" << e;
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(expected.t[i], got.t[i], 1e-12) << "slot " << slot << " t" << i;
}

class SymmetryTest : public KxTest {
 protected:
  void SetUp() override {
    KxTest::SetUp();
    ModelState.MaxOperatorLines = kMaxOperatorLines;
    ModelState.CurrentSet = 0;
    // CentreOption 1 means no centre at the origin; 0 means there is one, and building then adds
    // inverted copies. LatticeCentring 1 is P; the other codes used here are A 2, B 3, C 4, F 5, I
    // 6 and R 7.
    S().CentreOption = 1;
    S().LatticeCentring = 1;
    std::strcpy(S().LatticeLetter, "P");
  }
  void ExpectCentringQuestion(char letter, Answer answer) {
    seam.ExpectQuestion(std::string(1, letter) + kCentringQuestionTail, "", MessageStyle::YesNo,
                        answer);
  }
  void ExpectInversionQuestion(Answer answer) {
    seam.ExpectQuestion(kInversionQuestion, "", MessageStyle::YesNo, answer);
  }
};

// ---------------------------------------------------------------------------
// Parsing the operator lines

TEST_F(SymmetryTest, ParsesLinesTransposedWithInvertedCopiesForACentreAtTheOrigin) {
  SetLines({"X,Y,Z;", "-Y,X-Y,1/3+Z;", "1/2+X,1/2+Y,Z;", "-X,1/2+Y,3/4-Z;"});
  // With a centre, four lines give eight operators: slot i + 4 holds (-R, -t modulo 1) of slot i.
  // The 1/3 of slot 1 becomes 2/3 in slot 5, the 3/4 of slot 3 becomes 1/4 in slot 7, and 1/2
  // stays 1/2.
  S().CentreOption = 0;
  ParseSymmetryOperators();
  EXPECT_EQ(4, S().BuiltMatrixCount);
  EXPECT_EQ(8, S().BuiltOperatorTotal);
  EXPECT_EQ(1, S().MatricesBuilt);
  // Every ';' became a blank in the stored text.
  EXPECT_EQ((std::vector<std::string>{"X,Y,Z ", "-Y,X-Y,1/3+Z ", "1/2+X,1/2+Y,Z ",
                                      "-X,1/2+Y,3/4-Z "}),
            Lines());
  // Row i of the rotation is kept in column i.
  EXPECT_DOUBLE_EQ(-1.0, S().Rotations[1][3]);
  // Element 1 is row 1, column 0, the X in X-Y. Stored by rows it would be the -1 of the first
  // component, so these two checks tell the layouts apart.
  EXPECT_DOUBLE_EQ(1.0, S().Rotations[1][1]);
  ExpectOp({{0, -1, 0, 1, -1, 0, 0, 0, 1}, {0, 0, 1.0 / 3}}, 1);
  ExpectOp({{-1, 0, 0, 0, 1, 0, 0, 0, -1}, {0, 0.5, 0.75}}, 3);
  // Inverted copies follow the parsed operators, translations in [0, 1).
  ExpectOp({{-1, 0, 0, 0, -1, 0, 0, 0, -1}, {0, 0, 0}}, 4);
  ExpectOp({{0, 1, 0, -1, 1, 0, 0, 0, -1}, {0, 0, 2.0 / 3}}, 5);
  ExpectOp({{-1, 0, 0, 0, -1, 0, 0, 0, -1}, {0.5, 0.5, 0}}, 6);
  ExpectOp({{1, 0, 0, 0, -1, 0, 0, 0, 1}, {0, 0.5, 0.25}}, 7);
  // Negating 0 gives minus zero, which compares equal to 0 but would print with a sign; folding
  // into [0, 1) has to clear it.
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(std::signbit(S().Translations[i][4]));
}

// Inversion through a point off the origin does not turn (R, t) into (-R, -t), so such partners
// have to stand among the lines themselves. The total then equals the number of lines.
TEST_F(SymmetryTest, NoInvertedCopiesWhenAcentricOrTheCentreIsOffTheOrigin) {
  struct Case {
    int centre, offOrigin;
  } cases[] = {{1, 0}, {0, 1}, {1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.centre << " " << c.offOrigin);
    SetLines({"X,Y,Z;", "-X,-Y,Z;"});
    S().CentreOption = c.centre;
    S().OffOriginInversion = c.offOrigin;
    ParseSymmetryOperators();
    EXPECT_EQ(2, S().BuiltMatrixCount);
    EXPECT_EQ(2, S().BuiltOperatorTotal);
  }
}

TEST_F(SymmetryTest, AFailedLineIsReportedCountedAndLeavesNoStaleOperator) {
  SetLines({"-X,-Y,Z;", "X,-Y,-Z;"});
  ParseSymmetryOperators();
  ExpectOp({{-1, 0, 0, 0, -1, 0, 0, 0, 1}, {0, 0, 0}}, 0);

  SetLines({"X,Y,Z,T", "X,-Y,-Z;", "2X,Y,Z", "-Y,X,Z"});
  seam.ExpectMessage("Failed to parse symmetry operator number 1", "Message");
  seam.ExpectMessage("Failed to parse symmetry operator number 3", "Message");
  ParseSymmetryOperators();
  EXPECT_EQ(4, S().BuiltMatrixCount);
  EXPECT_EQ(1, S().MatricesBuilt);
  ExpectOp({{1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0}}, 0);
  ExpectOp({{1, 0, 0, 0, -1, 0, 0, 0, -1}, {0, 0, 0}}, 1);
  ExpectOp({{1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0}}, 2);
  ExpectOp({{0, -1, 0, 1, 0, 0, 0, 0, 1}, {0, 0, 0}}, 3);
}

TEST_F(SymmetryTest, StopsAtTheLineLimitWithAWarning) {
  ModelState.MaxOperatorLines = 2;
  SetLines({"X,Y,Z", "-X,-Y,Z", "X,-Y,-Z"});
  S().CentreOption = 0;
  seam.ExpectMessage("Limit reached for symmetry matrices: 2", "Warning");
  ParseSymmetryOperators();
  // The limit counts lines before inversion: two of the three are built, and the centre doubles
  // them to 4 operators.
  EXPECT_EQ(2, S().BuiltMatrixCount);
  EXPECT_EQ(4, S().BuiltOperatorTotal);
}

// ---------------------------------------------------------------------------
// Setting the symmetry from a symbol

TEST_F(SymmetryTest, NumberFourteenGivesItsSymbolsCentreAndOneLinePerCoset) {
  SetCell(5.1, 6.2, 7.3, 90, 100, 90);
  S().CrystalSystem = 2;
  S().UniqueAxis = 0;
  S().MatricesBuilt = 1;
  // The arguments are the symbol, its kind (0 Hermann-Mauguin, 1 Hall, 2 number), the choice among
  // tabulated settings, and whether to reduce the lines. With 1 in the last place the four
  // operators of this group shrink to two, their inverses being covered by the centre option; with
  // 0 the four are written out.
  ASSERT_EQ(0, SetSpaceGroupFromSymbol("14", 2, 0, 1));
  EXPECT_EQ(14, S().ITNumber);
  EXPECT_STREQ("14:b1", S().NumberText);
  EXPECT_STREQ("P_21/c = P_1_21/c_1", S().HMSymbol);
  EXPECT_STREQ("-P 2ybc", S().HallSymbol);
  EXPECT_EQ(0, S().CentreOption);
  EXPECT_EQ(0, S().OffOriginInversion);
  EXPECT_EQ(16, S().PointGroupCode);
  EXPECT_EQ((std::vector<std::string>{"X,Y,Z; ", "-X,1/2+Y,1/2-Z; "}), Lines());
  // New lines make the old matrices stale, so the flag falls to 0 and ParseSymmetryOperators has
  // to run before they are used again.
  EXPECT_EQ(0, S().MatricesBuilt);

  ASSERT_EQ(0, SetSpaceGroupFromSymbol("14", 2, 0, 0));
  EXPECT_EQ(4, S().LineCount);
  std::vector<std::string> all = Lines();
  for (const char* line : {"X,Y,Z; ", "-X,1/2+Y,1/2-Z; ", "-X,-Y,-Z; ", "X,1/2-Y,1/2+Z; "})
    EXPECT_NE(all.end(), std::find(all.begin(), all.end(), line)) << line;
  EXPECT_STREQ("-P 2ybc", S().HallSymbol);
  EXPECT_STREQ("14:b1", S().NumberText);
}

TEST_F(SymmetryTest, FullListOfFm3mFillsAllLinesAndTheirInvertedCopies) {
  SetCell(4.05, 4.05, 4.05, 90, 90, 90);
  S().CrystalSystem = 7;
  ASSERT_EQ(0, SetSpaceGroupFromSymbol("Fm-3m", 0, 0, 0));
  // Four centring vectors times 48 operators give 192. Reduced, 192 / (4 * 2) leaves the 24 lines
  // checked at the end.
  EXPECT_EQ(192, S().LineCount);
  EXPECT_EQ(0, S().CentreOption);
  EXPECT_STREQ("-F 4 2 3", S().HallSymbol);
  ParseSymmetryOperators();
  EXPECT_EQ(192, S().BuiltMatrixCount);
  // With the centre option at 0 the build doubles whatever lines it finds, so slot 191 has its
  // copy in 191 + 192 = 383.
  EXPECT_EQ(384, S().BuiltOperatorTotal);
  Op last = Built(191);
  Op copy = Built(383);
  for (int e = 0; e < 9; ++e) EXPECT_DOUBLE_EQ(-last.R[e], copy.R[e]);
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(last.t[i] == 0 ? 0 : 1 - last.t[i], copy.t[i], 1e-12);

  ASSERT_EQ(0, SetSpaceGroupFromSymbol("Fm-3m", 0, 0, 1));
  EXPECT_EQ(24, S().LineCount);
}

TEST_F(SymmetryTest, SymbolsOfEachKind) {
  struct Case {
    const char* symbol;
    // volume picks the setting when a number alone leaves it open: 148 gives hexagonal axes with 0
    // and rhombohedral ones with 1, and 14 gives 14:b1 with 0 and 14:c3 with 1.
    int kind, volume;
    // Put into the record before the call, because the function leaves the field that matches the
    // symbol's kind to the caller. For that field the expected text is therefore the preset
    // itself.
    const char* presetHM;
    const char* presetHall;
    int number;
    const char* numberText;
    const char* hm;
    const char* hall;
  } cases[] = {
      // An H-M symbol keeps the caller's text and gets the built Hall symbol.
      {"P21/c", 0, 0, "P21/c", "", 14, "14:b1", "P21/c", "-P 2ybc"},
      // A Hall symbol keeps the caller's Hall text.
      {"-P 2ybc", 1, 0, "", "-P 2ybc", 14, "14:b1", "P_21/c = P_1_21/c_1", "-P 2ybc"},
      {"227", 2, 0, "", "", 227, "227:2", "F_d_-3_m:2", "-F 4vw 2vw 3"},
      {"Fd-3m:1", 0, 0, "Fd-3m:1", "", 227, "227:1", "Fd-3m:1", " F 4d 2 3 -1d"},
      {"148", 2, 0, "", "", 148, "148:H", "R_-3:H", "-R 3"},
      {"148", 2, 1, "", "", 148, "148:R", "R_-3:R", "-P 3*"},
      {"14", 2, 1, "", "", 14, "14:c3", "P_21/c = P_1_1_21/b = P_21/b", "-P 2bc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.symbol);
    S().NonPeriodic[0] = S().NonPeriodic[1] = S().NonPeriodic[2] = 1;  // no cell check
    std::strcpy(S().HMSymbol, c.presetHM);
    std::strcpy(S().HallSymbol, c.presetHall);
    ASSERT_EQ(0, SetSpaceGroupFromSymbol(c.symbol, c.kind, c.volume, 1));
    EXPECT_EQ(c.number, S().ITNumber);
    EXPECT_STREQ(c.numberText, S().NumberText);
    EXPECT_STREQ(c.hm, S().HMSymbol);
    EXPECT_STREQ(c.hall, S().HallSymbol);
  }
}

TEST_F(SymmetryTest, HallSymbolsWithoutATableRow) {
  S().NonPeriodic[0] = S().NonPeriodic[1] = S().NonPeriodic[2] = 1;
  // Built without completion, the group is found in the table by its text.
  std::strcpy(S().HallSymbol, "-P 2ybc");
  ASSERT_EQ(0, SetSpaceGroupFromSymbol("-P 2ybc", 1, 0, 0));
  EXPECT_EQ(4, S().LineCount);
  EXPECT_EQ(14, S().ITNumber);
  EXPECT_STREQ("14:b1", S().NumberText);
  EXPECT_STREQ("P_21/c = P_1_21/c_1", S().HMSymbol);
  EXPECT_EQ(0, S().CentreOption);

  // A group the table does not hold keeps the number and symbols it had.
  std::strcpy(S().HallSymbol, " C 1");
  ASSERT_EQ(0, SetSpaceGroupFromSymbol(" C 1", 1, 0, 1));
  // The order of the calls matters: the number 14 and the symbols expected here are what the
  // previous call left in the record.
  EXPECT_EQ(14, S().ITNumber);
  EXPECT_STREQ("14:b1", S().NumberText);
  EXPECT_STREQ("P_21/c = P_1_21/c_1", S().HMSymbol);
  EXPECT_STREQ(" C 1", S().HallSymbol);
  EXPECT_STREQ("C", S().LatticeLetter);
  EXPECT_EQ(4, S().LatticeCentring);
  EXPECT_EQ(1, S().CentreOption);
  EXPECT_EQ((std::vector<std::string>{"X,Y,Z; "}), Lines());

  // The table's leading blank of an acentric symbol need not be typed.
  std::strcpy(S().HallSymbol, "P 2yb");
  ASSERT_EQ(0, SetSpaceGroupFromSymbol("P 2yb", 1, 0, 0));
  EXPECT_EQ(4, S().ITNumber);
  EXPECT_STREQ("4:b", S().NumberText);
  EXPECT_STREQ("P_21 = P_1_21_1", S().HMSymbol);
}

TEST_F(SymmetryTest, OffOriginCentreIsRecordedFromTheGroup) {
  S().NonPeriodic[0] = S().NonPeriodic[1] = S().NonPeriodic[2] = 1;
  ASSERT_EQ(0, SetSpaceGroupFromSymbol("Fd-3m:1", 0, 0, 1));
  // The group has a centre, but not at the origin, so CentreOption is 1 and the inverse partners
  // remain in the list: 192 / 4 = 48 lines rather than 24.
  EXPECT_EQ(1, S().CentreOption);
  EXPECT_EQ(1, S().OffOriginInversion);
  EXPECT_EQ(48, S().LineCount);
}

TEST_F(SymmetryTest, AFailedBuildShowsTheEngineErrorAndKeepsTheLines) {
  SetLines({"X,Y,Z;"});
  // A five-fold request fails at different stages: as a Hermann-Mauguin symbol it is not found in
  // the table, as a Hall symbol the engine refuses the rotation. Both calls return 1 and leave the
  // operator lines as they were.
  seam.ExpectMessage("Space-group symbol not found in Int. Tables list", "Message");
  EXPECT_EQ(1, SetSpaceGroupFromSymbol("P5", 0, 0, 1));
  seam.ExpectMessage("Error: Illegal 5-fold rotation", "Message");
  EXPECT_EQ(1, SetSpaceGroupFromSymbol("P 5", 1, 0, 1));
  EXPECT_EQ((std::vector<std::string>{"X,Y,Z;"}), Lines());
}

// The checks compare the group with the cell of the record and report by message, while the call
// still returns 0 and the group is set. One combination can raise two messages, as P6/mmm on
// rhombohedral axes does.
TEST_F(SymmetryTest, CellChecks) {
  const char* kAxisType = "Warning: space group does not match axis type";
  const char* kUniqueAxis = "Monoclinic - Symmetry and unit cell do not agree (unique axis)";
  const char* kTwoAngles = "Note - more than one non-90-degree interaxial angle in monoclinic system";
  const char* kCellRh = "Error - crystal axes are rhombohedral and space group is non-rhombohedral";
  const char* kGroupRh = "Error - space group is rhombohedral and crystal axes are non-rhombohedral";
  struct Case {
    const char* symbol;
    // cellSystem is 1 for triclinic, 2 monoclinic, 3 orthorhombic, 5 tetragonal and 7 cubic; 6
    // serves hexagonal groups as well as trigonal ones. uniqueAxis is 0 for b, whose oblique angle
    // is beta, and 2 for c, whose oblique angle is gamma.
    int cellSystem, rhombohedral, uniqueAxis;
    double angles[3];
    // Set in the three directions together, it turns the cell checks off, which is why P21/c on a
    // triclinic cell passes without a message.
    int nonPeriodic;
    std::vector<const char*> messages;
    double anglesAfter[3];
  } cases[] = {
      {"P21/c", 2, 0, 0, {90, 100, 90}, 0, {}, {90, 100, 90}},
      // The oblique angle moves to the group's unique axis.
      {"P21/c", 2, 0, 2, {90, 90, 100}, 0, {kUniqueAxis}, {90, 100, 100}},
      {"P21/c", 2, 0, 0, {95, 100, 90}, 0, {kTwoAngles}, {95, 100, 90}},
      {"P112/m", 2, 0, 2, {90, 90, 110}, 0, {}, {90, 90, 110}},
      {"P2/m", 3, 0, 0, {90, 90, 90}, 0, {kAxisType}, {90, 90, 90}},
      {"P21/c", 1, 0, 1, {95, 100, 90}, 1, {}, {95, 100, 90}},
      {"P-1", 1, 0, 0, {80, 85, 95}, 0, {}, {80, 85, 95}},
      {"P-1", 3, 0, 0, {90, 90, 90}, 0, {kAxisType}, {90, 90, 90}},
      {"Pnma", 3, 0, 0, {90, 90, 90}, 0, {}, {90, 90, 90}},
      // Tetragonal is 5 in the structure record, trigonal 4 or 6.
      {"P4/mmm", 5, 0, 0, {90, 90, 90}, 0, {}, {90, 90, 90}},
      {"P4/mmm", 4, 0, 0, {90, 90, 90}, 0, {kAxisType}, {90, 90, 90}},
      {"P-3m1", 6, 0, 0, {90, 90, 120}, 0, {}, {90, 90, 120}},
      {"P-3m1", 5, 0, 0, {90, 90, 90}, 0, {kAxisType}, {90, 90, 90}},
      {"R-3:R", 4, 1, 0, {80, 80, 80}, 0, {}, {80, 80, 80}},
      {"R-3", 4, 1, 0, {80, 80, 80}, 0, {kCellRh}, {80, 80, 80}},
      {"R-3:R", 6, 0, 0, {90, 90, 120}, 0, {kGroupRh}, {90, 90, 120}},
      {"P6/mmm", 6, 0, 0, {90, 90, 120}, 0, {}, {90, 90, 120}},
      {"P6/mmm", 4, 1, 0, {80, 80, 80}, 0, {kAxisType, kCellRh}, {80, 80, 80}},
      {"Fm-3m", 7, 0, 0, {90, 90, 90}, 0, {}, {90, 90, 90}},
      {"Fm-3m", 3, 0, 0, {90, 90, 90}, 0, {kAxisType}, {90, 90, 90}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.symbol << " on cell system " << c.cellSystem);
    SetCell(5, 6, 7, c.angles[0], c.angles[1], c.angles[2]);
    S().CrystalSystem = c.cellSystem;
    S().RhombohedralAxes = c.rhombohedral;
    S().UniqueAxis = c.uniqueAxis;
    for (int& flag : S().NonPeriodic) flag = c.nonPeriodic;
    for (const char* m : c.messages) seam.ExpectMessage(m, "Message");
    ASSERT_EQ(0, SetSpaceGroupFromSymbol(c.symbol, 0, 0, 1));
    seam.VerifyDone();
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(c.anglesAfter[k] * kDeg, S().Cell[3 + k], 1e-12);
  }
}

TEST_F(SymmetryTest, MonoclinicAnglesGivenInDegreesUseARightAngleOfNinety) {
  // These angles are stored unconverted. With pi/2 as the sole right angle, 90 would count as
  // oblique and be confused with the real one; the 100 expected in Cell[4] shows that gamma was
  // recognised and taken over as beta.
  double cell[6] = {5, 6, 7, 90, 90, 100};
  std::memcpy(S().Cell, cell, sizeof cell);
  S().CrystalSystem = 2;
  S().UniqueAxis = 2;
  seam.ExpectMessage("Monoclinic - Symmetry and unit cell do not agree (unique axis)", "Message");
  ASSERT_EQ(0, SetSpaceGroupFromSymbol("P21/c", 0, 0, 1));
  EXPECT_DOUBLE_EQ(100.0, S().Cell[4]);
}

// ---------------------------------------------------------------------------
// Centring and inversion among custom lines

TEST_F(SymmetryTest, CCentredLinesWithInversionReduceToOneLine) {
  struct Case {
    Answer centring, inversion;
    std::vector<std::string> lines;
    int centringCode, centreOption;
    const char* letter;
  } cases[] = {
      {Answer::Yes, Answer::Yes, {"X,Y,Z "}, 4, 0, "C"},
      {Answer::Yes, Answer::No, {"X,Y,Z ", "-X,-Y,-Z "}, 4, 1, "C"},
      {Answer::No, Answer::Yes, {"X,Y,Z ", "X+1/2,Y+1/2,Z "}, 1, 0, "P"},
      {Answer::No, Answer::No, {"X,Y,Z ", "-X,-Y,-Z ", "X+1/2,Y+1/2,Z ", "-X+1/2,-Y+1/2,-Z "}, 1, 1, "P"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lines.size() << " lines kept");
    SetLines({"X,Y,Z;", "-X,-Y,-Z;", "X+1/2,Y+1/2,Z;", "-X+1/2,-Y+1/2,-Z;"});
    S().CentreOption = 1;
    S().LatticeCentring = 1;
    std::strcpy(S().LatticeLetter, "P");
    // Centring is asked first, and inversion is then looked for among the lines that are left: Yes
    // and Yes go from 4 lines to 2 to 1. Declining centring but accepting inversion leaves X,Y,Z
    // and its centred copy.
    ExpectCentringQuestion('C', c.centring);
    ExpectInversionQuestion(c.inversion);
    DetectCenteringAndInversion(1, 1);
    seam.VerifyDone();
    EXPECT_EQ(c.lines, Lines());
    EXPECT_EQ(c.centringCode, S().LatticeCentring);
    EXPECT_STREQ(c.letter, S().LatticeLetter);
    EXPECT_EQ(c.centreOption, S().CentreOption);
    // The built operators match the lines that are left.
    EXPECT_EQ(static_cast<int>(c.lines.size()), S().BuiltMatrixCount);
  }
}

TEST_F(SymmetryTest, EachCentringTypeIsFoundByItsVectors) {
  struct Case {
    std::vector<std::string> lines;
    char letter;
    int code;
  } cases[] = {
      {{"X,Y,Z", "X,1/2+Y,1/2+Z"}, 'A', 2},
      {{"X,Y,Z", "1/2+X,Y,1/2+Z"}, 'B', 3},
      {{"X,Y,Z", "-X,-Y,Z", "1/2+X,1/2+Y,1/2+Z", "1/2-X,1/2-Y,1/2+Z"}, 'I', 6},
      {{"X,Y,Z", "1/3+X,2/3+Y,2/3+Z", "2/3+X,1/3+Y,1/3+Z"}, 'R', 7},
      {{"X,Y,Z", "X,1/2+Y,1/2+Z", "1/2+X,Y,1/2+Z", "1/2+X,1/2+Y,Z"}, 'F', 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.letter);
    SetLines(c.lines);
    S().LatticeCentring = 1;
    ExpectCentringQuestion(c.letter, Answer::Yes);
    DetectCenteringAndInversion(0, 1);
    seam.VerifyDone();
    EXPECT_EQ(c.code, S().LatticeCentring);
    EXPECT_EQ(std::string(1, c.letter), S().LatticeLetter);
    EXPECT_EQ(static_cast<int>(c.lines.size()) / (c.letter == 'F' ? 4 : c.letter == 'R' ? 3 : 2),
              S().LineCount);
  }
}

TEST_F(SymmetryTest, TwoFaceCentringsRemovedOneAfterTheOtherMakeF) {
  // Declining F, the A copies go first; the B copies are then found among
  // the lines that are left, and A with B is F.
  SetLines({"X,Y,Z", "-X,-Y,Z", "X,1/2+Y,1/2+Z", "-X,1/2-Y,1/2+Z", "1/2+X,Y,1/2+Z",
            "1/2-X,-Y,1/2+Z", "1/2+X,1/2+Y,Z", "1/2-X,1/2-Y,Z"});
  ExpectCentringQuestion('F', Answer::No);
  ExpectCentringQuestion('A', Answer::Yes);
  // Eight lines become 4, then 2. Code 2 for A followed by B gives 5, and C is not asked because
  // no copies shifted by (1/2, 1/2, 0) remain.
  ExpectCentringQuestion('B', Answer::Yes);
  DetectCenteringAndInversion(1, 1);
  EXPECT_EQ((std::vector<std::string>{"X,Y,Z", "-X,-Y,Z"}), Lines());
  EXPECT_EQ(5, S().LatticeCentring);
  EXPECT_STREQ("F", S().LatticeLetter);
  EXPECT_EQ(2, S().BuiltMatrixCount);

  // Declining A as well, the B copies go; what is left are A copies, which
  // the user kept.
  SetLines({"X,Y,Z", "X,1/2+Y,1/2+Z", "1/2+X,Y,1/2+Z", "1/2+X,1/2+Y,Z"});
  S().LatticeCentring = 1;
  ExpectCentringQuestion('F', Answer::No);
  ExpectCentringQuestion('A', Answer::No);
  // The A and C vectors differ by the B vector, so removing B copies drops both 1/2+X,Y,1/2+Z, the
  // copy of X,Y,Z, and 1/2+X,1/2+Y,Z, the copy of the A line. With that line gone there is no C
  // question.
  ExpectCentringQuestion('B', Answer::Yes);
  DetectCenteringAndInversion(1, 1);
  EXPECT_EQ((std::vector<std::string>{"X,Y,Z", "X,1/2+Y,1/2+Z"}), Lines());
  EXPECT_EQ(3, S().LatticeCentring);
}

TEST_F(SymmetryTest, IncompleteOrUnpairedSetsAskNothing) {
  // A centring counts when it maps the whole list onto itself. In the second list the A vector
  // turns the B line into 1/2+X,1/2+Y,Z, which is not listed. In the last list 1/4 + 1/4 = 1/2 is
  // no lattice vector, so its second pair is not related by the centre.
  const std::vector<std::string> cases[] = {
      {"X,Y,Z"},
      // Two of the three face centrings only.
      {"X,Y,Z", "X,1/2+Y,1/2+Z", "1/2+X,Y,1/2+Z"},
      // A mirror without its inversion partner.
      {"X,Y,Z", "-X,-Y,-Z", "X,Y,-Z"},
      // Inversion through (1/4, 1/4, 1/4): the centre is off the origin.
      {"X,Y,Z", "-X,1/2+Y,1/2-Z", "1/2-X,1/2-Y,1/2-Z", "1/2+X,-Y,Z"},
      // Same translations but no inversion through the origin for the second
      // pair: (-R, t) is the image of (R, t) only when 2t is a lattice vector.
      {"X,Y,Z", "-X,-Y,-Z", "1/4-X,1/4-Y,Z", "1/4+X,1/4+Y,-Z"},
  };
  for (const auto& lines : cases) {
    SCOPED_TRACE(lines.size());
    SetLines(lines);
    DetectCenteringAndInversion(1, 1);
    EXPECT_EQ(static_cast<int>(lines.size()), S().LineCount);
    EXPECT_EQ(1, S().CentreOption);
    EXPECT_EQ(1, S().LatticeCentring);
  }
}

TEST_F(SymmetryTest, InversionWithTranslationsThatAddUpToALatticeVector) {
  // P21/c: the glide's translation is the negative of the screw's modulo 1.
  SetLines({"X,Y,Z", "-X,1/2+Y,1/2-Z", "-X,-Y,-Z", "X,1/2-Y,1/2+Z"});
  // For screw and glide 1/2 + 1/2 = 1 in y and z, which is a lattice vector, so the two are an
  // operator and its inverse. Two lines remain, and the centre brings the total back to 4.
  ExpectInversionQuestion(Answer::Yes);
  DetectCenteringAndInversion(1, 1);
  EXPECT_EQ((std::vector<std::string>{"X,Y,Z", "-X,1/2+Y,1/2-Z"}), Lines());
  EXPECT_EQ(0, S().CentreOption);
  EXPECT_EQ(4, S().BuiltOperatorTotal);
}

// ---------------------------------------------------------------------------
// Checking custom lines against the engine

TEST_F(SymmetryTest, CustomLinesGiveTheirSymbols) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    int centre, centring;
    std::vector<const char*> questions;  // answered Yes
    // The Pmm2 row shows lines that do not close: -X,-Y,Z combined with -X,Y,Z gives X,-Y,Z, which
    // is not listed. The engine completes the group to four operators and names it, and the
    // message tells that the three lines do not match.
    std::vector<const char*> messages;
    int lineCount, centreAfter, offOrigin;
    // When no symbols can be assigned the record gets those of P1, with number 1, while the
    // point-group code still describes the real operators: the off-origin row keeps 16, as for
    // P21/c with its centre at the origin.
    const char* hall;
    const char* hm;
    int number;
    const char* numberText;
    int pointGroup;
  } cases[] = {
      {"P21/c with the centre among the lines",
       {"X,Y,Z;", "-X,1/2+Y,1/2-Z;", "-X,-Y,-Z;", "X,1/2-Y,1/2+Z;"}, 1, 1, {kInversionQuestion}, {},
       2, 0, 0, "-P 2ybc", "P_1_21/c_1", 14, "14:b1", 16},
      {"P21/c with the centre option",
       {"X,Y,Z;", "-X,1/2+Y,1/2-Z;"}, 0, 1, {}, {}, 2, 0, 0, "-P 2ybc", "P_1_21/c_1", 14, "14:b1", 16},
      {"P21/c with the centre off the origin",
       {"X,Y,Z", "-X,1/2+Y,1/2-Z", "1/2-X,1/2-Y,1/2-Z", "1/2+X,-Y,Z"}, 1, 1, {},
       {"Unable to assign space-group symbols", "Off-origin inversion detected"},
       4, 1, 1, " P 1", "P_1", 1, "1", 16},
      {"C2/c from its centred lines",
       {"X,Y,Z", "-X,Y,1/2-Z", "1/2+X,1/2+Y,Z", "1/2-X,1/2+Y,1/2-Z"}, 0, 1, {"C"}, {},
       2, 0, 0, "-C 2yc", "C_1_2/c_1", 15, "15:b1", 16},
      {"R-3 on hexagonal axes",
       {"X,Y,Z", "-Y,X-Y,Z", "Y-X,-X,Z"}, 0, 7, {}, {}, 3, 0, 0, "-R 3", "R_-3:H", 148, "148:H", 27},
      {"Pmm2 from lines that do not close",
       {"X,Y,Z", "-X,-Y,Z", "-X,Y,Z"}, 1, 1, {},
       {"Space-group symmetry operations apparently invalid"}, 3, 1, 0, " P 2 -2", "P_m_m_2", 25,
       "25", 12},
      {"C1 is not in the table",
       {"X,Y,Z"}, 1, 4, {}, {"Unable to assign space-group symbols"}, 1, 1, 0, " P 1", "P_1", 1,
       "1", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetLines(c.lines);
    S().CentreOption = c.centre;
    S().LatticeCentring = c.centring;
    S().OffOriginInversion = 0;
    for (const char* q : c.questions) {
      if (std::strlen(q) == 1)
        ExpectCentringQuestion(q[0], Answer::Yes);
      else
        seam.ExpectQuestion(q, "", MessageStyle::YesNo, Answer::Yes);
    }
    for (const char* m : c.messages) seam.ExpectMessage(m, "Message");
    // 1 means that the check ran to its end, not that the lines are valid; messages carry the
    // verdict. 0 is returned for lines the engine cannot take.
    EXPECT_EQ(1, CheckCustomSymmetry());
    seam.VerifyDone();
    EXPECT_EQ(c.lineCount, S().LineCount);
    EXPECT_EQ(c.centreAfter, S().CentreOption);
    EXPECT_EQ(c.offOrigin, S().OffOriginInversion);
    EXPECT_STREQ(c.hall, S().HallSymbol);
    EXPECT_STREQ(c.hm, S().HMSymbol);
    EXPECT_EQ(c.number, S().ITNumber);
    EXPECT_STREQ(c.numberText, S().NumberText);
    EXPECT_EQ(c.pointGroup, S().PointGroupCode);
  }
}

TEST_F(SymmetryTest, CustomCheckReportsWrongCentricity) {
  SetLines({"X,Y,Z;", "-X,-Y,-Z;"});
  // Declining leaves the centre among the lines while CentreOption says there is none. The engine
  // finds the centre anyway and names the group -P 1, so the contradiction is reported by two
  // messages although the result is still 1.
  ExpectInversionQuestion(Answer::No);
  seam.ExpectMessage("Incorrect centric/acentric detected", "Message");
  seam.ExpectMessage("Space-group symmetry operations apparently invalid", "Message");
  EXPECT_EQ(1, CheckCustomSymmetry());
  EXPECT_STREQ("-P 1", S().HallSymbol);
}

TEST_F(SymmetryTest, CustomCheckStopsAtALineTheEngineCannotRead) {
  SetLines({"X,Y", "-X,-Y,Z"});
  std::strcpy(S().HallSymbol, "kept");
  seam.ExpectMessage("Failed to parse symmetry operator number 1", "Message");
  seam.ExpectMessage("ParseSymXYZ failed", "Message");
  EXPECT_EQ(0, CheckCustomSymmetry());
  EXPECT_STREQ("kept", S().HallSymbol);

  // This text parses, but an identity rotation shifted by 1/3 is a pure translation, which the
  // engine's operator list does not accept here.
  SetLines({"X,Y,Z", "1/3+X,Y,Z"});
  seam.ExpectMessage("Add2ListSeitzMx failed", "Message");
  EXPECT_EQ(0, CheckCustomSymmetry());
}

TEST_F(SymmetryTest, FdBar3mOriginTwoIsFoundFromItsFullList) {
  // The full list of Fd-3m (origin at the centre) as the CIF writer writes it.
  SetCell(8, 8, 8, 90, 90, 90);
  S().CrystalSystem = 7;
  ASSERT_EQ(0, SetSpaceGroupFromSymbol("Fd-3m:2", 0, 0, 0));
  ASSERT_EQ(192, S().LineCount);
  // The symbol call has set these fields for the group. They go back to no centre and code 1 so
  // that the check has to find both from the lines: 192 / 4 = 48 after centring, 48 / 2 = 24 after
  // inversion.
  S().CentreOption = 1;
  S().LatticeCentring = 1;
  std::strcpy(S().HMSymbol, "custom");
  ExpectCentringQuestion('F', Answer::Yes);
  ExpectInversionQuestion(Answer::Yes);
  EXPECT_EQ(1, CheckCustomSymmetry());
  EXPECT_EQ(24, S().LineCount);
  EXPECT_EQ(5, S().LatticeCentring);
  EXPECT_EQ(0, S().CentreOption);
  EXPECT_EQ(0, S().OffOriginInversion);
  EXPECT_STREQ("-F 4vw 2vw 3", S().HallSymbol);
  EXPECT_STREQ("F_d_-3_m:2", S().HMSymbol);
  EXPECT_STREQ("227:2", S().NumberText);
  EXPECT_EQ(32, S().PointGroupCode);
}

TEST_F(SymmetryTest, FdBar3mOriginTwoIsFoundFromTheTablesListing) {
  // The 48 lines of the (0,0,0)+ set: each operator (R, t) and its image
  // (-R, -t) through the centre at the origin. For most of them t and -t
  // differ, so only their sum shows the centre.
  S().NonPeriodic[0] = S().NonPeriodic[1] = S().NonPeriodic[2] = 1;
  ASSERT_EQ(0, SetSpaceGroupFromSymbol("Fd-3m:2", 0, 0, 1));
  ASSERT_EQ(24, S().LineCount);
  std::vector<std::string> lines = Lines();
  int differing = 0;
  for (int i = 0; i < 24; ++i) {
    SeitzMx m;
    // The stored line ends with "; ", and ParseSymXYZ refuses a trailing ';', so the text is cut
    // before it.
    ASSERT_EQ(0, ParseSymXYZ(lines[i].substr(0, lines[i].find(';')).c_str(), m, STBF));
    for (int& r : m.R) r = -r;
    for (int& t : m.T) {
      // In twelfths, t = 3 gives -3, folded to 9, and 3 + 9 = 12 is a whole cell. The values 0 and
      // 6 map to themselves and cannot show the difference.
      int negated = iModPositive(-t, STBF);
      differing += negated != t;
      t = negated;
    }
    lines.push_back(RTMx2XYZ(m, 1, STBF, false, true, false, ","));
  }
  // Keeps the test meaningful: with no differing component, a search that expects equal
  // translations would pass as well as one that adds them.
  ASSERT_GT(differing, 0);
  SetLines(lines);
  S().CentreOption = 1;
  S().LatticeCentring = 5;
  std::strcpy(S().LatticeLetter, "F");
  ExpectInversionQuestion(Answer::Yes);
  EXPECT_EQ(1, CheckCustomSymmetry());
  EXPECT_EQ(24, S().LineCount);
  EXPECT_EQ(0, S().CentreOption);
  EXPECT_STREQ("-F 4vw 2vw 3", S().HallSymbol);
  EXPECT_STREQ("227:2", S().NumberText);
}

TEST_F(SymmetryTest, FdBar3mOriginOneKeepsItsOffOriginCentre) {
  SetCell(8, 8, 8, 90, 90, 90);
  S().CrystalSystem = 7;
  ASSERT_EQ(0, SetSpaceGroupFromSymbol("Fd-3m:1", 0, 0, 0));
  ASSERT_EQ(192, S().LineCount);
  S().LatticeCentring = 1;
  ExpectCentringQuestion('F', Answer::Yes);
  // The centre is off the origin, so the inverse partners do not add up to lattice vectors and no
  // inversion question comes. Accepting F leaves 192 / 4 = 48 lines, and the flag records where
  // the centre is not.
  seam.ExpectMessage("Off-origin inversion detected", "Message");
  EXPECT_EQ(1, CheckCustomSymmetry());
  EXPECT_EQ(48, S().LineCount);
  EXPECT_EQ(1, S().CentreOption);
  EXPECT_EQ(1, S().OffOriginInversion);
  EXPECT_STREQ(" F 4d 2 3 -1d", S().HallSymbol);
  EXPECT_STREQ("F_d_-3_m:1", S().HMSymbol);
}

// ---------------------------------------------------------------------------
// Choosing the symmetry option

TEST_F(SymmetryTest, CancelledOptionDialogAsksForP1) {
  S().SymmetryOption = 0;
  SetLines({"-X,-Y,Z;", "X,-Y,-Z;"});
  std::strcpy(S().HallSymbol, "-P 2 2");
  S().ITNumber = 47;
  S().MatricesBuilt = 1;
  const char* question =
      "A symmetry option must be selected - do you want to select space group P1 ?";
  // A result of 0 with no option chosen counts as cancelled. Answering No opens the option dialog
  // again, and Yes settles on P1.
  seam.ExpectDialog("SYMMETRY", 0);
  seam.ExpectQuestion(question, "", MessageStyle::YesNo, Answer::No);
  seam.ExpectDialog("SYMMETRY", 0);
  seam.ExpectQuestion(question, "", MessageStyle::YesNo, Answer::Yes);
  ChooseSymmetryOption();
  EXPECT_EQ(1, S().SymmetryOption);
  EXPECT_EQ(1, S().DefaultP1);
  EXPECT_STREQ("P1", S().HMSymbol);
  EXPECT_STREQ("C1", S().PointGroupSchoenflies);
  EXPECT_STREQ("1", S().PointGroupHM);
  EXPECT_STREQ("P", S().LatticeLetter);
  EXPECT_EQ(1, S().LatticeCentring);
  EXPECT_EQ(1, S().CentreOption);
  EXPECT_EQ((std::vector<std::string>{"X,Y,Z;"}), Lines());
  EXPECT_STREQ("", S().OperatorLines[1]);
  EXPECT_EQ(0, S().MatricesBuilt);
  // Number and Hall symbol stay.
  EXPECT_EQ(47, S().ITNumber);
  EXPECT_STREQ("-P 2 2", S().HallSymbol);
}

TEST_F(SymmetryTest, OptionDialogsRunUntilAnOptionIsKept) {
  // Makes an action for a scripted dialog that changes the option, as a user would do in it;
  // nullptr stands for a dialog that changes nothing.
  auto setOption = [](int option) { return [option] { S().SymmetryOption = option; }; };
  struct Case {
    const char* name;
    int startOption;
    // Dialog names with their results, in the order they open. Options 1 and 11 lead to
    // SPACEGROUP, 4 to SYMCUSTOM and 0 to SYMMETRY, whose result becomes the option. Going back is
    // a result of 16 together with an option of 0.
    std::vector<std::pair<const char*, int>> dialogs;
    std::vector<std::function<void()>> edits;
    int finalOption;
  } cases[] = {
      {"space group kept", 1, {{"SPACEGROUP", 1}}, {nullptr}, 1},
      {"option 11 is a space group", 11, {{"SPACEGROUP", 0}}, {nullptr}, 11},
      {"custom kept", 4, {{"SYMCUSTOM", 1}}, {nullptr}, 4},
      {"chosen in the option dialog", 0, {{"SYMMETRY", 4}, {"SYMCUSTOM", 1}}, {nullptr, nullptr}, 4},
      {"custom back to the option dialog, then a space group", 4,
       {{"SYMCUSTOM", 16}, {"SYMMETRY", 1}, {"SPACEGROUP", 1}},
       {setOption(0), nullptr, nullptr}, 1},
      {"space group back to the option dialog twice", 1,
       {{"SPACEGROUP", 16}, {"SYMMETRY", 1}, {"SPACEGROUP", 16}, {"SYMMETRY", 4}, {"SYMCUSTOM", 1}},
       {setOption(0), nullptr, setOption(0), nullptr, nullptr}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    S().SymmetryOption = c.startOption;
    for (std::size_t i = 0; i < c.dialogs.size(); ++i)
      seam.ExpectDialog(c.dialogs[i].first, c.dialogs[i].second, c.edits[i]);
    ChooseSymmetryOption();
    seam.VerifyDone();
    EXPECT_EQ(c.finalOption, S().SymmetryOption);
  }
}

TEST_F(SymmetryTest, RegisteredRunnersAreCalledAndAMissingOneIsAnsweredByTheSeam) {
  int runs = 0;
  kx::RegisterDialog(kx::kSymmetryOptionDialogName, [&](kx::WindowHandle) {
    ++runs;
    return 1;
  });
  kx::RegisterDialog(kx::kSpaceGroupDialogName, [&](kx::WindowHandle) {
    ++runs;
    // On success the symbol call gives 0, so the runner returns 0; the option 1 chosen before it
    // is kept all the same.
    return SetSpaceGroupFromSymbol("P-1", 0, 0, 1);
  });
  S().NonPeriodic[0] = S().NonPeriodic[1] = S().NonPeriodic[2] = 1;
  S().SymmetryOption = 0;
  ChooseSymmetryOption();
  EXPECT_EQ(2, runs);
  EXPECT_EQ(1, S().SymmetryOption);
  EXPECT_EQ(2, S().ITNumber);

  // A dialog nobody registered cannot be created: result 0.
  S().SymmetryOption = 0;
  // Registering nullptr takes the runner away, so the dialog yields 0, which is handled like a
  // cancel and leads to the P1 question.
  kx::RegisterDialog(kx::kSymmetryOptionDialogName, nullptr);
  seam.ExpectRealDialog("SYMMETRY");
  seam.ExpectQuestion("A symmetry option must be selected - do you want to select space group P1 ?",
                      "", MessageStyle::YesNo, Answer::Yes);
  ChooseSymmetryOption();
  EXPECT_EQ(1, S().DefaultP1);
}

TEST_F(SymmetryTest, WorksOnTheCurrentStructure) {
  // The functions pick their record through the current set, so they now work on Structures[1].
  // The zero counts in S() show that record 0 was left alone, while two lines and a centre make 4
  // operators in the other.
  ModelState.CurrentSet = 1;
  Structures[1].NonPeriodic[0] = Structures[1].NonPeriodic[1] = Structures[1].NonPeriodic[2] = 1;
  ASSERT_EQ(0, SetSpaceGroupFromSymbol("14", 2, 0, 1));
  EXPECT_EQ(14, Structures[1].ITNumber);
  EXPECT_EQ(2, Structures[1].LineCount);
  EXPECT_EQ(0, S().LineCount);
  ParseSymmetryOperators();
  EXPECT_EQ(4, Structures[1].BuiltOperatorTotal);
  EXPECT_EQ(0, S().BuiltOperatorTotal);
}

}  // namespace
