// The drawing port that records a picture as QuickDraw opcodes: the
// pattern drawings draw on it as on any port, and each call becomes the
// opcodes of a metafile PICT. The pen, colour and font are recorded when the
// next drawing call needs them and only when they changed.
//
// Font metrics and the turned labels need the fonts of the GUI: they come
// from a text source that the GUI layer gives.
#pragma once

#include <map>
#include <string>

#include "output/pict_encoder.h"
#include "platform/drawing_port.h"

class PictTextSource {
 public:
  virtual ~PictTextSource() = default;
  virtual void SetFont(const std::string& face, int pixelSize) = 0;
  virtual int TextWidth(const std::string& text) = 0;
  virtual int LineHeight() = 0;
  // `text` in the current face at `pixelSize`, turned to read upwards, as a
  // raster of (height + 4) x (width + 4) pixels laid out as
  // DrawingPort::DrawRotatedText lays its box; set bits are the text.
  virtual MonoRaster TurnedText(const std::string& text, int width, int height,
                                int pixelSize) = 0;
};

// `text` in Mac Roman, the encoding of a picture's texts; what it cannot
// hold becomes '?'.
std::string MacRomanText(const std::string& utf8);

class PictRecorder : public DrawingPort {
 public:
  PictRecorder(PictEncoder& encoder, PictTextSource& text);

  void SetPenSize(int size) override;
  void SetColour(int red, int green, int blue) override;
  void SetFont(const std::string& face, int pixelSize) override;
  int TextWidth(const std::string& text) override;
  int LineHeight() override;
  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void DrawText(const std::string& text) override;
  // A 1-bit copy of the turned text in srcOr mode, in the current colour.
  void DrawRotatedText(const std::string& text, int x, int y, int width, int height,
                       int pixelSize) override;
  void PaintOval(const PortRect& rect) override;
  void FrameOval(const PortRect& rect) override;
  void EraseOval(const PortRect& rect) override;
  void EraseRect(const PortRect& rect) override;

 private:
  void RecordPen();
  void RecordColour();
  void RecordFont();

  PictEncoder& encoder_;
  PictTextSource& text_;
  // What the drawing asked for.
  int penSize_ = 1;
  int red_ = 0, green_ = 0, blue_ = 0;
  std::string face_;
  int fontSize_ = 12;
  int penX_ = 0, penY_ = 0;
  // What the picture holds (a fresh picture: pen 1 x 1, black, no font).
  int recordedPenSize_ = 1;
  int recordedRed_ = 0, recordedGreen_ = 0, recordedBlue_ = 0;
  int recordedFont_ = -1;
  int recordedSize_ = -1;
  bool linePenKnown_ = false;  // the picture's pen is where the last line ended
  int linePenX_ = 0, linePenY_ = 0;
  std::map<std::string, int> fontNumbers_;
};
