/*
 * Each number of a saved rectangle is checked on its own, so one bad value is replaced while the
 * others stay as saved.
 */
#include "app/base/window_clamps.h"

namespace {

int ClampPosition(int32_t v) {
  if (v < 0) return 0;
  if (v > 1000) return 20;
  return v;
}

// Both limits pass: 100 and 4000 are kept, 99 and 4001 give the fallback.
int ClampExtent(int32_t v, int fallback) { return (v < 100 || v > 4000) ? fallback : v; }

}  // namespace

WindowGeometry ClampWindowRect(const int32_t rect[5], int fallbackWidth, int fallbackHeight) {
  return {ClampPosition(rect[0]), ClampPosition(rect[1]), ClampExtent(rect[2], fallbackWidth),
          ClampExtent(rect[3], fallbackHeight)};
}
