// The WIEN2k struct reader on small files written for each behaviour: the
// lattice line and its space-group field, the cell in bohr and the
// rhombohedral cell of an R lattice, the atom blocks, the operator texts of
// the symmetry rows, the parts named by the error message, and hostile input.
#include <cstdio>
#include <string>
#include <vector>

#include "app/factory_defaults.h"
#include "app/base/program_state.h"
#include "formats/import_dispatch.h"
#include "formats/import_framework.h"
#include "formats/wien2k_reader.h"
#include "model/import_build.h"
#include "model/structure.h"
#include "tests/formats/import_checks.h"
#include "tests/support/kx_test.h"
#include "tests/support/reader_test.h"

namespace {

using import_checks::ModelBytes;
using kxtest::KxTest;
using kxtest::TempDir;

// The parts of a small struct file, each one changed by a test.
struct StructText {
  std::string title = "FeTest";
  // Three characters wide, as every value put here must be: with the 24 characters of the fixed
  // text and the 3 of the count they fill columns 1 to 30, so that the group field begins at
  // column 31.
  std::string lattice = "P  ";
  std::string count = "  1";
  std::string group = "  1_P1";
  // Six fields of ten characters each, the lengths in bohr and the angles in degrees. An angle of
  // 100 or more fills its field and touches the one before it.
  std::string cell = " 10.000000 12.000000 14.000000 90.000000 90.000000 90.000000";
  std::string atomLine = "ATOM   1: X=0.10000000 Y=0.20000000 Z=0.30000000";
  std::string mult = "          MULT= 1          ISPLIT= 8";
  // The lines of the positions after the first. A test that raises MULT must add MULT - 1 lines
  // here, or the lines that follow are out of step.
  std::vector<std::string> further;
  std::string name = "Fe 1       NPT=  781  R0=0.00005000 RMT=    2.1000   Z: 26.0";
  // One entry per operation, with three rows each. A row has three integers of two characters and
  // a translation of ten, so a minus sign may touch the number before it, as in " 0-1
  // 0-0.5000000".
  std::vector<std::vector<std::string>> operations = {
      {" 1 0 0 0.0000000", " 0 1 0 0.0000000", " 0 0 1 0.0000000"}};

  // Joins the parts in file order. The default text has 15 lines: four of head, then ATOM, MULT,
  // the name, three of rotation, the operation count, and four for the one operation. Each line in
  // `further` adds one and each further operation adds four; the test that cuts the file relies on
  // this count.
  std::string Text() const {
    std::string t = title + "\n" + lattice + " LATTICE,NONEQUIV.ATOMS:" + count + group + "\n" +
                    "MODE OF CALC=RELA unit=bohr\n" + cell + "\n" + atomLine + "\n" + mult + "\n";
    for (const std::string& f : further) t += f + "\n";
    t += name + "\n" +
         "LOCAL ROT MATRIX:    1.0000000 0.0000000 0.0000000\n"
         "                     0.0000000 1.0000000 0.0000000\n"
         "                     0.0000000 0.0000000 1.0000000\n";
    char line[64];
    std::snprintf(line, sizeof line, "%4d      NUMBER OF SYMMETRY OPERATIONS\n",
                  static_cast<int>(operations.size()));
    t += line;
    for (std::size_t i = 0; i < operations.size(); ++i) {
      for (const std::string& row : operations[i]) t += row + "\n";
      // The line that closes an operation holds its number, counted from 1.
      std::snprintf(line, sizeof line, "%8d\n", static_cast<int>(i + 1));
      t += line;
    }
    return t;
  }
};

class Wien2kReaderTest : public kxtest::ReaderTest {
 protected:
  // Runs the whole import on a fresh file and gives back the reader's result: 1 when the structure
  // was taken over, 0 when the file was refused.
  int32_t Import(const std::string& content) {
    return ImportWien2kFile(dir.Write("test.struct", content).c_str());
  }

  // The parse step alone, for what goes into the header.
  ImportHeader Parse(const std::string& content, int32_t* result = nullptr) {
    // The stream is set both in the global ImportFile and in the context. It is closed and the
    // global cleared here, since only the parse step runs. A file that could not be opened gives
    // -1, which no test can mistake for the 1 of a good parse.
    ReaderContext context;
    ImportFile = std::fopen(dir.Write("parse.struct", content).c_str(), "r");
    context.file = ImportFile;
    const int32_t read = ImportFile ? ParseWien2kFile(context) : -1;
    if (ImportFile) std::fclose(ImportFile);
    ImportFile = nullptr;
    if (result) *result = read;
    return context.header;
  }
};

// The letter may stand anywhere in the three columns, so "F  " and "  F" are the same lattice.
// Body centring is written B in the file but becomes code 6 with the letter I. H, the two-letter
// "FB" and the lower-case "f" all end as primitive, code 1, without failing the parse.
TEST_F(Wien2kReaderTest, LatticeTypesGiveTheirCentringCodes) {
  struct Case {
    const char* lattice;
    int32_t code;
    const char* letter;
  } cases[] = {{"P  ", 1, "P"}, {"F  ", 5, "F"}, {"  F", 5, "F"}, {" B ", 6, "I"},
               {"R  ", 7, "R"}, {"H  ", 1, "P"}, {"CXY", 4, "C"}, {"CYZ", 2, "A"},
               {"CXZ", 3, "B"}, {"FB ", 1, "P"}, {"f  ", 1, "P"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lattice);
    StructText t;
    t.lattice = c.lattice;
    int32_t read = 0;
    const ImportHeader header = Parse(t.Text(), &read);
    EXPECT_EQ(1, read);
    EXPECT_EQ(c.code, header.LatticeCentring);
    EXPECT_STREQ(c.letter, header.LatticeLetter);
    EXPECT_STREQ("FeTest", header.Title);
  }
}

TEST_F(Wien2kReaderTest, TheSpaceGroupFieldGivesNumberAndSymbolWhenItHoldsASeparator) {
  struct Case {
    const char* field;       // from column 31 to the line's end
    const char* number;
    int32_t it;
    const char* symbol;
  } cases[] = {
      {"225_Fm-3m", "225", 225, "Fm-3m"},
      {"225 Fm-3m", "225", 225, "Fm-3m"},
      {"   225_  Fm-3m  ", "225", 225, "Fm-3m"},
      // No separator before the line's end: neither.
      {"225", "", 0, ""},
      {"   ", "", 0, ""},
      // A symbol followed by blanks is taken for the number.
      {"Fm-3m     ", "Fm-3m", 0, ""},
      // An empty number sets no number.
      {"_Fm-3m", "", 0, "Fm-3m"},
      // The symbol is the 24 characters after the separator.
      {"1_P1                       ABC", "1", 1, "P1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    StructText t;
    t.group = c.field;
    const ImportHeader header = Parse(t.Text());
    EXPECT_STREQ(c.number, header.NumberText);
    // A number text that does not begin with digits, such as "Fm-3m", leaves the number at 0
    // although the text itself is kept.
    EXPECT_EQ(c.it, header.ITNumber);
    EXPECT_STREQ(c.symbol, header.HMSymbol);
  }
}

// An R lattice is given on hexagonal axes. For a = 10 and c = 20 bohr the rhombohedral edge is
// sqrt(a*a/3 + c*c/9) = sqrt(77.7778) = 8.81917 bohr, or 4.6669 angstrom. The cosine of its angle
// is (c*c/9 - a*a/6) / 77.7778 = 0.357143, which is 69.0752 degrees.
TEST_F(Wien2kReaderTest, TheCellIsTurnedFromBohrAndAnRLatticeToRhombohedralAxes) {
  StructText t;
  ImportHeader header = Parse(t.Text());
  EXPECT_EQ(1, header.CellGiven);
  EXPECT_NEAR(10.0 * kAngstromPerBohr, header.Cell[0], 1e-12);
  EXPECT_NEAR(12.0 * kAngstromPerBohr, header.Cell[1], 1e-12);
  EXPECT_NEAR(14.0 * kAngstromPerBohr, header.Cell[2], 1e-12);
  EXPECT_DOUBLE_EQ(90.0, header.Cell[5]);

  t.lattice = "R  ";
  // The last two angles touch, so this line can be read only by columns, not by splitting it at
  // blanks.
  t.cell = " 10.000000 10.000000 20.000000 90.000000 90.000000120.000000";
  header = Parse(t.Text());
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(4.666904, header.Cell[k], 1e-6) << k;
    EXPECT_NEAR(69.0752, header.Cell[k + 3], 1e-4) << k;
  }
}

// Each row gives one component: the translation as a fraction with a sign only when negative, then
// the axes with their signs. So " 0-1 0-0.5000000" becomes "-1/2-y". The decimals are matched to
// fractions with some tolerance, as 0.3333333 must give 1/3, while 0.1 matches none and is dropped
// together with its sign.
TEST_F(Wien2kReaderTest, RowsGiveTheTranslationFirstThenTheAxes) {
  struct Case {
    const char* rows[3];
    const char* text;
  } cases[] = {
      {{" 1 0 0 0.0000000", " 0 1 0 0.0000000", " 0 0 1 0.0000000"}, "+x,+y,+z"},
      {{" 0-1 0 0.5000000", "-1 0 0 0.0000000", " 0 0-1 0.0000000"}, "1/2-y,-x,-z"},
      {{" 0-1 0-0.5000000", " 1-1 0 0.0000000", " 0 0 1 0.3333333"}, "-1/2-y,+x-y,1/3+z"},
      // No fraction: neither a number nor a sign, also for a negative zero.
      {{" 0-1 0 0.1000000", " 1 0 0-0.0000000", " 0 0 1-0.1000000"}, "-y,+x,+z"},
      {{" 1 0 0 0.2500000", " 0 1 0 0.7500000", " 0 0 1 0.1250000"}, "1/4+x,3/4+y,1/8+z"},
      {{" 1 0 0 0.3750000", " 0 1 0 0.6250000", " 0 0 1 0.8750000"}, "3/8+x,5/8+y,7/8+z"},
      {{" 1 0 0 0.6666667", " 0 1 0 0.1666667", " 0 0 1 0.8333333"}, "2/3+x,1/6+y,5/6+z"},
      // Integers other than 1 and -1, and rows cut short, give nothing.
      {{" 2 0 0 0.5000000", " 0 1", ""}, "1/2,+y,"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.text, Wien2kOperatorText(c.rows));
  }

  // The same texts through the whole import, where the rows of two operations must be kept apart
  // by their number lines.
  StructText t;
  t.operations = {{" 1 0 0 0.0000000", " 0 1 0 0.0000000", " 0 0 1 0.0000000"},
                  {" 0-1 0 0.5000000", " 1 0 0-0.5000000", " 0 0 1 0.2500000"}};
  ASSERT_EQ(1, Import(t.Text()));
  seam.VerifyDone();
  ASSERT_EQ(2, Structures[0].LineCount);
  EXPECT_STREQ("+x,+y,+z", Structures[0].OperatorLines[0]);
  EXPECT_STREQ("1/2-y,-1/2+x,1/4+z", Structures[0].OperatorLines[1]);
  EXPECT_EQ(4, Structures[0].SymmetryOption);
  // With 1 no centre of symmetry is added to the lines; the file lists its operations in full, so
  // an added centre would double them.
  EXPECT_EQ(1, Structures[0].CentreOption);
}

// The label is the name with its blanks taken out, "Fe 1" to "Fe1". The type number is Z rounded
// to the nearest integer, so 25.5 gives 26 and 25.49 gives 25.
TEST_F(Wien2kReaderTest, AtomBlocksGiveLabelTypeAndFirstPosition) {
  struct Case {
    const char* name;
    const char* label;
    int32_t type;
  } cases[] = {
      {"Fe 1       NPT=  781  R0=0.00005000 RMT=    2.1000   Z: 26.0", "Fe1", 26},
      {"Fe 1       NPT=  781  R0=0.00005000 RMT=    2.1000   Z: 25.5", "Fe1", 26},
      {"Fe 1       NPT=  781  R0=0.00005000 RMT=    2.1000   Z: 25.49", "Fe1", 25},
      {" O  2      NPT=  781  R0=0.00005000 RMT=    2.1000   Z:  8.0", "O2", 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from reset globals, so that nothing left by the case before can satisfy the
    // checks. The formats and defaults have to be set up again after the reset.
    kxtest::ResetAllGlobals();
    InitImportFormats();
    SetFactoryDefaults();
    StructText t;
    t.name = c.name;
    // MULT 3 stands for the ATOM line and the two lines below. They must be read past, yet only
    // one input atom may result, at the first position.
    t.mult = "          MULT= 3          ISPLIT= 8";
    t.further = {"    1: X=0.90000000 Y=0.80000000 Z=0.70000000",
                 "    1: X=0.50000000 Y=0.50000000 Z=0.50000000"};
    ASSERT_EQ(1, Import(t.Text()));
    seam.VerifyDone();
    ASSERT_EQ(1, ModelState.InputAtomCount);
    const InputAtom& atom = inat[0][0];
    EXPECT_STREQ(c.label, atom.Label);
    EXPECT_STREQ(c.label, atom.Occupants[0].Label);
    EXPECT_EQ(c.type, atom.TypeNumber);
    EXPECT_EQ(-1, atom.OrtepType);
    EXPECT_EQ(1, atom.OccupantCount);
    EXPECT_DOUBLE_EQ(1.0, atom.Occupants[0].Occupancy);
    EXPECT_DOUBLE_EQ(0.1, atom.Position[0]);
    EXPECT_DOUBLE_EQ(0.2, atom.Position[1]);
    EXPECT_DOUBLE_EQ(0.3, atom.Position[2]);
  }

  // A block that does not begin with an ATOM line is read all the same.
  StructText t;
  // The changed word is as long as ATOM, so the coordinates keep their columns.
  t.atomLine = "ATUM   1: X=0.40000000 Y=0.50000000 Z=0.60000000";
  seam.ExpectMessage("ATOM line not found", "Message");
  ASSERT_EQ(1, Import(t.Text()));
  seam.VerifyDone();
  ASSERT_EQ(1, ModelState.InputAtomCount);
  EXPECT_DOUBLE_EQ(0.4, inat[0][0].Position[0]);
  EXPECT_DOUBLE_EQ(0.6, inat[0][0].Position[2]);
}

TEST_F(Wien2kReaderTest, AMissingLineNamesItsPartAndLeavesTheUsersStructure) {
  StructText full;
  full.mult = "          MULT= 2          ISPLIT= 8";
  full.further = {"    1: X=0.90000000 Y=0.80000000 Z=0.70000000"};
  const std::string text = full.Text();
  // Cut the file after `lines` lines.
  auto cut = [&text](int lines) {
    // Moves to just after the next line end. `lines` must not exceed the 16 lines of the text: a
    // failed find gives npos, and adding 1 would wrap to the start of the file.
    std::size_t at = 0;
    for (int i = 0; i < lines; ++i) at = text.find('\n', at) + 1;
    return text.substr(0, at);
  };
  struct Case {
    int lines;
    const char* part;
  } cases[] = {{0, "1.000000"},  {1, "2.000000"},  {2, "3.000000"},  {3, "4.000000"},
               {4, "5.000000"},  {5, "5.100000"},  {6, "5.100000"},  {7, "5.100000"},
               {8, "5.000000"},  {10, "5.000000"}, {11, "6.000000"}, {12, "6.000000"},
               {14, "6.000000"}, {15, "6.000000"}};
  import_checks::MakeUsersStructure(dir);
  // One snapshot serves all the cases, since each refused import must leave the structure byte for
  // byte as it was.
  const ModelBytes before = ModelBytes::Take();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    seam.ExpectMessage(std::string("Error reading file - line: ") + c.part, "Error");
    EXPECT_EQ(0, Import(cut(c.lines)));
    seam.VerifyDone();
    EXPECT_TRUE(before == ModelBytes::Take());
    EXPECT_EQ(nullptr, ImportFile);
    EXPECT_EQ(seam.busyOn, seam.busyOff);
  }
  ASSERT_EQ(1, Import(cut(16)));

  // A cell line that gives no cell is as good as none.
  import_checks::MakeUsersStructure(dir);
  // The complete file above has replaced the user's structure, so it was made again and needs a
  // new snapshot.
  const ModelBytes users = ModelBytes::Take();
  // The first line holds no numbers, the second has an axis of length zero, and the third has an
  // angle of 180 degrees, which makes the volume zero. All are reported as part 4, the same as a
  // missing cell line.
  for (const char* cell : {"  garbage", " 10.000000 10.000000  0.000000 90.000000 90.000000 90.000000",
                           " 10.000000 10.000000 10.000000 90.000000180.000000 90.000000"}) {
    SCOPED_TRACE(cell);
    StructText t;
    t.cell = cell;
    seam.ExpectMessage("Error reading file - line: 4.000000", "Error");
    EXPECT_EQ(0, Import(t.Text()));
    seam.VerifyDone();
    EXPECT_TRUE(users == ModelBytes::Take());
  }
}

// The text has a second position and a second operation, so that cuts also fall inside the
// repeated parts of the file.
TEST_F(Wien2kReaderTest, CutAndRandomFilesEndCleanly) {
  StructText t;
  t.lattice = "B  ";
  t.mult = "          MULT= 2          ISPLIT= 8";
  t.further = {"    1: X=0.90000000 Y=0.80000000 Z=0.70000000"};
  t.operations.push_back({" 0-1 0 0.5000000", " 1 0 0-0.5000000", " 0 0 1 0.2500000"});
  import_checks::ExpectCutAndRandomFilesEndCleanly(dir, "cut.struct", t.Text(), 2, 40,
                                                   ImportWien2kFile, false);
}

TEST_F(Wien2kReaderTest, TheDispatcherRunsTheReaderThroughTheOptionsAndTheFileDialog) {
  EXPECT_EQ(&ImportWien2kFile, GetImportReader(kImportWien2k));
  const std::string path = dir.Write("d.struct", StructText().Text());
  // The options dialog is answered with 1 so that the run goes on to the file dialog, which
  // returns the path of the small file.
  seam.ExpectDialog("IMPGEN", 1);
  seam.ExpectOpenFile(path);
  EXPECT_EQ(1, DispatchImport(kImportWien2k));
  seam.VerifyDone();
  ASSERT_EQ(1u, seam.fileRequests.size());
  EXPECT_EQ("Import WIEN2K File", seam.fileRequests[0].title);
  EXPECT_EQ(1, ModelState.InputAtomCount);
  EXPECT_EQ(seam.busyOn, seam.busyOff);
}

}  // namespace
