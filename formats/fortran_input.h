// Reading fixed-column card files the way their Fortran programs read them:
// one input unit, a parser of FORMAT texts such as
// "(A4,1X,I4,1X,A4,2X,5F8.0)" and conversions that take the next item's
// columns of the current record as a text, an integer or a real (implied
// decimal points included).
//
// The unit is one global. A reader attaches it to the stream that the
// reader protocol opened, reads a line with ReadFortranRecord (or sets one
// it holds with SetFortranRecord), converts the fields in order, and after
// each call tests FortranUnitStatus() > 0 and the stream's error flag.
//
// Where Fortran pads a short record with blanks, this input does not: the
// line-end character stays in the record, so I4 on "  1" at the end of a
// line reads 1 (on "  1 " it reads 10). Blanks inside an integer field read
// as zeros; blanks inside a real field end the number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "app/base/scan.h"

// Item kinds of a parsed FORMAT.
enum FortranItemKind : int32_t {
  kFortranUnknown = -1,
  kFortranSkip = 0,      // X
  kFortranText = 1,      // A
  kFortranInteger = 2,   // I
  kFortranReal = 3,      // F, G
  kFortranExponent = 4,  // E (converted like F)
};

// Outcome of the unit's last operation (FortranUnitStatus).
enum FortranStatusCode : int32_t {
  kFortranOpenFailed = -1,
  kFortranOk = 0,
  kFortranEndOfFile = 1,
  kFortranWrongKind = 2,
  kFortranBadFormat = 4,   // unknown character, or a limit of the item lists passed
  kFortranNoItem = 5,      // no item in the FORMAT, or a real field shorter than its decimals
};

constexpr int kFortranLevels = 4;            // parenthesis levels, the outer pair included
constexpr int kFortranItemsPerLevel = 128;   // items of one level after expansion
constexpr int kFortranRecordSize = 128;      // 127 characters and a terminator
constexpr int kFortranFormatLength = 128;    // characters of a FORMAT text scanned

struct FortranItem {
  int32_t Kind;
  int32_t Width;
  int32_t Decimals;
};

struct FortranUnit {
  std::FILE* Stream;
  bool Owned;                    // opened by OpenFortranUnit, closed by CloseFortranUnit
  int32_t Status;
  int32_t ItemIndex;             // next level-0 item to convert
  int32_t Column;                // 0-based column where it begins
  int32_t RecordLength;
  char Record[kFortranRecordSize];
  FortranItem Items[kFortranLevels][kFortranItemsPerLevel];
  int32_t ItemCounts[kFortranLevels];
};

// The one unit. Unit numbers passed to the operations name the unit in the
// readers' calls and select nothing.
extern FortranUnit TheFortranUnit;

// Opens `path` (a regular file) as the unit's stream. 1, or -1 with status
// -1 when it cannot be opened.
int32_t OpenFortranUnit(int32_t unit, const char* path);

// Reads from `file`, which the caller opened and closes (the import file
// of the reader protocol). Null shows "File open failed" (caption "Error")
// and returns 0; else 1.
int32_t OpenImportUnit(int32_t unit, std::FILE* file);

int32_t FortranUnitStatus();
std::FILE* FortranUnitFile();

// Back to the first line; the status is cleared.
void RewindFortranUnit(int32_t unit);
// Ends the unit; a stream it opened itself is closed.
void CloseFortranUnit(int32_t unit);

// Parses `format` (at most `length` characters of it, and never more than
// kFortranFormatLength) into the item lists and positions the unit at the
// first item that is no skip. Returns the number of level-0 items.
int32_t ParseFortranFormat(const char* format, int32_t length);

// The field conversions of the item at the item index.
// Text: copies the field (line end included) into `target`; status 2 on
// an item of another kind; 1 when something was stored, else 0.
int32_t ReadFormattedText(const kx::ScanTarget& target);
int32_t ReadFormattedInt();
double ReadFormattedReal();

namespace kx {
int32_t ReadFortranRecordTargets(const char* format, const char* list, const ScanTarget* targets,
                                 std::size_t count);
int32_t ConvertFortranFieldsTargets(const char* list, const ScanTarget* targets, std::size_t count);
}  // namespace kx

// Reads the next line as the record (at most 127 characters kept; the rest
// of a longer line is passed over), parses `format` and converts the first
// fields through the conversion list ("%S" text, "%d"/"%ld"/"%i" integer,
// "%f" real; each takes the next target: std::string* or a char field for
// text, int* for integers, double* for reals). Returns the number of
// conversions done, or, with an empty list, the number of level-0 items; 0
// at the end of the file (status 1) or for a FORMAT without items (status 5).
template <class... Targets>
int32_t ReadFortranRecord(int32_t /*unit*/, const char* format, const char* list,
                          Targets&&... targets) {
  const kx::ScanTarget items[] = {kx::ScanTarget(targets)..., kx::ScanTarget()};
  return kx::ReadFortranRecordTargets(format, list, items, sizeof...(Targets));
}

// Converts the next fields of the current record; the number converted.
template <class... Targets>
int32_t ConvertFortranFields(int32_t /*unit*/, const char* list, Targets&&... targets) {
  const kx::ScanTarget items[] = {kx::ScanTarget(targets)..., kx::ScanTarget()};
  return kx::ConvertFortranFieldsTargets(list, items, sizeof...(Targets));
}

// Makes the first `length` characters of `text` the record (positions past
// the text's end hold terminators; length at most 127) and parses `format`.
// Returns the number of level-0 items; status 5 when there is none.
int32_t SetFortranRecord(const char* text, int32_t length, const char* format);
