/*
 * Carries a window's place and client size to and from an array of five integers. Saving writes
 * the first four; restoring passes the whole array through the clamp first, then moves the window
 * and sizes it.
 */
#include "app/base/gui/window_geometry.h"

#include <wx/window.h>

#include "app/base/window_clamps.h"

wxRect SavedWindowRect(const int32_t rect[5], int fallbackWidth, int fallbackHeight) {
  const WindowGeometry g = ClampWindowRect(rect, fallbackWidth, fallbackHeight);
  return wxRect(g.x, g.y, g.width, g.height);
}

void KeepWindowRect(const wxWindow& window, int32_t rect[5]) {
  const wxPoint place = window.GetPosition();
  const wxSize client = window.GetClientSize();
  rect[0] = place.x;
  rect[1] = place.y;
  rect[2] = client.x;
  rect[3] = client.y;
}

void RestoreWindowRect(wxWindow& window, const int32_t rect[5], int fallbackWidth,
                       int fallbackHeight) {
  const wxRect place = SavedWindowRect(rect, fallbackWidth, fallbackHeight);
  window.Move(place.GetPosition());
  window.SetClientSize(place.GetSize());
}
