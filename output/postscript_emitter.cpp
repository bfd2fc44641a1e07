/*
 * Produces PostScript line by line, into an open file or onto a string. Formatted and fixed lines
 * pass through PostScriptLine, and the argument-less EmitPostScriptLine is the one place that
 * writes them out. The prolog defines the one-letter procedures that the short emitters call, so
 * it has to come before them in the output. Colours and greys are worked out from the settings,
 * and the page set-up also stores the page colour back into them.
 */
#include "output/postscript_emitter.h"

#include <cmath>
#include <cstdarg>

#include "app/base/colour.h"

namespace {

enum { kTransferLinear = 0, kTransferCustom = 1 };

// Eleven entries bound ten segments, for the greys 0.0, 0.1 and so on to 1.0.
constexpr int kTransferEntries = 11;

// The prolog lines before the corner lines of "blab" (1-32), the line
// between them and "lab" (37-38), and the lines that depend on the
// orientation (33-36 and 39).
const char* const kPrologHead[] = {
    "/qmdict 20 dict def",
    "qmdict /mtrx matrix put",
    "qmdict begin",
    "/mtrx2 [ 0 0 0 0 0 0 ] def",
    "/e {",
    "/psmat mtrx currentmatrix def",
    "5 index 5 index translate",
    "mtrx2 0 5 index neg put",
    "mtrx2 1 4 index put",
    "mtrx2 2 4 index neg put",
    "mtrx2 3 5 index neg put",
    "mtrx2 4 0 put",
    "mtrx2 5 0 put",
    "mtrx2 concat",
    "7 index 7 index scale",
    "0 0 1 4 index 4 index arc ",
    "8 { pop } repeat",
    "psmat setmatrix } bind def",
    "/g {setgray} bind def",
    "/m {moveto} bind def",
    "/l {lineto} bind def",
    "/n {newpath} bind def",
    "/c {closepath} bind def",
    "/r {grestore} bind def",
    "/v {gsave} bind def",
    "/s {stroke} bind def",
    "/d {setdash} bind def",
    "/w {setlinewidth} bind def",
    "/f {fill} bind def",
    "/a {arc} bind def",
    "/q {setrgbcolor} bind def",
    "/blab {2 index stringwidth pop 2 div newpath",
};

// These lines run inside "blab" with half height, text, y, x and half text width on the stack, the
// last on top. They trace the box x ± half width, y ± half height; the five pops that follow clear
// exactly these values.
const char* const kPortraitCorners[] = {
    "1 index 1 index add 3 index 6 index sub m",
    "1 index 1 index sub 3 index 6 index sub l",
    "1 index 1 index sub 3 index 6 index add l",
    "1 index 1 index add 3 index 6 index add l",
};

// In landscape the two coordinates are taken the other way round: the first is x and gets the half
// height, the second is y and gets the half width.
const char* const kLandscapeCorners[] = {
    "2 index 5 index add 2 index 2 index sub m",
    "2 index 5 index sub 2 index 2 index sub l",
    "2 index 5 index sub 2 index 2 index add l",
    "2 index 5 index add 2 index 2 index add l",
};

const char* const kPrologMiddle[] = {
    "closepath fill pop pop pop pop pop} bind def",
    "/lab {2 index stringwidth pop 2 div",
};

// The page's y axis points down, which would mirror the letters, so the axis is flipped for `show`
// and flipped back after it. The landscape version undoes its rotation in the same way.
const char kPortraitLabel[] = "sub exch moveto 1 -1 scale show 1 -1 scale} bind def";
const char kLandscapeLabel[] =
    "sub moveto 1 -1 scale -90 rotate show 90 rotate 1 -1 scale} bind def";

// The first pass uses a copy because vsnprintf uses up its argument list, and `args` is still
// needed if the text does not fit. A text of 200 characters gets a second pass into 201 bytes, the
// extra one for the terminator. A formatting error gives an empty string.
std::string FormatV(const char* format, va_list args) {
  va_list copy;
  va_copy(copy, args);
  char small[160];
  const int length = std::vsnprintf(small, sizeof small, format, copy);
  va_end(copy);
  if (length < 0) return std::string();
  if (static_cast<size_t>(length) < sizeof small) return std::string(small, length);
  std::string text(static_cast<size_t>(length) + 1, '\0');
  std::vsnprintf(&text[0], text.size(), format, args);
  text.resize(static_cast<size_t>(length));
  return text;
}

// Values are written in single precision.
double Single(double value) { return static_cast<float>(value); }

}  // namespace

PostScriptEmitter::PostScriptEmitter(std::FILE* file, GraphicsOutputSettings& settings)
    : file_(file), settings_(settings) {}

PostScriptEmitter::PostScriptEmitter(std::string* text, GraphicsOutputSettings& settings)
    : text_(text), settings_(settings) {}

// Each constructor sets one target and leaves the other null, which decides the branch here.
void PostScriptEmitter::EmitPostScriptLine() {
  if (file_) {
    std::fwrite(PostScriptLine.data(), 1, PostScriptLine.size(), file_);
    std::fputc('\n', file_);
  } else if (text_) {
    *text_ += PostScriptLine;
    *text_ += '\n';
  }
}

void PostScriptEmitter::EmitPostScriptLine(const std::string& line) {
  PostScriptLine = line;
  EmitPostScriptLine();
}

void PostScriptEmitter::ComposeLine(const char* format, ...) {
  va_list args;
  va_start(args, format);
  // The new text is complete before it replaces the old, so PostScriptLine itself may be among the
  // arguments.
  PostScriptLine = FormatV(format, args);
  va_end(args);
}

// This overwrites PostScriptLine, so a line made with ComposeLine must be written before any
// formatted emitter is called.
void PostScriptEmitter::Emit(const char* format, ...) {
  va_list args;
  va_start(args, format);
  PostScriptLine = FormatV(format, args);
  va_end(args);
  EmitPostScriptLine();
}

// Five is a minimum width: 12 and 340 give "   12   340 m", and longer numbers simply widen the
// line.
void PostScriptEmitter::EmitMoveTo(int x, int y) { Emit("%5d %5d m", x, y); }
void PostScriptEmitter::EmitLineTo(int x, int y) { Emit("%5d %5d l", x, y); }
void PostScriptEmitter::EmitNewPath() { EmitPostScriptLine("n"); }
void PostScriptEmitter::EmitClosePath() { EmitPostScriptLine("c"); }
void PostScriptEmitter::EmitStroke() { EmitPostScriptLine("s"); }
void PostScriptEmitter::EmitFill() { EmitPostScriptLine("f"); }

void PostScriptEmitter::EmitSetLineWidth(double widthInDots) {
  Emit("%5.1f w", Single(widthInDots));
}

void PostScriptEmitter::EmitSetGray(double grey) {
  Emit("%5.3f g", Single(TransferGrey(settings_, grey)));
}

void PostScriptEmitter::EmitSetRgbColor() {
  // The format has no blanks between the numbers. A component from 0 to 1 fills five of its six
  // places, and the blank left over separates it from its neighbour.
  Emit("%6.3f%6.3f%6.3f q", Single(PostScriptColour[0]), Single(PostScriptColour[1]),
       Single(PostScriptColour[2]));
}

// With a factor of 0.5, a page byte of 128 becomes about 0.251 in PostScriptColour, or 64 in the
// packed colour.
void PostScriptEmitter::ScalePageColour(bool toColour, double factor, int* packed) {
  const int32_t page = settings_.PostScriptPageColour;
  int bytes[3];
  for (int i = 0; i < 3; ++i) bytes[i] = ColourComponent(page, i);
  if (toColour) {
    for (int i = 0; i < 3; ++i) PostScriptColour[i] = bytes[i] * factor / 255.0;
    return;
  }
  if (!packed) return;
  int scaled[3];
  for (int i = 0; i < 3; ++i) scaled[i] = static_cast<int>(std::lround(bytes[i] * factor));
  *packed = PackColour(scaled[0], scaled[1], scaled[2]);
}

void PostScriptEmitter::WritePostScriptProlog() {
  const bool portrait = settings_.EpsPortrait != 0;
  // The pieces must stay in this order: the head ends inside the body of "blab", the corners
  // continue it, and the middle part closes it and opens "lab", which the last line completes.
  for (const char* line : kPrologHead) EmitPostScriptLine(line);
  for (const char* line : portrait ? kPortraitCorners : kLandscapeCorners) EmitPostScriptLine(line);
  for (const char* line : kPrologMiddle) EmitPostScriptLine(line);
  EmitPostScriptLine(portrait ? kPortraitLabel : kLandscapeLabel);
}

// Height comes before width in the parameters.
void PostScriptEmitter::SetupPostScriptPage(double height, double width) {
  EmitPostScriptLine("1 setlinecap 1 setlinejoin");
  const int w = static_cast<int>(std::lround(width));
  const int h = static_cast<int>(std::lround(height));
  EmitNewPath();
  EmitMoveTo(0, 0);
  EmitLineTo(w, 0);
  EmitLineTo(w, h);
  EmitLineTo(0, h);
  EmitLineTo(0, 0);
  EmitPostScriptLine("clip");
  // `clip` leaves the path in place, so a new one is started to keep the outline out of later
  // drawing.
  EmitNewPath();
  if (settings_.EpsBlackAndWhite == 0 && settings_.EpsBackground) {
    EmitNewPath();
    // `clippath` makes the clip region the current path, so the fill covers exactly the picture.
    // PostScriptColour remains white afterwards.
    EmitPostScriptLine(" clippath");
    // The page behind a colour picture is white.
    settings_.PostScriptPageColour = PackColour(255, 255, 255);
    ScalePageColour(true, 1.0, nullptr);
    EmitSetRgbColor();
    EmitFill();
  }
}

double TransferGrey(const GraphicsOutputSettings& settings, double grey) {
  if (settings.PostScriptTransferMode != kTransferCustom) return grey;
  const double* table = settings.PostScriptTransfer;
  // The segment [ (i-1)/10, i/10 ] that holds the grey; a grey above 1 is
  // extrapolated from the last one, a grey below 0 from the first.
  int i = 1;
  while (i < kTransferEntries - 1 && i / 10.0 < grey) ++i;
  // For grey 0.25 the loop stops at i = 3, so the result lies halfway between table[2] and
  // table[3].
  const double lo = table[i - 1];
  const double hi = table[i];
  const double x0 = (i - 1) / 10.0;
  return lo + (grey - x0) * (hi - lo) / 0.1;
}

std::string EscapePostScriptText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // A plain char may be signed, and bytes above 127 would then be negative and miss the test
    // below.
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '(' || c == ')' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u > 126) {
      // Room for the backslash, three octal digits and the terminator; byte 233 becomes \351.
      char octal[5];
      std::snprintf(octal, sizeof octal, "\\%03o", u);
      out += octal;
    } else {
      out += c;
    }
  }
  return out;
}
