/*
 * Encodes RGB rows as a PNG through libpng. The order of calls is Begin, one WriteRow for each row
 * of the stated height, then Finish; Begin may be called again to start another picture. The
 * libpng handles sit in State, which keeps png.h out of the header. An error sets failed_ and
 * releases the handles, after which rows are refused until the next Begin. The FILE stays the
 * caller's to open and close.
 */
#include "output/png_writer.h"

#include <png.h>

#include <cmath>
#include <csetjmp>
#include <cstring>

struct PngRasterWriter::State {
  png_structp png = nullptr;
  png_infop info = nullptr;
};

namespace {

constexpr int kCubeSteps = 6;
// 256 entries less 6 x 6 x 6 = 216 cube colours leaves 40 greys.
constexpr int kGreys = 256 - kCubeSteps * kCubeSteps * kCubeSteps;

// The calls into libpng that may jump out on error. setjmp lives in these
// functions only, and their locals have no destructors, so a jump never
// crosses a C++ object.
bool WriteHeader(png_structp png, png_infop info, FILE* file, png_uint_32 width,
                 png_uint_32 height, int bits, png_uint_32 perMetre, const png_color* palette,
                 png_text* texts, int textCount) {
  // libpng reports an error by jumping back here, and setjmp then returns non-zero. The jump
  // target dies when its function returns, so each wrapper has to set its own.
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  png_set_pHYs(png, info, perMetre, perMetre, PNG_RESOLUTION_METER);
  int colourType = PNG_COLOR_TYPE_RGB;
  int bitDepth = 8;
  if (bits == 1) {
    colourType = PNG_COLOR_TYPE_GRAY;
    bitDepth = 1;
  } else if (bits == 8) {
    colourType = PNG_COLOR_TYPE_PALETTE;
  }
  png_set_IHDR(png, info, width, height, bitDepth, colourType, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (bits == 8) png_set_PLTE(png, info, palette, 256);
  // PNG has no 5-bit components, so this mode stores 8-bit RGB and declares 5 significant bits,
  // matching the 0xF8 mask in WriteRow.
  if (bits == 16) {
    png_color_8 significant;
    std::memset(&significant, 0, sizeof significant);
    significant.red = significant.green = significant.blue = 5;
    png_set_sBIT(png, info, &significant);
  }
  png_set_text(png, info, texts, textCount);
  // The png_set calls above just fill the info structure; this call writes the header chunks.
  png_write_info(png, info);
  return true;
}

bool WriteOneRow(png_structp png, png_bytep row) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_write_row(png, row);
  return true;
}

bool WriteEnd(png_structp png, png_infop info) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_write_end(png, info);
  return true;
}

// Rounds a component to the nearest of the cube's steps, which lie 51 apart: 25 gives 0, 26 gives
// 1, 100 gives 2.
int CubeStep(uint8_t v) { return (v * (kCubeSteps - 1) + 127) / 255; }

}  // namespace

PngRasterWriter::PngRasterWriter() = default;

PngRasterWriter::~PngRasterWriter() { Release(); }

void PngRasterWriter::Release() {
  // Clearing state_ makes repeated calls harmless, which Begin, Finish and the destructor rely on.
  if (state_ == nullptr) return;
  png_destroy_write_struct(&state_->png, state_->info ? &state_->info : nullptr);
  delete state_;
  state_ = nullptr;
}

uint32_t PngRasterWriter::PixelsPerMetre(double dotsPerInch) {
  const double perMetre = 39.3700887 * dotsPerInch;
  // Written as a negation so that NaN also gives 0. The upper cap is the largest integer a PNG
  // field may hold. 300 dpi gives 11811.
  if (!(perMetre > 0.0)) return 0;
  if (perMetre >= 2147483647.0) return 2147483647u;
  return static_cast<uint32_t>(std::lround(perMetre));
}

const std::vector<uint8_t>& PngRasterWriter::Palette() {
  // Built once, at first use. Blue varies fastest, so a cube colour sits at (r * 6 + g) * 6 + b,
  // the formula WriteRow uses; steps 1, 2, 3 are entry 51.
  static const std::vector<uint8_t> palette = [] {
    std::vector<uint8_t> p;
    for (int r = 0; r < kCubeSteps; ++r)
      for (int g = 0; g < kCubeSteps; ++g)
        for (int b = 0; b < kCubeSteps; ++b) {
          p.push_back(static_cast<uint8_t>(r * 51));
          p.push_back(static_cast<uint8_t>(g * 51));
          p.push_back(static_cast<uint8_t>(b * 51));
        }
    for (int i = 0; i < kGreys; ++i) {
      // Spreads the greys evenly with rounding: entry 0 is 0, entry 1 is 7, entry 39 is 255.
      const auto v = static_cast<uint8_t>((i * 255 + (kGreys - 1) / 2) / (kGreys - 1));
      p.insert(p.end(), {v, v, v});
    }
    return p;
  }();
  return palette;
}

bool PngRasterWriter::Begin(FILE* file, int width, int height, int bitsPerPixel,
                            double dotsPerInch, const std::string& title,
                            const std::string& software) {
  Release();
  failed_ = false;
  width_ = width;
  bits_ = (bitsPerPixel == 1 || bitsPerPixel == 8 || bitsPerPixel == 16) ? bitsPerPixel : 24;
  if (file == nullptr || width < 1 || height < 1) {
    failed_ = true;
    return false;
  }
  state_ = new State;
  state_->png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (state_->png) state_->info = png_create_info_struct(state_->png);
  if (state_->png == nullptr || state_->info == nullptr) {
    Release();
    failed_ = true;
    return false;
  }
  std::vector<png_color> palette(256);
  const std::vector<uint8_t>& entries = Palette();
  for (size_t i = 0; i < palette.size(); ++i) {
    palette[i].red = entries[3 * i];
    palette[i].green = entries[3 * i + 1];
    palette[i].blue = entries[3 * i + 2];
  }
  // png_text wants writable characters, hence the copies. They are held here, outside the function
  // that libpng may jump out of.
  std::string titleText = title;
  std::string softwareText = software;
  png_text texts[2];
  std::memset(texts, 0, sizeof texts);
  texts[0].compression = PNG_TEXT_COMPRESSION_NONE;
  texts[0].key = const_cast<char*>("Title");
  texts[0].text = titleText.data();
  texts[0].text_length = titleText.size();
  texts[1].compression = PNG_TEXT_COMPRESSION_NONE;
  texts[1].key = const_cast<char*>("Software");
  texts[1].text = softwareText.data();
  texts[1].text_length = softwareText.size();
  if (!WriteHeader(state_->png, state_->info, file, static_cast<png_uint_32>(width),
                   static_cast<png_uint_32>(height), bits_, PixelsPerMetre(dotsPerInch),
                   palette.data(), texts, 2)) {
    Release();
    failed_ = true;
    return false;
  }
  // One bit per pixel is rounded up to whole bytes: a width of 10 takes 2 bytes, against 10 at 8
  // bit and 30 at 16 or 24 bit.
  const size_t rowBytes =
      bits_ == 1 ? (static_cast<size_t>(width) + 7) / 8
                 : static_cast<size_t>(width) * (bits_ == 8 ? 1 : 3);
  row_.assign(rowBytes, 0);
  return true;
}

bool PngRasterWriter::WriteRow(const uint8_t* rgb) {
  if (failed_ || state_ == nullptr) return false;
  switch (bits_) {
    case 1:
      // Pixels are set by OR, so the bits of the previous row must be cleared first.
      std::fill(row_.begin(), row_.end(), 0);
      for (int x = 0; x < width_; ++x) {
        const int grey = (rgb[3 * x] * 299 + rgb[3 * x + 1] * 587 + rgb[3 * x + 2] * 114) / 1000;
        // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1.
        if (grey >= 128) row_[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
      }
      break;
    case 8:
      for (int x = 0; x < width_; ++x) {
        const uint8_t r = rgb[3 * x], g = rgb[3 * x + 1], b = rgb[3 * x + 2];
        // Greys that are multiples of 51 are exact cube colours and go to the cube. Others use the
        // grey ramp: 100 becomes index 216 + 15 = 231, whose grey is 98.
        if (r == g && g == b && r % 51 != 0) {
          row_[x] = static_cast<uint8_t>(kCubeSteps * kCubeSteps * kCubeSteps +
                                         (r * (kGreys - 1) + 127) / 255);
        } else {
          row_[x] = static_cast<uint8_t>((CubeStep(r) * kCubeSteps + CubeStep(g)) * kCubeSteps +
                                         CubeStep(b));
        }
      }
      break;
    case 16:
      for (size_t i = 0; i < row_.size(); ++i) row_[i] = rgb[i] & 0xF8;
      break;
    default:
      std::memcpy(row_.data(), rgb, row_.size());
      break;
  }
  if (!WriteOneRow(state_->png, row_.data())) {
    failed_ = true;
    Release();
    return false;
  }
  return true;
}

bool PngRasterWriter::Finish() {
  if (failed_ || state_ == nullptr) {
    Release();
    return false;
  }
  // The handles are released whether or not the end was written, so a later WriteRow returns
  // false.
  const bool ok = WriteEnd(state_->png, state_->info);
  Release();
  if (!ok) failed_ = true;
  return ok;
}
