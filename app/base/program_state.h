// The application-level state: one record for the whole process.
//
// This is the plain-data part that headless code (readers, writers, the
// settings) uses. The library objects of the application (recent-file
// history, fonts, cursors) live beside it in the GUI library.
#pragma once

#include <cstdint>
#include <string>

#include "app/base/font_record.h"

// Number of the program's import formats offered in the start window's
// import list (the format table holds them), and the room the list has.
constexpr int kImportMenuEntries = 22;
constexpr int kImportMenuCapacity = 40;

// Entries of ProgramState.ProductIdentity.
enum ProductIdentityIndex {
  kProductName = 0,       // "KELVRIX"
  kHelpArchiveName = 1,
  kHelpBookFileName = 2,  // the help book in <ProgramFolder>/html/
  kDataExtension = 3,     // ".KXO"
  kListingExtension = 4,  // ".KXD"
  kVersionText = 5,       // begins with the product name
  kGenericName = 6,
  kDateText = 7,
};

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
};

constexpr int kMaxDataSets = 100;
constexpr int kDataSetNameSize = 32;
// Room in the import-format names and extensions for codes 0 to
// kImportCodeCapacity - 1 (the format table gives the program's, 0 to 25).
constexpr int kImportCodeCapacity = 40;

// The data sets (blocks, phases, entries) of one import file and the import
// options.
struct DataSetTable {
  int32_t LastIndex;
  int32_t SymmetrySource;
  int32_t AtomTypeSource;
  char ImportPath[256];
  char Names[kMaxDataSets + 1][kDataSetNameSize];  // entries 1..kMaxDataSets
};

struct MathConstantsRecord {
  double PositionTolerance;   // 0.0005
  double DegToRad;            // 3.1415927 / 180
};

struct ProgramStateRecord {
  MathConstantsRecord MathConstants;
  double CellCosines[3];      // cos alpha, beta, gamma of the cell last measured
  FontRecord TextFontSettings;
  double ScanReals[12];
  std::string DialogPath;
  std::string ImportPanelLabel;
  char DataFilePath[256];
  char ProgramFolder[256];
  char DataFolder[256];
  char DataFileName[1024];
  char ImportFormatNames[kImportCodeCapacity][16];
  char ImportFormatExtensions[kImportCodeCapacity][5];
  uint8_t ModifiedFlag;
  int32_t StartWindowRect[5];
  int32_t MainWindowRect[5];
  int32_t TextWindowRect[5];
  int32_t PaperId;
  int32_t DialogBorder;
  int32_t BeepEnabled;
  double PrintMargins[4];     // right, left, top, bottom, inches
  std::string ProductIdentity[8];
  int32_t ImportMenuPosition;
  int32_t FormatCode;
  DataSetTable DataSets;
  GraphicsOutputSettings Output;
  std::string ImportMenuNames[kImportMenuCapacity];
  int32_t ImportMenuCount;
  int32_t ImportMenuCodes[kImportMenuCapacity];
  int32_t ControlSize[2][2];
  int32_t ControlHeight;
  int32_t ListFontSize;
  char CreatorCode[5];
};

extern ProgramStateRecord ProgramState;
