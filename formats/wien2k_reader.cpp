#include "formats/wien2k_reader.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/base/c_locale.h"
#include "app/base/program_state.h"
#include "app/base/text_utils.h"
#include "app/base/user_seam.h"
#include "formats/import_framework.h"
#include "formats/text_lines.h"
#include "model/import_build.h"
#include "model/lattice_centring.h"
#include "model/structure.h"
#include "model/structure_ops.h"

namespace {

// Characters of the title kept.
constexpr std::size_t kTitleChars = 69;
// Characters of the space-group field looked at, from column 31.
constexpr int kGroupFieldChars = 50;
// Characters of the H-M symbol after the number's separator.
constexpr int kSymbolChars = 24;

// The parts of the file that the error message names.
constexpr float kPartTitle = 1.0f;
constexpr float kPartLattice = 2.0f;
constexpr float kPartMode = 3.0f;
constexpr float kPartCell = 4.0f;
constexpr float kPartAtom = 5.0f;
constexpr float kPartAtomLines = 5.1f;
constexpr float kPartSymmetry = 6.0f;

// One data line, zero beyond its end.
struct DataLine {
  char text[kDataLineSize + 1];
};

// The next data line into `line`; false at the end of the file.
bool NextLine(DataLine& line) {
  std::memset(line.text, 0, sizeof line.text);
  return ReadDataLine(line.text) != 0;
}

// Columns `first` to `last` (1-based), ending early at the line's end.
std::string Columns(const DataLine& line, int first, int last) {
  std::string text;
  for (int n = first; n <= last && n <= kDataLineSize && line.text[n - 1] != '\0'; ++n)
    text.push_back(line.text[n - 1]);
  return text;
}

// The number at the start of a field (leading white space passed over); 0
// for a field of blanks, for a text that is no number and for one beyond the
// range of a double.
double FieldReal(const std::string& field) {
  kx::CLocaleScope c;
  const double value = std::strtod(field.c_str(), nullptr);
  return std::isfinite(value) ? value : 0.0;
}

// The integer at the start of a field, held within the range of an int.
int32_t FieldInt(const std::string& field) {
  const long value = std::strtol(field.c_str(), nullptr, 10);
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\0'; }

// Centring code 1..7 (P A B C F I R) of the lattice type in columns 1-3.
int32_t LatticeCode(const DataLine& line) {
  const char* t = line.text;
  if (std::strncmp(t, "CYZ", 3) == 0) return 2;
  if (std::strncmp(t, "CXZ", 3) == 0) return 3;
  if (std::strncmp(t, "CXY", 3) == 0) return 4;
  static const char kLetters[] = "FBR";
  static const int32_t kCodes[] = {5, 6, 7};
  for (int k = 0; k < 3; ++k) {
    for (int at = 0; at < 3; ++at) {
      bool only = t[at] == kLetters[k];
      for (int other = 0; other < 3 && only; ++other)
        if (other != at && !IsBlank(t[other])) only = false;
      if (only) return kCodes[k];
    }
  }
  return 1;
}

// The space group from column 31: the number up to a '_' or a blank after
// it, then the H-M symbol. Nothing is set when the field holds no separator.
void ReadGroupField(const DataLine& line, ImportHeader& header) {
  const char* field = line.text + 30;
  int i = 0;
  while (i < kGroupFieldChars && field[i] == ' ') ++i;
  const int start = i;
  int separator = -1;
  for (; i < kGroupFieldChars; ++i) {
    if (field[i] == '_' || field[i] == ' ') {
      separator = i;
      break;
    }
  }
  if (separator < 0) return;
  const std::string number(field + start, static_cast<std::size_t>(separator - start));
  std::string symbol;
  for (int k = separator + 1; k <= separator + kSymbolChars && field[k] != '\0'; ++k)
    symbol.push_back(field[k]);
  kx::CopyToField(header.HMSymbol, std::string(TrimWhite(symbol)));
  if (!number.empty()) {
    kx::CopyToField(header.NumberText, number);
    header.ITNumber = FieldInt(number);
  }
}

// Reads the six cell values of line 4 into the header (bohr turned into
// angstrom, hexagonal axes of an R lattice into rhombohedral ones). False
// when they make no cell.
bool ReadCell(const DataLine& line, ImportHeader& header) {
  double cell[6];
  for (int k = 0; k < 6; ++k) cell[k] = FieldReal(Columns(line, 10 * k + 1, 10 * k + 10));
  if (header.LatticeCentring == 7 && cell[0] > 0.0) {
    const double a = cell[0], c = cell[2];
    const double ar = std::sqrt(3.0 * a * a + c * c) / 3.0;
    const double alpha = 2.0 * std::asin(3.0 / (2.0 * std::sqrt(c * c / (a * a) + 3.0)));
    const double r = ProgramState.MathConstants.DegToRad > 0.0 ? ProgramState.MathConstants.DegToRad
                                                                : 3.1415927 / 180.0;
    for (int k = 0; k < 3; ++k) {
      cell[k] = ar;
      cell[k + 3] = alpha / r;
    }
  }
  for (int k = 0; k < 3; ++k) {
    cell[k] *= kAngstromPerBohr;
    if (!(cell[k] > 0.0) || !std::isfinite(cell[k])) return false;
    if (!(cell[k + 3] > 0.0 && cell[k + 3] < 180.0)) return false;
  }
  for (int k = 0; k < 6; ++k) header.Cell[k] = cell[k];
  header.CellGiven = 1;
  return true;
}

// Type number of a nuclear charge: to the nearest integer, halves away from
// zero; 0 for a charge beyond any element.
int32_t TypeNumberOf(double z) {
  if (!(std::fabs(z) < 1e6)) return 0;
  return static_cast<int32_t>(z < 0.0 ? z - 0.5 : z + 0.5);
}

// "ATOM line not found" is shown for a block that does not begin with one.
bool IsAtomLine(const DataLine& line) { return std::strncmp(line.text, "ATOM", 4) == 0; }

// The fractions a translation may begin with, tried in this order.
struct Fraction {
  const char* prefix;
  const char* text;
};
const Fraction kFractions[] = {{"0.5", "1/2"},   {"0.25", "1/4"},  {"0.75", "3/4"},
                               {"0.125", "1/8"}, {"0.375", "3/8"}, {"0.625", "5/8"},
                               {"0.875", "7/8"}, {"0.333", "1/3"}, {"0.666", "2/3"},
                               {"0.166", "1/6"}, {"0.833", "5/6"}};

void AppendRow(const char* row, std::string& text) {
  const std::size_t length = strnlen(row, kDataLineSize);
  const char* translation = length > 7 ? row + 7 : "";
  for (const Fraction& f : kFractions) {
    if (std::strncmp(translation, f.prefix, std::strlen(f.prefix)) == 0) {
      // A translation that gives no fraction gives no sign either.
      if (length > 6 && row[6] == '-') text += '-';
      text += f.text;
      break;
    }
  }
  static const char kAxes[3] = {'x', 'y', 'z'};
  for (int k = 0; k < 3; ++k) {
    const char a = length > static_cast<std::size_t>(2 * k) ? row[2 * k] : '\0';
    const char b = length > static_cast<std::size_t>(2 * k + 1) ? row[2 * k + 1] : '\0';
    if (a == '-' && b == '1') {
      text += '-';
      text += kAxes[k];
    } else if (a == ' ' && b == '1') {
      text += '+';
      text += kAxes[k];
    }
  }
}

}  // namespace

std::string Wien2kOperatorText(const char* const rows[3]) {
  std::string text;
  for (int r = 0; r < 3; ++r) {
    AppendRow(rows[r] ? rows[r] : "", text);
    if (r < 2) text += ',';
  }
  return text;
}

int32_t ParseWien2kFile(ReaderContext& context) {
  ImportHeader& header = context.header;
  auto missing = [&context](float part) {
    if (context.busy) BusyCursorOff();
    context.busy = false;
    char text[64];
    std::snprintf(text, sizeof text, "Error reading file - line: %f", static_cast<double>(part));
    kx::Message(text, "Error");
    return 0;
  };

  std::string title;
  if (!ReadKeptLine(context.file, title, kDataLineSize - 1)) return missing(kPartTitle);
  title = title.substr(0, title.find('\0'));
  if (title.size() > kTitleChars) title.resize(kTitleChars);
  // The title line is padded with blanks to the width of the card.
  kx::CopyToField(header.Title, std::string(TrimWhite(title)));

  DataLine line;
  if (!NextLine(line)) return missing(kPartLattice);
  header.LatticeCentring = LatticeCode(line);
  header.LatticeLetter[0] = CentringLetterFromCode(header.LatticeCentring);
  const int32_t atoms = FieldInt(Columns(line, 28, 30));
  ReadGroupField(line, header);

  if (!NextLine(line)) return missing(kPartMode);
  if (!NextLine(line)) return missing(kPartCell);
  if (!ReadCell(line, header)) return missing(kPartCell);

  for (int32_t n = 0; n < atoms; ++n) {
    if (!NextLine(line)) return missing(kPartAtom);
    if (!IsAtomLine(line)) kx::Message("ATOM line not found", "Message");
    InputAtom atom{};
    atom.Position[0] = FieldReal(Columns(line, 13, 22));
    atom.Position[1] = FieldReal(Columns(line, 26, 35));
    atom.Position[2] = FieldReal(Columns(line, 39, 48));

    if (!NextLine(line)) return missing(kPartAtomLines);
    const int32_t multiplicity = FieldInt(Columns(line, 16, 21));
    for (int32_t m = 1; m < multiplicity; ++m)
      if (!NextLine(line)) return missing(kPartAtomLines);
    if (!NextLine(line)) return missing(kPartAtomLines);

    std::string label;
    for (char c : Columns(line, 1, 6))
      if (c != ' ') label.push_back(c);
    atom.TypeNumber = TypeNumberOf(FieldReal(Columns(line, 56, 65)));
    atom.OrtepType = -1;
    kx::CopyToField(atom.Label, label);
    atom.OccupantCount = 1;
    kx::CopyToField(atom.Occupants[0].Label, label);
    atom.Occupants[0].Occupancy = 1.0;
    if (!AddImportedAtom(atom, label.c_str(), label.c_str())) return 0;

    for (int k = 0; k < 3; ++k)
      if (!NextLine(line)) return missing(kPartAtom);
  }

  if (!NextLine(line)) return missing(kPartSymmetry);
  const int32_t operations = FieldInt(Columns(line, 1, 4));
  header.OperatorsGiven = operations >= 1 ? 1 : 0;
  for (int32_t s = 0; s < operations; ++s) {
    DataLine rows[3];
    for (DataLine& row : rows)
      if (!NextLine(row)) return missing(kPartSymmetry);
    if (!NextLine(line)) return missing(kPartSymmetry);
    const char* texts[3] = {rows[0].text, rows[1].text, rows[2].text};
    AddSymmetryLine(Wien2kOperatorText(texts).c_str());
  }
  return 1;
}

int32_t ImportWien2kFile(const char* fileName) {
  ReaderSteps steps;
  steps.Code = kImportWien2k;
  steps.ResetMode = 0;
  steps.HeaderCentreOption = 1;
  return RunReaderProtocol(steps, fileName, ParseWien2kFile);
}
