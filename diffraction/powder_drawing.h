// The powder diagram of the current structure: three lines of text, the
// plot frame with its 2-theta ticks and labels, the simulated profile or the
// reflection bars, and the h k l labels of the lines. One routine for the
// screen, the printer, pictures and PostScript.
#pragma once

#include <string>

class DrawingPort;
class PostScriptEmitter;

// Targets of GraphicsOutputSettings.OutputPath on which the drawing writes
// PostScript when asked to: the PostScript stream and print-stream PostScript.
constexpr int kPathPrintStreamPostScript = 6;

// The 2-theta range the drawing uses: 2-theta minimum held to 0..179.9 and
// the maximum to minimum + 0.1..180 (a maximum of 0 is 80).
struct PowderDrawingRange {
  double min;
  double max;
};
PowderDrawingRange PowderDrawingLimits(double twoThetaMin, double twoThetaMax);

// Draws the diagram of CurrentSet in a `width` x `height` area of device
// units at `dpi` units per inch, everything moved down by `top`. With
// `postscript` non-zero and OutputSettings.OutputPath 2 or 6 it writes
// through `emitter` (the port is not used then and may be null); otherwise
// it draws on `port`. Stores the plot's place in PowderPlotGeometry of the
// set; an output (OutputPath not 0) leaves it as it was. Returns 1.
int DrawPowderPattern(DrawingPort* port, PostScriptEmitter* emitter, int width, int height,
                      int postscript, double dpi, int top);

// The readout of a pattern window of `set` for the pointer at (x, y):
// "2-theta:%7.2f  d-spacing:%8.4f  Intensity: %5.1f", or "" before the
// set's first drawing.
std::string PowderPointerReadout(int set, int x, int y);
