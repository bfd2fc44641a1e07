// The frames' saved geometry: a saved rectangle (x, y, width, height, flag)
// becomes the place a frame opens at, and a frame's place and size go back
// into it.
#pragma once

#include <cstdint>

#include <wx/gdicmn.h>

class wxWindow;

// The place and size to open a frame at: the rectangle made safe by
// ClampWindowRect with the fallback size.
wxRect SavedWindowRect(const int32_t rect[5], int fallbackWidth = 400, int fallbackHeight = 300);

// Keeps the window's place and size in x, y, width and height of the
// rectangle; its flag is left as it is.
void KeepWindowRect(const wxWindow& window, int32_t rect[5]);
