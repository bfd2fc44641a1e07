// What every import reader shares: the import type, the import options, the
// choice and opening of the import file, the data-set chooser, and a few
// line and matrix helpers.
#pragma once

#include "app/base/matrix.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "formats/structure_file_dialogs.h"

// Import type codes (ProgramState.FormatCode while an import runs).
enum ImportTypeCode : int32_t {
  kImportFreeForm = 0,
  kImportCcdcFdat = 1,
  kImportShelx = 2,
  kImportCif = 3,
  kImportDbws = 4,
  kImportLhpm = 5,
  kImportIcsdRetrieve = 6,
  kImportIcsdCansnd = 7,
  kImportIcsdOriginal = 8,
  kImportOrtep = 9,
  kImportXtlview = 10,
  kImportRietan = 11,
  kImportGsas = 12,
  kImportAmMineral = 13,
  kImportFullProf = 14,
  kImportPdb = 15,
  kImportQuilm = 16,
  kImportDormekMot = 17,
  kImportDormekDmk = 18,
  kImportIcsdFindit = 19,
  kImportKeywordAtoms = 20,
  kImportWien2k = 21,
  kImportZeolite = 22,
  kImportGaussianFchk = 23,
  kImportGaussianLog = 24,
  kImportAdf = 25,
  kImportNoEntry = 26,
};

// The stream of the file being imported: opened by ChooseImportFile (or the
// reader protocol), closed by the reader protocol when the reader is done.
extern std::FILE* ImportFile;

// Size of the buffer ReadDataLine fills.
constexpr int kDataLineSize = 128;

// ProgramState.FormatCode = code.
void SetImportType(int32_t code);

// Table name ("CIF") and default extension (".cif") of an import type; empty
// for codes without a table entry.
std::string ImportFormatName(int32_t code);
std::string ImportFormatExtension(int32_t code);

// The import options dialog: its members from the settings (a symmetry source
// above 1 is first set to 1), and the members stored back after OK. The
// extension goes into the table entry of the current import type with a
// point in front when it has none, cut to a point and three characters; an
// empty or blank entry keeps the extension the table had.
kx::ImportOptionsMembers ImportOptionsPresets();
void StoreImportOptions(const kx::ImportOptionsMembers& members);

// Runs the import options dialog "IMPGEN" for the current import type.
// 1 after OK (the options stored), 0 after Cancel or when the dialog cannot
// be created (nothing changed).
int32_t ShowImportOptionsDialog();

// The open-file dialog "Import <name> File" for the current import type.
// On a choice the path goes into ImportPath. ChooseImportFileName only
// chooses; ChooseImportFile also opens the file for reading and returns the
// stream (after "File open failed" it returns null). Null or false when the
// user cancelled.
bool ChooseImportFileName();
std::FILE* ChooseImportFile(const char* failureCaption = "Message");

// The path of the import file last chosen (ProgramState.DataSets.ImportPath).
std::string ImportPath();

// Opens the file of ImportPath for reading; "File open failed" (with the
// caption given) and null when it cannot be opened (or is no regular file).
std::FILE* OpenImportPath(const char* failureCaption = "Message");

// Name of data set `index` (1-based); empty outside 1..100.
std::string GetDataSetName(int32_t index);

// The lines of the data-set chooser: " %2d   %s" for 1..LastIndex.
std::vector<std::string> DataSetListLines();

// The data-set chooser "CIF_LIST" on the names collected: the chosen 1-based
// number, or 0 when the user cancelled or chose nothing.
int32_t SelectDataSet();

// Reads lines of ImportFile into `buffer` (kDataLineSize bytes) until one
// does not begin with '!' and holds a character other than a blank within
// its first 127 characters; 1 with that line in the buffer (its first 127
// characters, with a line feed when it is shorter; the rest of a longer line
// is passed over), 0 at the end of the file (or when no import file is open).
int32_t ReadDataLine(char* buffer);

