/*
 * Draws a picture band by band into an off-screen bitmap and hands the pixels back as RGB rows.
 * The factory returns a world only when its bitmap exists. Begin then opens a drawing port on the
 * bitmap, End closes it and copies the pixels into an image, and ReadRow serves rows from that
 * image, so it needs an End before it.
 */
#include "output/gui/band_world.h"

#include <cstring>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "platform/gui/wx_drawing_port.h"

namespace {

class BitmapBandWorld : public BandWorld {
 public:
  BitmapBandWorld(int width, int rows, bool monochrome)
      : width_(width), rows_(rows), monochrome_(monochrome) {
    bitmap_.Create(width, rows, 32);
  }
  bool Ok() const { return bitmap_.IsOk(); }

  DrawingPort& Begin(int top) override {
    dc_ = std::make_unique<wxMemoryDC>(bitmap_);
    // With top = 100 the picture's row 130 lands on bitmap row 30.
    dc_->SetDeviceOrigin(0, -top);
    port_ = std::make_unique<WxDrawingPort>(*dc_, monochrome_);
    return *port_;
  }

  void End() override {
    port_.reset();
    if (dc_) dc_->SelectObject(wxNullBitmap);
    dc_.reset();
    image_ = bitmap_.ConvertToImage();
  }

  void ReadRow(int row, uint8_t* rgb) override {
    // Without an image, or outside the band, the row comes back white.
    if (!image_.IsOk() || row < 0 || row >= rows_) {
      std::memset(rgb, 255, static_cast<size_t>(width_) * 3);
      return;
    }
    std::memcpy(rgb, image_.GetData() + static_cast<size_t>(row) * width_ * 3,
                static_cast<size_t>(width_) * 3);
  }

 private:
  int width_;
  int rows_;
  bool monochrome_;
  wxBitmap bitmap_;
  std::unique_ptr<wxMemoryDC> dc_;
  std::unique_ptr<WxDrawingPort> port_;
  wxImage image_;
};

}  // namespace

std::unique_ptr<BandWorld> MakeBitmapBandWorld(int width, int rows, bool monochrome) {
  if (width < 1 || rows < 1) return nullptr;
  auto world = std::make_unique<BitmapBandWorld>(width, rows, monochrome);
  if (!world->Ok()) return nullptr;
  return world;
}
