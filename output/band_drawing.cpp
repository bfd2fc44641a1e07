/*
 * Draws a picture through a raster that may be smaller than the picture, so that the output keeps
 * to a memory limit. PlanBands turns size and limit into a row count, AllocateBandWorld lowers
 * that count until the factory delivers a raster, and DrawInBands draws the whole picture once per
 * band and passes the finished rows to a consumer. The calls must come in that order, because the
 * loop steps by plan.rows, which the allocation settles. While the loop runs, it changes the
 * shared OutputSettings that drawing code may read.
 */
#include "output/band_drawing.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "app/base/output_settings.h"
#include "app/base/user_seam.h"
#include "output/output_state.h"

namespace {

FreeMemoryProbe& Probe() {
  static FreeMemoryProbe probe;
  return probe;
}

// MemAvailable of /proc/meminfo in bytes, 0 when it cannot be read.
int64_t KernelAvailableMemory() {
  std::ifstream meminfo("/proc/meminfo");
  std::string line;
  while (std::getline(meminfo, line)) {
    if (line.rfind("MemAvailable:", 0) != 0) continue;
    // The number begins after the 13 characters of the label and is given in kB, hence the factor
    // 1024 below.
    std::istringstream fields(line.substr(13));
    long long kilobytes = 0;
    if (fields >> kilobytes && kilobytes > 0) return static_cast<int64_t>(kilobytes) * 1024;
    return 0;
  }
  return 0;
}

}  // namespace

int BandPixels(double length) {
  // NaN is the one value unequal to itself. It has to be caught here, as does a too large value
  // below, because casting either to int is undefined. A length of 2.5 gives 3.
  if (!(length == length) || length < 0.0) return 0;
  const double rounded = length + 0.5;
  if (rounded >= static_cast<double>(std::numeric_limits<int>::max())) {
    return std::numeric_limits<int>::max();
  }
  return static_cast<int>(rounded);
}

void SetFreeMemoryProbe(FreeMemoryProbe probe) { Probe() = std::move(probe); }

int64_t FreeBandMemory() {
  const int64_t available = Probe() ? Probe()() : KernelAvailableMemory();
  return std::max<int64_t>(available, 0);
}

BandPlan PlanBands(double width, double height, int depth, int maximumMemoryKB) {
  BandPlan plan;
  plan.width = BandPixels(width);
  plan.height = BandPixels(height);
  plan.depth = depth;
  if (maximumMemoryKB > 0) {
    plan.budget = static_cast<int64_t>(maximumMemoryKB) * 1024;
  } else {
    plan.budget = std::min(static_cast<int64_t>(0.8 * static_cast<double>(FreeBandMemory())),
                           kBandMemoryCap);
  }
  // The lower bound of 1 keeps the division defined for a width of 0. For 1000 x 3000 dots and
  // 1024 KB, 1048576 bytes over 4000 per row give 262 rows.
  plan.bytesPerRow = std::max<int64_t>(int64_t{kBandBytesPerPixel} * plan.width, 1);
  const int64_t rows = plan.budget / plan.bytesPerRow;
  plan.firstRows = static_cast<int>(std::min<int64_t>(rows, plan.height));
  plan.rows = plan.firstRows;
  return plan;
}

int BandCount(int height, int rows) {
  if (height <= 0 || rows <= 0) return 0;
  // Rounds up without a remainder test: 3000 rows in bands of 262 give 2999 / 262 + 1 = 12, the
  // last band holding 118.
  return (height - 1) / rows + 1;
}

std::unique_ptr<BandWorld> AllocateBandWorld(BandPlan& plan, bool monochrome,
                                             const BandWorldFactory& factory) {
  int rows = plan.firstRows;
  for (int attempt = 1; rows >= 1; ) {
    if (std::unique_ptr<BandWorld> world = factory(plan.width, rows, monochrome)) {
      plan.rows = rows;
      return world;
    }
    const int64_t kilobytes = (static_cast<int64_t>(rows) * plan.bytesPerRow) / 1028;
    kx::Message("Memory allocation failed - try setting Maximum Memory to less than " +
                    std::to_string(kilobytes) + " KBytes",
                "Error", kx::MessageStyle::Ok, kx::MessageIcon::Error);
    ++attempt;
    // Divides the first count, not the last one tried, so 262 rows go on to 131, 87 and 65.
    rows = plan.firstRows / attempt;
    if (rows <= 1) break;
  }
  kx::Message("Less than two rows in band - process aborted", "Error", kx::MessageStyle::Ok,
              kx::MessageIcon::Error);
  plan.rows = 0;
  return nullptr;
}

void DrawOutputPicture(DrawingPort& port, const PictureDrawer& drawer, int kind, int width,
                       int height, const PortRect& rect) {
  port.EraseRect(rect);
  if ((kind == 1 || kind == 2) && drawer) drawer(port, kind, width, height);
}

bool DrawInBands(const BandPlan& plan, BandWorld& world, int kind, const PictureDrawer& drawer,
                 int outputPath, const BandConsumer& consumer) {
  const int H = plan.height;
  const int E = plan.rows;
  if (E < 1 || H < 1) return false;
  GraphicsOutputSettings& o = OutputSettings;
  const int32_t savedBackground = o.PrintBackground;
  o.OutputPath = outputPath;
  o.PrintBackground = 1;
  SetBusyCursor(1);
  bool ok = true;
  for (int top = 0; top <= H - 1; top += E) {
    // The last row is inclusive here and for the consumer, while the rectangle's lower edge is
    // exclusive, hence bottom + 1.
    const int bottom = std::min(top + E - 1, H - 1);
    DrawingPort& port = world.Begin(top);
    DrawOutputPicture(port, drawer, kind, plan.width, H, PortRect{0, top, plan.width, bottom + 1});
    // The consumer may read pixels only after End, so this must come before it.
    world.End();
    if (!consumer(world, top, bottom)) {
      ok = false;
      break;
    }
  }
  o.PrintBackground = savedBackground;
  SetBusyCursor(0);
  o.OutputPath = kPathScreen;
  return ok;
}
