// Drawing a picture band by band into an offscreen raster that holds only as
// many rows as the memory limit allows, for the raster outputs (PNG files and
// bitmap PICTs). The whole picture is drawn again for every band; the band's
// raster clips away what falls outside it.
//
// The plan is plain arithmetic; the raster itself (a bitmap with a memory
// device context in the program) comes from a factory that the GUI layer
// gives, and the picture from a drawer that the pattern windows give.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/drawing_port.h"

// The band plan of one output.
struct BandPlan {
  int width = 0;            // W: the requested width + 0.5, truncated
  int height = 0;           // H: the same for the height
  int depth = 32;           // D: pixel depth of the file, 1, 8, 16 or 32
  int64_t budget = 0;       // memory for the band, bytes
  int64_t bytesPerRow = 0;  // what one row of the band raster holds
  int firstRows = 0;        // E0: budget / bytes per row, at most H
  int rows = 0;             // E: rows of the band actually allocated
};

// Bytes of one pixel of the band raster: the raster is always 32 bits deep,
// whatever the depth of the file made from it.
constexpr int kBandBytesPerPixel = 4;
// The free memory taken when the maximum-memory setting is 0: 80 % of what
// the kernel reports available, at most this.
constexpr int64_t kBandMemoryCap = int64_t{256} << 20;

// The size (half up, as the bands round it) of a requested length in dots.
int BandPixels(double length);

// W, H, the budget (`maximumMemoryKB` x 1024 when it is above 0, otherwise
// 80 % of the free memory, capped), bytes per row and E0.
BandPlan PlanBands(double width, double height, int depth, int maximumMemoryKB);

// The number of bands of rows `rows` each: (H - 1) / E + 1.
int BandCount(int height, int rows);

// Bytes of free memory for the band; by default MemAvailable of
// /proc/meminfo. Tests put in their own probe; null puts the default back.
using FreeMemoryProbe = std::function<int64_t()>;
void SetFreeMemoryProbe(FreeMemoryProbe probe);
int64_t FreeBandMemory();

// The raster of one band: `width` x `rows` pixels, drawn through a port whose
// coordinates are those of the picture once Begin has shifted its origin.
class BandWorld {
 public:
  virtual ~BandWorld() = default;
  // Makes picture row `top` the raster's first row and returns the port.
  virtual DrawingPort& Begin(int top) = 0;
  // Ends the drawing of the band; its pixels can then be read.
  virtual void End() = 0;
  // Row `row` of the raster (0 = the band's first) as `width` RGB triples.
  virtual void ReadRow(int row, uint8_t* rgb) = 0;
};

// Creates a world, or returns null when it cannot be had.
using BandWorldFactory =
    std::function<std::unique_ptr<BandWorld>(int width, int rows, bool monochrome)>;

// Creates the band world of `plan` (rows E0), and after each failure shows
// "Memory allocation failed - try setting Maximum Memory to less than %d
// KBytes" and tries again with E0 / 2, E0 / 3, ... while that is above one
// row; then "Less than two rows in band - process aborted". A budget below
// one row ends with that message at once. On success plan.rows holds E.
std::unique_ptr<BandWorld> AllocateBandWorld(BandPlan& plan, bool monochrome,
                                             const BandWorldFactory& factory);

// Draws picture `kind` of `width` x `height` dots on the port; the pattern
// windows give the one that calls the pattern drawings.
using PictureDrawer = std::function<void(DrawingPort& port, int kind, int width, int height)>;

// Erases `rect` and draws the picture: kinds 1 (powder) and 2 (precession)
// through `drawer`; any other kind leaves the picture blank.
void DrawOutputPicture(DrawingPort& port, const PictureDrawer& drawer, int kind, int width,
                       int height, const PortRect& rect);

// The rows of the band just drawn: picture rows `top` to `bottom`.
using BandConsumer = std::function<bool(BandWorld& world, int top, int bottom)>;

// The band loop: for T = 0, E, 2E, ... draws the whole picture into the world
// shifted to row T, erasing the band's rows first, and hands rows T to
// min(T + E - 1, H - 1) to the consumer. OutputPath is `outputPath` and
// PrintBackground 1 while it runs; afterwards OutputPath is 0 and
// PrintBackground as it was. The busy cursor is on meanwhile. False when the consumer returned false (the loop
// stops there).
bool DrawInBands(const BandPlan& plan, BandWorld& world, int kind, const PictureDrawer& drawer,
                 int outputPath, const BandConsumer& consumer);
