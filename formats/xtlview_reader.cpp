/*
 * Parses an XTLVIEW file in two passes: a scan of the whole file records where each entry starts
 * and registers its label, then the chosen entry is read from its first line. Each helper
 * continues at the file position where the one before it stopped, so title, symbol, cell, symmetry
 * and atoms must be read in that order. Header values go into the context's header, while
 * operators and atoms are handed at once to the import's add functions. The mode at the end of the
 * cell line decides which symmetry section is read, and an origin shift found there is carried on
 * to the atom step.
 */
#include "formats/xtlview_reader.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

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

constexpr std::size_t kLineChars = 127;
constexpr std::size_t kNameChars = 32;
constexpr int kMaxMatrices = 192;          // matrices read of one entry
constexpr int kMaxCentringVectors = 8;     // vectors read (three are kept)
// Used for atoms as well as lines: the look ahead takes twice this, 524288 lines, and half of them
// gives room for 262144 atoms.
constexpr int32_t kReservedLines = 1 << 18;

bool ReadLine(std::FILE* file, std::string& line) { return ReadTextLine(file, line, kLineChars); }

// Turns NaN and infinity into 0, so that the comparisons and the wrapping of coordinates further
// down work on ordinary numbers.
double Finite(double v) { return std::isfinite(v) ? v : 0.0; }

// The entries' names and start positions. An entry starts at a line that
// is neither empty, nor begins with two blanks or "STOP", and ends at "END".
std::vector<long> FindEntries(std::FILE* file) {
  std::vector<long> starts;
  bool inside = false;
  std::string line;
  for (;;) {
    // Taken before the line is read, so a later seek to it delivers the entry's title line again.
    const long position = std::ftell(file);
    if (!ReadLine(file, line)) break;
    // Until "END" the lines belong to the open entry, so an atom label or a cell line is not
    // mistaken for the start of another.
    if (inside) {
      if (BeginsNoCase(line, "END")) inside = false;
      continue;
    }
    if (line.empty() || line.compare(0, 2, "  ") == 0 || BeginsNoCase(line, "STOP")) continue;
    inside = true;
    // Labels are numbered from 1, so choice n belongs to starts[n - 1]. The position is stored
    // only after its label was accepted, which keeps the two lists equally long.
    if (!AddDataSetLabel(line.substr(0, kNameChars).c_str(), static_cast<int32_t>(starts.size()) + 1)) break;
    starts.push_back(position);
  }
  // The scan normally runs to the end of the file; its end and error marks are cleared before the
  // same stream is read again.
  std::clearerr(file);
  return starts;
}

// The symbol after "SPACE GROUP": blanks before it skipped, "(", ")", ":"
// and "=" left out, ended by a blank, the line end or its tenth character.
bool SymbolOf(const std::string& line, std::string& symbol) {
  // The search runs on an upper-case copy of equal length, so the position found also fits the
  // original line and the symbol keeps its case. "Space group = P212121" gives "P212121". The
  // result is true once the words are there, even if no symbol follows.
  std::string upper = line;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const std::size_t at = upper.find("SPACE GROUP");
  if (at == std::string::npos) return false;
  symbol.clear();
  for (std::size_t i = at + 11; i < line.size() && symbol.size() < 10; ++i) {
    const char c = line[i];
    if (c == '(' || c == ')' || c == ':' || c == '=') continue;
    if (c == ' ' || c == '\t') {
      if (symbol.empty()) continue;
      break;
    }
    symbol += c;
  }
  return true;
}

// Mode 0: the matrices (-I through the origin makes the structure
// centrosymmetric and is not kept) and the centring vectors.
void ReadExplicitSymmetry(std::FILE* file, ImportHeader& header) {
  // Added before anything is read, so the identity is present even when the section ends at once.
  AddSymmetryLine("X,Y,Z;");
  std::string line;
  int count = 0;
  if (!ReadLine(file, line)) return;
  ScanString(line.c_str(), " %d", &count);
  if (count > kMaxMatrices) count = kMaxMatrices;
  for (int k = 0; k < count; ++k) {
    double m[3][4] = {};
    for (int row = 0; row < 3; ++row) {
      if (!ReadLine(file, line)) return;
      ScanString(line.c_str(), " %f %f %f %f", &m[row][0], &m[row][1], &m[row][2], &m[row][3]);
      for (double& v : m[row]) v = Finite(v);
    }
    // Columns 0 to 2 hold the rotation and column 3 the translation. Rows "-1 0 0 0", "0 -1 0 0",
    // "0 0 -1 0" count as the inversion at the origin; with 0.5 in a fourth column the centre lies
    // elsewhere, and the matrix is kept as an operator.
    bool minusI = true, translated = false;
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 3; ++c) minusI = minusI && m[r][c] == (r == c ? -1.0 : 0.0);
      translated = translated || m[r][3] != 0.0;
    }
    if (minusI && !translated) {
      header.CentreOption = 0;
    } else {
      AppendSymmetryMatrix(m);
      header.OperatorsGiven = 1;
    }
  }

  double vectors[3][3] = {};
  int vectorCount = 0;
  // The bound lets one more line be read after the eighth vector, so that the closing zero vector
  // is taken too and not left for the atom step.
  while (vectorCount <= kMaxCentringVectors && ReadLine(file, line)) {
    double v[3] = {};
    ScanString(line.c_str(), " %f %f %f", &v[0], &v[1], &v[2]);
    for (double& x : v) x = Finite(x);
    // A zero vector ends the list and is not counted.
    if (v[0] == 0.0 && v[1] == 0.0 && v[2] == 0.0) break;
    if (vectorCount < 3) std::memcpy(vectors[vectorCount], v, sizeof v);
    ++vectorCount;
  }
  auto half = [](double x) { return std::fabs(x - 0.5) < 1e-4; };
  auto zero = [](double x) { return std::fabs(x) < 1e-4; };
  int32_t centring = 0;
  // None, two or three vectors settle the code by their number alone; a single one is compared by
  // its components, so "0 0.5 0.5" gives 2. A single vector that fits no pattern, or more than
  // three vectors, leaves 0, and then the header's lattice letter is not touched.
  if (vectorCount == 0) centring = 1;
  else if (vectorCount == 3) centring = 5;
  else if (vectorCount == 2) centring = 7;
  else if (vectorCount == 1) {
    const double* v = vectors[0];
    if (half(v[0]) && half(v[1]) && half(v[2])) centring = 6;
    else if (zero(v[0]) && half(v[1]) && half(v[2])) centring = 2;
    else if (half(v[0]) && zero(v[1]) && half(v[2])) centring = 3;
    else if (half(v[0]) && half(v[1]) && zero(v[2])) centring = 4;
  }
  header.LatticeCentring = centring;
  if (centring > 0) {
    const char letter[2] = {CentringLetterFromCode(centring), '\0'};
    kx::CopyToField(header.LatticeLetter, letter);
  }
}

// Mode < 0: an origin shift for the atoms, or with no shift an axis
// transposition that names the setting.
void ReadTransposition(std::FILE* file, ImportHeader& header, double shift[3]) {
  std::string line;
  if (!ReadLine(file, line)) return;
  ScanString(line.c_str(), " %f %f %f", &shift[0], &shift[1], &shift[2]);
  for (int i = 0; i < 3; ++i) shift[i] = Finite(shift[i]);
  int m[9] = {};
  for (int row = 0; row < 3; ++row) {
    if (!ReadLine(file, line)) break;
    ScanString(line.c_str(), " %d %d %d", &m[3 * row], &m[3 * row + 1], &m[3 * row + 2]);
  }
  // Tested only after the matrix rows were read, so that with a shift the file still stands at the
  // first atom line.
  if (shift[0] != 0.0 || shift[1] != 0.0 || shift[2] != 0.0) return;
  struct Setting {
    int first[5];
    const char* suffix;
  } const settings[] = {{{0, 1, 0, 0, 0}, ":cab"},  {{0, 0, 1, 1, 0}, ":bca"}, {{1, 0, 0, 0, 0}, ":a-cb"},
                        {{0, 1, 0, 1, 0}, ":ba-c"}, {{0, 0, 1, 0, 1}, ":-cba"}};
  // The first five of the nine elements are enough to tell these settings apart. Rows "0 1 0", "0
  // 0 1", "1 0 0" begin 0 1 0 0 0 and append ":cab" to the number text.
  for (const Setting& s : settings) {
    if (std::memcmp(s.first, m, sizeof s.first) != 0) continue;
    kx::CopyToField(header.NumberText, FieldText(header.NumberText) + s.suffix);
    return;
  }
  kx::Message("Unknown axis transposition - try using symbol", "Error");
}

enum class AtomMode { Iso, AnisoBeta, AnisoU };

// The atom sections, to "END" or the end of the file. 0 when an atom could
// not be added.
int32_t ReadAtoms(std::FILE* file, const double shift[3]) {
  // Atoms that come before a section heading are read as isotropic.
  AtomMode mode = AtomMode::Iso;
  const bool shifted = shift[0] != 0.0 || shift[1] != 0.0 || shift[2] != 0.0;
  std::string line;
  while (ReadLine(file, line)) {
    if (BeginsNoCase(line, "END")) break;
    if (BeginsNoCase(line, "ANISOB")) { mode = AtomMode::AnisoBeta; continue; }
    if (BeginsNoCase(line, "ANISOU")) { mode = AtomMode::AnisoU; continue; }
    if (BeginsNoCase(line, "ANIONS")) continue;
    if (BeginsNoCase(line, "ISO")) { mode = AtomMode::Iso; continue; }
    std::string label;
    // The label is the first six characters without their blanks, so " O 1" becomes "O1".
    for (char c : line.substr(0, 6))
      if (c != ' ' && c != '\t') label += c;
    if (label.empty()) continue;
    if (!ReadLine(file, line)) break;
    InputAtom atom{};
    double v[9] = {};
    ScanString(line.c_str(), " %f %f %f %f %f %f %f %f %f", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6],
               &v[7], &v[8]);
    for (int i = 0; i < 3; ++i) {
      double x = Finite(v[i]);
      // Only shifted atoms are brought back into the cell, by one step: 0.9 + 0.25 = 1.15 becomes
      // 0.15. Without a shift, coordinates stay as given, even outside 0 to 1.
      if (shifted) {
        x += shift[i];
        if (x >= 1.0) x -= 1.0;
        else if (x < 0.0) x += 1.0;
      }
      atom.Position[i] = x;
    }
    if (mode == AtomMode::Iso) {
      atom.OrtepType = -1;
    } else {
      // Both anisotropic kinds fill the same six fields from the values after x, y and z; only
      // OrtepType tells them apart.
      for (int i = 0; i < 6; ++i) atom.Aniso[i] = Finite(v[3 + i]);
      atom.OrtepType = mode == AtomMode::AnisoBeta ? 0 : 8;
    }
    kx::CopyToField(atom.Label, label);
    atom.OccupantCount = 1;
    kx::CopyToField(atom.Occupants[0].Label, label);
    atom.Occupants[0].Occupancy = 1.0;
    if (!AddImportedAtom(atom, FieldText(atom.Label).c_str(), "")) return 0;
  }
  return 1;
}

}  // namespace

int32_t ReadXtlviewFile(ReaderContext& context) {
  std::FILE* file = context.file;
  ImportHeader& header = context.header;
  kx::CopyToField(header.Title, "XTLVIEW file");

  const std::vector<long> starts = FindEntries(file);
  long start = 0;
  // If no entry was found, nothing is asked and reading begins at the top of the file.
  if (!starts.empty()) {
    const int32_t chosen = context.ChooseDataSet();
    // Also keeps the index into the start positions within range.
    if (chosen < 1 || chosen > static_cast<int32_t>(starts.size())) return 0;
    start = starts[chosen - 1];
  }
  if (std::fseek(file, start, SEEK_SET) != 0) return 0;
  // Room for an atom per two lines (its label and its values), so that a
  // large file's atoms are not copied as the array grows.
  const int32_t room = LinesAhead(file, 2 * kReservedLines) / 2;
  if (room > ModelState.InputAtomCapacity && !GrowAtomArray(room)) return 0;

  std::string line;
  if (ReadLine(file, line)) kx::CopyToField(header.Title, line.substr(0, 80));
  // The symbol line is the third; a file whose second line holds the symbol
  // (no line between the title and it) is read the same way.
  std::string second;
  ReadLine(file, second);
  std::string symbol;
  if (!SymbolOf(second, symbol)) {
    std::string third;
    ReadLine(file, third);
    if (!SymbolOf(third, symbol)) symbol = "not found";
  }
  kx::CopyToField(header.HMSymbol, symbol);

  double cell[6] = {};
  int mode = 1;
  // Clearing drops the title still held here, so a missing cell line fails the scan below.
  if (!ReadLine(file, line)) line.clear();
  bool read = ScanString(line.c_str(), " %f %f %f %f %f %f %d", &cell[0], &cell[1], &cell[2], &cell[3],
                         &cell[4], &cell[5], &mode) == 7;
  for (double v : cell) read = read && std::isfinite(v);
  if (!read) {
    // Reading goes on without a cell. The mode may have been converted although another value
    // failed, so it is set back to 1, which skips both symmetry sections.
    kx::Message("Error reading cell line", "Error");
    mode = 1;
  } else {
    for (int i = 0; i < 6; ++i) header.Cell[i] = cell[i];
    header.CellGiven = 1;
  }

  double shift[3] = {0.0, 0.0, 0.0};
  // A positive mode has no section of its own here, and the atoms follow the cell line directly.
  if (mode == 0) ReadExplicitSymmetry(file, header);
  else if (mode < 0) ReadTransposition(file, header, shift);
  return ReadAtoms(file, shift);
}

int32_t ImportXtlviewFile(const char* fileName) {
  ReaderSteps steps;
  steps.Code = kImportXtlview;
  steps.ResetMode = 0;
  steps.HeaderCentreOption = 1;
  return RunReaderProtocol(steps, fileName, ReadXtlviewFile);
}
