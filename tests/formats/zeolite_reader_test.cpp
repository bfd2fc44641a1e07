// The zeolite data-sheet reader on small sheets written by hand from the
// layout of the database pages (no outside program reads them).
#include <cstdio>
#include <cstring>
#include <string>

#include "app/factory_defaults.h"
#include "app/base/program_state.h"
#include "app/base/text_utils.h"
#include "formats/import_dispatch.h"
#include "formats/import_framework.h"
#include "formats/zeolite_reader.h"
#include "model/import_build.h"
#include "model/structure.h"
#include "model/structure_ops.h"
#include "model/unit_cell_atoms.h"
#include "tests/support/kx_test.h"
#include "tests/support/reader_test.h"

namespace {

using kxtest::KxTest;
using kxtest::TempDir;

const char kLta[] =
    "LTA\n"
    "Material name: Linde Type A\n"
    "Crystal data: Cubic, group Pm-3m (No. 221)\n"
    "   a = 11.9190 \xc3\x85   b = 11.9190 \xc3\x85   c = 11.9190 \xc3\x85\n"
    "   alpha = 90.000\xc2\xb0   beta = 90.000\xc2\xb0   gamma = 90.000\xc2\xb0\n"
    "Atomic coordinates\n"
    "T1 Si 0.0000 0.1837 0.3718 1.0 1.50\n";

const char kEndOfFile[] = "End of file or read error";

class ZeoliteReaderTest : public kxtest::ReaderTest {
 protected:
  int32_t Read(const std::string& text) { return ImportZeoliteSheet(dir.Write("in.iza", text).c_str()); }

  // The parse step alone over a structure reset for the import.
  ImportHeader Parse(const std::string& text) {
    const ReaderContext context = kxtest::ParseAlone(dir.Write("parse.iza", text), ReadZeoliteSheet, 1, 2);
    EXPECT_TRUE(context.forceOperators);
    return context.header;
  }
};

TEST_F(ZeoliteReaderTest, LindeTypeA) {
  for (int32_t source : {0, 1}) {
    SCOPED_TRACE(source);
    ProgramState.DataSets.AtomTypeSource = source;
    ASSERT_EQ(1, Read(kLta));
    seam.VerifyDone();
    const StructureRecord& s = Structures[0];
    EXPECT_STREQ("LTA-Linde Type A", ModelState.Title);
    EXPECT_STREQ("Pm-3m", s.HMSymbol);
    EXPECT_EQ(221, s.ITNumber);
    EXPECT_STREQ("221", s.NumberText);
    for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(11.919, s.Cell[i]);
    for (int i = 3; i < 6; ++i) EXPECT_DOUBLE_EQ(90.0 * ProgramState.MathConstants.DegToRad, s.Cell[i]);
    ASSERT_EQ(1, ModelState.InputAtomCount);
    const InputAtom& t1 = inat[0][0];
    EXPECT_STREQ("T1", t1.Label);
    EXPECT_EQ(14, t1.TypeNumber);  // silicon, not tritium
    EXPECT_EQ(6, t1.OrtepType);
    EXPECT_DOUBLE_EQ(1.5, t1.IsoValue);
    EXPECT_DOUBLE_EQ(1.0, t1.Occupants[0].Occupancy);
    EXPECT_DOUBLE_EQ(0.3718, t1.Position[2]);
  }
  EXPECT_EQ(&ImportZeoliteSheet, GetImportReader(kImportZeolite));
}

TEST_F(ZeoliteReaderTest, TheTypeTokenDecidesUnderType) {
  const std::string sheet = "X\nAtomic coordinates\nT2 Ge 0.1 0.2 0.3 1.0 1.0\nO1 O 0.4 0.2 0.3 0.5 2.0\n";
  Parse(sheet);
  EXPECT_EQ(14, inat[0][0].TypeNumber);
  EXPECT_EQ(8, inat[0][1].TypeNumber);
  ProgramState.DataSets.AtomTypeSource = 1;
  Parse(sheet);
  EXPECT_EQ(32, inat[0][0].TypeNumber);
  EXPECT_DOUBLE_EQ(0.5, inat[0][1].Occupants[0].Occupancy);
}

TEST_F(ZeoliteReaderTest, ACentredFrameworkKeepsItsLattice) {
  // F d -3 m: lattice F, and the 192 operators of the group in the cell.
  ASSERT_EQ(1, Read("FAU\nCrystal data: Cubic, group Fd-3m (No. 227)\n"
                    "   a = 24.3450 A   b = 24.3450 A   c = 24.3450 A\n"
                    "   alpha = 90.000   beta = 90.000   gamma = 90.000\n"
                    "Atomic coordinates\nT1 Si 0.1254 0.9462 0.0359 1.0 1.0\n"));
  seam.VerifyDone();
  const StructureRecord& s = Structures[0];
  EXPECT_EQ(5, s.LatticeCentring);
  EXPECT_STREQ("F", s.LatticeLetter);
  EXPECT_EQ(227, s.ITNumber);
  int32_t atoms = ModelState.InputAtomCount, generated = 0;
  AllocUnitCellAtoms();
  GenerateUnitCellAtoms(0, &atoms, &generated);
  EXPECT_EQ(192, generated);
}

TEST_F(ZeoliteReaderTest, SheetsWithoutTheirParts) {
  // No crystal data: the triclinic start.
  ImportHeader h = Parse("Only a title\nAtomic coordinates\nO1 O 0.1 0.2 0.3 1 1\n");
  EXPECT_STREQ("-P 1", h.HallSymbol);
  EXPECT_EQ(2, h.ITNumber);
  EXPECT_STREQ("2", h.NumberText);
  EXPECT_EQ(1, h.LatticeCentring);
  EXPECT_EQ(0, h.CellGiven);  // no cell lines: no cell

  // 100 characters of title keep 75; a material name is appended, and the
  // whole cut to the title field.
  h = Parse(std::string(100, 'x') + "\nMaterial name: Zeolite\nAtomic coordinates\n");
  EXPECT_EQ(std::string(75, 'x') + "-Zeoli", FieldText(h.Title));
  h = Parse("LTA\nMaterial name: Linde Type A\nMaterial name:  B  \nAtomic coordinates\n");
  EXPECT_STREQ("LTA-Linde Type A- B  ", h.Title);
  // A material-name line first is the title.
  h = Parse("\n\nMaterial name: first\nAtomic coordinates\n");
  EXPECT_STREQ("Material name: first", h.Title);

  // The end of the file after the crystal data: the three messages.
  seam.ExpectMessage("a, b, c line not found", "Error");
  seam.ExpectMessage("alpha, beta, gamma line not found", "Error");
  seam.ExpectMessage(kEndOfFile, "Error");
  h = Parse("T\nCrystal data: Cubic, group Im-3m (No. 229)");
  seam.VerifyDone();
  EXPECT_STREQ("Im-3m", h.HMSymbol);
  EXPECT_EQ(6, h.LatticeCentring);
  EXPECT_STREQ("", h.HallSymbol);

  // Lines of blanks where the cell lines belong; fewer than seven tokens.
  seam.ExpectMessage("Error reading a, b, c line", "Error");
  seam.ExpectMessage("Error reading alpha, beta, gamma line", "Error");
  h = Parse("T\nCrystal data: Cubic\n   \n\t\nAtomic coordinates\n");
  seam.VerifyDone();
  EXPECT_STREQ("", h.NumberText);
  EXPECT_EQ(0, h.CellGiven);
}

TEST_F(ZeoliteReaderTest, RowsAfterTheHeading) {
  // Captions and blank lines add nothing; a long label is cut for the atom
  // and its occupant; a crystal-data line there is a row like any other.
  Parse("T\nAtomic coordinates\n"
        "Atom Type x y z Occupancy B\n"
        "     \n"
        "\n"
        "O1234567 O 0.1 0.2 0.3 0.75 2.0\n"
        "Crystal data: Cubic, group Pm-3m (No. 221)\n"
        "Na1 Na 0.5 0.5 0.5\n");
  ASSERT_EQ(2, ModelState.InputAtomCount);
  EXPECT_STREQ("O12345", inat[0][0].Label);
  EXPECT_STREQ("O12345", inat[0][0].Occupants[0].Label);
  EXPECT_DOUBLE_EQ(0.75, inat[0][0].Occupants[0].Occupancy);
  EXPECT_STREQ("Na1", inat[0][1].Label);
  EXPECT_DOUBLE_EQ(1.0, inat[0][1].Occupants[0].Occupancy);
  EXPECT_DOUBLE_EQ(0.0, inat[0][1].IsoValue);
}

TEST_F(ZeoliteReaderTest, GarbledAndBinarySheetsEndCleanly) {
  const std::string cases[] = {
      std::string("\x7f" "ELF\x02\x01\x01\0\0\0\x03\0>\0", 14) + "\nAtomic coordinates\n" +
          std::string("\0\xff\xfe 1 2 3\n", 10),
      "T\nCrystal data: " + std::string(3000, 'y') + "\n" + std::string(500, '9') + "\nnan inf\n"
          "Atomic coordinates\nO1 O nan 0 0 1 1\nO2 O 1e999 0 0\n",
  };
  for (const std::string& text : cases) {
    seam.Clear();
    Parse(text);
    EXPECT_EQ(0, ModelState.InputAtomCount);
  }
}

}  // namespace
