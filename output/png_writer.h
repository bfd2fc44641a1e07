// The PNG encoder of the raster files, on libpng: the header chunks (IHDR,
// sBIT at 16 bit, PLTE at 8 bit, pHYs, tEXt "Title" and "Software"), then
// the rows, top to bottom, given as RGB triples and brought to the file's
// depth here.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class PngRasterWriter {
 public:
  PngRasterWriter();
  ~PngRasterWriter();
  PngRasterWriter(const PngRasterWriter&) = delete;
  PngRasterWriter& operator=(const PngRasterWriter&) = delete;

  // Creates the libpng writer on the open `file` and writes the header of a
  // `width` x `height` picture of `bitsPerPixel` 1, 8, 16 or 24 at
  // `dotsPerInch`. False when the writer cannot be set up.
  bool Begin(FILE* file, int width, int height, int bitsPerPixel, double dotsPerInch,
             const std::string& title, const std::string& software);
  // One row of `width` RGB triples. 1 bit: black (grey below half) is 0 and
  // white 1; 8 bit: the index of the nearest entry of the fixed palette;
  // 16 bit: the three low bits of each component dropped; 24 bit as it is.
  // False once libpng has failed; the writer is not used again then.
  bool WriteRow(const uint8_t* rgb);
  // Ends the stream (IEND) and releases the writer. False when that failed.
  bool Finish();

  bool Failed() const { return failed_; }

  // Pixels per metre of `dotsPerInch`: 39.3700887 x dpi, rounded.
  static uint32_t PixelsPerMetre(double dotsPerInch);
  // The 256 entries of the 8-bit palette: a 6 x 6 x 6 colour cube, then 40
  // greys from black to white.
  static const std::vector<uint8_t>& Palette();

 private:
  void Release();

  struct State;
  State* state_ = nullptr;
  int width_ = 0;
  int bits_ = 24;
  bool failed_ = false;
  std::vector<uint8_t> row_;
};
