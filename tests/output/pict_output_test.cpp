// PICT files of the pattern pictures: the metafile's layout byte by byte and
// walked opcode by opcode, the bitmap's bands (one copy each, the last one
// partial, under the one clip of the frame), its depths, and the failures: no file chosen, a failed band
// world, a full disk, a frame too small or too large.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/base/output_settings.h"
#include "app/factory_defaults.h"
#include "output/pict_output.h"
#include "tests/output/pict_parser.h"
#include "tests/support/kx_test.h"
#include "tests/support/recording_port.h"

namespace {

using kxtest::KxTest;
using kxtest::ReadWholeFile;
using kxtest::TempDir;

class FixedTexts : public PictTextSource {
 public:
  void SetFont(const std::string&, int) override {}
  int TextWidth(const std::string& text) override { return 6 * static_cast<int>(text.size()); }
  int LineHeight() override { return 12; }
  MonoRaster TurnedText(const std::string&, int width, int height, int) override {
    MonoRaster raster(height + 4, width + 4);
    raster.Set(1, 1);
    return raster;
  }
};

// A picture that uses every drawing call.
void EveryCall(DrawingPort& port, int, int width, int height) {
  port.SetPenSize(2);
  port.SetColour(0, 0, 65535);
  port.MoveTo(0, height - 1);
  port.LineTo(width - 1, height - 1);
  port.LineTo(width - 1, 0);
  port.SetFont("Times", 24);
  port.MoveTo(10, 30);
  port.DrawText("Space grp: Fm-3m");
  port.DrawRotatedText("1 1 1", 300, 100, 30, 12, 20);
  port.FrameOval(PortRect{100, 100, 140, 140});
  port.PaintOval(PortRect{200, 100, 210, 110});
  port.EraseOval(PortRect{220, 100, 230, 110});
}

// The colour of picture pixel (x, y) in the band worlds below.
void Colour(int x, int y, uint8_t* rgb) {
  rgb[0] = static_cast<uint8_t>(x * 7);
  rgb[1] = static_cast<uint8_t>(y * 5);
  rgb[2] = static_cast<uint8_t>((x + y) % 3 == 0 ? 0 : 255);
}

// A band world whose rows are the pattern of Colour at the band's rows, and
// that keeps the tops it was shifted to.
class PatternWorld : public BandWorld {
 public:
  PatternWorld(int width, std::vector<int>* tops) : width_(width), tops_(tops) {}
  DrawingPort& Begin(int top) override {
    top_ = top;
    tops_->push_back(top);
    return port_;
  }
  void End() override {}
  void ReadRow(int row, uint8_t* rgb) override {
    for (int x = 0; x < width_; ++x) Colour(x, top_ + row, rgb + 3 * x);
  }

 private:
  int width_;
  std::vector<int>* tops_;
  int top_ = 0;
  kxtest::RecordingPort port_;
};

class PictOutputTest : public KxTest {
 protected:
  void SetUp() override {
    KxTest::SetUp();
    SetWindowAndOutputDefaults();
    sources.drawer = EveryCall;
    sources.text = &texts;
    sources.worlds = [this](int width, int rows, bool) -> std::unique_ptr<BandWorld> {
      worldRows.push_back(rows);
      if (failWorlds) return nullptr;
      return std::make_unique<PatternWorld>(width, &tops);
    };
  }

  // The picture of a PICT file after its 512 zero bytes.
  pictparse::Picture ReadPict(const std::string& path) {
    const std::string file = ReadWholeFile(path);
    if (file.size() < kPictFileHeaderBytes) return {};
    EXPECT_EQ(std::string(kPictFileHeaderBytes, '\0'), file.substr(0, kPictFileHeaderBytes));
    return pictparse::Parse(file.substr(kPictFileHeaderBytes));
  }

  FixedTexts texts;
  PictSources sources;
  std::vector<int> worldRows;
  std::vector<int> tops;
  bool failWorlds = false;
  TempDir dir;
};

TEST_F(PictOutputTest, MetafileOf600By400DotsAt300DotsPerInch) {
  OutputSettings.PictResolution = 300.0;
  const std::string path = dir.File("powder.pict");
  seam.ExpectSaveFile(path);
  ASSERT_TRUE(WriteVectorPict(1, kPictToFile, 600.0, 400.0, sources));
  ASSERT_EQ("Write a PICT File", seam.fileRequests.at(0).title);
  EXPECT_EQ("untitled.pict", seam.fileRequests.at(0).defaultName);

  const std::string file = ReadWholeFile(path);
  ASSERT_GT(file.size(), 600u);
  EXPECT_EQ(std::string(512, '\0'), file.substr(0, 512));
  EXPECT_EQ(std::string("\x00\x00\x00\x00\x01\x90\x02\x58", 8), file.substr(514, 8));
  EXPECT_EQ(std::string("\x00\x11\x02\xFF\x0C\x00\xFF\xFE", 8), file.substr(522, 8));
  EXPECT_EQ(std::string("\x01\x2C\x00\x00", 4), file.substr(532, 4));
  EXPECT_EQ(std::string("\x01\x2C\x00\x00", 4), file.substr(536, 4));
  EXPECT_EQ(std::string("\x00\xFF", 2), file.substr(file.size() - 2));

  const pictparse::Picture p = ReadPict(path);
  ASSERT_TRUE(p.ok) << p.error;
  EXPECT_EQ(-2, p.version);
  EXPECT_EQ((pictparse::Rect{0, 0, 400, 600}), p.frame);
  EXPECT_EQ((pictparse::Rect{0, 0, 400, 600}), p.sourceRect);
  // Clipped to the frame, erased, then the drawing.
  ASSERT_GE(p.ops.size(), 3u);
  EXPECT_EQ(kPictClipRgn, p.ops[0].code);
  EXPECT_EQ((pictparse::Rect{0, 0, 400, 600}), p.ops[0].rect);
  EXPECT_EQ(kPictEraseRect, p.ops[1].code);
  EXPECT_EQ((pictparse::Rect{0, 0, 400, 600}), p.ops[1].rect);
  for (uint16_t code : {kPictPnSize, kPictRGBFgCol, kPictLine, kPictLineFrom, kPictFontName,
                        kPictTxFont, kPictTxSize, kPictLongText, kPictPackBitsRect,
                        kPictFrameOval, kPictPaintOval, kPictEraseOval}) {
    EXPECT_EQ(1u, p.OpsOf(code).size()) << code;
  }
  EXPECT_EQ("Space grp: Fm-3m", p.OpsOf(kPictLongText)[0]->text);
  EXPECT_EQ(kPictOpEndPic, p.ops.back().code);
  EXPECT_EQ(0, OutputSettings.OutputPath);
}

TEST_F(PictOutputTest, BitmapBandsAreCopiedOneByOneWithThePartialLastBand) {
  struct Case {
    const char* what;
    int depth;
    int kilobytes;   // band budget
    float width, height;
    int rows;  // E
    std::vector<int> tops;
  };
  // 100 px a row at 4 bytes: 1 KB holds 2 rows.
  const Case cases[] = {
      {"one band, 32 bit", 32, 1000, 100.0f, 7.0f, 7, {0}},
      {"H 7 at E 2: the last band one row, 16 bit", 16, 1, 100.0f, 7.0f, 2, {0, 2, 4, 6}},
      {"black and white", 1, 1, 100.0f, 5.4f, 2, {0, 2, 4}},
      {"half up: 99.5 x 4.5 is 100 x 5", 32, 1, 99.5f, 4.5f, 2, {0, 2, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tops.clear();
    OutputSettings.MaximumMemoryKB = c.kilobytes;
    OutputSettings.RasterBitsPerPixel = 8;
    const std::string path = dir.File("bands.pict");
    seam.ExpectSaveFile(path);
    ASSERT_TRUE(WriteRasterPict(2, kPictToFile, c.width, c.height, c.depth, sources));
    EXPECT_EQ(24, OutputSettings.RasterBitsPerPixel);
    EXPECT_EQ(c.tops, tops);
    const pictparse::Picture p = ReadPict(path);
    ASSERT_TRUE(p.ok) << p.error;
    ASSERT_EQ(100, p.width);
    const int H = p.height;
    const uint16_t copy = c.depth == 1 ? kPictPackBitsRect : kPictDirectBitsRect;
    const auto copies = p.OpsOf(copy);
    const auto clips = p.OpsOf(kPictClipRgn);
    ASSERT_EQ(c.tops.size(), copies.size());
    ASSERT_EQ(1u, clips.size());  // the frame's, before the first band
    EXPECT_EQ((pictparse::Rect{0, 0, H, 100}), clips[0]->rect);
    EXPECT_EQ(kPictClipRgn, p.ops[0].code);
    for (size_t band = 0; band < copies.size(); ++band) {
      const int top = c.tops[band];
      const int bottom = std::min(top + c.rows, H);
      const pictparse::Rect rect{top, 0, bottom, 100};
      EXPECT_EQ(rect, copies[band]->rect) << band;
      EXPECT_EQ(bottom - top, copies[band]->bounds.bottom) << band;
      EXPECT_EQ(c.depth, copies[band]->depth);
      if (c.depth == 1) EXPECT_TRUE(copies[band]->pixMap);  // the 1-bit world's
    }
    // Every pixel as the world had it, at the file's depth.
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < 100; ++x) {
        uint8_t want[3];
        Colour(x, y, want);
        if (c.depth == 1) {
          const uint8_t v = IsInk(want[0], want[1], want[2]) ? 0 : 255;
          want[0] = want[1] = want[2] = v;
        } else if (c.depth == 16) {
          for (uint8_t& v : want) v &= 0xF8;
        }
        ASSERT_EQ(0, std::memcmp(want, p.canvas.data() + 3 * (y * 100 + x), 3)) << x << "," << y;
      }
  }
}

TEST_F(PictOutputTest, AFrameWiderThanOnePixelImageIsCopiedInPieces) {
  OutputSettings.MaximumMemoryKB = 200;
  const std::string path = dir.File("wide.pict");
  seam.ExpectSaveFile(path);
  ASSERT_TRUE(WriteRasterPict(1, kPictToFile, 5000.0f, 3.0f, 32, sources));
  const pictparse::Picture p = ReadPict(path);
  ASSERT_TRUE(p.ok) << p.error;
  const auto copies = p.OpsOf(kPictDirectBitsRect);
  ASSERT_EQ(2u, copies.size());
  EXPECT_EQ((pictparse::Rect{0, 0, 3, 4095}), copies[0]->rect);
  EXPECT_EQ((pictparse::Rect{0, 4095, 3, 5000}), copies[1]->rect);
  uint8_t want[3];
  Colour(4999, 2, want);
  EXPECT_EQ(0, std::memcmp(want, p.canvas.data() + 3 * (2 * 5000 + 4999), 3));
}

TEST_F(PictOutputTest, FailuresEndTheOutputWithTheirMessages) {
  // No file chosen.
  seam.ExpectSaveFile("");
  seam.ExpectMessage("Failed to open file", "Message");
  seam.ExpectMessage("Metafile open failed", "Error");
  EXPECT_FALSE(WriteVectorPict(1, kPictToFile, 60.0, 40.0, sources));
  seam.ExpectSaveFile("");
  seam.ExpectMessage("Failed to open file", "Message");
  seam.ExpectMessage("Metafile open failed", "Error");
  EXPECT_FALSE(WriteRasterPict(1, kPictToFile, 60.0f, 40.0f, 32, sources));
  EXPECT_TRUE(worldRows.empty());  // the file comes before the world

  // A file that cannot be created.
  seam.ExpectSaveFile(dir.File("no/such/folder.pict"));
  seam.ExpectMessage("Metafile open failed", "Error");
  EXPECT_FALSE(WriteVectorPict(1, kPictToFile, 60.0, 40.0, sources));

  // Frames the picture cannot take, refused before any file is asked for.
  for (double w : {0.4, 40000.0}) {
    seam.ExpectMessage(w < 1 ? "The frame must be at least one dot across and down"
                             : "The frame must be at most 32767 dots across and down",
                       "Error");
    EXPECT_FALSE(WriteVectorPict(1, kPictToFile, w, 40.0, sources));
    seam.ExpectMessage(w < 1 ? "The frame must be at least one dot across and down"
                             : "The frame must be at most 32767 dots across and down",
                       "Error");
    EXPECT_FALSE(WriteRasterPict(1, kPictToFile, 40.0f, static_cast<float>(w), 16, sources));
  }

  // No band world: the memory messages, and the opened file stays empty.
  failWorlds = true;
  OutputSettings.MaximumMemoryKB = 1;  // 1024 / 400 bytes: E0 = 2
  const std::string empty = dir.File("empty.pict");
  seam.ExpectSaveFile(empty);
  seam.ExpectMessage("Memory allocation failed - try setting Maximum Memory to less than 0 KBytes",
                     "Error");
  seam.ExpectMessage("Less than two rows in band - process aborted", "Error");
  EXPECT_FALSE(WriteRasterPict(1, kPictToFile, 100.0f, 40.0f, 32, sources));
  EXPECT_EQ("", ReadWholeFile(empty));
  EXPECT_EQ(0, OutputSettings.OutputPath);
  failWorlds = false;

  // A full disk.
  seam.ExpectSaveFile("/dev/full");
  seam.ExpectMessage("WritePict failed", "Error");
  EXPECT_FALSE(WriteVectorPict(1, kPictToFile, 60.0, 40.0, sources));
  seam.ExpectSaveFile("/dev/full");
  seam.ExpectMessage("WritePict failed", "Error");
  EXPECT_FALSE(WriteRasterPict(1, kPictToFile, 60.0f, 40.0f, 32, sources));
  EXPECT_EQ(0, OutputSettings.OutputPath);
}

TEST_F(PictOutputTest, TheClipboardGetsThePictureWithoutTheFileHeader) {
  const std::string path = dir.File("file.pict");
  seam.ExpectSaveFile(path);
  ASSERT_TRUE(WriteVectorPict(1, kPictToFile, 300.0, 200.0, sources));

  std::vector<uint8_t> onClipboard;
  int across = 0, down = 0, outputPath = 0;
  sources.clipboard = [&](const std::vector<uint8_t>& picture, int w, int h) {
    onClipboard = picture;
    across = w;
    down = h;
    outputPath = OutputSettings.OutputPath;
    return true;
  };
  seam.ExpectMessage("The drawing is now in the Clipboard - view with the Edit menu in the Finder",
                     "Message");
  // Rounded half up, as the bands round it: the same frame.
  ASSERT_TRUE(WriteVectorPict(1, kPictToClipboard, 299.5, 200.4, sources));
  EXPECT_EQ(ReadWholeFile(path).substr(512),
            std::string(onClipboard.begin(), onClipboard.end()));
  EXPECT_EQ(300, across);
  EXPECT_EQ(200, down);
  EXPECT_EQ(5, outputPath);  // the clipboard's bitmap is drawn as an output

  // A bitmap onto a clipboard that cannot be had: nothing said.
  sources.clipboard = [](const std::vector<uint8_t>&, int, int) { return false; };
  EXPECT_TRUE(WriteRasterPict(1, kPictToClipboard, 30.0f, 20.0f, 16, sources));
  EXPECT_TRUE(seam.fileRequests.size() == 1u);  // the clipboard asks for no file
}

}  // namespace
