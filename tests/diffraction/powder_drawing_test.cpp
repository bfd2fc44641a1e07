/*
 * Draws powder patterns onto a port that records its calls, or into PostScript text, and measures
 * the result. The reflections are either calculated for rock salt or written by hand into the list
 * of set 0. A drawing reads the global settings and, on the screen path, leaves the plot's
 * geometry behind, from which the expectations turn degrees and intensities into positions.
 * Settings therefore have to be changed before a drawing and the geometry read after it. Since y
 * grows downwards, a height is the baseline's y less that of the point.
 */
#include "diffraction/powder_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/base/output_settings.h"
#include "diffraction/powder_pattern.h"
#include "diffraction/scattering_factors.h"
#include "model/reflections.h"
#include "model/unit_cell_atoms.h"
#include "output/postscript_emitter.h"
#include "tests/diffraction/diffraction_support.h"
#include "tests/diffraction/pattern_test_support.h"
#include "tests/support/recording_port.h"

namespace {

using namespace kxtest;

// With the origin at 32 on both sides, this width leaves 536 units for the plot, or 8.93 per
// degree over 0 to 60 degrees.
constexpr int kWidth = 600;
constexpr int kHeight = 400;

// A reflection for Lines. The indices default to 1 0 0 for tests that do not look at labels.
struct Line {
  double twoTheta;
  double intensity;
  int h = 1, k = 0, l = 0;
};

class PowderDrawingTest : public PatternTest {
 protected:
  void SetUp() override {
    PatternTest::SetUp();
    std::snprintf(ModelState.Title, sizeof ModelState.Title, "%s", "Rock salt");
  }

  // The rock-salt pattern with the factory settings.
  static void RockSalt() {
    CalculateRockSaltPowder();
    // Guards the tests against passing on a nearly empty list.
    ASSERT_GT(ModelState.ReflectionCounts[0], 3);
  }

  // A reflection list of set 0 made by hand, first wavelength only.
  static void Lines(const std::vector<Line>& lines) {
    ModelState.CurrentSet = 0;
    ModelState.ReflectionCounts[0] = static_cast<int>(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
      PowderReflection& r = PowderReflections[0][i];
      // Clearing the whole record sets the second wavelength's angle and intensity to zero. A test
      // with two wavelengths must therefore fill those in after calling Lines.
      r = PowderReflection{};
      r.TwoTheta[0] = lines[i].twoTheta;
      r.Intensity[0] = lines[i].intensity;
      r.H = lines[i].h;
      r.K = lines[i].k;
      r.L = lines[i].l;
    }
  }

  // One screen drawing at 72 dpi, where a point of font size is one unit. It goes to the port
  // alone, as no emitter is passed.
  static RecordingPort Draw(int width = kWidth, int height = kHeight) {
    RecordingPort port;
    EXPECT_EQ(1, DrawPowderPattern(&port, nullptr, width, height, 0, 72.0, 0));
    return port;
  }

  // The PostScript of one drawing.
  static std::string DrawPostScript(int width, int height) {
    std::string text;
    PostScriptEmitter emitter(&text, OutputSettings);
    OutputSettings.OutputPath = 2;
    EXPECT_EQ(1, DrawPowderPattern(nullptr, &emitter, width, height, 1, 72.0, 0));
    return text;
  }

  // The longest polyline: the curve.
  static std::vector<PortPoint> Curve(const RecordingPort& port) {
    std::vector<PortPoint> best;
    for (const auto& line : port.Polylines()) {
      if (line.size() > best.size()) best = line;
    }
    return best;
  }

  // Vertical two-point segments that start at y.
  static std::vector<std::vector<PortPoint>> SegmentsFrom(const RecordingPort& port, int y) {
    std::vector<std::vector<PortPoint>> out;
    for (const auto& line : port.Polylines()) {
      if (line.size() == 2 && line[0].y == y && line[0].x == line[1].x) out.push_back(line);
    }
    return out;
  }

  // Refers to the live record, which the next screen drawing overwrites; a test that compares two
  // drawings has to take a copy.
  static const PowderPlotGeometryRecord& Geometry() { return PowderPlotGeometry[0]; }
};

TEST_F(PowderDrawingTest, RockSaltWithTheFactorySettings) {
  RockSalt();
  const RecordingPort port = Draw();
  const PowderPlotGeometryRecord& g = Geometry();
  EXPECT_EQ(32, g.OriginX);  // 0.3 inch + 10 at 72 dpi
  EXPECT_DOUBLE_EQ((kWidth - 64) / 60.0, g.DotsPerDegree);
  // One point per 0.1 degree with both ends included: 60 / 0.1 + 1 = 601.
  EXPECT_EQ(601u, Curve(port).size());

  // The frame's top line is at F - C, its bottom at yb + C (C = 14).
  const int frameTop = 14 + 2 * 6 + 3 * 12 - 14;
  const int frameBottom = g.BaselineY + 14;
  // One tick per degree from 0 to 60, both ends included.
  EXPECT_EQ(61u, SegmentsFrom(port, frameTop).size());
  EXPECT_EQ(61u, SegmentsFrom(port, frameBottom).size());
  // Long ticks every ten degrees, short ones between.
  const auto top = SegmentsFrom(port, frameTop);
  EXPECT_EQ(frameTop + 7, top[0][1].y);
  EXPECT_EQ(frameTop + 3, top[1][1].y);

  std::vector<std::string> labels;
  for (const PortCall& call : port.Calls("text")) {
    // Among the plain texts just the axis labels begin with a digit. The index labels do too, but
    // they arrive as "rotated" calls.
    if (!call.text.empty() && std::isdigit(static_cast<unsigned char>(call.text[0]))) labels.push_back(call.text);
  }
  EXPECT_EQ((std::vector<std::string>{"0", "10", "20", "30", "40", "50", "60"}), labels);

  // The three texts.
  const auto texts = port.Calls("text");
  // Checked first because the unsigned subtractions below would wrap around with fewer than three
  // texts.
  ASSERT_GE(texts.size(), 3u);
  EXPECT_EQ("Rock salt", texts[texts.size() - 3].text);
  EXPECT_EQ("Lambda:  1.54178  Magnif:   1.0  FWHM:  0.200", texts[texts.size() - 2].text);
  EXPECT_EQ("Space grp: Fm-3m  Direct cell:    5.6402    5.6402    5.6402   90.00   90.00   90.00",
            texts.back().text);
  // An index label for each line, turned.
  EXPECT_EQ(ModelState.ReflectionCounts[0], static_cast<int>(port.Calls("rotated").size()));
  EXPECT_EQ("1 1 1", port.Calls("rotated")[0].text);
}

// Width at half height of the curve's highest point, in degrees: point i of
// the curve is at 2-theta 0.1 i, and the crossings are found between points.
double MeasuredFwhm(const std::vector<PortPoint>& curve, int baseline) {
  std::vector<double> h;
  // Turns y positions into heights above the baseline.
  for (const PortPoint& p : curve) h.push_back(baseline - p.y);
  const size_t peak = std::max_element(h.begin(), h.end()) - h.begin();
  const double half = h[peak] / 2.0;
  // Walks from the peak in direction step to the last point that is still at least half as high,
  // then interpolates to the next. With heights 60 and 40 around a half of 50, t is 0.5 and the
  // crossing lies midway between them. The curve must fall below half on both sides, because the
  // walk does not test for the ends.
  auto crossing = [&](int step) {
    size_t i = peak;
    while (h[i + step] >= half) i += step;
    // The divisor cannot be zero: h[i] is at least half and its neighbour is below half.
    const double t = (h[i] - half) / (h[i] - h[i + step]);
    return 0.1 * (static_cast<double>(i) + t * step);
  };
  return crossing(1) - crossing(-1);
}

TEST_F(PowderDrawingTest, ALinesCurveIsAsWideAtHalfHeightAsTheFwhm) {
  // From a width of two curve steps to one of twenty; the tolerance of 0.1 is one step.
  for (double fwhm : {0.2, 0.5, 1.0, 2.0}) {
    SCOPED_TRACE(fwhm);
    PowderSettings.PowderFwhm = fwhm;
    Lines({{30.0, 100.0}});
    const RecordingPort port = Draw();
    const std::vector<PortPoint> curve = Curve(port);
    ASSERT_EQ(601u, curve.size());
    EXPECT_NEAR(fwhm, MeasuredFwhm(curve, Geometry().BaselineY), 0.1);
    // The peak reaches the full-scale height.
    int highest = curve[0].y;
    for (const PortPoint& p : curve) highest = std::min(highest, p.y);
    // The tallest point of the profile defines the full scale, so a lone line reaches it whatever
    // its width.
    EXPECT_EQ(Geometry().BaselineY - static_cast<int>(Geometry().FullScaleHeight + 0.5), highest);
  }
}

TEST_F(PowderDrawingTest, AScaleOfTwoClipsAtHalfTheProfileMaximum) {
  PowderSettings.PowderFwhm = 1.0;
  // Doubled, the line of 100 passes the full scale and is cut, while the line of 30 grows to 60
  // and is not.
  Lines({{30.0, 100.0}, {40.0, 30.0}});
  const std::vector<PortPoint> once = Curve(Draw());
  PowderSettings.PowderVerticalScale = 2.0;
  const std::vector<PortPoint> twice = Curve(Draw());
  ASSERT_EQ(once.size(), twice.size());
  const int yb = Geometry().BaselineY;
  const int full = static_cast<int>(Geometry().FullScaleHeight + 0.5);
  int clipped = 0;
  for (size_t i = 0; i < once.size(); ++i) {
    const int h1 = yb - once[i].y;
    const int h2 = yb - twice[i].y;
    // A difference of 1 is allowed because both heights were rounded to whole units separately,
    // and doubling h1 doubles its rounding error.
    EXPECT_NEAR(std::min(full, 2 * h1), h2, 1) << i;
    if (h2 == full) ++clipped;
  }
  // Only the big peak's top is cut; the small peak (30 % < 50 %) is whole.
  EXPECT_GT(clipped, 3);
  EXPECT_LT(clipped, 15);
}

TEST_F(PowderDrawingTest, BarsAreRelativeToTheProfileMaximumWhateverTheScale) {
  // Graph type 0 draws bars in place of the curve. Index labels are switched off as they play no
  // part here.
  PowderSettings.PowderGraphType = 0;
  PowderSettings.PowderIndexGraph = 0;
  // Two lines one step apart: at 30.0 the profile is 100 + 50 / 2 = 125.
  Lines({{30.0, 100.0}, {30.1, 50.0}, {50.0, 25.0}});
  for (double scale : {1.0, 2.0, 0.5}) {
    SCOPED_TRACE(scale);
    PowderSettings.PowderVerticalScale = scale;
    const RecordingPort port = Draw();
    const int yb = Geometry().BaselineY;
    const double hf = Geometry().FullScaleHeight;
    const auto bars = SegmentsFrom(port, yb);
    ASSERT_EQ(3u, bars.size());
    // FWHM / 2.3548 is the Gaussian's sigma. The second line is half a FWHM away and so adds half
    // its height, giving 125; the bars stand at 80, 40 and 20 percent of full scale.
    const double ymax = 100.0 + 50.0 * std::exp(-0.5 * std::pow(0.1 / (0.2 / 2.3548), 2));
    EXPECT_EQ(static_cast<int>(100.0 * hf / ymax + 0.5), yb - bars[0][1].y);
    EXPECT_EQ(static_cast<int>(50.0 * hf / ymax + 0.5), yb - bars[1][1].y);
    EXPECT_EQ(static_cast<int>(25.0 * hf / ymax + 0.5), yb - bars[2][1].y);
  }
}

TEST_F(PowderDrawingTest, LabelsWithinBOfTheirGroupsFirstAreStacked) {
  // Font 12: B = 6, k = 536 / 60 = 8.93 units per degree.
  Lines({{30.0, 50.0, 1, 1, 1}, {30.3, 50.0, 2, 0, 0}, {30.6, 50.0, 2, 2, 0}, {31.0, 50.0, 3, 1, 1}});
  const auto labels = Draw().Calls("rotated");
  ASSERT_EQ(4u, labels.size());
  const int B = 6;
  // The call's y is the label's y less 3/2 of the text width (5 characters).
  auto labelY = [&](const PortCall& c) { return c.b + (3 * c.c) / 2; };
  // Each further label of a group moves up by 2B, here 12 units, and up means a smaller y.
  EXPECT_EQ(labelY(labels[0]) - 2 * B, labelY(labels[1]));
  EXPECT_EQ(labelY(labels[0]) - 4 * B, labelY(labels[2]));  // 5.4 units from the group's first
  EXPECT_EQ(labelY(labels[0]), labelY(labels[3]));          // 8.9 units: a new group
  EXPECT_EQ("2 2 0", labels[2].text);
  // x + B - 4L/3, with L 12.
  const int x = Geometry().OriginX + static_cast<int>(30.0 * Geometry().DotsPerDegree + 0.5);
  // The line is at 32 + 268 = 300, so the label is drawn at 300 + 6 - 16 = 290.
  EXPECT_EQ(x + B - 16, labels[0].a);
  EXPECT_EQ(12, labels[0].d);
  // Integer division: 4 * 12 / 5 gives 9 on a port, while the PostScript test below finds 9.6.
  EXPECT_EQ(9, labels[0].e);  // label font 4D/5
}

TEST_F(PowderDrawingTest, WithKa1Ka2TheLabelsSitAtOneAndAHalfTimesTheHeight) {
  PowderSettings.PowderIndexGraph = 1;
  Lines({{20.0, 100.0}, {40.0, 40.0}});
  const int B = 6;
  auto heights = [&]() {
    std::vector<int> out;
    for (const PortCall& c : Draw().Calls("rotated")) {
      // Taking off B as well, the gap between line and label, leaves the height that the label was
      // given for its intensity.
      out.push_back(Geometry().BaselineY - (c.b + (3 * c.c) / 2) - B);
    }
    return out;
  };
  const std::vector<int> plain = heights();
  PowderSettings.PowderRadiationMode = 1;
  PowderSettings.PowderWavelengthCount = 2;
  // Filled in after Lines, which has zeroed them, and after the plain heights were taken.
  for (int i = 0; i < 2; ++i) PowderReflections[0][i].TwoTheta[1] = PowderReflections[0][i].TwoTheta[0] + 0.05;
  for (int i = 0; i < 2; ++i) PowderReflections[0][i].Intensity[1] = PowderReflections[0][i].Intensity[0] / 2;
  const std::vector<int> doubled = heights();
  ASSERT_EQ(2u, doubled.size());
  const double hf = Geometry().FullScaleHeight;
  // The profile maximum is now about 100 + 50 * 0.76 at 20 degrees.
  const double ymax = 100.0 + 50.0 * std::exp(-0.5 * std::pow(0.05 / (0.2 / 2.3548), 2));
  EXPECT_EQ(static_cast<int>(hf * 1.5 * 40.0 / ymax + 0.5), doubled[1]);
  // The single-wavelength height was measured against a maximum of 100, so it is rescaled to the
  // new maximum and raised by 1.5. The tolerance covers the rounding in both heights.
  EXPECT_NEAR(plain[1] * 1.5 * 100.0 / ymax, doubled[1], 1.5);
}

TEST_F(PowderDrawingTest, AFontSizeOutOfRangeIsDrawnAndStoredAsTen) {
  struct Case {
    int size, stored, drawn;
  } cases[] = {{2, 10, 10}, {-2, 10, 10}, {0, 10, 10}, {201, 10, 10}, {-250, 10, 10},
               {3, 3, 3}, {-14, -14, 14}, {200, 200, 200}};
  Lines({{30.0, 100.0}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    PatternSettings.DiffractionFont.Size = c.size;
    const RecordingPort port = Draw();
    EXPECT_EQ(c.stored, PatternSettings.DiffractionFont.Size);
    ASSERT_FALSE(port.Calls("font").empty());
    EXPECT_EQ(c.drawn, port.Calls("font")[0].a);
    EXPECT_EQ("times", port.Calls("font")[0].text);
  }
}

TEST_F(PowderDrawingTest, TheSecondWavelengthIsRedOnScreenAndBlackInMonochrome) {
  PowderSettings.PowderGraphType = 0;
  PowderSettings.PowderWavelengthCount = 2;
  Lines({{30.0, 100.0}});
  // Set after Lines, which has cleared the second wavelength's entries.
  PowderReflections[0][0].TwoTheta[1] = 30.1;
  PowderReflections[0][0].Intensity[1] = 50.0;
  auto colours = [] {
    std::vector<int> reds;
    // Keeps the red component alone: 65535 is full red, and 0 is what black gives.
    for (const PortCall& c : Draw().Calls("colour")) reds.push_back(c.a);
    return reds;
  };
  // Second line first (red), then the first (black).
  std::vector<int> reds = colours();
  ASSERT_GE(reds.size(), 2u);
  EXPECT_EQ(65535, reds[0]);
  EXPECT_EQ(0, reds[1]);
  // With colour off, the second wavelength's first colour call has no red left.
  OutputSettings.MonochromeDrawing = 1;
  reds = colours();
  EXPECT_EQ(0, reds[0]);
}

// ------------------------------------------------------------ PostScript

std::vector<PortPoint> PostScriptPoints(const std::string& text) {
  std::vector<PortPoint> out;
  std::istringstream in(text);
  std::string line;
  const std::regex point(R"(^\s*(-?\d+)\s+(-?\d+) [ml]$)");
  std::smatch m;
  while (std::getline(in, line)) {
    if (std::regex_match(line, m, point)) out.push_back({std::stoi(m[1]), std::stoi(m[2])});
  }
  return out;
}

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) out.push_back(line);
  return out;
}

// Compares whole lines, trailing blanks included, so the expected strings must carry the blank
// that ends a text line.
bool HasLine(const std::string& text, const std::string& wanted) {
  for (const std::string& line : LinesOf(text)) {
    if (line == wanted) return true;
  }
  return false;
}

TEST_F(PowderDrawingTest, InLandscapeEveryPointIsTurned) {
  RockSalt();
  OutputSettings.EpsPortrait = 1;
  const std::string upright = DrawPostScript(kWidth, kHeight);
  OutputSettings.EpsPortrait = 0;
  // Width and height are swapped so that the turned picture has a plot of the same size, and its
  // points pair up one by one with the upright ones.
  const std::string turned = DrawPostScript(kHeight, kWidth);
  const std::vector<PortPoint> a = PostScriptPoints(upright);
  const std::vector<PortPoint> b = PostScriptPoints(turned);
  // More points than the curve alone has, so frame and ticks take part in the comparison.
  ASSERT_GT(a.size(), 601u);
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    // A quarter turn maps (x, y) to (400 - y, x); the label at x 300 and y 384 moves to 16, 300.
    ASSERT_EQ((PortPoint{kHeight - a[i].y, a[i].x}), b[i]) << i;
  }
  // The axis labels: "(text) y x lab" upright, "(text) H-y x lab" turned.
  EXPECT_TRUE(HasLine(upright, "(30) 384 300 lab"));
  EXPECT_TRUE(HasLine(turned, "(30) 16 300 lab"));
  EXPECT_TRUE(HasLine(upright, "/Times-Roman findfont 9.600000 scalefont setfont"));
  EXPECT_TRUE(HasLine(upright, "/Times-Roman findfont 12.000000 scalefont setfont"));
  // Index labels stand on end in the upright picture. In landscape the page's turn does that for
  // them, so they are shown without a rotation, while horizontal texts such as the title need one.
  EXPECT_TRUE(HasLine(upright, "1 -1 scale 90 rotate (1 1 1) show -90 rotate 1 -1 scale "));
  EXPECT_TRUE(HasLine(turned, "1 -1 scale (1 1 1) show 1 -1 scale "));
  EXPECT_TRUE(HasLine(turned, "1 -1 scale -90 rotate (Rock salt) show 90 rotate 1 -1 scale "));
}

TEST_F(PowderDrawingTest, PostScriptColoursOfTheSecondLine) {
  PowderSettings.PowderGraphType = 0;
  PowderSettings.PowderWavelengthCount = 2;
  Lines({{30.0, 100.0}});
  PowderReflections[0][0].TwoTheta[1] = 30.1;
  PowderReflections[0][0].Intensity[1] = 50.0;
  OutputSettings.EpsPortrait = 1;
  OutputSettings.EpsBlackAndWhite = 0;
  std::string text = DrawPostScript(kWidth, kHeight);
  EXPECT_TRUE(HasLine(text, " 1.000 0.000 0.000 q"));
  // In colour the red marks the second wavelength, so no dashes are needed; in black and white the
  // dashes take over.
  EXPECT_FALSE(HasLine(text, "[3] 0 setdash"));
  OutputSettings.EpsBlackAndWhite = 1;
  text = DrawPostScript(kWidth, kHeight);
  const std::vector<std::string> lines = LinesOf(text);
  const auto dash = std::find(lines.begin(), lines.end(), "[3] 0 setdash");
  ASSERT_NE(lines.end(), dash);
  // The dash pattern comes directly before the colour of the second line, which is now black.
  EXPECT_EQ("0.000 g", *(dash + 1));
  // Searched from the dash onwards: the pattern has to be reset afterwards, or what follows would
  // be dashed too.
  EXPECT_NE(lines.end(), std::find(dash, lines.end(), "[] 0 setdash"));
  EXPECT_FALSE(HasLine(text, " 1.000 0.000 0.000 q"));
}

TEST_F(PowderDrawingTest, PostScriptTextsAreEscapedAndWhole) {
  Lines({{30.0, 100.0}});
  // Long enough to show a text cut short on its way. The characters appended below are those that
  // PostScript needs escaped inside a string.
  const std::string title(70, 'T');
  std::snprintf(ModelState.Title, sizeof ModelState.Title, "%s", (title + "( ) \\").c_str());
  const std::string symbol = "P 1 21/c 1 (long symbol with spaces) 12";
  // Pins the length, so that an edit of the symbol cannot quietly weaken the test for a long one.
  ASSERT_EQ(39u, symbol.size());
  std::snprintf(Structures[0].HMSymbol, sizeof Structures[0].HMSymbol, "%s", symbol.c_str());
  OutputSettings.EpsPortrait = 1;
  const std::string text = DrawPostScript(kWidth, kHeight);
  EXPECT_TRUE(HasLine(text, "1 -1 scale (" + title + "\\( \\) \\\\) show 1 -1 scale "));
  bool found = false;
  for (const std::string& line : LinesOf(text)) {
    // A search within the line, because the cell constants follow on the same line.
    if (line.find("Space grp: P 1 21/c 1 \\(long symbol with spaces\\) 12  Direct cell:") !=
        std::string::npos) {
      found = true;
    }
  }
  EXPECT_TRUE(found);
}

TEST_F(PowderDrawingTest, PostScriptOnlyOnThePostScriptPaths) {
  Lines({{30.0, 100.0}});
  // An emitter is passed along with the port, so these paths must choose the port by OutputPath
  // and not by which pointers are set.
  for (int path : {0, 1, 4, 5}) {
    std::string text;
    PostScriptEmitter emitter(&text, OutputSettings);
    OutputSettings.OutputPath = path;
    RecordingPort port;
    DrawPowderPattern(&port, &emitter, kWidth, kHeight, 1, 72.0, 0);
    EXPECT_EQ("", text) << path;
    EXPECT_FALSE(port.Polylines().empty()) << path;
  }
  std::string text;
  PostScriptEmitter emitter(&text, OutputSettings);
  OutputSettings.OutputPath = kPathPrintStreamPostScript;
  RecordingPort port;
  DrawPowderPattern(&port, &emitter, kWidth, kHeight, 1, 72.0, 0);
  EXPECT_NE("", text);
  // The port stays untouched, so the picture is not drawn twice when both targets are given.
  EXPECT_TRUE(port.calls.empty());
}

// ------------------------------------------------------------ Limits

TEST_F(PowderDrawingTest, LimitsThatBreakTheArithmeticStillDrawAFiniteFrame) {
  struct Case {
    const char* name;
    double min, max;
    int scaling;
    double degreesPerInch;
  } cases[] = {
      {"equal", 30.0, 30.0, 0, 8.0},     {"reversed", 50.0, 10.0, 0, 8.0},
      {"huge max", 0.0, 1e9, 0, 8.0},    {"zero deg/in", 0.0, 60.0, 1, 0.0},
      {"negative deg/in", 0.0, 60.0, 1, -3.0}, {"min beyond 180", 500.0, 600.0, 0, 8.0},
      {"not a number", std::nan(""), std::nan(""), 0, 8.0},
  };
  // Calculated while the limits are still the factory ones; the loop spoils just the settings that
  // the drawing reads.
  RockSalt();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PowderSettings.PowderTwoThetaMin = c.min;
    PowderSettings.PowderTwoThetaMax = c.max;
    PowderSettings.PowderScaling = c.scaling;
    PowderSettings.PowderDegreesPerInch = c.degreesPerInch;
    const RecordingPort port = Draw();
    EXPECT_TRUE(std::isfinite(Geometry().DotsPerDegree));
    EXPECT_GT(Geometry().DotsPerDegree, 0.0);
    // 180 degrees in steps of 0.1 make 1801 points, the most a curve may have whatever limits were
    // asked for.
    EXPECT_LT(Curve(port).size(), 1802u);
    // The frame's two long lines, inside the window.
    int frames = 0;
    for (const auto& line : port.Polylines()) {
      // Horizontal two-point lines that begin at the origin are the frame's top and bottom.
      if (line.size() == 2 && line[0].y == line[1].y && line[0].x == Geometry().OriginX) {
        ++frames;
        EXPECT_GT(line[1].x, line[0].x);
        EXPECT_LE(line[1].x, kWidth);
      }
    }
    EXPECT_EQ(2, frames);
    // The stored limits are the user's.
    if (c.min == c.min) {
      EXPECT_EQ(c.min, PowderSettings.PowderTwoThetaMin);
    }
    EXPECT_EQ(c.degreesPerInch, PowderSettings.PowderDegreesPerInch);
  }
}

// A zero counts as not set, so its default is written back to the settings, unlike the unusable
// limits above, which are replaced for the drawing alone.
TEST_F(PowderDrawingTest, ZeroDefaultsAreStored) {
  Lines({{30.0, 100.0}});
  PowderSettings.PowderTwoThetaMax = 0.0;
  PowderSettings.PowderFwhm = 0.0;
  Draw();
  EXPECT_EQ(80.0, PowderSettings.PowderTwoThetaMax);
  EXPECT_EQ(0.2, PowderSettings.PowderFwhm);
  // 80 / 0.1 + 1 = 801 points, from a second drawing that starts with the stored defaults.
  EXPECT_EQ(801u, Curve(Draw()).size());
}

TEST_F(PowderDrawingTest, AnEmptyListDrawsTheFrameAndTexts) {
  Lines({});
  const RecordingPort port = Draw();
  EXPECT_EQ(61u, SegmentsFrom(port, Geometry().BaselineY + 14).size());
  EXPECT_TRUE(port.Calls("rotated").empty());
  // Seven axis labels, from 0 to 60 in tens, and the three texts.
  EXPECT_EQ(7u + 3u, port.Calls("text").size());
}

TEST_F(PowderDrawingTest, AnOutputKeepsTheScreensGeometryOnly) {
  Lines({{30.0, 100.0}});
  Draw();
  // A copy, since Geometry returns a reference to the record that the output drawing could change.
  const PowderPlotGeometryRecord screen = Geometry();
  OutputSettings.OutputPath = 1;
  // Out of range on purpose, so that the output drawing has a setting to correct.
  PatternSettings.DiffractionFont.Size = 2;
  RecordingPort port;
  DrawPowderPattern(&port, nullptr, 2400, 1800, 1, 300.0, 0);
  EXPECT_EQ(screen.OriginX, Geometry().OriginX);
  EXPECT_EQ(screen.DotsPerDegree, Geometry().DotsPerDegree);
  EXPECT_EQ(screen.BaselineY, Geometry().BaselineY);
  // What else it wrote stays: the model state is not put back as a whole.
  EXPECT_EQ(10, PatternSettings.DiffractionFont.Size);
  // The printer page was drawn at its own resolution: pen at 300 dpi.
  EXPECT_EQ(10 * 300 / 72 + 1, port.Calls("font")[0].a);
}

// ------------------------------------------------------------ Readout

TEST_F(PowderDrawingTest, ThePointerReadout) {
  EXPECT_EQ("", PowderPointerReadout(0, 100, 100));  // before the first drawing
  RockSalt();
  Draw();
  const PowderPlotGeometryRecord& g = Geometry();
  const int x30 = g.OriginX + static_cast<int>(30.0 * g.DotsPerDegree + 0.5);
  // Half the full-scale height above the baseline, truncated to a whole unit; the expected
  // intensity is worked out from this y and not taken as 50.
  const int yHalf = g.BaselineY - static_cast<int>(g.FullScaleHeight / 2);
  char d30[64];
  // Worked back from the whole-unit x, as the readout has just the pointer's position to go by.
  const double x30Theta = (x30 - g.OriginX) / g.DotsPerDegree;
  std::snprintf(d30, sizeof d30, "2-theta:%7.2f  d-spacing:%8.4f  Intensity: %5.1f", x30Theta,
                PowderSettings.PowderWavelengths[0] / 2 / std::sin(x30Theta / 2 * 3.1415927 / 180),
                (g.BaselineY - yHalf) / g.FullScaleHeight * 100);
  struct Case {
    int x, y;
    std::string text;
  } cases[] = {
      {g.OriginX, g.BaselineY, "2-theta:   0.00  d-spacing:  0.0000  Intensity:   0.0"},
      {g.OriginX - 20, g.BaselineY + 30, "2-theta:   0.00  d-spacing:  0.0000  Intensity:   0.0"},
      {x30, 0, std::string(d30).substr(0, 35) + "  Intensity: 100.0"},
      {x30, yHalf, d30},
      {x30, g.BaselineY + 5, std::string(d30).substr(0, 35) + "  Intensity:   0.0"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text, PowderPointerReadout(0, c.x, c.y)) << c.x << " " << c.y;
  // The other set has not been drawn.
  EXPECT_EQ("", PowderPointerReadout(1, x30, yHalf));
}

}  // namespace
