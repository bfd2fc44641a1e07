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

// Keeps the window's place and its client size in x, y, width and height of
// the rectangle; its flag is left as it is. The client size, not the frame
// size: what the window manager adds around a frame is known only after it
// is shown, and a frame size kept with it and restored without it (or the
// other way round) makes the window shrink or grow at every start.
void KeepWindowRect(const wxWindow& window, int32_t rect[5]);

// Puts a frame (its menu bar in place) where the saved rectangle says:
// its place, and the rectangle's size as its client size, as KeepWindowRect
// keeps them.
void RestoreWindowRect(wxWindow& window, const int32_t rect[5], int fallbackWidth = 400,
                       int fallbackHeight = 300);
