// The application-level state: one record for the whole process.
//
// This is the plain-data part that headless code (readers, writers, the
// settings) uses. The library objects of the application (recent-file
// history, fonts, cursors) live beside it in the GUI library.
#pragma once

#include <cstdint>
#include <string>

#include "app/base/font_record.h"

// Number of import formats offered in the start window's import list.
constexpr int kImportMenuEntries = 22;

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
constexpr int kImportTypeCount = 26;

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
  char ImportFormatNames[kImportTypeCount + 1][16];
  char ImportFormatExtensions[kImportTypeCount + 1][5];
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
  std::string ImportMenuNames[24];
  int32_t ImportMenuCount;
  int32_t ImportMenuCodes[22];
  int32_t ControlSize[2][2];
  int32_t ControlHeight;
  int32_t ListFontSize;
  char CreatorCode[5];
};

extern ProgramStateRecord ProgramState;
