// The PICT output from its dialog, drawn into real band bitmaps and with
// the fonts of the GUI: units conversion and Cancel, the frame in dots, the
// depths, banded and single-band bitmaps pixel for pixel, ImageMagick's
// reading of each bitmap beside the PNG of the same picture (32 bit beside
// 24, 16 beside 16, black and white beside 1 bit) and of a metafile, the
// clipboard, and the PNG dialog after a bitmap PICT.
#include <unistd.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/radiobox.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/base/output_settings.h"
#include "app/factory_defaults.h"
#include "output/gui/band_world.h"
#include "output/gui/pict_clipboard.h"
#include "output/gui/pict_dialog.h"
#include "output/gui/pict_text_source.h"
#include "output/gui/png_raster_dialog.h"
#include "output/pict_output.h"
#include "output/png_raster_output.h"
#include "tests/output/pict_parser.h"
#include "tests/support/command_output.h"
#include "tests/support/dialog_harness.h"

namespace {

using namespace kxtest;

constexpr char kPictName[] = "STR_OUTPUT_PICT";

// Lines in colour, an oval, a text and a turned label.
void TestDrawer(DrawingPort& port, int, int width, int height) {
  // The width matters to the clipboard test, which reads pixel (2, 2): on its 120 x 80 picture the
  // diagonal passes x = 2 at about y = 1.3, so a line one pixel wide could miss it.
  port.SetPenSize(3);
  port.SetColour(65535, 0, 0);
  port.MoveTo(0, 0);
  port.LineTo(width - 1, height - 1);
  port.SetColour(0, 32768, 65535);
  // Left, top, right, bottom: on a 300 x 200 picture the oval's box runs from 75, 50 to 225, 150.
  port.FrameOval(PortRect{width / 4, height / 4, 3 * width / 4, 3 * height / 4});
  port.SetColour(0, 0, 0);
  port.SetFont("DejaVu Sans", 14);
  port.MoveTo(5, height / 2);
  port.DrawText("Band 123");
  // Measured after SetFont, because the width and line height handed to DrawRotatedText must
  // belong to the font in use.
  const int w = port.TextWidth("2 0 0");
  port.DrawRotatedText("2 0 0", width - 40, 10, w, port.LineHeight(), 12);
}

// The program's convert and compare, not a wrapper that may stand before
// them on the PATH.
std::string Tool(const char* name) {
  // Prefers the copy in /usr/bin when it exists and is executable; otherwise the bare name is
  // returned and the shell searches the PATH for it.
  const std::string debian = std::string("/usr/bin/") + name;
  return access(debian.c_str(), X_OK) == 0 ? debian : std::string(name);
}

// Tests reach the PICT writers in two ways: through Run, which plays the whole dialog, or by
// calling WriteRasterPict and WriteVectorPict directly with Sources. The direct tests set the
// resolution, memory and monochrome settings they depend on themselves, since no dialog stores
// them first.
class PictDialogTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    SetWindowAndOutputDefaults();
    // wxImage keeps its handlers in one list for the whole process and owns them, so the PNG
    // handler is added only when an earlier test has not done so.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  }
  // The dialog played by `user`; a file written is answered with `file`.
  int Run(const std::function<void(Cpict&)>& user, const std::string& file = "") {
    Cpict dialog;
    seam.ExpectRealDialog(kPictName);
    // Without a file name no save dialog is expected, which suits a run that ends in Cancel. The
    // result is the dialog function's own: 1 after OK, 0 after Cancel.
    if (!file.empty()) seam.ExpectSaveFile(file);
    return RunModal(dialog, [&] { return RunPictOutput(dialog, 1, nullptr, "Powder Diffraction",
                                                       TestDrawer); },
                    [&] { user(dialog); });
  }
  static int Radio(wxWindow& window, int id) {
    auto* radio = Control<wxRadioBox>(window, id);
    // No entry has the index -1, so a missing box fails the comparison in the test.
    return radio ? radio->GetSelection() : -1;
  }
  // Picks a units entry as a click does: the selection, then its event.
  static void PickUnits(wxWindow& window, int index) {
    auto* radio = Control<wxRadioBox>(window, kPictUnitsRadioId);
    if (!radio) return;
    // Setting the selection from code sends no event in wxWidgets; without the one made below, the
    // dialog would not convert its fields.
    radio->SetSelection(index);
    wxCommandEvent picked(wxEVT_RADIOBOX, kPictUnitsRadioId);
    picked.SetInt(index);
    picked.SetEventObject(radio);
    radio->ProcessWindowEvent(picked);
  }
  pictparse::Picture ReadPict(const std::string& path) {
    const std::string file = ReadWholeFile(path);
    // A file shorter than its header would make substr throw std::out_of_range, so it yields an
    // empty Picture instead.
    if (file.size() < kPictFileHeaderBytes) return {};
    return pictparse::Parse(file.substr(kPictFileHeaderBytes));
  }
  // Bundles what the writers draw with: band bitmaps, the drawer, an optional text source and the
  // clipboard. The raster tests leave texts null; the metafile tests pass a WxPictTextSource,
  // which they keep alive in the test since only its pointer is handed over.
  PictSources Sources(PictTextSource* texts = nullptr) {
    return PictSources{MakeBitmapBandWorld, TestDrawer, texts, MakePictClipboard(1, TestDrawer)};
  }

  TempDir dir;
};

// Stored values are first compared with the radio entries: unit 2 (inches) is entry 1, and a black
// and white flag of 1 is colour entry 0. Then inches are switched to dots after typing, which
// multiplies the lengths by the typed 150 and not by the stored 72.
TEST_F(PictDialogTest, InchesToDotsShowsTheDotsAndCancelKeepsTheTypedResolution) {
  GraphicsOutputSettings& o = OutputSettings;
  o.OutputUnits = 2;
  o.PictResolution = 72.0;
  o.PictDestination = 1;
  o.PictBlackAndWhite = 1;
  o.PictImageType = 1;
  o.PictColourDepth = 1;
  wxString title, across, down, perUnit;
  int destination = -1, colour = -1, type = -1, depth = -1, units = -1;
  const int result = Run([&](Cpict& d) {
    title = d.GetTitle();
    destination = Radio(d, kPictDestinationRadioId);
    colour = Radio(d, kPictColourRadioId);
    type = Radio(d, kPictImageTypeRadioId);
    depth = Radio(d, kPictColourDepthRadioId);
    units = Radio(d, kPictUnitsRadioId);
    // KX_SCREENSHOT=<file> keeps a picture of the screen's corner that
    // holds the dialog (without a window manager it may stand at 0, 0).
    if (const char* shot = std::getenv("KX_SCREENSHOT")) {
      // Lets pending paint events run, so that the dialog has drawn itself before the screen is
      // copied.
      for (int i = 0; i < 5; ++i) wxYield();
      const wxRect r = d.GetScreenRect();
      // GetRight and GetBottom are the last pixels inside the rectangle, hence the + 1; the bitmap
      // reaches from the screen's origin to the dialog's far corner.
      wxBitmap bitmap(r.GetRight() + 1, r.GetBottom() + 1);
      wxMemoryDC memory(bitmap);
      wxScreenDC screen;
      memory.Blit(0, 0, bitmap.GetWidth(), bitmap.GetHeight(), &screen, 0, 0);
      // A bitmap has to be released from its memory DC before it is used elsewhere, here for
      // saving.
      memory.SelectObject(wxNullBitmap);
      bitmap.SaveFile(shot, wxBITMAP_TYPE_PNG);
    }
    SetFieldText(d, kPictAcrossFieldId, "2");
    SetFieldText(d, kPictDotsPerUnitFieldId, "150");
    // Entry 0 is dots: the typed 2 in at 150 becomes 300, where the stored 4 in would have given
    // 600. One dot per dot is left in the third field.
    PickUnits(d, 0);
    across = FieldText(d, kPictAcrossFieldId);
    down = FieldText(d, kPictDownFieldId);
    perUnit = FieldText(d, kPictDotsPerUnitFieldId);
    EXPECT_TRUE(PressCancel(d));
  });
  EXPECT_EQ(0, result);
  EXPECT_EQ("PICT File/Clipboard - Powder Diffraction", title);
  EXPECT_EQ(1, destination);
  EXPECT_EQ(0, colour);
  EXPECT_EQ(1, type);
  EXPECT_EQ(1, depth);
  EXPECT_EQ(1, units);
  EXPECT_EQ("300", across);
  EXPECT_EQ("450", down);  // the stored 3 in at the typed 150
  EXPECT_EQ("1", perUnit);
  // The typed resolution outlives Cancel because the change of units has already stored it; the
  // typed size has not been stored, so 4.0 stays.
  EXPECT_EQ(150.0, o.PictResolution);
  EXPECT_EQ(2, o.OutputUnits);  // Cancel stores nothing else
  EXPECT_EQ(4.0, o.PictSizeAcross);
}

// Each case runs the dialog at 100 dots per inch, so 2 x 1.5 in make a frame 200 wide and 150
// high. The file is then parsed to see whether it holds drawing commands or pixel copies of the
// right depth.
TEST_F(PictDialogTest, OkWritesTheFrameInDotsAtTheChosenDepth) {
  GraphicsOutputSettings& o = OutputSettings;
  o.OutputUnits = 2;
  struct Case {
    const char* what;
    int colour;   // 0 B/w, 1 colour
    int depth;    // 0 16-bit, 1 32-bit
    int type;     // 0 metafile, 1 bitmap
    // Bits per pixel of the copies in the file; 0 marks the metafile, which has no such copies.
    int expectedDepth;
  };
  const Case cases[] = {
      {"32-bit colour", 1, 1, 1, 32},
      {"16-bit colour", 1, 0, 1, 16},
      {"B/w whatever the depth says", 0, 1, 1, 1},
      {"metafile", 1, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Set again for each case as a marker: a bitmap PICT must change it to 24, while the metafile
    // must leave the 8 alone.
    o.RasterBitsPerPixel = 8;
    const std::string path = dir.File("out.pict");
    const int result = Run([&](Cpict& d) {
      SelectRadio(d, kPictDestinationRadioId, 0);
      SelectRadio(d, kPictColourRadioId, c.colour);
      SelectRadio(d, kPictColourDepthRadioId, c.depth);
      SelectRadio(d, kPictImageTypeRadioId, c.type);
      SetFieldText(d, kPictAcrossFieldId, "2");
      SetFieldText(d, kPictDownFieldId, "1.5");
      SetFieldText(d, kPictDotsPerUnitFieldId, "100");
      SetFieldText(d, kPictMemoryFieldId, "30");
      EXPECT_TRUE(PressOk(d));
    }, path);
    EXPECT_EQ(1, result);
    EXPECT_EQ(100.0, o.PictResolution);
    EXPECT_EQ(100.0, o.DrawingResolution);
    EXPECT_EQ(2.0, o.PictSizeAcross);
    EXPECT_EQ(1.5, o.PictSizeDown);
    // The radio box and the flags run in opposite directions: entry 0, B/w, is stored as 1.
    EXPECT_EQ(c.colour == 0 ? 1 : 0, o.PictBlackAndWhite);
    EXPECT_EQ(c.colour == 0 ? 1 : 0, o.MonochromeDrawing);
    EXPECT_EQ(30, o.MaximumMemoryKB);
    EXPECT_EQ(0, o.OutputInProgress);
    EXPECT_EQ(0, o.OutputPath);
    const pictparse::Picture p = ReadPict(path);
    ASSERT_TRUE(p.ok) << p.error;
    // The order is top, left, bottom, right, so the height of 150 comes before the width of 200.
    EXPECT_EQ((pictparse::Rect{0, 0, 150, 200}), p.frame);
    // The resolution is a 16.16 fixed-point number: 100 dots per inch is 100 * 65536 = 6553600.
    EXPECT_EQ(100 << 16, p.hRes);
    if (c.expectedDepth == 0) {
      EXPECT_TRUE(p.OpsOf(kPictDirectBitsRect).empty());
      EXPECT_EQ("Band 123", p.OpsOf(kPictLongText).at(0)->text);
      // The turned label is a 1-bit copy of the GUI's drawing of it.
      const pictparse::Op& label = *p.OpsOf(kPictPackBitsRect).at(0);
      // In this mode only the set bits of the label are drawn, so what lies under its blank parts
      // is kept.
      EXPECT_EQ(kPictSrcOr, label.mode);
      int ink = 0;
      for (uint8_t bit : label.pixels) ink += bit;
      EXPECT_GT(ink, 20);
      EXPECT_EQ(8, o.RasterBitsPerPixel);
      continue;
    }
    // 200 px x 4 bytes: 30 KB hold 38 rows, 4 bands.
    const uint16_t copy = c.expectedDepth == 1 ? kPictPackBitsRect : kPictDirectBitsRect;
    // 30 * 1024 / 800 gives 38 whole rows, and 150 rows need four such bands. The 1-bit case
    // expects four as well, so a band is sized for 4-byte pixels whatever depth is written.
    ASSERT_EQ(4u, p.OpsOf(copy).size());
    EXPECT_EQ(c.expectedDepth, p.OpsOf(copy)[0]->depth);
    EXPECT_EQ(24, o.RasterBitsPerPixel);
  }
}

TEST_F(PictDialogTest, DotsIgnoreTheDotsPerUnitFieldAndCentimetresTakeIt) {
  GraphicsOutputSettings& o = OutputSettings;
  struct Case {
    const char* what;
    int units;  // 1 dots, 3 centimetres
    const char *across, *down, *perUnit;
    double resolution;
    pictparse::Rect frame;
    double inchesAcross;
  };
  const Case cases[] = {
      {"dots", 1, "200", "100", "999", 300.0, {0, 0, 100, 200}, 200.0 / 300.0},
      {"centimetres", 3, "5.08", "2.54", "40", 101.6, {0, 0, 102, 203}, 2.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    o.PictResolution = 300.0;
    o.OutputUnits = c.units;
    o.PictImageType = 0;
    o.PictDestination = 0;
    const std::string path = dir.File("units.pict");
    EXPECT_EQ(1, Run([&](Cpict& d) {
      SetFieldText(d, kPictAcrossFieldId, c.across);
      SetFieldText(d, kPictDownFieldId, c.down);
      SetFieldText(d, kPictDotsPerUnitFieldId, c.perUnit);
      EXPECT_TRUE(PressOk(d));
    }, path));
    EXPECT_DOUBLE_EQ(c.resolution, o.PictResolution);
    EXPECT_DOUBLE_EQ(c.inchesAcross, o.PictSizeAcross);
    const pictparse::Picture p = ReadPict(path);
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(c.frame, p.frame);
  }
}

// Writes the same picture once in a single band and once in several, then compares the decoded
// canvases. A drawing error at a band's edge, such as a wrong offset or a clipped line, would make
// them differ.
TEST_F(PictDialogTest, BandedAndSingleBandBitmapsArePixelIdentical) {
  OutputSettings.PictResolution = 100.0;
  for (int depth : {32, 16, 1}) {
    SCOPED_TRACE(depth);
    OutputSettings.MonochromeDrawing = depth == 1 ? 1 : 0;
    auto write = [&](const std::string& name, int kilobytes) {
      // At 300 px x 4 bytes a row, 10000 KB hold far more than the 200 rows, so one band is
      // enough; 30 KB hold 25 rows and give 8 bands.
      OutputSettings.MaximumMemoryKB = kilobytes;
      seam.ExpectSaveFile(dir.File(name));
      EXPECT_TRUE(WriteRasterPict(1, kPictToFile, 300.0f, 200.0f, depth, Sources()));
      return ReadPict(dir.File(name));
    };
    const pictparse::Picture whole = write("whole.pict", 10000);
    const pictparse::Picture banded = write("banded.pict", 30);  // 25 rows a band
    ASSERT_TRUE(whole.ok && banded.ok) << whole.error << banded.error;
    EXPECT_EQ(8u, banded.OpsOf(depth == 1 ? kPictPackBitsRect : kPictDirectBitsRect).size());
    EXPECT_TRUE(whole.canvas == banded.canvas);
    // Two blank canvases would also be equal, so some dark values must be there for the comparison
    // to mean anything.
    int dark = 0;
    for (uint8_t v : whole.canvas) dark += v < 100;
    EXPECT_GT(dark, 500);  // the picture is there
  }
}

// The PNG writer serves as the reference: both files come from the same drawer at the same size,
// so ImageMagick must find no pixel that differs. The width of 301 is no multiple of 8, so the
// 1-bit rows end inside a byte.
TEST_F(PictDialogTest, ImageMagickReadsEachBitmapAsThePngOfTheSamePicture) {
  const std::string convert = Tool("convert");
  const std::string compare = Tool("compare");
  OutputSettings.PictResolution = 100.0;
  OutputSettings.RasterResolution = 100.0;
  OutputSettings.DrawingResolution = 100.0;
  OutputSettings.MaximumMemoryKB = 50;  // several bands of each
  struct Case {
    int pictDepth;
    int pngBits;  // the PNG's bits per pixel that hold the same pixels
  };
  // The 16-bit picture keeps five bits a component, as the 16-bit PNG does.
  for (const Case c : {Case{32, 24}, Case{16, 16}, Case{1, 1}}) {
    SCOPED_TRACE(c.pictDepth);
    OutputSettings.MonochromeDrawing = c.pictDepth == 1 ? 1 : 0;
    const std::string pict = dir.File("picture.pict");
    const std::string png = dir.File("picture.png");
    seam.ExpectSaveFile(pict);
    ASSERT_TRUE(WriteRasterPict(1, kPictToFile, 301.0f, 203.0f, c.pictDepth, Sources()));
    seam.ExpectSaveFile(png);
    // 50 * 1024 / (301 * 4) gives 42 whole rows, and 203 rows need five bands; the question has to
    // be answered with OK for the PNG to be written.
    seam.ExpectQuestion("Writing raster file - will use 5 bands", "", kx::MessageStyle::OkCancel,
                        kx::Answer::Ok);
    ASSERT_TRUE(WritePngRaster(1, 301.0, 203.0, c.pngBits, {MakeBitmapBandWorld, TestDrawer}));

    const std::string decoded = dir.File("from-pict.png");
    // The pict: prefix names the format outright, so ImageMagick does not have to detect it from
    // the file.
    ASSERT_EQ(0, std::system((convert + " 'pict:" + pict + "' '" + decoded + "' 2>&1").c_str()));
    EXPECT_EQ("301x203", CommandOutput(convert + " '" + decoded + "' -format %wx%h info:"));
    // The AE metric counts the pixels that differ. The compare tool prints it on stderr, which is
    // why 2>&1 is needed to capture the "0".
    EXPECT_EQ("0",
              CommandOutput(compare + " -metric AE '" + decoded + "' '" + png + "' null: 2>&1"));
  }
}

// ImageMagick draws none of a metafile's lines, texts or plain bit maps,
// but it reads the whole picture without a word.
TEST_F(PictDialogTest, ImageMagickReadsAMetafileThrough) {
  const std::string convert = Tool("convert");
  OutputSettings.PictResolution = 72.0;
  WxPictTextSource texts;
  const std::string pict = dir.File("metafile.pict");
  seam.ExpectSaveFile(pict);
  ASSERT_TRUE(WriteVectorPict(1, kPictToFile, 240.0, 160.0, Sources(&texts)));
  ASSERT_TRUE(ReadPict(pict).ok);
  const std::string decoded = dir.File("metafile.png");
  // Warnings go to stderr, which is captured too, so an empty output means that convert had
  // nothing to complain about.
  EXPECT_EQ("", CommandOutput(convert + " 'pict:" + pict + "' '" + decoded + "' 2>&1"));
  EXPECT_EQ("240x160", CommandOutput(convert + " '" + decoded + "' -format %wx%h info:"));
}

TEST_F(PictDialogTest, TheClipboardHoldsTheFileBytesAndABitmap) {
  OutputSettings.PictResolution = 72.0;
  WxPictTextSource texts;
  const std::string path = dir.File("clip.pict");
  seam.ExpectSaveFile(path);
  ASSERT_TRUE(WriteVectorPict(1, kPictToFile, 120.0, 80.0, Sources(&texts)));
  // The writer reports success on the clipboard with this message; the file written just before
  // had none.
  seam.ExpectMessage("The drawing is now in the Clipboard - view with the Edit menu in the Finder",
                     "Message");
  ASSERT_TRUE(WriteVectorPict(1, kPictToClipboard, 120.0, 80.0, Sources(&texts)));

  ASSERT_TRUE(wxTheClipboard->Open());
  const wxDataFormat pictFormat(kPictClipboardFormat);
  EXPECT_TRUE(wxTheClipboard->IsSupported(pictFormat));
  EXPECT_TRUE(wxTheClipboard->IsSupported(wxDF_BITMAP));
  wxCustomDataObject pict(pictFormat);
  ASSERT_TRUE(wxTheClipboard->GetData(pict));
  wxBitmapDataObject bitmap;
  ASSERT_TRUE(wxTheClipboard->GetData(bitmap));
  // The clipboard has to be closed before the next WriteVectorPict, which puts a new picture on
  // it.
  wxTheClipboard->Close();
  const std::string bytes(static_cast<const char*>(pict.GetData()), pict.GetSize());
  // The clipboard data starts after the file's 512-byte header; from there on the two must match
  // byte for byte.
  EXPECT_EQ(ReadWholeFile(path).substr(512), bytes);
  ASSERT_TRUE(bitmap.GetBitmap().IsOk());
  EXPECT_EQ(120, bitmap.GetBitmap().GetWidth());
  EXPECT_EQ(80, bitmap.GetBitmap().GetHeight());
  const wxImage image = bitmap.GetBitmap().ConvertToImage();
  EXPECT_EQ(255, image.GetRed(2, 2));  // the red diagonal
  // This is the telling check: a white background has red 255 as well, but only the red line has
  // green 0.
  EXPECT_EQ(0, image.GetGreen(2, 2));

  // A picture beyond the memory of the bands goes without its bitmap.
  OutputSettings.MaximumMemoryKB = 10;  // 120 px x 4 bytes: 21 rows of 80
  seam.ExpectMessage("The drawing is now in the Clipboard - view with the Edit menu in the Finder",
                     "Message");
  ASSERT_TRUE(WriteVectorPict(1, kPictToClipboard, 120.0, 80.0, Sources(&texts)));
  ASSERT_TRUE(wxTheClipboard->Open());
  EXPECT_TRUE(wxTheClipboard->IsSupported(pictFormat));
  // The PICT has been replaced and the earlier bitmap is gone with it, so no stale image stays
  // beside the new picture.
  EXPECT_FALSE(wxTheClipboard->IsSupported(wxDF_BITMAP));
  wxTheClipboard->Close();
}

// Starts from 1 bit per pixel, so the 24 found afterwards can only come from the bitmap PICT, and
// the PNG dialog must then open on the matching entry.
TEST_F(PictDialogTest, AfterABitmapPictThePngDialogOffers24Bit) {
  OutputSettings.RasterBitsPerPixel = 1;
  OutputSettings.PictImageType = 1;
  OutputSettings.PictDestination = 0;
  const std::string path = dir.File("bitmap.pict");
  EXPECT_EQ(1, Run([&](Cpict& d) { EXPECT_TRUE(PressOk(d)); }, path));
  EXPECT_EQ(24, OutputSettings.RasterBitsPerPixel);

  Craster raster;
  seam.ExpectRealDialog("STR_OUTPUT_RASTER");
  int offered = -1;
  EXPECT_EQ(0, RunModal(raster, [&] { return RunRasterOutput(raster, 1, nullptr, "Powder Diffraction",
                                                             TestDrawer); },
                        [&] {
                          // Read while the dialog is open and before Cancel, so it is the entry
                          // offered on opening.
                          offered = Radio(raster, kRasterPixelSizeRadioId);
                          EXPECT_TRUE(PressCancel(raster));
                        }));
  EXPECT_EQ(3, offered);  // "Color - 24-bit"
}

}  // namespace
