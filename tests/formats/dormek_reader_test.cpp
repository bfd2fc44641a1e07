// The DORMEK reader on small files written by hand, one record or rule
// each; malformed files end with a message and leave the user's structure.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/factory_defaults.h"
#include "app/base/program_state.h"
#include "app/base/text_utils.h"
#include "formats/dormek_reader.h"
#include "formats/format_table.h"
#include "formats/import_dispatch.h"
#include "formats/import_framework.h"
#include "model/import_build.h"
#include "model/structure.h"
#include "model/structure_ops.h"
#include "tests/support/kx_test.h"
#include "tests/support/reader_test.h"

namespace {

using kxtest::KxTest;
using kxtest::TempDir;
using kxtest::UsersStructure;

const char kRockSalt[] =
    "Rock salt\n"
    "VERS 1.0\n"
    "SYM1 0 0 0 225 7 0 0 0 0 0 0\n"
    "INTN F m -3 m\n"
    "CELL 5.64 5.64 5.64 1.5707963 1.5707963 1.5707963\n"
    "ATOM 1 Na1 11 0.0 0.0 0.0\n";

class DormekReaderTest : public kxtest::ReaderTest {
 protected:
  int32_t Read(const std::string& text) { return ImportDormekFile(dir.Write("in.dmk", text).c_str()); }

  // Runs the parse step alone on `text`, over a structure reset for the
  // import, and returns the header it fills.
  ImportHeader Parse(const std::string& text, int32_t result = 1) {
    return kxtest::ParseAlone(dir.Write("parse.dmk", text), ReadDormekFile, result, 0, 1).header;
  }
};

TEST_F(DormekReaderTest, RockSalt) {
  ASSERT_EQ(1, Read(kRockSalt));
  seam.VerifyDone();
  const StructureRecord& s = Structures[0];
  EXPECT_STREQ("Rock salt", ModelState.Title);
  EXPECT_STREQ("F m -3 m", s.HMSymbol);
  EXPECT_EQ(225, s.ITNumber);
  EXPECT_EQ(7, s.CrystalSystem);
  EXPECT_EQ(0, s.CentreOption);
  EXPECT_EQ(5, s.LatticeCentring);
  for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(5.64, s.Cell[i]);
  // The angles are kept as the file's radians give them, by way of degrees.
  const double degrees = 1.5707963 / (3.1415927 / 180.0);
  EXPECT_NEAR(89.999997, degrees, 5e-7);
  for (int i = 3; i < 6; ++i) EXPECT_DOUBLE_EQ(degrees * ProgramState.MathConstants.DegToRad, s.Cell[i]);
  ASSERT_EQ(1, ModelState.InputAtomCount);
  const InputAtom& na = inat[0][0];
  EXPECT_STREQ("Na1", na.Label);
  EXPECT_EQ(11, na.TypeNumber);
  EXPECT_EQ(-1, na.OrtepType);
  EXPECT_EQ(1, na.OccupantCount);
  EXPECT_STREQ("Na1", na.Occupants[0].Label);
  EXPECT_DOUBLE_EQ(1.0, na.Occupants[0].Occupancy);
  EXPECT_EQ(kImportDormekDmk, ProgramState.FormatCode);
}

TEST_F(DormekReaderTest, TheReaderIsThatOfItsRowAndTheOtherExtensionHasNone) {
  EXPECT_EQ(&ImportDormekFile, GetImportReader(kImportDormekDmk));
  EXPECT_EQ(nullptr, GetImportReader(kImportDormekMot));
  EXPECT_EQ(nullptr, ExportWriterFor(kImportDormekDmk));
}

TEST_F(DormekReaderTest, VersionRecordAnywhereMakesTheFileValid) {
  // Records in any order, VERS last; lines of other kinds are passed over.
  seam.ExpectMessage("Insufficient information to assign symmetry - default P1 will be used", "Message");
  ASSERT_EQ(1, Read(
      "  Title with blanks  \n"
      "ATOM 1 C1 6 0.1 0.2 0.3\n"
      "FLG1 whatever 1 2\nPFLG x\nCON1\nCON2 7\nnot a record\nXYZW 1\n\n"
      "CELL 4 5 6 1.5707963 1.5707963 1.5707963\n"
      "VERS 2.0"));
  seam.VerifyDone();
  EXPECT_EQ(1, ModelState.InputAtomCount);
  EXPECT_STREQ("Title with blanks", ModelState.Title);

  seam.ExpectMessage("Not a valid .DMK file", "Error");
  EXPECT_EQ(0, Read("t\nCELL 4 5 6 1.5707963 1.5707963 1.5707963\nATOM 1 C1 6 0.1 0.2 0.3\nVER 1\n"
                    "vers 1.0\n"));
  seam.VerifyDone();
  EXPECT_STREQ("Title with blanks", ModelState.Title);  // the structure the user had
}

TEST_F(DormekReaderTest, SymmetryRecords) {
  // FLG2: integer 6 the further symmetry integer, 7 the centring (0 gives
  // 1), the text the lattice letter; a longer word is cut to its letter.
  ImportHeader h = Parse("t\nVERS 1\nFLG2 1 2 3 4 5 6 0 Fcc\n");
  EXPECT_EQ(6, h.HeaderCode);
  EXPECT_EQ(1, h.LatticeCentring);
  EXPECT_STREQ("F", h.LatticeLetter);
  seam.VerifyDone();

  struct Case {
    const char* sym1;
    int kind3, rhombo, it, system, axis, cartesian, offOrigin, centre;
  } cases[] = {
      {"SYM1 3 0 2 167 4 1 0 1 9 9 0 5", 1, 2, 167, 4, 1, 0, 5, 0},  // twelve: the twelfth
      {"SYM1 0 0 1 62 3 2 0 1 9 9 1", 0, 1, 62, 3, 2, 0, 1, 1},      // eleven: the eighth
      {"SYM1 1 0 0 2 1", 0, 0, 2, 1, 0, 0, 0, 1},                    // the rest as it was
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sym1);
    h = Parse(std::string("t\nVERS 1\n") + c.sym1 + "\nSSTR C3i x 12\n");
    EXPECT_EQ(c.rhombo, h.RhombohedralCode);
    EXPECT_EQ(c.it, h.ITNumber);
    EXPECT_EQ(c.system, h.CrystalSystem);
    EXPECT_EQ(c.axis, h.UniqueAxis);
    EXPECT_EQ(c.cartesian, h.UsesSymmetryFile);
    EXPECT_EQ(c.offOrigin, h.OffOriginInversion);
    EXPECT_EQ(c.centre, h.CentreOption);
    // SSTR's point group counts only after the symmetry kind 3.
    EXPECT_STREQ(c.kind3 ? "C3i" : "", h.PointGroupSchoenflies);
    EXPECT_STREQ("12", h.NumberText);
  }

  // The point group before SYM1 is not kept; after CFTT it is; a long one
  // is cut to the field.
  h = Parse("t\nVERS 1\nSSTR C2h x 14\nSYM1 3 0 0 14 2 0\n");
  EXPECT_STREQ("", h.PointGroupSchoenflies);
  h = Parse("t\nVERS 1\nCFTT cart.sym\n 2 4\nSSTR D3dlong x 167\n");
  EXPECT_STREQ("D3dlo", h.PointGroupSchoenflies);
  EXPECT_STREQ("167", h.NumberText);
  EXPECT_STREQ("cart.sym", h.SymmetryFileName);

  // INTN and HALL: columns 5 to 43, trimmed.
  h = Parse("t\nVERS 1\nINTN   P 21/c  \nHALL -P 2ybc" + std::string(40, 'x') + "\n");
  EXPECT_STREQ("P 21/c", h.HMSymbol);
  EXPECT_EQ("-P 2ybc" + std::string(31, 'x'), FieldText(h.HallSymbol));
}

TEST_F(DormekReaderTest, OperatorRecords) {
  // Spread with blanks: kept without them; a text that does not fit an
  // operator line is refused, not cut into another operator.
  seam.ExpectMessage(
      "Symmetry operator longer than 31 characters - line will be ignored: "
      "1/2+X+1/4-1/4,1/2+Y+1/4-1/4,1/2+Z+1/4-1/4",
      "Error");
  const ImportHeader h = Parse(
      "t\nVERS 1\nOPER  - x , 1/2 + y ,  - z\nOPER 1/2 + X + 1/4 - 1/4 , 1/2 + Y + 1/4 - 1/4 , 1/2 + Z + 1/4 - 1/4\n"
      "OPER x,y,z\nOPER    \nCELL 5 6 7 1.5707963 1.9 1.5707963\nATOM 1 C1 6 0.1 0.2 0.3\n");
  EXPECT_EQ(1, h.OperatorsGiven);
  const StructureRecord& s = Structures[0];
  ASSERT_EQ(2, s.LineCount);
  EXPECT_STREQ("-x,1/2+y,-z", s.OperatorLines[0]);
  EXPECT_STREQ("x,y,z", s.OperatorLines[1]);
}

TEST_F(DormekReaderTest, CellRecords) {
  // A cell of a alone, completed from the crystal system; angles no record
  // gave are right angles.
  struct Case {
    const char* records;
    double cell[6];
  } cases[] = {
      {"SYM1 0 0 0 225 7 0\nCELL 5.64\n", {5.64, 5.64, 5.64, 90, 90, 90}},
      {"SYM1 0 0 0 194 6 0\nCELL 3.2 0 5.2\n", {3.2, 3.2, 5.2, 90, 90, 120}},
      {"SYM1 0 0 0 123 5 0\nCELL 3.9 0 7.1\n", {3.9, 3.9, 7.1, 90, 90, 90}},
      {"SYM1 0 0 2 166 4 0\nCELL 5.1 0 0 0.9599311\n",
       {5.1, 5.1, 5.1, 0.9599311 / (3.1415927 / 180.0), 0.9599311 / (3.1415927 / 180.0),
        0.9599311 / (3.1415927 / 180.0)}},
      {"SYM1 0 0 0 14 2 0\nCELL 5 6 7 1.5707963 1.7453293 1.5707963\n",
       {5, 6, 7, 1.5707963 / (3.1415927 / 180.0), 1.7453293 / (3.1415927 / 180.0),
        1.5707963 / (3.1415927 / 180.0)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.records);
    const ImportHeader h = Parse(std::string("t\nVERS 1\n") + c.records + "ATOM 1 C1 6 0.1 0.2 0.3\n");
    EXPECT_EQ(1, h.CellGiven);
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(c.cell[i], h.Cell[i], 1e-9) << i;
  }
}

TEST_F(DormekReaderTest, AtomAndDrawingRecords) {
  const ImportHeader h = Parse(
      "t\nVERS 1\nSYM1 0 0 0 2 1 0\nCELL 5 6 7 1.5 1.6 1.7\nLATT 0 1 0\n"
      "ATTY 1 2 3 4 5 6 7 1.0 2.0 3.0 8\n"
      "ATOM 1 Oxygen12 0 0.1 0.2 0.3\n"   // label cut to 6; type from the label
      "ATOM 2 Fe2 -3 0.5 0.5 0.5\n"
      "ATOM 3 Cu1 29 0.25 0.3 0.7 extra words\n");
  EXPECT_EQ(1, h.DrawingFlags[1]);
  ASSERT_EQ(3, ModelState.InputAtomCount);
  EXPECT_STREQ("Oxygen", inat[0][0].Label);
  EXPECT_EQ(8, inat[0][0].TypeNumber);
  EXPECT_EQ(26, inat[0][1].TypeNumber);
  EXPECT_EQ(29, inat[0][2].TypeNumber);
  EXPECT_DOUBLE_EQ(0.7, inat[0][2].Position[2]);
}

TEST_F(DormekReaderTest, CartesianSymmetryRecord) {
  // Without its two integers: the message, P1 symbols, and the read goes on
  // with the next record.
  seam.ExpectMessage("Error reading Cartesian symmetry matrices", "Error");
  seam.ExpectMessage("This file uses Cartesian symmetry, from the file other file.csy - this symmetry will be ignored",
                     "Message");
  seam.ExpectMessage("Warning: space group does not match axis type", "Message");
  const std::string text =
      "t\nVERS 1\nSYM1 0 0 0 62 3 0 1\nINTN P n m a\nCFTT  other file.csy   \n"
      "CELL 5 6 7 1.5707963 1.5707963 1.5707963\nATOM 1 C1 6 0.1 0.2 0.3\n";
  ASSERT_EQ(1, Read(text));
  seam.VerifyDone();
  seam.ExpectMessage("Error reading Cartesian symmetry matrices", "Error");
  const ImportHeader h = Parse(text);
  EXPECT_STREQ("P1", h.HallSymbol);
  EXPECT_STREQ("1", h.NumberText);
  EXPECT_EQ(1, h.ITNumber);
  EXPECT_EQ(1, h.UsesSymmetryFile);
  EXPECT_EQ(1, ModelState.InputAtomCount);
}

// Files that are not well-formed end with the message and leave the
// structure the user had as it was.
TEST_F(DormekReaderTest, MalformedFilesEndWithAMessageAndLeaveTheStructure) {
  ASSERT_EQ(1, Read(kRockSalt));
  seam.VerifyDone();
  const std::string before = UsersStructure();

  const std::string head = "Broken\nVERS 1.0\n";
  struct Case {
    const char* name;
    std::string text;
    std::string message;
  } cases[] = {
      {"empty file", "", "File read error: "},
      {"title only", "Title\n", "Not a valid .DMK file"},
      {"cell without numbers", head + "CELL a b c\n", "File read error: CELL a b c"},
      {"keyword alone", head + "ATOM\n", "File read error: ATOM"},
      {"long record", head + "SYM1 x" + std::string(300, 'y') + "\n", "File read error: SYM1 x" + std::string(14, 'y')},
      {"cell not finite", head + "CELL 5 nan 5\n", "File read error: CELL 5 nan 5"},
      {"atom at infinity", head + "ATOM 1 C1 6 inf 0 0\n", "File read error: ATOM 1 C1 6 inf 0 0"},
      {"flag text", head + "FLG2 ?\n", "File read error: FLG2 ?"},
      {"binary", head + std::string("LATT\0\x01\x02\xff\xfe", 9) + "\n", "File read error: LATT"},
      {"garbage", std::string("\x7f" "ELF\x02\x01\x01\0\0\0\x03\0>\0", 14), "Not a valid .DMK file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    seam.ExpectMessage(c.message, "Error");
    EXPECT_EQ(0, Read(c.text));
    seam.VerifyDone();
    EXPECT_EQ(before, UsersStructure());
  }
}

TEST_F(DormekReaderTest, ALongFirstLineIsOneLine) {
  // The title keeps 79 characters; the rest of the line is no record.
  const ImportHeader h = Parse(std::string(79, 'T') + "CELL 1 2\n" + kRockSalt + "\n");
  EXPECT_EQ(std::string(79, 'T'), FieldText(h.Title));
  EXPECT_DOUBLE_EQ(5.64, h.Cell[1]);
}

}  // namespace
