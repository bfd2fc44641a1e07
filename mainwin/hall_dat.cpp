/*
 * Reads and writes the fixed-column lines of the space-group list. One set of column constants
 * serves both directions, so a line built by FormatHallDatLine splits back into the same columns.
 * ReadHallDatFile supplies the cut lines in which PreselectedHallDatLine looks for a structure's
 * number.
 */
#include "mainwin/hall_dat.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/base/line_reader.h"
#include "app/base/text_utils.h"

namespace {

struct Columns {
  std::size_t first;
  std::size_t width;
};

constexpr Columns kNumberColumns{3, 8};
constexpr Columns kHMColumns{14, 13};
constexpr Columns kHallColumns{28, 18};

std::string Trimmed(const std::string& text) { return std::string(TrimBlanksAndTabs(text)); }

std::string Field(const std::string& line, Columns c) {
  if (c.first >= line.size()) return "";
  return Trimmed(line.substr(c.first, c.width));
}

// Cuts or pads the line to the field's first column and then appends, so anything from that column
// on is lost. Fields therefore have to be placed from left to right. For example, "227" takes
// columns 3 to 5, and the next field pads the line to 14.
void Place(std::string& line, Columns c, const std::string& text) {
  const std::string cut = text.substr(0, c.width);
  if (line.size() < c.first) line.resize(c.first, ' ');
  line.resize(c.first);
  line += cut;
}

}  // namespace

HallDatFields SplitHallDatLine(const std::string& line) {
  const std::string read = line.substr(0, kHallDatLineLength);
  return {Field(read, kNumberColumns), Field(read, kHMColumns), Field(read, kHallColumns)};
}

std::string FormatHallDatLine(const std::string& number, const std::string& hmSymbol,
                              const std::string& hallSymbol) {
  std::string line;
  Place(line, kNumberColumns, number);
  Place(line, kHMColumns, hmSymbol);
  Place(line, kHallColumns, hallSymbol);
  return line;
}

bool ReadHallDatFile(const std::string& path, std::vector<std::string>* lines) {
  lines->clear();
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  // Pieces of a line longer than the buffer come one after the other
  // without a line feed; only the first piece of each line is kept.
  char buffer[1024];
  bool continuing = false;
  while (ReadTextLine(buffer, sizeof buffer, file)) {
    std::size_t length = std::strlen(buffer);
    const bool ended = length > 0 && buffer[length - 1] == '\n';
    if (ended) --length;
    if (!continuing) {
      lines->push_back(std::string(buffer, std::min<std::size_t>(length, kHallDatLineLength)));
    }
    // A full buffer without a line feed means that the line goes on. With 2000 characters the
    // first piece has 1023 and is kept; the next one is skipped, and its line feed ends the
    // skipping.
    continuing = !ended && length == sizeof buffer - 1;
  }
  std::fclose(file);
  return true;
}

int PreselectedHallDatLine(const std::vector<std::string>& lines, const std::string& numberText) {
  const std::size_t n = numberText.size();
  if (n == 0) return 0;
  // This is a prefix test, so the file's order decides: "22" selects whichever comes first of
  // lines numbered "22", "221" or "227".
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string read = lines[i].substr(0, kHallDatLineLength);
    std::size_t at = read.size() > 3 ? read.find_first_not_of(' ', 3) : std::string::npos;
    if (at == std::string::npos) continue;
    if (read.compare(at, n, numberText) == 0 && read.size() - at >= n) return static_cast<int>(i);
  }
  return 0;
}
