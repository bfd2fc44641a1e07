// A drawing port that records every call, with fixed metrics: each
// character is 6 units wide and a line 12 units high.
#pragma once

#include <string>
#include <vector>

#include "platform/drawing_port.h"

namespace kxtest {

struct PortPoint {
  int x;
  int y;
  bool operator==(const PortPoint& o) const { return x == o.x && y == o.y; }
};

struct PortCall {
  std::string op;        // "pen", "colour", "font", "move", "line", "text", "rotated", ...
  int a = 0, b = 0, c = 0, d = 0, e = 0;
  std::string text;
};

class RecordingPort : public DrawingPort {
 public:
  static constexpr int kCharWidth = 6;
  static constexpr int kLineHeight = 12;

  std::vector<PortCall> calls;

  void SetPenSize(int size) override { calls.push_back({"pen", size}); }
  void SetColour(int r, int g, int b) override { calls.push_back({"colour", r, g, b}); }
  void SetFont(const std::string& face, int pixelSize) override {
    calls.push_back({"font", pixelSize, 0, 0, 0, 0, face});
  }
  int TextWidth(const std::string& text) override { return kCharWidth * static_cast<int>(text.size()); }
  int LineHeight() override { return kLineHeight; }
  void MoveTo(int x, int y) override { calls.push_back({"move", x, y}); }
  void LineTo(int x, int y) override { calls.push_back({"line", x, y}); }
  void DrawText(const std::string& text) override { calls.push_back({"text", 0, 0, 0, 0, 0, text}); }
  void DrawRotatedText(const std::string& text, int x, int y, int w, int h, int size) override {
    calls.push_back({"rotated", x, y, w, h, size, text});
  }
  void PaintOval(const PortRect& r) override { calls.push_back({"paintoval", r.left, r.top, r.right, r.bottom}); }
  void FrameOval(const PortRect& r) override { calls.push_back({"frameoval", r.left, r.top, r.right, r.bottom}); }
  void EraseOval(const PortRect& r) override { calls.push_back({"eraseoval", r.left, r.top, r.right, r.bottom}); }
  void EraseRect(const PortRect& r) override { calls.push_back({"eraserect", r.left, r.top, r.right, r.bottom}); }

  // The polylines drawn: each move starts one, each line adds a point.
  std::vector<std::vector<PortPoint>> Polylines() const {
    std::vector<std::vector<PortPoint>> out;
    for (const PortCall& call : calls) {
      if (call.op == "move") {
        out.push_back({{call.a, call.b}});
      } else if (call.op == "line" && !out.empty()) {
        out.back().push_back({call.a, call.b});
      }
    }
    // A move without a line (the pen placed for a text) draws nothing.
    std::vector<std::vector<PortPoint>> drawn;
    for (auto& line : out) {
      if (line.size() > 1) drawn.push_back(line);
    }
    return drawn;
  }

  std::vector<PortCall> Calls(const std::string& op) const {
    std::vector<PortCall> out;
    for (const PortCall& call : calls) {
      if (call.op == op) out.push_back(call);
    }
    return out;
  }
};

}  // namespace kxtest
