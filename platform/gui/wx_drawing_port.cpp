/*
 * Carries out the port's operations on a wxDC that the caller owns and must keep alive as long as
 * the port. Colour, pen size, pen position and font face are also remembered here, because the
 * DC's pen is replaced while filled shapes are drawn and ApplyPen rebuilds it from them. MoveTo
 * only records a position; lines and text start there and move it on.
 */
#include "platform/gui/wx_drawing_port.h"

#include <algorithm>

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/pen.h>

namespace {

// Keeps the high byte of a 16-bit component: 65535 gives 255, 32768 gives 128 and 255 gives 0.
// Clamping first stops values outside the range from wrapping round.
unsigned char Byte(int component) { return static_cast<unsigned char>(std::clamp(component, 0, 65535) >> 8); }

}  // namespace

WxDrawingPort::WxDrawingPort(wxDC& dc, bool monochrome) : dc_(dc), monochrome_(monochrome) {
  ApplyPen();
  dc_.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  dc_.SetTextForeground(colour_);
}

wxFont WxDrawingPort::MakeFont(const std::string& face, int pixelSize) {
  // A width of 0 leaves the character width to the font. The height is held at 1 or more.
  wxFontInfo info(wxSize(0, std::max(1, pixelSize)));
  info.Family(wxFONTFAMILY_ROMAN);
  if (!face.empty()) info.FaceName(wxString::FromUTF8(face.c_str()));
  return wxFont(info);
}

void WxDrawingPort::ApplyPen() {
  wxPen pen(colour_, penSize_, wxPENSTYLE_SOLID);
  // Butt caps end a thick line at its end points; other caps would extend it by half the pen size.
  pen.SetCap(wxCAP_BUTT);
  dc_.SetPen(pen);
}

void WxDrawingPort::SetPenSize(int size) {
  penSize_ = std::max(1, size);
  ApplyPen();
}

void WxDrawingPort::SetColour(int red, int green, int blue) {
  colour_ = wxColour(Byte(red), Byte(green), Byte(blue));
  ApplyPen();
  dc_.SetTextForeground(colour_);
}

void WxDrawingPort::SetFont(const std::string& face, int pixelSize) {
  // Kept for DrawRotatedText, which builds its own font from this face at another size.
  face_ = face;
  dc_.SetFont(MakeFont(face, pixelSize));
}

int WxDrawingPort::TextWidth(const std::string& text) {
  wxCoord w = 0, h = 0;
  dc_.GetTextExtent(wxString::FromUTF8(text.c_str()), &w, &h);
  return w;
}

int WxDrawingPort::LineHeight() {
  wxCoord w = 0, h = 0, descent = 0, leading = 0;
  dc_.GetTextExtent("Xg", &w, &h, &descent, &leading);
  // The measured height already includes the descent, so only the leading is added.
  return h + leading;
}

void WxDrawingPort::MoveTo(int x, int y) {
  penX_ = x;
  penY_ = y;
}

void WxDrawingPort::LineTo(int x, int y) {
  dc_.DrawLine(penX_, penY_, x, y);
  penX_ = x;
  penY_ = y;
}

void WxDrawingPort::DrawText(const std::string& text) {
  const wxString s = wxString::FromUTF8(text.c_str());
  wxCoord w = 0, h = 0, descent = 0;
  dc_.GetTextExtent(s, &w, &h, &descent);
  // wxDC places text by its top edge, so the ascent is subtracted to put the baseline on the pen.
  // With h 20, descent 4 and the pen at y 100, the top is at 84.
  dc_.DrawText(s, penX_, penY_ - (h - descent));
  penX_ += w;
}

// GTK's cairo DC has no OR transfer: the text is drawn black on white into
// a bitmap, turned, and copied with white as the mask.
void WxDrawingPort::DrawRotatedText(const std::string& text, int x, int y, int width, int height,
                                    int pixelSize) {
  // The extra 4 leaves a margin of 2 on each side of the text. Width 60 and height 16 make a 64 x
  // 20 bitmap, which turns into 20 x 64 and lands at (x + 5, y + 21).
  const int bw = std::max(1, width + 4);
  const int bh = std::max(1, height + 4);
  wxBitmap bitmap(bw, bh, monochrome_ ? 1 : 24);
  {
    wxMemoryDC memory(bitmap);
    memory.SetBackground(*wxWHITE_BRUSH);
    memory.Clear();
    memory.SetFont(MakeFont(face_, pixelSize));
    memory.SetTextForeground(monochrome_ ? *wxBLACK : colour_);
    memory.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    memory.DrawText(wxString::FromUTF8(text.c_str()), 2, 2);
    // The bitmap is released from the memory DC before it is converted to an image.
    memory.SelectObject(wxNullBitmap);
  }
  wxImage image = bitmap.ConvertToImage().Rotate90(false);
  image.SetMaskColour(255, 255, 255);
  const wxBitmap turned(image);
  dc_.DrawBitmap(turned, x + bh / 4, y + bw / 3, true);
}

void WxDrawingPort::PaintOval(const PortRect& r) {
  dc_.SetBrush(wxBrush(colour_));
  // A transparent pen keeps an outline from widening the oval; ApplyPen then restores the pen that
  // LineTo and FrameOval rely on.
  dc_.SetPen(*wxTRANSPARENT_PEN);
  dc_.DrawEllipse(r.left, r.top, r.right - r.left, r.bottom - r.top);
  ApplyPen();
}

void WxDrawingPort::FrameOval(const PortRect& r) {
  dc_.SetBrush(*wxTRANSPARENT_BRUSH);
  dc_.DrawEllipse(r.left, r.top, r.right - r.left, r.bottom - r.top);
  // The GTK printer DC keeps the transparent brush's source and skips a
  // later brush or text of the colour it had before: a brush of another
  // colour first makes it take the next one.
  const wxColour other(colour_.Red() ^ 1, colour_.Green(), colour_.Blue());
  // Flipping the lowest bit of red guarantees a different colour.
  dc_.SetBrush(wxBrush(other));
  dc_.SetBrush(wxBrush(colour_));
  dc_.SetTextForeground(other);
  dc_.SetTextForeground(colour_);
}

void WxDrawingPort::EraseOval(const PortRect& r) {
  // Erasing paints white. The white brush may stay in the DC, since each shape method sets its own
  // brush first.
  dc_.SetBrush(*wxWHITE_BRUSH);
  dc_.SetPen(*wxTRANSPARENT_PEN);
  dc_.DrawEllipse(r.left, r.top, r.right - r.left, r.bottom - r.top);
  ApplyPen();
}

void WxDrawingPort::EraseRect(const PortRect& r) {
  dc_.SetBrush(*wxWHITE_BRUSH);
  dc_.SetPen(*wxTRANSPARENT_PEN);
  dc_.DrawRectangle(r.left, r.top, r.right - r.left, r.bottom - r.top);
  ApplyPen();
}
