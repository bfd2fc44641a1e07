/*
 * Drives FinishImport, which turns what a file reader has gathered into a finished structure with
 * cell, symmetry and occupancies. The tests play the reader: they reset the structure, fill an
 * ImportHeader, add atoms and operator lines, and then read the outcome from Structures,
 * ModelState and inat. Atoms and lines go into global state while the cell and symbols travel in
 * the header, so both have to be renewed between cases. Expected messages and questions are
 * announced to the seam before the call that raises them.
 */
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "app/factory_defaults.h"
#include "app/base/program_state.h"
#include "app/base/window_handles.h"
#include "model/import_build.h"
#include "model/structure.h"
#include "model/structure_ops.h"
#include "tests/support/kx_test.h"

namespace {

using kxtest::KxTest;

const char kP1Message[] = "Insufficient information to assign symmetry - default P1 will be used";

// The global defaults are set before the structure is reset, and the header starts from zeros
// except for CentreOption. There 0 means a centre at the origin, so a header left at zero would
// double the operators; tests that replace the header set the option again.
class FinishImportTest : public KxTest {
 protected:
  void SetUp() override {
    KxTest::SetUp();
    InitImportFormats();
    SetFactoryDefaults();
    ResetStructureForImport(0);
    header = ImportHeader{};
    header.CentreOption = 1;
  }

  // Takes degrees. CellGiven has to be set along with the values, or FinishImport reports a
  // missing cell and falls back to Cartesian axes. Call it after any reset of the header, which
  // would wipe both.
  void Cell(double a, double b, double c, double alpha, double beta, double gamma) {
    const double v[6] = {a, b, c, alpha, beta, gamma};
    std::memcpy(header.Cell, v, sizeof v);
    header.CellGiven = 1;
  }

  // Adds to the global structure, not to the header, so the structure must be reset beforehand.
  // The label is copied without a length check. A failed ASSERT leaves only this helper, and the
  // calling test carries on.
  static void AddAtom(const char* label, double x, double y, double z, double occupancy = 1.0,
                      int ortep = -1) {
    InputAtom a{};
    std::strcpy(a.Label, label);
    std::strcpy(a.Occupants[0].Label, label);
    a.Occupants[0].Occupancy = occupancy;
    a.OccupantCount = 1;
    a.OrtepType = ortep;
    a.Position[0] = x;
    a.Position[1] = y;
    a.Position[2] = z;
    ASSERT_EQ(1, AddImportedAtom(a, label, ""));
  }

  // The text is returned exactly as stored, which also reveals its source: lines generated from a
  // symbol end in "; ", while lines from the file keep their own form.
  static std::vector<std::string> Lines(int set = 0) {
    std::vector<std::string> out;
    for (int i = 0; i < Structures[set].LineCount; ++i) out.push_back(Structures[set].OperatorLines[i]);
    return out;
  }

  ImportHeader header{};
};

// With three right angles and unequal edges the cell alone gives system 3, even though the
// symmetry falls back to P1.
TEST_F(FinishImportTest, WithoutSymbolNumberOrOperatorsTheStructureIsP1WithoutTheEngine) {
  int window = 0;
  MainWindow = &window;  // so that an engine call would show the busy cursor
  AddAtom("Si1", 0.1, 0.2, 0.3);
  Cell(5, 6, 7, 90, 90, 90);
  std::strcpy(header.Title, "quartz-like");
  seam.ExpectMessage(kP1Message, "Message");
  FinishImport(false, header);
  const StructureRecord& s = Structures[0];
  EXPECT_STREQ("P1", s.HMSymbol);
  EXPECT_STREQ("P 1", s.HallSymbol);
  EXPECT_STREQ("1", s.NumberText);
  EXPECT_EQ(0, seam.busyOn);
  EXPECT_EQ(1, s.SymmetryOption);  // the panel shows "Space group: P1"
  EXPECT_EQ(1, s.DefaultP1);
  EXPECT_EQ(std::vector<std::string>{"X,Y,Z; "}, Lines());
  EXPECT_STREQ("quartz-like", ModelState.Title);
  EXPECT_EQ(3, s.CrystalSystem);
  // The tolerance is tight enough to require the program's own rounded pi; a full-precision pi
  // would be off by about 2e-8.
  EXPECT_NEAR(90 * 3.1415927 / 180, s.Cell[3], 1e-12);
}

// None of these findings stops the import. It runs on through all five messages and still leaves a
// usable record, with system 8 and unit edges in place of the missing cell.
TEST_F(FinishImportTest, ReportsWhatIsMissingOrUnusual) {
  header.UsesSymmetryFile = 1;
  std::strcpy(header.SymmetryFileName, "poly.sym");
  header.DrawingFlags[1] = 2;
  seam.ExpectMessage("No atoms found in import file", "Message");
  seam.ExpectMessage("This file uses Cartesian symmetry, from the file poly.sym - this symmetry will be ignored",
                     "Message");
  seam.ExpectMessage("This structure is drawn by QUILM as a polymer or molecule - may not be suitable as a crystal",
                     "Message");
  seam.ExpectMessage("Unit-cell not found - Cartesian axes will be used", "Message");
  seam.ExpectMessage(kP1Message, "Message");
  FinishImport(false, header);
  EXPECT_EQ(8, Structures[0].CrystalSystem);
  EXPECT_DOUBLE_EQ(1.0, Structures[0].Cell[0]);
}

// Stated values win over derived ones. In the first case the 5, 5, 7 cell looks tetragonal, but
// the header's system 3 stays. A centring of 6 given by the header leaves the lattice letter empty
// instead of reading it from the symbol. Rhombohedral code 2 gives centring 1 and letter P
// although the symbol starts with R, while code 1 keeps 7 and R.
TEST_F(FinishImportTest, HeaderValuesOverTheCellDerivedOnes) {
  struct Case {
    int system, rhombohedral;
    double cell[6];
    const char* hm;
    int latticeCentring;
    int wantSystem, wantRhombohedral, wantCentring;
    const char* wantLetter;
  } cases[] = {
      // The cell says tetragonal, the file says orthorhombic.
      {3, 0, {5, 5, 7, 90, 90, 90}, "", 0, 3, 0, 1, "P"},
      // The lattice letter comes from the H-M symbol when not given.
      {0, 0, {5, 6, 7, 90, 90, 90}, "  C 2 2 21", 0, 3, 0, 4, "C"},
      {0, 0, {5, 6, 7, 90, 90, 90}, "I b a m", 6, 3, 0, 6, ""},
      // Rhombohedral axes stated: a primitive lattice.
      {0, 2, {5, 5, 5, 80, 80, 80}, "R -3", 0, 4, 1, 1, "P"},
      {0, 1, {5, 5, 12, 90, 90, 120}, "R -3", 0, 6, 0, 7, "R"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hm);
    ResetStructureForImport(2);
    header = ImportHeader{};
    header.CentreOption = 1;
    AddAtom("O1", 0, 0, 0);
    Cell(c.cell[0], c.cell[1], c.cell[2], c.cell[3], c.cell[4], c.cell[5]);
    header.CrystalSystem = c.system;
    header.RhombohedralCode = c.rhombohedral;
    header.LatticeCentring = c.latticeCentring;
    std::strcpy(header.HMSymbol, c.hm);
    // Operators given and kept, so that no symbol is looked up.
    header.OperatorsGiven = 1;
    FinishImport(true, header);
    seam.VerifyDone();
    const StructureRecord& s = Structures[0];
    EXPECT_EQ(c.wantSystem, s.CrystalSystem);
    EXPECT_EQ(c.wantRhombohedral, s.RhombohedralAxes);
    EXPECT_EQ(c.wantCentring, s.LatticeCentring);
    EXPECT_STREQ(c.wantLetter, s.LatticeLetter);
    EXPECT_EQ(4, s.SymmetryOption);
  }
}

// Types 6, 7 and 10 alone give content 1, while 0, 1, 4 and 8 alone give content 2, and a mixture
// of the two groups gives 3. Type -1 adds nothing, so 6 with -1 is still 1. The kind is 2 for
// types 0 and 1, but a type 8 beside a 0 turns it into 1.
TEST_F(FinishImportTest, TemperatureFactorContentFollowsTheAtoms) {
  struct Case {
    std::vector<int> types;
    int content, kind;
  } cases[] = {
      {{-1, -1}, 0, 0},   {{6, -1}, 1, 0},  {{10, 7}, 1, 0}, {{8, 8}, 2, 1},  {{0, 1}, 2, 2},
      {{8, 6}, 3, 1},     {{0, 10}, 3, 2},  {{0, 8}, 2, 1},  {{4, -1}, 2, 1}, {{3, 9, 7}, 3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.types[0] << " " << c.types[1]);
    ResetStructureForImport(2);
    for (std::size_t i = 0; i < c.types.size(); ++i)
      AddAtom(("A" + std::to_string(i)).c_str(), 0.1 * i, 0, 0, 1.0, c.types[i]);
    Cell(5, 5, 5, 90, 90, 90);
    // The header is not renewed in this loop, which works because the cell and this flag are the
    // same for each case.
    header.OperatorsGiven = 1;
    FinishImport(true, header);
    EXPECT_EQ(c.content, ModelState.TempFactorContent);
    EXPECT_EQ(c.kind, ModelState.InputAnisoKind);
  }
}

// The blanks around the symbol are trimmed before it is stored. The leading minus of the Hall
// symbol stands for the centre, so CentreOption becomes 0 and two lines are enough for the four
// general positions. The busy counts show that the cursor is switched on once and off again.
TEST_F(FinishImportTest, AHermannMauguinSymbolGivesTheGroupAndItsLines) {
  int window = 0;
  MainWindow = &window;
  AddAtom("Fe1", 0.1, 0.2, 0.3);
  Cell(5.1, 6.2, 7.3, 90, 100, 90);
  std::strcpy(header.HMSymbol, " P 21/c ");
  FinishImport(false, header);
  const StructureRecord& s = Structures[0];
  EXPECT_STREQ("P 21/c", s.HMSymbol);
  EXPECT_STREQ("-P 2ybc", s.HallSymbol);
  EXPECT_EQ(14, s.ITNumber);
  EXPECT_EQ(0, s.SymbolKind);
  EXPECT_EQ(1, s.SymmetryOption);
  EXPECT_EQ(0, s.CentreOption);
  EXPECT_EQ((std::vector<std::string>{"X,Y,Z; ", "-X,1/2+Y,1/2-Z; "}), Lines());
  EXPECT_EQ(1, seam.busyOn);
  EXPECT_EQ(1, seam.busyOff);
}

// A bare R symbol takes the axes of the cell: rhombohedral axes for three
// equal edges and equal angles other than 90, hexagonal ones otherwise; a
// symbol that names its axes keeps them.
TEST_F(FinishImportTest, ABareRSymbolTakesTheRhombohedralAxesOfARhombohedralCell) {
  // The line count cannot tell the two axis settings apart: R -3 c has six lines in both, since
  // centre and centring are kept outside the list. The Hall symbol is what shows which axes were
  // taken.
  struct Case {
    const char* symbol;
    double cell[6];
    const char* hall;
    int lines;
  } cases[] = {
      {"R -3 c", {5.4, 5.4, 5.4, 55.3, 55.3, 55.3}, "-P 3* 2n", 6},
      {"R-3c", {5.4, 5.4, 5.4, 55.3, 55.3, 55.3}, "-P 3* 2n", 6},
      {"R -3 c", {4.76, 4.76, 12.99, 90, 90, 120}, "-R 3 2\"c", 6},
      {"R -3 c :H", {4.76, 4.76, 12.99, 90, 90, 120}, "-R 3 2\"c", 6},
      {"R 3", {5.0, 5.0, 5.0, 80, 80, 80}, " P 3*", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.symbol);
    // This clears all the globals, so the formats, factory defaults, structure and header must be
    // set up again in the same order as in SetUp.
    kxtest::ResetAllGlobals();
    InitImportFormats();
    SetFactoryDefaults();
    ResetStructureForImport(0);
    header = ImportHeader{};
    header.CentreOption = 1;
    AddAtom("Al1", 0.1, 0.1, 0.1);
    Cell(c.cell[0], c.cell[1], c.cell[2], c.cell[3], c.cell[4], c.cell[5]);
    std::strcpy(header.HMSymbol, c.symbol);
    FinishImport(false, header);
    seam.VerifyDone();
    EXPECT_STREQ(c.hall, Structures[0].HallSymbol);
    EXPECT_EQ(c.lines, Structures[0].LineCount);
  }
}

// The inputs disagree on purpose, so that the result shows which one was used. In the first case
// the Hall symbol gives another setting of group 14 than the H-M symbol. In the second the H-M
// symbol leads to group 10, and the 14 in the header is replaced. The number counts only when both
// symbols are empty. SymbolKind records the source: 1 for Hall, 0 for H-M, 2 for the number.
TEST_F(FinishImportTest, TheSymbolsAreTriedHallThenHermannMauguinThenNumber) {
  struct Case {
    const char* hall;
    const char* hm;
    int number;
    int kind;
    const char* wantHall;
    int wantNumber;
  } cases[] = {
      {"-P 2yn", "P 21/c", 14, 1, "-P 2yn", 14},
      {"", "P 1 2/m 1", 14, 0, "-P 2y", 10},
      {"", "", 14, 2, "-P 2ybc", 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    ResetStructureForImport(0);
    header = ImportHeader{};
    header.CentreOption = 1;
    AddAtom("Fe1", 0.1, 0.2, 0.3);
    Cell(5.1, 6.2, 7.3, 90, 100, 90);
    std::strcpy(header.HallSymbol, c.hall);
    std::strcpy(header.HMSymbol, c.hm);
    header.ITNumber = c.number;
    FinishImport(false, header);
    seam.VerifyDone();
    const StructureRecord& s = Structures[0];
    EXPECT_EQ(c.kind, s.SymbolKind);
    EXPECT_STREQ(c.wantHall, s.HallSymbol);
    EXPECT_EQ(c.wantNumber, s.ITNumber);
    EXPECT_EQ(1, s.SymmetryOption);
  }
}

// A fivefold axis is impossible in a lattice, and 231 is one past the last space-group number.
// Both fail in the lookup, and as these files bring no operators, P1 takes over after a third
// message.
TEST_F(FinishImportTest, AnUnknownSymbolOrNumberEndsInTheAssignmentFailure) {
  struct Case {
    const char* hm;
    int number;
  } cases[] = {{"P 5", 0}, {"", 231}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    ResetStructureForImport(0);
    header = ImportHeader{};
    header.CentreOption = 1;
    AddAtom("Fe1", 0.1, 0.2, 0.3);
    Cell(5, 5, 5, 90, 90, 90);
    std::strcpy(header.HMSymbol, c.hm);
    header.ITNumber = c.number;
    seam.ExpectMessage("Space-group symbol not found in Int. Tables list", "Message");
    seam.ExpectMessage("Space-group assignment failed", "Message");
    seam.ExpectMessage(kP1Message, "Message");
    FinishImport(false, header);
    seam.VerifyDone();
    EXPECT_EQ(1, Structures[0].SymmetryOption);
    EXPECT_STREQ("P1", Structures[0].HMSymbol);
    EXPECT_STREQ("P 1", Structures[0].HallSymbol);
    EXPECT_EQ(std::vector<std::string>{"X,Y,Z; "}, Lines());
  }
  // With the file's operators there, they give the group.
  ResetStructureForImport(0);
  header = ImportHeader{};
  header.CentreOption = 1;
  AddAtom("Fe1", 0.1, 0.2, 0.3);
  Cell(5, 6, 7, 90, 90, 90);
  std::strcpy(header.HMSymbol, "P 5");
  AddSymmetryLine("x,y,z");
  AddSymmetryLine("-x,-y,z");
  header.OperatorsGiven = 1;
  // Value 1 prefers the symbol to the operators, so the lookup is tried and fails before the
  // file's lines are used. The P1 message is not expected here.
  ProgramState.DataSets.SymmetrySource = 1;
  seam.ExpectMessage("Space-group symbol not found in Int. Tables list", "Message");
  seam.ExpectMessage("Space-group assignment failed", "Message");
  FinishImport(false, header);
  seam.VerifyDone();
  EXPECT_EQ(4, Structures[0].SymmetryOption);
  EXPECT_EQ(2, Structures[0].LineCount);
}

// The third line is the inversion and the fourth is the second one inverted. Answering Yes drops
// both: four lines become two, and CentreOption goes from 1 to 0. The symbols are then derived
// from what remains, so the H-M symbol comes out in its full form with underscores, and the number
// text carries a setting.
TEST_F(FinishImportTest, OperatorsWithoutSymbolGiveTheDerivedSymbols) {
  AddAtom("Fe1", 0.1, 0.2, 0.3);
  Cell(5.1, 6.2, 7.3, 90, 100, 90);
  for (const char* line : {"x,y,z;", "-x,1/2+y,1/2-z;", "-x,-y,-z;", "x,1/2-y,1/2+z;"})
    AddSymmetryLine(line);
  header.OperatorsGiven = 1;
  seam.ExpectQuestion("Inversion center detected - do you want to remove extra operators?", "",
                      kx::MessageStyle::YesNo, kx::Answer::Yes);
  FinishImport(false, header);
  const StructureRecord& s = Structures[0];
  EXPECT_EQ(4, s.SymmetryOption);
  EXPECT_EQ(0, s.CentreOption);
  EXPECT_EQ(2, s.LineCount);
  EXPECT_STREQ("-P 2ybc", s.HallSymbol);
  EXPECT_STREQ("P_1_21/c_1", s.HMSymbol);
  EXPECT_EQ(14, s.ITNumber);
  EXPECT_STREQ("14:b1", s.NumberText);
}

// The file's second operator, -X,Y,-Z, differs from the one P 21/c produces, -X,1/2+Y,1/2-Z, so
// the stored lines show which source was used. Source 0 takes the operators and 1 takes the
// symbol, unless the force argument is true.
TEST_F(FinishImportTest, TheImportOptionChoosesBetweenOperatorsAndSymbol) {
  struct Case {
    int source;
    bool force;
    int option;
    const char* symbol;
  } cases[] = {{0, false, 4, "P 21/c"},
               {1, false, 1, "P 21/c"},
               {1, true, 4, "P 21/c"},
               // Without a symbol or number the operators are the only
               // symmetry the file has: never P1.
               {1, false, 4, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.source << c.force << c.symbol);
    ResetStructureForImport(0);
    ProgramState.DataSets.SymmetrySource = c.source;
    header = ImportHeader{};
    header.CentreOption = 0;
    AddAtom("Fe1", 0.1, 0.2, 0.3);
    Cell(5.1, 6.2, 7.3, 90, 100, 90);
    AddSymmetryLine("X,Y,Z");
    AddSymmetryLine("-X,Y,-Z");
    header.OperatorsGiven = 1;
    std::strcpy(header.HMSymbol, c.symbol);
    FinishImport(c.force, header);
    seam.VerifyDone();
    const StructureRecord& s = Structures[0];
    EXPECT_EQ(c.option, s.SymmetryOption);
    if (c.option == 4) {
      EXPECT_EQ((std::vector<std::string>{"X,Y,Z", "-X,Y,-Z"}), Lines());
      // On the operator path the matrices have to be ready when FinishImport returns, one for each
      // line kept.
      EXPECT_EQ(2, s.BuiltMatrixCount);
      EXPECT_EQ(1, s.MatricesBuilt);
    } else {
      EXPECT_EQ((std::vector<std::string>{"X,Y,Z; ", "-X,1/2+Y,1/2-Z; "}), Lines());
    }
  }
}

// For the first two formats the stored value is the file's occupancy times the general
// multiplicity over that of the site. Cu1 gives 0.25 x 4 / 2 = 0.5, and O1 on a general position
// keeps 0.8 x 4 / 4 = 0.8. A CIF value is already a plain occupancy and stays at 0.25.
TEST_F(FinishImportTest, RefinementFormatsStoreOccupanciesTimesTheSiteMultiplicity) {
  struct Case {
    int format;
    double special, general;
  } cases[] = {{kFormatShelx, 0.5, 0.8}, {kFormatFullProf, 0.5, 0.8}, {kFormatCif, 0.25, 0.8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    ResetStructureForImport(0);
    ProgramState.FormatCode = c.format;
    header = ImportHeader{};
    header.CentreOption = 0;
    // P 2/m: two lines with the centre at the origin, 4 general positions.
    AddAtom("Cu1", 0.0, 0.3, 0.0, 0.25);  // on the twofold axis: multiplicity 2
    AddAtom("O1", 0.1, 0.2, 0.3, 0.8);
    Cell(5.1, 6.2, 7.3, 90, 100, 90);
    AddSymmetryLine("X,Y,Z");
    AddSymmetryLine("-X,Y,-Z");
    header.OperatorsGiven = 1;
    std::strcpy(header.HMSymbol, "P 2/m");
    FinishImport(true, header);
    seam.VerifyDone();
    EXPECT_NEAR(c.special, inat[0][0].Occupants[0].Occupancy, 1e-12);
    EXPECT_NEAR(c.general, inat[0][1].Occupants[0].Occupancy, 1e-12);
  }
}

// Both atoms have 2 positions in the cell and the general multiplicity is also 2, so 0.5 is
// unchanged. If the centring were left out, the factor would be 1 / 2 and 0.25 would be stored.
TEST_F(FinishImportTest, CentringCountsInTheGeneralMultiplicity) {
  ProgramState.FormatCode = kFormatShelx;
  header.CentreOption = 1;
  header.LatticeCentring = 6;  // I: g = 1 line x 2
  AddAtom("Na1", 0.0, 0.0, 0.0, 0.5);  // 2 positions in the cell
  AddAtom("Cl1", 0.1, 0.2, 0.3, 0.5);  // 2 positions
  Cell(5, 6, 7, 90, 90, 90);
  AddSymmetryLine("X,Y,Z");
  header.OperatorsGiven = 1;
  std::strcpy(header.HMSymbol, "I 1");
  FinishImport(true, header);
  EXPECT_NEAR(0.5, inat[0][0].Occupants[0].Occupancy, 1e-12);
  EXPECT_NEAR(0.5, inat[0][1].Occupants[0].Occupancy, 1e-12);
  EXPECT_EQ(2, inat[0][1].CellMultiplicity);
}

// Covers files whose atoms are in Cartesian coordinates. Record 0 keeps the atoms under P1,
// whatever group the file names. If the user accepts the conversion, that group goes to record 1,
// and the matrix and shift go to ModelState for the later transformation.
class CartesianImportTest : public FinishImportTest {
 protected:
  // A fractionalisation matrix for a = 40, b = 50, c = 60 (orthogonal).
  static void Fractionalisation(double m[3][3], double shift[3]) {
    const double d[3] = {1.0 / 40, 1.0 / 50, 1.0 / 60};
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) m[r][c] = r == c ? d[r] : 0.0;
    // One term off the diagonal makes the matrix unsymmetrical, so a transposed inverse would fail
    // the product check.
    m[0][1] = 0.001;
    shift[0] = 0.1;
    shift[1] = 0.2;
    shift[2] = 0.3;
  }

  static void ExpectPlainP1() {
    const StructureRecord& s = Structures[0];
    EXPECT_STREQ("P1", s.HMSymbol);
    EXPECT_STREQ("P 1", s.HallSymbol);
    EXPECT_EQ(1, s.ITNumber);
    EXPECT_STREQ("1", s.NumberText);
    EXPECT_EQ((std::vector<std::string>{"X,Y,Z; "}), Lines());
    EXPECT_EQ(1, s.LatticeCentring);
  }

  // Multiplies the given matrix by the stored one and expects the identity, instead of listing the
  // inverse. The shift is expected unchanged, not inverted.
  static void ExpectTransformation(const double m[3][3], const double shift[3]) {
    // TransformMatrix is the inverse of m.
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) {
        double p = 0.0;
        for (int k = 0; k < 3; ++k) p += m[r][k] * ModelState.TransformMatrix[k][c];
        EXPECT_NEAR(r == c ? 1.0 : 0.0, p, 1e-12) << r << c;
      }
    for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(shift[i], ModelState.PreSymmetryShift[i]);
  }

  // Replaces the header and adds two atoms to the global structure, so the structure must be reset
  // before each further call. Coordinates such as 10, 20, 30 are lengths within the 40, 50, 60
  // cell, not fractions of it.
  void PdbHeader() {
    ProgramState.FormatCode = kFormatPdb;
    header = ImportHeader{};
    std::strcpy(header.HMSymbol, "P 21 21 21");
    Cell(40, 50, 60, 90, 90, 90);
    AddAtom("CA", 10, 20, 30);
    AddAtom("N", 11, 20, 30);
  }
};

TEST_F(CartesianImportTest, PdbAtomsStayCartesianUnderP1AndTheScaleMatrixIsOffered) {
  for (kx::Answer answer : {kx::Answer::Yes, kx::Answer::No}) {
    SCOPED_TRACE(answer == kx::Answer::Yes ? "Yes" : "No");
    ResetStructureForImport(0);
    // The 7 and the emptied record 1 are markers: after No both must be as they were, and after
    // Yes both must have been overwritten.
    ModelState.TransformMatrix[0][0] = 7;
    Structures[1] = StructureRecord{};
    Fractionalisation(ScaleMatrix.Matrix, ScaleMatrix.Vector);
    PdbHeader();
    seam.ExpectQuestion("Set up transformation matrix for Cartesian-crystal conversion?", "",
                        kx::MessageStyle::YesNo, answer);
    FinishImport(true, header);
    seam.VerifyDone();
    ExpectPlainP1();
    if (answer == kx::Answer::Yes) {
      ExpectTransformation(ScaleMatrix.Matrix, ScaleMatrix.Vector);
      EXPECT_STREQ("P 21 21 21", Structures[1].HMSymbol);
      EXPECT_EQ(1, Structures[1].SymmetryOption);
    } else {
      EXPECT_DOUBLE_EQ(7, ModelState.TransformMatrix[0][0]);
      EXPECT_EQ(0, Structures[1].SymmetryOption);
    }
  }
}

// No question is announced in either half. A deviation of 0.0004 from the identity still counts as
// no conversion, and a matrix of zeros has no inverse to store.
TEST_F(CartesianImportTest, AScaleMatrixNearTheIdentityOrSingularIsNotOffered) {
  for (int i = 0; i < 3; ++i) ScaleMatrix.Matrix[i][i] = 1.0;
  ScaleMatrix.Matrix[2][2] = 1.0004;
  PdbHeader();
  FinishImport(true, header);
  ExpectPlainP1();

  // No SCALE lines ever read: zeros.
  ResetStructureForImport(0);
  ScaleMatrix = ScaleMatrixRecord{};
  // The marker shows that the matrix from an earlier state is left alone when nothing is offered.
  ModelState.TransformMatrix[1][1] = 3;
  PdbHeader();
  FinishImport(true, header);
  ExpectPlainP1();
  EXPECT_DOUBLE_EQ(3, ModelState.TransformMatrix[1][1]);
}

// Here the matrix comes from the file's header, not from ScaleMatrix. The group is first assigned
// to record 0, which causes the axis warning, and only then is the question asked. After Yes the
// group is found in record 1, while record 0 is back to P1 and keeps system 8.
TEST_F(CartesianImportTest, MmCifWithCartesianMatrixOffersTheConversion) {
  ProgramState.FormatCode = kFormatCif;
  std::strcpy(header.HMSymbol, "P 21 21 21");
  header.CrystalSystem = 8;
  Cell(1, 1, 1, 90, 90, 90);
  AddAtom("CA", 10, 20, 30);
  Fractionalisation(header.CartesianMatrix, header.CartesianShift);
  header.CartesianGiven = 1;
  MarkMoleculeImport();
  // Record 0 has unit Cartesian axes while the group is assigned.
  seam.ExpectMessage("Warning: space group does not match axis type", "Message");
  seam.ExpectQuestion("This file appears to be an mmCIF file with Cartesian coordinates\n"
                      "Set up transformation matrix for Cartesian-crystal conversion?",
                      "", kx::MessageStyle::YesNo, kx::Answer::Yes);
  FinishImport(false, header);
  ExpectPlainP1();
  ExpectTransformation(header.CartesianMatrix, header.CartesianShift);
  EXPECT_STREQ("P 21 21 21", Structures[1].HMSymbol);
  EXPECT_EQ(8, Structures[0].CrystalSystem);
}

// Without a matrix there is nothing to convert, so no question follows the P1 message, only the
// notice that the atoms are treated as a molecule.
TEST_F(CartesianImportTest, AMacromolecularCifWithoutMatrixIsAMolecule) {
  ProgramState.FormatCode = kFormatCif;
  Cell(1, 1, 1, 90, 90, 90);
  AddAtom("CA", 10, 20, 30);
  MarkMoleculeImport();
  seam.ExpectMessage(kP1Message, "Message");
  seam.ExpectMessage("This is apparently a PDB/mmCIF file - it will be treated as a molecule", "Message");
  FinishImport(false, header);
}

}  // namespace
