#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "app/factory_defaults.h"
#include "app/program_state.h"
#include "app/window_handles.h"
#include "model/import_build.h"
#include "model/structure.h"
#include "model/structure_ops.h"
#include "tests/support/kx_test.h"

namespace {

using kxtest::KxTest;

const char kP1Message[] = "Insufficient information to assign symmetry - default P1 will be used";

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

  void Cell(double a, double b, double c, double alpha, double beta, double gamma) {
    const double v[6] = {a, b, c, alpha, beta, gamma};
    std::memcpy(header.Cell, v, sizeof v);
    header.CellGiven = 1;
  }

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

  static std::vector<std::string> Lines(int set = 0) {
    std::vector<std::string> out;
    for (int i = 0; i < Structures[set].LineCount; ++i) out.push_back(Structures[set].OperatorLines[i]);
    return out;
  }

  ImportHeader header{};
};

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
  EXPECT_EQ(0, s.SymmetryOption);
  EXPECT_EQ(std::vector<std::string>{"X,Y,Z; "}, Lines());
  EXPECT_STREQ("quartz-like", ModelState.Title);
  EXPECT_EQ(3, s.CrystalSystem);
  EXPECT_NEAR(90 * 3.1415927 / 180, s.Cell[3], 1e-12);
}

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
    header.OperatorsGiven = 1;
    FinishImport(true, header);
    EXPECT_EQ(c.content, ModelState.TempFactorContent);
    EXPECT_EQ(c.kind, ModelState.InputAnisoKind);
  }
}

}  // namespace
