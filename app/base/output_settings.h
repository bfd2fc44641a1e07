// Output settings of the pattern pictures and printing: units, devices,
// printing, EPS, PostScript, PICT and PNG, kept by the settings archive.
#pragma once

#include <cstdint>

// Output settings of the pattern pictures and printing, and the output
// state that an output path sets before it asks the pattern drawing to draw.
// Lengths are in inches, resolutions in dots per inch. The settings-archive
// line that keeps a field is noted beside it; fields without one start each
// run afresh.
constexpr int kMaxPrinterResolutions = 20;

struct GraphicsOutputSettings {
  // Output state: set by an output path, read by the pattern drawing.
  int32_t OutputDevice;       // 0 screen, 1 printer, 2 PostScript
  int32_t OutputPath;         // 0 screen, 1 printer page, 2 PostScript stream,
                              // 3 pen plotter, 4 raster bands, 5 PICT picture
  int32_t PictureKind;        // 1 powder, 2 precession; others draw nothing (25)
  double DrawingResolution;   // handed to the pattern drawing (96 if 0)
  double OutputResolution;    // of the output being written (300 if 0)
  int32_t MonochromeDrawing;  // 1 black and white
  uint8_t OutputInProgress;   // 1 while a picture is printed or written as PNG
  int32_t OutputPortrait;     // orientation of the last output (25)
  int32_t LastOutputDevice;   // 1 once a picture page was printed (25)
  // Working fields of the PICT and raster writers.
  int32_t OutputInts[2];
  double OutputScale;
  double BandScale[2];

  // Shared by the output dialogs.
  int32_t OutputUnits;        // 1 dots, 2 inches, 3 centimetres (09)
  double CentimetresPerInch;  // 2.54
  int32_t MaximumMemoryKB;    // bitmap bands; 0 or less: 80 % of free memory (25)
  int32_t PatternSeries;      // "Fine" 0, "Coarse" 32
  double LengthUnitFactor;    // user length unit of the PostScript settings: 1.0 inches
  int32_t LengthUnitIndex;    // into LengthUnitNames
  char LengthUnitNames[2][4]; // "in.", "cm."
  char LengthUnitLabel[5];    // (22)
  double PlotterUnitsPerInch; // 250 if 0

  // Pen plotter: not kept; all start at 0 or empty.
  double PlotterSizeAcross;       // frame, inches
  double PlotterSizeDown;
  double PlotterOffsetAcross;
  double PlotterOffsetDown;
  int32_t PlotterDestination;     // 0 plotter, 1 file
  int32_t PlotterOrientation;     // 0 portrait, 1 landscape
  int32_t PlotterArea;            // 0 full page, 1 frame
  char PlotterName[21];           // "None" when no plotter is chosen
  int32_t PlotterKind;            // 0 HPGL, 1 Apple 410, 2 Comrex, 3 other, 4 none
  int32_t PlotterType;            // 0 no plotter, 1 single-pen, 2 multiple-pen
  double PlotterCentreX;          // half the plotter's maximum x, plotter units
  double PlotterCentreY;
  double PlotterFinishX;          // pen position at the end of a plot
  double PlotterFinishY;
  double PlotterBorder;           // blank border, as typed
  int32_t PlotterPenNumber;       // pen of the single-pen mode
  int32_t PlotterSpeed;
  int32_t PlotterPenChangeMode;   // 0 single pen, 1 manually, 2 automatically
  char PlotterMovePenUp[7];       // command strings
  char PlotterMovePenDown[7];
  char PlotterRaisePen[7];
  char PlotterPenSpeed[7];
  char PlotterChangePen[7];
  char PlotterStartPlot[13];
  char PlotterEndPlot[13];
  char PlotterTerminator[8];      // at most 2 characters

  // Printing.
  int32_t PrinterResolutionCount;  // 0..kMaxPrinterResolutions
  int32_t PrinterResolutionX[kMaxPrinterResolutions];
  int32_t PrinterResolutionY[kMaxPrinterResolutions];
  int32_t PrinterResolutionChoice;
  int32_t ShowPrintDialog;    // (09)
  int32_t PrintArea;          // 0 full page, 1 frame (09)
  double FrameSizeAcross;     // (10)
  double FrameSizeDown;       // (10)
  double FrameOffsetDown;     // (10)
  double FrameOffsetAcross;   // not kept
  int32_t PrintInColour;      // (09)
  int32_t PrintBackground;
  int32_t DirectPostScriptPrint;  // (25)
  int32_t BitmapPrint;            // (25)

  // PICT.
  int32_t PictDestination;    // 0 file, 1 clipboard
  int32_t PictBlackAndWhite;
  int32_t PictBackground;
  int32_t PictImageType;      // 0 metafile, 1 bitmap (25)
  double PictResolution;      // (27)
  double PictSizeAcross;      // (28)
  double PictSizeDown;        // (28)
  int32_t PictColourDepth;    // 0 16-bit, 1 32-bit (26)
  int32_t PictUnitsCode;

  // PNG.
  int32_t RasterBitsPerPixel; // 1, 8, 16 or 24 (25)
  double RasterResolution;    // (27)
  double RasterSizeAcross;    // (27)
  double RasterSizeDown;      // (27)
  int32_t RasterCompress;     // (25)
  int32_t RasterFormat;       // (25)
  int32_t RasterGreyColour;   // packed colour
  int32_t ScreenDepth;        // bits per pixel of the main screen

  // PostScript and EPS.
  double PostScriptResolution;    // (27)
  double EpsSizeAcross;           // (28)
  double EpsSizeDown;             // (28)
  double EpsOffsetAcross;         // (28)
  double EpsOffsetDown;           // (28)
  int32_t EpsBlackAndWhite;       // (26)
  int32_t EpsScreenPreview;       // (26)
  int32_t EpsDestination;         // 0 printer, 1 file (26)
  int32_t EpsArea;                // 0 full page, 1 frame (26)
  int32_t EpsPortrait;            // 1 portrait, 0 landscape (26)
  int32_t EpsBackground;
  int32_t EpsPreviewColour;       // 0 screen, 1 b/w (26)
  int32_t EpsPreviewWanted;
  double PostScriptPageWidth;     // (27)
  double PostScriptPageHeight;    // (27)
  double PostScriptMarginAcross;  // (27)
  double PostScriptMarginDown;    // (28)
  double EpsPrintableWidth;
  double EpsPrintableHeight;
  double PostScriptTransfer[11];  // entry k: grey written for the nominal grey k/10
  int32_t PostScriptTransferMode; // 0 linear, 1 custom
  int32_t PostScriptPageColour;   // packed colour of the page background

  // The PostScript font of the pattern pictures.
  char PostScriptFontName[64];    // (23)
  double PostScriptFontScale;
};

extern GraphicsOutputSettings OutputSettings;
