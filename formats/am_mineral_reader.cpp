/*
 * Reads crystal structures from American Mineralogist text by going through one open file twice.
 * First the whole file is walked, a label is offered for each entry found and its start position
 * is kept. After the user's choice the file is set back to that start, and title, cell, optional
 * origin offset, column header and atom rows are read in that order. The header line is turned
 * into character spans, and each row is cut by those spans into one atom. A result of 0 anywhere
 * on this path stops the import.
 */
#include "formats/am_mineral_reader.h"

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

constexpr std::size_t kLineChars = 79;
// There are 19 known names, so this limit is reached only when names repeat.
constexpr std::size_t kMaxColumns = 20;
constexpr std::size_t kTokenChars = 31;

// Returns 0 so that a caller can show the message and leave with the failure result in one
// statement.
int32_t Fail(const char* message) {
  kx::Message(message, "Error");
  return 0;
}

bool ReadLine(std::FILE* file, std::string& line) { return ReadTextLine(file, line, kLineChars); }

// The number at the start of `text` (a standard uncertainty after it is
// passed over); 0 for no number or one beyond the range of a double.
double LeadingNumber(const std::string& text) {
  // strtod follows the decimal mark of the current locale, so the scope must stand before the
  // call.
  kx::CLocaleScope numbers;
  const double value = std::strtod(text.c_str(), nullptr);
  return std::isfinite(value) ? value : 0.0;
}

bool IsNumber(const std::string& token) {
  double value = 0.0;
  return ScanString(token.c_str(), "%f", &value) == 1 && std::isfinite(value);
}

// --- the entry search ------------------------------------------------------

struct RecentLine {
  std::string text;
  long position = 0;
};

// Collects the entries' labels and start positions. False when the file
// holds no entry.
bool FindEntries(std::FILE* file, std::vector<long>& starts) {
  // recent[0] is the line just before the current one, recent[2] the oldest of the three.
  RecentLine recent[3];  // P1, P2, P3; lines before the file are empty
  std::string line;
  for (;;) {
    const long position = std::ftell(file);
    if (!ReadLine(file, line)) break;
    if (CompareNoCaseN(line.c_str(), "atom ", 5) == 0) {
      double cell[6];
      // Only the count of six matters here; ReadCell reads the values again for the chosen entry.
      const bool cellLine = ScanString(recent[0].text.c_str(), "%f %f %f %f %f %f", &cell[0], &cell[1],
                                       &cell[2], &cell[3], &cell[4], &cell[5]) == 6;
      // An entry starts one line above its cell line. With the cell directly above "atom" that is
      // recent[1]; otherwise recent[0] is taken for the origin-offset line and recent[1] for the
      // cell, which makes recent[2] the start.
      const RecentLine& start = cellLine ? recent[1] : recent[2];
      const int32_t index = static_cast<int32_t>(starts.size()) + 1;
      // A start is kept only when its label was taken, so that label number n and starts[n - 1]
      // stay the same entry.
      if (AddDataSetLabel(start.text.substr(0, kTokenChars).c_str(), index)) starts.push_back(start.position);
      continue;
    }
    recent[2] = recent[1];
    recent[1] = recent[0];
    recent[0] = RecentLine{line, position};
  }
  // Reading to the end left the end-of-file flag set; it is cleared before the file is read again.
  std::clearerr(file);
  return !starts.empty();
}

// --- the chosen entry --------------------------------------------------------

// The blank-separated tokens of a line: at most seven, each cut to 31
// characters.
std::vector<std::string> CellTokens(const std::string& line) {
  std::vector<std::string> tokens;
  std::size_t i = 0;
  // Seven tokens cover the six cell numbers and the symbol; later words on the line are ignored.
  while (tokens.size() < 7) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    const std::size_t begin = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    tokens.push_back(line.substr(begin, i - begin).substr(0, kTokenChars));
  }
  return tokens;
}

// Reads lines up to the cell line; false at the end of the file.
bool ReadCell(std::FILE* file, ImportHeader& header, std::string& symbol) {
  std::string line;
  while (ReadLine(file, line)) {
    const std::vector<std::string> tokens = CellTokens(line);
    if (tokens.size() < 6) continue;
    bool numbers = true;
    for (int i = 0; i < 6 && numbers; ++i) numbers = IsNumber(tokens[i]);
    if (!numbers) continue;
    for (int i = 0; i < 6; ++i) header.Cell[i] = LeadingNumber(tokens[i]);
    header.CellGiven = 1;
    // A line of just six numbers is still a cell line; its symbol is then empty.
    symbol = tokens.size() > 6 ? tokens[6] : std::string();
    return true;
  }
  return false;
}

// Each value is also the index of its name in kColumnNames, and Apply subtracts kX, kB11 or kU11
// to get an array place. Change both lists together and keep each group unbroken.
enum Effect { kLabel, kX, kY, kZ, kOcc, kBiso, kUiso, kB11, kB22, kB33, kB12, kB13, kB23,
              kU11, kU22, kU33, kU12, kU13, kU23 };
const char* const kColumnNames[] = {"atom",   "x",      "y",      "z",      "occ",    "Biso",   "Uiso",
                                    "B(1,1)", "B(2,2)", "B(3,3)", "B(1,2)", "B(1,3)", "B(2,3)", "U(1,1)",
                                    "U(2,2)", "U(3,3)", "U(1,2)", "U(1,3)", "U(2,3)"};
constexpr int kColumnNameCount = sizeof kColumnNames / sizeof kColumnNames[0];

struct Column {
  int effect;
  std::size_t start;  // where its text begins in a row
  std::size_t end;    // just after its name in the header line
};

// A column runs from the end of the previous name to the end of its own, so values may stand to
// the left of their name. With "atom" at 0, "x" at 10 and "y" at 17, the spans are 0 to 4, 4 to
// 11, and 11 to the end of the row.
std::vector<Column> ColumnsOf(const std::string& header) {
  std::vector<Column> columns;
  std::size_t p = 0, s = 0;
  while (p < header.size() && columns.size() < kMaxColumns) {
    int found = -1;
    for (int n = 0; n < kColumnNameCount && found < 0; ++n)
      if (header.compare(p, std::strlen(kColumnNames[n]), kColumnNames[n]) == 0) found = n;
    if (found < 0) {
      ++p;
      continue;
    }
    p += std::strlen(kColumnNames[found]);
    columns.push_back(Column{found, s, p});
    s = p;
  }
  if (!columns.empty()) columns.back().end = std::string::npos;  // the last runs to the row's end
  return columns;
}

// Whether a row ends the atoms: no visible character, or "<" first.
bool EndsRows(const std::string& line) {
  for (char ch : line) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c >= 33 && c <= 127) return c == '<';
  }
  return true;
}

// Columns are applied from left to right, so when a row has both an isotropic and a "(1,1)"
// column, the later one decides OrtepType and Aniso[0].
void Apply(int effect, const std::string& value, InputAtom& atom) {
  const double v = effect == kLabel ? 0.0 : LeadingNumber(value);
  switch (effect) {
    case kLabel:
      kx::CopyToField(atom.Label, value);
      kx::CopyToField(atom.Occupants[0].Label, value);
      break;
    case kX: case kY: case kZ:
      atom.Position[effect - kX] = v;
      break;
    case kOcc:
      // Zero, negative and unreadable occupancies all become a fully occupied site.
      atom.Occupants[0].Occupancy = v > 0.0 ? v : 1.0;
      break;
    case kBiso: case kUiso:
      atom.IsoValue = v;
      atom.Aniso[0] = v;
      atom.OrtepType = effect == kBiso ? 6 : 10;
      break;
    case kB11: case kU11:
      atom.Aniso[0] = v;
      atom.OrtepType = effect == kB11 ? 0 : 8;
      break;
    default:
      // kB22 - kB11 is 1 and kU23 - kU11 is 5, so both sets fill the same six places in the order
      // 11, 22, 33, 12, 13, 23. OrtepType is left to the "(1,1)" column.
      atom.Aniso[effect <= kB23 ? effect - kB11 : effect - kU11] = v;
      break;
  }
}

int32_t ReadRow(const std::string& row, const std::vector<Column>& columns, const double offset[3]) {
  InputAtom atom{};
  atom.OccupantCount = 1;
  atom.Occupants[0].Occupancy = 1.0;
  for (const Column& c : columns) {
    std::string text;
    // substr throws when the start lies beyond the string, and a short row may end before its last
    // columns.
    if (c.start < row.size())
      text = row.substr(c.start, c.end == std::string::npos ? std::string::npos : c.end - c.start);
    std::string token;
    // A blank field is still applied, as zero: a coordinate becomes 0, an occupancy 1.0.
    if (ScanString(text.c_str(), "%s ", &token) < 1) token = "0.0";
    Apply(c.effect, token, atom);
  }
  // Added after all columns, because Apply assigns the coordinates and would overwrite an earlier
  // shift.
  for (int i = 0; i < 3; ++i) atom.Position[i] += offset[i];
  return AddImportedAtom(atom, FieldText(atom.Label).c_str(), FieldText(atom.Occupants[0].Element).c_str());
}

}  // namespace

int32_t ReadAmMineralFile(ReaderContext& context) {
  std::FILE* file = context.file;
  ImportHeader& header = context.header;
  std::vector<long> starts;
  if (!FindEntries(file, starts)) return Fail("Error reading atom format line");
  const int32_t chosen = context.ChooseDataSet();
  // The choice counts from 1; a number outside the list leaves without a message.
  if (chosen < 1 || chosen > static_cast<int32_t>(starts.size())) return 0;
  if (std::fseek(file, starts[chosen - 1], SEEK_SET) != 0) return Fail("Error at data location");

  std::string line;
  if (!ReadLine(file, line)) return Fail("Error at data location");
  kx::CopyToField(header.Title, line.substr(0, kLineChars));

  std::string symbol;
  double offset[3] = {0.0, 0.0, 0.0};
  // A missing cell line is not reported here: the file is then at its end, so the search for
  // "atom" below fails with its own message.
  if (ReadCell(file, header, symbol)) {
    // The star only announces the offset line and is dropped from the symbol, as underscores are:
    // "*P4_2/mnm" is stored as "P42/mnm", and the next line is read as the offset.
    const bool shifted = !symbol.empty() && symbol[0] == '*';
    std::string squeezed;
    for (std::size_t i = shifted ? 1 : 0; i < symbol.size(); ++i)
      if (symbol[i] != '_' && symbol[i] != ' ' && symbol[i] != '\t') squeezed += symbol[i];
    kx::CopyToField(header.HMSymbol, squeezed);
    if (shifted) {
      if (!ReadLine(file, line)) return Fail("Error reading origin offset line");
      ScanString(line.c_str(), " %f %f %f ", &offset[0], &offset[1], &offset[2]);
      // The offset goes into each atom's position, so one infinite value would spoil a coordinate
      // of the whole structure.
      for (double& o : offset)
        if (!std::isfinite(o)) o = 0.0;
    }
  }

  for (;;) {
    if (!ReadLine(file, line)) return Fail("Error reading atom format line");
    if (line.compare(0, 4, "atom") == 0) break;
  }
  const std::vector<Column> columns = ColumnsOf(line);

  // Room for an atom per line, so that a large file's atoms are not copied
  // as the array grows.
  const int32_t lines = LinesAhead(file, 1 << 18);
  if (lines > ModelState.InputAtomCapacity && !GrowAtomArray(lines)) return 0;
  // The end of the file ends the rows too. An entry without rows still gives 1, while one atom
  // that cannot be added gives up the import.
  while (ReadLine(file, line) && !EndsRows(line))
    if (!ReadRow(line, columns, offset)) return 0;
  return 1;
}

int32_t ImportAmMineralFile(const char* fileName) {
  ReaderSteps steps;
  steps.Code = kImportAmMineral;
  steps.ResetMode = 0;
  steps.HeaderCentreOption = 1;
  return RunReaderProtocol(steps, fileName, ReadAmMineralFile);
}
