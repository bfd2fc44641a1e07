// The PNG writer, read back by pngcheck and by libpng.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "output/png_writer.h"
#include "tests/support/command_output.h"
#include "tests/support/kx_test.h"

namespace {

using kxtest::KxTest;
using kxtest::TempDir;

// The fields mean something only when ok is true; a file that cannot be opened leaves it false.
struct Decoded {
  bool ok = false;
  png_uint_32 width = 0, height = 0;
  int bitDepth = 0, colourType = 0;
  png_uint_32 perMetreX = 0, perMetreY = 0;
  std::vector<std::vector<uint8_t>> rows;  // as stored (palette indices, packed bits)
};

Decoded Decode(const std::string& path) {
  Decoded d;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return d;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error in the calls below by jumping back here with a non-zero result, so
  // this must come before them.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    d.ok = false;
    return d;
  }
  png_init_io(png, f);
  png_read_info(png, info);
  d.width = png_get_image_width(png, info);
  d.height = png_get_image_height(png, info);
  d.bitDepth = png_get_bit_depth(png, info);
  d.colourType = png_get_color_type(png, info);
  int unit = 0;
  // A file without a pHYs chunk leaves both resolutions at 0.
  png_get_pHYs(png, info, &d.perMetreX, &d.perMetreY, &unit);
  // No conversion is asked for, so this is the stored row length: 1 byte for 5 pixels of one bit,
  // 21 for 7 pixels of 24 bits.
  const size_t rowBytes = png_get_rowbytes(png, info);
  d.rows.assign(d.height, std::vector<uint8_t>(rowBytes));
  for (auto& row : d.rows) png_read_row(png, row.data(), nullptr);
  // Reads on to the end of the file, so damage after the last row is found as well.
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
  d.ok = true;
  return d;
}

// Writes a width x height picture: white with a black column at x = 1 and a
// colour ramp in the last row.
bool WriteTest(const std::string& path, int width, int height, int bits, double dpi) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  PngRasterWriter writer;
  bool ok = writer.Begin(f, width, height, bits, dpi, "", "KELVRIX test");
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * 3);
  for (int y = 0; ok && y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &rgb[3 * x];
      p[0] = p[1] = p[2] = (x == 1) ? 0 : 255;
      // The ramp replaces the whole last row, black column included: at x = 1 it holds 37, 244,
      // 15. The casts keep the low byte, so in wide pictures the values wrap, x = 7 giving 259 -
      // 256 = 3.
      if (y == height - 1) {
        p[0] = static_cast<uint8_t>(x * 37);
        p[1] = static_cast<uint8_t>(255 - x * 11);
        p[2] = 0x0F;
      }
    }
    ok = writer.WriteRow(rgb.data());
  }
  ok = ok && writer.Finish();
  // The file is closed first, whatever ok says, and a failure to flush the last bytes makes the
  // result false.
  return (std::fclose(f) == 0) && ok;
}

class PngWriterTest : public KxTest {};

TEST_F(PngWriterTest, ChunksInOrderForEveryDepth) {
  TempDir dir;
  const struct {
    int bits;
    const char* chunks;
  } cases[] = {
      {1, "IHDR pHYs tEXt tEXt IDAT IEND"},
      {8, "IHDR PLTE pHYs tEXt tEXt IDAT IEND"},
      {16, "IHDR sBIT pHYs tEXt tEXt IDAT IEND"},
      {24, "IHDR pHYs tEXt tEXt IDAT IEND"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bits);
    const std::string path = dir.File("d" + std::to_string(c.bits) + ".png");
    ASSERT_TRUE(WriteTest(path, 10, 4, c.bits, 300.0));
    const std::string report = kxtest::CommandOutput("pngcheck -vt '" + path + "' 2>&1");
    EXPECT_NE(std::string::npos, report.find("No errors detected")) << report;
    std::string order;
    // Gathers the chunk names in file order: the four characters after each "chunk " in the
    // report, joined by blanks.
    for (size_t at = report.find("chunk "); at != std::string::npos;
         at = report.find("chunk ", at + 1)) {
      if (!order.empty()) order += ' ';
      order += report.substr(at + 6, 4);
    }
    EXPECT_EQ(c.chunks, order) << report;
    // The empty title still gets its chunk, shown as a keyword followed by an empty line.
    EXPECT_NE(std::string::npos, report.find("keyword: Title\n\n")) << report;
    EXPECT_NE(std::string::npos, report.find("keyword: Software\n    KELVRIX test")) << report;
    // 300 dots per inch / 0.0254 metres = 11811.02, rounded to 11811.
    EXPECT_NE(std::string::npos, report.find("11811 pixels/meter")) << report;
  }
}

TEST_F(PngWriterTest, PixelsPerDepth) {
  TempDir dir;
  const std::string one = dir.File("one.png");
  ASSERT_TRUE(WriteTest(one, 5, 3, 1, 72.0));
  Decoded d = Decode(one);
  ASSERT_TRUE(d.ok);
  EXPECT_EQ(PNG_COLOR_TYPE_GRAY, d.colourType);
  EXPECT_EQ(1, d.bitDepth);
  // White is 1, the black column at x = 1 is 0: 1 0 1 1 1 -> 0b10111000.
  EXPECT_EQ(0xB8, d.rows[0][0]);

  const std::string sixteen = dir.File("sixteen.png");
  ASSERT_TRUE(WriteTest(sixteen, 7, 2, 16, 72.0));
  d = Decode(sixteen);
  ASSERT_TRUE(d.ok);
  EXPECT_EQ(PNG_COLOR_TYPE_RGB, d.colourType);
  // The row is stored with 8 bits a channel, but each keeps only its top five, so the low three
  // must be 0 in every byte.
  for (uint8_t byte : d.rows[1]) EXPECT_EQ(0, byte & 7);
  EXPECT_EQ(0x08, d.rows[1][2]);  // 0x0F with its low bits dropped
  // White also loses its low bits: 255 becomes 248.
  EXPECT_EQ(0xF8, d.rows[0][0]);

  const std::string full = dir.File("full.png");
  ASSERT_TRUE(WriteTest(full, 7, 2, 24, 72.0));
  d = Decode(full);
  ASSERT_TRUE(d.ok);
  EXPECT_EQ(0x0F, d.rows[1][2]);
  // Byte 3 is the red of pixel 1, where the ramp gives 1 * 37.
  EXPECT_EQ(37, d.rows[1][3]);

  const std::string palette = dir.File("palette.png");
  ASSERT_TRUE(WriteTest(palette, 7, 2, 8, 72.0));
  d = Decode(palette);
  ASSERT_TRUE(d.ok);
  EXPECT_EQ(PNG_COLOR_TYPE_PALETTE, d.colourType);
  const std::vector<uint8_t>& entries = PngRasterWriter::Palette();
  // 256 entries of three bytes, so a stored index times 3 finds the red of its colour.
  ASSERT_EQ(768u, entries.size());
  EXPECT_EQ(255, entries[3 * d.rows[0][0]]);  // white
  EXPECT_EQ(0, entries[3 * d.rows[0][1]]);    // black
}

TEST_F(PngWriterTest, ResolutionAndSize) {
  EXPECT_EQ(11811u, PngRasterWriter::PixelsPerMetre(300.0));
  // 72 / 0.0254 = 2834.6, which shows that the result is rounded and not cut.
  EXPECT_EQ(2835u, PngRasterWriter::PixelsPerMetre(72.0));
  TempDir dir;
  const std::string path = dir.File("big.png");
  ASSERT_TRUE(WriteTest(path, 1000, 750, 24, 300.0));
  Decoded d = Decode(path);
  ASSERT_TRUE(d.ok);
  EXPECT_EQ(1000u, d.width);
  EXPECT_EQ(750u, d.height);
  EXPECT_EQ(11811u, d.perMetreX);
  EXPECT_EQ(11811u, d.perMetreY);
}

TEST_F(PngWriterTest, DiskFullFailsWithoutCrash) {
  // On Linux this device opens normally but refuses each write as if the disk were full.
  FILE* f = std::fopen("/dev/full", "wb");
  ASSERT_NE(nullptr, f);
  std::setvbuf(f, nullptr, _IONBF, 0);  // every write reaches the device
  PngRasterWriter writer;
  bool ok = writer.Begin(f, 200, 200, 24, 72.0, "", "x");
  std::vector<uint8_t> rgb(600, 128);
  // The failure may show in Begin, in a row or in Finish; the test asks only that one of them
  // reports it.
  for (int y = 0; ok && y < 200; ++y) ok = writer.WriteRow(rgb.data());
  ok = ok && writer.Finish();
  std::fclose(f);
  EXPECT_FALSE(ok);
  EXPECT_FALSE(writer.WriteRow(rgb.data()));  // the broken writer is not used again
}

}  // namespace
