/*
 * Checks the text that the PostScript emitter produces, line by line and with exact spacing. Most
 * tests share one emitter that appends to a string; they change the global output settings, call
 * the emitter and compare the string, clearing it between cases. The settings are read when a line
 * is emitted, so changing them between calls is enough to switch mode, colour or orientation. One
 * test sends the same kind of lines to a file, and others check grey mapping, page colour scaling
 * and text escaping.
 */
#include "output/postscript_emitter.h"

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "app/base/colour.h"
#include "app/base/output_settings.h"
#include "app/factory_defaults.h"
#include "tests/support/kx_test.h"

namespace {

using kxtest::KxTest;

// Splits at line ends. A final newline adds no empty line, so the size equals the number of lines
// emitted.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class EmitterTest : public KxTest {
 protected:
  void SetUp() override {
    KxTest::SetUp();
    SetWindowAndOutputDefaults();
  }
  GraphicsOutputSettings& o = OutputSettings;
  std::string text;
  // Built before SetUp runs, yet it follows the settings later put into OutputSettings.
  PostScriptEmitter ps{&text, OutputSettings};
};

TEST_F(EmitterTest, EachEmitterWritesItsLineExactly) {
  ps.EmitMoveTo(0, 0);
  ps.EmitLineTo(12345, 7);
  // Coordinates are padded to five places but not cut: 123456 takes six.
  ps.EmitMoveTo(-12, 123456);
  // EmitSetRgbColor takes no arguments; it writes what this member holds.
  ps.PostScriptColour[0] = 1.0;
  ps.PostScriptColour[1] = 0.0;
  ps.PostScriptColour[2] = 0.0;
  ps.EmitSetRgbColor();
  ps.EmitSetLineWidth(2.0);
  ps.EmitSetGray(0.25);
  ps.EmitNewPath();
  ps.EmitClosePath();
  ps.EmitStroke();
  ps.EmitFill();
  EXPECT_EQ(
      "    0     0 m\n"
      "12345     7 l\n"
      "  -12 123456 m\n"
      " 1.000 0.000 0.000 q\n"
      "  2.0 w\n"
      "0.250 g\n"
      "n\nc\ns\nf\n",
      text);
}

TEST_F(EmitterTest, AFileStreamGetsTheSameLines) {
  kxtest::TempDir dir;
  const std::string path = dir.File("lines.ps");
  std::FILE* file = std::fopen(path.c_str(), "w");
  ASSERT_NE(nullptr, file);
  {
    PostScriptEmitter toFile(file, o);
    toFile.EmitMoveTo(1, 2);
    toFile.EmitPostScriptLine("end showpage");
  }
  // Closing flushes the lines to disk, so it must come before the file is read back.
  std::fclose(file);
  EXPECT_EQ("    1     2 m\nend showpage\n", kxtest::ReadWholeFile(path));
}

TEST_F(EmitterTest, GreysThroughTheTransferFunction) {
  struct Case {
    int mode;
    double entry10;
    double grey;
    const char* line;
  };
  // Just entry 10 changes; the others keep the factory values, k / 10. With entry 10 at 0.8 the
  // last segment falls from 0.9 to 0.8, so a grey of 1.1 carries on to 0.7.
  const Case cases[] = {
      {0, 1.0, 0.25, "0.250 g"},
      {0, 0.8, 1.0, "1.000 g"},  // Linear ignores the table
      {1, 1.0, 0.0, "0.000 g"},  // the identity keeps black and white
      {1, 1.0, 1.0, "1.000 g"},
      {1, 1.0, 0.35, "0.350 g"},
      {1, 0.8, 1.0, "0.800 g"},
      {1, 0.8, 0.95, "0.850 g"},  // half way between 0.9 and 0.8
      {1, 0.8, 0.9, "0.900 g"},
      {1, 0.8, 1.1, "0.700 g"},   // above 1: the last segment goes on
      {1, 1.0, -0.1, "-0.100 g"}, // below 0: the first segment goes on
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    o.PostScriptTransferMode = c.mode;
    o.PostScriptTransfer[10] = c.entry10;
    text.clear();
    ps.EmitSetGray(c.grey);
    EXPECT_EQ(std::string(c.line) + "\n", text);
  }
}

TEST_F(EmitterTest, ACustomTableMapsEachSegmentLinearly) {
  o.PostScriptTransferMode = 1;
  // Entry k belongs to grey k / 10. So 0.15 lies half way between entries 1 and 2, 0.2 and 0.3,
  // and gives 0.25.
  const double table[11] = {0.2, 0.2, 0.3, 0.5, 0.5, 0.6, 0.7, 0.75, 0.8, 0.9, 0.95};
  for (int k = 0; k <= 10; ++k) o.PostScriptTransfer[k] = table[k];
  EXPECT_DOUBLE_EQ(0.2, TransferGrey(o, 0.0));
  EXPECT_DOUBLE_EQ(0.2, TransferGrey(o, 0.05));
  EXPECT_DOUBLE_EQ(0.25, TransferGrey(o, 0.15));
  EXPECT_NEAR(0.4, TransferGrey(o, 0.25), 1e-12);
  EXPECT_DOUBLE_EQ(0.5, TransferGrey(o, 0.3));  // a node gives its entry
  EXPECT_NEAR(0.925, TransferGrey(o, 0.95), 1e-12);
  EXPECT_DOUBLE_EQ(0.95, TransferGrey(o, 1.0));
}

TEST_F(EmitterTest, PageSetUpClipsToTheRoundedPicture) {
  // The height comes first: 89.5 rounds to 90 and becomes y, 120.4 rounds to 120 and becomes x.
  ps.SetupPostScriptPage(89.5, 120.4);
  EXPECT_EQ(
      "1 setlinecap 1 setlinejoin\n"
      "n\n"
      "    0     0 m\n"
      "  120     0 l\n"
      "  120    90 l\n"
      "    0    90 l\n"
      "    0     0 l\n"
      "clip\n"
      "n\n",
      text);
}

TEST_F(EmitterTest, ThePageIsFilledWhiteOnlyInColourWithBackground) {
  const std::string fill = "n\n clippath\n 1.000 1.000 1.000 q\nf\n";
  struct Case {
    int blackAndWhite, background;
    bool filled;
  };
  for (const Case& c : {Case{0, 1, true}, Case{0, 0, false}, Case{1, 1, false}, Case{1, 0, false}}) {
    SCOPED_TRACE(testing::Message() << "b/w " << c.blackAndWhite << " background " << c.background);
    o.EpsBlackAndWhite = c.blackAndWhite;
    o.EpsBackground = c.background;
    // Cleared so that the check below shows the page set-up itself stores white here.
    o.PostScriptPageColour = 0;
    text.clear();
    ps.SetupPostScriptPage(10, 10);
    const bool endsWithFill =
        text.size() > fill.size() && text.compare(text.size() - fill.size(), fill.size(), fill) == 0;
    EXPECT_EQ(c.filled, endsWithFill) << text;
    // Nine lines set up the clip and the fill adds four.
    EXPECT_EQ(c.filled ? 13u : 9u, Lines(text).size());
    if (c.filled) {
      EXPECT_EQ(PackColour(255, 255, 255), o.PostScriptPageColour);
    }
  }
}

TEST_F(EmitterTest, PageColourScaledIntoTheColourOrAPackedColour) {
  o.PostScriptPageColour = PackColour(255, 51, 0);
  // With true the result goes to PostScriptColour as parts from 0 to 1, 51 / 255 being 0.2, and no
  // target is needed. With false it goes to the packed colour.
  ps.ScalePageColour(true, 1.0, nullptr);
  EXPECT_DOUBLE_EQ(1.0, ps.PostScriptColour[0]);
  EXPECT_DOUBLE_EQ(0.2, ps.PostScriptColour[1]);
  EXPECT_DOUBLE_EQ(0.0, ps.PostScriptColour[2]);
  int packed = -1;
  ps.ScalePageColour(false, 0.5, &packed);  // 127.5 and 25.5 round away from zero
  EXPECT_EQ(PackColour(128, 26, 0), packed);
}

TEST_F(EmitterTest, PrologHas39LinesAndTheOrientationsDifferAt33To36And39) {
  o.EpsPortrait = 1;
  ps.WritePostScriptProlog();
  const std::vector<std::string> portrait = Lines(text);
  text.clear();
  o.EpsPortrait = 0;
  ps.WritePostScriptProlog();
  const std::vector<std::string> landscape = Lines(text);
  ASSERT_EQ(39u, portrait.size());
  ASSERT_EQ(39u, landscape.size());
  for (int n = 1; n <= 39; ++n) {
    // Lines count from 1 as in the test's name, so line n is at index n - 1.
    const bool differs = (n >= 33 && n <= 36) || n == 39;
    EXPECT_EQ(differs, portrait[n - 1] != landscape[n - 1]) << "line " << n;
  }
  EXPECT_EQ("/qmdict 20 dict def", portrait[0]);
  EXPECT_EQ("0 0 1 4 index 4 index arc ", portrait[15]);  // the trailing blank stays
  EXPECT_EQ("/blab {2 index stringwidth pop 2 div newpath", portrait[31]);
  EXPECT_EQ("1 index 1 index add 3 index 6 index sub m", portrait[32]);
  EXPECT_EQ("2 index 5 index add 2 index 2 index add l", landscape[35]);
  EXPECT_EQ("sub exch moveto 1 -1 scale show 1 -1 scale} bind def", portrait[38]);
  EXPECT_EQ("sub moveto 1 -1 scale -90 rotate show 90 rotate 1 -1 scale} bind def",
            landscape[38]);
}

TEST_F(EmitterTest, LongLinesAndAwkwardTextComeOutWholeAndEscaped) {
  // Long enough to show that ComposeLine does not cut its text at a small buffer size.
  const std::string word(300, 'x');
  ps.ComposeLine("(%s) show", word.c_str());
  ps.EmitPostScriptLine();
  EXPECT_EQ("(" + word + ") show\n", text);

  // Brackets and backslashes get a backslash. Bytes beyond ASCII become three octal digits, so the
  // two UTF-8 bytes C3 A9 give \303\251.
  EXPECT_EQ("a\\(b\\)c\\\\d \\303\\251", EscapePostScriptText("a(b)c\\d \xc3\xa9"));
  // The edge of the plain range: 0x7E passes through, 0x7F is escaped.
  EXPECT_EQ("~\\177", EscapePostScriptText("~\x7f"));
  const std::string many(200, '(');
  // Each bracket becomes two characters, so the result may be longer than its input: 200 becomes
  // 400.
  EXPECT_EQ(400u, EscapePostScriptText(many).size());
}

}  // namespace
