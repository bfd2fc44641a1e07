#include "output/gui/pict_clipboard.h"

#include <vector>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/image.h>
#include <wx/imagpng.h>

#include "app/base/output_settings.h"
#include "output/gui/band_world.h"
#include "output/pict_encoder.h"

namespace {

// The picture in one band world, or an empty bitmap when none can be had:
// also when the whole picture would need more than the memory the bands
// may take.
wxBitmap DrawWholePicture(int kind, const PictureDrawer& drawer, int width, int height) {
  const bool monochrome = OutputSettings.MonochromeDrawing != 0;
  const BandPlan plan = PlanBands(width, height, 32, OutputSettings.MaximumMemoryKB);
  if (plan.firstRows < plan.height) return wxBitmap();
  std::unique_ptr<BandWorld> world = MakeBitmapBandWorld(width, height, monochrome);
  if (!world) return wxBitmap();
  DrawingPort& port = world->Begin(0);
  DrawOutputPicture(port, drawer, kind, width, height, PortRect{0, 0, width, height});
  world->End();
  wxImage image(width, height, false);
  if (!image.IsOk()) return wxBitmap();
  unsigned char* data = image.GetData();
  for (int y = 0; y < height; ++y) {
    unsigned char* row = data + static_cast<size_t>(y) * width * 3;
    world->ReadRow(y, row);
    if (!monochrome) continue;
    for (int x = 0; x < width; ++x) {
      const unsigned char v = IsInk(row[3 * x], row[3 * x + 1], row[3 * x + 2]) ? 0 : 255;
      row[3 * x] = row[3 * x + 1] = row[3 * x + 2] = v;
    }
  }
  return wxBitmap(image);
}

}  // namespace

bool PutPictOnClipboard(const std::vector<uint8_t>& picture, const wxBitmap& bitmap) {
  wxClipboard* clipboard = wxTheClipboard;
  if (clipboard == nullptr || !clipboard->Open()) return false;
  auto* both = new wxDataObjectComposite;
  auto* pict = new wxCustomDataObject(wxDataFormat(kPictClipboardFormat));
  pict->SetData(picture.size(), picture.data());
  both->Add(pict, true);
  if (bitmap.IsOk()) {
    // The bitmap goes to other programs as PNG.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    both->Add(new wxBitmapDataObject(bitmap));
  }
  // The clipboard owns the data object from here, taken or not.
  const bool put = clipboard->SetData(both);
  clipboard->Close();
  return put;
}

PictClipboard MakePictClipboard(int kind, const PictureDrawer& drawer) {
  return [kind, drawer](const std::vector<uint8_t>& picture, int width, int height) {
    return PutPictOnClipboard(picture, DrawWholePicture(kind, drawer, width, height));
  };
}
