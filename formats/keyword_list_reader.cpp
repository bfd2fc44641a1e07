#include "formats/keyword_list_reader.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/base/c_locale.h"
#include "app/base/program_state.h"
#include "app/base/scan.h"
#include "app/base/text_utils.h"
#include "app/base/user_seam.h"
#include "formats/import_framework.h"
#include "formats/text_lines.h"
#include "model/import_build.h"
#include "model/structure.h"

namespace {

constexpr int32_t kReservedLines = 1 << 18;  // at most reserved ahead
constexpr std::size_t kLineChars = 127;
constexpr std::size_t kTitleChars = 75;

// Whether the line begins, in any case, with `name`, from `fewest` to `most`
// blanks and "=".
bool BeginsWithName(const std::string& line, const char* name, int fewest, int most) {
  for (int blanks = fewest; blanks <= most; ++blanks) {
    const std::string prefix = std::string(name) + std::string(blanks, ' ') + "=";
    if (CompareNoCaseN(line.c_str(), prefix.c_str(), prefix.size()) == 0) return true;
  }
  return false;
}

bool BeginsWith(const std::string& line, const char* word) {
  return CompareNoCaseN(line.c_str(), word, std::strlen(word)) == 0;
}

// The tokens of a cell line: its words between blanks, "=", tabs and line
// ends.
std::vector<std::string> CellTokens(const std::string& line) {
  std::vector<std::string> tokens;
  std::string token;
  for (char c : line) {
    if (c == ' ' || c == '=' || c == '\t' || c == '\r' || c == '\n') {
      if (!token.empty()) tokens.push_back(token);
      token.clear();
    } else {
      token += c;
    }
  }
  if (!token.empty()) tokens.push_back(token);
  return tokens;
}

// Whether `token` is a number as a whole, and its value.
bool NumberToken(const std::string& token, double& value) {
  kx::CLocaleScope numbers;
  char* end = nullptr;
  const double v = std::strtod(token.c_str(), &end);
  if (end == token.c_str() || *end != '\0' || !std::isfinite(v)) return false;
  value = v;
  return true;
}

// Walks the tokens of a cell line: for each name of `names` that is met,
// `set` gets its index and the value of the next number token. With
// `firstOnly` the walk ends after the first value.
template <class Set>
void ReadCellValues(const std::string& line, const std::vector<const char*>& names, bool firstOnly,
                    Set set) {
  const std::vector<std::string> tokens = CellTokens(line);
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    for (std::size_t name = 0; name < names.size(); ++name) {
      if (tokens[i] != names[name]) continue;
      double value = 0.0;
      std::size_t j = i + 1;
      while (j < tokens.size() && !NumberToken(tokens[j], value)) ++j;
      if (j >= tokens.size()) return;
      set(name, value);
      if (firstOnly) return;
      i = j;
      break;
    }
  }
}

struct KeywordRead {
  bool titleSeen = false;
  bool rhombohedral = false;  // the symbol was one of rhombohedral axes
};

void ReadTitle(const std::string& line, ImportHeader& header) {
  std::string title = line.substr(5, kTitleChars);
  const std::size_t mark = title.find('!');
  if (mark != std::string::npos) title.resize(mark);
  kx::CopyToField(header.Title, std::string(TrimWhite(title)));
}

// The space line: the symbol, ":R" after an R symbol that names no setting,
// and gamma 120 for a hexagonal symbol.
void ReadSymbol(const std::string& line, ImportHeader& header, KeywordRead& read) {
  std::string symbol = line.substr(5);
  for (char& c : symbol)
    if (c == '=') c = ' ';
  symbol = std::string(TrimWhite(symbol));
  const bool rLattice = !symbol.empty() && (symbol[0] == 'R' || symbol[0] == 'r');
  const std::size_t colon = symbol.find(':');
  if (rLattice && colon == std::string::npos) {
    symbol += ":R";
    read.rhombohedral = true;
  } else if (rLattice && colon + 1 < symbol.size() &&
             (symbol[colon + 1] == 'R' || symbol[colon + 1] == 'r')) {
    read.rhombohedral = true;
  } else if (!read.rhombohedral) {
    for (std::size_t i = 1; i < symbol.size(); ++i) {
      if (symbol[i] == ' ' || symbol[i] == '-') continue;
      if (symbol[i] == '3' || symbol[i] == '6') header.Cell[5] = 120.0;
      break;
    }
  }
  kx::CopyToField(header.HMSymbol, symbol);
}

// One header line. False when it is the "atom" line that starts the list.
bool ReadHeaderLine(const std::string& line, ImportHeader& header, KeywordRead& read) {
  double* cell = header.Cell;
  if (BeginsWith(line, "#")) {
  } else if (BeginsWith(line, "title")) {
    if (!read.titleSeen) ReadTitle(line, header);
    read.titleSeen = true;
  } else if (BeginsWith(line, "space")) {
    ReadSymbol(line, header, read);
  } else if (BeginsWithName(line, "a", 1, 5)) {
    ReadCellValues(line, {"a", "b", "c"}, false, [cell](std::size_t name, double value) {
      for (std::size_t i = name; i < 3; ++i) cell[i] = value;
    });
  } else if (BeginsWithName(line, "b", 0, 5)) {
    ReadCellValues(line, {"b"}, true, [cell](std::size_t, double value) { cell[1] = value; });
  } else if (BeginsWithName(line, "c", 0, 5)) {
    ReadCellValues(line, {"c"}, true, [cell](std::size_t, double value) { cell[2] = value; });
  } else if (BeginsWithName(line, "alpha", 0, 4)) {
    const bool all = read.rhombohedral;
    ReadCellValues(line, {"alpha", "beta", "gamma"}, false,
                   [cell, all](std::size_t name, double value) {
                     cell[3 + name] = value;
                     if (name == 0 && all) cell[4] = cell[5] = value;
                   });
  } else if (BeginsWithName(line, "beta", 0, 4)) {
    ReadCellValues(line, {"beta"}, true, [cell](std::size_t, double value) { cell[4] = value; });
  } else if (BeginsWithName(line, "gamma", 0, 4)) {
    ReadCellValues(line, {"gamma"}, true, [cell](std::size_t, double value) { cell[5] = value; });
  } else if (BeginsWith(line, "atom")) {
    return false;
  }
  return true;
}

// The element text of the line's last token: without its parentheses.
std::string ElementText(std::string token) {
  if (!token.empty() && token.front() == '(') token.erase(0, 1);
  if (!token.empty() && token.back() == ')') token.pop_back();
  return token;
}

// One line of the atom list. 0 when the atom could not be added.
int32_t ReadAtomLine(const std::string& line) {
  std::string element, label, elementText;
  double x = 0.0, y = 0.0, z = 0.0;
  const int n = ScanString(line.c_str(), " %s %f %f %f %s %s", &element, &x, &y, &z, &label,
                           &elementText);
  // A line without an element and three coordinates (a blank line, a
  // remark) is no atom, nor one whose coordinates are no finite numbers.
  if (n < 4 || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return 1;
  InputAtom atom{};
  atom.Position[0] = x;
  atom.Position[1] = y;
  atom.Position[2] = z;
  atom.OrtepType = -1;
  kx::CopyToField(atom.Label, label);
  kx::CopyToField(atom.ElementText, ElementText(elementText));
  atom.OccupantCount = 1;
  kx::CopyToField(atom.Occupants[0].Label, FieldText(atom.Label));
  atom.Occupants[0].Occupancy = 1.0;
  const std::string kept = FieldText(atom.Label);
  return AddImportedAtom(atom, kept.c_str(), element.c_str());
}

bool ReadLine(std::FILE* file, std::string& line) { return ReadTextLine(file, line, kLineChars); }

}  // namespace

int32_t ReadKeywordListFile(ReaderContext& context) {
  std::FILE* file = context.file;
  ImportHeader& header = context.header;
  for (int i = 0; i < 3; ++i) {
    header.Cell[i] = 1.0;
    header.Cell[i + 3] = 90.0;
  }
  header.CellGiven = 1;
  header.CentreOption = 0;
  header.UniqueAxis = 1;
  kx::CopyToField(header.NumberText, "0");

  KeywordRead read;
  // Room for an atom per line, so that a large file's atoms are not copied
  // as the array grows.
  const int32_t lines = LinesAhead(file, kReservedLines);
  if (lines > ModelState.InputAtomCapacity && !GrowAtomArray(lines)) return 0;
  std::string line;
  for (;;) {
    if (!ReadLine(file, line)) {
      kx::Message("End of file or read error", "Error");
      return 1;
    }
    if (!ReadHeaderLine(line, header, read)) break;
  }

  while (ReadLine(file, line)) {
    if (CompareNoCaseN(line.c_str(), "-----", 5) == 0) break;
    if (BeginsWith(line, "#")) continue;
    if (!ReadAtomLine(line)) return 0;
  }
  return 1;
}

int32_t ImportKeywordListFile(const char* fileName) {
  ReaderSteps steps;
  steps.Code = kImportKeywordAtoms;
  steps.ResetMode = 0;
  steps.HeaderCentreOption = 0;
  return RunReaderProtocol(steps, fileName, ReadKeywordListFile);
}
