// The drawing port of the pattern pictures: the few 2-D operations that the
// drawings use, over a window, a printer page, a bitmap band or a recording.
//
// Units are integer device units, x to the right and y downwards. A
// rectangle holds left and top and leaves out its right and bottom edges.
#pragma once

#include <string>

struct PortRect {
  int left;
  int top;
  int right;
  int bottom;
};

class DrawingPort {
 public:
  virtual ~DrawingPort() = default;

  // Width and height of the pen in device units (at least 1).
  virtual void SetPenSize(int size) = 0;
  // The colour of lines, text and painted ovals; components 0..65535.
  virtual void SetColour(int red, int green, int blue) = 0;
  // The text font: a face name and a height in device units.
  virtual void SetFont(const std::string& face, int pixelSize) = 0;

  // Width of `text` in the current font.
  virtual int TextWidth(const std::string& text) = 0;
  // Ascent + descent + leading of the current font.
  virtual int LineHeight() = 0;

  virtual void MoveTo(int x, int y) = 0;
  // A line from the pen to (x, y); the pen ends there.
  virtual void LineTo(int x, int y) = 0;
  // `text` on its baseline from the pen; the pen moves to the text's end.
  virtual void DrawText(const std::string& text) = 0;
  // `text` turned to read upwards, in a box of (height + 4) x (width + 4)
  // whose top-left corner is at (x + (height + 4) / 4, y + (width + 4) / 3):
  // `width` and `height` are the unturned text's width and line height. The
  // text is drawn in the current face at `pixelSize`; white around it leaves
  // the port unchanged.
  virtual void DrawRotatedText(const std::string& text, int x, int y, int width, int height,
                               int pixelSize) = 0;

  virtual void PaintOval(const PortRect& rect) = 0;
  virtual void FrameOval(const PortRect& rect) = 0;
  virtual void EraseOval(const PortRect& rect) = 0;
  virtual void EraseRect(const PortRect& rect) = 0;
};
