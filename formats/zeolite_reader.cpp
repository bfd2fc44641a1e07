#include "formats/zeolite_reader.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/base/program_state.h"
#include "app/base/scan.h"
#include "app/base/text_utils.h"
#include "app/base/user_seam.h"
#include "formats/import_framework.h"
#include "formats/text_lines.h"
#include "model/import_build.h"
#include "model/lattice_centring.h"
#include "model/structure.h"

namespace {

constexpr int32_t kReservedLines = 1 << 18;  // at most reserved ahead
constexpr std::size_t kLineChars = 127;
constexpr std::size_t kTitleChars = 75;
constexpr std::size_t kNameChars = 60;

void ShowError(const char* text) { kx::Message(text, "Error"); }

// The next line, up to a NUL byte read from the file; false at the end.
bool ReadLine(std::FILE* file, std::string& line) { return ReadTextLine(file, line, kLineChars); }

void StartingValues(ImportHeader& header) {
  header.CentreOption = 0;
  kx::CopyToField(header.LatticeLetter, "P");
  header.ITNumber = 2;
  header.LatticeCentring = 1;
  header.RhombohedralCode = 0;
  header.UniqueAxis = 1;
  header.HeaderCode = 0;
  kx::CopyToField(header.HallSymbol, "-P 1");
  kx::CopyToField(header.NumberText, "2");
  kx::CopyToField(header.PointGroupSchoenflies, "i");
  kx::CopyToField(header.PointGroupHM, "B1");
  // The cell counts as given once the sheet's edges are read; angles the
  // sheet does not give are right angles.
  for (int i = 3; i < 6; ++i) header.Cell[i] = 90.0;
}

// "Crystal data:": the fifth token the H-M symbol, the seventh the number
// with its closing character. The symbol's letter gives the lattice and the
// number the International Tables number, in place of the P-1 start.
void ReadCrystalData(const std::string& line, ImportHeader& header) {
  std::string t[7];
  ScanString(line.c_str(), " %s %s %s %s %s %s %s ", &t[0], &t[1], &t[2], &t[3], &t[4], &t[5], &t[6]);
  if (!t[4].empty()) kx::CopyToField(header.HMSymbol, t[4]);
  if (!t[6].empty()) kx::CopyToField(header.NumberText, t[6]);
  std::string number = FieldText(header.NumberText);
  if (!number.empty()) number.pop_back();
  std::memset(header.NumberText, 0, sizeof header.NumberText);
  kx::CopyToField(header.NumberText, number);
  std::memset(header.HallSymbol, 0, sizeof header.HallSymbol);

  const std::string symbol = FieldText(header.HMSymbol);
  if (!symbol.empty()) {
    const char letter[2] = {symbol[0], '\0'};
    header.LatticeCentring = LatticeCodeFromLetter(letter);
    const char code[2] = {CentringLetterFromCode(header.LatticeCentring), '\0'};
    kx::CopyToField(header.LatticeLetter, code);
  }
  char* end = nullptr;
  const long it = std::strtol(number.c_str(), &end, 10);
  header.ITNumber = end != number.c_str() && it >= 1 && it <= 230 ? static_cast<int32_t>(it) : 0;
}

// One of the two cell lines: three values into `values`. 0 converted, 1
// read, -1 at the end of the file.
int ReadCellLine(std::FILE* file, double values[3]) {
  std::string line;
  if (!ReadLine(file, line)) return -1;
  std::string w[8];
  double v[3] = {values[0], values[1], values[2]};
  const int n = ScanString(line.c_str(), " %s %s %f %s %s %s %f %s %s %s %f", &w[0], &w[1], &v[0], &w[2],
                           &w[3], &w[4], &v[1], &w[5], &w[6], &w[7], &v[2]);
  if (n <= 0) return 0;
  for (int i = 0; i < 3; ++i)
    if (std::isfinite(v[i])) values[i] = v[i];
  return 1;
}

// Whether the label names a tetrahedral framework site: T and digits.
bool IsFrameworkSite(const std::string& label) {
  if (label.size() < 2 || (label[0] != 'T' && label[0] != 't')) return false;
  for (std::size_t i = 1; i < label.size(); ++i)
    if (label[i] < '0' || label[i] > '9') return false;
  return true;
}

// One row after the heading. A line without a label and three coordinates
// (a caption, a line of blanks) is no atom. 0 when the atom could not be
// added.
int32_t ReadAtomRow(const std::string& line) {
  std::string label, type;
  double v[5] = {};
  const int n = ScanString(line.c_str(), " %s %s %f %f %f %f %f", &label, &type, &v[0], &v[1], &v[2],
                           &v[3], &v[4]);
  if (n < 5) return 1;
  for (double x : v)
    if (!std::isfinite(x)) return 1;
  InputAtom atom{};
  std::string squeezed;
  for (char c : label)
    if (c != ' ' && c != '\t') squeezed += c;
  kx::CopyToField(atom.Label, squeezed);
  for (int i = 0; i < 3; ++i) atom.Position[i] = v[i];
  atom.OccupantCount = 1;
  kx::CopyToField(atom.Occupants[0].Label, FieldText(atom.Label));
  atom.Occupants[0].Occupancy = n >= 6 ? v[3] : 1.0;
  atom.OrtepType = 6;
  atom.IsoValue = v[4];
  atom.Aniso[0] = v[4];
  const std::string typeText = type.substr(0, 3);
  // T sites are silicon (not tritium) when the label names the element.
  const std::string labelText = IsFrameworkSite(squeezed) ? "Si" : FieldText(atom.Label);
  return AddImportedAtom(atom, labelText.c_str(), typeText.c_str());
}

}  // namespace

int32_t ReadZeoliteSheet(ReaderContext& context) {
  std::FILE* file = context.file;
  ImportHeader& header = context.header;
  StartingValues(header);
  context.forceOperators = true;

  bool titled = false, atoms = false;
  // Room for an atom per line, so that a large file's atoms are not copied
  // as the array grows.
  const int32_t lines = LinesAhead(file, kReservedLines);
  if (lines > ModelState.InputAtomCapacity && !GrowAtomArray(lines)) return 0;
  std::string line;
  while (ReadLine(file, line)) {
    if (line.empty() || line[0] == '\r' || line[0] == '\n') continue;
    if (atoms) {
      if (!ReadAtomRow(line)) return 0;
    } else if (!titled) {
      kx::CopyToField(header.Title, line.substr(0, kTitleChars));
      titled = true;
    } else if (BeginsNoCase(line, "Material name:")) {
      const std::string name = line.size() > 15 ? line.substr(15, kNameChars) : std::string();
      kx::CopyToField(header.Title, FieldText(header.Title) + "-" + name);
    } else if (BeginsNoCase(line, "Crystal data:")) {
      ReadCrystalData(line, header);
      double edges[3] = {header.Cell[0], header.Cell[1], header.Cell[2]};
      const int e = ReadCellLine(file, edges);
      if (e < 0) ShowError("a, b, c line not found");
      else if (e == 0) ShowError("Error reading a, b, c line");
      else {
        for (int i = 0; i < 3; ++i) header.Cell[i] = edges[i];
        header.CellGiven = edges[0] > 0.0 && edges[1] > 0.0 && edges[2] > 0.0;
      }
      double angles[3] = {header.Cell[3], header.Cell[4], header.Cell[5]};
      const int a = ReadCellLine(file, angles);
      if (a < 0) ShowError("alpha, beta, gamma line not found");
      else if (a == 0) ShowError("Error reading alpha, beta, gamma line");
      else
        for (int i = 0; i < 3; ++i) header.Cell[i + 3] = angles[i];
    } else if (BeginsNoCase(line, "Atomic coordinates")) {
      atoms = true;
    }
  }
  if (!atoms) ShowError("End of file or read error");
  return 1;
}

int32_t ImportZeoliteSheet(const char* fileName) {
  ReaderSteps steps;
  steps.Code = kImportZeolite;
  steps.ResetMode = 2;
  steps.HeaderCentreOption = 0;
  return RunReaderProtocol(steps, fileName, ReadZeoliteSheet);
}
