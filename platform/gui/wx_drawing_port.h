// The drawing port over a wxDC: a window's paint context, a printer page or
// a memory bitmap. The caller sets the DC's clipping and origin.
#pragma once

#include <string>

#include <wx/colour.h>
#include <wx/font.h>

#include "platform/drawing_port.h"

class wxDC;

class WxDrawingPort : public DrawingPort {
 public:
  // `monochrome` draws the turned texts through a 1-bit bitmap.
  explicit WxDrawingPort(wxDC& dc, bool monochrome = false);

  void SetPenSize(int size) override;
  void SetColour(int red, int green, int blue) override;
  void SetFont(const std::string& face, int pixelSize) override;
  int TextWidth(const std::string& text) override;
  int LineHeight() override;
  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void DrawText(const std::string& text) override;
  void DrawRotatedText(const std::string& text, int x, int y, int width, int height,
                       int pixelSize) override;
  void PaintOval(const PortRect& rect) override;
  void FrameOval(const PortRect& rect) override;
  void EraseOval(const PortRect& rect) override;
  void EraseRect(const PortRect& rect) override;

 private:
  void ApplyPen();
  static wxFont MakeFont(const std::string& face, int pixelSize);

  wxDC& dc_;
  bool monochrome_;
  int penSize_ = 1;
  wxColour colour_{0, 0, 0};
  std::string face_;
  int penX_ = 0;
  int penY_ = 0;
};
