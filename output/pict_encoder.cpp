/*
 * Builds a picture in memory as a growing run of big-endian bytes, starting with the header and
 * frame in the constructor. Each drawing call appends one opcode and its operands through the
 * small writers for words, points and rectangles, so the order of calls is the order of drawing.
 * Bit copies pack their rows through one shared PackBits routine; a direct-colour copy spans
 * several calls and keeps its geometry in members between them. Finishing patches the size into
 * the first two bytes and moves the buffer out, so it comes last.
 */
#include "output/pict_encoder.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMaxRun = 128;
constexpr int32_t kFixed72 = 72 << 16;
constexpr uint16_t kPixMapFlag = 0x8000;
constexpr size_t kLargestRowBytes = 0x3FFF;

// Holds a coordinate at the 16-bit limits instead of letting it wrap: 40000 becomes 32767, where a
// plain cast would give -25536 and throw the point to the other side of the frame.
int16_t Coordinate(int value) {
  return static_cast<int16_t>(std::clamp(value, -32768, 32767));
}

// PackBits over units of `unit` bytes.
void PackUnits(const uint8_t* data, size_t count, size_t unit, std::vector<uint8_t>& out) {
  auto same = [&](size_t a, size_t b) {
    return std::equal(data + a * unit, data + (a + 1) * unit, data + b * unit);
  };
  size_t i = 0;
  while (i < count) {
    size_t j = i + 1;
    while (j < count && j - i < kMaxRun && same(i, j)) ++j;
    if (j - i >= 2) {
      out.push_back(static_cast<uint8_t>(257 - (j - i)));
      out.insert(out.end(), data + i * unit, data + (i + 1) * unit);
      i = j;
      continue;
    }
    // Reached only when unit i differs from its successor or is the last, so the stretch takes at
    // least one unit and the outer loop always advances. It stops just before the next equal pair,
    // which then becomes a repeat.
    const size_t start = i;
    while (i < count && i - start < kMaxRun && !(i + 1 < count && same(i, i + 1))) ++i;
    out.push_back(static_cast<uint8_t>(i - start - 1));
    out.insert(out.end(), data + start * unit, data + i * unit);
  }
}

}  // namespace

// Rows are rounded up to whole 16-bit words: 17 dots need 4 bytes. `bits` is sized from `rowBytes`
// and `height`, so both must stay declared before it. Negative sizes give an empty raster, and all
// dots start clear.
MonoRaster::MonoRaster(int w, int h)
    : width(std::max(w, 0)),
      height(std::max(h, 0)),
      rowBytes(((std::max(w, 0) + 15) / 16) * 2),
      bits(static_cast<size_t>(rowBytes) * static_cast<size_t>(height), 0) {}

// Dots outside the raster are ignored. Dot 10 of a row is bit 0x20 of its second byte.
void MonoRaster::Set(int x, int y) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  bits[static_cast<size_t>(y) * rowBytes + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
}

bool MonoRaster::Get(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return false;
  return (bits[static_cast<size_t>(y) * rowBytes + x / 8] & (0x80 >> (x % 8))) != 0;
}

int32_t PictFixedResolution(double dotsPerInch) {
  const double fixed = dotsPerInch / 72.0 * 72.0 * 65536.0;
  // Written as a negated comparison so that NaN also ends as 0. The upper limit is tested before
  // the cast because converting a double beyond the int32_t range is undefined. 72 dots per inch
  // give 4718592.
  if (!(fixed > 0.0)) return 0;
  if (fixed >= 2147483647.0) return 2147483647;
  return static_cast<int32_t>(fixed);
}

void PackBitsBytes(const uint8_t* data, size_t count, std::vector<uint8_t>& out) {
  PackUnits(data, count, 1, out);
}

void PackBitsWords(const uint8_t* data, size_t count, std::vector<uint8_t>& out) {
  PackUnits(data, count, 2, out);
}

PictEncoder::PictEncoder(int width, int height, double dotsPerInch) {
  // The frame is clamped once and used both as the picture's frame and as the header's source
  // rectangle, so the two always agree.
  const PortRect frame{0, 0, std::clamp(width, 0, kPictMaxDots), std::clamp(height, 0, kPictMaxDots)};
  Word(0);  // the size, filled in by Finish
  Rect(frame);
  Word(kPictVersionOp);
  Word(0x02FF);
  Word(kPictHeaderOp);
  Word(-2);
  Word(0);
  const int32_t resolution = PictFixedResolution(dotsPerInch);
  Long(resolution);
  Long(resolution);
  Rect(frame);
  Long(0);
}

// Keeps the low 16 bits, high byte first, so negative values come out in two's complement: -2 is
// written as FF FE.
void PictEncoder::Word(int value) {
  const auto v = static_cast<uint16_t>(value);
  bytes_.push_back(static_cast<uint8_t>(v >> 8));
  bytes_.push_back(static_cast<uint8_t>(v & 0xFF));
}

void PictEncoder::Long(int32_t value) {
  const auto v = static_cast<uint32_t>(value);
  Word(static_cast<int>(v >> 16));
  Word(static_cast<int>(v & 0xFFFF));
}

// QuickDraw stores the vertical coordinate first, so the arguments swap places here. PenSize
// relies on the same order for height and width.
void PictEncoder::Point(int x, int y) {
  Word(Coordinate(y));
  Word(Coordinate(x));
}

void PictEncoder::Rect(const PortRect& r) {
  Word(Coordinate(r.top));
  Word(Coordinate(r.left));
  Word(Coordinate(r.bottom));
  Word(Coordinate(r.right));
}

void PictEncoder::Pad() {
  if (bytes_.size() % 2 != 0) bytes_.push_back(0);
}

// The width of the count depends on the unpacked row bytes, not on the packed size, because a
// reader knows only the former when it meets the count. At 250 bytes the worst packing adds two
// count bytes, giving 252, which still fits one byte.
void PictEncoder::RowCount(size_t rowBytes, size_t packed) {
  if (rowBytes > 250) {
    Word(static_cast<int>(packed));
  } else {
    bytes_.push_back(static_cast<uint8_t>(packed));
  }
}

void PictEncoder::ClipRect(const PortRect& rect) {
  Word(kPictClipRgn);
  // The region's own length: these two bytes plus the eight of its rectangle.
  Word(10);
  Rect(rect);
}

void PictEncoder::PenSize(int width, int height) {
  Word(kPictPnSize);
  Point(width, height);
}

void PictEncoder::ForeColour(int red, int green, int blue) {
  Word(kPictRGBFgCol);
  Word(std::clamp(red, 0, 65535));
  Word(std::clamp(green, 0, 65535));
  Word(std::clamp(blue, 0, 65535));
}

void PictEncoder::Line(int x0, int y0, int x1, int y1) {
  Word(kPictLine);
  Point(x0, y0);
  Point(x1, y1);
}

// Stores only the end point; the line starts where the preceding line left the pen.
void PictEncoder::LineFrom(int x, int y) {
  Word(kPictLineFrom);
  Point(x, y);
}

void PictEncoder::FontName(int id, const std::string& name) {
  const size_t length = std::min<size_t>(name.size(), 255);
  Word(kPictFontName);
  // The data length counts the font number, the length byte and the characters, but not the pad
  // byte: a five-letter name gives 8.
  Word(static_cast<int>(2 + 1 + length));
  Word(id);
  bytes_.push_back(static_cast<uint8_t>(length));
  bytes_.insert(bytes_.end(), name.begin(), name.begin() + static_cast<std::ptrdiff_t>(length));
  Pad();
}

void PictEncoder::TextFont(int id) {
  Word(kPictTxFont);
  Word(id);
}

void PictEncoder::TextSize(int size) {
  Word(kPictTxSize);
  Word(std::clamp(size, 0, 32767));
}

void PictEncoder::LongText(int x, int y, const std::string& text) {
  const size_t length = std::min<size_t>(text.size(), 255);
  Word(kPictLongText);
  Point(x, y);
  bytes_.push_back(static_cast<uint8_t>(length));
  bytes_.insert(bytes_.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length));
  Pad();
}

void PictEncoder::FrameOval(const PortRect& rect) {
  Word(kPictFrameOval);
  Rect(rect);
}

void PictEncoder::PaintOval(const PortRect& rect) {
  Word(kPictPaintOval);
  Rect(rect);
}

void PictEncoder::EraseOval(const PortRect& rect) {
  Word(kPictEraseOval);
  Rect(rect);
}

void PictEncoder::EraseRect(const PortRect& rect) {
  Word(kPictEraseRect);
  Rect(rect);
}

// Gives 8191 pixels at depth 16 and 4095 at the other depths. Callers with wider rasters must
// split them, since BeginDirectBits cuts the width to this limit.
int PictEncoder::MaxDirectWidth(int depth) {
  return static_cast<int>(kLargestRowBytes / (depth == 16 ? 2 : 4));
}

int PictEncoder::MaxMonoWidth() { return kPictMaxDots; }

void PictEncoder::PackBitsRect(const MonoRaster& raster, const PortRect& destination,
                               uint16_t mode, MonoForm form) {
  const PortRect bounds{0, 0, raster.width, raster.height};
  Word(kPictPackBitsRect);
  if (form == MonoForm::PixMap) {
    Word(kPixMapFlag | raster.rowBytes);
    Rect(bounds);
    Word(0);         // pmVersion
    Word(0);         // packType: the default, PackBits by rows
    Long(0);         // packSize
    Long(kFixed72);  // hRes
    Long(kFixed72);  // vRes
    Word(0);         // pixelType: indexed
    Word(1);         // pixelSize
    Word(1);         // cmpCount
    Word(1);         // cmpSize
    Long(0);         // planeBytes
    Long(0);         // pmTable
    Long(0);         // pmReserved
    Long(0);         // ctSeed
    Word(0);         // ctFlags
    Word(1);         // ctSize: two entries
    for (int index = 0; index < 2; ++index) {
      // Entry 0 is white and entry 1 black, matching MonoRaster, where a set bit is ink.
      const int value = index == 0 ? 65535 : 0;
      Word(index);
      Word(value);
      Word(value);
      Word(value);
    }
  } else {
    Word(raster.rowBytes);
    Rect(bounds);
  }
  Rect(bounds);
  Rect(destination);
  Word(mode);
  const auto rowBytes = static_cast<size_t>(raster.rowBytes);
  for (int y = 0; y < raster.height; ++y) {
    const uint8_t* row = raster.bits.data() + static_cast<size_t>(y) * rowBytes;
    // Rows under 8 bytes are stored unpacked and without a count, as QuickDraw expects; with even
    // row bytes that means rasters up to 48 dots wide.
    if (rowBytes < 8) {
      bytes_.insert(bytes_.end(), row, row + rowBytes);
      continue;
    }
    packed_.clear();
    PackBitsBytes(row, rowBytes, packed_);
    RowCount(rowBytes, packed_.size());
    bytes_.insert(bytes_.end(), packed_.begin(), packed_.end());
  }
  // Packed rows may have odd lengths and follow each other without padding; only the whole opcode
  // is evened out.
  Pad();
}

void PictEncoder::BeginDirectBits(int width, int rows, int depth, const PortRect& destination) {
  // Any depth but 16 is treated as 32. These members tell DirectBitsRow how to read and pack the
  // rows that follow, so no other opcode may be written until EndDirectBits.
  directDepth_ = depth == 16 ? 16 : 32;
  directWidth_ = std::clamp(width, 0, MaxDirectWidth(directDepth_));
  directRowBytes_ = directWidth_ * (directDepth_ / 8);
  const PortRect bounds{0, 0, directWidth_, std::max(rows, 0)};
  Word(kPictDirectBitsRect);
  Long(0x000000FF);  // baseAddr
  Word(kPixMapFlag | directRowBytes_);
  Rect(bounds);
  Word(0);                             // pmVersion
  Word(directDepth_ == 16 ? 3 : 4);    // packType
  Long(0);                             // packSize
  Long(kFixed72);                      // hRes
  Long(kFixed72);                      // vRes
  Word(16);                            // pixelType: RGB direct
  Word(directDepth_);                  // pixelSize
  Word(3);                             // cmpCount
  Word(directDepth_ == 16 ? 5 : 8);    // cmpSize
  Long(0);                             // planeBytes
  Long(0);                             // pmTable
  Long(0);                             // pmReserved
  Rect(bounds);
  Rect(destination);
  Word(kPictSrcCopy);
}

// Appends one row; `rgb` must hold at least three bytes for each of the directWidth_ pixels. The
// caller has to supply exactly the number of rows announced, as nothing here counts them.
void PictEncoder::DirectBitsRow(const uint8_t* rgb) {
  const auto w = static_cast<size_t>(directWidth_);
  const auto rowBytes = static_cast<size_t>(directRowBytes_);
  if (directDepth_ == 16) {
    row_.resize(2 * w);
    for (size_t x = 0; x < w; ++x) {
      // Keeps the top five bits of each component, red highest: 255, 128, 0 becomes 31, 16, 0,
      // which is 0x7E00.
      const int pixel = ((rgb[3 * x] >> 3) << 10) | ((rgb[3 * x + 1] >> 3) << 5) | (rgb[3 * x + 2] >> 3);
      row_[2 * x] = static_cast<uint8_t>(pixel >> 8);
      row_[2 * x + 1] = static_cast<uint8_t>(pixel & 0xFF);
    }
    if (rowBytes < 8) {
      bytes_.insert(bytes_.end(), row_.begin(), row_.end());
      return;
    }
    packed_.clear();
    PackBitsWords(row_.data(), w, packed_);
  } else {
    if (rowBytes < 8) {
      // Too short to pack: the pixels as a pixel map holds them, xRGB.
      for (size_t x = 0; x < w; ++x) {
        bytes_.push_back(0);
        bytes_.insert(bytes_.end(), rgb + 3 * x, rgb + 3 * x + 3);
      }
      return;
    }
    // Splits the pixels into a red, a green and a blue plane, which pack better than interleaved
    // triples. The row packs 3 bytes a pixel, while directRowBytes_ still counts 4, and RowCount
    // must get the latter.
    row_.resize(3 * w);
    for (size_t x = 0; x < w; ++x) {
      row_[x] = rgb[3 * x];
      row_[w + x] = rgb[3 * x + 1];
      row_[2 * w + x] = rgb[3 * x + 2];
    }
    packed_.clear();
    PackBitsBytes(row_.data(), row_.size(), packed_);
  }
  RowCount(rowBytes, packed_.size());
  bytes_.insert(bytes_.end(), packed_.begin(), packed_.end());
}

void PictEncoder::EndDirectBits() { Pad(); }

std::vector<uint8_t> PictEncoder::Finish() {
  Pad();
  Word(kPictOpEndPic);
  const size_t size = bytes_.size();
  // Only the low 16 bits fit: a picture of 70000 bytes records 4464.
  bytes_[0] = static_cast<uint8_t>((size >> 8) & 0xFF);
  bytes_[1] = static_cast<uint8_t>(size & 0xFF);
  return std::move(bytes_);
}
