/*
 * Checks the powder reflection list and the absence and multiplicity rules of a space group. The
 * list tests write a cell and symbol into structure record 0, set wavelength, angle and count
 * limit in global state, call Simple_hklList and read back the filled part of
 * PowderReflections[0]. The other tests question a space group directly, either a record they
 * build themselves or the current group, which has to be built before it is asked and freed
 * afterwards. Expected values are worked out by hand or, for the Laue classes, by a small group
 * generator that is independent of the engine.
 */
#include "model/reflections.h"

#include <array>
#include <cmath>
#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/factory_defaults.h"
#include "app/base/program_state.h"
#include "model/cell_metric.h"
#include "model/sg_complete.h"
#include "model/sg_error.h"
#include "model/structure.h"
#include "tests/support/kx_test.h"
#include "model/pattern_settings.h"

namespace {

using kxtest::KxTest;
using Hkl = std::array<int, 3>;

class ReflectionsTest : public KxTest {
 protected:
  // The base class sets up first, so the limit written here is the one the tests see. A limit of
  // 1000 leaves room for 999 reflections, as the limit test shows.
  void SetUp() override {
    KxTest::SetUp();
    InitImportFormats();
    ModelState.ReflectionCountLimit = 1000;
  }

  // Record 0 with a Hall symbol and a cell in angstrom and degrees.
  static void Structure(const char* hall, const double cell[6]) {
    // Record 0 is the one the list is made for, so a test has to call this before Simple_hklList.
    // The copy has no length check: the symbol and its terminator must fit into HallSymbol.
    StructureRecord& s = Structures[0];
    std::strcpy(s.HallSymbol, hall);
    // Kind 1 makes the builder read HallSymbol; kind 0 would read HMSymbol and kind 2 NumberText.
    s.SymbolKind = 1;
    const double r = ProgramState.MathConstants.DegToRad;
    // The first three values are lengths and stay as given; the angles are stored in radians, so
    // 90 becomes about 1.5708.
    for (int i = 0; i < 6; ++i) s.Cell[i] = i < 3 ? cell[i] : cell[i] * r;
  }

  // Every reflection with d at least dMin (wavelength 2 dMin, theta up to 90).
  static void UpToD(double dMin) {
    // By Bragg's law sin theta = wavelength / (2 d), which is dMin / d here. For dMin = 1.0 the
    // wavelength is 2.0: d = 1.0 is reached exactly at 90 degrees, and a smaller d would need a
    // sine above 1.
    PowderSettings.PowderWavelengths[0] = 2.0 * dMin;
    ModelState.ReflectionThetaMax = 90.0;
  }

  // Copies the indices in list order, so a comparison with the result checks the sorting as well
  // as the content. Only the first ReflectionCounts[0] entries belong to the list.
  static std::vector<Hkl> Listed() {
    std::vector<Hkl> out;
    for (int i = 0; i < ModelState.ReflectionCounts[0]; ++i) {
      const PowderReflection& r = PowderReflections[0][i];
      out.push_back({r.H, r.K, r.L});
    }
    return out;
  }

  // Builds a completed group from a Hall symbol. The error text is cleared first because the first
  // error stays in place and would hide a later one. A failed build is reported but does not stop
  // the test, since the record has to be returned either way.
  static SpaceGroupRecord Built(const char* hall) {
    SpaceGroupRecord sg;
    SgLastError = nullptr;
    EXPECT_EQ(0, BuildSpaceGroupFromSymbol(sg, hall, 1, 0, 1)) << hall;
    return sg;
  }
};

// The box of indices from -1 to 1 holds 27 triples; without 0 0 0 that leaves 26, or 13 pairs. The
// smallest d is 5 / sqrt(3) = 2.89, so the index limits and not dMin = 1.0 end this list. The mate
// met first is the one listed, which is why 0 -1 0 stands for 0 1 0.
TEST_F(ReflectionsTest, TriclinicListHoldsOneOfEachFriedelPairInOrderOfDecreasingD) {
  const double cube[6] = {5, 5, 5, 90, 90, 90};
  Structure("P 1", cube);
  UpToD(1.0);
  Simple_hklList(1, 1, 1);
  // Equal d keeps the order of generation (h, then k, then l).
  const std::vector<Hkl> expected = {
      {0, -1, 0},  {0, 0, -1},  {1, 0, 0},  {0, -1, -1}, {0, -1, 1}, {1, -1, 0}, {1, 0, -1},
      {1, 0, 1},   {1, 1, 0},   {1, -1, -1}, {1, -1, 1}, {1, 1, -1}, {1, 1, 1}};
  EXPECT_EQ(expected, Listed());
  for (int i = 0; i < ModelState.ReflectionCounts[0]; ++i) {
    const PowderReflection& r = PowderReflections[0][i];
    // The multiplicity counts both mates although only one is in the list.
    EXPECT_EQ(2, r.Multiplicity) << i;
    EXPECT_DOUBLE_EQ(DSpacing(r.H, r.K, r.L), r.D) << i;
  }
}

// The smallest d is 1.5406 / (2 sin 45) = 1.089. 2 2 4 with 5.64 / sqrt(24) = 1.151 is still
// inside, while 1 1 5 and 3 3 3 with 5.64 / sqrt(27) = 1.085 fall just outside, so the list ends
// after nine.
TEST_F(ReflectionsTest, RockSaltGivesItsNineReflections) {
  const double cell[6] = {5.64, 5.64, 5.64, 90, 90, 90};
  Structure("-F 4 2 3", cell);
  PowderSettings.PowderWavelengths[0] = 1.5406;
  ModelState.ReflectionThetaMax = 45.0;
  Simple_hklList(6, 6, 6);
  const std::vector<Hkl> expected = {{1, 1, 1}, {0, 0, 2}, {0, 2, 2}, {1, 1, 3}, {2, 2, 2},
                                     {0, 0, 4}, {1, 3, 3}, {0, 2, 4}, {2, 2, 4}};
  EXPECT_EQ(expected, Listed());
  // Arrangements times signs: 1 1 1 has 1 x 8 = 8, 1 1 3 has 3 x 8 = 24, and 0 2 4 has 6 x 4 = 24.
  const int multiplicities[] = {8, 6, 12, 24, 8, 6, 24, 24, 24};
  ASSERT_EQ(9, ModelState.ReflectionCounts[0]);
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(multiplicities[i], PowderReflections[0][i].Multiplicity) << i;
    if (i > 0) {
      // The order can be strict because the nine sums of squares, 3, 4, 8, 11, 12, 16, 19, 20 and
      // 24, all differ.
      EXPECT_GT(PowderReflections[0][i - 1].D, PowderReflections[0][i].D);
    }
  }
}

TEST_F(ReflectionsTest, ScrewAxisAndGlidePlaneAbsences) {
  const SpaceGroupRecord sg = Built("-P 2ybc");
  // The twofold carries a shift of 1/2 along y and z. It turns 0 k 0 into itself with a phase of
  // k/2, so odd k is absent; combined with the centre it makes h 0 l absent for odd l. Absent
  // reflections still have a multiplicity, because equivalents are counted without regard to
  // absences.
  struct Case {
    Hkl hkl;
    bool absent;
    int multiplicity;
  } cases[] = {
      {{0, 1, 0}, true, 2},  {{0, 2, 0}, false, 2}, {{0, 3, 0}, true, 2},
      {{1, 0, 1}, true, 2},  {{1, 0, 2}, false, 2}, {{2, 0, -1}, true, 2},
      {{1, 1, 1}, false, 4}, {{0, 1, 1}, false, 4}, {{1, 0, 0}, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hkl[0] << c.hkl[1] << c.hkl[2]);
    // The start value 99 is not an expected phase, so finding 0 afterwards proves that the call
    // wrote it.
    int phase = 99;
    const int absent = TestSystematicAbsence(sg, c.hkl[0], c.hkl[1], c.hkl[2], &phase);
    EXPECT_EQ(c.absent, absent != 0);
    EXPECT_EQ(0, phase);  // centrosymmetric
    EXPECT_EQ(c.multiplicity, EquivalentReflections(sg, nullptr, c.hkl[0], c.hkl[1], c.hkl[2]));
  }
  EXPECT_EQ(nullptr, SgLastError);

  const double cell[6] = {5, 6, 7, 90, 100, 90};
  Structure("-P 2ybc", cell);
  // With d at least 2.0 the indices can reach 5/2, 6/2 and 7/2, that is 2, 3 and 3, so the box of
  // 3 3 4 cuts nothing off.
  UpToD(2.0);
  Simple_hklList(3, 3, 4);
  std::map<Hkl, int> listed;
  for (int i = 0; i < ModelState.ReflectionCounts[0]; ++i) {
    const PowderReflection& r = PowderReflections[0][i];
    listed[{r.H, r.K, r.L}] = r.Multiplicity;
  }
  // count() is used for the absent ones because reading through [] would insert them. Below, a
  // missing key read through [] gives 0 and fails the comparison.
  EXPECT_EQ(0u, listed.count(Hkl{0, 1, 0}));
  EXPECT_EQ(0u, listed.count(Hkl{1, 0, 1}));
  // 1 0 1 and 1 0 -1 are not equivalent in a monoclinic cell, so both have to be looked for.
  EXPECT_EQ(0u, listed.count(Hkl{1, 0, -1}));
  EXPECT_EQ(2, (listed[Hkl{0, 2, 0}]));
  EXPECT_EQ(2, (listed[Hkl{1, 0, 2}]));
  EXPECT_EQ(4, (listed[Hkl{1, 1, 1}]));
}

TEST_F(ReflectionsTest, CentringAbsencesAndPhaseRestrictions) {
  const SpaceGroupRecord fcc = Built("-F 4 2 3");
  // Face centring allows only indices that are all even or all odd: 1 0 0 and 1 1 0 are mixed, 2 0
  // 0 is not.
  EXPECT_NE(0, TestSystematicAbsence(fcc, 1, 0, 0, nullptr));
  EXPECT_NE(0, TestSystematicAbsence(fcc, 1, 1, 0, nullptr));
  EXPECT_EQ(0, TestSystematicAbsence(fcc, 2, 0, 0, nullptr));
  EXPECT_EQ(8, EquivalentReflections(fcc, nullptr, 1, 1, 1));
  EXPECT_EQ(6, EquivalentReflections(fcc, nullptr, 2, 0, 0));
  // 1 2 3 is mixed and so absent here, yet its 6 x 8 = 48 equivalents are counted.
  EXPECT_EQ(48, EquivalentReflections(fcc, nullptr, 1, 2, 3));

  // P 21: 0 k 0 with odd k absent through the screw axis; h 0 l restricted
  // in phase; no restriction for a general reflection.
  const SpaceGroupRecord p21 = Built("P 2yb");
  int phase = 99;
  EXPECT_GT(TestSystematicAbsence(p21, 0, 1, 0, &phase), 0);
  EXPECT_EQ(0, TestSystematicAbsence(p21, 1, 0, 2, &phase));
  // The twofold turns 1 0 2 into its mate with a shift of k/2 = 0, which restricts the phase to 0.
  // For 1 1 2 no operator does so, and -1 reports that there is no restriction.
  EXPECT_EQ(0, phase);
  EXPECT_EQ(0, TestSystematicAbsence(p21, 1, 1, 2, &phase));
  EXPECT_EQ(-1, phase);

  const SpaceGroupRecord p1 = Built("P 1");
  // 0 0 0 is its own Friedel mate and counts once. For 1 2 3 the returned count includes the mate,
  // while the set stores just one member.
  EXPECT_EQ(1, EquivalentReflections(p1, nullptr, 0, 0, 0));
  EquivalentReflectionSet set;
  EXPECT_EQ(2, EquivalentReflections(p1, &set, 1, 2, 3));
  EXPECT_EQ(1, set.N);
}

// Non-zero means absent, of either sign: absences through the centre come
// back negative.
TEST_F(ReflectionsTest, NonZeroMeansAbsentForGlidesScrewAxesAndCentring) {
  // In the rhombohedral cases the shift is 1/2 along each axis, so h h l gets a phase of (h + h +
  // l)/2: 3/2 for 1 1 1 is absent, 2/2 for 1 1 0 and 6/2 for 2 2 2 are present.
  struct Case {
    const char* hall;
    double cell[6];
    Hkl hkl;
    bool absent;
  } cases[] = {
      {"-P 2ybc", {5, 6, 7, 90, 100, 90}, {1, 0, 1}, true},   // c-glide
      {"-P 2ybc", {5, 6, 7, 90, 100, 90}, {0, 1, 0}, true},   // 21 screw axis
      {"-P 2ybc", {5, 6, 7, 90, 100, 90}, {1, 0, 2}, false},
      {"-I 2 2", {5, 6, 7, 90, 90, 90}, {1, 0, 0}, true},     // body centring
      {"-I 2 2", {5, 6, 7, 90, 90, 90}, {1, 1, 0}, false},
      {"-P 3* 2n", {5, 5, 5, 80, 80, 80}, {1, 1, 1}, true},   // R -3 c, rhombohedral axes
      {"-P 3* 2n", {5, 5, 5, 80, 80, 80}, {1, 1, 3}, true},
      {"-P 3* 2n", {5, 5, 5, 80, 80, 80}, {1, 1, 0}, false},
      {"-P 3* 2n", {5, 5, 5, 80, 80, 80}, {2, 2, 2}, false},
  };
  // At least one case has to give a negative result; otherwise the loop would not show that a
  // caller must compare with zero instead of testing for a positive value.
  bool negativeSeen = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hall << " " << c.hkl[0] << c.hkl[1] << c.hkl[2]);
    Structure(c.hall, c.cell);
    ASSERT_EQ(1, BuildCurrentSpaceGroup());
    const int result = IsAbsentReflection(c.hkl[0], c.hkl[1], c.hkl[2]);
    EXPECT_EQ(c.absent, result != 0) << result;
    negativeSeen = negativeSeen || result < 0;
    EXPECT_EQ(nullptr, SgLastError);
    FreeCurrentSpaceGroup();
  }
  EXPECT_TRUE(negativeSeen);
}

TEST_F(ReflectionsTest, AbsencesOfTheCurrentGroupIgnoreAnEarlierError) {
  const double cell[6] = {5, 6, 7, 90, 100, 90};
  Structure("-P 2ybc", cell);
  ASSERT_EQ(1, BuildCurrentSpaceGroup());
  // Set after the build, because a successful build clears the error text. The three results below
  // must come from the group alone: one is absent and two are present, so a fixed answer would not
  // pass.
  SgLastError = "Error: Illegal lattice translation";
  EXPECT_EQ(0, IsAbsentReflection(0, 2, 0));
  EXPECT_GT(IsAbsentReflection(0, 1, 0), 0);
  EXPECT_EQ(0, IsAbsentReflection(1, 1, 1));
  FreeCurrentSpaceGroup();
}

TEST_F(ReflectionsTest, TheListStopsAtItsLimit) {
  const double cell[6] = {10, 11, 12, 80, 85, 95};
  Structure("P 1", cell);
  UpToD(0.5);
  // Clearing the array makes an entry written past the end of the list visible: slot 999 must
  // still have multiplicity 0 afterwards.
  std::memset(PowderReflections, 0, sizeof PowderReflections);
  // The message has to be announced before the call that shows it.
  seam.ExpectMessage("Limit exceeded for hkls", "Message");
  Simple_hklList(20, 20, 20);
  EXPECT_EQ(999, ModelState.ReflectionCounts[0]);
  for (int i = 1; i < 999; ++i)
    ASSERT_GE(PowderReflections[0][i - 1].D, PowderReflections[0][i].D * (1 - 1e-7)) << i;
  EXPECT_EQ(0, PowderReflections[0][999].Multiplicity);
  // The list keeps the largest d, not the first indices: (5 0 0) at about
  // 2 A is there, and every reflection of the box left out has a smaller d
  // than the last one kept.
  const std::vector<Hkl> kept = Listed();
  // A list cut off in order of generation would be full within the layers of low h and never reach
  // h = 5.
  EXPECT_NE(kept.end(), std::find(kept.begin(), kept.end(), Hkl{5, 0, 0}));
  const double last = PowderReflections[0][998].D;
  std::set<Hkl> keptOrMate(kept.begin(), kept.end());
  // The list holds one mate of each pair, so the other is added before looking for what was left
  // out. For the same reason the search below can start at h = 0.
  for (const Hkl& r : kept) keptOrMate.insert(Hkl{-r[0], -r[1], -r[2]});
  double largestLeft = 0.0;
  for (int h = 0; h <= 20; ++h)
    for (int k = -20; k <= 20; ++k)
      for (int l = -20; l <= 20; ++l)
        if ((h || k || l) && !keptOrMate.count(Hkl{h, k, l}))
          largestLeft = std::max(largestLeft, DSpacing(h, k, l));
  // Equal d may fall on both sides of the cut, hence not strictly smaller; the factor allows for
  // rounding.
  EXPECT_LE(largestLeft, last * (1 + 1e-7));

  // A lower limit from the pattern code is respected too, and keeps the same
  // first reflections as an unlimited list.
  ModelState.ReflectionCountLimit = 0;
  // Limit 0 sets no lower limit. The box holds (7 x 7 x 7 - 1) / 2 = 171 pairs, well below 999, so
  // this list is complete. Limit 11 then has to keep its first ten.
  Simple_hklList(3, 3, 3);
  ASSERT_LT(ModelState.ReflectionCounts[0], 999);
  const std::vector<Hkl> unlimited = Listed();
  ModelState.ReflectionCountLimit = 11;
  seam.ExpectMessage("Limit exceeded for hkls", "Message");
  Simple_hklList(3, 3, 3);
  seam.VerifyDone();
  EXPECT_EQ(10, ModelState.ReflectionCounts[0]);
  EXPECT_EQ(std::vector<Hkl>(unlimited.begin(), unlimited.begin() + 10), Listed());
}

TEST_F(ReflectionsTest, AnUnknownSymbolLeavesTheListAsItWas) {
  const double cell[6] = {5, 5, 5, 90, 90, 90};
  Structure("P 1", cell);
  UpToD(1.0);
  Simple_hklList(1, 1, 1);
  ASSERT_EQ(13, ModelState.ReflectionCounts[0]);
  StructureRecord& s = Structures[0];
  // Kind 0 switches the builder from HallSymbol, which still holds P 1, to HMSymbol. The lookup
  // fails and the 13 reflections listed before must keep their count.
  s.SymbolKind = 0;
  std::strcpy(s.HMSymbol, "P 5");
  seam.ExpectMessage("Space-group symbol not found in Int. Tables list", "Message");
  Simple_hklList(1, 1, 1);
  EXPECT_EQ(13, ModelState.ReflectionCounts[0]);
}

TEST_F(ReflectionsTest, ReflectionsBeyondTheAngleOrTheWavelengthAreNotListed) {
  const double cell[6] = {4, 4, 4, 90, 90, 90};
  Structure("-P 4 2 3", cell);
  // The wavelength alone demands d of at least 1.95. 0 0 2 with d = 2 needs sin theta = 0.975,
  // about 77 degrees, so it is listed at 90 but not at 60. The angle is the one setting changed
  // between the rounds.
  PowderSettings.PowderWavelengths[0] = 3.9;  // 0 1 2 (d 1.79) cannot diffract at all
  struct Case {
    double thetaMax;
    std::vector<Hkl> listed;
  } cases[] = {
      {90.0, {{0, 0, 1}, {0, 1, 1}, {1, 1, 1}, {0, 0, 2}}},
      {60.0, {{0, 0, 1}, {0, 1, 1}, {1, 1, 1}}},  // d >= 2.25
      {45.0, {{0, 0, 1}, {0, 1, 1}}},             // d >= 2.76
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.thetaMax);
    ModelState.ReflectionThetaMax = c.thetaMax;
    Simple_hklList(3, 3, 3);
    EXPECT_EQ(c.listed, Listed());
  }
}

// The rotations of a point group on the reflection indices, generated here
// from real-space generators, so that the expected unique sets do not come
// from the engine.
using Mat = std::array<int, 9>;

// Row-major product of a and b. The sum is added up in place, so c has to start at zero.
Mat Product(const Mat& a, const Mat& b) {
  Mat c{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) c[3 * i + j] += a[3 * i + k] * b[3 * k + j];
  return c;
}

// Starts from the identity and the inversion and multiplies by the generators until a pass adds
// nothing. For twoY the first pass adds it and its negative, the second adds nothing, and the
// group has 4 members. Without generators the starting pair is returned. The generators must
// belong to a finite group, or the loop would not end.
std::vector<Mat> LaueGroup(const std::vector<Mat>& generators) {
  std::set<Mat> group = {{1, 0, 0, 0, 1, 0, 0, 0, 1}, {-1, 0, 0, 0, -1, 0, 0, 0, -1}};
  bool grew = true;
  while (grew) {
    grew = false;
    // Each pass works on a copy, so members inserted during the pass wait for the next one.
    std::vector<Mat> now(group.begin(), group.end());
    for (const Mat& a : now) {
      for (const Mat& g : generators) {
        if (group.insert(Product(a, g)).second) grew = true;
      }
    }
  }
  return {group.begin(), group.end()};
}

// Indices multiply the real-space matrix from the left, as a row. With fourZ, 1 2 3 becomes 2 -1
// 3.
Hkl Apply(const Hkl& h, const Mat& r) {
  Hkl out{};
  for (int j = 0; j < 3; ++j) out[j] = h[0] * r[j] + h[1] * r[3 + j] + h[2] * r[6 + j];
  return out;
}

TEST_F(ReflectionsTest, EveryLaueClassListsEachSetOfEquivalentsOnce) {
  const Mat twoX = {1, 0, 0, 0, -1, 0, 0, 0, -1};
  const Mat twoY = {-1, 0, 0, 0, 1, 0, 0, 0, -1};
  const Mat twoZ = {-1, 0, 0, 0, -1, 0, 0, 0, 1};
  const Mat fourZ = {0, -1, 0, 1, 0, 0, 0, 0, 1};
  const Mat threeZ = {0, -1, 0, 1, -1, 0, 0, 0, 1};
  const Mat sixZ = {1, -1, 0, 1, 0, 0, 0, 0, 1};
  const Mat two110 = {0, 1, 0, 1, 0, 0, 0, 0, -1};
  const Mat two1m10 = {0, -1, 0, -1, 0, 0, 0, 0, -1};
  const Mat three111 = {0, 0, 1, 1, 0, 0, 0, 1, 0};

  const double triclinic[6] = {5, 6, 7, 80, 85, 95};
  const double monoB[6] = {5, 6, 7, 90, 100, 90};
  const double monoC[6] = {5, 6, 7, 90, 90, 100};
  const double monoA[6] = {5, 6, 7, 100, 90, 90};
  const double ortho[6] = {5, 6, 7, 90, 90, 90};
  const double tetra[6] = {5, 5, 7, 90, 90, 90};
  const double hexa[6] = {5, 5, 6, 90, 90, 120};
  const double rhombo[6] = {5, 5, 5, 70, 70, 70};
  const double cubic[6] = {6, 6, 6, 90, 90, 90};

  // The generators must describe the same axes as the Hall symbol. After a threefold, a plain 2
  // means -y,-x,-z, hence two1m10, while 2\" means y,x,-z, hence two110. The centre is not listed
  // because LaueGroup adds it.
  struct Case {
    const char* laue;
    const char* hall;
    const double* cell;
    std::vector<Mat> generators;
  } cases[] = {
      {"-1", "-P 1", triclinic, {}},
      {"2/m b", "-P 2y", monoB, {twoY}},
      {"2/m c", "-P 2", monoC, {twoZ}},
      {"2/m a", "-P 2x", monoA, {twoX}},
      {"mmm", "-P 2 2", ortho, {twoZ, twoX}},
      {"4/m", "-P 4", tetra, {fourZ}},
      {"4/mmm", "-P 4 2", tetra, {fourZ, twoX}},
      {"-3", "-P 3", hexa, {threeZ}},
      {"-31m", "-P 3 2", hexa, {threeZ, two1m10}},
      {"-3m1", "-P 3 2\"", hexa, {threeZ, two110}},
      {"-3 rhombohedral", "-P 3*", rhombo, {three111}},
      {"-3m rhombohedral", "-P 3* 2", rhombo, {three111, two1m10}},
      {"6/m", "-P 6", hexa, {sixZ}},
      {"6/mmm", "-P 6 2", hexa, {sixZ, two110}},
      {"m-3", "-P 2 2 3", cubic, {twoZ, twoX, three111}},
      {"m-3m", "-P 4 2 3", cubic, {fourZ, three111}},
  };
  const double dMin = 1.15;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.laue);
    Structure(c.hall, c.cell);
    UpToD(dMin);
    // An index cannot exceed cell length / d, so one more than the whole part is enough: 5 / 1.15
    // = 4.35 gives 5. Whole sets of equivalents with d >= dMin therefore lie inside the box.
    const int limit[3] = {static_cast<int>(c.cell[0] / dMin) + 1,
                          static_cast<int>(c.cell[1] / dMin) + 1,
                          static_cast<int>(c.cell[2] / dMin) + 1};
    Simple_hklList(limit[0], limit[1], limit[2]);
    ASSERT_EQ(nullptr, SgLastError);

    // Expected: every set of equivalents with d >= dMin, keyed by its
    // smallest member, with its size.
    const std::vector<Mat> group = LaueGroup(c.generators);
    std::map<Hkl, int> expected;
    for (int h = -limit[0]; h <= limit[0]; ++h)
      for (int k = -limit[1]; k <= limit[1]; ++k)
        for (int l = -limit[2]; l <= limit[2]; ++l) {
          if ((h == 0 && k == 0 && l == 0) || DSpacing(h, k, l) < dMin) continue;
          std::set<Hkl> orbit;
          for (const Mat& r : group) orbit.insert(Apply({h, k, l}, r));
          // The members of a set all arrive at the same key and size, so writing the entry again
          // changes nothing.
          expected[*orbit.begin()] = static_cast<int>(orbit.size());
        }

    std::map<Hkl, int> listed;
    for (int i = 0; i < ModelState.ReflectionCounts[0]; ++i) {
      const PowderReflection& r = PowderReflections[0][i];
      std::set<Hkl> orbit;
      for (const Mat& m : group) orbit.insert(Apply({r.H, r.K, r.L}, m));
      // Reducing a listed reflection to the smallest member of its set makes the result
      // independent of which member the engine chose. emplace refuses a key that is already there,
      // which reveals a set listed twice.
      EXPECT_TRUE(listed.emplace(*orbit.begin(), r.Multiplicity).second)
          << "listed twice: " << r.H << " " << r.K << " " << r.L;
    }
    EXPECT_EQ(expected.size(), listed.size());
    EXPECT_EQ(expected, listed);
  }
}

}  // namespace
