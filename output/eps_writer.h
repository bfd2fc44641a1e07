// Encapsulated PostScript of the pattern pictures.
//
// The writer lays out the file (version line, the comment lines with the
// bounding box, the prolog, the scale and translate that make user units
// the dots of PostScriptResolution with the origin at the picture's top-left
// corner and y downwards, the page set-up, the picture, the trailer) and
// sends it to a file of the user's choice or to the printer. The picture
// itself comes from the pattern windows as a drawer: this layer knows no
// pattern.
#pragma once

#include <functional>
#include <string>

#include "app/base/output_settings.h"

class PostScriptEmitter;

// Picture kinds of the pattern windows.
enum EpsPictureKind { kEpsPowderPicture = 1, kEpsPrecessionPicture = 2 };

// EpsDestination codes.
enum EpsDestinationCode { kEpsToPrinter = 0, kEpsToFile = 1 };

// Draws picture `kind` of `width` by `height` dots into `emitter`; kinds it
// does not know draw nothing.
using EpsPictureDrawer =
    std::function<void(PostScriptEmitter& emitter, int kind, int width, int height)>;

// The picture rectangle in dots of PostScriptResolution.
struct EpsRectangle {
  double x = 0.0;
  double y = 0.0;
  double w = 0.0;
  double h = 0.0;
};

// The rectangle of the output type and orientation stored in `o`: the frame
// (turned for landscape) or the printable page. A full page first stores the
// printable size (page less both margins) into EpsPrintableWidth/Height.
EpsRectangle EpsPictureRectangle(GraphicsOutputSettings& o);

// The "%%BoundingBox:" values in points for `r` on the page of `o`.
struct EpsBoundingBox {
  long llx, lly, urx, ury;
};
EpsBoundingBox EpsBoundingBoxOf(const GraphicsOutputSettings& o, const EpsRectangle& r);

// Replaces a resolution below 30 by 300 and a page side below 1 inch by
// 8.5 or 11 inches.
void GuardEpsPage(GraphicsOutputSettings& o);

// Writes the whole file into `ps`: with `comments` the four "%%" comment
// lines of a file follow the version line (the printed file has none).
void WriteEpsText(PostScriptEmitter& ps, GraphicsOutputSettings& o, const EpsRectangle& r,
                  int kind, bool comments, const EpsPictureDrawer& draw);

// The page set-up for a picture of w by h dots, then the picture.
void DrawPostScriptPicture(PostScriptEmitter& ps, int kind, double x, double y, double w,
                           double h, const EpsPictureDrawer& draw);

// Writes the EPS file of picture `kind` in rectangle (x, y, w, h) to the
// destination of OutputSettings.EpsDestination, with the user's messages
// for what goes wrong. True when the file was written whole (and, for the
// printer, handed to the print service).
bool WriteVectorEps(double x, double y, double w, double h, int kind, const EpsPictureDrawer& draw);

// Sends the PostScript file at `path` to a printer; the file may go once
// the call returns. Returns the print service's status (0 also when nothing
// was printed).
using PostScriptFilePrinter =
    std::function<int(const std::string& path, const std::string& mimeType)>;

// The printer in use; an empty one restores the one of a program without a
// print service, which notes on the standard output that the printer takes
// no PostScript. The GUI program installs GTK's (output/gui/eps_printer.h).
void SetPostScriptFilePrinter(PostScriptFilePrinter printer);
int PrintPostScriptFile(const std::string& path, const std::string& mimeType);

// The note on the standard output that a printer does not take `mimeType`.
void NoteMimeTypeNotSupported(const std::string& mimeType);

// The MIME type of the printed file.
constexpr char kPostScriptMimeType[] = "application/postscript";

// The name of the printed temporary file inside its private folder.
constexpr char kEpsPrintFileName[] = "xtemp$$$.eps";
