/*
 * Exercises conversion between numbered displacement-factor forms, scalar and six-term, against
 * independently stated values, together with the rules that pick the form an export receives. The
 * fixture places one atom in record 0 and then refreshes the reciprocal cell, and the tests call
 * the converter and read its results back from ModelState. A second form of the converter takes
 * everything as arguments and is held to exactly the same numbers without touching the model. The
 * return value is the form reached, or -1 when there is no result. The last test needs no atom: it
 * checks the flags that decide which output blocks are wanted.
 */
#include "model/temperature_factors.h"

#include <array>
#include <cmath>

#include "model/cell_metric.h"
#include "model/structure.h"
#include "tests/support/kx_test.h"
#include "tests/support/model_bytes.h"
#include "tests/support/operator_fixture.h"

namespace {

using kxtest::KxTest;

// B = 8 pi^2 U. The number of digits matters where a test allows only 1e-12: using the full value
// of 8 pi^2 would shift the 0.03 case in ExportOptionsChooseTheTarget by about 6e-9.
constexpr double kEightPi2 = 78.956835;

class TemperatureFactorTest : public KxTest {
 protected:
  // One atom in record 0 with the given form and values, in the given cell.
  void SetAtom(const std::array<double, 6>& cell, int type, double iso, const std::array<double, 6>& aniso) {
    kxtest::SetCellAndSymmetry(Structures[0], cell, 1, 1, {});
    // Comes after the cell is set, because beta terms scale with a*_i a*_j and must use the
    // lengths of this cell, not of the previous case.
    ReciprocalCell();
    InputAtom atom = kxtest::MakeAtom("A", 0, 0, 0);
    atom.OrtepType = type;
    atom.IsoValue = iso;
    for (int t = 0; t < 6; ++t) atom.Aniso[t] = aniso[t];
    kxtest::SetAtomArray(0, {atom});
  }
};

const std::array<double, 6> kOrtho = {5, 6, 7, 90, 90, 90};
const std::array<double, 6> kMono = {6, 7, 8, 90, 110, 90};
// Serves conversions from one scalar form to another, whose results involve no cell lengths.
const std::array<double, 6> kNone = {0, 0, 0, 0, 0, 0};

// U on the monoclinic cell and the beta terms beta_ij = 2 pi^2 U_ij a*_i a*_j
// computed for it independently (reciprocal lengths from cross products).
const std::array<double, 6> kMonoU = {0.010, 0.020, 0.030, 0.001, 0.004, 0.002};
// Terms run 11, 22, 33, 12, 13, 23. For the first, a* = 1 / (6 sin 110) = 0.17736, so 2 pi^2 *
// 0.010 * 0.17736^2 = 0.0062095.
const std::array<double, 6> kMonoBeta = {0.00620948535867776, 0.00805681991925662, 0.0104785065427687,
                                         0.000500143506036654, 0.00186284560760333, 0.000750215259054981};
// beta* = 180 - 110 = 70 degrees. In an oblique cell an isotropic B still has a 13 term, B cos
// beta*, so B = 2 becomes 2, 2, 2, 0, 0.684, 0.
constexpr double kMonoCosBetaStar = 0.3420201433256687;

TEST_F(TemperatureFactorTest, ConvertsBetweenTheForms) {
  const double ln2 = std::log(2.0);
  // Forms 6, 7 and 10 are scalars and use the iso members; the other forms here use the six terms.
  // Going from a form "without factor 2" to its partner halves the cross terms, so 4, 5, 6 become
  // 2, 2.5, 3, and the way back doubles them. Base-2 terms are exponents of 2 instead of e, hence
  // the factor ln 2.
  struct Case {
    const char* name;
    std::array<double, 6> cell;
    int from;
    double iso;
    std::array<double, 6> aniso;
    int to;
    double wantIso;
    std::array<double, 6> wantAniso;
  } cases[] = {
      {"B to U", kNone, 6, 1.0, {}, 10, 1 / kEightPi2, {}},
      {"B to mu", kNone, 6, 1.0, {}, 7, std::sqrt(1 / kEightPi2), {}},
      {"U to B", kNone, 10, 0.05, {}, 6, 0.05 * kEightPi2, {}},
      {"mu to U", kNone, 7, 0.1, {}, 10, 0.01, {}},
      {"U to beta, monoclinic", kMono, 8, 0, kMonoU, 0, 0, kMonoBeta},
      {"beta to U, monoclinic", kMono, 0, 0, kMonoBeta, 8, 0, kMonoU},
      {"beta to beta without factor 2", kMono, 0, 0, {1, 2, 3, 4, 5, 6}, 1, 0, {1, 2, 3, 8, 10, 12}},
      {"beta without factor 2 to beta", kMono, 1, 0, {1, 2, 3, 4, 5, 6}, 0, 0, {1, 2, 3, 2, 2.5, 3}},
      {"base-2 to beta", kMono, 2, 0, {1, 2, 3, 4, 5, 6}, 0, 0, {ln2, 2 * ln2, 3 * ln2, 4 * ln2, 5 * ln2, 6 * ln2}},
      {"U without factor 2 to U", kOrtho, 9, 0, {1, 2, 3, 4, 5, 6}, 8, 0, {1, 2, 3, 2, 2.5, 3}},
      {"aniso B without factor 2 to aniso B", kOrtho, 5, 0, {1, 2, 3, 4, 5, 6}, 4, 0, {1, 2, 3, 2, 2.5, 3}},
      {"aniso B to U", kOrtho, 4, 0, {1, 2, 3, 4, 5, 6}, 8, 0,
       {1 / kEightPi2, 2 / kEightPi2, 3 / kEightPi2, 4 / kEightPi2, 5 / kEightPi2, 6 / kEightPi2}},
      {"iso B to aniso B, monoclinic", kMono, 6, 2.0, {}, 4, 0, {2, 2, 2, 0, 2 * kMonoCosBetaStar, 0}},
      {"aniso B back to iso B, monoclinic", kMono, 4, 0, {2, 2, 2, 0, 2 * kMonoCosBetaStar, 0}, 6, 2.0, {}},
      {"iso B to aniso U, orthogonal", kOrtho, 6, 1.5, {}, 8, 0, {1.5 / kEightPi2, 1.5 / kEightPi2, 1.5 / kEightPi2, 0, 0, 0}},
      {"aniso U to iso B, orthogonal", kOrtho, 8, 0, {0.01, 0.02, 0.03, 0.005, 0.001, 0.002}, 6, kEightPi2 * 0.02, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetAtom(c.cell, c.from, c.iso, c.aniso);
    ModelState.ConvertedAniso[0] = -99;  // an isotropic result leaves these alone
    ASSERT_EQ(c.to, ConvertTempFactor(c.to, 0));
    const bool iso = c.to == 6 || c.to == 7 || c.to == 10;
    if (iso) {
      EXPECT_NEAR(c.wantIso, ModelState.ConvertedIso, std::fabs(c.wantIso) * 1e-7);
      EXPECT_EQ(-99, ModelState.ConvertedAniso[0]);
    } else {
      // The 1e-15 floor serves expected terms of exactly zero, for which a purely relative
      // tolerance would leave no room for rounding.
      for (int t = 0; t < 6; ++t)
        EXPECT_NEAR(c.wantAniso[t], ModelState.ConvertedAniso[t], std::fabs(c.wantAniso[t]) * 1e-7 + 1e-15)
            << "term " << t;
    }
  }
}

TEST_F(TemperatureFactorTest, ArgumentFormGivesWhatTheGlobalFormStoresAndLeavesTheModelAlone) {
  // Each source form to each target and to the export options' choices.
  const std::array<double, 6> aniso = {0.010, 0.020, 0.030, 0.001, 0.004, 0.002};
  for (int from : {kAnisoBeta, kAnisoBetaHalf, kAnisoBase2, kAnisoB, kIsoB, kIsoMu, kAnisoU, kIsoU}) {
    // Targets -2 and -1 leave the choice to the export options, while 0 and above name a form
    // directly.
    for (int to = -2; to <= kIsoU; ++to) {
      SCOPED_TRACE(testing::Message() << from << " to " << to);
      // Both the scalar and the six terms are filled in, so one call serves either kind of source
      // form.
      SetAtom(kMono, from, 0.4, aniso);
      ModelState.ExportOptions.ConvertMode = 1;
      ModelState.ExportOptions.IsoPreference = 1;
      // The global form runs first; its results and the inputs it used are copied out before the
      // model is changed below.
      const int32_t type = ConvertTempFactor(to, 0);
      const double iso = ModelState.ConvertedIso;
      std::array<double, 6> terms;
      for (int t = 0; t < 6; ++t) terms[t] = ModelState.ConvertedAniso[t];
      const InputAtom atom = inat[0][0];
      ExportOptionsRecord options = ModelState.ExportOptions;
      double reciprocal[12];
      for (int k = 0; k < 12; ++k) reciprocal[k] = Structures[0].ReciprocalCell[k];

      // Other options and another cell in the model: the argument form uses
      // only what it is given.
      ModelState.ExportOptions = ExportOptionsRecord{};
      kxtest::SetCellAndSymmetry(Structures[0], kOrtho, 1, 1, {});
      // Taken after the options and the cell are swapped, so a difference can only come from a
      // write by the argument form.
      const kxtest::ModelBytes before = kxtest::TakeModelBytes();
      const ConvertedTempFactor c = ConvertTempFactor(atom, to, options, reciprocal);
      EXPECT_TRUE(before == kxtest::TakeModelBytes());
      ASSERT_EQ(type, c.type);
      // Only the member that belongs to the returned type is compared. Equality is exact, so both
      // forms must round alike.
      if (type == kIsoB || type == kIsoMu || type == kIsoU) {
        EXPECT_EQ(iso, c.iso);
      } else {
        for (int t = 0; t < 6; ++t) EXPECT_EQ(terms[t], c.aniso[t]) << "term " << t;
      }
    }
  }
  InputAtom none = kxtest::MakeAtom("N", 0, 0, 0);
  none.OrtepType = kTempNone;
  const double reciprocal[12] = {};
  EXPECT_EQ(-1, ConvertTempFactor(none, kIsoU, ExportOptionsRecord{}, reciprocal).type);
}

TEST_F(TemperatureFactorTest, ExportOptionsChooseTheTarget) {
  struct Case {
    // anisoPref 0 selects U (8) and 1 selects beta (0); isoPref 0 selects U (10) and 1 selects B
    // (6). For example, {0, 1, 0, 9, -1, 0} keeps the atom anisotropic, but form 9 is not one of
    // the kept forms, so it goes to beta.
    int mode, anisoPref, isoPref, from, target, want;
  } cases[] = {
      // keep: the four common forms stay, the others go to the preferred form
      {0, 0, 0, 0, -1, 0}, {0, 0, 0, 6, -1, 6}, {0, 1, 1, 8, -1, 8}, {0, 1, 1, 10, -1, 10},
      {0, 0, 0, 1, -1, 8}, {0, 1, 0, 9, -1, 0}, {0, 0, 0, 7, -1, 10}, {0, 0, 1, 7, -1, 6},
      // keep, but always anisotropic
      {0, 0, 0, 6, -2, 8}, {0, 1, 0, 10, -2, 0},
      // iso stays iso, aniso stays aniso
      {1, 0, 0, 6, -1, 10}, {1, 0, 1, 7, -1, 6}, {1, 0, 0, 4, -1, 8}, {1, 1, 0, 8, -1, 0},
      // all iso, all aniso
      {2, 0, 0, 8, -1, 10}, {2, 0, 1, 0, -1, 6}, {3, 0, 0, 10, -1, 8}, {3, 1, 0, 6, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " from " << c.from << " target " << c.target);
    SetAtom(kOrtho, c.from, 0.02, {0.01, 0.01, 0.01, 0, 0, 0});
    ModelState.ExportOptions.ConvertMode = c.mode;
    ModelState.ExportOptions.AnisoPreference = c.anisoPref;
    ModelState.ExportOptions.IsoPreference = c.isoPref;
    EXPECT_EQ(c.want, ConvertTempFactor(c.target, 0));
  }

  // U exported as all-iso B: 8 pi^2 (U11 + U22 + U33) / 3 in an orthogonal cell.
  SetAtom(kOrtho, 8, 0, {0.01, 0.02, 0.06, 0.004, 0, 0});
  // Mode 2 forces a scalar and preference 1 makes it B. The mean of 0.01, 0.02 and 0.06 is 0.03;
  // the 12 term of 0.004 has no effect with right angles.
  ModelState.ExportOptions.ConvertMode = 2;
  ModelState.ExportOptions.IsoPreference = 1;
  ASSERT_EQ(6, ConvertTempFactor(-1, 0));
  EXPECT_NEAR(kEightPi2 * 0.03, ModelState.ConvertedIso, 1e-12);
}

TEST_F(TemperatureFactorTest, AtomsWithoutAFactorOrOutOfRangeGiveNoResult) {
  SetAtom(kOrtho, -1, 5.0, {});
  // The leftover 7 shows that a conversion without a result clears the scalar, so a caller cannot
  // read an earlier atom's value by mistake.
  ModelState.ConvertedIso = 7;
  EXPECT_EQ(-1, ConvertTempFactor(6, 0));
  EXPECT_EQ(0.0, ModelState.ConvertedIso);
  SetAtom(kOrtho, 6, 5.0, {});
  EXPECT_EQ(-1, ConvertTempFactor(6, 1));   // past the atoms
  EXPECT_EQ(-1, ConvertTempFactor(6, -1));
  // A negative mean-square amplitude has no real rms value.
  SetAtom(kOrtho, 6, -1.0, {});
  // B = -1 means U = -1 / 78.96, which has no real square root. The form is still reported as
  // reached, with the value 0 rather than NaN.
  ASSERT_EQ(7, ConvertTempFactor(7, 0));
  EXPECT_EQ(0.0, ModelState.ConvertedIso);
}

TEST_F(TemperatureFactorTest, BlockRulesFollowContentAndConvertMode) {
  // Input aniso kind 2 (beta) and preference U (kind 1) so the kinds differ.
  ModelState.InputAnisoKind = 2;
  ModelState.ExportOptions.AnisoPreference = 0;
  // Modes 0 and 1 follow the content: 1 and 4 hold scalars, 2 and 5 six-term factors, 3 and 6
  // both, and -1 and 0 neither. Mode 0 reports the input kind and mode 1 the preferred kind. Modes
  // 2 and 3 ignore the content, so even an empty block wants its one forced output. The kind is 0
  // whenever no anisotropic output is wanted.
  struct Row {
    int content;
    int want[4][3];  // per convert mode 0..3: aniso wanted, iso wanted, aniso kind
  } rows[] = {
      {-1, {{0, 0, 0}, {0, 0, 0}, {0, 1, 0}, {1, 0, 1}}},
      {0, {{0, 0, 0}, {0, 0, 0}, {0, 1, 0}, {1, 0, 1}}},
      {1, {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {1, 0, 1}}},
      {2, {{1, 0, 2}, {1, 0, 1}, {0, 1, 0}, {1, 0, 1}}},
      {3, {{1, 1, 2}, {1, 1, 1}, {0, 1, 0}, {1, 0, 1}}},
      {4, {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {1, 0, 1}}},
      {5, {{1, 0, 2}, {1, 0, 1}, {0, 1, 0}, {1, 0, 1}}},
      {6, {{1, 1, 2}, {1, 1, 1}, {0, 1, 0}, {1, 0, 1}}},
  };
  for (const Row& r : rows)
    for (int m = 0; m < 4; ++m) {
      SCOPED_TRACE(testing::Message() << "content " << r.content << " mode " << m);
      ModelState.TempFactorContent = r.content;
      ModelState.ExportOptions.ConvertMode = m;
      EXPECT_EQ(r.want[m][0], AnisoOutputWanted());
      EXPECT_EQ(r.want[m][1], IsoOutputWanted());
      EXPECT_EQ(r.want[m][2], AnisoOutputKind());
    }
  // Preference 1 stands for kind 2, so content 3 in mode 1 moves from kind 1 in the table above to
  // kind 2.
  ModelState.ExportOptions.AnisoPreference = 1;
  ModelState.TempFactorContent = 3;
  ModelState.ExportOptions.ConvertMode = 1;
  EXPECT_EQ(2, AnisoOutputKind());
}

}  // namespace
