/*
 * These tests check the turning of Z-matrix rows into Cartesian atoms, the axis rotations in
 * matrix form, and the shared store that holds rows and atoms. The conversion tests pass their own
 * rows and orientation to ConvertZmatrix, mostly through Convert, and need no global state. With
 * three or more rows the first atom goes to Position, the first bond along Vector, and the first
 * three atoms into the plane whose normal is Normal. The store tests run on a fixture, because
 * they use ZmatrixStore and the message seam.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/base/matrix.h"
#include "app/base/program_state.h"
#include "tests/support/kx_test.h"
#include "tests/transform/zmatrix_support.h"
#include "transform/zmatrix.h"
#include "transform/zmatrix_file.h"

namespace {

using kxtest::KxTest;

using kxtest::ZmatrixRow;

// Returned by value, so a test can append or alter rows freely. References count from 1: H2 is
// bonded to atom 1 and makes its angle with atom 2.
std::vector<ZmatrixElement> Water() {
  return {ZmatrixRow("O", 8, 0, 0), ZmatrixRow("H1", 1, 1, 0.96), ZmatrixRow("H2", 1, 1, 0.96, 2, 104.5)};
}

// Takes the bond direction first, then the plane normal, then the origin, which is not the order
// of the record's fields. Nothing is normalised, so callers pass unit vectors.
ZmatrixOrientation Orientation(std::array<double, 3> v, std::array<double, 3> p,
                               std::array<double, 3> o = {0, 0, 0}) {
  ZmatrixOrientation z{};
  for (int k = 0; k < 3; ++k) {
    z.Position[k] = o[k];
    z.Vector[k] = v[k];
    z.Normal[k] = p[k];
  }
  return z;
}

// EXPECT is used because a gtest ASSERT cannot leave a function that returns a value. A refused
// matrix is therefore recorded as a failure with its message, and the vector comes back empty.
std::vector<ZmatrixAtom> Convert(const std::vector<ZmatrixElement>& elements,
                                 const ZmatrixOrientation& orientation) {
  std::vector<ZmatrixAtom> atoms;
  const ZmatrixCheck check =
      ConvertZmatrix(elements.data(), static_cast<int>(elements.size()), orientation, atoms);
  EXPECT_EQ(ZmatrixFault::None, check.fault) << ZmatrixFaultMessage(check);
  return atoms;
}

// The expected coordinates are given to five decimals, so the tolerance of 5e-5 leaves room for
// their rounding.
void ExpectAt(const ZmatrixAtom& atom, double x, double y, double z) {
  EXPECT_NEAR(x, atom.x, 5e-5) << atom.Label;
  EXPECT_NEAR(y, atom.y, 5e-5) << atom.Label;
  EXPECT_NEAR(z, atom.z, 5e-5) << atom.Label;
}

TEST(MatrixTurns, ARowVectorTurnsRightHandedlyAboutTheAxis) {
  double m[3][3];
  SetIdentity3(m);
  EXPECT_EQ(1.0, m[1][1]);
  EXPECT_EQ(0.0, m[1][0]);
  const double z[3] = {0, 0, 2};  // normalised
  RotateAboutAxis(m, z, 90.0);
  // x turned by +90 about z becomes y: the row (1, 0, 0) times m.
  EXPECT_NEAR(0.0, m[0][0], 1e-12);
  // Row i of m is the image of axis i: x goes to y, and y goes to -x. The transposed matrix, which
  // turns the other way, would swap these two signs.
  EXPECT_NEAR(1.0, m[0][1], 1e-12);
  EXPECT_NEAR(-1.0, m[1][0], 1e-12);
  // A second turn multiplies on the right: 90 + 90 about z sends x to -x.
  RotateAboutAxis(m, z, 90.0);
  EXPECT_NEAR(-1.0, m[0][0], 1e-12);
}

TEST(ZmatrixConversion, WaterInTheDefaultOrientation) {
  // The default normal is (0, 0, -1), and it goes with an H2 at positive y: third bond cross first
  // bond points along -z.
  const auto atoms = Convert(Water(), DefaultZmatrixOrientation());
  ASSERT_EQ(3u, atoms.size());
  ExpectAt(atoms[0], 0, 0, 0);
  ExpectAt(atoms[1], 0.96, 0, 0);
  ExpectAt(atoms[2], -0.24036, 0.92942, 0);
  EXPECT_STREQ("H2", atoms[2].Label);
  EXPECT_EQ(1, atoms[2].Type);
}

TEST(ZmatrixConversion, OneOrTwoElementsStayInTheBaseFrame) {
  // Two atoms fix no plane, so the orientation is left unused, even its origin: O is expected at
  // 0, 0, 0 and not at 5, 5, 5.
  const auto atoms = Convert({ZmatrixRow("O", 8, 0, 0), ZmatrixRow("H", 1, 1, 0.96)},
                             Orientation({0, 0, 1}, {0, -1, 0}, {5, 5, 5}));
  ExpectAt(atoms[0], 0, 0, 0);
  ExpectAt(atoms[1], 0.96, 0, 0);
}

TEST(ZmatrixConversion, AnAngleOf180PutsTheAtomInLine) {
  // Three atoms in line define no plane either, yet this is accepted: N goes to 1.5 cos 180 = -1.5
  // on the x axis.
  const auto atoms = Convert({ZmatrixRow("C", 6, 0, 0), ZmatrixRow("O", 8, 1, 1.2),
                              ZmatrixRow("N", 7, 1, 1.5, 2, 180.0)},
                             DefaultZmatrixOrientation());
  ExpectAt(atoms[2], -1.5, 0, 0);
}

TEST(ZmatrixConversion, TheFirstBondFollowsVAndThePlaneP) {
  struct Case {
    std::array<double, 3> v, p;
    std::array<double, 3> second;  // the second H, where the examples give it
    bool checkSecond;
  };
  const double s = 1.0 / std::sqrt(2.0), t = 1.0 / std::sqrt(3.0);
  // V and P are unit vectors at right angles in each case, as in (t, t, t) and (s, -s, 0). The
  // first two cases differ only in the sign of P, which moves H2 to the other side of the bond,
  // from z = 0.92942 to -0.92942. The expected H2 is relative to the first atom.
  const Case cases[] = {
      {{1, 0, 0}, {0, 1, 0}, {-0.24036, 0, 0.92942}, true},
      {{1, 0, 0}, {0, -1, 0}, {-0.24036, 0, -0.92942}, true},
      {{0, 0, 1}, {0, -1, 0}, {}, false},
      {{0, 1, 0}, {0, 0, 1}, {}, false},
      {{0, -1, 0}, {1, 0, 0}, {}, false},
      {{s, s, 0}, {0, 0, 1}, {}, false},
      {{t, t, t}, {s, -s, 0}, {}, false},
      {{-s, 0, s}, {0, 1, 0}, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "V " << c.v[0] << " " << c.v[1] << " " << c.v[2]
                                    << " P " << c.p[0] << " " << c.p[1] << " " << c.p[2]);
    const auto a = Convert(Water(), Orientation(c.v, c.p, {1, 2, 3}));
    ExpectAt(a[0], 1, 2, 3);
    double bond[3] = {a[1].x - a[0].x, a[1].y - a[0].y, a[1].z - a[0].z};
    // Dividing by the bond length of 0.96 leaves the unit direction to compare with V.
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(c.v[k], bond[k] / 0.96, 1e-6);
    const double third[3] = {a[2].x - a[0].x, a[2].y - a[0].y, a[2].z - a[0].z};
    double normal[3];
    // The order of the factors fixes the sign: bond cross third would give -P.
    UnitCrossProduct(third, bond, normal);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(c.p[k], normal[k], 1e-6);
    if (c.checkSecond) ExpectAt(a[2], 1 + c.second[0], 2 + c.second[1], 3 + c.second[2]);
  }
}

TEST(ZmatrixConversion, ADihedralTurnsTheFourthAtomAboutTheBond) {
  // H-C-C-H chain: the fourth atom at dihedral 180 lies in the plane of the
  // first three, at 90 out of it.
  std::vector<ZmatrixElement> chain = {ZmatrixRow("H1", 1, 0, 0), ZmatrixRow("C1", 6, 1, 1.1),
                                       ZmatrixRow("C2", 6, 2, 1.5, 1, 109.5),
                                       ZmatrixRow("H2", 1, 3, 1.1, 2, 109.5, 1, 180.0)};
  auto a = Convert(chain, DefaultZmatrixOrientation());
  // The first three atoms lie in the xy plane, so a dihedral of 180 must keep the fourth at z = 0.
  EXPECT_NEAR(0.0, a[3].z, 1e-6);
  const double d = std::sqrt(std::pow(a[3].x - a[2].x, 2) + std::pow(a[3].y - a[2].y, 2) +
                             std::pow(a[3].z - a[2].z, 2));
  EXPECT_NEAR(1.1, d, 1e-9);
  // The dihedral angle of H1-C1-C2-H2 measured on the atoms (IUPAC: seen
  // along C1 -> C2, positive clockwise) is the one given.
  for (double given : {60.0, -60.0, 90.0, 150.0, -120.0}) {
    chain[3].Dihedral = given;
    a = Convert(chain, DefaultZmatrixOrientation());
    const auto vec = [&](int i, int j) {
      return std::array<double, 3>{a[j].x - a[i].x, a[j].y - a[i].y, a[j].z - a[i].z};
    };
    // b0 and b2 both point away from the central bond b1, so a dihedral of 0 puts H1 and H2 on the
    // same side.
    const auto b0 = vec(1, 0), b1 = vec(1, 2), b2 = vec(2, 3);
    const double n1 = std::sqrt(b1[0] * b1[0] + b1[1] * b1[1] + b1[2] * b1[2]);
    const double u[3] = {b1[0] / n1, b1[1] / n1, b1[2] / n1};
    const double d0 = b0[0] * u[0] + b0[1] * u[1] + b0[2] * u[2];
    const double d2 = b2[0] * u[0] + b2[1] * u[1] + b2[2] * u[2];
    // Taking away the parts along the bond leaves v and w perpendicular to it, and the dihedral is
    // the angle from v to w.
    const double v[3] = {b0[0] - d0 * u[0], b0[1] - d0 * u[1], b0[2] - d0 * u[2]};
    const double w[3] = {b2[0] - d2 * u[0], b2[1] - d2 * u[1], b2[2] - d2 * u[2]};
    double uv[3];
    UnitCrossProduct(u, v, uv);
    const double lv = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // Only v needs its length divided out, as uv is already a unit vector. The length of w scales
    // x and y alike and drops out in atan2.
    const double x = (v[0] * w[0] + v[1] * w[1] + v[2] * w[2]) / lv;
    const double y = uv[0] * w[0] + uv[1] * w[1] + uv[2] * w[2];
    // atan2 gives -180 to 180, so the listed angles compare directly; 180 itself could come back
    // as -180.
    EXPECT_NEAR(given, std::atan2(y, x) * 180.0 / 3.14159265358979, 1e-4) << given;
  }
}

TEST(ZmatrixConversion, BadReferencesAndDegenerateGeometryAreRefused) {
  struct Case {
    const char* name;
    std::vector<ZmatrixElement> elements;
    ZmatrixOrientation orientation;
    const char* message;
  };
  const ZmatrixOrientation plain = DefaultZmatrixOrientation();
  // Appends a fourth row to water. Its three references must lie in 1 to 3 to be accepted, so 5
  // and -1 are both refused.
  const auto fourth = [](int bond, int angle, int dihedral) {
    auto e = Water();
    e.push_back(ZmatrixRow("X", 1, bond, 1.0, angle, 100.0, dihedral, 30.0));
    return e;
  };
  // The first four cases break the rule that a reference names an earlier atom; 0 is refused from
  // the third row on. The others have valid references but no unique geometry: an angle to the
  // bond atom itself, a first bond without direction, a dihedral about A, B and C in line at x =
  // 0, 1 and 2, and a turn from +x to -x, which has no single axis. That last fault is reported on
  // element 3.
  const Case cases[] = {
      {"bond atom is itself", {ZmatrixRow("O", 8, 0, 0), ZmatrixRow("H", 1, 1, 1), ZmatrixRow("H", 1, 3, 1, 2, 90)},
       plain, "Z-matrix element 3 refers to an atom not before it"},
      {"angle atom zero", {ZmatrixRow("O", 8, 0, 0), ZmatrixRow("H", 1, 1, 1), ZmatrixRow("H", 1, 1, 1, 0, 90)},
       plain, "Z-matrix element 3 refers to an atom not before it"},
      {"dihedral atom after", fourth(1, 2, 5), plain, "Z-matrix element 4 refers to an atom not before it"},
      {"negative bond atom", fourth(-1, 2, 3), plain, "Z-matrix element 4 refers to an atom not before it"},
      {"A equals B", {ZmatrixRow("O", 8, 0, 0), ZmatrixRow("H", 1, 1, 1), ZmatrixRow("H", 1, 1, 1, 1, 90)},
       plain, "Z-matrix element 3 has no defined position"},
      {"first bond of length 0", {ZmatrixRow("O", 8, 0, 0), ZmatrixRow("H", 1, 1, 0), ZmatrixRow("H", 1, 1, 1, 2, 90)},
       plain, "Z-matrix element 3 has no defined position"},
      {"v parallel to u", {ZmatrixRow("A", 1, 0, 0), ZmatrixRow("B", 1, 1, 1), ZmatrixRow("C", 1, 2, 1, 1, 180),
                           ZmatrixRow("D", 1, 3, 1, 2, 90, 1, 0)},
       plain, "Z-matrix element 4 has no defined position"},
      {"V opposite to x", Water(), Orientation({-1, 0, 0}, {0, 0, 1}), "Z-matrix element 3 has no defined position"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A marked atom is put in beforehand, so that a refusal that cleared, resized or partly filled
    // the output would show.
    std::vector<ZmatrixAtom> atoms(1);
    atoms[0].x = 42;
    const ZmatrixCheck check =
        ConvertZmatrix(c.elements.data(), static_cast<int>(c.elements.size()), c.orientation, atoms);
    EXPECT_EQ(c.message, ZmatrixFaultMessage(check));
    ASSERT_EQ(1u, atoms.size());  // nothing converted
    EXPECT_EQ(42, atoms[0].x);
  }
}

class ZmatrixStoreTest : public KxTest {};

TEST_F(ZmatrixStoreTest, TheStoreGrowsByTwentyKeepingItsElements) {
  InitialiseZmatrixStore();
  EXPECT_EQ(20, ZmatrixStore.Capacity);
  // The last slot is filled because a copy that stopped short while growing would lose it first.
  ZmatrixStore.Elements[19] = ZmatrixRow("LAST", 9, 1, 2.0);
  ZmatrixStore.Count = 20;
  ZmatrixStore.Orientation.Position[0] = 7;
  InitialiseZmatrixStore();  // a later opening keeps everything
  EXPECT_EQ(7, ZmatrixStore.Orientation.Position[0]);
  ASSERT_TRUE(GrowZmatrixArrays());
  EXPECT_EQ(40, ZmatrixStore.Capacity);
  // Elements and Atoms must keep the same size, since the atom of a row is stored at the row's own
  // index.
  EXPECT_EQ(40u, ZmatrixStore.Elements.size());
  EXPECT_EQ(40u, ZmatrixStore.Atoms.size());
  EXPECT_STREQ("LAST", ZmatrixStore.Elements[19].Label);
  EXPECT_EQ(20, ZmatrixStore.Count);
}

TEST_F(ZmatrixStoreTest, ARefusedZmatrixIsReportedAndLeavesTheAtoms) {
  InitialiseZmatrixStore();
  const auto water = Water();
  // The copy fills rows only, so Count has to be set separately before converting.
  std::copy(water.begin(), water.end(), ZmatrixStore.Elements.begin());
  ZmatrixStore.Elements[2].AngleAtom = 3;
  ZmatrixStore.Count = 3;
  seam.ExpectMessage("Z-matrix element 3 refers to an atom not before it", "Error");
  EXPECT_FALSE(ZmatrixToCartesian());
  // A converted H1 would have x = 0.96, so 0 shows that the refusal stored nothing.
  EXPECT_EQ(0.0, ZmatrixStore.Atoms[1].x);
  ZmatrixStore.Elements[2].AngleAtom = 2;
  EXPECT_TRUE(ZmatrixToCartesian());
  EXPECT_NEAR(0.92942, ZmatrixStore.Atoms[2].y, 5e-6);
}

}  // namespace
