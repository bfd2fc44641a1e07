// The American Mineralogist reader on small entries written by hand from
// the layout of the database's text (no outside program reads it).
#include <cstdio>
#include <string>
#include <vector>

#include "app/factory_defaults.h"
#include "app/base/program_state.h"
#include "app/base/text_utils.h"
#include "formats/am_mineral_reader.h"
#include "formats/structure_file_dialogs.h"
#include "formats/import_dispatch.h"
#include "formats/import_framework.h"
#include "model/structure.h"
#include "tests/support/kx_test.h"
#include "tests/support/reader_test.h"

namespace {

using kxtest::KxTest;
using kxtest::TempDir;

// Oxygen's occupancy is left blank on purpose, and the spacing matters: 0.0135 has to line up with
// the end of Uiso, or it could be taken for the occupancy.
const char kQuartz[] =
    "Quartz\n"
    "4.9160 4.9160 5.4054 90 90 120 P3_221\n"
    "atom        x        y        z   occ     Uiso\n"
    "  Si   0.4697   0.0000   0.0000   1.0   0.0066\n"
    "   O   0.4135   0.2669   0.1191         0.0135\n";

class AmMineralReaderTest : public kxtest::ReaderTest {
 protected:
  // Each call overwrites the same temporary file, so one test can import several texts in turn.
  // The result is the reader's: 1 for an import, 0 for a failure or a cancelled choice.
  int32_t Read(const std::string& text) { return ImportAmMineralFile(dir.Write("in.amc", text).c_str()); }
};

TEST_F(AmMineralReaderTest, Quartz) {
  ASSERT_EQ(1, Read(kQuartz));
  seam.VerifyDone();
  const StructureRecord& s = Structures[0];
  EXPECT_STREQ("Quartz", ModelState.Title);
  // The underscore of P3_221 is dropped before the symbol is stored, and the angles are converted
  // from degrees to radians.
  EXPECT_STREQ("P3221", s.HMSymbol);
  EXPECT_EQ(154, s.ITNumber);
  EXPECT_DOUBLE_EQ(5.4054, s.Cell[2]);
  EXPECT_DOUBLE_EQ(120.0 * ProgramState.MathConstants.DegToRad, s.Cell[5]);
  ASSERT_EQ(2, ModelState.InputAtomCount);
  const InputAtom& si = inat[0][0];
  EXPECT_STREQ("Si", si.Label);
  EXPECT_EQ(14, si.TypeNumber);
  EXPECT_EQ(10, si.OrtepType);
  EXPECT_DOUBLE_EQ(0.0066, si.IsoValue);
  EXPECT_DOUBLE_EQ(0.4697, si.Position[0]);
  const InputAtom& o = inat[0][1];
  // A blank occupancy counts as full, while the displacement in the next column is still read from
  // its own place.
  EXPECT_DOUBLE_EQ(1.0, o.Occupants[0].Occupancy);
  EXPECT_DOUBLE_EQ(0.0135, o.IsoValue);
  EXPECT_DOUBLE_EQ(0.1191, o.Position[2]);
  EXPECT_EQ(&ImportAmMineralFile, GetImportReader(kImportAmMineral));
}

TEST_F(AmMineralReaderTest, TwoEntriesAreOfferedAndTheChosenOneIsRead) {
  const std::string file = std::string(kQuartz) + "\n"
                           "Rock salt\n5.64 5.64 5.64 90 90 90 Fm-3m\n"
                           "atom      x      y      z\nNa      0      0      0\nCl     .5     .5     .5\n";
  // The second entry is chosen first, so the second pass also shows that neither the earlier
  // choice nor its atoms linger: the count stays at 2 instead of growing to 4.
  for (int32_t choice : {2, 1}) {
    SCOPED_TRACE(choice);
    Choose(choice);
    ASSERT_EQ(1, Read(file));
    seam.VerifyDone();
    // The entry number and its padding fill six characters, which is why a later test cuts the
    // label out with substr(6).
    EXPECT_EQ((std::vector<std::string>{"  1   Quartz", "  2   Rock salt"}), offered);
    EXPECT_STREQ(choice == 2 ? "Rock salt" : "Quartz", ModelState.Title);
    ASSERT_EQ(2, ModelState.InputAtomCount);
    EXPECT_STREQ(choice == 2 ? "Cl" : "O", inat[0][1].Label);
  }
}

TEST_F(AmMineralReaderTest, EntryStartsAndCellLines) {
  // The entry starts a line above the cell line, also with an origin-offset
  // line between; a cell with uncertainties starts it one line higher; the
  // origin offset is added to every atom.
  struct Case {
    const char* name;
    const char* text;
    const char* label;
    const char* title;
    double x;
  } cases[] = {
      {"offset line",
       "Ref\nAnatase\n3.78 3.78 9.51 90 90 90 *I4_1/amd\n0.0 0.25 -0.125\natom      x      y      z\n"
       "Ti     .1      0      0\n",
       "Anatase", "Anatase", 0.1},
      {"uncertainties",
       "Title line\nRef\n4.9160(1) 4.9160(1) 5.4054(2) 90 90 120 P3_221\natom      x      y      z\n"
       "Si   0.4697 0.0000 0.0000\n",
       "Title line", "Title line", 0.4697},
      {"capital header passed over",
       "T\n5 5 5 90 90 90 Pm-3m\nATOM      x      y      z\nA       0.1      0      0\n\n"
       "U\n6 6 6 90 90 90 Pm-3m\natom      x      y      z\nB       0.2      0      0\n",
       "T", "T", 0.2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Choose(1);
    ASSERT_EQ(1, Read(c.text));
    seam.Clear();
    // When no list was offered, the label is taken from the data set's name instead.
    EXPECT_EQ(c.label, offered.empty() ? FieldText(ProgramState.DataSets.Names[1]) : offered[0].substr(6));
    EXPECT_STREQ(c.title, ModelState.Title);
    ASSERT_EQ(1, ModelState.InputAtomCount);
    EXPECT_DOUBLE_EQ(c.x, inat[0][0].Position[0]);
  }
}

// The leading asterisk announces an offset line after the cell and is not part of the stored
// symbol. Oxygen's z becomes 0.2 - 0.125 = 0.075.
TEST_F(AmMineralReaderTest, OriginOffsetIsAddedAndTheSymbolSqueezed) {
  ASSERT_EQ(1, Read("Anatase\n3.785 3.785 9.514 90 90 90 *I4_1/amd\n0.0 0.25 -0.125\n"
                    "atom      x      y      z\nTi      0      0      0\nO       0      0    0.2\n"));
  EXPECT_STREQ("I41/amd", Structures[0].HMSymbol);
  EXPECT_DOUBLE_EQ(0.25, inat[0][0].Position[1]);
  EXPECT_DOUBLE_EQ(0.2 - 0.125, inat[0][1].Position[2]);
}

TEST_F(AmMineralReaderTest, ColumnsByTheirNamesInTheHeader) {
  // A capitalised or unknown header word adds nothing, but a name inside it
  // does ("Party" ends in y); values are cut at the end of their column's
  // name; a blank label reads "0.0"; "<" ends the rows.
  ASSERT_EQ(1, Read("T\n5 6 7 80 85 95 P1\n"
                    "atom     x      Party    z  U(1,1) U(2,2) U(3,3) U(1,2) U(1,3) U(2,3)\n"
                    "Fe1  0.1      0.2     0.3  0.01   0.02   0.03   0.004  0.005  0.006\n"
                    "     0.5      0.5     0.5\n"
                    "< end of table\n"
                    "C9   0.9 0.9 0.9\n"));
  ASSERT_EQ(2, ModelState.InputAtomCount);
  const InputAtom& fe = inat[0][0];
  EXPECT_EQ(8, fe.OrtepType);
  EXPECT_DOUBLE_EQ(0.2, fe.Position[1]);
  const double terms[6] = {0.01, 0.02, 0.03, 0.004, 0.005, 0.006};
  for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(terms[i], fe.Aniso[i]) << i;
  // The short row: every column past its end reads "0.0".
  EXPECT_STREQ("0.0", inat[0][1].Label);
  // The displacement type follows from the header's columns, so a row without values still gets
  // type 8, with zero terms.
  EXPECT_EQ(8, inat[0][1].OrtepType);
  EXPECT_DOUBLE_EQ(0.0, inat[0][1].Aniso[0]);
  EXPECT_DOUBLE_EQ(0.5, inat[0][1].Position[2]);
}

// A good import comes first, so that every failure below can be shown to leave its title and two
// atoms in place.
TEST_F(AmMineralReaderTest, FilesThatEndTooSoon) {
  ASSERT_EQ(1, Read(kQuartz));
  seam.VerifyDone();
  const std::string title = ModelState.Title;
  // The messages separate two stages. Without a line starting with lower-case atom the header
  // error comes first; the fourth text has one, gets further, and fails because the file ends
  // where the asterisk calls for an offset line. The binary text is given an explicit length of 14
  // because it contains null bytes, and its literal is split so that the E is not read as another
  // hex digit.
  struct Case {
    std::string text, message;
  } cases[] = {
      {"Just text\nno header\n", "Error reading atom format line"},
      {"", "Error reading atom format line"},
      {"T\n5 5 5 90 90 90 *Pm-3m", "Error reading atom format line"},  // no header
      {"atom x\nT\n5 5 5 90 90 90 *Pm-3m", "Error reading origin offset line"},
      {"T\nAtom here\n", "Error reading atom format line"},
      {std::string("\x7f" "ELF\x02\x01\x01\0\0\0\x03\0>\0", 14) + "\natom \n", "Error reading atom format line"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    seam.ExpectMessage(c.message, "Error");
    EXPECT_EQ(0, Read(c.text));
    seam.VerifyDone();
    EXPECT_EQ(title, ModelState.Title);
    EXPECT_EQ(2, ModelState.InputAtomCount);
  }
  // Cancelling the choice of entry imports nothing and says nothing.
  Choose(0);
  // Two copies of the entry are needed, since a choice to cancel arises only when there is more
  // than one.
  EXPECT_EQ(0, Read(std::string(kQuartz) + "\n" + kQuartz));
  seam.VerifyDone();
  EXPECT_EQ(title, ModelState.Title);
}

}  // namespace
