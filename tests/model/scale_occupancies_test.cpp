// Occupancies of the refinement formats, stored times the site over the
// general multiplicity, come back the same whichever way the file gives the
// group: one line per coset under a symbol, the whole list with its
// centring copies and a symbol, or a custom list without one.
#include <cstring>
#include <string>
#include <vector>

#include "app/factory_defaults.h"
#include "app/base/program_state.h"
#include "model/general_multiplicity.h"
#include "model/import_build.h"
#include "model/structure.h"
#include "model/structure_ops.h"
#include "tests/support/answering_seam.h"
#include "tests/support/kx_test.h"

namespace {

using kxtest::AnsweringSeam;
using kxtest::KxTest;

// C 2/m: the whole list of its eight operators.
const std::vector<const char*> kC2mFull = {"x,y,z",         "-x,y,-z",         "-x,-y,-z",         "x,-y,z",
                                           "x+1/2,y+1/2,z", "-x+1/2,y+1/2,-z", "-x+1/2,-y+1/2,-z", "x+1/2,-y+1/2,z"};

enum class GroupGiven { CosetsOfSymbol, FullListAndSymbol, CustomList };

class ScaleOccupanciesTest : public KxTest {
 protected:
  // Imports Cu1 on 2a (multiplicity 2) and O1 in the general position (8)
  // with the site occupation factors a refinement program stores for
  // occupancies 1 and 0.5, the group given as `given`.
  void Import(int32_t format, GroupGiven given) {
    kxtest::ResetAllGlobals();
    InitImportFormats();
    SetFactoryDefaults();
    AnsweringSeam answering([](const std::string&) { return kx::Answer::No; });
    kx::SetUserSeam(&answering);
    ProgramState.FormatCode = format;
    ResetStructureForImport(2);
    ImportHeader h{};
    h.CentreOption = 1;
    const double cell[6] = {9.0, 6.0, 7.0, 90.0, 105.0, 90.0};
    std::memcpy(h.Cell, cell, sizeof cell);
    h.CellGiven = 1;
    AddAtom("Cu1", 0.0, 0.0, 0.0, 2.0 * 1.0 / 8.0);
    AddAtom("O1", 0.1, 0.2, 0.3, 8.0 * 0.5 / 8.0);
    if (given != GroupGiven::CustomList) {
      std::strcpy(h.HMSymbol, "C 1 2/m 1");
      h.LatticeCentring = 4;
      h.CentreOption = 0;
    }
    if (given == GroupGiven::CosetsOfSymbol) {
      ProgramState.DataSets.SymmetrySource = 1;
    } else {
      ProgramState.DataSets.SymmetrySource = 0;
      for (std::size_t i = 1; i < kC2mFull.size(); ++i) AddSymmetryLine(kC2mFull[i]);
      h.OperatorsGiven = 1;
    }
    FinishImport(false, h);
    kx::SetUserSeam(&seam);
  }

  static void AddAtom(const char* label, double x, double y, double z, double occupancy) {
    InputAtom a{};
    std::strcpy(a.Label, label);
    std::strcpy(a.Occupants[0].Label, label);
    a.Occupants[0].Occupancy = occupancy;
    a.OccupantCount = 1;
    a.OrtepType = -1;
    a.Position[0] = x;
    a.Position[1] = y;
    a.Position[2] = z;
    ASSERT_EQ(1, AddImportedAtom(a, label, ""));
  }
};

TEST_F(ScaleOccupanciesTest, EveryWayOfGivingTheGroupGivesTheSameOccupancies) {
  struct Case {
    const char* what;
    GroupGiven given;
    int32_t lines;
  } cases[] = {
      {"one line per coset under the symbol", GroupGiven::CosetsOfSymbol, 2},
      {"the whole list with its centring copies and the symbol", GroupGiven::FullListAndSymbol, 8},
      {"a custom list without a symbol", GroupGiven::CustomList, 8},
  };
  for (int32_t format : {int32_t{kFormatFullProf}, int32_t{kFormatRietan}, int32_t{kFormatShelx}}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + ", format " + std::to_string(format));
      Import(format, c.given);
      EXPECT_EQ(c.lines, Structures[0].LineCount);
      EXPECT_EQ(8, GeneralMultiplicity(0));
      ASSERT_EQ(2, ModelState.InputAtomCount);
      EXPECT_EQ(2, inat[0][0].CellMultiplicity);
      EXPECT_EQ(8, inat[0][1].CellMultiplicity);
      EXPECT_NEAR(1.0, inat[0][0].Occupants[0].Occupancy, 1e-12);
      EXPECT_NEAR(0.5, inat[0][1].Occupants[0].Occupancy, 1e-12);
    }
  }
}

TEST_F(ScaleOccupanciesTest, OtherFormatsKeepTheNumberAsItStands) {
  Import(kFormatCif, GroupGiven::FullListAndSymbol);
  EXPECT_NEAR(0.25, inat[0][0].Occupants[0].Occupancy, 1e-12);
  EXPECT_NEAR(0.5, inat[0][1].Occupants[0].Occupancy, 1e-12);
}

}  // namespace
