// The band world of the raster outputs: a 32-bit bitmap of one band with a
// memory device context whose origin is shifted so that the picture is drawn
// in its own coordinates. Black-and-white outputs are drawn in colour here
// and thresholded by their writer.
#pragma once

#include <memory>

#include "output/band_drawing.h"

// A world of `width` x `rows` pixels, or null when the bitmap cannot be had.
std::unique_ptr<BandWorld> MakeBitmapBandWorld(int width, int rows, bool monochrome);
