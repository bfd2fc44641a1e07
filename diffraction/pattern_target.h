// What the two pattern drawings share: where a drawing goes (the drawing
// port, or PostScript with the landscape turn), the rounding of device
// coordinates and the text helpers.
#pragma once

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "output/postscript_emitter.h"
#include "platform/drawing_port.h"

namespace pattern {

// Rounded half away from zero, and held inside what an int can take so
// that a far-off point stays a number.
inline int Rnd(double v) {
  if (!(v == v)) return 0;
  v = std::clamp(v, -1.0e9, 1.0e9);
  return static_cast<int>(v >= 0.0 ? v + 0.5 : v - 0.5);
}

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

template <size_t N>
std::string FieldText(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

// PostScript mode, on the PostScript stream or print-stream PostScript only.
bool PostScriptMode(int postscript, const PostScriptEmitter* emitter);

struct Target {
  DrawingPort* port;
  PostScriptEmitter* ps;
  bool rotated;   // landscape PostScript: (x, y) written as (H - y, x)
  int H;

  int X(int x, int y) const { return rotated ? H - y : x; }
  int Y(int x, int y) const { return rotated ? x : y; }

  void Move(int x, int y) {
    if (ps) {
      ps->EmitMoveTo(X(x, y), Y(x, y));
    } else {
      port->MoveTo(x, y);
    }
  }
  void Line(int x, int y) {
    if (ps) {
      ps->EmitLineTo(X(x, y), Y(x, y));
    } else {
      port->LineTo(x, y);
    }
  }
  // One stroked segment.
  void Segment(int x1, int y1, int x2, int y2) {
    Move(x1, y1);
    Line(x2, y2);
    if (ps) ps->EmitStroke();
  }
  // The full-circle arc "%5d %5d %5d %8.3f %8.3f a" about (x, y).
  void Arc(int x, int y, int radius) {
    ps->ComposeLine("%5d %5d %5d %8.3f %8.3f a", X(x, y), Y(x, y), radius, 0.0, 360.0);
    ps->EmitPostScriptLine();
  }
  // "... (text) show ..." at the pen, in the form of the orientation: the
  // text escaped and the line written whole.
  struct ShowForm {
    const char* before;
    const char* after;
  };
  void Show(ShowForm upright, ShowForm turned, const std::string& text) {
    const ShowForm& form = rotated ? turned : upright;
    ps->EmitPostScriptLine(form.before + EscapePostScriptText(text) + form.after);
  }
  // One of the three text lines at the top, at (x, y).
  void TextLine(int x, int y, const std::string& text) {
    Move(x, y);
    if (ps) {
      Show({"1 -1 scale (", ") show 1 -1 scale "},
           {"1 -1 scale -90 rotate (", ") show 90 rotate 1 -1 scale "}, text);
    } else {
      port->DrawText(text);
    }
  }
};

}  // namespace pattern
