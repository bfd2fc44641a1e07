// The XTLVIEW reader on small files written by hand from the layout of the
// viewer's files (no outside program reads them).
#include <cstdio>
#include <string>
#include <vector>

#include "app/factory_defaults.h"
#include "app/base/program_state.h"
#include "app/base/text_utils.h"
#include "formats/import_dispatch.h"
#include "formats/import_framework.h"
#include "formats/structure_file_dialogs.h"
#include "formats/xtlview_reader.h"
#include "model/structure.h"
#include "model/structure_ops.h"
#include "tests/support/kx_test.h"
#include "tests/support/reader_test.h"

namespace {

using kxtest::KxTest;
using kxtest::TempDir;

// The seventh number on the cell line decides what the reader expects next: 1 here, so the atom
// sections follow directly. The tests below use 0 for a block of operators and centring vectors,
// and -1 for an origin shift with three axis rows.
const char kRockSalt[] = "Rock salt\nSPACE GROUP: Fm-3m\n5.64 5.64 5.64 90 90 90 1\nISO\nNa1\n0 0 0\nEND\n";

// Read takes the whole import, down to the group number and atom types in the model. Parse stops
// after the file-reading step, so a test can see the header as the reader left it.
class XtlviewReaderTest : public kxtest::ReaderTest {
 protected:
  int32_t Read(const std::string& text) { return ImportXtlviewFile(dir.Write("in.xtl", text).c_str()); }

  // The parse step alone over a structure reset for the import.
  ImportHeader Parse(const std::string& text) {
    // Only the header is returned. Operator lines and atoms are checked through the globals
    // Structures[0] and inat, which the next Parse overwrites.
    return kxtest::ParseAlone(dir.Write("parse.xtl", text), ReadXtlviewFile, 1, 0, 1).header;
  }
};

TEST_F(XtlviewReaderTest, RockSalt) {
  ASSERT_EQ(1, Read(kRockSalt));
  seam.VerifyDone();
  EXPECT_STREQ("Rock salt", ModelState.Title);
  EXPECT_STREQ("Fm-3m", Structures[0].HMSymbol);
  EXPECT_EQ(225, Structures[0].ITNumber);
  EXPECT_DOUBLE_EQ(5.64, Structures[0].Cell[1]);
  ASSERT_EQ(1, ModelState.InputAtomCount);
  EXPECT_STREQ("Na1", inat[0][0].Label);
  EXPECT_EQ(-1, inat[0][0].OrtepType);
  // The file has no element column, so sodium's 11 comes from the label Na1.
  EXPECT_EQ(11, inat[0][0].TypeNumber);
  EXPECT_EQ(&ImportXtlviewFile, GetImportReader(kImportXtlview));

  // The same with a line between the title and the symbol line.
  const ImportHeader h = Parse("Rock salt\nref\n  SPACE GROUP: Fm-3m\n5.64 5.64 5.64 90 90 90 1\nNa1\n0 0 0\n");
  EXPECT_STREQ("Fm-3m", h.HMSymbol);
  EXPECT_EQ(1, h.CellGiven);
}

TEST_F(XtlviewReaderTest, SymbolLine) {
  // The symbol starts after the words SPACE GROUP and any colon, equals sign, bracket or blanks,
  // and ends at the next blank, so "P 21/c" gives just "P". An inner colon is dropped and at most
  // ten characters are kept. Without such a line the header holds "not found".
  struct Case {
    const char* line;
    const char* symbol;
  } cases[] = {
      {"SPACE GROUP: P21/c", "P21/c"},
      {"space group = (Pnma)", "Pnma"},
      {"SPACE GROUP P 21/c", "P"},
      {"The SPACE GROUP:   I41/amd:2 extra", "I41/amd2"},
      {"SPACE GROUP P123456789012", "P123456789"},
      {"no symbol here", "not found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const ImportHeader h = Parse(std::string("t\nx\n") + c.line + "\n5 5 5 90 90 90 1\nEND\n");
    EXPECT_STREQ(c.symbol, h.HMSymbol);
  }
}

TEST_F(XtlviewReaderTest, ExplicitSymmetry) {
  // P -1: the identity and -I; one centring vector 0 1/2 1/2 gives A.
  ImportHeader h = Parse("t\nx\nSPACE GROUP: P-1\n5 6 7 80 85 95 0\n2\n"
                         "1 0 0 0\n0 1 0 0\n0 0 1 0\n-1 0 0 0\n0 -1 0 0\n0 0 -1 0\n0 0.5 0.5\n0 0 0\n"
                         "C1\n0.1 0.2 0.3\nEND\n");
  // The inversion at the origin is held as CentreOption 0, where the shifted one in the loop below
  // gives 1.
  EXPECT_EQ(0, h.CentreOption);
  EXPECT_EQ(1, h.OperatorsGiven);
  EXPECT_EQ(2, h.LatticeCentring);
  EXPECT_STREQ("A", h.LatticeLetter);
  ASSERT_EQ(2, Structures[0].LineCount);
  EXPECT_STREQ("X,Y,Z;", Structures[0].OperatorLines[0]);
  EXPECT_EQ(1, ModelState.InputAtomCount);

  // -I off the origin stays an operator; the vectors decide the lattice.
  struct Case {
    // Zero or more centring rows; the loop adds the 0 0 0 row that ends the list.
    const char* vectors;
    // One half-half vector gives A, B, C or I (2, 3, 4, 6), and all three face vectors together
    // give F (5). No vector means primitive (1), and a vector such as 0.25 0 0 that fits no
    // lattice gives 0.
    int32_t centring;
  } cases[] = {{"", 1}, {"0.5 0.5 0.5\n", 6}, {"0.5 0 0.5\n", 3}, {"0.5 0.5 0\n", 4},
               {"0.25 0 0\n", 0}, {"0 0.5 0.5\n0.5 0 0.5\n", 7},
               {"0 0.5 0.5\n0.5 0 0.5\n0.5 0.5 0\n", 5}, {"1 0 0\n2 0 0\n3 0 0\n4 0 0\n", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vectors);
    h = Parse(std::string("t\nx\nSPACE GROUP: P-1\n5 6 7 80 85 95 0\n1\n-1 0 0 0.5\n0 -1 0 0.5\n0 0 -1 0.5\n") +
              c.vectors + "0 0 0\nEND\n");
    EXPECT_EQ(1, h.CentreOption);
    EXPECT_EQ(c.centring, h.LatticeCentring);
    // The file holds one operator, so the second line is the identity.
    EXPECT_EQ(2, Structures[0].LineCount);
  }

  // A count beyond the file, or beyond reason, stops at the file's end.
  h = Parse("t\nx\nSPACE GROUP: P1\n5 6 7 80 85 95 0\n2000000000\n1 0 0 0\n");
  // The single row is not a complete operator, so only the identity line remains.
  EXPECT_EQ(1, Structures[0].LineCount);
}

TEST_F(XtlviewReaderTest, AxisTranspositionAndOriginShift) {
  // After the -1 come the origin shift and then the three axis rows. This cyclic permutation
  // becomes the suffix ":cab" in NumberText, while the unit matrix in the next file is answered
  // with the message.
  ImportHeader h = Parse("t\nx\nSPACE GROUP: P21/c\n5 6 7 90 100 90 -1\n0 0 0\n0 1 0\n0 0 1\n1 0 0\nEND\n");
  EXPECT_STREQ(":cab", h.NumberText);
  seam.ExpectMessage("Unknown axis transposition - try using symbol", "Error");
  Parse("t\nx\nSPACE GROUP: P21/c\n5 6 7 90 100 90 -1\n0 0 0\n1 0 0\n0 1 0\n0 0 1\nEND\n");
  seam.VerifyDone();
  h = Parse("t\nx\nSPACE GROUP: P21/c\n5 6 7 90 100 90 -1\n0.5 0 0\n0 1 0\n0 0 1\n1 0 0\n"
            "C1\n0.75 0.2 0.3\nC2\n0.1 0.2 0.3\nEND\n");
  EXPECT_STREQ("", h.NumberText);
  ASSERT_EQ(2, ModelState.InputAtomCount);
  // The half-cell shift takes x from 0.75 to 0.25 and from 0.1 to 0.6, both kept within one cell.
  // With a shift present the same axis rows leave NumberText empty.
  EXPECT_DOUBLE_EQ(0.25, inat[0][0].Position[0]);
  EXPECT_DOUBLE_EQ(0.6, inat[0][1].Position[0]);
}

TEST_F(XtlviewReaderTest, AtomSections) {
  Parse("t\nx\nSPACE GROUP: P1\n5 6 7 80 85 95 1\n"
        "ANISOU\nFe1\n0.1 0.2 0.3 0.01 0.02 0.03 0.004 0.005 0.006\n"
        "      \n"
        "ANIONS 2\n"
        "ANISOB\nO1\n0.4 0.5 0.6 0.001\n"
        "ISO\nCu1 with words\n0.7\nEND\n  Zn1\n  0 0 0\n");
  // Fe1, O1 and Cu1 count. The blank line and the ANIONS line add no atom, and END closes the
  // entry before Zn1.
  ASSERT_EQ(3, ModelState.InputAtomCount);
  const InputAtom* a = inat[0];
  EXPECT_EQ(8, a[0].OrtepType);
  EXPECT_DOUBLE_EQ(0.006, a[0].Aniso[5]);
  EXPECT_EQ(0, a[1].OrtepType);
  EXPECT_DOUBLE_EQ(0.001, a[1].Aniso[0]);
  // ANISOB reads a single value here, and the other terms stay zero.
  EXPECT_DOUBLE_EQ(0.0, a[1].Aniso[1]);
  EXPECT_STREQ("Cu1wi", a[2].Label);  // the first six characters, blanks removed
  EXPECT_EQ(-1, a[2].OrtepType);
  EXPECT_DOUBLE_EQ(0.7, a[2].Position[0]);
}

TEST_F(XtlviewReaderTest, TheChosenEntryIsReadByItsPlace) {
  // Names longer than the data-set field: the second is read, not the
  // first whose name begins the same.
  const std::string title(35, 'T');
  // Two entries in one file: the lines after the first END, up to STOP, belong to neither and are
  // not offered as a title.
  const std::string file = title + "\nx\nSPACE GROUP: P1\n5 6 7 80 85 95 1\nA1\n0 0 0\nEND\n"
                           "\n  passed over\nSTOP\n" +
                           title + "\nx\nSPACE GROUP: Fm-3m\n5.64 5.64 5.64 90 90 90 1\nNa1\n0 0 0\nEND\n";
  Choose(2);
  ASSERT_EQ(1, Read(file));
  seam.VerifyDone();
  ASSERT_EQ(2u, offered.size());
  EXPECT_STREQ("Fm-3m", Structures[0].HMSymbol);
  ASSERT_EQ(1, ModelState.InputAtomCount);
  EXPECT_STREQ("Na1", inat[0][0].Label);

  // Choosing nothing makes the import return 0 and leaves the structure from the previous read in
  // place.
  Choose(0);
  EXPECT_EQ(0, Read(file));
  EXPECT_STREQ("Na1", inat[0][0].Label);
}

TEST_F(XtlviewReaderTest, BadCellLinesAndGarbage) {
  seam.ExpectMessage("Error reading cell line", "Error");
  // The cell line has six numbers instead of seven, so what would be the operator block is read as
  // atoms: "0" is a label with 1 0 0 as its position, then C1.
  const ImportHeader h = Parse("t\nx\nSPACE GROUP: P1\n5 6 7 80 85 95\n0\n1 0 0 0\nC1\n0.1 0.2 0.3\n");
  seam.VerifyDone();
  EXPECT_EQ(0, h.CellGiven);
  EXPECT_EQ(0, Structures[0].LineCount);  // no symmetry section read
  EXPECT_EQ(2, ModelState.InputAtomCount);  // "0" is a label too

  // The explicit length 14 keeps the zero bytes in the string, which would otherwise end at the
  // first of them.
  const std::string cases[] = {
      std::string("\x7f" "ELF\x02\x01\x01\0\0\0\x03\0>\0", 14),
      "",
      "t\nx\nSPACE GROUP: P1\nnan inf 1e999 0 0 0 0\n3\n",
  };
  for (const std::string& text : cases) {
    // Queued anew for each text, since even the empty file must give this message once.
    seam.ExpectMessage("Error reading cell line", "Error");
    Parse(text);
    seam.VerifyDone();
    EXPECT_EQ(0, ModelState.InputAtomCount);
  }
}

}  // namespace
