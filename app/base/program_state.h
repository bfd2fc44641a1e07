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
  // 1: the data file path names a document that was never written (New, or
  // New to Old after saving the old file): Save asks for a name first.
  // 2: the path was derived from an import file and not written yet: Save
  // asks (as Save As) before it replaces a file of that name. 0 otherwise.
  uint8_t DataFileNeverSaved;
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
  std::string ImportMenuNames[kImportMenuCapacity];
  int32_t ImportMenuCount;
  int32_t ImportMenuCodes[kImportMenuCapacity];
  int32_t ControlSize[2][2];
  int32_t ControlHeight;
  int32_t ListFontSize;
  char CreatorCode[5];
};

extern ProgramStateRecord ProgramState;

// The program's degrees-to-radians factor (3.1415927 / 180 while the
// constants are not set). A right or hexagonal angle the program sets itself
// is 90 or 120 times it, so that it shows as 90.000000 and 120.000000.
double DegToRadFactor();
