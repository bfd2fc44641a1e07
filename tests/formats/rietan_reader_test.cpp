// The RIETAN reader on small files written for each behaviour: the title,
// the counted atom lines and their temperature factors, the cell from its
// cosines, the operator rows in pairs, and files that end or break early.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "app/factory_defaults.h"
#include "app/base/program_state.h"
#include "app/base/text_utils.h"
#include "formats/import_dispatch.h"
#include "formats/import_framework.h"
#include "formats/rietan_reader.h"
#include "formats/text_lines.h"
#include "model/import_build.h"
#include "model/structure.h"
#include "model/structure_ops.h"
#include "model/temperature_factors.h"
#include "tests/support/answering_seam.h"
#include "tests/support/kx_test.h"
#include "tests/formats/import_checks.h"

namespace {

using kxtest::AnsweringSeam;
using kxtest::KxTest;
using kxtest::TempDir;

// Builds small RIETAN files from the parts of RietanText, imports them and checks what the reader
// leaves in the globals ModelState, inat and Structures[0], and what it tells the user through the
// seam. The case tables mostly change one part of a good file, so a failure points at that part.
// The import works on globals, so the loops that compare a single imported result reset them and
// set formats and factory options again before each case. For refused files the tests compare the
// bytes of the model before and after, since the structure the user had must survive.
const char* const kEndMessage = "End of file or read error";
// A notice, not an error: an import that raises it still returns 1.
const char* const kP1Message = "Insufficient information to assign symmetry - default P1 will be used";

// The parts of a file, so that a case changes one of them.
struct RietanText {
  // The title is the first line without its leading blanks. The lines after it are passed over up
  // to the one that starts with ENDCON1, which is matched in either case and may have more text
  // behind it.
  std::string head = "  A test title\n    0\nsome contents\nendcon1 and more\n";
  // The count line holds ten times the number of atom lines plus a remainder that is dropped: 25
  // stands for two lines, 35 for three and 10 for one.
  std::string count = "   25\n";
  // Behind the label come the occupancy, x, y, z and then the temperature factor. The label "Na 1"
  // has a blank inside, so it cannot be split off at the first blank.
  std::string atoms = "Na 1     1.0 0.1 0.2 0.3 0.5\nCl1      0.5 0.25 0.5 0.75\n";
  // The 2 counts the lines to pass over before the cell line, here 1.0 and 2.0. It has to agree
  // with them, or another line is taken for the cell.
  std::string middle = "00000\n    2\n  1.0\n  2.0\n";
  // Three lengths, then the cosines of the angles and not the angles: 0, 0, -0.5 means 90, 90 and
  // 120 degrees.
  std::string cell = "       5.0       5.0       8.0       0.0       0.0      -0.5\n";
  // P 6: the identity, then the other five operators, each twice.
  std::string operators =
      "  0.0\n"
      "   1.000000 1 0   1.000000 2 0   1.000000 3 0\n"
      "   0.000000 1-2   0.000000 1 0   0.000000 3 0\n"
      "   1.000000 1-2   1.000000 1 0   1.000000 3 0\n"
      "   0.000000 2 0   0.000000-1 2   0.000000 3 0\n"
      "   1.000000 2 0   1.000000-1 2   1.000000 3 0\n"
      "   0.000000-1 0   0.000000-2 0   0.000000 3 0\n"
      "   1.000000-1 0   1.000000-2 0   1.000000 3 0\n"
      "   0.000000-1 2   0.000000-1 0   0.000000 3 0\n"
      "   1.000000-1 2   1.000000-1 0   1.000000 3 0\n"
      "   0.000000-2 0   0.000000 1-2   0.000000 3 0\n"
      "   1.000000-2 0   1.000000 1-2   1.000000 3 0\n"
      "ENDSYM\n";

  // Nothing is put between the parts, so a replaced part must end with its own line break.
  std::string Text() const { return head + count + atoms + middle + cell + operators; }
};

class RietanReaderTest : public KxTest {
 protected:
  void SetUp() override {
    KxTest::SetUp();
    InitImportFormats();
    SetFactoryDefaults();
  }

  // Each call overwrites the same file. The result is 1 for a file that was read and 0 for one
  // that was refused.
  int32_t Import(const std::string& content) { return ImportRietanFile(dir.Write("test.xyz", content).c_str()); }

  // Imports a good file as the structure the user has.
  void UsersStructure() {
    ASSERT_EQ(1, Import(RietanText().Text()));
    // Whatever the good import recorded is dropped, so that the messages checked afterwards belong
    // to the file under test.
    seam.Clear();
  }


  static std::string Line(int i) { return FieldText(Structures[0].OperatorLines[i], kOperatorLineSize); }
  static double Degrees(double radians) { return radians / ProgramState.MathConstants.DegToRad; }

  TempDir dir;
};

// The "0.0" line and the eleven operator rows make twelve lines, two for each of the six operators
// of P 6. The reader must keep one of each pair and end with six operator lines, not eleven or
// twelve.
TEST_F(RietanReaderTest, ReadsTitleAtomsCellAndEveryOperatorAsCustomSymmetry) {
  RietanText text;
  text.count = "   35\n";  // 3 atom lines
  // The nine-character label is cut to six, "O2abcd". Ten numbers follow, so the last six are read
  // as the anisotropic U terms.
  text.atoms += "O2abcdefg 0.25 0.5 0.5 0.5 0.01 0.02 0.03 0.004 0.005 0.006\n";
  ASSERT_EQ(1, Import(text.Text()));
  seam.VerifyDone();

  EXPECT_EQ("A test title", FieldText(ModelState.Title, sizeof ModelState.Title));
  ASSERT_EQ(3, ModelState.InputAtomCount);
  const InputAtom& na = inat[0][0];
  EXPECT_STREQ("Na1", na.Label);
  EXPECT_STREQ("Na1", na.Occupants[0].Label);
  EXPECT_EQ(11, na.TypeNumber);
  EXPECT_EQ(1, na.OccupantCount);
  EXPECT_EQ(kIsoB, na.OrtepType);
  EXPECT_DOUBLE_EQ(0.5, na.IsoValue);
  EXPECT_DOUBLE_EQ(0.1, na.Position[0]);
  EXPECT_DOUBLE_EQ(0.2, na.Position[1]);
  EXPECT_DOUBLE_EQ(0.3, na.Position[2]);
  // Cl1 has four numbers: no temperature factor.
  EXPECT_EQ(kTempNone, inat[0][1].OrtepType);
  const InputAtom& o = inat[0][2];
  EXPECT_STREQ("O2abcd", o.Label);
  EXPECT_EQ(kAnisoU, o.OrtepType);
  const double u[6] = {0.01, 0.02, 0.03, 0.004, 0.005, 0.006};
  for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(u[i], o.Aniso[i]) << i;

  const StructureRecord& s = Structures[0];
  EXPECT_DOUBLE_EQ(5.0, s.Cell[0]);
  EXPECT_DOUBLE_EQ(8.0, s.Cell[2]);
  EXPECT_DOUBLE_EQ(90.0 * ProgramState.MathConstants.DegToRad, s.Cell[3]);
  EXPECT_DOUBLE_EQ(90.0 * ProgramState.MathConstants.DegToRad, s.Cell[4]);
  EXPECT_DOUBLE_EQ(120.0 * ProgramState.MathConstants.DegToRad, s.Cell[5]);
  EXPECT_EQ(6, s.CrystalSystem);

  EXPECT_EQ(4, s.SymmetryOption);
  ASSERT_EQ(6, s.LineCount);
  // The row "0.000000 1-2" becomes +X-Y. Rows built from codes keep a leading sign, whereas the
  // first line is the plain identity text.
  const char* const lines[] = {"X,Y,Z", "+X-Y,+X,+Z", "+Y,-X+Y,+Z", "-X,-Y,+Z", "-X+Y,-X,+Z", "-Y,+X-Y,+Z"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(std::string(lines[i]), TrimWhite(Line(i))) << i;
  EXPECT_EQ(1, s.LatticeCentring);
  EXPECT_EQ(1, s.CentreOption);
  EXPECT_EQ(168, s.ITNumber);  // P 6, derived from the operators
}

// Occupancy and position take four numbers. A fifth alone is B, and ten or more give six U terms.
// Four, six or nine numbers leave the atom without a factor, and so does "inf", which is not
// accepted as the fifth number.
TEST_F(RietanReaderTest, TemperatureFactorsByTheNumberOfValues) {
  struct Case {
    const char* numbers;
    int32_t type;
    double first;  // IsoValue or Aniso[0]
  } cases[] = {
      {"1 0.1 0.2 0.3 0.5", kIsoB, 0.5},
      {"1 0.1 0.2 0.3", kTempNone, 0.0},
      {"1 0.1 0.2 0.3 0.5 0.6", kTempNone, 0.0},
      {"1 0.1 0.2 0.3 1 2 3 4 5", kTempNone, 0.0},
      {"1 0.1 0.2 0.3 0.01 0.02 0.03 0 0 0", kAnisoU, 0.01},
      {"1 0.1 0.2 0.3 0.01 0.02 0.03 0 0 0 9 9", kAnisoU, 0.01},  // ten are read
      {"1 0.1 0.2 0.3 inf", kTempNone, 0.0},                     // not a number
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.numbers);
    kxtest::ResetAllGlobals();
    InitImportFormats();
    SetFactoryDefaults();
    RietanText text;
    text.count = "   10\n";
    text.atoms = std::string("Si1      ") + c.numbers + "\n";
    ASSERT_EQ(1, Import(text.Text()));
    const InputAtom& a = inat[0][0];
    EXPECT_EQ(c.type, a.OrtepType);
    EXPECT_DOUBLE_EQ(1.0, a.Occupants[0].Occupancy);
    EXPECT_DOUBLE_EQ(0.3, a.Position[2]);
    // The 0.0 of the kTempNone cases is not compared, as those atoms have no factor to look at.
    if (c.type == kIsoB) {
      EXPECT_DOUBLE_EQ(c.first, a.IsoValue);
    }
    if (c.type == kAnisoU) {
      EXPECT_DOUBLE_EQ(c.first, a.Aniso[0]);
    }
  }
}

TEST_F(RietanReaderTest, AnglesFromTheirCosines) {
  struct Case {
    const char* cell;
    double alpha, beta, gamma;
    bool exact;
  } cases[] = {
      {"5.0 5.0 8.0 0 0 -0.5", 90, 90, 120, true},
      {"5.0 5.0 8.0 -0.0000001 0.0000003 -0.5000004", 90, 90, 120, true},
      {"5.0 6.0 7.0 -0.0122 0 0", 90.699, 90, 90, false},
      {"5.0 6.0 7.0 0.5 0.5 0.5", 60, 60, 60, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell);
    kxtest::ResetAllGlobals();
    InitImportFormats();
    SetFactoryDefaults();
    RietanText text;
    text.cell = std::string(c.cell) + "\n";
    ASSERT_EQ(1, Import(text.Text()));
    const double* cell = Structures[0].Cell;
    const double expected[3] = {c.alpha, c.beta, c.gamma};
    for (int i = 0; i < 3; ++i) {
      // The exact cases are compared in radians to within a few units of the last place, so an
      // angle that was not drawn to 90 or 120 fails. The others have expected values rounded to
      // three decimals, hence the wider tolerance.
      if (c.exact)
        EXPECT_DOUBLE_EQ(expected[i] * ProgramState.MathConstants.DegToRad, cell[3 + i]) << i;
      else
        EXPECT_NEAR(expected[i], Degrees(cell[3 + i]), 2e-3) << i;
    }
  }
}

// Five numbers, a cosine above 1, a nan and a word all fail as a cell line. Unlike a bad count or
// atom line this does not refuse the file: the import returns 1, keeps both atoms and falls back
// to Cartesian axes with lengths of 1.
TEST_F(RietanReaderTest, ACellLineThatDoesNotReadLeavesTheCellOut) {
  for (const char* cell : {"5.0 5.0 8.0 0 0", "5 5 8 0 0 1.5", "5 5 8 0 nan 0", "cell"}) {
    SCOPED_TRACE(cell);
    kxtest::ResetAllGlobals();
    InitImportFormats();
    SetFactoryDefaults();
    RietanText text;
    text.cell = std::string(cell) + "\n";
    seam.ExpectMessage("Error reading cell line", "Error");
    seam.ExpectMessage("Unit-cell not found - Cartesian axes will be used", "Message");
    ASSERT_EQ(1, Import(text.Text()));
    seam.VerifyDone();
    EXPECT_DOUBLE_EQ(1.0, Structures[0].Cell[0]);
    EXPECT_EQ(2, ModelState.InputAtomCount);
  }
}

// A field is a translation and two axis codes. Code n sets column |n| to the sign of n, so "2-1"
// gives -1, 1, 0, and naming axis 1 twice still gives 1 and not 2. The translation is moved by one
// at most once: -0.5 becomes 0.5 and 1.5 becomes 0.5, but -1.25 only reaches -0.25.
TEST_F(RietanReaderTest, OperatorFieldsGiveMatrixRows) {
  struct Case {
    const char* field;
    double row[4];
  } cases[] = {
      {"  -0.500000 1 0", {1, 0, 0, 0.5}},
      {"   0.000000 2-1", {-1, 1, 0, 0}},
      {"   0.500000 3 0", {0, 0, 1, 0.5}},
      {"   1.500000-3-2", {0, -1, -1, 0.5}},
      {"   1.000000 1 1", {1, 0, 0, 1.0}},   // 1 is not above 1
      {"  -1.250000 4-7", {0, 0, 0, -0.25}},  // codes outside -3..3 set nothing
      {"   0.250000", {0, 0, 0, 0.25}},
      {"", {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    double m[3][4];
    // Filling with 7 shows that the call writes all four values of its row, zeros included, and
    // leaves the first row alone.
    for (auto& row : m)
      for (double& v : row) v = 7.0;
    ReadRietanOperatorField(c.field, m, 1);
    for (int j = 0; j < 4; ++j) EXPECT_DOUBLE_EQ(c.row[j], m[1][j]) << j;
    EXPECT_DOUBLE_EQ(7.0, m[0][0]);
  }

  // The three fields of a row make one operator line.
  double m[3][4];
  ReadRietanOperatorField("  -0.500000 1 0", m, 0);
  ReadRietanOperatorField("   0.000000 2-1", m, 1);
  ReadRietanOperatorField("   0.500000 3 0", m, 2);
  ResetStructureForImport(2);
  AppendSymmetryMatrix(m);
  ASSERT_EQ(2, Structures[0].LineCount);
  EXPECT_EQ(std::string("1/2+X,-X+Y,1/2+Z;"), TrimWhite(Line(1)));
}

TEST_F(RietanReaderTest, AnIdentityOnlyFileIsP1) {
  RietanText text;
  text.operators = "  0.0\n   1.000000 1 0   1.000000 2 0   1.000000 3 0\nENDSYM\n";
  seam.ExpectMessage(kP1Message, "Message");
  ASSERT_EQ(1, Import(text.Text()));
  seam.VerifyDone();
  EXPECT_STREQ("P1", Structures[0].HMSymbol);
  EXPECT_EQ(1, Structures[0].LineCount);
}

TEST_F(RietanReaderTest, RefusedFilesSaySoAndLeaveTheUsersStructure) {
  const std::string good = RietanText().Text();
  RietanText noNumbers;
  noNumbers.atoms = "Na1\nCl1      0.5 0.25 0.5 0.75\n";
  RietanText badCount;
  badCount.count = "  many\n";
  RietanText badLines;
  badLines.middle = "00000\n  two\n";
  // Ten to the ninth promises a hundred million atom lines. The reader stops at the third line,
  // "00000", because it holds no numbers. If only atom lines follow, it stops at the end of the
  // file instead.
  RietanText hugeCount;
  hugeCount.count = "1000000000\n";
  RietanText hugeLines;
  hugeLines.middle = "00000\n999999999\n";
  std::string binary(600, '\0');
  // 131 is odd, so any 256 bytes in a row hold each byte value once, zero bytes and line breaks
  // among them.
  for (std::size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>((i * 131 + 7) % 256);
  struct Case {
    const char* what;
    std::string text;
    const char* message;
  } cases[] = {
      {"empty", "", kEndMessage},
      {"no ENDCON1", "title\n    0\nENDCON\n", kEndMessage},
      {"no ENDSYM", good.substr(0, good.find("ENDSYM")), kEndMessage},
      {"an atom line without numbers", noNumbers.Text(), "Error reading atom line"},
      {"an atom count that is no number", badCount.Text(), "Error reading count line"},
      {"a line count that is no number", badLines.Text(), "Error reading count line"},
      {"an atom count of 10^9", hugeCount.Text(), "Error reading atom line"},
      {"an atom count of 10^9 and atom lines to the end",
       hugeCount.head + hugeCount.count + hugeCount.atoms + hugeCount.atoms, kEndMessage},
      {"a line count of 10^9", hugeLines.Text(), kEndMessage},
      {"binary", binary, kEndMessage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kxtest::ResetAllGlobals();
    InitImportFormats();
    SetFactoryDefaults();
    UsersStructure();
    // Taken after the user's structure is in place and before the refused import, so that any byte
    // the reader changed and did not put back shows up.
    const import_checks::ModelBytes before = import_checks::ModelBytes::Take();
    seam.ExpectMessage(c.message, "Error");
    EXPECT_EQ(0, Import(c.text));
    seam.VerifyDone();
    EXPECT_TRUE(import_checks::ModelBytes::Take() == before);
    EXPECT_EQ(nullptr, ImportFile);
    // Each switch to the busy state must be undone on the error paths too.
    EXPECT_EQ(seam.busyOn, seam.busyOff);
  }
}

// The cuts fall inside every part of the file, so the messages differ from cut to cut.
// AnsweringSeam replaces the scripted seam here, and the test asks only that some message came
// with each refusal.
TEST_F(RietanReaderTest, AFileCutAtAnyByteEndsCleanly) {
  const std::string good = RietanText().Text();
  UsersStructure();
  AnsweringSeam answering;
  kx::SetUserSeam(&answering);
  for (std::size_t cut = 0; cut < good.size(); ++cut) {
    SCOPED_TRACE(cut);
    const import_checks::ModelBytes before = import_checks::ModelBytes::Take();
    answering.messages.clear();
    const int32_t result = Import(good.substr(0, cut));
    // Only the line end of ENDSYM may be missing.
    EXPECT_EQ(cut >= good.size() - 1 ? 1 : 0, result);
    if (result == 0) {
      EXPECT_FALSE(answering.messages.empty());
      EXPECT_TRUE(import_checks::ModelBytes::Take() == before);
    }
    EXPECT_EQ(nullptr, ImportFile);
    EXPECT_EQ(answering.busyOn, answering.busyOff);
  }
  // The scripted seam goes back in before the local one is destroyed at the end of the test.
  kx::SetUserSeam(&seam);
}

// The dispatcher asks in a fixed order, first the IMPGEN dialog and then the file. After the
// import FormatCode must name the format that was read.
TEST_F(RietanReaderTest, TheDispatcherReadsRietanFiles) {
  EXPECT_EQ(&ImportRietanFile, GetImportReader(kImportRietan));
  seam.ExpectDialog("IMPGEN", 1);
  seam.ExpectOpenFile(dir.Write("menu.xyz", RietanText().Text()));
  EXPECT_EQ(1, DispatchImport(kImportRietan));
  seam.VerifyDone();
  EXPECT_EQ(kImportRietan, ProgramState.FormatCode);
  EXPECT_EQ(2, ModelState.InputAtomCount);
}

}  // namespace
