/*
 * Measures and draws text for a PICT through WxDrawingPort, so no visible window is needed. A
 * one-pixel bitmap gives the measuring port a device context. SetFont must precede TurnedText,
 * which draws on a canvas of its own with the remembered font.
 */
#include "output/gui/pict_text_source.h"

#include <algorithm>

#include <wx/brush.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "platform/gui/wx_drawing_port.h"

WxPictTextSource::WxPictTextSource() : bitmap_(1, 1, 24) {
  dc_ = std::make_unique<wxMemoryDC>(bitmap_);
  port_ = std::make_unique<WxDrawingPort>(*dc_);
}

// The port draws on the DC and goes first; deselecting then frees the bitmap before its own
// destruction.
WxPictTextSource::~WxPictTextSource() {
  port_.reset();
  if (dc_) dc_->SelectObject(wxNullBitmap);
}

void WxPictTextSource::SetFont(const std::string& face, int pixelSize) {
  face_ = face;
  pixelSize_ = pixelSize;
  port_->SetFont(face, pixelSize);
}

int WxPictTextSource::TextWidth(const std::string& text) { return port_->TextWidth(text); }

int WxPictTextSource::LineHeight() { return port_->LineHeight(); }

MonoRaster WxPictTextSource::TurnedText(const std::string& text, int width, int height,
                                        int pixelSize) {
  // The turned text swaps its sides: width 40 and height 12 give a canvas 16 across and 44 down,
  // with 4 spare dots each way.
  const int across = std::max(1, height + 4);
  const int down = std::max(1, width + 4);
  wxBitmap canvas(across, down, 24);
  if (!canvas.IsOk()) return MonoRaster();
  {
    wxMemoryDC memory(canvas);
    memory.SetBackground(*wxWHITE_BRUSH);
    memory.Clear();
    WxDrawingPort port(memory, true);
    port.SetFont(face_, pixelSize_);
    // The port puts the turned box at (x + across / 4, y + down / 3).
    port.DrawRotatedText(text, -(across / 4), -(down / 3), width, height, pixelSize);
    // The bitmap must leave the DC before ConvertToImage reads it.
    memory.SelectObject(wxNullBitmap);
  }
  const wxImage image = canvas.ConvertToImage();
  MonoRaster raster(across, down);
  const unsigned char* rgb = image.GetData();
  for (int y = 0; y < down; ++y) {
    for (int x = 0; x < across; ++x) {
      const unsigned char* p = rgb + 3 * (static_cast<size_t>(y) * across + x);
      if (IsInk(p[0], p[1], p[2])) raster.Set(x, y);
    }
  }
  return raster;
}
