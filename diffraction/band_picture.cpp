/*
 * Picks the pattern drawing by kind and sends it to the port, with a null emitter; a kind other
 * than 1 or 2 draws nothing.
 */
#include "diffraction/band_picture.h"

#include "app/base/output_settings.h"
#include "diffraction/powder_drawing.h"
#include "diffraction/precession_drawing.h"

void DrawPatternOnPort(DrawingPort& port, int kind, int width, int height) {
  const double dpi = OutputSettings.DrawingResolution;
  if (kind == 1) {
    DrawPowderPattern(&port, nullptr, width, height, 1, dpi, 0);
  } else if (kind == 2) {
    DrawPrecessionPattern(&port, nullptr, width, height, 1, dpi, 0);
  }
}
