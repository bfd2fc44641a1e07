// The CCDC FDAT reader on entries built record by record from the issue's
// example: the entry list, the cell, symmetry and atom records, the
// crystal-system table and each record group's message.
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "app/base/dialog_registry.h"
#include "app/base/program_state.h"
#include "app/base/text_utils.h"
#include "app/factory_defaults.h"
#include "formats/fdat_reader.h"
#include "formats/fortran_input.h"
#include "formats/import_framework.h"
#include "formats/structure_file_dialogs.h"
#include "formats/writer_protocol.h"
#include "model/sg_seitz.h"
#include "model/sg_xyz.h"
#include "model/structure.h"
#include "tests/support/kx_test.h"
#include "tests/support/reader_test.h"

namespace {

using kx::Answer;
using kxtest::KxTest;
using kxtest::TempDir;

const char* const kExample =
    "#ABCDEF0110     0        0  0  0  0  0  1  0  2  0  0  01001000000000000000000\n"
    " 51234 62345 73456  8010 10512  9530444222                    2P-1\n"
    "211 0121 0112 0\n"
    "C1     12345  23456  34567 O1    123456-150000      0\n";

// The rotation part is stored by rows, and t[row] belongs to r[3 * row] up to r[3 * row + 2].
// Entry() prints an element plus one as a single digit, so an element has to lie between -1 and 8.
struct Op {
  int r[9];
  int t[3];  // twelfths
};

// An entry: its record, the cell record, the symmetry records and the atom
// records (labels and coordinates in units of 10^-5).
std::string Entry(const std::string& code, int system, int centre, bool cell, const std::string& symbol,
                  int number, const std::vector<Op>& ops,
                  const std::vector<std::pair<std::string, std::vector<int>>>& atoms, int textLength = 0,
                  int radii = 0) {
  char line[200];
  // The counts must agree with the records appended below. Each has three columns, so a count
  // above 999 would shift the columns after it. The code is cut or padded with blanks to eight
  // characters.
  std::snprintf(line, sizeof line, "#%-8.8s%1d0%6d      %3d%3d%3d%3d%3d%3d%3d%3d%3d%3d%3d%1d00%1d000000000000000000 0\n",
                code.c_str(), system, 0, 0, textLength, 0, 0, 0, static_cast<int>(ops.size()), radii,
                static_cast<int>(atoms.size()), 0, 0, 0, cell ? 1 : 0, centre);
  std::string out = line;
  if (cell) {
    // The empty string printed with %18s leaves eighteen blank columns before the space-group
    // number. The axes 51234, 62345 and 73456 and the angles 9000 are the same in each entry built
    // with a cell.
    std::snprintf(line, sizeof line, " 51234 62345 73456  9000  9000  9000444222%18s%3d%-8s\n", "", number,
                  symbol.c_str());
    out += line;
  }
  // Rounds up to whole records of 80 characters: a length of 100 gives two, 10 gives one and 0
  // gives none.
  for (int r = 0; r < (textLength + 79) / 80; ++r) out += std::string(80, 'T') + "\n";
  for (std::size_t i = 0; i < ops.size(); ++i) {
    for (int row = 0; row < 3; ++row) {
      // Adding one turns -1, 0 and 1 into the digits 0, 1 and 2, so the row 1 0 0 without
      // translation becomes "211 0".
      std::snprintf(line, sizeof line, "%1d%1d%1d%2d", ops[i].r[3 * row] + 1, ops[i].r[3 * row + 1] + 1,
                    ops[i].r[3 * row + 2] + 1, ops[i].t[row]);
      out += line;
    }
    // An operator takes 15 characters and a record holds five of them; eight operators make one
    // record of five and one of three. The last operator ends its record even when it is not full.
    if (i % 5 == 4 || i + 1 == ops.size()) out += "\n";
  }
  // Sixteen radii fill a record, so 17 radii need a second record with a single entry.
  for (int i = 0; i < radii; ++i) out += i % 16 == 15 || i + 1 == radii ? "C  77\n" : "C  77";
  for (std::size_t i = 0; i < atoms.size(); ++i) {
    // Each atom needs three coordinates in its vector, as the indices are not checked. A
    // coordinate of 30000 stands for 0.3.
    std::snprintf(line, sizeof line, "%-5.5s%7d%7d%7d", atoms[i].first.c_str(), atoms[i].second[0],
                  atoms[i].second[1], atoms[i].second[2]);
    out += line;
    // Three atoms share a record, separated by one blank; seven atoms take records of three, three
    // and one.
    out += i % 3 == 2 || i + 1 == atoms.size() ? "\n" : " ";
  }
  return out;
}

const std::vector<Op> kIdentity = {{{1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0}}};

// The eight operators of Pbca.
std::vector<Op> Pbca() {
  // A translation of 6 twelfths is one half, so the second operator is 1/2-x, -y, 1/2+z. The last
  // four are the first four with the matrix negated and the same translation, since minus one half
  // equals one half modulo the lattice.
  return {{{1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0}},     {{-1, 0, 0, 0, -1, 0, 0, 0, 1}, {6, 0, 6}},
          {{-1, 0, 0, 0, 1, 0, 0, 0, -1}, {0, 6, 6}},   {{1, 0, 0, 0, -1, 0, 0, 0, -1}, {6, 6, 0}},
          {{-1, 0, 0, 0, -1, 0, 0, 0, -1}, {0, 0, 0}},  {{1, 0, 0, 0, 1, 0, 0, 0, -1}, {6, 0, 6}},
          {{1, 0, 0, 0, -1, 0, 0, 0, 1}, {0, 6, 6}},    {{-1, 0, 0, 0, 1, 0, 0, 0, 1}, {6, 6, 0}}};
}

class FdatTest : public kxtest::ReaderTest {
 protected:
  int32_t Import(const std::string& content) { return ImportFdatFile(dir.Write("in.fdt", content).c_str()); }
  // Replaces the handler of the data-set dialog. A positive choice counts from 1 and closes the
  // dialog with 1; zero closes it with 0, which is a Cancel. The handler keeps the pointer
  // `offered`, so that vector has to outlive the imports that may open the dialog.
  void Choose(int chosen, std::vector<std::string>* offered = nullptr) {
    kx::RegisterDialog(kx::kDataSetDialog, [chosen, offered](kx::DataSetChooserMembers& m, kx::WindowHandle) {
      if (offered) *offered = m.Lines;
      m.Chosen = chosen;
      return chosen > 0 ? 1 : 0;
    });
  }
  std::string Title() const { return FieldText(ModelState.Title, sizeof ModelState.Title); }
};

TEST_F(FdatTest, TheExampleEntry) {
  ASSERT_EQ(1, Import(kExample));
  seam.VerifyDone();
  EXPECT_EQ("ABCDEF01", Title());
  const StructureRecord& s = Structures[0];
  // The record stores angles in radians, so they are divided by this factor before they are
  // compared with the degrees of the file.
  const double r = ProgramState.MathConstants.DegToRad;
  const double cell[6] = {5.1234, 6.2345, 7.3456, 80.10, 105.12, 95.30};
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(cell[k], s.Cell[k], 1e-9);
  for (int k = 3; k < 6; ++k) EXPECT_NEAR(cell[k], s.Cell[k] / r, 1e-6);
  EXPECT_EQ(0, s.CentreOption);
  EXPECT_EQ(1, s.LineCount);
  EXPECT_EQ(2, s.ITNumber);
  ASSERT_EQ(2, ModelState.InputAtomCount);
  EXPECT_STREQ("C1", inat[0][0].Label);
  EXPECT_NEAR(0.12345, inat[0][0].Position[0], 1e-12);
  EXPECT_NEAR(0.34567, inat[0][0].Position[2], 1e-12);
  EXPECT_STREQ("O1", inat[0][1].Label);
  // Whole cells are dropped and the sign is kept: 1.23456 becomes 0.23456, and -1.5 becomes -0.5
  // rather than 0.5.
  EXPECT_NEAR(0.23456, inat[0][1].Position[0], 1e-12);
  EXPECT_NEAR(-0.5, inat[0][1].Position[1], 1e-12);
  EXPECT_NEAR(0.0, inat[0][1].Position[2], 1e-12);
}

TEST_F(FdatTest, EntriesAreChosenByTheirPlace) {
  const std::vector<std::pair<std::string, std::vector<int>>> first = {{"C1", {10000, 20000, 30000}}};
  const std::vector<std::pair<std::string, std::vector<int>>> second = {{"N2", {40000, 20000, 30000}}};
  // The first two entries share their code and differ in the atom, so a choice made by code
  // instead of by place would return C1.
  const std::string file = Entry("ABCDEF01", 1, 1, true, "P-1", 2, kIdentity, first) +
                           Entry("ABCDEF01", 1, 1, true, "P-1", 2, kIdentity, second) +
                           Entry("XYZ", 1, 1, true, "P-1", 2, kIdentity, first);
  std::vector<std::string> offered;
  Choose(2, &offered);
  ASSERT_EQ(1, Import(file));
  // A line of the list is the place in three columns, four blanks and the code with its padding to
  // eight characters.
  EXPECT_EQ((std::vector<std::string>{"  1    ABCDEF01", "  2    ABCDEF01", "  3    XYZ     "}), offered);
  ASSERT_EQ(1, ModelState.InputAtomCount);
  EXPECT_STREQ("N2", inat[0][0].Label);
  // Cancel: nothing imported.
  Choose(0);
  EXPECT_EQ(0, Import(file));
  // N2 is left from the import before the Cancel.
  EXPECT_STREQ("N2", inat[0][0].Label);
}

TEST_F(FdatTest, RecordsOfManyOperatorsAndAtoms) {
  std::vector<std::pair<std::string, std::vector<int>>> atoms;
  // Atom i has coordinates i, 2i and 3i hundredths, so a misread column or record shows in the
  // values: C7 has z = 21000, or 0.21.
  for (int i = 1; i <= 7; ++i) atoms.push_back({"C" + std::to_string(i), {i * 1000, 2 * i * 1000, 3 * i * 1000}});
  ASSERT_EQ(1, Import(Entry("PBCA01", 3, 1, true, "Pbca", 61, Pbca(), atoms, 100)));
  seam.VerifyDone();
  EXPECT_EQ(61, Structures[0].ITNumber);
  ASSERT_EQ(7, ModelState.InputAtomCount);
  EXPECT_STREQ("C7", inat[0][6].Label);
  EXPECT_NEAR(0.21, inat[0][6].Position[2], 1e-12);
  EXPECT_EQ(3, Structures[0].CrystalSystem);
}

TEST_F(FdatTest, AnEntryWithoutACellUsesCartesianAxes) {
  seam.ExpectMessage("Unit-cell not found - Cartesian axes will be used", "Message");
  seam.ExpectMessage("Insufficient information to assign symmetry - default P1 will be used", "Message");
  ASSERT_EQ(1, Import(Entry("NOCELL", 1, 2, false, "", 0, {}, {{"C1", {100, 200, 300}}})));
  seam.VerifyDone();
  EXPECT_EQ("NOCELL", Title());
}

TEST_F(FdatTest, CrystalSystemsOfTheCodes) {
  // The file's codes are not the program's system numbers: 4 becomes 5, and 5 becomes 6 or 4
  // depending on whether the symbol has a sixfold or threefold axis. A symbol that doesn't fit its
  // code, such as P4 under 5, gives 0. The rhombohedral value is 2 only for the R-3R case.
  const struct {
    int code;
    const char* symbol;
    int system, rhombohedral;
  } cases[] = {{1, "P-1", 1, 1},     {2, "P21/c", 2, 1},  {3, "Pbca", 3, 1},  {4, "P4/mmm", 5, 1},
               {5, "P6122", 6, 1},   {5, "P-3", 4, 1},    {5, "P3121", 4, 1}, {5, "P4", 0, 1},
               {6, "Fm-3m", 7, 1},   {7, "R-3R", 4, 2},   {7, "R-3", 4, 1},   {9, "P1", 0, 1}};
  for (const auto& c : cases) {
    // Starting from -1, which no case expects, reveals an output that was left unset.
    int32_t system = -1, rhombohedral = -1;
    FdatCrystalSystem(c.code, c.symbol, system, rhombohedral);
    EXPECT_EQ(c.system, system) << c.code << " " << c.symbol;
    EXPECT_EQ(c.rhombohedral, rhombohedral) << c.code << " " << c.symbol;
  }
}

TEST_F(FdatTest, ACentredEntryUnderBothSymmetrySources) {
  // C2/m: the file lists the four operators with their C-centred copies.
  std::vector<Op> ops = {{{1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0}}, {{-1, 0, 0, 0, 1, 0, 0, 0, -1}, {0, 0, 0}},
                         {{1, 0, 0, 0, 1, 0, 0, 0, 1}, {6, 6, 0}}, {{-1, 0, 0, 0, 1, 0, 0, 0, -1}, {6, 6, 0}}};
  const std::string file = Entry("CCEN01", 2, 1, true, "C2/m", 12, ops, {{"Si1", {10000, 20000, 30000}}});
  std::set<OperatorKey> bySource[2];
  for (int source : {0, 1}) {
    SCOPED_TRACE(source);
    // Each source starts from fresh globals, so the second result can't come from the first
    // import. The source is set after the factory defaults, which could otherwise overwrite it.
    kxtest::ResetAllGlobals();
    InitImportFormats();
    SetFactoryDefaults();
    ProgramState.DataSets.SymmetrySource = source;
    seam.Clear();
    ASSERT_EQ(1, Import(file));
    seam.Clear();
    bySource[source] = kxtest::Record0Operators();
    if (source == 1) {  // C from the symbol
      EXPECT_EQ(4, Structures[0].LatticeCentring);
    }
  }
  // Two rotation parts, each with its centred copy, make four operators; the inversion from the
  // entry's centre digit doubles them to eight.
  EXPECT_EQ(8u, bySource[0].size());
  EXPECT_EQ(bySource[0], bySource[1]);
}

TEST_F(FdatTest, EachRecordGroupHasItsMessage) {
  // This import supplies the structure, C1 and O1, that each failed import below has to leave in
  // place.
  ASSERT_EQ(1, Import(kExample));
  const std::string full =
      Entry("GROUPS", 3, 1, true, "Pbca", 61, Pbca(), {{"C1", {1000, 2000, 3000}}}, 10);
  // Cut after the entry record, the cell record, the text record, the
  // first symmetry record and the second: each group's message.
  std::vector<std::size_t> ends;
  // ends[k] is the offset just past line k + 1, so full.substr(0, ends[k]) keeps k + 1 whole
  // records.
  for (std::size_t at = full.find('\n'); at != std::string::npos; at = full.find('\n', at + 1)) ends.push_back(at + 1);
  // The text record is number three and the symmetry records are four and five, so ends[1] stops
  // before the text and ends[3] between the two symmetry records. For the radii, the first "C  77"
  // followed by a line end closes the first radius record, and adding 6 keeps that line end.
  const struct {
    std::string file;
    const char* message;
    const char* caption;
  } cases[] = {
      {std::string(), "Read failed for FDAT file (1)", "Error"},
      {full.substr(0, ends[0]), "Read failed for FDAT file (2)", "Error"},
      {full.substr(0, ends[1]), "Read failed for FDAT file (3)", "Error"},
      {full.substr(0, ends[3]), "Read failed for FDAT file (4)", "Error"},
      {full.substr(0, ends[4]), "Read failed for FDAT file (6)", "Message"},
      // Seventeen radius entries take two records; the second is missing.
      {Entry("RADII", 3, 1, true, "Pbca", 61, Pbca(), {{"C1", {1000, 2000, 3000}}}, 0, 17)
           .substr(0, Entry("RADII", 3, 1, true, "Pbca", 61, Pbca(), {}, 0, 17).find("C  77\n") + 6),
       "Read failed for FDAT file (5)", "Error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    seam.ExpectMessage(c.message, c.caption);
    EXPECT_EQ(0, Import(c.file));
    seam.VerifyDone();
    EXPECT_STREQ("C1", inat[0][0].Label);
    EXPECT_EQ(2, ModelState.InputAtomCount);
    // A failed read must also release the Fortran unit, not just report the error.
    EXPECT_EQ(nullptr, FortranUnitFile());
  }
}

}  // namespace
