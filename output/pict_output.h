// Writing the current pattern picture as a PICT: a metafile of drawing
// opcodes, or a bitmap of one pixel-image copy per band. The picture goes
// into a PICT file (512 zero bytes, then the picture; type 'PICT', creator
// 'ttxt') or onto the clipboard.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "output/band_drawing.h"
#include "output/pict_recorder.h"

enum PictDestinationCode { kPictToFile = 0, kPictToClipboard = 1 };

// Bytes of zeros before the picture in a PICT file.
constexpr size_t kPictFileHeaderBytes = 512;

// Puts `picture` (without the file header) of a `width` x `height` frame on
// the clipboard; false when the clipboard could not be had or written.
using PictClipboard =
    std::function<bool(const std::vector<uint8_t>& picture, int width, int height)>;

// What a PICT output needs from the GUI layer.
struct PictSources {
  BandWorldFactory worlds;          // the band rasters of a bitmap picture
  PictureDrawer drawer;             // the picture itself
  PictTextSource* text = nullptr;   // fonts of a metafile's texts
  PictClipboard clipboard;
};

// An open PICT file.
struct PictFile {
  FILE* file = nullptr;
  std::string path;
};

// Asks for the file ("Write a PICT File", the dialog folder, "untitled.pict");
// without a choice shows "Failed to open file" and returns non-zero.
// Otherwise replaces any file of that name by an empty one typed 'PICT' /
// 'ttxt', open for writing; non-zero when that fails.
int OpenPictOutputFile(PictFile& out);

// Writes `picture` after the 512 zero bytes into `file`, or puts it on the
// clipboard and then says "The drawing is now in the Clipboard - view with
// the Edit menu in the Finder". Non-zero after a failed write; a clipboard
// that cannot be had or written ends quietly with 0.
int WritePict(const std::vector<uint8_t>& picture, int width, int height, PictFile& file,
              int destination, const PictClipboard& clipboard);

// A metafile of picture `kind` in a `width` x `height` dot frame at
// PictResolution, recorded through the drawing port. True when it was
// written.
bool WriteVectorPict(int kind, int destination, double width, double height,
                     const PictSources& sources);

// A bitmap of picture `kind` at `depth` 1, 16 or 32, drawn in bands (the
// MaximumMemoryKB rule) and copied band after band. RasterBitsPerPixel
// becomes 24. True when it was written.
bool WriteRasterPict(int kind, int destination, float width, float height, int depth,
                     const PictSources& sources);
