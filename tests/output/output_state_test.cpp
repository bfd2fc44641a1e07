/*
 * Checks the drawing state that screen and outputs share in the global OutputSettings. Setting an
 * output state fills in device, path, monochrome flag and resolutions; setting the screen state
 * afterwards returns the drawing to colour at 72. A window may repaint while a file dialog is open
 * in the middle of an output and overwrite that shared state, so one test scripts such a repaint
 * and expects the output's values afterwards.
 */
#include "output/output_state.h"

#include <string>

#include "app/base/file_dialogs.h"
#include "app/base/output_settings.h"
#include "app/base/window_handles.h"
#include "app/factory_defaults.h"
#include "tests/support/kx_test.h"

namespace {

// A file dialog under which a pattern window repaints: it sets its screen
// values, as its paint handler does.
class RepaintingSeam : public kxtest::ScriptedSeam {
 public:
  kx::FileAnswer ChooseFile(const kx::FileRequest& request) override {
    GraphicsOutputSettings& o = OutputSettings;
    SetScreenDrawingState(o, 24);
    SetOutputState(o, OutputStateRequest{});
    // These differ from what the dialog test sets beforehand (3 against 0, 0.5 against 1.0), so a
    // value that is not put back shows up.
    o.OutputInts[0] = 0;
    o.OutputScale = 1.0;
    return ScriptedSeam::ChooseFile(request);
  }
};

class OutputStateTest : public kxtest::KxTest {
 protected:
  void SetUp() override {
    KxTest::SetUp();
    // The settings are global and outlive a test, so the defaults are put back before each one.
    SetWindowAndOutputDefaults();
  }
  GraphicsOutputSettings& o = OutputSettings;
};

TEST_F(OutputStateTest, AnOutputSetsItsDeviceAndTheScreenPutsBackColourAt72) {
  SetOutputState(o, {kDevicePostScript, kPathPostScript, 1, 300.0, 300.0});
  EXPECT_EQ(kDevicePostScript, o.OutputDevice);
  EXPECT_EQ(kPathPostScript, o.OutputPath);
  EXPECT_EQ(1, o.MonochromeDrawing);
  EXPECT_EQ(300.0, o.OutputResolution);
  EXPECT_EQ(300.0, o.DrawingResolution);

  SetScreenDrawingState(o, 32);
  EXPECT_EQ(0, o.MonochromeDrawing);
  EXPECT_EQ(72.0, o.DrawingResolution);
  EXPECT_EQ(32, o.ScreenDepth);
  // The screen drawing does not depend on the device and path.
  EXPECT_EQ(kDevicePostScript, o.OutputDevice);
  EXPECT_EQ(kPathPostScript, o.OutputPath);
}

TEST_F(OutputStateTest, AFileDialogLeavesTheOutputStateOfAnOutputInProgress) {
  SetOutputState(o, {kDevicePostScript, kPathPostScript, 1, 600.0, 600.0});
  o.OutputInts[0] = 3;
  o.OutputInts[1] = 4;
  o.OutputScale = 0.5;
  o.BandScale[0] = 0.25;
  o.BandScale[1] = 0.75;
  RepaintingSeam repainting;
  // Installed by address: the fixture's seam must be back before this local object goes out of
  // scope.
  kx::SetUserSeam(&repainting);
  repainting.ExpectSaveFile("/tmp/picture.eps");
  std::string path;
  EXPECT_TRUE(ChooseFileName(1, "Write an EPS File", "eps", "EPS Files", path));
  kx::SetUserSeam(&seam);
  EXPECT_EQ("/tmp/picture.eps", path);
  EXPECT_EQ(kDevicePostScript, o.OutputDevice);
  EXPECT_EQ(kPathPostScript, o.OutputPath);
  EXPECT_EQ(1, o.MonochromeDrawing);
  EXPECT_EQ(600.0, o.DrawingResolution);
  EXPECT_EQ(3, o.OutputInts[0]);
  EXPECT_EQ(4, o.OutputInts[1]);
  EXPECT_EQ(0.5, o.OutputScale);
  EXPECT_EQ(0.25, o.BandScale[0]);
  EXPECT_EQ(0.75, o.BandScale[1]);
  repainting.VerifyDone();
}

TEST_F(OutputStateTest, BusyCursorGoesOnAndOffThroughTheSeam) {
  int window = 0;
  // A non-null address stands for the window; it is cleared below because the int ends with the
  // test.
  MainWindow = &window;
  SetBusyCursor(1);
  SetBusyCursor(0);
  MainWindow = nullptr;
  EXPECT_EQ(1, seam.busyOn);
  EXPECT_EQ(1, seam.busyOff);
}

}  // namespace
