// Output settings of the pattern pictures and printing: units, devices,
// printing, EPS, PostScript, PICT and PNG, kept by the settings archive.
#pragma once

#include <cstdint>

// Output settings of the pattern pictures and printing.
struct GraphicsOutputSettings {
  // units
  double CmPerInch;
  char OutputUnitNames[2][4];
  int32_t OutputUnitIndex;
  double OutputUnitFactor;
  char OutputUnitLabel[5];
  int32_t DialogUnits;        // 1 dots, 2 inches, 3 centimetres
  // general
  int32_t MaxMemoryKb;
  int32_t PictureKind;        // 1 powder, 2 precession
  int32_t OutputDevice;
  int32_t OutputPortrait;
  double PrinterResolution[2];
  double ScreenResolution;
  double PlotterUnitsPerInch;
  // printing
  int32_t PrintOutputType;    // 0 full page, 1 frame
  int32_t ShowPrintDialog;
  int32_t PrintColour;
  double PrintFrameSize[2];
  double PrintFrameOffset[2];
  int32_t PrintDirectPostScript;
  int32_t PrintBitmap;
  // EPS
  int32_t EpsBlackAndWhite;
  int32_t EpsPortrait;
  int32_t EpsDestination;     // 0 printer, 1 file
  int32_t EpsScreenPreview;
  int32_t EpsOutputType;
  double EpsFrameSize[2];
  double EpsFrameOffset[2];
  // PostScript
  double PostScriptDotsPerInch;
  double PostScriptPageSize[2];
  double PostScriptMargins[2];
  int32_t PostScriptScreen;
  double TransferTable[11];
  // PICT
  int32_t PictImageType;      // 0 metafile, 1 bitmap
  int32_t PictColourDepth;
  double PictDotsPerInch;
  double PictFrameSize[2];
  int32_t PictUnitsCode;
  // PNG
  int32_t RasterBits;         // 1, 8, 16 or 24
  int32_t RasterCompress;
  int32_t RasterFileKind;
  double RasterFrameSize[2];
  double RasterDotsPerInch;
  int32_t RasterGreyColour;
  // working values saved and restored around a file dialog
  int32_t OutputStateFlag;
  int32_t CurrentOutputDevice;
  int32_t PostScriptOutputMode;
  int32_t OutputInts[2];
  double WorkScreenResolution;
  double OutputScale;
  double BandScale[2];
  // the PostScript font of the pattern pictures
  char PostScriptFontName[64];
  double PostScriptFontScale;
};

extern GraphicsOutputSettings OutputSettings;
