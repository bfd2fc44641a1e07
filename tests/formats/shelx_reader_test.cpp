// The SHELX reader on small files written for each behaviour: instructions,
// free-variable codes, continuation, include files, scattering names, the
// question for an unknown line, and hostile input.
#include <sys/stat.h>

#include <cmath>
#include <functional>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/factory_defaults.h"
#include "app/base/file_dialogs.h"
#include "app/base/program_state.h"
#include "app/base/text_utils.h"
#include "formats/import_dispatch.h"
#include "formats/import_framework.h"
#include "formats/shelx_reader.h"
#include "model/import_build.h"
#include "model/structure.h"
#include "tests/support/kx_test.h"

namespace {

using kx::Answer;
using kx::MessageStyle;
using kxtest::KxTest;
using kxtest::TempDir;

// Drives ImportShelxFile with short texts written to a temporary folder and checks what it leaves
// in the globals: Structures[0], inat[0] and ModelState. Each message, question, dialog or file
// choice that a test foresees is queued on the seam before the import that raises it. Case loops
// that depend on a fresh state reset the globals and then repeat the fixture's set-up of formats
// and defaults. The last two tests replace the seam with one that counts and answers by itself,
// because their broken input raises prompts that are not listed one by one.
const char* const kEndMessage = "End of file or read error";
// The axis lengths start at the second number, so Cell[0] is 5. The oblique angles fit a triclinic
// group, so files with LATT -1 raise no message about the axis type.
const char* const kCell = "CELL 1 5 6 7 80 85 95";
// Raised when a file has no valid LATT line. Tests that are not about this give LATT -1 to keep it
// away.
const char* const kNoLatt = "LATT command not found - centric P lattice will be assumed";

class ShelxReaderTest : public KxTest {
 protected:
  // The base set-up comes first, then the formats, then the defaults. Tests that call
  // ResetAllGlobals must repeat the last two in the same order.
  void SetUp() override {
    KxTest::SetUp();
    InitImportFormats();
    SetFactoryDefaults();
  }

  // Writes `content` as `name` in the test folder and imports it.
  int32_t Import(const std::string& content, const std::string& name = "test.ins") {
    // The result is 1 when the import stands, even with no atoms found, and 0 when the file cannot
    // be opened or the user aborts.
    return ImportShelxFile(dir.Write(name, content).c_str());
  }

  // Refers straight into the global atom array, so the next import or reset changes what it shows.
  // Check InputAtomCount first: the index is not tested here.
  const InputAtom& Atom(int i) const { return inat[0][i]; }
  std::string Line(int i) const { return FieldText(Structures[0].OperatorLines[i], kOperatorLineSize); }

  TempDir dir;
};

// Ends each entry with a newline. An empty entry becomes an empty line, which lets the case tables
// pass "" for an instruction they leave out. The pointers are copied before the call returns, so
// c_str() of a temporary in the argument list is valid.
std::string Lines(std::initializer_list<const char*> lines) {
  std::string out;
  for (const char* l : lines) out += std::string(l) + "\n";
  return out;
}

TEST_F(ShelxReaderTest, QuartzGivesTitleOperatorsLatticeAndTypes) {
  // With this setting the atom type follows the SFAC number. It must be set before the import,
  // which assigns the types.
  ProgramState.DataSets.AtomTypeSource = 1;
  ASSERT_EQ(1, Import(Lines({"TITL quartz", "CELL 0.71073 4.913 4.913 5.405 90 90 120", "LATT -1",
                             "SYMM -Y, X-Y, Z+1/3", "SYMM -X+Y, -X, Z+2/3", "SFAC Si O",
                             "Q1    1  0.4697 0.0 0.0 11.0 0.01", "X2    2  0.4135 0.2669 0.1191 11.0 0.02",
                             "END"})));
  const StructureRecord& s = Structures[0];
  EXPECT_EQ("quartz", FieldText(ModelState.Title, sizeof ModelState.Title));
  ASSERT_EQ(3, s.LineCount);
  EXPECT_EQ(0u, Line(0).find("X,Y,Z"));
  EXPECT_EQ("-Y,X-Y,Z+1/3", Line(1));
  EXPECT_EQ("-X+Y,-X,Z+2/3", Line(2));
  // The minus sign of LATT means no inversion centre, which is stored as 1; a centric structure
  // has 0.
  EXPECT_EQ(1, s.CentreOption);
  EXPECT_EQ("P", FieldText(s.LatticeLetter, sizeof s.LatticeLetter));
  EXPECT_EQ(4, s.SymmetryOption);
  EXPECT_NEAR(4.913, s.Cell[0], 1e-9);
  // Angles are kept in radians, so the stored value is divided by DegToRad to get back the 120 of
  // the file.
  EXPECT_NEAR(120.0, s.Cell[5] / ProgramState.MathConstants.DegToRad, 1e-9);
  ASSERT_EQ(2, ModelState.InputAtomCount);
  EXPECT_STREQ("Q1", Atom(0).Label);
  // The label Q1 names no element, so 14 can only come from the first SFAC name, Si.
  EXPECT_EQ(14, Atom(0).TypeNumber);
  EXPECT_STREQ("Si", Atom(0).Occupants[0].Element);
  EXPECT_EQ(8, Atom(1).TypeNumber);
  // The number of the file is kept as well, counted from 1: O is the second name.
  EXPECT_EQ(2, Atom(1).Occupants[0].ScatteringNumber);
}

// Each case: the FVAR line (or none) and one atom line of a P1 file.
struct FreeVariableCase {
  // Empty for no FVAR line; the free variables are numbered from 1, so 0.6 in "FVAR 1.0 0.6" is
  // number 2.
  const char* fvar;
  const char* atom;
  double x, occupancy;
  // 10 stands for an isotropic U, 8 for six anisotropic terms and -1 for an atom without a
  // temperature factor.
  int32_t ortep;
  double iso;
};

// A code is split into ten times a variable number plus a remainder p. Number 1 means fixed at p,
// so 11.0 is 1.0. A higher number multiplies: 21.0 is 1 * 0.6, and 20.5 with variable 0.4 is 0.2.
// A negative one uses the complement: -21.0 is 1 * (1 - 0.6) = 0.4. A coordinate without a code,
// such as 0.1, is taken as it stands.
TEST_F(ShelxReaderTest, FreeVariableCodesAreDecoded) {
  const FreeVariableCase cases[] = {
      {"", "C1 1 0.1 0.2 0.3 11.0 0.05", 0.1, 1.0, 10, 0.05},
      {"FVAR 1.0 0.6", "C1 1 0.1 0.2 0.3 21.0 0.05", 0.1, 0.6, 10, 0.05},
      {"FVAR 1.0 0.6", "C1 1 0.1 0.2 0.3 -21.0 0.05", 0.1, 0.4, 10, 0.05},
      {"FVAR 1.0 0.6 0.25", "C1 1 0.1 0.2 0.3 31.0 0.05", 0.1, 0.25, 10, 0.05},
      {"", "C1 1 10.25 0.2 0.3 11.0 0.05", 0.25, 1.0, 10, 0.05},
      {"", "C1 1 0.25 0.2 0.3 11.0", 0.25, 1.0, -1, 0.0},
      {"", "C1 1 -0.25 0.2 0.3", -0.25, 1.0, -1, 0.0},
      // A negative fixed value keeps its sign: -10.25 is -0.25.
      {"", "C1 1 -10.25 0.2 0.3 11.0 0.04", -0.25, 1.0, 10, 0.04},
      // x tied to free variable 2, U11 fixed.
      {"FVAR 1.0 0.4", "C1 1 20.5 0.2 0.3 10.5 10.03", 0.2, 0.5, 10, 0.03},
  };
  for (const FreeVariableCase& c : cases) {
    SCOPED_TRACE(c.atom);
    // Each case starts from an empty state, so that free variables or atoms of the case before
    // cannot make it pass.
    kxtest::ResetAllGlobals();
    InitImportFormats();
    SetFactoryDefaults();
    ASSERT_EQ(1, Import(Lines({kCell, "LATT -1", c.fvar, c.atom, "END"})));
    ASSERT_EQ(1, ModelState.InputAtomCount);
    EXPECT_NEAR(c.x, Atom(0).Position[0], 1e-12);
    EXPECT_NEAR(c.occupancy, Atom(0).Occupants[0].Occupancy, 1e-12);
    EXPECT_EQ(c.ortep, Atom(0).OrtepType);
    EXPECT_NEAR(c.iso, Atom(0).IsoValue, 1e-12);
  }
}

TEST_F(ShelxReaderTest, RidingHydrogensTakeTheirMultipleOfTheLastNonHydrogenUeq) {
  // C1's Ueq in the monoclinic cell (beta 100): a third of U11/sin^2 +
  // U22 + U33/sin^2 + 2 U13 cos/sin^2 = 0.0198177257.
  ASSERT_EQ(1, Import(Lines({"TITL riding", "CELL 0.7 5 6 7 90 100 90", "LATT -1", "SYMM -X,Y,-Z", "SFAC C H O",
                             "H0 2 0.0 0.1 0.1 11.0 -1.2",
                             "C1 1 0.1 0.2 0.3 11.0 0.01 0.02 0.03 0.0 0.005 0.0",
                             "H1A 2 0.15 0.2 0.3 11.0 -1.2", "H1B 2 0.1 0.25 0.3 11.0 -1.5",
                             "O1 3 0.3 0.2 0.3 11.0 0.02", "H1 2 0.35 0.2 0.3 11.0 -1.5",
                             "H2 2 0.4 0.2 0.3 11.0 -0.4", "END"})));
  // H0 stands before any other atom, so there is no Ueq to multiply and it gets no temperature
  // factor. H1B follows a hydrogen yet still counts from C1, not from H1A. H1 comes after O1 and
  // takes 1.5 * 0.02 = 0.03.
  struct Expected {
    const char* label;
    int ortep;
    double u;
  } expected[] = {{"H0", -1, 0.0},
                  {"C1", 8, 0.0},
                  {"H1A", 10, 1.2 * 0.0198177257},
                  {"H1B", 10, 1.5 * 0.0198177257},
                  {"O1", 10, 0.02},
                  {"H1", 10, 0.03},
                  {"H2", 10, -0.4}};  // above -0.5: no multiple, the value itself
  ASSERT_EQ(7, ModelState.InputAtomCount);
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(expected[i].label);
    EXPECT_STREQ(expected[i].label, Atom(i).Label);
    EXPECT_EQ(expected[i].ortep, Atom(i).OrtepType);
    // Only isotropic atoms have a value to compare here; H0 and C1 are checked by their type
    // alone.
    if (expected[i].ortep == 10) EXPECT_NEAR(expected[i].u, Atom(i).IsoValue, 1e-9);
  }
}

TEST_F(ShelxReaderTest, FreeVariableNotGivenIsTakenAsOneWithAMessage) {
  // The code 41.0 asks for variable 4 while FVAR gives two, so the occupancy becomes 1 * 1. The
  // huge code of C2 must not raise a second message, and C2 is still kept as an atom.
  seam.ExpectMessage(
      "Free variable 4 is not given by an FVAR line - it is taken as 1 in the line "
      "\"C1 1 0.1 0.2 0.3 41.0 0.05\"",
      "Warning");
  ASSERT_EQ(1, Import(Lines({kCell, "LATT -1", "FVAR 1.0 0.6",
                             "C1 1 0.1 0.2 0.3 41.0 0.05", "C2 1 0.1 0.2 0.4 -1e30 0.05", "END"})));
  ASSERT_EQ(2, ModelState.InputAtomCount);
  EXPECT_NEAR(1.0, Atom(0).Occupants[0].Occupancy, 1e-12);
}

TEST_F(ShelxReaderTest, ContinuedAnisotropicLineAndComments) {
  ASSERT_EQ(1, Import(Lines({"CELL 1 5 6 7 80 85 95 ! the cell", "LATT -1",
                             "C1 1 0.1 0.2 0.3 11.0 0.01 0.02 =", "   0.03 0 0 0",
                             "REM a line that ends in =", "C2 1 0.4 0.2 0.3 11.0 0.01 0.02 0.03 =  ! more",
                             "  0.004 =", "  0.005 0.006", "END"})));
  // Two atoms show that the REM line did not swallow the C2 line after it: a trailing "=" in a
  // remark continues nothing.
  ASSERT_EQ(2, ModelState.InputAtomCount);
  const InputAtom& a = Atom(0);
  // The first line of C1 holds only U11 and U22, so type 8 proves that the continuation was
  // joined. For C2 the "=" also counts when a "!" comment follows it.
  EXPECT_EQ(8, a.OrtepType);
  EXPECT_DOUBLE_EQ(0.01, a.Aniso[0]);
  EXPECT_DOUBLE_EQ(0.02, a.Aniso[1]);
  EXPECT_DOUBLE_EQ(0.03, a.Aniso[2]);
  // U23 U13 U12 of the file are terms 6, 5, 4.
  const InputAtom& b = Atom(1);
  EXPECT_DOUBLE_EQ(0.004, b.Aniso[5]);
  EXPECT_DOUBLE_EQ(0.005, b.Aniso[4]);
  EXPECT_DOUBLE_EQ(0.006, b.Aniso[3]);
}

TEST_F(ShelxReaderTest, ContinuationOpenAtTheEndIsReadAsItStands) {
  // The file stops where a continuation should follow. What was gathered so far is still read as
  // an atom, with its single U as the isotropic value, and the missing END is reported.
  seam.ExpectMessage(kEndMessage, "Error");
  ASSERT_EQ(1, Import(Lines({kCell, "LATT -1", "C1 1 0.1 0.2 0.3 11.0 0.01 ="})));
  ASSERT_EQ(1, ModelState.InputAtomCount);
  EXPECT_DOUBLE_EQ(0.01, Atom(0).IsoValue);
}

TEST_F(ShelxReaderTest, IncludeFilesBesideTheFileThatNamesThem) {
  std::filesystem::create_directories(dir.File("sub"));
  // Names atoms.inc without "sub/", so it is found only if the name is resolved against the folder
  // of the including file and not that of the main file.
  dir.Write("sub/cell.inc", Lines({kCell, "+atoms.inc", "END"}));
  dir.Write("sub/atoms.inc", Lines({"C2 1 0.4 0.5 0.6"}));  // no END: the message
  seam.ExpectMessage(kEndMessage, "Error");
  // The END inside cell.inc closes that file alone: C1 after the include line is still read. The
  // atoms come in reading order, so C2 of the included file precedes C1.
  ASSERT_EQ(1, Import(Lines({"LATT -1", "+sub/cell.inc", "C1 1 0.1 0.2 0.3", "END"})));
  EXPECT_EQ(1, Structures[0].Cell[0] == 5.0);
  ASSERT_EQ(2, ModelState.InputAtomCount);
  EXPECT_STREQ("C2", Atom(0).Label);
  EXPECT_STREQ("C1", Atom(1).Label);
}

TEST_F(ShelxReaderTest, ImportCommandAsksForOptionsAndFile) {
  std::filesystem::create_directories(dir.File("data"));
  dir.Write("data/atoms.inc", Lines({"C1 1 0.1 0.2 0.3", "END"}));
  const std::string path = dir.Write("data/chosen.res", Lines({kCell, "LATT -1", "+atoms.inc", "END"}));
  // The command first shows the options dialog, closed here with 1, and then asks for the file.
  // The chosen file lies in "data", and its include must be found there too.
  seam.ExpectDialog("IMPGEN", 1);
  seam.ExpectOpenFile(path);
  EXPECT_EQ(1, DispatchImport(kImportShelx));
  EXPECT_EQ(kImportShelx, ProgramState.FormatCode);
  EXPECT_EQ(1, ModelState.InputAtomCount);
}

TEST_F(ShelxReaderTest, IncludeThatCannotBeOpenedIsPassedOver) {
  std::filesystem::create_directories(dir.File("folder.inc"));
  // Opening a pipe for reading normally waits for a writer, and none comes here. A reader that
  // simply opened it would hang the test instead of failing it.
  ASSERT_EQ(0, ::mkfifo(dir.File("pipe.inc").c_str(), 0600));
  struct Case {
    std::string line, name;
  } cases[] = {
      {"+missing.inc", "missing.inc"},
      {"+folder.inc", "folder.inc"},
      {"+/dev/zero", "/dev/zero"},
      {"+pipe.inc", "pipe.inc"},
      {"+", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    seam.ExpectMessage("Open failed for include file \"" + c.name + "\" ", "Error");
    // Reading goes on behind the refused include, so C1 is found. The globals are not reset
    // between the cases: the count of 1 also shows that an import replaces the atoms of the one
    // before.
    ASSERT_EQ(1, Import(Lines({kCell, "LATT -1", c.line.c_str(), "C1 1 0.1 0.2 0.3",
                               "END"})));
    EXPECT_EQ(1, ModelState.InputAtomCount);
    // Checked inside the loop, so that a message that did not come is reported under its own case.
    seam.VerifyDone();
  }
}

TEST_F(ShelxReaderTest, FifthIncludeLevelIsRefused) {
  // Each level holds one atom and names the next level. The main file counts as the first of five,
  // so level1 to level4 are opened and level5 is refused, which leaves four atoms.
  for (int i = 1; i <= 5; ++i)
    dir.Write("level" + std::to_string(i) + ".inc",
              Lines({("C" + std::to_string(i) + " 1 0." + std::to_string(i) + " 0 0").c_str(),
                     ("+level" + std::to_string(i + 1) + ".inc").c_str(), "END"}));
  seam.ExpectMessage("Limit reached for nested include files: 5", "Warning");
  ASSERT_EQ(1, Import(Lines({kCell, "LATT -1", "+level1.inc", "END"})));
  EXPECT_EQ(4, ModelState.InputAtomCount);
}

TEST_F(ShelxReaderTest, FileThatIncludesItselfEndsCleanly) {
  // The messages are queued as they arise: the innermost reading meets the limit, then each of the
  // five open readings runs to its end without an END line, and the merging of equal atoms comes
  // last.
  seam.ExpectMessage("Limit reached for nested include files: 5", "Warning");
  for (int i = 0; i < 5; ++i) seam.ExpectMessage(kEndMessage, "Error");
  seam.ExpectMessage("Duplicate atoms (multiple occupancies?) are being consolidated", "Message");
  ASSERT_EQ(1, Import(Lines({kCell, "LATT -1", "C1 1 0.1 0.2 0.3", "+self.ins"}),
                      "self.ins"));
  // Five readings of the same atom, merged into one site by the import.
  EXPECT_GE(ModelState.InputAtomCount, 1);
}

TEST_F(ShelxReaderTest, FileThatIncludesItselfOnManyLinesEndsSoon) {
  // Every level would open the file ten times again: each limit is told
  // once and the reading ends after the fiftieth include line.
  std::string loop;
  // The nesting limit alone would not be enough: with ten lines at each level, 1 + 10 + 100 + 1000
  // + 10000 = 11111 include lines would be met.
  for (int i = 0; i < 10; ++i) loop += "+loop.inc\n";
  dir.Write("loop.inc", loop + "END\n");
  seam.ExpectMessage("Limit reached for nested include files: 5", "Warning");
  seam.ExpectMessage("Limit reached for include files: 50", "Warning");
  ASSERT_EQ(1, Import(Lines({kCell, "LATT -1", "C1 1 0.1 0.2 0.3", "+loop.inc", "C2 1 0.4 0.2 0.3", "END"})));
  // C2 stands behind the include in the main file, so reaching the include limit must not end the
  // reading of the main file.
  ASSERT_EQ(2, ModelState.InputAtomCount);
  EXPECT_STREQ("C2", Atom(1).Label);
}

TEST_F(ShelxReaderTest, ScatteringNamesShortAndLongForms) {
  // The labels A1 to A7 name no element, so the types have to come from the SFAC numbers.
  ProgramState.DataSets.AtomTypeSource = 1;
  ASSERT_EQ(1, Import(Lines({kCell, "LATT -1", "SFAC C H N O",
                             "SFAC Fe 11.7695 4.7611 7.3573 0.3072 3.5222 15.3535 2.3045 76.8805 "
                             "0.0381 0.0 0.0 0.0 0.0 55.85",
                             "SFAC Cl Na", "A1 1 0.1 0 0", "A2 2 0.2 0 0", "A3 3 0.3 0 0", "A4 4 0.4 0 0",
                             "A5 5 0.5 0 0", "A6 6 0.6 0 0", "A7 7 0.7 0 0", "END"})));
  ASSERT_EQ(7, ModelState.InputAtomCount);
  // The long form takes a single place in the table, however many numbers follow the name. Fe is
  // therefore number 5, and Cl and Na are 6 and 7; were its numbers counted as names, these two
  // would shift.
  const int32_t z[] = {6, 1, 7, 8, 26, 17, 11};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(z[i], Atom(i).TypeNumber) << i;
}

TEST_F(ShelxReaderTest, SfacNumberOutsideTheTableGivesAMessage) {
  ProgramState.DataSets.AtomTypeSource = 1;
  // The table has one name, so both 9 and -3 lie outside it, yet only the 9 of Fe1 is told. The
  // type 26 below then comes from the letters of the label.
  seam.ExpectMessage(
      "SFAC number 9 of the atom Fe1 names no scattering factor - the atom type is taken from its "
      "label",
      "Warning");
  ASSERT_EQ(1, Import(Lines({kCell, "LATT -1", "SFAC C", "Fe1 9 0.1 0 0",
                             "Fe2 -3 0.2 0 0", "END"})));
  ASSERT_EQ(2, ModelState.InputAtomCount);
  EXPECT_EQ(26, Atom(0).TypeNumber);
}

// The question quotes the whole line and then its first word, so it fits only lines written
// exactly "XYZW 1 2".
const char* const kQuestion =
    "The line \"XYZW 1 2\" - cannot be interpreted - do youwant to add \"XYZW\" to the list of "
    "commands to be ignored ?";

TEST_F(ShelxReaderTest, UnknownInstructionJoinsTheListAfterYes) {
  const int32_t before = ModelState.InstructionKeywordCount;
  // One question is queued for three such lines: after Yes the word is known at once, in lower
  // case too. UNIT and REM are known from the start and raise none.
  seam.ExpectQuestion(kQuestion, "", MessageStyle::YesNoCancel, Answer::Yes);
  ASSERT_EQ(1, Import(Lines({kCell, "LATT -1", "UNIT 4", "REM", "REM x=1 =",
                             "XYZW 1 2", "C1 1 0.1 0.2 0.3", "XYZW 1 2", "xyzw 3", "END"})));
  EXPECT_EQ(before + 1, ModelState.InstructionKeywordCount);
  EXPECT_EQ(1, IsKnownKeyword("XYZW"));
  EXPECT_EQ(1, ModelState.InputAtomCount);

  // In the next import the word is known.
  seam.ExpectMessage("No atoms found in import file", "Message");
  // The list outlives the import that extended it, so the only message left is the one about
  // missing atoms.
  ASSERT_EQ(1, Import(Lines({kCell, "LATT -1", "XYZW 1 2", "END"})));
}

TEST_F(ShelxReaderTest, UnknownInstructionNoAndCancel) {
  // No: asked again at the next such line.
  seam.ExpectQuestion(kQuestion, "", MessageStyle::YesNoCancel, Answer::No);
  // Cancel leads to a second question. Answering that with No goes on with the next line, so C1 is
  // still read and the import stands.
  seam.ExpectQuestion(kQuestion, "", MessageStyle::YesNoCancel, Answer::Cancel);
  seam.ExpectQuestion("Do you really want to abort input?", "", MessageStyle::YesNo, Answer::No);
  ASSERT_EQ(1, Import(Lines({kCell, "LATT -1", "XYZW 1 2", "XYZW 1 2",
                             "C1 1 0.1 0.2 0.3", "END"})));
  EXPECT_EQ(1, ModelState.InputAtomCount);
  seam.VerifyDone();

  // Cancel, then Yes: nothing of the import stays.
  seam.ExpectQuestion(kQuestion, "", MessageStyle::YesNoCancel, Answer::Cancel);
  seam.ExpectQuestion("Do you really want to abort input?", "", MessageStyle::YesNo, Answer::Yes);
  // By the time of the abort the file has given a cell of 8 and two atoms. The checks below want
  // the cell of 5 and the atom C1 of the import before, so an aborted import must leave the former
  // structure in place.
  EXPECT_EQ(0, Import(Lines({"CELL 1 8 8 8 80 85 95", "LATT -1", "C7 1 0.1 0.2 0.3", "C8 1 0.5 0.2 0.3",
                             "XYZW 1 2", "END"}),
                      "other.ins"));
  EXPECT_EQ(1, ModelState.InputAtomCount);
  EXPECT_DOUBLE_EQ(5.0, Structures[0].Cell[0]);
  EXPECT_STREQ("C1", Atom(0).Label);
}

TEST_F(ShelxReaderTest, LatticeTypes) {
  const std::string orthorhombic =
      Lines({"CELL 1 5 6 7 90 90 90", "SYMM -X, -Y, Z", "SYMM -X, Y, -Z", "SYMM X, -Y, -Z"});
  const std::string hexagonal = Lines({"CELL 1 5 5 7 90 90 120", "SYMM -Y, X-Y, Z", "SYMM -X+Y, -X, Z"});
  struct Case {
    const char* latt;
    // The sign of LATT sets centre (positive 0, negative 1). The SHELX lattice number is not the
    // stored one: 2 (I) becomes 6, 5 (A) becomes 2, and 7 (C) becomes 4.
    int32_t centre, centring;
    const char* letter;
  } cases[] = {
      {"LATT 1", 0, 1, "P"}, {"LATT -1", 1, 1, "P"}, {"LATT 2", 0, 6, "I"}, {"LATT -3", 1, 7, "R"},
      {"LATT 4", 0, 5, "F"}, {"LATT -5", 1, 2, "A"}, {"LATT 6", 0, 3, "B"}, {"LATT -7", 1, 4, "C"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.latt);
    kxtest::ResetAllGlobals();
    InitImportFormats();
    SetFactoryDefaults();
    // The R lattice gets hexagonal axes with threefold operators; the other centrings share an
    // orthorhombic cell and its twofold axes.
    const std::string& symmetry = c.centring == 7 ? hexagonal : orthorhombic;
    // CELL and SYMM come before LATT here, so the reader must not depend on LATT being read first.
    ASSERT_EQ(1, Import(symmetry + Lines({c.latt, "C1 1 0.1 0.2 0.3", "END"})));
    const StructureRecord& s = Structures[0];
    EXPECT_EQ(c.centre, s.CentreOption);
    EXPECT_EQ(c.centring, s.LatticeCentring);
    EXPECT_EQ(c.letter, FieldText(s.LatticeLetter, sizeof s.LatticeLetter));
    EXPECT_EQ(4, s.SymmetryOption);
    seam.VerifyDone();
  }
}

TEST_F(ShelxReaderTest, WithoutSymmLines) {
  struct Case {
    const char* latt;
    // 0 means that the space-group number is not checked, because no symbols can be assigned to
    // that case. Without a LATT line a centre is assumed, which gives number 2; LATT -1 gives
    // number 1.
    int32_t number;
    int32_t centring;
    int32_t option;
  } cases[] = {
      {"", 2, 1, 1},
      {"LATT -1", 1, 1, 1},
      // A centred lattice is kept: the identity and the centring.
      {"LATT -7", 0, 4, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.latt);
    kxtest::ResetAllGlobals();
    InitImportFormats();
    SetFactoryDefaults();
    if (!*c.latt) seam.ExpectMessage(kNoLatt, "Warning");
    if (c.centring == 4) seam.ExpectMessage("Unable to assign space-group symbols", "Message");
    ASSERT_EQ(1, Import(Lines({kCell, c.latt, "C1 1 0.1 0.2 0.3", "END"})));
    const StructureRecord& s = Structures[0];
    if (c.number) {
      EXPECT_EQ(c.number, s.ITNumber);
    }
    EXPECT_EQ(c.centring, s.LatticeCentring);
    EXPECT_EQ(c.option, s.SymmetryOption);
    seam.VerifyDone();
  }
}

TEST_F(ShelxReaderTest, BadCellLattAndTooManyExyz) {
  // One message for the CELL line that lacks its angles and one for the line with nan. As neither
  // is accepted, the import falls back to Cartesian axes at the end. The final LATT -1 is valid
  // and keeps the message about a missing LATT away.
  seam.ExpectMessage("Error reading CELL line", "Error");
  seam.ExpectMessage("Error reading CELL line", "Error");
  seam.ExpectMessage("Error reading LATT line", "Error");
  seam.ExpectMessage("Limit reached for EXYZ commands (multi-atom positions): 10", "Warning");
  seam.ExpectMessage("Limit reached for EXYZ commands (multi-atom positions): 10", "Warning");
  seam.ExpectMessage("Unit-cell not found - Cartesian axes will be used", "Message");
  seam.ExpectMessage("Warning: space group does not match axis type", "Message");
  std::string text = Lines({"CELL 0.71 5 6 7", "CELL 0.71 5 6 7 90 nan 90", "LATT x", "LATT -1"});
  // Twelve lines against a limit of ten: the eleventh and the twelfth each raise the message.
  for (int i = 0; i < 12; ++i) text += "EXYZ C1 C2\n";
  text += Lines({"C1 1 0.1 0.2 0.3", "END"});
  ASSERT_EQ(1, Import(text));
  EXPECT_EQ(1, ModelState.InputAtomCount);
}

TEST_F(ShelxReaderTest, LinesAfterEndAndFragmentsArePassedOver) {
  ASSERT_EQ(1, Import(Lines({kCell, "LATT -1", "FRAG 17", "C9 1 0.1 0.2 0.3",
                             "FEND", "C1 1 0.1 0.2 0.3", "    C5 1 0.5 0.5 0.5", "HKLF 4",
                             "C2 1 0.4 0.2 0.3"})));
  // C9 lies between FRAG and FEND, C5 begins with blanks without continuing a line, and C2 comes
  // after HKLF, so only C1 counts. HKLF ends the file as END does: no end-of-file message is
  // queued.
  ASSERT_EQ(1, ModelState.InputAtomCount);
  EXPECT_STREQ("C1", Atom(0).Label);
}

TEST_F(ShelxReaderTest, HostileFilesEndCleanly) {
  // A line of a megabyte counts as its first 127 characters.
  std::string longLine = "C1 1 0.1 0.2 0.3 11.0 0.02 0.03 0.04 0 0 0 " + std::string(1 << 20, 'x');
  ASSERT_EQ(1, Import(Lines({kCell, "LATT -1", longLine.c_str(), "C2 1 0.5 0.5 0.5",
                             "END"})));
  // The rest of the long line has to be skipped up to its newline. If it were read as further
  // lines, it would raise questions or hide C2.
  EXPECT_EQ(2, ModelState.InputAtomCount);
  EXPECT_EQ(8, Atom(0).OrtepType);

}

TEST_F(ShelxReaderTest, EndlessMainFileStopsAtTheSizeLimit) {
  // A device that never ends is not opened at all; a file beyond the size
  // limit is read up to it.
  seam.ExpectMessage("File open failed", "Message");
  EXPECT_EQ(0, ImportShelxFile("/dev/zero"));
  seam.VerifyDone();

  // 32 MiB and 4096 bytes more, all NUL: no instruction is found, so every missing part is
  // reported, but the result is still 1 because the file could be opened.
  const std::string huge = dir.Write("huge.ins", std::string((32L << 20) + 4096, '\0'));
  seam.ExpectMessage(kEndMessage, "Error");
  seam.ExpectMessage(kNoLatt, "Warning");
  seam.ExpectMessage("No atoms found in import file", "Message");
  seam.ExpectMessage("Unit-cell not found - Cartesian axes will be used", "Message");
  seam.ExpectMessage("Warning: space group does not match axis type", "Message");
  EXPECT_EQ(1, ImportShelxFile(huge.c_str()));
}

// Answers every question of the reader with No and counts what it is shown.
class TallySeam : public kx::UserSeam {
 public:
  // Counts every prompt and, apart, those of style YesNoCancel, which the reader uses for an
  // unknown line. No passes over that line without adding its word to the list, so the next such
  // line asks again.
  kx::Answer ShowMessage(const kx::MessageRequest& request) override {
    ++messages;
    if (request.style == kx::MessageStyle::YesNoCancel) ++questions;
    return request.style == kx::MessageStyle::Ok ? kx::Answer::Ok : kx::Answer::No;
  }
  void Beep() override {}
  void SetBusyCursor(bool) override {}
  kx::FileAnswer ChooseFile(const kx::FileRequest&) override { return {}; }
  bool ShowHelpPage(const std::string&) override { return false; }
  int RunModalDialog(const std::string&, const std::function<int()>&) override { return 0; }
  int messages = 0;
  int questions = 0;
};

TEST_F(ShelxReaderTest, BrokenInstructionsEndCleanly) {
  // Aims at the edges of number reading: -2147483648 has no positive 32-bit counterpart, and 1e400
  // exceeds a double. With 1e308 as free variable 2, the code 24.0 would mean 4 * 1e308, which
  // overflows to infinity.
  const std::string text = Lines({
      kCell, "SYMM", "SYMM x,y", "SYMM 1/0*X,Y,Z", "CELL", "LATT 99", "LATT -2147483648",
      "LATT 99999999999999", "FVAR", "FVAR nan inf 1e400", "SFAC", "SFAC nan 1", "=", " =", "!", "+",
      "C1 99999999999 1e308 -1e308 0.5 1e300 1e300 -1e300", "C2 -99999999999 nan 0.1 0.2",
      "C3 1 0.1 0.2 0.3 -1e18 -1e18 -17 17 -8.5 8.5 16.99", "FVAR 1 1e308",
      "C5 1 24.0 -24.0 0.2 11.0", "C4 1 0.4 0.4 0.4 =", "=", "=",
      "TITL", "TITL =", "HKLF"});
  TallySeam tally;
  kx::SetUserSeam(&tally);
  const int32_t result = Import(text);
  // The tally lives only in this test, so the fixture's seam is put back before any check is made.
  kx::SetUserSeam(&seam);
  EXPECT_EQ(1, result);
  // How many atoms survive is left open; those that do must have finite coordinates.
  for (int32_t i = 0; i < ModelState.InputAtomCount; ++i)
    for (double x : inat[0][i].Position) EXPECT_TRUE(std::isfinite(x));
}

TEST_F(ShelxReaderTest, GarbageIsReadToItsEnd) {
  // Bytes of every kind, NUL included, in lines of every length.
  std::string garbage = std::string(kCell) + "\n";
  // A fixed start value gives the same bytes in every run, so a failure can be repeated.
  unsigned state = 12345;
  for (int i = 0; i < 200000; ++i) {
    state = state * 1103515245u + 12345u;
    // Takes the byte from bits 23 to 30, because the low bits of such a generator repeat after a
    // short period. The unsigned arithmetic above wraps around by definition.
    garbage.push_back(static_cast<char>(state >> 23));
  }
  TallySeam tally;
  kx::SetUserSeam(&tally);
  const int32_t result = Import(garbage);
  kx::SetUserSeam(&seam);
  EXPECT_EQ(1, result);
  // Shows that the garbage did reach the instruction reader and was not dropped before it.
  EXPECT_GT(tally.questions, 0);
  // At least the closing message of the file.
  EXPECT_GT(tally.messages, tally.questions);
}

}  // namespace
