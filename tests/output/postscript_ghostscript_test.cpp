// The emitter's PostScript run by Ghostscript: every built emitter, the
// prolog of each orientation, the page set-up and the label procedures on an
// escaped string must run without an error.
#include <cstdio>
#include <string>

#include "app/base/output_settings.h"
#include "app/factory_defaults.h"
#include "output/postscript_emitter.h"
#include "tests/support/kx_test.h"

namespace {

struct GhostscriptRun {
  int exitCode = -1;
  std::string output;
};

// Runs Ghostscript on `path` (a file the test wrote) without any device
// output and returns what it said.
GhostscriptRun RunGhostscript(const std::string& path) {
  const std::string command =
      "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=nullpage '" + path + "' 2>&1";
  GhostscriptRun run;
  std::FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[512];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, got);
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// A page as the EPS writer lays it out, with one line of each emitter.
std::string ComposePage(GraphicsOutputSettings& o) {
  std::string text;
  PostScriptEmitter ps(&text, o);
  ps.EmitPostScriptLine("%!PS");
  ps.EmitPostScriptLine("true setstrokeadjust");
  ps.WritePostScriptProlog();
  const double r = o.PostScriptResolution;
  ps.ComposeLine("%7.4f %7.4f scale", static_cast<float>(72.0 / r), static_cast<float>(-72.0 / r));
  ps.EmitPostScriptLine();
  ps.ComposeLine("%10.2f%10.2f translate", 75.0f, static_cast<float>(-(11 - 0.5) * r));
  ps.EmitPostScriptLine();
  ps.SetupPostScriptPage(1200.0, 1200.0);

  ps.EmitSetLineWidth(2.0);
  ps.EmitSetGray(0.25);
  ps.PostScriptColour[0] = 1.0;
  ps.PostScriptColour[1] = 0.5;
  ps.PostScriptColour[2] = 0.0;
  ps.EmitSetRgbColor();
  ps.EmitNewPath();
  ps.EmitMoveTo(100, 100);
  ps.EmitLineTo(1100, 100);
  ps.EmitLineTo(1100, 1100);
  ps.EmitClosePath();
  ps.EmitStroke();
  ps.EmitNewPath();
  ps.EmitMoveTo(200, 200);
  ps.EmitLineTo(300, 200);
  ps.EmitLineTo(300, 300);
  ps.EmitFill();
  // An ellipse through the prolog's "e": rx ry cx cy cs sn a1 a2.
  ps.EmitNewPath();
  ps.EmitPostScriptLine("100 50 600 600 1 0 0 360 e");
  ps.EmitStroke();

  ps.ComposeLine("/%s findfont %d scalefont setfont", "Times-Roman", 48);
  ps.EmitPostScriptLine();
  const std::string label = EscapePostScriptText("2(theta) \\ d \xc3\xa9");
  ps.EmitSetGray(1.0);
  ps.ComposeLine("20 (%s) 700 600 blab", label.c_str());
  ps.EmitPostScriptLine();
  ps.EmitSetGray(0.0);
  ps.ComposeLine("(%s) 700 600 lab", label.c_str());
  ps.EmitPostScriptLine();
  ps.EmitPostScriptLine("end showpage");
  return text;
}

class GhostscriptTest : public kxtest::KxTest {
 protected:
  void SetUp() override {
    KxTest::SetUp();
    SetWindowAndOutputDefaults();
  }
  kxtest::TempDir dir;
};

TEST_F(GhostscriptTest, ThePageRunsInBothOrientations) {
  GraphicsOutputSettings& o = OutputSettings;
  struct Case {
    const char* name;
    int portrait, blackAndWhite, background, transferMode;
  };
  const Case cases[] = {
      {"portrait.ps", 1, 0, 1, 0},
      {"landscape.ps", 0, 0, 1, 1},
      {"portrait-bw.ps", 1, 1, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    o.EpsPortrait = c.portrait;
    o.EpsBlackAndWhite = c.blackAndWhite;
    o.EpsBackground = c.background;
    o.PostScriptTransferMode = c.transferMode;
    const std::string path = dir.Write(c.name, ComposePage(o));
    const GhostscriptRun run = RunGhostscript(path);
    EXPECT_EQ(0, run.exitCode);
    EXPECT_EQ("", run.output);
  }
}

// The check can fail: a page with an undefined procedure is refused.
TEST_F(GhostscriptTest, AnUndefinedProcedureIsReported) {
  GraphicsOutputSettings& o = OutputSettings;
  std::string text;
  PostScriptEmitter ps(&text, o);
  ps.EmitPostScriptLine("%!PS");
  ps.EmitPostScriptLine("(x) 1 2 lab");  // no prolog
  const GhostscriptRun run = RunGhostscript(dir.Write("bad.ps", text));
  EXPECT_NE(0, run.exitCode);
  EXPECT_NE(std::string::npos, run.output.find("undefined")) << run.output;
}

}  // namespace
