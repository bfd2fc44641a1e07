// The arithmetic of a picture print: resolutions offered, the resolution
// drawn at, and the frame on the page.
#include <gtest/gtest.h>

#include <cstring>

#include "output/print_frame.h"
#include "tests/support/kx_test.h"

namespace {

// KxTest resets the global records around each test, so OutputSettings values set by one test do
// not reach the next.
class PrintFrameTest : public kxtest::KxTest {};

TEST_F(PrintFrameTest, FramesOnThePage) {
  struct Case {
    const char* name;
    int area, directPostScript;
    double sizeAcross, sizeDown, offsetAcross, offsetDown;
    double top, left, bottom, right, resolution;
    int originAcross, originDown, width, height;
    bool clip;
  };
  // Area 1 places the frame by inches times resolution: 1 in at 300 is dot 300, and 4 in are 1200
  // dots. Area 0 takes the page rectangle in points: 540 * 300 / 72 = 2250. In the fourth row
  // 540.9 counts as 540 and gives 4500 dots at 600, where the untruncated span of 540.4 would give
  // 4503. In the last row half a dot becomes 1, which rounding half to even would make 0, and a
  // width of 0.12 dot becomes 0.
  const Case cases[] = {
      {"frame 4 x 3 in at (1, 2) in", 1, 0, 4, 3, 1, 2, 0, 0, 720, 540, 300, 300, 600, 1200, 900, true},
      {"the same as direct PostScript", 1, 1, 4, 3, 1, 2, 0, 0, 720, 540, 300, 300, 600, 1200, 900, false},
      {"full page 540 x 720 pt", 0, 0, 4, 3, 1, 2, 0, 0, 720, 540, 300, 0, 0, 2250, 3000, false},
      {"full page, points truncated first", 0, 0, 0, 0, 0, 0, 0.5, 0.5, 720.9, 540.9, 600, 0, 0, 4500, 6000, false},
      {"frame rounded half away", 1, 0, 1.0 / 600, 0.5 / 72, 0.5 / 72, 0, 0, 0, 720, 540, 72, 1, 0, 0, 1, true},
  };
  // No reset runs between rows, so the loop writes all six frame settings again for each one.
  for (const Case& c : cases) {
    OutputSettings.PrintArea = c.area;
    OutputSettings.DirectPostScriptPrint = c.directPostScript;
    OutputSettings.FrameSizeAcross = c.sizeAcross;
    OutputSettings.FrameSizeDown = c.sizeDown;
    OutputSettings.FrameOffsetAcross = c.offsetAcross;
    OutputSettings.FrameOffsetDown = c.offsetDown;
    const PrintFrame f = ComputePrintFrame(OutputSettings, c.top, c.left, c.bottom, c.right, c.resolution);
    EXPECT_EQ(f.originAcross, c.originAcross) << c.name;
    EXPECT_EQ(f.originDown, c.originDown) << c.name;
    EXPECT_EQ(f.widthDots, c.width) << c.name;
    EXPECT_EQ(f.heightDots, c.height) << c.name;
    EXPECT_EQ(f.clip, c.clip) << c.name;
  }
}

TEST_F(PrintFrameTest, ResolutionsAreClampedListedAndChosen) {
  // 1440 is stored as 300 while its partner 720 is kept: the two values of a pair are checked
  // separately.
  StorePrinterResolutions(OutputSettings, {{600, 600}, {1440, 720}});
  EXPECT_EQ(OutputSettings.PrinterResolutionCount, 2);
  const std::vector<std::string> labels = ResolutionChoiceLabels(OutputSettings);
  ASSERT_EQ(labels.size(), 2u);
  EXPECT_EQ(labels[0], " 600x600");
  EXPECT_EQ(labels[1], " 300x720");
  OutputSettings.PrinterResolutionChoice = 1;
  // The first value of the pair is the one drawn at, so entry 1, 300x720, gives 300.
  EXPECT_EQ(PrintResolution(OutputSettings), 300.0);
  OutputSettings.PrinterResolutionChoice = 7;  // beyond the list: its last entry
  EXPECT_EQ(ResolutionChoiceShown(OutputSettings), 1);
}

TEST_F(PrintFrameTest, AtMostTwentyAreKeptAndTenShown) {
  std::vector<std::pair<double, double>> many;
  // Entry 19 is 119.7 by 71, the last that fits; entries 20 to 24 are dropped.
  for (int i = 0; i < 25; ++i) many.push_back({100.0 + i + 0.7, 71.0});
  StorePrinterResolutions(OutputSettings, many);
  EXPECT_EQ(OutputSettings.PrinterResolutionCount, 20);
  EXPECT_EQ(OutputSettings.PrinterResolutionX[19], 119);  // truncated
  EXPECT_EQ(OutputSettings.PrinterResolutionY[19], 300);  // below 72
  EXPECT_EQ(ResolutionChoiceLabels(OutputSettings).size(), 10u);
  OutputSettings.PrinterResolutionChoice = 15;  // not shown: the choice opens within the list
  EXPECT_EQ(ResolutionChoiceShown(OutputSettings), 9);
  // The resolution follows the choice as shown, entry 9 with 109.7 cut to 109, and not the stored
  // 15, which would give 115.
  EXPECT_EQ(PrintResolution(OutputSettings), 109.0);
}

TEST_F(PrintFrameTest, NoResolutionsDrawAtSeventyTwo) {
  StorePrinterResolutions(OutputSettings, {});
  EXPECT_TRUE(ResolutionChoiceLabels(OutputSettings).empty());
  // With an empty list 0 is only a default and names no entry.
  EXPECT_EQ(ResolutionChoiceShown(OutputSettings), 0);
  EXPECT_EQ(PrintResolution(OutputSettings), 72.0);
}

TEST_F(PrintFrameTest, APrinterPageSetsTheOutputState) {
  OutputSettings.PrintInColour = 0;
  SetPrinterPageState(OutputSettings, 600);
  EXPECT_EQ(OutputSettings.LastOutputDevice, 1);
  EXPECT_EQ(OutputSettings.MonochromeDrawing, 1);
  EXPECT_EQ(OutputSettings.OutputResolution, 600);
  EXPECT_EQ(OutputSettings.DrawingResolution, 600);
  EXPECT_EQ(OutputSettings.OutputDevice, 1);
  EXPECT_EQ(OutputSettings.OutputPath, 1);
  EXPECT_EQ(OutputSettings.OutputPortrait, 1);
  OutputSettings.PrintInColour = 1;
  // The colour setting is read again on each call, and MonochromeDrawing is its inverse.
  SetPrinterPageState(OutputSettings, 300);
  EXPECT_EQ(OutputSettings.MonochromeDrawing, 0);
}

}  // namespace
