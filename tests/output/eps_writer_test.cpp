// The EPS writer: the bounding box, scale and translate of each picture
// rectangle, the layout of a written file and of a printed one, the
// user's messages when no file comes of it, and the dialog's loads and
// stores of the EPS settings.
#include "output/eps_writer.h"

#include <sys/stat.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/base/output_settings.h"
#include "app/base/program_state.h"
#include "app/factory_defaults.h"
#include "output/eps_output.h"
#include "output/output_state.h"
#include "output/postscript_emitter.h"
#include "tests/support/kx_test.h"

namespace {

using namespace kxtest;

// The line ends are dropped, and a closing newline adds no empty entry, so back() is the last
// written line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A picture that says what it was asked to draw.
void MarkPicture(PostScriptEmitter& ps, int kind, int width, int height) {
  // The doubled percent sign is a printf escape and comes out as one. The marker line therefore
  // passes the later check that a printed file has no line starting with two.
  ps.ComposeLine("%% picture %d %d %d", kind, width, height);
  ps.EmitPostScriptLine();
}

// Every test starts from a known page: 8.5 by 11 inches, margins of 0.25 and 0.5, 300 dots per
// inch and a frame of 4 by 4 inches without offset. The expected numbers below all derive from
// these.
class EpsWriterTest : public KxTest {
 protected:
  void SetUp() override {
    KxTest::SetUp();
    // The factory defaults come first, since they would overwrite the values set below.
    SetWindowAndOutputDefaults();
    GraphicsOutputSettings& o = OutputSettings;
    o.PostScriptPageWidth = 8.5;
    o.PostScriptPageHeight = 11.0;
    o.PostScriptMarginAcross = 0.25;
    o.PostScriptMarginDown = 0.5;
    o.PostScriptResolution = 300.0;
    o.EpsSizeAcross = o.EpsSizeDown = 4.0;
    o.EpsOffsetAcross = o.EpsOffsetDown = 0.0;
    // These two strings make up the %%Creator line, joined by a space.
    ProgramState.ProductIdentity[kVersionText] = "KELVRIX 1.0";
    ProgramState.ProductIdentity[kDateText] = "2026";
  }
  void TearDown() override {
    SetPostScriptFilePrinter(nullptr);
    KxTest::TearDown();
  }

  // The text of the picture of the stored settings, with the comment lines.
  static std::string Text(const EpsRectangle& rect) {
    std::string text;
    PostScriptEmitter ps(&text, OutputSettings);
    WriteEpsText(ps, OutputSettings, rect, 1, true, MarkPicture);
    return text;
  }
  // Returns the first match only. A missing line gives a text that no expectation equals, so the
  // failure shows up as a readable mismatch.
  static std::string LineStarting(const std::string& text, const std::string& start) {
    for (const std::string& line : Lines(text)) {
      if (line.compare(0, start.size(), start) == 0) return line;
    }
    return "(none)";
  }
  static std::string Prolog() {
    std::string text;
    PostScriptEmitter ps(&text, OutputSettings);
    ps.WritePostScriptProlog();
    return text;
  }

  TempDir dir;
};

// The rectangle is in dots of the resolution, measured from the corner of the printable area. The
// bounding box is in points, 72 to the inch, counted from the lower left corner of the page as
// PostScript does.
struct RectangleCase {
  const char* name;
  int area;      // 0 full page, 1 frame
  int portrait;
  EpsRectangle rect;
  const char* boundingBox;
  const char* translate;
};

TEST_F(EpsWriterTest, RectangleBoundingBoxScaleAndTranslate) {
  const RectangleCase cases[] = {
      {"portrait frame", 1, 1, {0, 0, 1200, 1200}, "%%BoundingBox: 18 468 306 756",
       "     75.00  -3150.00 translate"},
      {"landscape frame", 1, 0, {0, 0, 1200, 1200}, "%%BoundingBox: 306 468 594 756",
       "   1275.00  -3150.00 translate"},
      {"full page", 0, 1, {0, 0, 2400, 3000}, "%%BoundingBox: 18 36 594 756",
       "     75.00  -3150.00 translate"},
  };
  // For the portrait frame the left edge is 0.25 * 72 = 18, the top (11 - 0.5) * 72 = 756, and 4
  // inches are 288 points, which gives 306 and 468. Landscape starts from the right margin
  // instead: 8.25 * 72 = 594, less 288 is 306. The translation is the same corner in dots: 306 /
  // 0.24 = 1275 and 756 / 0.24 = 3150.
  for (const RectangleCase& c : cases) {
    SCOPED_TRACE(c.name);
    OutputSettings.EpsArea = c.area;
    OutputSettings.EpsPortrait = c.portrait;
    const EpsRectangle rect = EpsPictureRectangle(OutputSettings);
    EXPECT_DOUBLE_EQ(c.rect.x, rect.x);
    EXPECT_DOUBLE_EQ(c.rect.y, rect.y);
    EXPECT_DOUBLE_EQ(c.rect.w, rect.w);
    EXPECT_DOUBLE_EQ(c.rect.h, rect.h);
    const std::string text = Text(rect);
    EXPECT_EQ(c.boundingBox, LineStarting(text, "%%BoundingBox:"));
    // 72 points over 300 dots is 0.24. The negative second factor makes y grow downwards, as the
    // picture expects.
    EXPECT_EQ(" 0.2400 -0.2400 scale", LineStarting(text, " 0.2400"));
    // Six header lines come before the prolog and the scale line follows it, so the translation
    // sits one further on. A change to the header or to the prolog's line count moves this index.
    EXPECT_EQ(c.translate, Lines(text)[6 + kPostScriptPrologLines + 1]);
    std::ostringstream picture;
    picture << "% picture 1 " << c.rect.w << " " << c.rect.h;
    // The newline in the search keeps a longer number from matching on its first digits.
    EXPECT_NE(std::string::npos, text.find(picture.str() + "\n"));
  }
  // Margins come off both sides: 8.5 - 2 * 0.25 and 11 - 2 * 0.5.
  EXPECT_DOUBLE_EQ(8.0, OutputSettings.EpsPrintableWidth);
  EXPECT_DOUBLE_EQ(10.0, OutputSettings.EpsPrintableHeight);
}

TEST_F(EpsWriterTest, FrameOffsetsMoveTheBoxAndTurnForLandscape) {
  GraphicsOutputSettings& o = OutputSettings;
  o.EpsArea = 1;
  o.EpsOffsetAcross = 1.0;
  o.EpsOffsetDown = 0.5;
  o.EpsSizeAcross = 3.0;
  o.EpsSizeDown = 2.0;
  o.EpsPortrait = 1;
  EpsRectangle rect = EpsPictureRectangle(o);
  // The offsets move the box right by 72 points and down by 36: 18 + 72 = 90 and 756 - 36 = 720.
  // The size of 3 by 2 inches then gives 90 + 216 = 306 and 720 - 144 = 576.
  EXPECT_EQ("%%BoundingBox: 90 576 306 720", LineStarting(Text(rect), "%%BoundingBox:"));
  o.EpsPortrait = 0;
  rect = EpsPictureRectangle(o);
  // In landscape the pairs swap: x and w come from the down values, 0.5 and 2 inches, and y and h
  // from the across values, 1 and 3 inches, each times 300.
  EXPECT_DOUBLE_EQ(150.0, rect.x);
  EXPECT_DOUBLE_EQ(300.0, rect.y);
  EXPECT_DOUBLE_EQ(600.0, rect.w);
  EXPECT_DOUBLE_EQ(900.0, rect.h);
  // Measured from the right margin: across 8.25 - 0.5 - 2 to 8.25 - 0.5 inches.
  EXPECT_EQ("%%BoundingBox: 414 468 558 684", LineStarting(Text(rect), "%%BoundingBox:"));
}

TEST_F(EpsWriterTest, WrittenFileLayoutLineByLine) {
  OutputSettings.EpsDestination = kEpsToFile;
  OutputSettings.EpsArea = 1;
  OutputSettings.EpsPortrait = 1;
  const std::string path = dir.File("pattern.eps");
  seam.ExpectSaveFile(path);
  ASSERT_TRUE(WriteStoredEpsOutput(1, MarkPicture));
  ASSERT_EQ(1u, seam.fileRequests.size());
  const kx::FileRequest& request = seam.fileRequests[0];
  EXPECT_EQ("Write an EPS File", request.title);
  EXPECT_EQ("untitled.eps", request.defaultName);
  EXPECT_EQ("EPS files (*.eps)|*.eps;*.eps", request.filter);
  EXPECT_TRUE(request.save);
  EXPECT_TRUE(request.overwritePrompt);

  const std::vector<std::string> lines = Lines(ReadWholeFile(path));
  const std::vector<std::string> prolog = Lines(Prolog());
  ASSERT_EQ(static_cast<size_t>(kPostScriptPrologLines), prolog.size());
  // Makes sure that every index used below exists, up to the line after the translation.
  ASSERT_GT(lines.size(), 6u + prolog.size() + 3);
  EXPECT_EQ("%!PS-Adobe-3.0 EPSF-3.0", lines[0]);
  EXPECT_EQ("%%BoundingBox: 18 468 306 756", lines[1]);
  EXPECT_EQ("%%Creator: KELVRIX 1.0 2026", lines[2]);
  EXPECT_TRUE(std::regex_match(
      lines[3], std::regex("%%CreationDate: +[ 0-9]{1,2}/[ 0-9]{2}/[ 0-9]{2}  Time: +[ 0-9]{1,2}:[ 0-9]{2}:[ 0-9]{2}")))
      << lines[3];
  // The pattern alone lets the number of spaces vary, so the length fixes the field widths: 16 for
  // the label, 9 for the date, 8 for the time label and 9 for the time.
  EXPECT_EQ(16u + 9u + 8u + 9u, lines[3].size());
  // A blank title still fills its 63 columns.
  EXPECT_EQ("%%Title: " + std::string(63, ' '), lines[4]);
  EXPECT_EQ("true setstrokeadjust", lines[5]);
  for (size_t i = 0; i < prolog.size(); ++i) EXPECT_EQ(prolog[i], lines[6 + i]) << i;
  size_t at = 6 + prolog.size();
  EXPECT_EQ(" 0.2400 -0.2400 scale", lines[at++]);
  EXPECT_EQ("     75.00  -3150.00 translate", lines[at++]);
  EXPECT_EQ("1 setlinecap 1 setlinejoin", lines[at]);
  // The callback's output sits directly before the closing line, so nothing else may be written
  // between the two.
  EXPECT_EQ("% picture 1 1200 1200", lines[lines.size() - 2]);
  EXPECT_EQ("end showpage", lines.back());

  // The output state afterwards: the screen device, the resolution as it was.
  EXPECT_EQ(kDeviceScreen, OutputSettings.OutputDevice);
  EXPECT_EQ(kPathScreen, OutputSettings.OutputPath);
  EXPECT_EQ(1, OutputSettings.OutputPortrait);
}

TEST_F(EpsWriterTest, PrinterGetsTheFileWithoutCommentsInAFolderThatGoesAfterwards) {
  OutputSettings.EpsDestination = kEpsToPrinter;
  OutputSettings.EpsArea = 0;
  std::string printedPath, printedText, mime;
  SetPostScriptFilePrinter([&](const std::string& path, const std::string& type) {
    printedPath = path;
    // The text has to be read inside the callback, because the temporary folder is gone once
    // WriteStoredEpsOutput returns.
    printedText = ReadWholeFile(path);
    mime = type;
    return 0;
  });
  const std::string before = std::filesystem::current_path().string();
  ASSERT_TRUE(WriteStoredEpsOutput(2, MarkPicture));
  EXPECT_TRUE(seam.fileRequests.empty());
  EXPECT_EQ("application/postscript", mime);
  const std::filesystem::path printed(printedPath);
  EXPECT_EQ("xtemp$$$.eps", printed.filename().string());
  // The temporary file must not land in the working directory, and its whole folder must
  // disappear, not just the file.
  EXPECT_NE(before, printed.parent_path().string());
  EXPECT_FALSE(std::filesystem::exists(printed.parent_path()));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(before) / "xtemp$$$.eps"));

  const std::vector<std::string> lines = Lines(printedText);
  ASSERT_GT(lines.size(), 3u);
  EXPECT_EQ("%!PS-Adobe-3.0 EPSF-3.0", lines[0]);
  // Without the comment lines the second line is already the stroke setting, so positions counted
  // for a written file do not hold for a printed one.
  EXPECT_EQ("true setstrokeadjust", lines[1]);
  for (const std::string& line : lines) EXPECT_NE(0, line.compare(0, 2, "%%")) << line;
  EXPECT_EQ("% picture 2 2400 3000", lines[lines.size() - 2]);
  EXPECT_EQ("end showpage", lines.back());
}

TEST_F(EpsWriterTest, WithoutAPrintServiceThePrinterTakesNoPostScript) {
  OutputSettings.EpsDestination = kEpsToPrinter;
  testing::internal::CaptureStdout();
  // The missing service is reported on standard output, not in a message box, and the call still
  // returns true. A true result therefore does not tell that anything was printed.
  EXPECT_TRUE(WriteStoredEpsOutput(1, MarkPicture));
  EXPECT_EQ("Mime type application/postscript isn't supported by the printer\n",
            testing::internal::GetCapturedStdout());
}

TEST_F(EpsWriterTest, CancelledSelectorWritesNothingAndTheNextAttemptIsWhole) {
  OutputSettings.EpsDestination = kEpsToFile;
  seam.ExpectSaveFile("");
  seam.ExpectMessage("Failed to open file", "Message");
  // A cancelled selector ends in a message and a false result, with no file left in the folder.
  // The second attempt then checks that the first left no state behind: its file has both its
  // header and its closing line.
  EXPECT_FALSE(WriteStoredEpsOutput(1, MarkPicture));
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));

  const std::string path = dir.File("second.eps");
  seam.ExpectSaveFile(path);
  EXPECT_TRUE(WriteStoredEpsOutput(1, MarkPicture));
  const std::vector<std::string> lines = Lines(ReadWholeFile(path));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ("%!PS-Adobe-3.0 EPSF-3.0", lines.front());
  EXPECT_EQ("end showpage", lines.back());
}

TEST_F(EpsWriterTest, FilesThatCannotBeWrittenSayWhy) {
  OutputSettings.EpsDestination = kEpsToFile;
  // A folder that does not exist cannot take the file.
  seam.ExpectSaveFile(dir.File("missing/pattern.eps"));
  // Opening and writing have separate messages, so the user can tell a bad path from a disk
  // without room. The missing folder is not created on the way.
  seam.ExpectMessage("Error opening PostScript output file", "Error");
  EXPECT_FALSE(WriteStoredEpsOutput(1, MarkPicture));
  EXPECT_FALSE(std::filesystem::exists(dir.File("missing")));

  // A full disk: the file opens, but its lines never arrive.
  seam.ExpectSaveFile("/dev/full");
  // On Linux this device opens normally and fails each write for lack of space. With buffered
  // output such an error may surface only at flush or close, so success cannot be judged by the
  // open alone.
  seam.ExpectMessage("Error writing PostScript output file", "Error");
  EXPECT_FALSE(WriteStoredEpsOutput(1, MarkPicture));
  // A failed write also has to put the output device back to the screen.
  EXPECT_EQ(kDeviceScreen, OutputSettings.OutputDevice);
}

TEST_F(EpsWriterTest, LongPathsAreKeptWhole) {
  OutputSettings.EpsDestination = kEpsToFile;
  std::string folder = dir.path();
  // Each round adds 61 characters, and the path is built from nested folders because a single name
  // may not be that long on usual file systems. The folder is created in each round because
  // create_directory makes one level only.
  while (folder.size() < 300) {
    folder += "/" + std::string(60, 'd');
    std::filesystem::create_directory(folder);
  }
  const std::string path = folder + "/pattern.eps";
  seam.ExpectSaveFile(path);
  EXPECT_TRUE(WriteStoredEpsOutput(1, MarkPicture));
  EXPECT_EQ("end showpage", Lines(ReadWholeFile(path)).back());
}

TEST_F(EpsWriterTest, PageGuardsReplaceWhatCannotBeUsed) {
  GraphicsOutputSettings& o = OutputSettings;
  o.PostScriptResolution = 20.0;
  o.PostScriptPageWidth = 0.5;
  o.PostScriptPageHeight = 0.0;
  // The guard replaces a value in the settings themselves, each with its own fallback.
  GuardEpsPage(o);
  EXPECT_DOUBLE_EQ(300.0, o.PostScriptResolution);
  EXPECT_DOUBLE_EQ(8.5, o.PostScriptPageWidth);
  EXPECT_DOUBLE_EQ(11.0, o.PostScriptPageHeight);
  // The lower ends of the accepted ranges: 30 dots per inch and a width of 1 inch are kept as they
  // are.
  o.PostScriptResolution = 30.0;
  o.PostScriptPageWidth = 1.0;
  GuardEpsPage(o);
  EXPECT_DOUBLE_EQ(30.0, o.PostScriptResolution);
  EXPECT_DOUBLE_EQ(1.0, o.PostScriptPageWidth);

  // Written with a page width of 0.5, the file is laid out on 8.5 inches.
  o.PostScriptResolution = 300.0;
  o.PostScriptPageWidth = 0.5;
  o.EpsDestination = kEpsToFile;
  o.EpsArea = 1;
  // Landscape is chosen because its box is measured from the right margin and so depends on the
  // page width: (8.5 - 0.25) * 72 = 594. A portrait box starts at the left margin and would not
  // show the correction.
  o.EpsPortrait = 0;
  const std::string path = dir.File("guarded.eps");
  seam.ExpectSaveFile(path);
  EXPECT_TRUE(WriteStoredEpsOutput(1, MarkPicture));
  EXPECT_DOUBLE_EQ(8.5, o.PostScriptPageWidth);
  EXPECT_EQ("%%BoundingBox: 306 468 594 756", Lines(ReadWholeFile(path))[1]);
}

// ------------------------------------------------------------ dialog values

TEST_F(EpsWriterTest, DialogLoadsTheStoredSettings) {
  GraphicsOutputSettings& o = OutputSettings;
  // Loading the dialog replaces 40, although GuardEpsPage keeps 30, so the two do not share one
  // lower limit.
  o.PostScriptResolution = 40.0;
  o.EpsDestination = 2;
  o.OutputUnits = 2;  // inches
  o.EpsBlackAndWhite = 1;
  o.EpsPortrait = 0;
  o.EpsArea = 1;
  o.EpsSizeAcross = 3.5;
  // Loading also writes to the settings: an unusable resolution or destination is corrected there,
  // not only in the returned values.
  const EpsDialogValues v = LoadEpsDialogValues(o);
  EXPECT_DOUBLE_EQ(300.0, o.PostScriptResolution);
  EXPECT_EQ(0, v.Destination);
  EXPECT_EQ(0, o.EpsDestination);
  EXPECT_FALSE(v.Color);
  // The radio index runs opposite to the stored flag: portrait 0 is shown as entry 1. Units are
  // stored from 1 and shown from 0, so inches, stored as 2, are entry 1.
  EXPECT_EQ(1, v.Orientation);
  EXPECT_EQ(1, v.OutputType);
  EXPECT_EQ(1, v.UnitsIndex);
  EXPECT_DOUBLE_EQ(3.5, v.SizeAcross);

  o.OutputUnits = 1;
  // Sizes are stored in inches and converted on loading: 3.5 * 300 = 1050 dots.
  EXPECT_DOUBLE_EQ(1050.0, LoadEpsDialogValues(o).SizeAcross);
  o.OutputUnits = 3;
  EXPECT_DOUBLE_EQ(3.5 * 2.54, LoadEpsDialogValues(o).SizeAcross);
}

TEST_F(EpsWriterTest, DialogStoresTheFrameInInchesOfTheCurrentResolution) {
  GraphicsOutputSettings& o = OutputSettings;
  EpsDialogValues v = LoadEpsDialogValues(o);
  // CurrentUnits counts from 1 and UnitsIndex from 0, so 3 and 2 both mean centimetres here. The
  // two have to agree, as 10.16 is read in that unit: 10.16 / 2.54 = 4 inches.
  v.CurrentUnits = 3;
  v.UnitsIndex = 2;
  v.SizeAcross = 10.16;
  v.Orientation = 0;
  v.Color = false;
  v.Destination = 1;
  StoreEpsDialogValues(v, o);
  EXPECT_NEAR(4.0, o.EpsSizeAcross, 1e-12);
  EXPECT_EQ(3, o.OutputUnits);
  EXPECT_EQ(1, o.EpsPortrait);
  EXPECT_EQ(1, o.EpsBlackAndWhite);
  EXPECT_EQ(1, o.EpsDestination);

  // Dots shown at 300, the resolution then changed to 600: 1200 dots are 2 inches.
  v = LoadEpsDialogValues(o);
  // The change of units comes before the new number is set, since it converts the values already
  // held. The division by the resolution happens only on storing, so the value current at that
  // moment counts.
  ChangeEpsUnits(v, 0, o);
  v.SizeDown = 1200.0;
  o.PostScriptResolution = 600.0;
  StoreEpsDialogValues(v, o);
  EXPECT_DOUBLE_EQ(2.0, o.EpsSizeDown);
  EXPECT_EQ(1, o.OutputUnits);
}

}  // namespace
