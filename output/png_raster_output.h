// Writing the current pattern picture as a PNG raster file, band by band.
#pragma once

#include "output/band_drawing.h"

// What a PNG output needs from its caller: the band worlds and the picture.
struct PngRasterSources {
  BandWorldFactory worlds;
  PictureDrawer drawer;
};

// Writes picture `kind` of `width` x `height` dots at RasterResolution with
// `bitsPerPixel` 1, 8, 16 or 24 (anything above 16 is 24). Creates the band
// world first, then asks for the file ("Write a .PNG Raster File",
// "untitled.png"), asks "Writing raster file - will use %d bands" when there
// is more than one band, and writes the bands' rows. The file, once opened,
// is closed and typed 'PNGf' / 'ttxt' whatever happens. True when a complete
// file was written.
bool WritePngRaster(int kind, double width, double height, int bitsPerPixel,
                    const PngRasterSources& sources);
