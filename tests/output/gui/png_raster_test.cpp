// The PNG output run from its dialog, drawn into real band bitmaps.
#include <png.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/radiobox.h>
#include <wx/stattext.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/base/output_settings.h"
#include "app/factory_defaults.h"
#include "output/gui/band_world.h"
#include "output/gui/png_raster_dialog.h"
#include "output/png_raster_output.h"
#include "tests/support/dialog_harness.h"

namespace {

using namespace kxtest;

constexpr char kRasterName[] = "STR_OUTPUT_RASTER";

// Lines, an oval and text: enough for band edges to show.
void TestDrawer(DrawingPort& port, int, int width, int height) {
  // The diagonal passes through each horizontal band, so a band drawn at the wrong height breaks
  // it. Colour components run from 0 to 65535. In a picture 200 rows high the text is placed at
  // row 100, which is also where the fifth band of 25 rows begins.
  port.SetPenSize(3);
  port.SetColour(65535, 0, 0);
  port.MoveTo(0, 0);
  port.LineTo(width - 1, height - 1);
  port.SetColour(0, 0, 65535);
  port.FrameOval(PortRect{width / 4, height / 4, 3 * width / 4, 3 * height / 4});
  port.SetColour(0, 0, 0);
  port.SetFont("DejaVu Sans", 14);
  port.MoveTo(5, height / 2);
  port.DrawText("Band 123");
}

// The fixture supplies default settings and a way to run the raster dialog; tests that need exact
// band sizes call WritePngRaster directly instead.
class PngRasterTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    SetWindowAndOutputDefaults();
    // wxImage needs this handler to read the files back. Its handler list is shared by the whole
    // process, so the check keeps later tests from adding another one.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  }
  // Both the dialog and the file name are scripted before the modal run starts. The dialog lives
  // only inside this function, so `user` must copy out whatever the test wants to check
  // afterwards.
  int Run(const std::function<void(Craster&)>& user, const std::string& file) {
    Craster dialog;
    seam.ExpectRealDialog(kRasterName);
    seam.ExpectSaveFile(file);
    return RunModal(dialog, [&] { return RunRasterOutput(dialog, 1, nullptr, "Powder Diffraction",
                                                         TestDrawer); },
                    [&] { user(dialog); });
  }
};

// The file's size comes from inches times resolution: 4 x 150 = 600 across and 3 x 150 = 450 down.
TEST_F(PngRasterTest, DialogInInchesGivesTheFrameInDots) {
  TempDir dir;
  const std::string path = dir.File("out.png");
  OutputSettings.OutputUnits = 2;
  OutputSettings.RasterBitsPerPixel = 24;
  wxString title;
  const int result = Run([&](Craster& d) {
    title = d.GetTitle();
    // KX_SCREENSHOT=<file> keeps a picture of the dialog for a look.
    if (const char* shot = std::getenv("KX_SCREENSHOT")) {
      wxYield();
      const wxRect r = d.GetScreenRect();
      wxBitmap bitmap(r.width, r.height);
      wxMemoryDC memory(bitmap);
      wxScreenDC screen;
      memory.Blit(0, 0, r.width, r.height, &screen, r.x, r.y);
      // The bitmap must leave the memory DC before SaveFile may use it.
      memory.SelectObject(wxNullBitmap);
      bitmap.SaveFile(shot, wxBITMAP_TYPE_PNG);
    }
    SetFieldText(d, kRasterAcrossFieldId, "4");
    SetFieldText(d, kRasterDownFieldId, "3");
    SetFieldText(d, kRasterDpiFieldId, "150");
    // The limit is ample: 600 x 450 dots at 4 bytes each take about 1055 KB. The picture fits in
    // one band, and no question about bands is scripted.
    SetFieldText(d, kRasterMemoryFieldId, "100000");
    PressOk(d);
  }, path);
  EXPECT_EQ(1, result);
  EXPECT_EQ("PNG Raster (Bitmap) File - Powder Diffraction", title);
  wxImage image(path, wxBITMAP_TYPE_PNG);
  ASSERT_TRUE(image.IsOk());
  EXPECT_EQ(600, image.GetWidth());
  EXPECT_EQ(450, image.GetHeight());
  EXPECT_EQ(150.0, OutputSettings.RasterResolution);
  // Both values have to be back at 0 once the run is over, even though the output succeeded.
  EXPECT_EQ(0, OutputSettings.OutputInProgress);
  EXPECT_EQ(0, OutputSettings.OutputPath);
}

TEST_F(PngRasterTest, BandedAndSingleBandFilesArePixelIdentical) {
  TempDir dir;
  OutputSettings.RasterResolution = 100;
  // Writes one file under the given memory limit and reads it back. The question about bands is
  // scripted only for more than one band, so `bands` has to agree with what the limit works out
  // to.
  auto write = [&](const std::string& name, int kilobytes, int bands) {
    OutputSettings.MaximumMemoryKB = kilobytes;
    seam.ExpectSaveFile(dir.File(name));
    if (bands > 1) {
      seam.ExpectQuestion("Writing raster file - will use " + std::to_string(bands) + " bands", "",
                          kx::MessageStyle::OkCancel, kx::Answer::Ok);
    }
    EXPECT_TRUE(WritePngRaster(1, 300, 200, 24, {MakeBitmapBandWorld, TestDrawer}));
    return wxImage(dir.File(name), wxBITMAP_TYPE_PNG);
  };
  // 200 rows of 1200 bytes are 240000 bytes, far below this limit, so the whole picture is a
  // single band.
  wxImage whole = write("whole.png", 10000, 1);
  // 30 KB are 30720 bytes, which hold 25 full rows of 1200 bytes, and 200 / 25 gives 8 bands.
  wxImage banded = write("banded.png", 30, 8);  // 25 rows of 1200 bytes a band
  ASSERT_TRUE(whole.IsOk() && banded.IsOk());
  ASSERT_EQ(whole.GetWidth(), banded.GetWidth());
  EXPECT_EQ(0, std::memcmp(whole.GetData(), banded.GetData(), 300 * 200 * 3));
  int dark = 0;
  // This counts colour bytes, not pixels: a black pixel adds 3 and a pure red one adds 2. Without
  // it, two blank white pictures would pass the comparison above.
  for (int i = 0; i < 300 * 200 * 3; ++i) dark += whole.GetData()[i] < 100;
  EXPECT_GT(dark, 500);  // the picture is there
}

TEST_F(PngRasterTest, ThreeBandsCancelledLeavesAnEmptyFileAndOneBitIsBlackOnWhite) {
  TempDir dir;
  OutputSettings.RasterResolution = 72;
  OutputSettings.MaximumMemoryKB = 1;  // 1024 bytes / 400 a row: 2 rows, 3 bands
  seam.ExpectSaveFile(dir.File("c.png"));
  seam.ExpectQuestion("Writing raster file - will use 3 bands", "", kx::MessageStyle::OkCancel,
                      kx::Answer::Cancel);
  EXPECT_FALSE(WritePngRaster(1, 100, 6, 24, {MakeBitmapBandWorld, TestDrawer}));
  EXPECT_EQ("", ReadWholeFile(dir.File("c.png")));

  OutputSettings.MaximumMemoryKB = 0;
  OutputSettings.MonochromeDrawing = 1;
  seam.ExpectSaveFile(dir.File("bw.png"));
  // Five one-bit pixels share a single byte of a PNG row. Checking column 0 and column 4 therefore
  // tests both the bit order and the black and white polarity.
  EXPECT_TRUE(WritePngRaster(1, 5, 40, 1, {MakeBitmapBandWorld, [](DrawingPort& p, int, int w, int h) {
                                 p.MoveTo(0, 0);
                                 p.LineTo(0, h - 1);
                                 (void)w;
                               }}));
  wxImage bw(dir.File("bw.png"), wxBITMAP_TYPE_PNG);
  ASSERT_TRUE(bw.IsOk());
  EXPECT_EQ(0, bw.GetRed(0, 10));    // the line is black
  EXPECT_EQ(255, bw.GetRed(4, 10));  // the background white

  // A width of 0.4 is less than one dot. The frame is refused with a message, and no save dialog
  // is scripted for this call.
  seam.ExpectMessage("The frame must be at least one dot across and down", "Error");
  EXPECT_FALSE(WritePngRaster(1, 0.4, 40, 24, {MakeBitmapBandWorld, TestDrawer}));
  seam.ExpectSaveFile("");
  seam.ExpectMessage("Failed to open file", "Message");
  EXPECT_FALSE(WritePngRaster(1, 10, 10, 24, {MakeBitmapBandWorld, TestDrawer}));
  // On Linux this device can be opened but fails writes for lack of space, so the error arises
  // while the PNG is being written and not when the file is opened.
  seam.ExpectSaveFile("/dev/full");
  seam.ExpectMessage("PNG write failed - file incomplete", "Error");
  EXPECT_FALSE(WritePngRaster(1, 400, 400, 24, {MakeBitmapBandWorld, TestDrawer}));
}

}  // namespace
