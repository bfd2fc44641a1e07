// PostScript written one line at a time.
//
// Every PostScript text of the program (EPS files, pattern drawings in
// PostScript mode) goes through one emitter: the line being composed, the
// current colour, the line writer, the one-line emitters of the prolog's
// procedures, the prolog itself and the page set-up. An emitter writes to an
// open FILE* or appends to a string. Lines are whole: the line buffer grows,
// so a long composed line is written as it is, never cut.
//
// Coordinates are integer device dots in the system the EPS writer sets up
// with its scale and translate lines: the origin at the top-left corner of
// the picture, y growing downwards.
#pragma once

#include <cstdio>
#include <string>

#include "app/base/output_settings.h"

// Number of lines of the prolog.
constexpr int kPostScriptPrologLines = 39;

class PostScriptEmitter {
 public:
  // The settings give the transfer function, the orientation, the colour and
  // background choice and the page colour.
  PostScriptEmitter(std::FILE* file, GraphicsOutputSettings& settings);
  PostScriptEmitter(std::string* text, GraphicsOutputSettings& settings);

  // The line being composed, without line end. Drawing code may compose
  // its own lines here (ComposeLine) and write them with EmitPostScriptLine.
  std::string PostScriptLine;
  // The current red, green and blue, each 0.0 to 1.0 (EmitSetRgbColor).
  double PostScriptColour[3] = {0.0, 0.0, 0.0};

  // Writes PostScriptLine and a line feed. Write errors are not checked: a
  // failed stream is found when the writer closes it.
  void EmitPostScriptLine();
  // Sets PostScriptLine to `line` and writes it.
  void EmitPostScriptLine(const std::string& line);
  // Formats PostScriptLine printf-style, whatever its length.
  void ComposeLine(const char* format, ...) __attribute__((format(printf, 2, 3)));

  void EmitMoveTo(int x, int y);   // "%5d %5d m"
  void EmitLineTo(int x, int y);   // "%5d %5d l"
  void EmitNewPath();              // "n"
  void EmitClosePath();            // "c"
  void EmitStroke();               // "s"
  void EmitFill();                 // "f"
  void EmitSetLineWidth(double widthInDots);  // "%5.1f w"
  // "%5.3f g" of the grey (0 black, 1 white) after the transfer function.
  void EmitSetGray(double grey);
  // "%6.3f%6.3f%6.3f q" of PostScriptColour.
  void EmitSetRgbColor();

  // The colour of the page background. With `toColour` set, PostScriptColour
  // becomes each byte of PostScriptPageColour times `factor` / 255; otherwise
  // `packed` receives the packed colour of the bytes times `factor`, rounded
  // half away from zero.
  void ScalePageColour(bool toColour, double factor, int* packed);

  // The 39 lines that define the dictionary qmdict and its procedures, for
  // the orientation of EpsPortrait. The dictionary stays open; the trailer
  // "end showpage" closes it.
  void WritePostScriptProlog();

  // Clips the page to the picture of `width` by `height` dots (each rounded
  // half away from zero) and, with colour output and the background option,
  // fills it with the page colour, white.
  void SetupPostScriptPage(double height, double width);

 private:
  void Emit(const char* format, ...) __attribute__((format(printf, 2, 3)));

  std::FILE* file_ = nullptr;
  std::string* text_ = nullptr;
  GraphicsOutputSettings& settings_;
};

// The grey written for the nominal `grey`: unchanged in Linear mode, mapped
// piecewise linearly through PostScriptTransfer in Custom mode.
double TransferGrey(const GraphicsOutputSettings& settings, double grey);

// `text` made fit to stand between "(" and ")": ( ) and \ get a backslash,
// bytes above 126 are written as \ooo.
std::string EscapePostScriptText(const std::string& text);
