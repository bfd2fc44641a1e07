// Times the PNG writer on a 3000 x 3000 24-bit raster beside ImageMagick's
// convert writing the same raster, given to it as a PPM file, as PNG.
// The raster is what a pattern picture at 300 dots per inch looks like: white
// with thin black and coloured lines, filled spots and a text-like band.
// Prints both times (best of several runs) and both file sizes; fails when
// the program takes more than 1.5 times convert's time.
// Usage: kx_png_bench [folder]  (by default a temporary folder, removed
// afterwards). Build it in a Release tree for real times.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "output/png_writer.h"
#include "tools/bench/bench_support.h"

namespace {

constexpr int kSide = 3000;
constexpr int kRuns = 3;

std::vector<uint8_t> MakeRaster() {
  std::vector<uint8_t> rgb(static_cast<size_t>(kSide) * kSide * 3, 255);
  auto put = [&](int x, int y, uint8_t r, uint8_t g, uint8_t b) {
    if (x < 0 || y < 0 || x >= kSide || y >= kSide) return;
    uint8_t* p = rgb.data() + 3 * (static_cast<size_t>(y) * kSide + x);
    p[0] = r;
    p[1] = g;
    p[2] = b;
  };
  // Frame and axis ticks.
  for (int i = 0; i < kSide; ++i)
    for (int w = 0; w < 3; ++w) {
      put(i, 100 + w, 0, 0, 0);
      put(i, kSide - 100 + w, 0, 0, 0);
      put(100 + w, i, 0, 0, 0);
      put(kSide - 100 + w, i, 0, 0, 0);
    }
  // Peaks: vertical lines of many heights, red and black.
  for (int k = 0; k < 400; ++k) {
    const int x = 120 + (k * 6977) % (kSide - 240);
    const int h = 50 + (k * 7919) % 2500;
    const bool red = k % 3 == 0;
    for (int y = kSide - 100 - h; y < kSide - 100; ++y)
      for (int w = 0; w < 2; ++w) put(x + w, y, red ? 255 : 0, 0, 0);
  }
  // Spots of a photograph.
  for (int k = 0; k < 300; ++k) {
    const int cx = 200 + (k * 3571) % (kSide - 400), cy = 200 + (k * 4231) % (kSide - 400);
    const int radius = 4 + k % 25;
    for (int dy = -radius; dy <= radius; ++dy)
      for (int dx = -radius; dx <= radius; ++dx)
        if (dx * dx + dy * dy <= radius * radius) put(cx + dx, cy + dy, 0, 0, k % 2 ? 255 : 0);
  }
  // Text-like rows: short irregular strokes.
  for (int row = 0; row < 3; ++row)
    for (int x = 150; x < kSide - 150; ++x)
      for (int y = 20 + row * 25; y < 38 + row * 25; ++y)
        if (((x / 3) * 31 + y * 17) % 11 < 3 && (x / 40) % 7 != 6) put(x, y, 0, 0, 0);
  return rgb;
}

long FileSize(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return -1;
  std::fseek(file, 0, SEEK_END);
  const long size = std::ftell(file);
  std::fclose(file);
  return size;
}

bool WritePng(const std::vector<uint8_t>& rgb, const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  PngRasterWriter writer;
  bool ok = writer.Begin(file, kSide, kSide, 24, 300.0, "", "KELVRIX bench");
  for (int y = 0; ok && y < kSide; ++y) ok = writer.WriteRow(rgb.data() + 3 * static_cast<size_t>(y) * kSide);
  ok = ok && writer.Finish();
  return std::fclose(file) == 0 && ok;
}

bool WritePpm(const std::vector<uint8_t>& rgb, const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  std::fprintf(file, "P6\n%d %d\n255\n", kSide, kSide);
  const bool ok = std::fwrite(rgb.data(), 1, rgb.size(), file) == rgb.size();
  return std::fclose(file) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string folder = bench::FolderArgument(argc, argv, "png_bench");
  if (folder.empty()) return 1;
  const std::vector<uint8_t> rgb = MakeRaster();
  const std::string png = folder + "/kelvrix.png";
  const std::string ppm = folder + "/raster.ppm";
  const std::string magickPng = folder + "/convert.png";
  if (!WritePpm(rgb, ppm)) return 1;

  double ours = 1e30;
  for (int run = 0; run < kRuns; ++run) {
    const auto start = bench::Clock::now();
    if (!WritePng(rgb, png)) {
      std::printf("The PNG writer failed.\n");
      return 1;
    }
    ours = std::min(ours, bench::Seconds(start));
  }

  // The Debian program itself, not a wrapper that may stand before it.
  const std::string convert = access("/usr/bin/convert", X_OK) == 0 ? "/usr/bin/convert" : "convert";
  // png24: keeps it a 24-bit RGB file, as ours is, where convert would make a
  // palette of a raster of few colours.
  const std::string command = convert + " '" + ppm + "' 'png24:" + magickPng + "'";
  double theirs = 1e30;
  for (int run = 0; run < kRuns; ++run) {
    const auto start = bench::Clock::now();
    if (std::system(command.c_str()) != 0) {
      std::printf("convert failed: %s\n", command.c_str());
      return 1;
    }
    theirs = std::min(theirs, bench::Seconds(start));
  }

  std::printf("A %d x %d 24-bit PNG (best of %d runs)\n", kSide, kSide, kRuns);
  std::printf("  %-22s %10s %12s\n", "", "time (ms)", "size (bytes)");
  std::printf("  %-22s %10.1f %12ld\n", "KELVRIX (libpng)", ours * 1e3, FileSize(png));
  std::printf("  %-22s %10.1f %12ld\n", "ImageMagick convert", theirs * 1e3, FileSize(magickPng));
  std::printf("  ratio %.2f (limit 1.50)\n", ours / theirs);
  if (argc < 2) {
    // The folder was the benchmark's own: nothing of it stays.
    for (const std::string& file : {png, ppm, magickPng}) std::remove(file.c_str());
    rmdir(folder.c_str());
  }
  if (ours > 1.5 * theirs) {
    std::printf("Too slow: more than 1.5 times convert's time.\n");
    return 1;
  }
  return 0;
}
