// HALL.DAT, the list of space-group settings that the space-group dialog
// shows: one setting per line, in fixed columns (counted from 0):
//
//   3-10   space-group number text
//   14-26  Hermann-Mauguin symbol
//   28-45  Hall symbol
//
// Only the first kHallDatLineLength characters of a line are read; each
// field is taken without its leading and trailing blanks, and a field that
// lies past the end of the line is empty.
#pragma once

#include <string>
#include <vector>

constexpr int kHallDatLineLength = 62;
constexpr const char* kHallDatFileName = "HALL.DAT";

struct HallDatFields {
  std::string Number;
  std::string HMSymbol;
  std::string HallSymbol;
};

// The three fields of one line of the file (line end already removed).
HallDatFields SplitHallDatLine(const std::string& line);

// The line that SplitHallDatLine reads back as the three fields; a field
// longer than its columns is cut to them.
std::string FormatHallDatLine(const std::string& number, const std::string& hmSymbol,
                              const std::string& hallSymbol);

// Reads every line of the file at `path`, line end removed and cut to
// kHallDatLineLength characters. False when the file cannot be opened.
bool ReadHallDatFile(const std::string& path, std::vector<std::string>* lines);

// The line to preselect for a structure whose number text is `numberText`:
// the first line whose number field (from its first non-blank character at
// column 3 or later) begins with the whole number text; 0 when none does or
// the number text is empty.
int PreselectedHallDatLine(const std::vector<std::string>& lines, const std::string& numberText);
