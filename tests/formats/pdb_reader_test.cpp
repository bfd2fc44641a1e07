// The PDB reader on small files written for each behaviour: the element of
// an atom record, the header records, alternate locations, bad SCALE and
// atom lines, the SCALE matrix of one file only, and hostile input.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/factory_defaults.h"
#include "app/base/program_state.h"
#include "app/base/text_utils.h"
#include "formats/import_dispatch.h"
#include "formats/import_framework.h"
#include "formats/pdb_reader.h"
#include "model/import_build.h"
#include "model/structure.h"
#include "tests/formats/import_checks.h"
#include "tests/support/kx_test.h"
#include "tests/support/reader_test.h"

namespace {

using import_checks::ModelBytes;
using kx::Answer;
using kx::MessageStyle;
using kxtest::KxTest;
using kxtest::TempDir;

const char kNoCell[] = "Unit-cell not found - Cartesian axes will be used";
const char kNoSymmetry[] = "Insufficient information to assign symmetry - default P1 will be used";
const char kAxisWarning[] = "Warning: space group does not match axis type";
const char kConversion[] = "Set up transformation matrix for Cartesian-crystal conversion?";
const char kNoAtoms[] = "No atoms found in import file";

// One ATOM (or other) record in the columns of the format.
std::string Atom(const char* name, double x, double y, double z, const char* element = "  ",
                 char location = ' ', const char* residue = "GLY", const char* record = "ATOM  ") {
  // The record is 78 characters and a line end, so 100 bytes hold it. The format puts the name in
  // columns 13-16, the alternate location in 17, the residue in 18-20, x, y and z in 31-38, 39-46
  // and 47-54, and the element in 77-78. A change of width before a field moves all that follow
  // it.
  char line[100];
  // Names are passed with their own leading blank (" CA " against "FE  "), since columns 13 and 14
  // decide the element.
  std::snprintf(line, sizeof line, "%-6s%5d %-4s%c%-3s A%4d    %8.3f%8.3f%8.3f%6.2f%6.2f          %2s\n",
                record, 1, name, location, residue, 1, x, y, z, 1.0, 10.0, element);
  return line;
}

// The record holds a cell of 10, 20, 30, yet the tests that use it still expect kNoCell: only the
// symbol is taken from it.
const char kCryst[] =
    "CRYST1   10.000   20.000   30.000  90.00  90.00  90.00 P 21 21 21    4          \n";
// The diagonal is 1/10, 1/20 and 1/30 of the cell in kCryst. The shifts 0.1, 0.2 and 0.3 differ,
// so that a row stored in the wrong place shows.
const char kScale[] =
    "SCALE1      0.100000  0.000000  0.000000        0.10000                         \n"
    "SCALE2      0.000000  0.050000  0.000000        0.20000                         \n"
    "SCALE3      0.000000  0.000000  0.033333        0.30000                         \n";

class PdbReaderTest : public kxtest::ReaderTest {
 protected:
  // Runs the whole import on a file with this content. The tests expect 1 when at least one atom
  // was kept and 0 when none was.
  int32_t Import(const std::string& content) {
    return ReadPdbFile(dir.Write("test.pdb", content).c_str());
  }

  // The parse step alone, on `content`, for what goes into the header.
  int32_t Parse(const std::string& content, ImportHeader& header) {
    // ParsePdbFile reads from an open file in the context, so the opening and closing that
    // ReadPdbFile otherwise covers are done here. The SCALE rows do not come back in the header:
    // they land in the global ScaleMatrix, which the caller checks itself. -1 means that the file
    // did not open.
    ReaderContext context;
    context.file = std::fopen(dir.Write("parse.pdb", content).c_str(), "r");
    if (!context.file) return -1;
    const int32_t read = ParsePdbFile(context);
    std::fclose(context.file);
    header = context.header;
    return read;
  }

  // The messages of a file without a cell and symbol.
  void ExpectPlainMessages() {
    // Both have to be expected before the import runs, and after the messages that the file's own
    // lines cause.
    seam.ExpectMessage(kNoCell, "Message");
    seam.ExpectMessage(kNoSymmetry, "Message");
  }
};

TEST_F(PdbReaderTest, TheElementComesFromColumns77And78OrElseFromTheAtomName) {
  // Each case gives the two inputs of the choice, name and columns 77-78, with the residue that
  // can alter it. Type 0 stands for a text that is no element, as "1C4" outside NAD.
  struct Case {
    const char* name;
    const char* residue;
    const char* columns;   // 77-78
    const char* element;   // PdbElementText
    const char* label;
    int32_t type;
  } cases[] = {
      // Column 13 blank: column 14 alone.
      {" CA ", "GLY", "  ", "C", "CA", 6},
      {" NE ", "ARG", "  ", "N", "NE", 7},
      // Column 14 'H': hydrogen, unless column 13 makes it Rh or Th.
      {" HB2", "ALA", "  ", "H", "HB2", 1},
      {"1HG1", "VAL", "  ", "H", "1HG1", 1},
      {"RH  ", "RH3", "  ", "RH", "RH", 45},
      // Column 13 set: the whole name.
      {"FE  ", "HEM", "  ", "FE", "FE", 26},
      // ... but from column 14 on in NAD.
      {"1C4 ", "NAD", "  ", "C4", "1C4", 6},
      {"1C4 ", "GLY", "  ", "1C4", "1C4", 0},
      // Columns 77-78 that hold an element win over the name.
      {" CA ", "GLY", " N", "N", "CA", 7},
      {"FE  ", "HEM", "FE", "FE", "FE", 26},
      {"SE  ", "MSE", "Se", "Se", "SE", 34},
      // The old layout's serial number there is no element.
      {" CA ", "GLY", " 1", "C", "CA", 6},
      {" CD ", "GLU", "12", "C", "CD", 6},
      {" HG ", "SER", "XX", "H", "HG", 1},
  };
  // The expected types are the same for both values of AtomTypeSource: the setting must not change
  // what the reader finds.
  for (int source : {0, 1}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " " + c.residue + " source " + std::to_string(source));
      const std::string record = Atom(c.name, 11.104, 6.134, -6.504, c.columns, ' ', c.residue);
      // Checks the choice of the element on the bare record first, so that a failure here can be
      // told from one in the import below.
      EXPECT_EQ(c.element, PdbElementText(record.c_str()));

      // Every pass imports a file of its own, so the state the last one left has to go. The source
      // is set after the defaults, which could otherwise replace it.
      kxtest::ResetAllGlobals();
      InitImportFormats();
      SetFactoryDefaults();
      ProgramState.DataSets.AtomTypeSource = source;
      ExpectPlainMessages();
      ASSERT_EQ(1, Import(record));
      seam.VerifyDone();
      ASSERT_EQ(1, ModelState.InputAtomCount);
      const InputAtom& atom = inat[0][0];
      EXPECT_STREQ(c.label, atom.Label);
      // Label and type are held twice, in the atom and in its first occupant, and both copies must
      // agree.
      EXPECT_STREQ(c.label, atom.Occupants[0].Label);
      EXPECT_EQ(c.type, atom.TypeNumber);
      EXPECT_EQ(c.type, atom.Occupants[0].TypeNumber);
      EXPECT_EQ(-1, atom.OrtepType);
      EXPECT_DOUBLE_EQ(1.0, atom.Occupants[0].Occupancy);
      EXPECT_NEAR(11.104, atom.Position[0], 1e-9);
      EXPECT_NEAR(6.134, atom.Position[1], 1e-9);
      EXPECT_NEAR(-6.504, atom.Position[2], 1e-9);
    }
  }
}

// Takes the same file twice: through the parse step, to see the header and the matrix as read, and
// through the import, to see what is made of them.
TEST_F(PdbReaderTest, HeaderRecordsGiveTitleSymbolAndTheScaleMatrixByColumns) {
  const std::string file =
      "HEADER    HYDROLASE                               01-JAN-00   1ABC              \n" +
      std::string(kCryst) + kScale +
      "SCALE1      0.100000  0.001000  0.002000        0.10000\n" + Atom(" CA ", 1, 2, 3);
  ImportHeader header{};
  ASSERT_EQ(1, Parse(file, header));
  // The ID code from the end of the record goes to the front. The blanks between the
  // classification and the date stay, those at the end are dropped.
  EXPECT_STREQ("1ABC HYDROLASE                               01-JAN-00", header.Title);
  // "P 21 21 21" loses its blanks, and the 4 that follows the symbol in the record is not taken
  // into it.
  EXPECT_STREQ("P212121", header.HMSymbol);
  EXPECT_EQ(0, header.CentreOption);
  EXPECT_EQ(0, header.CellGiven);
  // The last SCALE1 record wins; row n of the file is column n here.
  const double matrix[3][3] = {{0.1, 0.0, 0.0}, {0.001, 0.05, 0.0}, {0.002, 0.0, 0.033333}};
  // The second SCALE1 record, 0.1 0.001 0.002, fills Matrix[0][0], Matrix[1][0] and Matrix[2][0].
  // Its two small numbers off the diagonal show both that it replaced the first and that the rows
  // are stored as columns.
  for (int j = 0; j < 3; ++j)
    for (int n = 0; n < 3; ++n) EXPECT_DOUBLE_EQ(matrix[j][n], ScaleMatrix.Matrix[j][n]) << j << n;
  EXPECT_DOUBLE_EQ(0.1, ScaleMatrix.Vector[0]);
  EXPECT_DOUBLE_EQ(0.2, ScaleMatrix.Vector[1]);
  EXPECT_DOUBLE_EQ(0.3, ScaleMatrix.Vector[2]);

  // Through the whole import: the conversion into the file's group is set up.
  ScaleMatrix = ScaleMatrixRecord{};
  // ScaleMatrix was zeroed just before, so the conversion checked below can't rest on what Parse
  // left there. With a symbol known, the axis warning comes in place of kNoSymmetry.
  seam.ExpectMessage(kNoCell, "Message");
  seam.ExpectMessage(kAxisWarning, "Message");
  seam.ExpectQuestion(kConversion, "", MessageStyle::YesNo, Answer::Yes);
  ASSERT_EQ(1, Import(file));
  seam.VerifyDone();
  EXPECT_STREQ("1ABC HYDROLASE                               01-JAN-00", ModelState.Title);
  // After the answer Yes the file's group is in Structures[1], while Structures[0], with the
  // Cartesian atoms, is P1.
  EXPECT_STREQ("P212121", Structures[1].HMSymbol);
  EXPECT_STREQ("P1", Structures[0].HMSymbol);
  // The transformation is the inverse of the SCALE matrix. That matrix is triangular, so the
  // diagonal of the inverse is simply 1/0.1 = 10 and 1/0.05 = 20, whatever the small numbers
  // beside it.
  EXPECT_NEAR(10.0, ModelState.TransformMatrix[0][0], 1e-9);
  EXPECT_NEAR(20.0, ModelState.TransformMatrix[1][1], 1e-9);
  // The shift is carried over as the file gives it: 0.2 from SCALE2.
  EXPECT_DOUBLE_EQ(0.2, ModelState.PreSymmetryShift[1]);
}

TEST_F(PdbReaderTest, RecordsInAnyCaseAndOnlyTheFirstAlternateLocation) {
  // The x coordinates number the records. 'A' is the first location met, at x = 2, and holds for
  // the rest of the file: x = 3 and x = 4 go because they are 'B', although the OG at 4 comes
  // before its 'A' partner at 5. Records with a blank location stay.
  const std::string file = Atom(" N  ", 1, 0, 0, " N", ' ', "SER", "Atom  ") +
                           Atom(" CA ", 2, 0, 0, " C", 'A', "SER", "ATOM  ") +
                           Atom(" CA ", 3, 0, 0, " C", 'B', "SER", "atom  ") +
                           Atom(" OG ", 4, 0, 0, " O", 'B', "SER", "ATOM  ") +
                           Atom(" OG ", 5, 0, 0, " O", 'A', "SER", "ATOM  ") +
                           Atom("ZN  ", 6, 0, 0, "ZN", ' ', " ZN", "hetatm") +
                           Atom(" O  ", 7, 0, 0, " O", ' ', "HOH", "HetAtm") +
                           "ANISOU    2  CA  SER A   1     1234   1234   1234      0      0      0\n"
                           "REMARK   4 COMPLIES WITH FORMAT V. 2.0\n";
  // One message covers both dropped records, and it comes before those about cell and symmetry.
  seam.ExpectMessage("Atoms in alternate locations found - accepted only those designated 'A'",
                     "Message");
  ExpectPlainMessages();
  ASSERT_EQ(1, Import(file));
  seam.VerifyDone();
  ASSERT_EQ(5, ModelState.InputAtomCount);
  const double xs[] = {1, 2, 5, 6, 7};
  const int32_t types[] = {7, 6, 8, 30, 8};
  for (int i = 0; i < 5; ++i) {
    EXPECT_DOUBLE_EQ(xs[i], inat[0][i].Position[0]) << i;
    EXPECT_EQ(types[i], inat[0][i].TypeNumber) << i;
  }
}

TEST_F(PdbReaderTest, BadScaleAndAtomLinesAreReportedAndTheReadGoesOn) {
  // Each bad line fails in its own way: a number too few, or a nan or inf. The C library's number
  // parsing accepts the last two, so a count of the numbers read would not be enough to refuse
  // them.
  const std::string file =
      std::string("SCALE1      0.100000  0.000000  0.000000        0.10000\n") +
      "SCALE2      0.000000  0.050000  0.000000\n" +       // three numbers
      "SCALE3      0.000000  nan       0.033333        0.30000\n" +
      "ATOM      1  CA  GLY A   1      11.104   6.134\n" +  // two coordinates
      "ATOM      2  CA  GLY A   1      11.104     inf  -6.504\n" + Atom(" CB ", 1, 2, 3);
  // The lines' messages in their order, then FinishImport's.
  seam.ExpectMessage("Error reading SCALE2 line", "Message");
  seam.ExpectMessage("Error reading SCALE3 line", "Message");
  seam.ExpectMessage("Error reading atom coordinate line", "Message");
  seam.ExpectMessage("Error reading atom coordinate line", "Message");
  // No question about a conversion is expected, although SCALE1 was good.
  ExpectPlainMessages();
  ASSERT_EQ(1, Import(file));
  seam.VerifyDone();
  ASSERT_EQ(1, ModelState.InputAtomCount);
  EXPECT_STREQ("CB", inat[0][0].Label);
  // Only the good row was stored.
  EXPECT_DOUBLE_EQ(0.1, ScaleMatrix.Matrix[0][0]);
  // A bad row is dropped whole. The 0.05 of SCALE2 and the 0.3 of SCALE3 were readable, yet their
  // places stay zero.
  EXPECT_DOUBLE_EQ(0.0, ScaleMatrix.Matrix[1][1]);
  EXPECT_DOUBLE_EQ(0.0, ScaleMatrix.Vector[2]);
}

TEST_F(PdbReaderTest, TheScaleMatrixBelongsToTheFileItCameFrom) {
  const std::string withScale = std::string(kCryst) + kScale + Atom(" CA ", 1, 2, 3);
  seam.ExpectMessage(kNoCell, "Message");
  seam.ExpectMessage(kAxisWarning, "Message");
  // The answer No declines the conversion only. The matrix itself stays, as the check below shows.
  seam.ExpectQuestion(kConversion, "", MessageStyle::YesNo, Answer::No);
  ASSERT_EQ(1, Import(withScale));
  seam.VerifyDone();
  EXPECT_DOUBLE_EQ(0.05, ScaleMatrix.Matrix[1][1]);

  // A file that fails keeps the matrix of the structure the user has.
  seam.ExpectMessage(kNoAtoms, "Message");
  // This file has a SCALE1 record but no atom. Had the import cleared the global matrix for it,
  // the 0.05 from the file before would be gone.
  EXPECT_EQ(0, Import("HEADER    NOTHING\nSCALE1 1 2 3 4\n"));
  seam.VerifyDone();
  EXPECT_DOUBLE_EQ(0.05, ScaleMatrix.Matrix[1][1]);

  // A file without SCALE records is offered no conversion.
  ExpectPlainMessages();
  // A file that succeeds does replace the matrix, here with zeros. Otherwise the old one would be
  // offered for atoms it has nothing to do with.
  ASSERT_EQ(1, Import(Atom(" CA ", 1, 2, 3)));
  seam.VerifyDone();
  for (int j = 0; j < 3; ++j) {
    EXPECT_EQ(0.0, ScaleMatrix.Vector[j]);
    for (int n = 0; n < 3; ++n) EXPECT_EQ(0.0, ScaleMatrix.Matrix[j][n]);
  }
}

// Kept as an array so that sizeof gives the length past the NUL bytes; a string made from the
// pointer would end after "GL". A blank follows the NULs because a digit there would be read as
// part of the octal escape.
const char kGarbledAtom[] = "HETATM    1  CA  GL\0 A   1      x.104\0\0 6.134  -6.504\n";

TEST_F(PdbReaderTest, FilesWithoutAtomsAndHostileLinesLeaveTheUsersStructure) {
  import_checks::MakeUsersStructure(dir);
  // Taken after the user's structure is made and before the first import, and compared after each
  // file, so that a change by any of them is seen.
  const ModelBytes before = ModelBytes::Take();
  // The third entry needs its length, 20, for the same reason as kGarbledAtom: a PNG signature of
  // 8 bytes and 12 more, some of them NUL.
  const std::vector<std::string> files = {
      "",
      "HEADER    EMPTY\nCRYST1   10.000   20.000   30.000  90.00  90.00  90.00 P 1\nEND\n",
      std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10", 20),
      // An atom record cut within its coordinates.
      "ATOM      1  CA  GLY A   1      11.1",
      // Words where the coordinates belong, and NUL bytes.
      std::string(kGarbledAtom, sizeof kGarbledAtom - 1),
  };
  for (std::size_t i = 0; i < files.size(); ++i) {
    SCOPED_TRACE(i);
    // The files from index 3 on are those with an atom record, which is reported before the
    // missing atoms. A new file without one belongs ahead of them, with this number raised.
    if (i >= 3) seam.ExpectMessage("Error reading atom coordinate line", "Message");
    seam.ExpectMessage(kNoAtoms, "Message");
    EXPECT_EQ(0, Import(files[i]));
    seam.VerifyDone();
    EXPECT_TRUE(before == ModelBytes::Take());
    // The global file pointer must be null again after a failure too.
    EXPECT_EQ(nullptr, ImportFile);
  }

  // The rest of a line beyond 89 characters is passed over, not read as a
  // record of its own; CR and CR LF end lines as LF does.
  const std::string longLine = Atom(" CA ", 1, 2, 3);
  // The first record has 78 characters without its line end, and the 100 blanks bring that to 178,
  // twice 89. A reader that took the line in pieces of 89 would find the CB record right at the
  // start of the third piece.
  const std::string hidden = longLine.substr(0, longLine.size() - 1) + std::string(100, ' ') +
                             Atom(" CB ", 4, 5, 6);
  ExpectPlainMessages();
  // The first of these records ends in CR alone. If that did not end the line, the O record would
  // be lost as the tail of an overlong one.
  ASSERT_EQ(1, Import(hidden + "ATOM      3  N   GLY A   1       7.000   8.000   9.000\r" +
                      "ATOM      4  O   GLY A   1      10.000  11.000  12.000\r\n"));
  seam.VerifyDone();
  // CA, N and O: the hidden CB is not counted, and CR LF adds no record.
  ASSERT_EQ(3, ModelState.InputAtomCount);
  EXPECT_STREQ("CA", inat[0][0].Label);
  EXPECT_STREQ("N", inat[0][1].Label);
  EXPECT_STREQ("O", inat[0][2].Label);
}

TEST_F(PdbReaderTest, CutAndRandomFilesEndCleanly) {
  // The sample has a header, a symbol, a matrix and atoms in locations 'A', 'B' and blank, so that
  // the cuts fall within each kind of record.
  const std::string file = "HEADER    HYDROLASE                               01-JAN-00   1ABC\n" +
                           std::string(kCryst) + kScale + Atom(" N  ", 1, 2, 3, " N", 'A') +
                           Atom(" CA ", 4, 5, 6, " C", 'B') + Atom("FE  ", 7, 8, 9, "FE");
  import_checks::ExpectCutAndRandomFilesEndCleanly(dir, "cut.pdb", file, 3, 40, ReadPdbFile, true);
}

TEST_F(PdbReaderTest, TheDispatcherRunsTheReaderThroughTheOptionsAndTheFileDialog) {
  EXPECT_EQ(&ReadPdbFile, GetImportReader(kImportPdb));
  const std::string path = dir.Write("d.pdb", Atom(" CA ", 1, 2, 3));
  // The expectations stand for the user's part: the options dialog is answered with 1, then the
  // file dialog with the path.
  seam.ExpectDialog("IMPGEN", 1);
  seam.ExpectOpenFile(path);
  ExpectPlainMessages();
  EXPECT_EQ(1, DispatchImport(kImportPdb));
  seam.VerifyDone();
  ASSERT_EQ(1u, seam.fileRequests.size());
  EXPECT_EQ("Import PDB File", seam.fileRequests[0].title);
  EXPECT_EQ(1, ModelState.InputAtomCount);
  // Each switch to the busy state has to be undone by the end of the import.
  EXPECT_EQ(seam.busyOn, seam.busyOff);
}

}  // namespace
