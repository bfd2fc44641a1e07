// The encoder of QuickDraw pictures (PICT, version 2 with the extended
// header): the opcodes that the pattern pictures and their bands need,
// big-endian, each opcode's data padded to an even length.
//
// The picture begins with its size (the low 16 bits), the frame
// (0, 0, height, width), the version opcodes 0x0011 0x02FF and the header
// 0x0C00 (version -2, the resolution as 16.16 fixed point, the source
// rectangle), and ends with OpEndPic 0x00FF. Coordinates are picture dots
// and are held inside the 16 bits a point has.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/drawing_port.h"

// Opcodes written by the encoder.
enum PictOpcode : uint16_t {
  kPictClipRgn = 0x0001,
  kPictTxFont = 0x0003,
  kPictPnSize = 0x0007,
  kPictTxSize = 0x000D,
  kPictVersionOp = 0x0011,
  kPictRGBFgCol = 0x001A,
  kPictLine = 0x0020,
  kPictLineFrom = 0x0021,
  kPictLongText = 0x0028,
  kPictFontName = 0x002C,
  kPictEraseRect = 0x0032,
  kPictFrameOval = 0x0050,
  kPictPaintOval = 0x0051,
  kPictEraseOval = 0x0052,
  kPictPackBitsRect = 0x0098,
  kPictDirectBitsRect = 0x009A,
  kPictOpEndPic = 0x00FF,
  kPictHeaderOp = 0x0C00,
};

// Transfer modes of the bit copies.
enum PictTransferMode : uint16_t { kPictSrcCopy = 0, kPictSrcOr = 1 };

// The widest frame a picture holds: a point's coordinates have 16 bits.
constexpr int kPictMaxDots = 32767;

// A 1-bit raster, rows of `rowBytes` (even) bytes, the high bit leftmost;
// a set bit is ink (black, or the foreground colour in srcOr mode).
struct MonoRaster {
  int width = 0;
  int height = 0;
  int rowBytes = 0;
  std::vector<uint8_t> bits;

  MonoRaster() = default;
  MonoRaster(int w, int h);
  void Set(int x, int y);
  bool Get(int x, int y) const;
};

// The resolution field of the header: dots per inch as 16.16 fixed point,
// truncated, held between 0 and the largest positive value.
int32_t PictFixedResolution(double dotsPerInch);

// PackBits of one row of bytes, appended to `out`: runs of two or more equal
// bytes as (1 - count, byte), the rest as (count - 1, bytes), at most 128
// bytes a run.
void PackBitsBytes(const uint8_t* data, size_t count, std::vector<uint8_t>& out);
// The same over 16-bit big-endian words (`count` words), as packType 3 has it.
void PackBitsWords(const uint8_t* data, size_t count, std::vector<uint8_t>& out);

// Whether a black-and-white pixel of these components is ink: its grey
// (0.299 R + 0.587 G + 0.114 B) is below one half.
inline bool IsInk(uint8_t r, uint8_t g, uint8_t b) {
  return (r * 299 + g * 587 + b * 114) / 1000 < 128;
}

class PictEncoder {
 public:
  // Starts the picture of a `width` x `height` dot frame at `dotsPerInch`.
  PictEncoder(int width, int height, double dotsPerInch);

  void ClipRect(const PortRect& rect);
  void PenSize(int width, int height);
  // Components 0..65535.
  void ForeColour(int red, int green, int blue);
  void Line(int x0, int y0, int x1, int y1);
  void LineFrom(int x, int y);
  // Font number `id` is named `name` (at most 255 bytes).
  void FontName(int id, const std::string& name);
  void TextFont(int id);
  void TextSize(int size);
  // `text` (Mac Roman bytes, at most 255 are kept) on its baseline at (x, y).
  void LongText(int x, int y, const std::string& text);
  void FrameOval(const PortRect& rect);
  void PaintOval(const PortRect& rect);
  void EraseOval(const PortRect& rect);
  void EraseRect(const PortRect& rect);

  // A 1-bit raster copied onto `destination` (as large as the raster): as
  // a plain bit map, or as the pixel map of a 1-bit offscreen world, with
  // its colour table of white (0) and black (1).
  enum class MonoForm { BitMap, PixMap };
  void PackBitsRect(const MonoRaster& raster, const PortRect& destination, uint16_t mode,
                    MonoForm form = MonoForm::BitMap);

  // A direct-colour raster of `width` x `rows` pixels at `depth` 16
  // (packType 3) or 32 (packType 4, the R, G and B planes of each row),
  // copied onto `destination`. Begin it, give it `rows` rows of RGB triples,
  // then end it. `width` is at most kPictMaxDirectWidth(depth).
  void BeginDirectBits(int width, int rows, int depth, const PortRect& destination);
  void DirectBitsRow(const uint8_t* rgb);
  void EndDirectBits();

  // The widest raster of one direct-bits copy: its row bytes stay below
  // 0x4000, as a pixel map's must.
  static int MaxDirectWidth(int depth);
  // The widest 1-bit raster of one copy.
  static int MaxMonoWidth();

  // Ends the picture (OpEndPic), fills in its size and hands it over.
  std::vector<uint8_t> Finish();

  const std::vector<uint8_t>& Bytes() const { return bytes_; }

 private:
  void Word(int value);
  void Long(int32_t value);
  void Point(int x, int y);
  void Rect(const PortRect& rect);
  void Pad();
  void RowCount(size_t rowBytes, size_t packed);

  std::vector<uint8_t> bytes_;
  // The direct-bits copy in progress.
  int directWidth_ = 0;
  int directDepth_ = 0;
  int directRowBytes_ = 0;
  std::vector<uint8_t> row_;
  std::vector<uint8_t> packed_;
};
