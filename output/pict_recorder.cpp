/*
 * Turns drawing calls into picture opcodes, written through an encoder the caller supplies. It
 * keeps two sets of state: what the drawing last asked for and what the picture already holds. The
 * setters touch the first set, and a drawing call compares the two and writes the difference
 * before its own opcode. Text measuring and turned labels are passed on to the text source.
 */
#include "output/pict_recorder.h"

#include <algorithm>

#include <wx/strconv.h>
#include <wx/string.h>

namespace {

// Font numbers of the picture's fonts: each face named once, from here up.
constexpr int kFirstFontNumber = 1024;
// The face a picture names where the drawing gives none: the port's
// default is a roman face.
constexpr char kDefaultFace[] = "Times";

}  // namespace

std::string MacRomanText(const std::string& utf8) {
  std::string out;
  const wxString text = wxString::FromUTF8(utf8.data(), utf8.size());
  // FromUTF8 gives an empty string for malformed input, so empty output from non-empty input marks
  // a failure. The bytes 41 E9 then come out as "A?".
  if (text.empty() && !utf8.empty()) {
    // Not UTF-8: its ASCII stays.
    for (unsigned char c : utf8) out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return out;
  }
  // iconv's name of the encoding.
  wxCSConv macRoman("MACINTOSH");
  for (wxString::const_iterator it = text.begin(); it != text.end(); ++it) {
    const wxUniChar c = *it;
    if (c.IsAscii()) {
      out.push_back(static_cast<char>(c.GetValue()));
      continue;
    }
    // Characters are converted one by one, so one that Mac Roman lacks costs a single '?' and its
    // neighbours survive.
    const wxCharBuffer bytes = macRoman.cWC2MB(wxString(c).wc_str());
    if (bytes.length() == 1) {
      out.push_back(bytes[0]);
    } else {
      out.push_back('?');
    }
  }
  return out;
}

PictRecorder::PictRecorder(PictEncoder& encoder, PictTextSource& text)
    : encoder_(encoder), text_(text) {}

void PictRecorder::SetPenSize(int size) { penSize_ = std::max(1, size); }

void PictRecorder::SetColour(int red, int green, int blue) {
  red_ = std::clamp(red, 0, 65535);
  green_ = std::clamp(green, 0, 65535);
  blue_ = std::clamp(blue, 0, 65535);
}

void PictRecorder::SetFont(const std::string& face, int pixelSize) {
  face_ = face.empty() ? kDefaultFace : face;
  fontSize_ = std::max(1, pixelSize);
  // The source gets the caller's values as they came, before the default face and the minimum size
  // are applied.
  text_.SetFont(face, pixelSize);
}

int PictRecorder::TextWidth(const std::string& text) { return text_.TextWidth(text); }

int PictRecorder::LineHeight() { return text_.LineHeight(); }

void PictRecorder::RecordPen() {
  if (penSize_ == recordedPenSize_) return;
  encoder_.PenSize(penSize_, penSize_);
  recordedPenSize_ = penSize_;
}

void PictRecorder::RecordColour() {
  if (red_ == recordedRed_ && green_ == recordedGreen_ && blue_ == recordedBlue_) return;
  encoder_.ForeColour(red_, green_, blue_);
  recordedRed_ = red_;
  recordedGreen_ = green_;
  recordedBlue_ = blue_;
}

void PictRecorder::RecordFont() {
  const std::string face = face_.empty() ? kDefaultFace : face_;
  auto found = fontNumbers_.find(face);
  if (found == fontNumbers_.end()) {
    // The map's size before the insertion gives the next number: the first face gets 1024, the
    // second 1025. The name is written once, ahead of the first TextFont that uses the number.
    const int number = kFirstFontNumber + static_cast<int>(fontNumbers_.size());
    found = fontNumbers_.emplace(face, number).first;
    encoder_.FontName(number, MacRomanText(face));
  }
  if (found->second != recordedFont_) {
    encoder_.TextFont(found->second);
    recordedFont_ = found->second;
  }
  if (fontSize_ != recordedSize_) {
    encoder_.TextSize(fontSize_);
    recordedSize_ = fontSize_;
  }
}

void PictRecorder::MoveTo(int x, int y) {
  penX_ = x;
  penY_ = y;
}

void PictRecorder::LineTo(int x, int y) {
  RecordPen();
  RecordColour();
  // The short form works only when the picture's pen already stands at the start point.
  // MoveTo(0,0), LineTo(10,0), LineTo(10,5) gives one Line, then one LineFrom.
  if (linePenKnown_ && linePenX_ == penX_ && linePenY_ == penY_) {
    encoder_.LineFrom(x, y);
  } else {
    encoder_.Line(penX_, penY_, x, y);
  }
  penX_ = linePenX_ = x;
  penY_ = linePenY_ = y;
  linePenKnown_ = true;
}

void PictRecorder::DrawText(const std::string& text) {
  RecordColour();
  RecordFont();
  encoder_.LongText(penX_, penY_, MacRomanText(text));
  // The text moves the picture's pen by the width its reader measures.
  linePenKnown_ = false;
  // Advancing the port's own pen lets a following DrawText continue after this text.
  penX_ += text_.TextWidth(text);
}

void PictRecorder::DrawRotatedText(const std::string& text, int x, int y, int width, int height,
                                   int pixelSize) {
  const MonoRaster raster = text_.TurnedText(text, width, height, pixelSize);
  if (raster.width < 1 || raster.height < 1) return;
  RecordColour();
  // Width and height change places because the text is turned. With width 40 and height 12 the box
  // is 16 across and 44 down, so the raster starts at x + 4, y + 14.
  const int boxAcross = std::max(1, height + 4);
  const int boxDown = std::max(1, width + 4);
  const int left = x + boxAcross / 4;
  const int top = y + boxDown / 3;
  encoder_.PackBitsRect(raster, PortRect{left, top, left + raster.width, top + raster.height},
                        kPictSrcOr);
}

// A painted oval needs the colour but no pen; a framed one needs both, and the erasing calls
// record neither.
void PictRecorder::PaintOval(const PortRect& rect) {
  RecordColour();
  encoder_.PaintOval(rect);
}

void PictRecorder::FrameOval(const PortRect& rect) {
  RecordPen();
  RecordColour();
  encoder_.FrameOval(rect);
}

void PictRecorder::EraseOval(const PortRect& rect) { encoder_.EraseOval(rect); }

void PictRecorder::EraseRect(const PortRect& rect) { encoder_.EraseRect(rect); }
