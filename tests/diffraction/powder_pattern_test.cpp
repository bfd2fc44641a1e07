/*
 * Checks the X-ray and neutron powder pattern: the wavelengths, the reflection list with its
 * intensities, the printed listing and the dialog path that leads to them. A typical test builds a
 * structure, sets the radiation, runs CalculatePowderPattern() and then reads PowderReflections or
 * the listing text. Settings, reflections and the factor table are global, so order counts:
 * structure and wavelengths must be in place before the calculation, and the listing comes after
 * it because it prints what the calculation left behind. Expected messages and dialogs are
 * announced to seam before the call that raises them.
 */
#include "diffraction/powder_pattern.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "diffraction/powder_options.h"
#include "diffraction/scattering_factors.h"
#include "model/reflections.h"
#include "model/unit_cell_atoms.h"
#include "tests/diffraction/diffraction_support.h"

namespace {

using namespace kxtest;

// Works on a copy of SCATFAC.DAT in a temporary program folder, so a test can delete the table or
// block an output name there without touching the source data. The factor table and the unit cell
// are global, so TearDown releases them before the next test starts.
class PowderTest : public KxTest {
 protected:
  void SetUp() override {
    KxTest::SetUp();
    InitImportFormats();
    SetFactoryDefaults();
    const std::string table = ReadWholeFile(SourceDataFolder() + "/SCATFAC.DAT");
    dir.Write("SCATFAC.DAT", table);
    UseProgramFolder(dir.path());
    std::snprintf(ModelState.Title, sizeof ModelState.Title, "%s", "Rock salt");
  }
  void TearDown() override {
    ReleaseScatteringFactors();
    ReleaseUnitCellAtoms();
    KxTest::TearDown();
  }

  // The settings as the dialog leaves them after OK.
  static void Radiation(int radiation, int tube, double twoThetaMax) {
    PowderSettings.PowderRadiationMode = radiation;
    PowderSettings.PowderRadiation = tube;
    PowderSettings.PowderTwoThetaMax = twoThetaMax;
    ModelState.ReflectionCountLimit = kMaxReflections;
    ModelState.ReflectionThetaMax = 0.5 * twoThetaMax;
    // Reads the mode and tube stored above, so it has to come after them. The angle limit is kept
    // twice, as 2-theta in the powder settings and as theta for the reflection list: 60 gives 30.
    SetPowderWavelengths();
  }

  static std::string Listing() {
    TempDir out;
    const std::string path = out.File("listing.txt");
    std::FILE* f = std::fopen(path.c_str(), "w");
    // The stream must be closed before the file is read back, or buffered text could be absent
    // from the result.
    WritePowderListing(f);
    std::fclose(f);
    return ReadWholeFile(path);
  }

  // Scales an intensity to the strongest line as 100 and rounds to the nearest integer, so a ratio
  // of 0.584 gives 58. It divides by PowderMaxIntensity, so it needs a calculated pattern whose
  // maximum is not zero.
  static int Relative(const PowderReflection& r, int line) {
    return static_cast<int>(100.0 * r.Intensity[line] / PowderSettings.PowderMaxIntensity + 0.5);
  }

  TempDir dir;
};

TEST_F(PowderTest, TheRadiationAndTubeGiveTheWavelengthsInUse) {
  struct Case {
    int radiation, tube;
    double first, second;
    int count;
    double ratio;
  };
  PowderSettings.PowderXrayWavelength = 1.075;
  PowderSettings.PowderNeutronWavelength = 1.8;
  PowderSettings.PowderBetaIntensity = 0.2;
  // A second wavelength of -1 means that the slot is not checked, because only one line is in use.
  // Modes 0 and 2 weight K-alpha1 twice: (2 * 1.54051 + 1.54433) / 3 = 1.54178. The ratio becomes
  // 0.5 for the alpha doublet and PowderBetaIntensity for mode 2; elsewhere the preset 0.7 has to
  // survive.
  const Case cases[] = {
      {0, 4, (2 * 1.54051 + 1.54433) / 3, -1, 1, 0.7},
      {1, 4, 1.54051, 1.54433, 2, 0.5},
      {2, 4, (2 * 1.54051 + 1.54433) / 3, 1.38102, 2, 0.2},
      {2, 0, (2 * 2.28962 + 2.29351) / 3, -1, 1, 0.2},  // Cr has no K-beta line
      {1, 5, 0.70926, 0.713543, 2, 0.5},
      {3, 4, 1.075, -1, 1, 0.7},
      {4, 4, 1.8, -1, 1, 0.7},
      {9, 4, 9.9, 9.8, 7, 0.7},  // unknown radiation: nothing changes
  };
  for (const Case& c : cases) {
    // Packs both numbers into the failure trace: 24 means radiation 2 with tube 4.
    SCOPED_TRACE(c.radiation * 10 + c.tube);
    // Presets that no valid mode produces, so a value left untouched can be told from one that was
    // set. The unknown mode 9 must return all four unchanged.
    PowderSettings.PowderWavelengths[0] = 9.9;
    PowderSettings.PowderWavelengths[1] = 9.8;
    PowderSettings.PowderWavelengthCount = 7;
    PowderSettings.PowderSecondLineRatio = 0.7;
    PowderSettings.PowderRadiationMode = c.radiation;
    PowderSettings.PowderRadiation = c.tube;
    SetPowderWavelengths();
    EXPECT_DOUBLE_EQ(c.first, PowderSettings.PowderWavelengths[0]);
    // The second test lets the row for the unknown mode through: its count is 7, but its preset
    // 9.8 must still be there.
    if (c.count == 2 || c.second > 9) {
      EXPECT_DOUBLE_EQ(c.second, PowderSettings.PowderWavelengths[1]);
    }
    EXPECT_EQ(c.count, PowderSettings.PowderWavelengthCount);
    EXPECT_DOUBLE_EQ(c.ratio, PowderSettings.PowderSecondLineRatio);
  }
  EXPECT_NEAR(1.54178, (2 * TubeKAlpha1[4] + TubeKAlpha2[4]) / 3, 5e-6);
}

TEST_F(PowderTest, RockSaltMatchesPymatgensPattern) {
  BuildNaCl();
  Radiation(0, 4, 60.0);
  ASSERT_TRUE(CalculatePowderPattern());
  const ExpectedValues expected = ReadExpected();
  // Both sizes are asserted before the loop, because it indexes the two lists in parallel and
  // relies on them having the same order.
  ASSERT_EQ(5u, expected.powder.size());
  ASSERT_EQ(5, ModelState.ReflectionCounts[0]);
  // The structure is centrosymmetric, so each phase is either 0 or pi. Pi is compared as the
  // rounded 3.14159, since EXPECT_DOUBLE_EQ would reject a full-precision value.
  const double phases[5] = {3.14159, 0, 0, 3.14159, 0};
  for (int i = 0; i < 5; ++i) {
    const PowderReflection& r = PowderReflections[0][i];
    const ExpectedLine& e = expected.powder[i];
    SCOPED_TRACE(i);
    // The list's representative of the equivalents may be another than pymatgen's.
    std::array<int, 3> hkl = {std::abs(r.H), std::abs(r.K), std::abs(r.L)};
    // Sorted from large to small without signs, 0 0 2 becomes 2 0 0 and 0 2 2 becomes 2 2 0. This
    // only identifies equivalents because the cell is cubic.
    std::sort(hkl.rbegin(), hkl.rend());
    EXPECT_EQ((std::array<int, 3>{e.h, e.k, e.l}), hkl);
    EXPECT_EQ(e.multiplicity, r.Multiplicity);
    EXPECT_NEAR(e.twoTheta, r.TwoTheta[0], 0.01);
    EXPECT_NEAR(e.intensity, Relative(r, 0), 1.0);
    EXPECT_DOUBLE_EQ(phases[i], r.Phase);
  }
  EXPECT_EQ(100, Relative(PowderReflections[0][1], 0));
  EXPECT_NEAR(17.196, PowderReflections[0][0].StructureFactor, 1e-3);
  // The unit cell and the table are released again.
  EXPECT_EQ(nullptr, UnitCellAtoms);
  EXPECT_EQ(nullptr, ScatteringFactorTable.Entries);
}

TEST_F(PowderTest, TheListingOfOneWavelength) {
  BuildNaCl();
  Radiation(0, 4, 60.0);
  ASSERT_TRUE(CalculatePowderPattern());
  // The first row can be checked by hand: d = 5.6402 / sqrt(3) = 3.2564, sin(theta) = 1.54178 / (2
  // * 3.2564) = 0.2367, so 2-theta = 27.39. The comparison covers the whole text, so column widths
  // and blank lines count too.
  EXPECT_EQ(
      "Old atoms: Rock salt\n"
      "Lambda:  1.54178  Magnif:   1.0  FWHM:  0.200\n"
      "Space grp: Fm-3m  Direct cell:    5.6402    5.6402    5.6402   90.00   90.00   90.00\n"
      "\n"
      " No.    h   k   l      d        |F|    Phi    Mult.  2th.(Ka)  Int.(Ka)\n"
      "\n"
      "   1    1   1   1    3.2564     17.2   3.142    8       27.39        8\n"
      "   2    0   0   2    2.8201     80.2   0.000    6       31.73      100\n"
      "   3    0   2   2    1.9941     64.3   0.000   12       45.48       58\n"
      "   4    1   1   3    1.7006      9.1   3.142   24       53.91        2\n"
      "   5    2   2   2    1.6282     53.7   0.000    8       56.52       17\n",
      Listing());
}

TEST_F(PowderTest, TheListingOfTwoWavelengthsScalesBothByTheFirstLinesMaximum) {
  BuildNaCl();
  // A limit of 33 degrees keeps two reflections, as the third lies near 45.5. The second line has
  // half the strength of the first and shares its scale, so 100 is followed by 50 and not by
  // another 100.
  Radiation(1, 4, 33.0);
  ASSERT_TRUE(CalculatePowderPattern());
  const std::string text = Listing();
  EXPECT_EQ(
      "Old atoms: Rock salt\n"
      "Lambda(1):  1.54051  Lambda(2):  1.54433  Magnif:   1.0  FWHM:  0.200\n"
      "Space grp: Fm-3m  Direct cell:    5.6402    5.6402    5.6402   90.00   90.00   90.00\n"
      "\n"
      " No.    h   k   l      d        |F|    Phi    Mult.  2th.(Ka1)  Int.(Ka1)  2th.(Ka2)  Int.(Ka2)\n"
      "\n"
      "   1    1   1   1    3.2564     17.2   3.142    8       27.36        8       27.43        4\n"
      "   2    0   0   2    2.8201     80.2   0.000    6       31.70      100       31.78       50\n",
      text);
}

TEST_F(PowderTest, KaKbWithATubeWithoutKbetaListsOneWavelength) {
  BuildNaCl();
  Radiation(2, 0, 60.0);  // Cr
  ASSERT_TRUE(CalculatePowderPattern());
  const std::string text = Listing();
  // The mean of the chromium doublet is (2 * 2.28962 + 2.29351) / 3 = 2.29092. With no beta line
  // the listing falls back to the layout for a single wavelength.
  EXPECT_NE(std::string::npos, text.find("Lambda:  2.29092  Magnif"));
  EXPECT_NE(std::string::npos, text.find("2th.(Ka)  Int.(Ka)\n\n"));
  EXPECT_EQ(std::string::npos, text.find("Kb"));
  EXPECT_DOUBLE_EQ(0.0, PowderReflections[0][0].Intensity[1]);
}

TEST_F(PowderTest, NeutronsListTenTimesTheLengthSumWithTheSameIntensities) {
  BuildNaCl();
  PowderSettings.PowderNeutronWavelength = 1.54178;
  Radiation(4, 4, 60.0);
  ASSERT_TRUE(CalculatePowderPattern());
  const ExpectedValues expected = ReadExpected();
  const PowderReflection& r111 = PowderReflections[0][0];
  EXPECT_NEAR(22.692, r111.StructureFactor, 1e-3);  // fm
  // The stored factor is ten times the length sum used for the intensity, so its square is divided
  // by 100: 22.692 becomes 2.2692, squared 5.149. The trailing 8 in the expected value is the
  // multiplicity of 1 1 1.
  const double f2 = r111.StructureFactor * r111.StructureFactor / 100.0;
  const double theta = std::asin(1.54178 / (2 * r111.D)), c = std::cos(2 * theta);
  EXPECT_NEAR(f2 * (1 + c * c) / (std::sin(theta) * std::sin(2 * theta)) * 8, r111.Intensity[0],
              1e-9 * r111.Intensity[0]);
  const std::string text = Listing();
  EXPECT_EQ(0u, text.find("Old atoms: Rock salt\nNeutron - lambda:  1.54178  Magnif:   1.0  FWHM:  0.200\n"));
  EXPECT_NE(std::string::npos, text.find("2th.( )  Int.( )\n\n"));
  EXPECT_NE(std::string::npos, text.find("   1    1   1   1    3.2564     22.7   3.142    8       27.39"));
}

TEST_F(PowderTest, ATwoThetaMaximumOfZeroListsTheHeadersOnly) {
  BuildNaCl(1);
  Radiation(0, 4, 0.0);
  ASSERT_TRUE(CalculatePowderPattern());
  EXPECT_EQ(0, ModelState.ReflectionCounts[1]);
  const std::string text = Listing();
  EXPECT_EQ(0u, text.find("New atoms: Rock salt\n"));
  // The closing header text is 10 characters long, so finding it at size - 10 proves that no
  // reflection row follows. An empty list still counts as a successful calculation.
  EXPECT_EQ(text.size() - 10, text.find("Int.(Ka)\n\n"));
}

TEST_F(PowderTest, ALargeCellStopsAtTheLimitOfReflections) {
  BuildStructure(0, {60, 61, 62, 80, 85, 95}, "P1", {{"C", {0.1, 0.2, 0.3}, {{6, 1.0}}, 6, 1.0}});
  Radiation(0, 4, 60.0);
  seam.ExpectMessage("Limit exceeded for hkls", "Message");
  ASSERT_TRUE(CalculatePowderPattern());
  // Reaching the limit is reported by a message, but the calculation succeeds and keeps the 999
  // reflections found so far. Numbers are printed four wide, which is why 999 has a leading blank
  // below and 1000 would have none.
  EXPECT_EQ(999, ModelState.ReflectionCounts[0]);
  const std::string text = Listing();
  EXPECT_NE(std::string::npos, text.find("\n 999 "));
  EXPECT_EQ(std::string::npos, text.find("\n1000 "));
}

TEST_F(PowderTest, ASecondLineThatCannotReachTheReflectionIsLeftOut) {
  // d(100) = 0.7712: lambda1 / 2d = 0.99877, lambda2 / 2d = 1.00125.
  BuildStructure(0, {0.7712, 0.7712, 0.7712, 90, 90, 90}, "Pm-3m", {{"C", {0, 0, 0}, {{6, 1.0}}, 6, 1.0}});
  Radiation(1, 4, 180.0);
  ASSERT_TRUE(CalculatePowderPattern());
  ASSERT_EQ(1, ModelState.ReflectionCounts[0]);
  const PowderReflection& r = PowderReflections[0][0];
  EXPECT_GT(r.TwoTheta[0], 170.0);
  EXPECT_DOUBLE_EQ(0.0, r.TwoTheta[1]);
  EXPECT_DOUBLE_EQ(0.0, r.Intensity[1]);
  const std::string text = Listing();
  // The row ends right after the first line's intensity, so the columns of the second line are
  // left blank rather than filled with zeros.
  EXPECT_NE(std::string::npos, text.find("      100\n"));
}

TEST_F(PowderTest, AtomsWithoutScatteringFactorsGiveZeroIntensitiesAndOneMessage) {
  BuildStructure(0, {4, 4, 4, 90, 90, 90}, "Pm-3m",
                 {{"X", {0, 0, 0}, {{0, 1.0}}, 6, 1.0}, {"Y", {0.5, 0.5, 0.5}, {{101, 1.0}}, 6, 1.0}});
  Radiation(0, 4, 60.0);
  // Neither type 0 nor type 101 has factors, yet one message, for the first of them, covers the
  // whole run.
  seam.ExpectMessage("No scattering factor for atom type 0", "Message");
  ASSERT_TRUE(CalculatePowderPattern());
  ASSERT_GT(ModelState.ReflectionCounts[0], 3);
  EXPECT_DOUBLE_EQ(0.0, PowderSettings.PowderMaxIntensity);
  const std::string text = Listing();
  // With a maximum of zero there is nothing to scale by, and the row must still print a plain 0.
  // Its angle stays valid: 2 * asin(1.54178 / 8) = 22.22 degrees.
  EXPECT_NE(std::string::npos, text.find("    4.0000      0.0   0.000    6       22.22        0\n")) << text;
}

TEST_F(PowderTest, AnAcentricStructureListsTheArctangentPhase) {
  // Two carbons in P1: phase = atan(B / A) within (-pi/2, pi/2).
  seam.ExpectMessage("Warning: space group does not match axis type", "Message");
  BuildStructure(0, {4, 5, 6, 90, 90, 90}, "P1",
                 {{"C", {0, 0, 0}, {{6, 1.0}}, 6, 1.0}, {"O", {0.1, 0.15, 0.2}, {{8, 1.0}}, 6, 1.0}});
  ModelState.CurrentSet = 0;
  Radiation(0, 4, 40.0);
  ASSERT_TRUE(CalculatePowderPattern());
  bool sawNonZero = false;
  for (int i = 0; i < ModelState.ReflectionCounts[0]; ++i) {
    const double phase = PowderReflections[0][i].Phase;
    EXPECT_LT(std::fabs(phase), 1.5707964);
    sawNonZero = sawNonZero || std::fabs(phase) > 0.01;
  }
  // Without this check a list of zero phases would also pass the bound tested in the loop.
  EXPECT_TRUE(sawNonZero);
}

TEST_F(PowderTest, PrepareRunsTheDialogCalculatesAndWritesTheListing) {
  BuildNaCl();
  PowderSettings.PowderOutputType = 0;
  Radiation(0, 4, 60.0);
  // Cleared so that the 30.0 expected below can only come from PreparePowderPattern(), which
  // halves the 2-theta limit again.
  ModelState.ReflectionThetaMax = 0;
  seam.ExpectDialog(kPowderDialogName, 1);
  EXPECT_EQ(1, PreparePowderPattern(nullptr));
  const std::string text = ReadWholeFile(dir.File("Powder1.kxd"));
  EXPECT_EQ(0u, text.find("Old atoms: Rock salt\n"));
  EXPECT_NE(std::string::npos, text.find("\n   5    2   2   2 "));
  EXPECT_EQ(1000, ModelState.ReflectionCountLimit);
  EXPECT_DOUBLE_EQ(30.0, ModelState.ReflectionThetaMax);

  // A graph writes nothing; a cancelled dialog computes nothing.
  PowderSettings.PowderOutputType = 1;
  seam.ExpectDialog(kPowderDialogName, 1);
  EXPECT_EQ(0, PreparePowderPattern(nullptr));
  // Serves as a marker: a cancelled dialog returns -1 and must leave the count at 0.
  ModelState.ReflectionCounts[0] = 0;
  seam.ExpectDialog(kPowderDialogName, 0);
  EXPECT_EQ(-1, PreparePowderPattern(nullptr));
  EXPECT_EQ(0, ModelState.ReflectionCounts[0]);
}

TEST_F(PowderTest, PrepareStopsWhenTheTableOrTheListingCannotBeOpened) {
  BuildNaCl(0);
  BuildNaCl(1);  // the transformed structure is the current one
  PowderSettings.PowderOutputType = 0;
  Radiation(0, 4, 60.0);
  // Opening a directory for writing fails whatever the user's rights are. The name ends in 2
  // because set 1 is current; set 0 writes Powder1.kxd.
  ASSERT_EQ(0, mkdir(dir.File("Powder2.kxd").c_str(), 0700));  // a folder where the file should go
  seam.ExpectDialog(kPowderDialogName, 1);
  seam.ExpectMessage("File open for write failed", "Message");
  EXPECT_EQ(-1, PreparePowderPattern(nullptr));

  // The earlier run released its table, so the next one has to open the file again and fails. The
  // unit cell must not stay allocated on that path.
  std::remove(dir.File("SCATFAC.DAT").c_str());
  seam.ExpectDialog(kPowderDialogName, 1);
  seam.ExpectMessage("Scattering factor file open failed", "Message");
  EXPECT_EQ(-1, PreparePowderPattern(nullptr));
  EXPECT_EQ(nullptr, UnitCellAtoms);
}

TEST_F(PowderTest, TheOptionsAreStoredOnlyWhenTheChoiceCanBeComputed) {
  BuildNaCl();
  PowderDialogMembers p = LoadPowderMembers();
  EXPECT_EQ(4, p.Tube);
  EXPECT_DOUBLE_EQ(2.0, p.DefaultB);
  EXPECT_DOUBLE_EQ(60.0, p.TwoThetaMax);

  // The transformed structure without atoms: CurrentSet follows the choice,
  // nothing else is stored.
  p.WhichAtoms = 1;
  p.Fwhm = 0.5;
  seam.ExpectMessage("No transformed atoms - cannot do diffraction", "Message");
  EXPECT_EQ(0, StorePowderMembers(p));
  EXPECT_EQ(1, ModelState.CurrentSet);
  EXPECT_DOUBLE_EQ(0.2, PowderSettings.PowderFwhm);

  p.WhichAtoms = 0;
  p.VerticalScale = 0.0;
  p.Radiation = 1;
  EXPECT_EQ(1, StorePowderMembers(p));
  // A vertical scale of 0 is not kept: 0.02 is stored in its place. Storing also refreshes the
  // wavelengths, so the second one is now K-alpha2 of tube 4.
  EXPECT_DOUBLE_EQ(0.02, PowderSettings.PowderVerticalScale);
  EXPECT_DOUBLE_EQ(0.5, PowderSettings.PowderFwhm);
  EXPECT_DOUBLE_EQ(1.54433, PowderSettings.PowderWavelengths[1]);

  // Neutrons at the factory wavelength 0 are refused after the settings are stored.
  p.Radiation = 4;
  seam.ExpectMessage("The wavelength must be greater than 0", "Message");
  EXPECT_EQ(0, StorePowderMembers(p));
  EXPECT_EQ(4, PowderSettings.PowderRadiationMode);

  SetAtomArray(0, {});
  p.Radiation = 0;
  p.Fwhm = 0.3;
  seam.ExpectMessage("No input atoms", "Message");
  EXPECT_EQ(0, StorePowderMembers(p));
  // Unlike the refusal for absent transformed atoms, this one comes after the settings are stored,
  // so the new width is kept although the result is 0.
  EXPECT_DOUBLE_EQ(0.3, PowderSettings.PowderFwhm);
}

}  // namespace
