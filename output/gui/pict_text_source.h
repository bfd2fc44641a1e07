// The fonts of a metafile PICT's texts: widths and line heights measured as
// the window and band drawings measure them, and the turned labels drawn as
// those drawings draw them, into a 1-bit raster for the picture.
#pragma once

#include <memory>
#include <string>

#include <wx/bitmap.h>

#include "output/pict_recorder.h"

class wxMemoryDC;
class WxDrawingPort;

class WxPictTextSource : public PictTextSource {
 public:
  WxPictTextSource();
  ~WxPictTextSource() override;

  void SetFont(const std::string& face, int pixelSize) override;
  int TextWidth(const std::string& text) override;
  int LineHeight() override;
  MonoRaster TurnedText(const std::string& text, int width, int height, int pixelSize) override;

 private:
  wxBitmap bitmap_;
  std::unique_ptr<wxMemoryDC> dc_;
  std::unique_ptr<WxDrawingPort> port_;
  std::string face_;
  int pixelSize_ = 12;
};
