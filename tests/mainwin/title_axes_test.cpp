// What the title and crystal axes dialog stores on OK: crystal system,
// constrained cell, rhombohedral flag, monoclinic unique axis, title.
#include "mainwin/title_axes.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "app/base/program_state.h"
#include "model/structure.h"
#include "tests/support/kx_test.h"

namespace {

// The expected angles below are built from this same rounded pi that SetUp puts into ProgramState.
// A pi of full precision would differ in about the eighth digit, too much for EXPECT_DOUBLE_EQ.
constexpr double kDegToRad = 3.1415927 / 180.0;

class TitleAxesTest : public kxtest::KxTest {
 protected:
  // The base set-up runs first and the factor is written after it, so nothing done there can
  // overwrite the factor.
  void SetUp() override {
    KxTest::SetUp();
    ProgramState.MathConstants.DegToRad = kDegToRad;
  }

  // The angles are in degrees, as typed in the dialog. The vector must hold at least six values,
  // since the loop indexes it without a check.
  static TitleAxesMembers Members(int axes, std::vector<double> cell) {
    TitleAxesMembers m;
    m.axes = axes;
    for (int k = 0; k < 6; ++k) m.cell[k] = cell[k];
    m.title = "t";
    return m;
  }
};

// System 4 is the one split by the flag: 1 gives entry 4, 0 gives entry 5. Systems 5 to 7
// therefore sit one entry higher than their number, while 8 wraps round to entry 0.
TEST_F(TitleAxesTest, OpeningMapsTheCrystalSystemToItsEntry) {
  struct Case {
    int system;
    int rhombohedral;
    int index;
  };
  const Case cases[] = {{0, 0, 0}, {1, 0, 1}, {2, 0, 2}, {3, 0, 3}, {4, 1, 4},
                        {4, 0, 5}, {5, 0, 6}, {6, 0, 7}, {7, 0, 8}, {8, 0, 0}};
  for (const Case& c : cases) {
    StructureRecord s{};
    s.CrystalSystem = c.system;
    s.RhombohedralAxes = c.rhombohedral;
    EXPECT_EQ(c.index, AxesIndexOfRecord(s)) << "system " << c.system;
  }
  EXPECT_STREQ("unit Cartesian", AxesLabel(0));
  EXPECT_STREQ("trigonal hexagonal", AxesLabel(5));
  EXPECT_STREQ("cubic", AxesLabel(8));
}

// Each entry: system stored, flag, and the cell after OK from a typed
// triclinic-looking cell (a 5, b 6, c 7, 80, 85, 95 degrees).
TEST_F(TitleAxesTest, OkStoresTheSystemAndConstrainsTheCell) {
  const double r = 90 * kDegToRad;
  const double h = 120 * kDegToRad;
  const double al = 80 * kDegToRad, be = 85 * kDegToRad, ga = 95 * kDegToRad;
  struct Case {
    int axes;
    int system;
    int flag;
    double cell[6];
  };
  // Entry 4 spreads the first edge and first angle over the others, giving 5, 5, 5 and 80, 80, 80.
  // Entry 5 keeps a and c and forces gamma to 120. Entry 0 drops the typed cell for unit edges.
  // Entry 2 has its own test, because its result depends on which angle is odd.
  const Case cases[] = {
      {0, 8, 0, {1, 1, 1, r, r, r}},
      {1, 1, 0, {5, 6, 7, al, be, ga}},
      {3, 3, 0, {5, 6, 7, r, r, r}},
      {4, 4, 1, {5, 5, 5, al, al, al}},
      {5, 4, 0, {5, 5, 7, r, r, h}},
      {6, 5, 0, {5, 5, 7, r, r, r}},
      {7, 6, 0, {5, 5, 7, r, r, h}},
      {8, 7, 0, {5, 5, 5, r, r, r}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(AxesLabel(c.axes));
    // Starting from 1 shows that OK clears the flag for the entries that expect 0.
    Structures[0].RhombohedralAxes = 1;
    StoreTitleAxes(Members(c.axes, {5, 6, 7, 80, 85, 95}));
    const StructureRecord& s = Structures[0];
    EXPECT_EQ(c.system, s.CrystalSystem);
    EXPECT_EQ(c.flag, s.RhombohedralAxes);
    for (int k = 0; k < 6; ++k) EXPECT_DOUBLE_EQ(c.cell[k], s.Cell[k]) << "field " << k;
  }
  // The constrained angles are full-precision multiples of the degree, not
  // rounded radians: they print back as whole degrees.
  StoreTitleAxes(Members(8, {4, 0, 0, 0, 0, 0}));
  // Six decimals are enough to expose a rounded radian value: 1.5708 would print as about 90.0002.
  char printed[32];
  std::snprintf(printed, sizeof printed, "%10.6f", Structures[0].Cell[3] / kDegToRad);
  EXPECT_STREQ(" 90.000000", printed);
  StoreTitleAxes(Members(7, {4, 0, 3, 0, 0, 0}));
  std::snprintf(printed, sizeof printed, "%10.6f", Structures[0].Cell[5] / kDegToRad);
  EXPECT_STREQ("120.000000", printed);
}

// An odd beta gives axis 0, gamma 2 and alpha 1. With two odd angles or none, a message appears
// and 0 is stored, yet the system and the typed angles are still saved.
TEST_F(TitleAxesTest, MonoclinicUniqueAxisComesFromTheOneOddAngle) {
  struct Case {
    double alpha, beta, gamma;
    int axis;
    const char* note;
  };
  const Case cases[] = {
      {90, 100, 90, 0, nullptr},
      {90, 90, 100, 2, nullptr},
      {100, 90, 90, 1, nullptr},
      {90.0005, 100, 90, 0, nullptr},   // within 0.001 rad of ninety
      {100, 90, 100, 0, "Error - more than one angle non-ninety in monoclinic"},
      {90, 90, 90, 0, "No angles non-ninety in monoclinic - unique axis indeterminate"},
      {90.0005, 90, 90, 0, "No angles non-ninety in monoclinic - unique axis indeterminate"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.alpha) + " " + std::to_string(c.beta) + " " +
                 std::to_string(c.gamma));
    // The preset 1 proves that a 0 or 2 found afterwards was really written.
    Structures[0].UniqueAxis = 1;
    if (c.note) seam.ExpectMessage(c.note, "Message");
    StoreTitleAxes(Members(2, {5, 6, 7, c.alpha, c.beta, c.gamma}));
    seam.VerifyDone();
    EXPECT_EQ(2, Structures[0].CrystalSystem);
    EXPECT_EQ(c.axis, Structures[0].UniqueAxis);
    EXPECT_DOUBLE_EQ(c.beta * kDegToRad, Structures[0].Cell[4]);
  }
}

// CR and LF each become one blank, so the 79 characters kept are 40 + 2 + 37.
TEST_F(TitleAxesTest, TitleLosesLineEndsAndIsCutToItsField) {
  std::string typed(40, 'a');
  typed += "\r\n";
  typed += std::string(43, 'b');   // 85 characters
  StoreTitleAxes(Members(1, {5, 6, 7, 90, 90, 90}));
  TitleAxesMembers m = Members(1, {5, 6, 7, 90, 90, 90});
  m.title = typed;
  StoreTitleAxes(m);
  const std::string stored(ModelState.Title);
  EXPECT_EQ(79u, stored.size());
  EXPECT_EQ(std::string(40, 'a') + "  " + std::string(37, 'b'), stored);
}

// The stored angle is in radians and passes through a multiplication and a division, hence the
// tolerance. System 4 without the flag loads as entry 5, and the 80 degrees come back
// unconstrained.
TEST_F(TitleAxesTest, LoadGivesDegreesAndTheTitle) {
  Structures[0].CrystalSystem = 4;
  Structures[0].Cell[0] = 5;
  Structures[0].Cell[3] = 80 * kDegToRad;
  std::strcpy(ModelState.Title, "rhombo");
  const TitleAxesMembers m = LoadTitleAxes();
  EXPECT_EQ(5, m.axes);
  EXPECT_DOUBLE_EQ(5, m.cell[0]);
  EXPECT_NEAR(80, m.cell[3], 1e-12);
  EXPECT_EQ("rhombo", m.title);
}

// The digits stand for a, b, c, alpha, beta, gamma. Outside entry 0, the closed fields are the
// ones that OK overwrites. Entry 2 leaves all six open, because the odd angle decides the unique
// axis.
TEST_F(TitleAxesTest, EditableFieldsFollowTheAxes) {
  const char* expected[kAxesEntries] = {"000000", "111111", "111111", "111000", "100100",
                                        "101000", "101000", "101000", "100000"};
  for (int i = 0; i < kAxesEntries; ++i) {
    std::string got;
    for (int k = 0; k < 6; ++k) got += CellFieldEditable(i, k) ? '1' : '0';
    EXPECT_EQ(expected[i], got) << AxesLabel(i);
  }
}

}  // namespace
