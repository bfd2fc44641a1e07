// The printer page's drawing of the current picture, and the Print command
// of the pattern windows.
#pragma once

#include <wx/dc.h>

class wxWindow;

// Draws the picture PictureKind names (1 powder diagram, 2 precession
// photograph, any other nothing) of CurrentSet in a frame of `width` x
// `height` dots at `resolution` dots per inch.
void DrawCurrentPicture(wxDC& dc, int width, int height, double resolution);

// Print of a pattern window of structure `set`: the picture of `kind`
// printed with the window's repaints held off, the window repainted after.
void PrintPatternWindow(wxWindow& window, int set, int kind);
