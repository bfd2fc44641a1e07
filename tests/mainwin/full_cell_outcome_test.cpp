// What a full-unit-cell transformation leaves for New to Old: rock salt
// "F -> P" into P1, made the input structure and exported as CIF, read by
// python3-gemmi: the two transformed atoms, the identity its only operator.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "formats/cif_writer.h"
#include "formats/writer_protocol.h"
#include "mainwin/new_to_old.h"
#include "model/structure.h"
#include "tests/diffraction/diffraction_support.h"
#include "tests/formats/outside_reading.h"
#include "tests/support/kx_test.h"
#include "transform/transform_run.h"
#include "transform/transform_settings.h"

namespace {

using kxtest::BuildNaCl;
using kxtest::BuildStructure;

class FullCellOutcomeTest : public kxtest::KxTest {
 protected:
  void SetUp() override {
    KxTest::SetUp();
    ProgramState.MathConstants.DegToRad = 3.1415927 / 180.0;
    std::strcpy(ProgramState.DataFileName, "salt.kxo");
    std::strcpy(ProgramState.DataFilePath, dir.File("salt.kxo").c_str());
    ModelState.ApplyTo = 2;
    ModelState.TransformTolerance = 0.01;
    ModelState.NewCellSymmetry = -1;
    std::strcpy(ModelState.NumberFormat, "%10.6f");
    std::strcpy(ModelState.SpacedNumberFormat, " %10.6f");
  }
  struct Exported {
    std::vector<std::string> ops, sites;
    double cell[6] = {};
  };
  // The input structure written as CIF and read by gemmi.
  Exported ExportAndRead(const std::string& name) {
    Exported e;
    const std::string path = dir.File(name);
    std::FILE* out = std::fopen(path.c_str(), "w");
    EXPECT_NE(nullptr, out);
    if (!out) return e;
    WriteExportToStream(CifWriterSteps(), WriteCifCore, out);
    std::fclose(out);
    const cif_test::OutsideReading gemmi = cif_test::ReadWithGemmi(path);
    EXPECT_EQ(0, gemmi.status) << gemmi.output << kxtest::ReadWholeFile(path);
    std::copy(gemmi.cell, gemmi.cell + 6, e.cell);
    e.ops = gemmi.ops;
    e.ops.insert(e.ops.end(), gemmi.hallOps.begin(), gemmi.hallOps.end());
    for (const cif_test::OutsideSite& site : gemmi.sites) {
      char text[64];
      std::snprintf(text, sizeof text, "%.4f %.4f %.4f", site.xyz[0], site.xyz[1], site.xyz[2]);
      e.sites.push_back(text);
    }
    return e;
  }
  // New to Old, answered OK and then No to the save. The record comes over
  // with triclinic axes: a group of higher symmetry is warned about.
  void NewToOld(int axisWarnings = 0) {
    seam.ExpectQuestion(
        "Do you want to convert the New (transformed) atoms and parameters to Input (or Old, original)?", "",
        kx::MessageStyle::OkCancel, kx::Answer::Ok);
    seam.ExpectQuestion("Do you want to save the file salt.kxo and create a file with a new name?", "",
                        kx::MessageStyle::YesNoCancel, kx::Answer::No);
    for (int k = 0; k < axisWarnings; ++k)
      seam.ExpectMessage("Warning: space group does not match axis type", "Message");
    ASSERT_TRUE(ConvertNewToOld([] { return true; }));
    seam.VerifyDone();
  }
  kxtest::TempDir dir;
};

TEST_F(FullCellOutcomeTest, RockSaltFToPThenNewToOldExportsTwoAtomsInP1) {
  BuildNaCl(0);
  BuildStructure(1, {5.0, 5.1, 5.2, 91, 92, 93}, "P1", {});
  ModelState.CurrentSet = 0;
  ApplyStandardMatrix(7);
  ASSERT_TRUE(RunTransformation());
  ASSERT_EQ(2, ModelState.TransformedAtomCount);
  NewToOld();
  ASSERT_EQ(2, ModelState.InputAtomCount);

  const Exported e = ExportAndRead("primitive.cif");
  const std::vector<std::string>& ops = e.ops;
  const std::vector<std::string>& sites = e.sites;
  const double* cell = e.cell;
  for (const std::string& op : ops) EXPECT_NE(std::string::npos, op.find("x,y,z")) << op;
  EXPECT_FALSE(ops.empty());
  EXPECT_EQ((std::vector<std::string>{"0.0000 0.0000 0.0000", "0.5000 0.5000 0.5000"}), sites);
  EXPECT_NEAR(3.98808, cell[0], 2e-4);
  EXPECT_NEAR(60.0, cell[3], 1e-3);
}

TEST_F(FullCellOutcomeTest, TheUnitMatrixAfterClearKeepsFm3mWithEightAtomsInTheCell) {
  BuildNaCl(0);
  ModelState.CurrentSet = 0;
  ClearTransformation();
  ASSERT_TRUE(RunTransformation());
  ASSERT_EQ(2, ModelState.TransformedAtomCount);
  NewToOld(1);
  ASSERT_EQ(2, ModelState.InputAtomCount);
  int inCell = 0;
  for (int i = 0; i < ModelState.InputAtomCount; ++i) inCell += inat[0][i].PositionsAveraged;
  EXPECT_EQ(8, inCell);
  // The writer builds the group again and says the same.
  seam.ExpectMessage("Warning: space group does not match axis type", "Message");
  const Exported e = ExportAndRead("conventional.cif");
  EXPECT_EQ(192u, e.ops.size() / 2);  // the closure of the listed operators and of the Hall symbol
  // Each unique atom sits somewhere on its own orbit: Na's coordinates add
  // up to a whole number, Cl's to a half.
  ASSERT_EQ(2u, e.sites.size());
  for (std::size_t k = 0; k < 2; ++k) {
    std::istringstream xyz(e.sites[k]);
    double x, y, z;
    xyz >> x >> y >> z;
    const double sum = x + y + z;
    EXPECT_NEAR(k == 0 ? 0.0 : 0.5, sum - std::floor(sum), 1e-4) << e.sites[k];
  }
  EXPECT_NEAR(5.6402, e.cell[0], 1e-4);
}

}  // namespace
