// Expanding layers: the layer tables, the moves of the atoms and the cell edge.
#include "transform/expand_layers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "model/structure.h"
#include "tests/support/kx_test.h"
#include "tests/support/operator_fixture.h"
#include "tests/transform/bonds_support.h"

namespace {

using namespace kxtest;

class ExpandLayersTest : public KxTest {
 protected:
  void SetUp() override {
    KxTest::SetUp();
    // ExpandSettings is a global that the tests alter, so it returns to its defaults here and in
    // TearDown; one test's planes or factor would otherwise carry into the next.
    ExpandSettings = ExpandSettingsRecord{};
    ProgramState.MathConstants.DegToRad = 3.1415927 / 180.0;
    SetCellAndSymmetry(Structures[0], {4, 5, 6, 90, 90, 90}, 1, 1, {{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {0, 0, 0}}});
  }
  void TearDown() override {
    ExpandSettings = ExpandSettingsRecord{};
    KxTest::TearDown();
  }

  // z of an atom at (0.1, 0.2, z) after the expansion.
  double Expanded(double z) {
    SetAtomArray(0, {MakeAtom("C1", 0.1, 0.2, z)});
    // ExpandLayers multiplies the edge in place. Without this reset, repeated calls in the case
    // loop would stretch 6 to 12 and then to 24.
    Structures[0].Cell[2] = 6.0;
    ExpandLayers();
    EXPECT_EQ(0.1, inat[0][0].Position[0]);
    EXPECT_EQ(0.2, inat[0][0].Position[1]);
    return inat[0][0].Position[2];
  }
};

// The default layer is centred on 0.5. An atom at 0.25 lies 0.25 * 6 = 1.5 from that plane; on the
// doubled edge 1.5 is 0.125, which gives 0.375.
TEST_F(ExpandLayersTest, TheDefaultsDoubleCAndKeepTheDistanceToTheMiddlePlane) {
  EXPECT_DOUBLE_EQ(0.375, Expanded(0.25));
  EXPECT_DOUBLE_EQ(12.0, Structures[0].Cell[2]);
  EXPECT_DOUBLE_EQ((0.5 - 0.25) * 6.0, (0.5 - 0.375) * 12.0);
  EXPECT_EQ(4.0, Structures[0].Cell[0]);
  EXPECT_EQ(5.0, Structures[0].Cell[1]);
}

TEST_F(ExpandLayersTest, AtomsMoveTowardTheCentreOfTheirLayer) {
  struct Case {
    bool atZero;
    int planes;
    double factor, z, expected;
  } cases[] = {
      {false, 1, 2.0, 0.2, 0.1},     // toward the layer centred on the origin
      {false, 1, 2.0, 0.8, 0.9},
      {false, 1, 2.0, 0.5, 0.5},     // the boundary half-way
      {true, 1, 2.0, -0.25, 0.625},  // first brought to 0.75
      {true, 1, 2.0, 1.0, 0.0},
      {true, 1, 2.0, 0.00005, 0.00005},  // within the tolerance of a boundary
      {true, 2, 3.0, 0.1, 0.25 - 0.15 / 3.0},
      {true, 2, 3.0, 0.5, 0.5},
      {true, 2, 3.0, 0.9, 0.75 + 0.15 / 3.0},
      {false, 2, 2.0, 0.4, 0.5 - 0.05},
      {false, 12, 2.0, 1.0 / 12 + 0.01, 1.0 / 12 + 0.005},
      {true, 13, 2.0, 0.5, 0.5},
  };
  for (const Case& c : cases) {
    ExpandSettings.ExpandAtZero = c.atZero;
    ExpandSettings.Planes = c.planes;
    ExpandSettings.Factor = c.factor;
    EXPECT_NEAR(c.expected, Expanded(c.z), 1e-12) << c.atZero << " " << c.planes << " " << c.z;
  }
}

// Halving the distance to 0.5 would pull this atom to about 0.75. The result may lie near 0 or
// near 1, so the nearest whole number is subtracted first.
TEST_F(ExpandLayersTest, AnAtomJustBelowOneStaysOnItsSite) {
  const double z = Expanded(0.9999995);
  EXPECT_NEAR(0.0, z - std::floor(z + 0.5), 1e-6);
}

// Record 0 is expanded although CurrentSet is 1, and -0.3 and 1.7 are not reduced into the cell
// because they lie along the other axes.
TEST_F(ExpandLayersTest, OnlyTheChosenAxisOfTheInputStructureChanges) {
  ExpandSettings.Axis = 0;
  ModelState.CurrentSet = 1;
  SetCellAndSymmetry(Structures[1], {7, 7, 7, 90, 90, 90}, 1, 1, {{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {0, 0, 0}}});
  SetAtomArray(1, {MakeAtom("N1", 0.25, 0.25, 0.25)});
  SetAtomArray(0, {MakeAtom("C1", 0.25, -0.3, 1.7)});
  ExpandLayers();
  EXPECT_EQ(8.0, Structures[0].Cell[0]);
  EXPECT_EQ(0.375, inat[0][0].Position[0]);
  EXPECT_EQ(-0.3, inat[0][0].Position[1]);
  EXPECT_EQ(1.7, inat[0][0].Position[2]);
  EXPECT_EQ(7.0, Structures[1].Cell[0]);
  EXPECT_EQ(0.25, inat[1][0].Position[0]);
}

// Layers centred on the origin need one entry more than the planes, since the layer at 0 appears
// again at 1. So 12 planes fill 13 entries and 13 planes give an empty table. The last lower bound
// is half-way between 11/12 and 1.
TEST_F(ExpandLayersTest, TheLayerTablesFitTheirThirteenEntries) {
  ExpandSettingsRecord s;
  s.Planes = 13;
  EXPECT_EQ(13, BuildLayerTable(s).Count);
  EXPECT_EQ("", ExpandOkRefusal(s));
  s.ExpandAtZero = false;
  EXPECT_EQ(0, BuildLayerTable(s).Count);
  EXPECT_EQ("Number of planes must be between 1 and 12", ExpandOkRefusal(s));
  s.Planes = 12;
  const LayerTable t = BuildLayerTable(s);
  ASSERT_EQ(13, t.Count);
  EXPECT_EQ(0.0, t.Centre[0]);
  EXPECT_DOUBLE_EQ(23.0 / 24, t.Lower[12]);
  EXPECT_EQ(1.0, t.Centre[12]);
  s.ExpandAtZero = true;
  s.Planes = 14;
  EXPECT_EQ("Number of planes must be between 1 and 13", ExpandOkRefusal(s));
  s.Planes = 0;
  EXPECT_EQ("Number of planes must be between 1 and 13", ExpandOkRefusal(s));
  s.Planes = 1;
  s.Factor = 0.0;
  EXPECT_EQ("Expansion factor must be greater than 0", ExpandOkRefusal(s));
  s.Factor = -2.0;
  EXPECT_EQ("Expansion factor must be greater than 0", ExpandOkRefusal(s));
}

TEST_F(ExpandLayersTest, TheDialogCancelledChangesNothing) {
  SetAtomArray(0, {MakeAtom("C1", 0.1, 0.2, 0.25)});
  seam.ExpectDialog(kExpandDialogName, 0, [] {});
  EXPECT_FALSE(RunExpandLayers(nullptr));
  EXPECT_EQ(6.0, Structures[0].Cell[2]);
  EXPECT_EQ(0.25, inat[0][0].Position[2]);
}

// Neighbouring doubles near 1e12 are about 0.0001 apart, hence the wide tolerance. Removing one
// cell at a time would take 1e12 steps.
TEST_F(ExpandLayersTest, AnAtomFarOutsideTheCellIsReducedWithoutEndlessSteps) {
  EXPECT_NEAR(0.375, Expanded(1e12 + 0.25), 1e-3);
  ExpandSettings.Factor = 2.0;
  const double nan = std::nan("");
  EXPECT_TRUE(std::isnan(Expanded(nan)));
}

}  // namespace
