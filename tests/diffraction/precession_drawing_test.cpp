/*
 * Checks the drawing of a precession photograph: the limiting circle, the grid, the spots and
 * their radii, the blind disc of upper levels, the PostScript output and the text shown for a
 * click. The drawing goes to a port that records its calls, or to an emitter that collects text.
 * Each screen drawing also leaves its scale, centre and steps in PrecessionGeometry[0], and the
 * tests use that record to work out where a reflection must lie. The record, the settings and the
 * reflection cache are global, so a test sets its plane first, draws, and only then reads
 * positions or clicks.
 */
#include "diffraction/precession_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/base/output_settings.h"
#include "diffraction/precession_options.h"
#include "diffraction/scattering_factors.h"
#include "formats/data_file.h"
#include "model/cell_metric.h"
#include "model/unit_cell_atoms.h"
#include "output/postscript_emitter.h"
#include "tests/diffraction/diffraction_support.h"
#include "tests/diffraction/pattern_test_support.h"
#include "tests/support/recording_port.h"

namespace {

using namespace kxtest;

constexpr int kWidth = 500;
constexpr int kHeight = 540;

class PrecessionDrawingTest : public PatternTest {
 protected:
  void SetUp() override {
    PatternTest::SetUp();
    std::snprintf(ModelState.Title, sizeof ModelState.Title, "%s", "Test crystal");
    PrecessionSettings.PrecessionWavelength = 0.7107;
    PrecessionSettings.PrecessionThirdAxis = 2;
    // The cache outlives a single test, so it is emptied here to keep the reflections of an
    // earlier structure out of this one.
    ClearPrecessionCache();
  }

  static void Plane(int horizontal, int other, int level) {
    PrecessionSettings.PrecessionHorizontalAxis = horizontal;
    PrecessionSettings.PrecessionOtherAxis = other;
    // The level axis is the one not used by the plane, so it has to follow every change of the
    // other two: axes 0 and 2 leave axis 1.
    PrecessionSettings.PrecessionThirdAxis = LevelAxisOf(horizontal, other);
    PrecessionSettings.PrecessionLevel = level;
  }

  // Draws once to a screen port of fixed size and hands back the recorded calls. A caller that
  // expects the drawing to fail passes 0.
  static RecordingPort Draw(int expected = 1) {
    RecordingPort port;
    EXPECT_EQ(expected, DrawPrecessionPattern(&port, nullptr, kWidth, kHeight, 0, 72.0, 0));
    return port;
  }

  static std::string DrawPostScript() {
    std::string text;
    PostScriptEmitter emitter(&text, OutputSettings);
    OutputSettings.OutputPath = 2;
    OutputSettings.EpsPortrait = 1;
    EXPECT_EQ(1, DrawPrecessionPattern(nullptr, &emitter, kWidth, kHeight, 1, 72.0, 0));
    // Set back to the screen path, so that a later Draw() records its geometry again.
    OutputSettings.OutputPath = 0;
    return text;
  }

  // A spot: the centre and radius of a painted oval (px-n, py-n, px+n+1, py+n+1).
  struct Oval {
    int x, y, n;
    // The radius is part of the order, so looking up an oval in a set demands equal size as well
    // as equal position.
    bool operator<(const Oval& o) const { return std::tie(x, y, n) < std::tie(o.x, o.y, o.n); }
  };
  // Recovers centre and radius from the corners. Painted ovals are 2n + 1 wide: corners 97 and 104
  // give n = (104 - 97 - 1) / 2 = 3 and a centre of 97 + 3 = 100.
  static std::vector<Oval> Spots(const RecordingPort& port, const char* op = "paintoval") {
    std::vector<Oval> out;
    for (const PortCall& c : port.Calls(op)) out.push_back({c.a + (c.c - c.a - 1) / 2, c.b + (c.d - c.b - 1) / 2, (c.c - c.a - 1) / 2});
    return out;
  }

  // The screen point of indices p, q of the plane, from the stored geometry.
  static std::pair<int, int> Point(int p, int q) {
    const PrecessionGeometryRecord& g = PrecessionGeometry[0];
    const double x = p * g.HorizontalStep + q * g.OtherAcross;
    const double y = q * g.OtherUp;
    // Rounds halves away from zero, and the offset is rounded before the centre is added. Opposite
    // indices therefore land at exactly mirrored points: 12.5 gives 13 and -12.5 gives -13. The
    // vertical offset is subtracted because screen y grows downwards.
    auto rnd = [](double v) { return static_cast<int>(v >= 0 ? v + 0.5 : v - 0.5); };
    return {g.CentreX + rnd(g.Scale * x), g.CentreY - rnd(g.Scale * y)};
  }

  static double Gemmi(const std::string& structure, int h, int k, int l) {
    for (const ExpectedF& e : ReadExpected().factors) {
      if (e.structure == structure && e.radiation == 'x' && e.h == h && e.k == k && e.l == l) return e.f;
    }
    // A reflection absent from the reference list fails the test at once, so the 0.0 returned here
    // cannot pass for a real structure factor.
    ADD_FAILURE() << "no gemmi value for " << structure << " " << h << k << l;
    return 0.0;
  }
};

TEST_F(PrecessionDrawingTest, TheRecordedCircleAtLevelZero) {
  BuildNaCl();
  Draw();
  const PrecessionGeometryRecord& g = PrecessionGeometry[0];
  EXPECT_NEAR(1.4071, std::sqrt(g.RadiusSquared), 5e-5);  // 2 sin 30 / 0.7107
  // Fit in window: the circle touches the nearer pair of edges (the sides).
  const int m = 7, L = 12;
  // T0 is 36 + 6 + 7 = 49, the space kept above the circle. That leaves 540 - 7 - 49 = 484 units
  // in height and 500 - 14 = 486 in width. The smaller value gives a radius of 242 around the
  // centre 250, 291.
  const int T0 = 3 * L + L / 2 + m;
  const double available = std::min(kHeight - m - T0, kWidth - m - m);
  EXPECT_NEAR(available / 2.0, g.Scale * std::sqrt(g.RadiusSquared), 1e-9);
  EXPECT_EQ((kWidth - 2 * m) / 2 + m, g.CentreX);
  EXPECT_EQ((kHeight - m - T0) / 2 + T0, g.CentreY);
  EXPECT_NEAR(1.0, g.TwoSinMu, 1e-6);
  // At level zero u equals sin(mu), so the difference of their squares vanishes.
  EXPECT_NEAR(0.0, g.SinMu2MinusU2, 1e-12);

  PrecessionSettings.PrecessionFitInWindow = 0;
  PrecessionSettings.PrecessionFixedFactor = 1.0;
  PrecessionSettings.PrecessionFilmDistance = 60.0;
  Draw();
  // With a fixed factor the scale follows the film distance instead of the window: 60 mm at 72
  // units per inch is about 170.08 units, times the wavelength.
  EXPECT_NEAR(170.0784 * 0.7107, PrecessionGeometry[0].Scale, 1e-3);
}

TEST_F(PrecessionDrawingTest, IntersectLineCircleTable) {
  // In the rows with two roots the first point is the one with the smaller x, or the smaller y on
  // a steep line. A tangent returns its single point in the second pair, so the zeros given for
  // the first pair are not checked. Two end points that almost coincide define no line and give no
  // roots.
  struct Case {
    const char* name;
    double x1, y1, x2, y2;
    int roots;
    double ax, ay, bx, by;
  } cases[] = {
      {"flat through the centre", -2, 0, 2, 0, 2, -1, 0, 1, 0},
      {"steep through the centre", 0, -3, 0, 3, 2, 0, -1, 0, 1},
      {"steep chord", 0.6, -5, 0.6, 5, 2, 0.6, -0.8, 0.6, 0.8},
      {"flat chord", -5, 0.6, 5, 0.6, 2, -0.8, 0.6, 0.8, 0.6},
      {"tangent", -3, 1, 3, 1, 1, 0, 0, 0, 1},
      {"missing", -3, 1.5, 3, 1.5, 0, 0, 0, 0, 0},
      {"degenerate", 0.3, 0.3, 0.3002, 0.3001, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts from values that match no expected coordinate, so an output that was never written
    // shows up as a failure.
    double ax = 9, ay = 9, bx = 9, by = 9;
    EXPECT_EQ(c.roots, IntersectLineCircle(1.0, c.x1, c.y1, c.x2, c.y2, &ax, &ay, &bx, &by));
    if (c.roots == 2) {
      EXPECT_NEAR(c.ax, ax, 1e-12);
      EXPECT_NEAR(c.ay, ay, 1e-12);
    }
    if (c.roots >= 1) {
      EXPECT_NEAR(c.bx, bx, 1e-12);
      EXPECT_NEAR(c.by, by, 1e-12);
    }
  }
}

TEST_F(PrecessionDrawingTest, AnUpperLevelHasItsBlindDisc) {
  BuildMixed();  // primitive cubic, a 2.95: 1 0 1 lies in the blind disc of level 1
  Plane(0, 1, 1);
  PrecessionSettings.PrecessionShowGrid = 0;
  const RecordingPort on = Draw();
  // Copied by value, because the second drawing below overwrites the global record.
  const PrecessionGeometryRecord g = PrecessionGeometry[0];
  // rho_in = u - sin mu, with t = cos mu - zeta and u = sqrt(1 - t^2).
  const double zeta = 0.7107 / 2.95;
  const double t = std::cos(3.14159265358979 / 6) - zeta;
  const double rhoIn = std::sqrt(1 - t * t) - 0.5;
  const int e = static_cast<int>(rhoIn * g.Scale / 0.7107 + 0.5);
  ASSERT_GT(e, 5);
  const auto erased = on.Calls("eraseoval");
  ASSERT_FALSE(erased.empty());
  EXPECT_EQ(g.CentreX - e, erased[0].a);
  EXPECT_EQ(g.CentreY - e, erased[0].b);
  EXPECT_EQ(g.CentreX + e, erased[0].c);
  auto inside = [&](const std::vector<Oval>& spots) {
    int n = 0;
    for (const Oval& s : spots) {
      // One unit less than the disc radius, so rounding of a spot on the rim cannot change the
      // count.
      if (std::hypot(s.x - g.CentreX, s.y - g.CentreY) < e - 1) ++n;
    }
    return n;
  };
  EXPECT_EQ(0, inside(Spots(on)));
  EXPECT_FALSE(Spots(on).empty());

  // The blind disc belongs to the Lorentz-polarisation correction; with it switched off nothing is
  // erased and the inner spots are drawn.
  PrecessionSettings.PrecessionLorentzPolarization = 0;
  const RecordingPort off = Draw();
  EXPECT_TRUE(off.Calls("eraseoval").empty());
  EXPECT_EQ(5, inside(Spots(off)));  // 0 0 1, 1 0 1, 0 1 1 and their mates
}

TEST_F(PrecessionDrawingTest, ASpotWhoseLorentzTermIsOutOfRangeIsDrawnOpen) {
  // A long axis puts 1 0 0 close to the origin: D = rho sin(mu) sin(phi) < 0.02.
  BuildStructure(0, {120.0, 6.0, 6.0, 90, 90, 90}, "Pmmm", {{"Pb", {0, 0, 0}, {{82, 1.0}}, 6, 1.0}});
  PrecessionSettings.PrecessionShowGrid = 0;
  PrecessionSettings.PrecessionIntensityFactor = 5.0;
  const RecordingPort port = Draw();
  const auto [px, py] = Point(1, 0);
  bool found = false;
  for (const Oval& o : Spots(port, "frameoval")) {
    if (o.x == px && o.y == py) {
      found = true;
      // |F| K x 2.0 x polarisation; the one atom's |F| is F(000) at this d nearly.
      const PrecessionGeometryRecord& g = PrecessionGeometry[0];
      // K turns |F| into a radius: half the intensity factor times the scale, divided by F(000)
      // and multiplied by the shortest reciprocal axis. The 82 cancels in the next line, leaving
      // Scale / 24, about 7 units for a scale near 172.
      const double K = 0.5 * 5.0 * g.Scale / 82.0 * (1.0 / 120.0);
      EXPECT_NEAR(82.0 * K * 2.0, o.n, 1.5);
    }
  }
  EXPECT_TRUE(found);
  // The open circle replaces the filled spot; both at one point would be wrong.
  for (const Oval& o : Spots(port)) EXPECT_FALSE(o.x == px && o.y == py);
}

TEST_F(PrecessionDrawingTest, AbsentPositionsOfAnICentredCellCarryOpenCirclesOfRadiusM) {
  BuildTungsten();
  PrecessionSettings.PrecessionShowExtinctions = 1;
  PrecessionSettings.PrecessionShowGrid = 0;
  // With the correction on, spots whose Lorentz term is out of range would be framed too, and the
  // check that every framed oval has radius M would fail.
  PrecessionSettings.PrecessionLorentzPolarization = 0;
  const RecordingPort port = Draw();
  const PrecessionGeometryRecord& g = PrecessionGeometry[0];
  const int M = static_cast<int>(1 / 3.1652 * g.Scale * 0.2 + 0.5);
  ASSERT_GT(M, 1);
  std::set<std::pair<int, int>> open, painted;
  for (const PortCall& c : port.Calls("frameoval")) {
    EXPECT_EQ(2 * M, c.c - c.a);  // exactly radius M
    // Framed markers are 2M wide, without the extra unit of painted spots, so their centre is
    // simply the mean of the corners.
    open.insert({(c.a + c.c) / 2, (c.b + c.d) / 2});
  }
  for (const Oval& o : Spots(port)) painted.insert({o.x, o.y});
  // The marker at the origin, nothing painted there.
  EXPECT_EQ(1u, open.count({g.CentreX, g.CentreY}));
  EXPECT_EQ(0u, painted.count({g.CentreX, g.CentreY}));
  int odd = 0, even = 0;
  for (int p = -4; p <= 4; ++p) {
    for (int q = -4; q <= 4; ++q) {
      if (p == 0 && q == 0) continue;
      const double r2 = (p * p + q * q) / (3.1652 * 3.1652);
      // Positions close to the limiting circle are skipped, since rounding could decide whether
      // they are drawn.
      if (r2 > g.RadiusSquared * 0.98) continue;
      const auto point = Point(p, q);
      // I-centring extinguishes reflections with an odd h + k + l, and l is 0 in this plane. So 1
      // 0 0 must carry a marker and 1 1 0 a spot.
      if ((p + q) % 2 != 0) {
        ++odd;
        EXPECT_EQ(1u, open.count(point)) << p << " " << q;
        EXPECT_EQ(0u, painted.count(point)) << p << " " << q;
      } else {
        ++even;
        EXPECT_EQ(1u, painted.count(point)) << p << " " << q;
      }
    }
  }
  // Makes sure that the loop really met enough positions of both kinds and did not pass on an
  // empty circle.
  EXPECT_GT(odd, 8);
  EXPECT_GT(even, 8);
}

TEST_F(PrecessionDrawingTest, SpotRadiiFollowGemmisStructureFactors) {
  struct Case {
    const char* name;
    int horizontal, other;
    std::vector<std::array<int, 3>> hkl;
  } cases[] = {
      {"tungsten", 0, 1, {{1, 1, 0}, {2, 0, 0}, {2, 2, 0}, {3, 1, 0}}},
      {"mono", 0, 2, {{2, 0, 0}, {1, 0, -2}, {0, 0, 2}, {-2, 0, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (std::string(c.name) == "tungsten") BuildTungsten(); else BuildMono();
    ClearPrecessionCache();
    Plane(c.horizontal, c.other, 0);
    PrecessionSettings.PrecessionLorentzPolarization = 0;
    PrecessionSettings.PrecessionShowGrid = 0;
    PrecessionSettings.PrecessionIntensityFactor = 4.0;
    const RecordingPort port = Draw();
    const PrecessionGeometryRecord& g = PrecessionGeometry[0];
    // Fills the reciprocal axes that K reads from Structures[0], so it has to run first.
    ReciprocalCell();
    const double* rc = Structures[0].ReciprocalCell;
    const double K = 0.5 * 4.0 * g.Scale / Gemmi(c.name, 0, 0, 0) * std::min({rc[0], rc[1], rc[2]});
    std::map<std::pair<int, int>, int> radius;
    for (const Oval& o : Spots(port)) radius[{o.x, o.y}] = o.n;
    for (const auto& hkl : c.hkl) {
      // The entries of hkl are picked by axis number, so with axes 0 and 2 the reflection 1 0 -2
      // gives p = 1 and q = -2.
      const int p = hkl[c.horizontal], q = hkl[c.other];
      const auto found = radius.find(Point(p, q));
      ASSERT_NE(radius.end(), found) << hkl[0] << hkl[1] << hkl[2];
      // Drawn radii are whole units, hence the tolerance of 1.
      EXPECT_NEAR(Gemmi(c.name, hkl[0], hkl[1], hkl[2]) * K, found->second, 1.0) << hkl[0] << hkl[1] << hkl[2];
    }
  }
}

TEST_F(PrecessionDrawingTest, AnObliquePlaneOfACentrosymmetricStructureIsSymmetric) {
  BuildMono();
  Plane(0, 2, 0);  // a*, c*: kappa = beta*
  const RecordingPort port = Draw();
  const PrecessionGeometryRecord& g = PrecessionGeometry[0];
  EXPECT_GT(std::abs(g.OtherAcross), 0.01);  // oblique
  const std::vector<Oval> spots = Spots(port);
  ASSERT_GT(spots.size(), 20u);
  std::set<Oval> all(spots.begin(), spots.end());
  for (const Oval& s : spots) {
    // Inversion symmetry makes |F| equal for h k l and -h -k -l, so each spot needs a partner of
    // the same radius opposite the centre.
    EXPECT_EQ(1u, all.count({2 * g.CentreX - s.x, 2 * g.CentreY - s.y, s.n})) << s.x << " " << s.y;
  }
  // The grid chords too: each has its mirror.
  std::set<std::vector<int>> chords;
  for (const auto& line : port.Polylines()) chords.insert({line[0].x, line[0].y, line[1].x, line[1].y});
  ASSERT_GT(chords.size(), 10u);
  for (const auto& c : chords) {
    const std::vector<int> mirror{2 * g.CentreX - c[2], 2 * g.CentreY - c[3], 2 * g.CentreX - c[0], 2 * g.CentreY - c[1]};
    // The mirrored chord may have been drawn from either end, so both orders of its end points are
    // accepted.
    const std::vector<int> mirror2{mirror[2], mirror[3], mirror[0], mirror[1]};
    EXPECT_TRUE(chords.count(mirror) + chords.count(mirror2) > 0);
  }
}

TEST_F(PrecessionDrawingTest, BlackAndWhitePostScriptDashesTheGrid) {
  BuildNaCl();
  OutputSettings.EpsBlackAndWhite = 1;
  std::string text = DrawPostScript();
  EXPECT_NE(std::string::npos, text.find("\n[6] 0 setdash\n"));
  EXPECT_EQ(std::string::npos, text.find(" q\n"));  // no colour
  // The y axis is flipped just around the text, so that the letters stand upright, and then
  // flipped back.
  EXPECT_NE(std::string::npos, text.find("1 -1 scale (Test crystal) show 1 -1 scale "));
  OutputSettings.EpsBlackAndWhite = 0;
  text = DrawPostScript();
  EXPECT_EQ(std::string::npos, text.find("[6] 0 setdash"));
  EXPECT_NE(std::string::npos, text.find(" 1.000 0.000 0.000 q"));
  EXPECT_NE(std::string::npos, text.find(" a\nf\n"));
}

TEST_F(PrecessionDrawingTest, SettingsThatGiveNoPhotographDrawTheTextsOnly) {
  struct Case {
    const char* name;
    int level;
    double angle;
  } cases[] = {{"level 100", 100, 30.0}, {"mu 0", 0, 0.0}, {"mu 90", 1, 90.0}, {"mu -5", 0, -5.0}};
  BuildNaCl();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PrecessionSettings.PrecessionLevel = c.level;
    PrecessionSettings.PrecessionAngle = c.angle;
    const RecordingPort port = Draw();
    EXPECT_TRUE(port.Polylines().empty());
    EXPECT_TRUE(Spots(port).empty());
    EXPECT_TRUE(port.Calls("frameoval").empty());
    EXPECT_EQ(3u, port.Calls("text").size());
    // A scale of 0 is how the record says that there is no picture; the three lines of text still
    // appear.
    EXPECT_EQ(0.0, PrecessionGeometry[0].Scale);
    const std::string ps = DrawPostScript();
    EXPECT_EQ(std::string::npos, ps.find("nan"));
    EXPECT_EQ(std::string::npos, ps.find(" a\n"));
  }
}

// The same settings read from a data file, where the dialog's checks never ran.
TEST_F(PrecessionDrawingTest, SettingsFromADataFileThatGiveNoPhotographDrawTheTextsOnly) {
  BuildNaCl();
  for (auto [level, angle] : {std::pair<int, double>{100, 30.0}, {0, 0.0}, {2, 90.0}}) {
    SCOPED_TRACE(level);
    PrecessionSettings.PrecessionLevel = level;
    PrecessionSettings.PrecessionAngle = angle;
    const std::string path = dir.File("precession.kxo");
    std::FILE* out = std::fopen(path.c_str(), "w");
    ASSERT_TRUE(WriteDataFileTo(out));
    std::fclose(out);
    // Set to harmless values before reading, so the checks after rdfile() prove that level and
    // angle came out of the file.
    PrecessionSettings.PrecessionLevel = 0;
    PrecessionSettings.PrecessionAngle = 30.0;
    ASSERT_EQ(1, rdfile(path.c_str()));
    ASSERT_EQ(level, PrecessionSettings.PrecessionLevel);
    ASSERT_EQ(angle, PrecessionSettings.PrecessionAngle);
    ModelState.CurrentSet = 0;
    const RecordingPort port = Draw();
    EXPECT_TRUE(port.Polylines().empty());
    EXPECT_TRUE(Spots(port).empty());
    EXPECT_EQ(3u, port.Calls("text").size());
    EXPECT_EQ(std::string::npos, DrawPostScript().find("nan"));
  }
}

TEST_F(PrecessionDrawingTest, AZeroFZeroDrawsNoSpots) {
  // An occupancy of 0 makes F(000) zero. Radii are divided by F(000), so no spot can be sized, but
  // the grid does not depend on it.
  BuildStructure(0, {5, 5, 5, 90, 90, 90}, "Pm-3m", {{"X", {0, 0, 0}, {{11, 0.0}}, 6, 1.0}});
  const RecordingPort port = Draw();
  EXPECT_TRUE(Spots(port).empty());
  EXPECT_FALSE(port.Polylines().empty());  // the grid is there
}

TEST_F(PrecessionDrawingTest, ARepaintUsesTheCacheUntilSomethingChanges) {
  BuildNaCl();
  const std::vector<Oval> first = Spots(Draw());
  ASSERT_FALSE(first.empty());
  // With the table gone, a second drawing can only succeed from the cached reflections. The click
  // text below relies on the cache as well.
  std::remove(dir.File("SCATFAC.DAT").c_str());
  // The file is not needed for a repaint, nor for another plane's spots already known.
  EXPECT_EQ(first.size(), Spots(Draw()).size());
  const std::string before = PrecessionReflectionText(0, Point(2, 0).first, Point(2, 0).second);
  EXPECT_NE("", before);
  // Another default B changes |F|: the table must be read again.
  PatternSettings.DefaultTemperatureFactor = 3.0;
  seam.ExpectMessage("Scattering factor file open failed", "Message");
  // A failed table read returns 0 before anything is drawn, so the port stays empty rather than
  // holding half a picture.
  const RecordingPort nothing = Draw(0);
  EXPECT_TRUE(nothing.calls.empty());
}

TEST_F(PrecessionDrawingTest, AnOutputKeepsTheScreensGeometry) {
  BuildNaCl();
  Draw();
  const PrecessionGeometryRecord screen = PrecessionGeometry[0];
  OutputSettings.OutputPath = 1;
  RecordingPort port;
  // The output has another size and resolution. If it replaced the record, later clicks in the
  // window would be converted with the wrong scale and centre.
  EXPECT_EQ(1, DrawPrecessionPattern(&port, nullptr, 3000, 2000, 1, 300.0, 0));
  EXPECT_EQ(screen.Scale, PrecessionGeometry[0].Scale);
  EXPECT_EQ(screen.CentreX, PrecessionGeometry[0].CentreX);
  // The record keeps its reciprocal cosines.
  EXPECT_NEAR(0.0, Structures[0].ReciprocalCell[5], 1e-6);
}

// ------------------------------------------------------------ Clicks

TEST_F(PrecessionDrawingTest, ClicksReadTheReflectionUnderThePointer) {
  BuildNaCl();
  EXPECT_EQ("", PrecessionReflectionText(0, 100, 100));  // before the first drawing
  Draw();
  const PrecessionGeometryRecord& g = PrecessionGeometry[0];
  // One lattice step is about 30 units here. The accepted offset of 4 and 3 units is 0.16 of a
  // step and the refused one of 9 units about 0.3, so the catch radius lies in between. The origin
  // has no reflection to report.
  const double cell = 1.0 / 5.6402 * g.Scale;  // units per lattice step
  const auto [x20, y20] = Point(2, 0);
  const auto [x22, y22] = Point(2, 2);
  struct Case {
    const char* name;
    int x, y;
    const char* start;  // "" for nothing
  } cases[] = {
      {"on 2 0", x20, y20, "Indices: 2  0  0 \nd-spacing:  2.820100 \n|F|:  "},
      {"0.15 away", x20 + static_cast<int>(0.15 * cell), y20 - static_cast<int>(0.1 * cell), "Indices: 2  0  0 "},
      {"on 2 2", x22, y22, "Indices: 2  2  0 "},
      {"0.3 away", x20 + static_cast<int>(0.3 * cell + 0.5), y20, ""},
      {"origin", g.CentreX, g.CentreY, ""},
      {"outside", g.CentreX + static_cast<int>(std::sqrt(g.RadiusSquared) * g.Scale) + 3, g.CentreY, ""},
  };
  for (const Case& c : cases) {
    const std::string text = PrecessionReflectionText(0, c.x, c.y);
    if (*c.start == 0) {
      EXPECT_EQ("", text) << c.name;
    } else {
      EXPECT_EQ(0u, text.find(c.start)) << c.name << ": " << text;
    }
  }
}

TEST_F(PrecessionDrawingTest, TheBoxOfASpotAndOfAnAbsentPosition) {
  BuildMono();
  Plane(0, 1, 0);
  PrecessionSettings.PrecessionLorentzPolarization = 0;
  Draw();
  double h, k, l, d, f, intensity, lp;
  // Clicks on the spot and parses all seven values into the variables above, so each check refers
  // to the latest read().
  auto read = [&](int p, int q) {
    const auto [x, y] = Point(p, q);
    const std::string text = PrecessionReflectionText(0, x, y);
    EXPECT_EQ(7, std::sscanf(text.c_str(), "Indices: %lf %lf %lf \nd-spacing: %lf \n|F|: %lf \nInt: %lf \nLp: %lf",
                             &h, &k, &l, &d, &f, &intensity, &lp)) << text;
    return text;
  };
  const std::string text = read(2, 1);
  EXPECT_EQ(0u, text.find("Indices: 2  1  0 \nd-spacing:  ")) << text;
  EXPECT_NE(std::string::npos, text.find("\nLp:  1.000000"));
  EXPECT_NEAR(Gemmi("mono", 2, 1, 0), f, 1e-3);
  // With the factor at 1 the intensity equals |F| itself, not its square.
  EXPECT_EQ(f, intensity);
  read(0, 1);  // 0 1 0: absent by the 2_1 screw
  EXPECT_NEAR(0.0, f, 1e-6);

  // With the Lorentz-polarisation factor: not capped in the box.
  PrecessionSettings.PrecessionLorentzPolarization = 1;
  Draw();
  read(1, 0);
  const PrecessionGeometryRecord& g = PrecessionGeometry[0];
  const double rho = 0.7107 * g.HorizontalStep;
  // D = rho sin(mu) sin(phi) with sin(mu) = 0.5. The divisor 1.0 is 2 sin(mu), which makes the
  // root equal to sin(phi) at level zero.
  const double D = rho * 0.5 * std::sqrt(1 - std::pow(rho / 1.0, 2));
  const double x = 0.7107 / (2 * d);
  // Since x is sin(theta), 1 - 2x^2 is cos(2 theta), and the second part is the polarisation
  // factor (1 + cos^2(2 theta)) / 2.
  EXPECT_NEAR(0.2 / D * ((1 - 2 * x * x) * (1 - 2 * x * x) + 1) * 0.5, lp, 1e-5);
  EXPECT_GT(lp, 1.0);
  EXPECT_NEAR(lp * f, intensity, 1e-5);
}

}  // namespace
