// The EPS files of the pattern pictures read by Ghostscript: each renders
// without an error, every mark lies inside the declared bounding box, the
// powder frame lies where its geometry puts it and the texts read back.
#include "diffraction/eps_picture.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/base/output_settings.h"
#include "diffraction/powder_drawing.h"
#include "diffraction/powder_pattern.h"
#include "diffraction/precession_drawing.h"
#include "diffraction/scattering_factors.h"
#include "model/reflections.h"
#include "model/unit_cell_atoms.h"
#include "output/eps_output.h"
#include "output/eps_writer.h"
#include "tests/diffraction/diffraction_support.h"
#include "tests/diffraction/pattern_test_support.h"
#include "tests/support/recording_port.h"

namespace {

using namespace kxtest;

struct GsRun {
  int exitCode = -1;
  std::string output;
};

// Ghostscript on a file the test wrote; standard error goes with the output.
GsRun Ghostscript(const std::string& arguments) {
  const std::string command = "gs -q -dSAFER -dBATCH -dNOPAUSE " + arguments + " 2>&1";
  GsRun run;
  std::FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, got);
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

struct Box {
  double llx = 0, lly = 0, urx = 0, ury = 0;
};

bool FindBox(const std::string& text, const std::string& tag, Box& box) {
  std::smatch m;
  const std::regex pattern(tag + ": *(-?[0-9.]+) +(-?[0-9.]+) +(-?[0-9.]+) +(-?[0-9.]+)");
  if (!std::regex_search(text, m, pattern)) return false;
  box = {std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4])};
  return true;
}

// A binary PGM: width, height and the grey bytes.
struct Grey {
  int width = 0, height = 0;
  std::vector<unsigned char> pixels;
  bool Dark(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x] < 128; }
};

// The next number of a PGM header, past blanks and "#" comment lines.
bool PgmNumber(std::istream& in, int& value) {
  for (;;) {
    in >> std::ws;
    if (in.peek() != '#') break;
    std::string comment;
    std::getline(in, comment);
  }
  return static_cast<bool>(in >> value);
}

Grey ReadPgm(const std::string& path) {
  Grey image;
  std::ifstream in(path, std::ios::binary);
  char magic[2] = {};
  int maximum = 0;
  if (!in.read(magic, 2) || magic[0] != 'P' || magic[1] != '5') return Grey{};
  if (!PgmNumber(in, image.width) || !PgmNumber(in, image.height) || !PgmNumber(in, maximum)) {
    return Grey{};
  }
  in.get();
  if (image.width <= 0 || image.height <= 0 || maximum != 255) return Grey{};
  image.pixels.resize(static_cast<size_t>(image.width) * image.height);
  in.read(reinterpret_cast<char*>(image.pixels.data()),
          static_cast<std::streamsize>(image.pixels.size()));
  if (!in) return Grey{};
  return image;
}

class EpsPictureTest : public PatternTest {
 protected:
  void SetUp() override {
    PatternTest::SetUp();
    std::snprintf(ModelState.Title, sizeof ModelState.Title, "%s", "NaCl (rock salt) \\ test");
    GraphicsOutputSettings& o = OutputSettings;
    o.PostScriptResolution = 300.0;
    o.PostScriptPageWidth = 8.5;
    o.PostScriptPageHeight = 11.0;
    o.PostScriptMarginAcross = 0.25;
    o.PostScriptMarginDown = 0.5;
    o.EpsArea = 1;
    o.EpsPortrait = 1;
    o.EpsSizeAcross = o.EpsSizeDown = 4.0;
    o.EpsOffsetAcross = o.EpsOffsetDown = 0.0;
    o.EpsDestination = kEpsToFile;
    ClearPrecessionCache();
  }

  static void RockSaltPowder() { CalculateRockSaltPowder(); }

  std::string Write(int kind, const std::string& name) {
    const std::string path = dir.File(name);
    seam.ExpectSaveFile(path);
    EXPECT_TRUE(WriteStoredEpsOutput(kind, DrawPatternEpsPicture));
    return path;
  }

  // Renders at 300 dpi cropped to the bounding box, and checks that
  // Ghostscript's bbox device finds every mark inside the declared box.
  Grey CheckRenderAndBox(const std::string& path) {
    const std::string pgm = path + ".pgm";
    const GsRun render =
        Ghostscript("-dEPSCrop -r300 -sDEVICE=pgmraw -sOutputFile='" + pgm + "' '" + path + "'");
    EXPECT_EQ(0, render.exitCode) << render.output;
    EXPECT_EQ("", render.output);
    Box declared, found;
    EXPECT_TRUE(FindBox(ReadWholeFile(path), "%%BoundingBox", declared));
    const GsRun bbox = Ghostscript("-sDEVICE=bbox '" + path + "'");
    EXPECT_EQ(0, bbox.exitCode) << bbox.output;
    EXPECT_TRUE(FindBox(bbox.output, "%%HiResBoundingBox", found)) << bbox.output;
    EXPECT_LT(found.urx - found.llx, 1e9);
    constexpr double kSlack = 0.01;  // of the bbox device's own rounding
    EXPECT_GE(found.llx, declared.llx - kSlack);
    EXPECT_GE(found.lly, declared.lly - kSlack);
    EXPECT_LE(found.urx, declared.urx + kSlack);
    EXPECT_LE(found.ury, declared.ury + kSlack);
    // The picture fills most of its frame.
    EXPECT_GT(found.urx - found.llx, 0.8 * (declared.urx - declared.llx));
    if (const char* keep = std::getenv("KX_KEEP_EPS")) {
      std::system(("cp '" + path + "' '" + pgm + "' " + keep).c_str());
    }
    return ReadPgm(pgm);
  }
};

// Rows where a run of dark pixels crosses most of `span`, as the middle
// rows of each band of such rows.
std::vector<int> LongDarkRows(const Grey& image, int from, int to) {
  std::vector<int> rows;
  int bandStart = -1;
  for (int y = 0; y <= image.height; ++y) {
    int dark = 0;
    if (y < image.height) {
      for (int x = from; x < to && x < image.width; ++x) dark += image.Dark(x, y) ? 1 : 0;
    }
    const bool inBand = y < image.height && dark > 0.9 * (to - from);
    if (inBand && bandStart < 0) bandStart = y;
    if (!inBand && bandStart >= 0) {
      rows.push_back((bandStart + y - 1) / 2);
      bandStart = -1;
    }
  }
  return rows;
}

TEST_F(EpsPictureTest, PowderPictureRendersInsideItsBoxWithTheFrameInPlace) {
  RockSaltPowder();
  const std::string path = Write(kEpsPowderPicture, "powder.eps");
  const Grey image = CheckRenderAndBox(path);
  ASSERT_EQ(1200, image.width);
  ASSERT_EQ(1200, image.height);

  // The frame's horizontal lines as the same drawing puts them on a port.
  RecordingPort port;
  OutputSettings.OutputPath = 0;
  DrawPowderPattern(&port, nullptr, 1200, 1200, 0, 300.0, 0);
  std::vector<int> frameRows;
  int left = 1200, right = 0;
  for (const auto& line : port.Polylines()) {
    for (size_t i = 1; i < line.size(); ++i) {
      if (line[i].y == line[i - 1].y && std::abs(line[i].x - line[i - 1].x) > 600) {
        frameRows.push_back(line[i].y);
        left = std::min({left, line[i].x, line[i - 1].x});
        right = std::max({right, line[i].x, line[i - 1].x});
      }
    }
  }
  ASSERT_EQ(2u, frameRows.size());
  const std::vector<int> rendered = LongDarkRows(image, left + 5, right - 5);
  // The two frame lines, and the flat profile between them along the baseline.
  ASSERT_EQ(3u, rendered.size());
  EXPECT_NEAR(frameRows[0], rendered[0], 1);
  EXPECT_NEAR(frameRows[1], rendered[2], 1);
  EXPECT_NEAR(PowderPlotGeometry[0].BaselineY, rendered[1], 1);

  const GsRun text = Ghostscript("-sDEVICE=txtwrite -sOutputFile=- '" + path + "'");
  EXPECT_EQ(0, text.exitCode) << text.output;
  EXPECT_NE(std::string::npos, text.output.find("NaCl (rock salt) \\ test")) << text.output;
  EXPECT_NE(std::string::npos, text.output.find("Space grp")) << text.output;
}

TEST_F(EpsPictureTest, LandscapeAndFullPagePicturesStayInsideTheirBoxes) {
  RockSaltPowder();
  OutputSettings.EpsPortrait = 0;
  CheckRenderAndBox(Write(kEpsPowderPicture, "landscape.eps"));
  OutputSettings.EpsArea = 0;
  OutputSettings.EpsBackground = 1;
  CheckRenderAndBox(Write(kEpsPowderPicture, "full.eps"));
}

TEST_F(EpsPictureTest, PrecessionPictureRendersInsideItsBox) {
  BuildNaCl();
  PrecessionSettings.PrecessionWavelength = 0.7107;
  PrecessionSettings.PrecessionHorizontalAxis = 0;
  PrecessionSettings.PrecessionOtherAxis = 1;
  PrecessionSettings.PrecessionThirdAxis = 2;
  PrecessionSettings.PrecessionLevel = 0;
  const std::string path = Write(kEpsPrecessionPicture, "precession.eps");
  const std::string eps = ReadWholeFile(path);
  EXPECT_NE(std::string::npos, eps.find(" a\n")) << "no spots";
  CheckRenderAndBox(path);
  OutputSettings.EpsPortrait = 0;
  CheckRenderAndBox(Write(kEpsPrecessionPicture, "precession-landscape.eps"));
}

}  // namespace
