// Saved window geometry made safe to open: a window never opens off the
// screen or at an unusable size.
#pragma once

#include <cstdint>

struct WindowGeometry {
  int x;
  int y;
  int width;
  int height;
};

// Takes x, y, width and height of a saved rectangle (x, y, width, height,
// flag). x or y below 0 becomes 0, above 1000 becomes 20; a width outside
// 100..4000 becomes the fallback width (400 unless given), a height outside
// 100..4000 the fallback height (300 unless given).
WindowGeometry ClampWindowRect(const int32_t rect[5], int fallbackWidth = 400,
                               int fallbackHeight = 300);
