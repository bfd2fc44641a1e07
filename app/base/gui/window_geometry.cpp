#include "app/base/gui/window_geometry.h"

#include <wx/window.h>

#include "app/base/window_clamps.h"

wxRect SavedWindowRect(const int32_t rect[5], int fallbackWidth, int fallbackHeight) {
  const WindowGeometry g = ClampWindowRect(rect, fallbackWidth, fallbackHeight);
  return wxRect(g.x, g.y, g.width, g.height);
}

void KeepWindowRect(const wxWindow& window, int32_t rect[5]) {
  const wxRect r = window.GetRect();
  rect[0] = r.x;
  rect[1] = r.y;
  rect[2] = r.width;
  rect[3] = r.height;
}
