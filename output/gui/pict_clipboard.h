// The picture clipboard: a PICT (without its file header) under the format
// "image/x-pict", and a bitmap of the same picture beside it so that
// programs that know no PICT can paste it.
#pragma once

#include <cstdint>
#include <vector>

#include <wx/bitmap.h>

#include "output/band_drawing.h"
#include "output/pict_output.h"

constexpr char kPictClipboardFormat[] = "image/x-pict";

// False when the clipboard could not be opened or did not take the data.
bool PutPictOnClipboard(const std::vector<uint8_t>& picture, const wxBitmap& bitmap);

// The clipboard of the PICT outputs of picture `kind`: the bitmap is the
// picture drawn by `drawer` in one piece, black and white while
// MonochromeDrawing is set. A picture larger than the memory of the bands
// (MaximumMemoryKB) goes without the bitmap.
PictClipboard MakePictClipboard(int kind, const PictureDrawer& drawer);
