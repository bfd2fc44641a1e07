// The integer core of the space-group engine: rotation classes, pure
// translations and inversions, and operator lists closed under products.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "model/sg_error.h"
#include "model/sg_seitz.h"
#include "model/sg_xyz.h"
#include "tests/support/kx_test.h"
#include "tests/support/space_group_fixture.h"

namespace {

using kxtest::FreshRecord;
using kxtest::ListTexts;

// A text that fails to parse is recorded as a failure with its wording, but the test goes on with
// whatever M then holds. Translations are counted in units of 1/STBF, which the tests below use as
// twelfths of a cell edge.
SeitzMx Op(const char* text) {
  SeitzMx M;
  EXPECT_EQ(ParseSymXYZ(text, M, STBF), 0) << text;
  return M;
}


class SgSeitz : public kxtest::KxTest {};

// A negative order marks a rotation combined with inversion, and the axis given is that of the
// proper part: the -3 case is the 1 1 1 threefold with every element negated, and keeps that axis.
// Inverse separates the two directions about one axis. Squaring {0,-1,0, 1,-1,0, 0,0,1} gives
// {-1,1,0, -1,0,0, 0,0,1}, so both have order 3 along z, but only the second expects Inverse 1.
TEST_F(SgSeitz, RotationsAreClassifiedByOrderAxisAndDirection) {
  struct Case {
    int R[9];
    int order;
    int axis[3];
    int inverse;
    char refAxis;
    char dirCode;
  } const cases[] = {
      {{1, 0, 0, 0, 1, 0, 0, 0, 1}, 1, {0, 0, 0}, 0, 'o', '.'},
      {{-1, 0, 0, 0, -1, 0, 0, 0, -1}, -1, {0, 0, 0}, 0, 'o', '.'},
      {{-1, 0, 0, 0, -1, 0, 0, 0, 1}, 2, {0, 0, 1}, 0, 'z', '='},
      {{1, 0, 0, 0, -1, 0, 0, 0, -1}, 2, {1, 0, 0}, 0, 'x', '='},
      {{-1, 0, 0, 0, 1, 0, 0, 0, -1}, 2, {0, 1, 0}, 0, 'y', '='},
      {{1, 0, 0, 0, -1, 0, 0, 0, 1}, -2, {0, 1, 0}, 0, 'y', '='},
      {{1, -1, 0, 0, -1, 0, 0, 0, -1}, 2, {1, 0, 0}, 0, 'z', '='},
      {{0, 1, 0, 1, 0, 0, 0, 0, -1}, 2, {1, 1, 0}, 0, 'z', '"'},
      {{0, 1, 0, 1, 0, 0, 0, 0, 1}, -2, {1, -1, 0}, 0, 'z', '\''},
      {{0, -1, 0, -1, 0, 0, 0, 0, 1}, -2, {1, 1, 0}, 0, 'z', '"'},
      {{-1, 0, 0, 0, 0, 1, 0, 1, 0}, 2, {0, 1, 1}, 0, 'x', '"'},
      {{1, 0, 0, 1, -1, 0, 0, 0, -1}, 2, {2, 1, 0}, 0, 'z', '|'},
      {{-1, 1, 0, 0, 1, 0, 0, 0, -1}, 2, {1, 2, 0}, 0, 'z', '\\'},
      {{0, -1, 0, 1, -1, 0, 0, 0, 1}, 3, {0, 0, 1}, 0, 'z', '='},
      {{-1, 1, 0, -1, 0, 0, 0, 0, 1}, 3, {0, 0, 1}, 1, 'z', '='},
      {{0, 0, 1, 1, 0, 0, 0, 1, 0}, 3, {1, 1, 1}, 0, 'o', '*'},
      {{0, 1, 0, 0, 0, 1, 1, 0, 0}, 3, {1, 1, 1}, 1, 'o', '*'},
      {{0, -1, 0, 0, 0, 1, -1, 0, 0}, 3, {-1, 1, 1}, 0, 'o', '*'},
      {{0, 0, -1, -1, 0, 0, 0, -1, 0}, -3, {1, 1, 1}, 0, 'o', '*'},
      {{0, -1, 0, 1, 0, 0, 0, 0, 1}, 4, {0, 0, 1}, 0, 'z', '='},
      {{0, 1, 0, -1, 0, 0, 0, 0, -1}, -4, {0, 0, 1}, 0, 'z', '='},
      {{1, 0, 0, 0, 0, -1, 0, 1, 0}, 4, {1, 0, 0}, 0, 'x', '='},
      {{1, -1, 0, 1, 0, 0, 0, 0, 1}, 6, {0, 0, 1}, 0, 'z', '='},
      {{0, 1, 0, -1, 1, 0, 0, 0, 1}, 6, {0, 0, 1}, 1, 'z', '='},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(RTMx2XYZ(SeitzMx{{c.R[0], c.R[1], c.R[2], c.R[3], c.R[4], c.R[5], c.R[6], c.R[7], c.R[8]}, {0, 0, 0}},
                          1, STBF, false, true, false));
    RotMxInfo info;
    // The order is asserted first because the fields of info mean nothing for a matrix that was
    // not recognised.
    ASSERT_EQ(GetRotMxInfo(c.R, &info), c.order);
    EXPECT_EQ(RotMxOrder(c.R), c.order);
    EXPECT_EQ(info.Order, c.order);
    EXPECT_EQ(info.EigenVector[0], c.axis[0]);
    EXPECT_EQ(info.EigenVector[1], c.axis[1]);
    EXPECT_EQ(info.EigenVector[2], c.axis[2]);
    EXPECT_EQ(info.Inverse, c.inverse);
    EXPECT_EQ(info.RefAxis, c.refAxis);
    EXPECT_EQ(info.DirCode, c.dirCode);
  }
  // Not crystallographic rotations: a shear (trace 3, det 1), det 2, det 0.
  const int shear[9] = {1, 1, 0, 0, 1, 0, 0, 0, 1};
  const int twice[9] = {2, 0, 0, 0, 1, 0, 0, 0, 1};
  const int flat[9] = {1, 0, 0, 0, 1, 0, 0, 0, 0};
  // RotMxOrder answers 1 for the shear, whose trace and determinant equal those of the identity.
  // GetRotMxInfo still refuses it, so a nonzero order alone does not prove a valid rotation.
  EXPECT_EQ(RotMxOrder(shear), 1);
  EXPECT_EQ(GetRotMxInfo(shear, nullptr), 0);
  EXPECT_EQ(RotMxOrder(twice), 0);
  EXPECT_EQ(GetRotMxInfo(twice, nullptr), 0);
  EXPECT_EQ(GetRotMxInfo(flat, nullptr), 0);
  // Refusal is reported by the return value alone; no error is latched. A null info pointer is
  // accepted when only the order is wanted.
  EXPECT_EQ(SgLastError, nullptr);
}

TEST_F(SgSeitz, PureTranslationsAndInversionsFindTheirLattice) {
  struct Case {
    const LatticeInfo* lattice;
    int centric;
    const char* op;
    // With 0 the lattice must stay as it is, so the same C vector that switches P to C is then
    // reported as 1.
    int mayChange;
    int result;
    char latticeAfter;
    // Expected to be -1 exactly when the call replaced the lattice, and 0 when the lattice was
    // kept.
    int statusAfter;
  } const cases[] = {
      {&LI_P, 0, "x,y,z", 1, 5, 'P', 0},
      {&LI_P, 0, "x+1/2,y+1/2,z", 1, 5, 'C', -1},
      {&LI_P, 0, "x+1/2,y+1/2,z", 0, 1, 'P', 0},
      {&LI_P, 0, "x,y+1/2,z+1/2", 1, 5, 'A', -1},
      {&LI_P, 0, "x+1/2,y,z+1/2", 1, 5, 'B', -1},
      {&LI_P, 0, "x+1/2,y+1/2,z+1/2", 1, 5, 'I', -1},
      {&LI_P, 0, "x+2/3,y+1/3,z+1/3", 1, 5, 'R', -1},
      {&LI_P, 0, "x+1/3,y+1/3,z+2/3", 1, 5, 'S', -1},
      {&LI_P, 0, "x+1/3,y+2/3,z+1/3", 1, 5, 'T', -1},
      {&LI_C, 0, "x,y+1/2,z+1/2", 1, 5, 'F', -1},
      {&LI_I, 0, "x+1/2,y+1/2,z", 1, 1, 'I', 0},
      {&LI_P, 0, "x+1/2,y,z", 1, 1, 'P', 0},
      {&LI_P, 0, "-x,-y,-z", 1, 6, 'P', 0},
      {&LI_P, 0, "-x+1/2,-y+1/2,-z", 1, 2, 'P', 0},
      {&LI_P, 1, "-x+1/2,-y+1/2,-z", 1, 6, 'C', -1},
      {&LI_F, 0, "-x+1/2,-y+1/2,-z", 1, 6, 'F', 0},
      {&LI_P, 0, "-x,y,z", 1, 0, 'P', 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.lattice->Code) + " " + c.op);
    SpaceGroupRecord sg;
    sg.Lattice = c.lattice;
    // With a centre already at the origin, a second inversion implies a translation:
    // -x+1/2,-y+1/2,-z after -x,-y,-z is x+1/2,y+1/2,z, so P becomes C. Without that centre the
    // same operator gives 2 and P stays.
    sg.Centric = c.centric;
    EXPECT_EQ(ClassifyPureSeitzMx(sg, Op(c.op), c.mayChange), c.result);
    EXPECT_EQ(sg.Lattice->Code, c.latticeAfter);
    EXPECT_EQ(sg.StatusLatticeTr, c.statusAfter);
  }
  // The result is 0 when the rotations agree and the translations differ by a lattice vector, -1
  // when the rotations agree but the difference, here (1/2,0,0), is no lattice vector, and 1 when
  // the rotations differ.
  EXPECT_EQ(EqualModLattice(LI_C, Op("-x+1/2,-y+1/2,z"), Op("-x,-y,z")), 0);
  EXPECT_EQ(EqualModLattice(LI_C, Op("-x+1/2,-y,z"), Op("-x,-y,z")), -1);
  EXPECT_EQ(EqualModLattice(LI_C, Op("-x,-y,z"), Op("x,y,z")), 1);
}

TEST_F(SgSeitz, ListsCloseUnderProducts) {
  SpaceGroupRecord sg = FreshRecord();
  ASSERT_EQ(Add2ListSeitzMx(sg, Op("-y,x,z")), 0);
  EXPECT_EQ(ListTexts(sg, true, false), (std::set<std::string>{"X,Y,Z", "-Y,X,Z", "-X,-Y,Z", "Y,-X,Z"}));
  // This inversion centre lies at z = 1/4, not at the origin. It doubles the four rotations to
  // eight stored entries, and the record notes it in InversionOffOrigin while Centric stays 0.
  ASSERT_EQ(Add2ListSeitzMx(sg, Op("-x,-y,-z+1/2")), 0);
  EXPECT_EQ(sg.nList, 8);
  EXPECT_EQ(sg.InversionOffOrigin, 1);
  EXPECT_EQ(sg.Centric, 0);
  // Adding what is there changes nothing.
  EXPECT_EQ(Add2ListSeitzMx(sg, Op("x,y,z")), 0);
  // This is the inverse of the fourfold generator, so closure has already put it in the list.
  EXPECT_EQ(Add2ListSeitzMx(sg, Op("y,-x,z")), 0);
  EXPECT_EQ(sg.nList, 8);
  for (int i = 0; i < sg.nList; ++i) {
    RotMxInfo info;
    // The two arrays run in parallel: entry i of ListRotMxInfo describes the rotation of entry i
    // of ListSeitzMx.
    ASSERT_EQ(GetRotMxInfo(sg.ListSeitzMx[i].R, &info), sg.ListRotMxInfo[i].Order);
    EXPECT_EQ(info.DirCode, sg.ListRotMxInfo[i].DirCode);
  }

  // A centring translation switches the lattice; its other products wait.
  SpaceGroupRecord c = FreshRecord();
  ASSERT_EQ(Add2ListSeitzMx(c, Op("x+1/2,y+1/2,z")), 0);
  EXPECT_EQ(c.Lattice, &LI_C);
  EXPECT_EQ(c.StatusLatticeTr, -1);
  EXPECT_EQ(c.nList, 2);
  ASSERT_EQ(AddLatticeTranslations(c, LI_I), -1);  // I and C together need no lattice of the nine
  EXPECT_STREQ(SgLastError, "Error: Illegal lattice translation");

  // The message from the failed call above must be cleared, or the final check for no error would
  // see it.
  SgLastError = nullptr;
  SpaceGroupRecord i = FreshRecord();
  ASSERT_EQ(AddLatticeTranslations(i, LI_I), 0);
  EXPECT_EQ(i.Lattice, &LI_I);
  // AddLatticeTranslations leaves the status at 1, its products being in the list, where a
  // centring operator added by itself left -1.
  EXPECT_EQ(i.StatusLatticeTr, 1);
  EXPECT_EQ(ListTexts(i, true, false), (std::set<std::string>{"X,Y,Z", "1/2+X,1/2+Y,1/2+Z"}));
  EXPECT_EQ(SgLastError, nullptr);
}

// The second case multiplies two inversions into x+1/2,y,z, a half step along one axis. The last
// joins a threefold and a fourfold about the same axis; their product has rows (-1,0,0),
// (-1,-1,0), (0,0,1), and its square is a shear, not the identity.
TEST_F(SgSeitz, BadOperatorsLatchTheirError) {
  struct Case {
    const char* first;
    const char* second;
    const char* error;
  } const cases[] = {
      {"x+1/2,y,z", nullptr, "Error: Illegal lattice translation"},
      {"-x,-y,-z", "-x+1/2,-y,-z", "Error: Illegal lattice translation"},
      {"x+y,y,z", nullptr, "Error: Generators produce non-crystallographic operation"},
      {"-y,x-y,z", "-y,x,z", "Error: Generators produce non-crystallographic operation"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    SgLastError = nullptr;
    SpaceGroupRecord sg = FreshRecord();
    int r = Add2ListSeitzMx(sg, Op(c.first));
    if (c.second) {
      // The first generator has to succeed, so that the -1 below can come only from the second.
      ASSERT_EQ(r, 0);
      r = Add2ListSeitzMx(sg, Op(c.second));
    }
    EXPECT_EQ(r, -1);
    EXPECT_STREQ(SgLastError, c.error);
  }

  // Without lists, and with a full list.
  SgLastError = nullptr;
  SpaceGroupRecord none;
  EXPECT_EQ(Add2ListSeitzMx(none, Op("-x,-y,z")), -1);
  EXPECT_STREQ(SgLastError, "Internal Error: Allocated space for ListSeitzMx too small");

  SgLastError = nullptr;
  SpaceGroupRecord full = FreshRecord();
  ASSERT_EQ(AddLatticeTranslations(full, LI_F), 0);
  // These generate the 48 rotations of the full cubic group; with the four vectors of F that makes
  // 192 entries, which fills the list exactly.
  for (const char* g : {"-x,-y,-z", "-y,x,z", "x,-y,-z", "z,x,y"}) ASSERT_EQ(Add2ListSeitzMx(full, Op(g)), 0);
  ASSERT_EQ(full.nList, kMaxSeitzList);
  EXPECT_EQ(Add2ListSeitzMx(full, Op("x-y,x,z")), -1);
  EXPECT_STREQ(SgLastError, "Error: Generators produce non-crystallographic operation");
  // The sixfold operator is refused for its products and not for lack of space, and the full list
  // keeps its length.
  EXPECT_EQ(full.nList, kMaxSeitzList);

  // A list without its infos checks each entry when asked.
  SgLastError = nullptr;
  SpaceGroupRecord bare = FreshRecord();
  bare.ListRotMxInfo.reset();
  // Writing the shear straight into the list bypasses the check of Add2ListSeitzMx, and with the
  // infos released EntryRotMxInfo has to work from the matrix itself.
  bare.ListSeitzMx[0] = Op("x+y,y,z");
  bare.nList = 1;
  RotMxInfo info;
  EXPECT_FALSE(EntryRotMxInfo(bare, 0, info));
  EXPECT_STREQ(SgLastError, "Error: Illegal SeitzMx in list");
}

TEST_F(SgSeitz, OriginShiftMovesEveryEntry) {
  SpaceGroupRecord sg = FreshRecord();
  ASSERT_EQ(Add2ListSeitzMx(sg, Op("-x,-y,z")), 0);
  EXPECT_EQ(ShiftListOrigin(sg), 0);
  // Shifts are in twelfths of a cell edge: 1 moves the twofold operator by 2/12, which is the 1/6
  // expected below.
  sg.OriginShift[0] = 1;
  sg.OriginShift[2] = -1;
  EXPECT_EQ(ShiftListOrigin(sg), 1);
  // t + s - R s: the twofold about z moves by 2 s along x, nothing along z.
  EXPECT_EQ(ListTexts(sg, true, false), (std::set<std::string>{"X,Y,Z", "1/6-X,-Y,Z"}));
  // Twelve twelfths are a whole cell, which counts as no shift, so the result is 0 as for a zero
  // shift.
  sg.OriginShift[0] = 12;
  sg.OriginShift[2] = 0;
  EXPECT_EQ(ShiftListOrigin(sg), 0);
}

}  // namespace
