// Writes HALL.DAT, the list of space-group settings of the space-group
// dialog, from the engine's table of the 530 settings, in its order:
//
//   kx_gen_hall_dat data/HALL.DAT            writes the file
//   kx_gen_hall_dat --check data/HALL.DAT    exit 1 when the file differs
//
// Each line holds, in the columns of mainwin/hall_dat.h, the number text of
// the setting as the engine writes it into a structure (the number, with ":"
// and the table's extension where the setting has one), a Hermann-Mauguin
// symbol and the
// Hall symbol. The H-M symbol is the first of the row's alternatives that
// the engine's lookup resolves back to this very row under both volume
// conventions, with ":1", ":2", ":H" or ":R" where the setting has an origin
// or axes choice. A row for which no text resolves back stops the tool.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "mainwin/hall_dat.h"
#include "model/sg_error.h"
#include "model/sg_symbols.h"
#include "model/sg_tables.h"

namespace {

bool ResolvesTo(const std::string& text, const TabSgNameRow* row) {
  for (int volume : {'A', 'I'}) {
    SgLastError = nullptr;
    if (LookupSpaceGroupName(text.c_str(), volume) != row) return false;
  }
  return true;
}

std::string ChoiceSuffix(const char* extension) {
  const char c = extension ? extension[0] : '\0';
  if (c == '1' || c == '2' || c == 'H' || c == 'R') return std::string(" :") + c;
  return "";
}

std::vector<std::string> Alternatives(const char* labels) {
  std::vector<std::string> out;
  std::string text = labels ? labels : "";
  std::size_t start = 0;
  for (;;) {
    const std::size_t eq = text.find(" = ", start);
    std::string part = text.substr(start, eq == std::string::npos ? std::string::npos : eq - start);
    for (char& c : part)
      if (c == '_') c = ' ';
    out.push_back(part);
    if (eq == std::string::npos) break;
    start = eq + 3;
  }
  return out;
}

std::string Trim(const char* text) {
  std::string s = text ? text : "";
  const std::size_t first = s.find_first_not_of(' ');
  return first == std::string::npos ? "" : s.substr(first);
}

bool MakeLines(std::string* out) {
  std::ostringstream file;
  for (int i = 0; i < kTabSgNameRows; ++i) {
    const TabSgNameRow& row = TabSgName[i];
    // The number text that the engine writes into a structure of this setting.
    std::string number = std::to_string(row.SgNumber);
    if (row.Extension[0]) number += std::string(":") + row.Extension;
    if (!ResolvesTo(number, &row) || number.size() > 8) {
      std::cerr << "row " << i + 1 << ": no number text names the setting\n";
      return false;
    }
    std::string symbol;
    for (const std::string& alternative : Alternatives(row.SgLabels)) {
      const std::string candidate = alternative + ChoiceSuffix(row.Extension);
      if (candidate.size() <= 13 && ResolvesTo(candidate, &row)) {
        symbol = candidate;
        break;
      }
    }
    if (symbol.empty()) {
      std::cerr << "row " << i + 1 << " (" << row.SgLabels << "): no H-M symbol names the setting\n";
      return false;
    }
    const std::string line = FormatHallDatLine(number, symbol, Trim(row.HallSymbol));
    const HallDatFields back = SplitHallDatLine(line);
    if (back.Number != number || back.HMSymbol != symbol || back.HallSymbol != Trim(row.HallSymbol)) {
      std::cerr << "row " << i + 1 << ": the line does not read back\n";
      return false;
    }
    file << line << '\n';
  }
  *out = file.str();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const bool check = argc == 3 && std::string(argv[1]) == "--check";
  if (argc != 2 && !check) {
    std::cerr << "usage: kx_gen_hall_dat [--check] HALL.DAT\n";
    return 2;
  }
  const std::string path = argv[argc - 1];
  std::string text;
  if (!MakeLines(&text)) return 1;
  if (check) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream had;
    had << in.rdbuf();
    if (!in || had.str() != text) {
      std::cerr << path << " differs from the table; run kx_gen_hall_dat " << path << "\n";
      return 1;
    }
    return 0;
  }
  std::ofstream outFile(path, std::ios::binary);
  outFile << text;
  return outFile ? 0 : 1;
}
