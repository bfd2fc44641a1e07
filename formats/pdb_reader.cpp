#include "formats/pdb_reader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "app/base/scan.h"
#include "app/base/text_utils.h"
#include "app/base/user_seam.h"
#include "formats/import_framework.h"
#include "formats/text_lines.h"
#include "model/elements.h"
#include "model/import_build.h"
#include "model/structure.h"

namespace {

// Room of one record: 89 characters and the terminator, zero beyond the
// line's end, so that a column past a short line reads as an end of text.
constexpr std::size_t kRecordSize = 90;
constexpr std::size_t kRecordChars = kRecordSize - 1;

// Atoms reserved before the first record.
constexpr int32_t kFirstAtoms = 500;

void Note(const std::string& text) { kx::Message(text, "Message"); }

// Column `n` (1-based) of the record.
char Column(const char* line, int n) { return line[n - 1]; }

bool IsBlank(char c) { return c == ' ' || c == '\0'; }

// Columns `first` to `last` (1-based) of the record, ending early at its end.
std::string Columns(const char* line, int first, int last) {
  std::string text;
  for (int n = first; n <= last && Column(line, n) != '\0'; ++n) text.push_back(Column(line, n));
  return text;
}

// The text without any blank.
std::string WithoutBlanks(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != ' ') out.push_back(c);
  return out;
}

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The atomic number of an element symbol of one or two letters, compared
// without regard to case; 0 when `symbol` is no element's symbol.
int32_t ExactElementNumber(const std::string& symbol) {
  if (symbol.empty() || symbol.size() > 2) return 0;
  for (char c : symbol)
    if (!std::isalpha(static_cast<unsigned char>(c))) return 0;
  // One-letter symbols are held with a leading blank.
  const char first = symbol.size() > 1 ? UpperAscii(symbol[0]) : ' ';
  const char second = UpperAscii(symbol.back());
  for (int i = 0; i < kElementCount; ++i)
    if (UpperAscii(ElementSymbols[i][0]) == first && UpperAscii(ElementSymbols[i][1]) == second)
      return i + 1;
  return 0;
}

// Whether the record begins with `word`, in any case.
bool Begins(const char* line, const char* word) {
  return CompareNoCaseN(line, word, std::strlen(word)) == 0;
}

// What the reader keeps over the records of one file.
struct PdbReadState {
  char acceptedLocation = '\0';   // the first non-blank alternate location met
  int32_t atoms = 0;              // atoms added
};

void ReadHeaderRecord(const char* line, ImportHeader& header) {
  // The ID, a blank, then the classification and the date.
  const std::string id = Columns(line, 63, 66);
  std::string title = TrimmedString(id);
  const std::string rest = TrimmedString(Columns(line, 11, 62));
  if (!rest.empty()) title += (title.empty() ? "" : " ") + rest;
  kx::CopyToField(header.Title, title);
}

void ReadCrystRecord(const char* line, ImportHeader& header) {
  char symbol[13] = {};
  const std::string text = Columns(line, 56, 67);
  std::memcpy(symbol, text.data(), text.size());
  SqueezeBlanks(symbol, 1, 1, 1, 12);
  kx::CopyToField(header.HMSymbol, FieldText(symbol));
}

// SCALEn: row n of the file goes into column n of the stored matrix.
void ReadScaleRecord(const char* line, int n) {
  double s[3] = {}, u = 0.0;
  const int got = ScanString(line + 7, " %lf %lf %lf %lf", &s[0], &s[1], &s[2], &u);
  if (got < 4 || !std::isfinite(s[0]) || !std::isfinite(s[1]) || !std::isfinite(s[2]) ||
      !std::isfinite(u)) {
    char text[40];
    std::snprintf(text, sizeof text, "Error reading SCALE%d line", n);
    Note(text);
    return;
  }
  for (int j = 0; j < 3; ++j) ScaleMatrix.Matrix[j][n - 1] = s[j];
  ScaleMatrix.Vector[n - 1] = u;
}

// Appends one atom; the array doubles when full, so that a file of many
// atoms does not copy it over and over.
bool AddPdbAtom(const InputAtom& atom, const std::string& element) {
  if (ModelState.InputAtomCount >= ModelState.InputAtomCapacity && ModelState.InputAtomCapacity > 0 &&
      !GrowAtomArray(2 * ModelState.InputAtomCapacity))
    return false;
  return AddImportedAtom(atom, element.c_str(), element.c_str()) != 0;
}

// 1 when the record was taken or passed over, 0 when the atom could not be
// stored.
int32_t ReadAtomRecord(const char* line, PdbReadState& state) {
  const char location = Column(line, 17);
  if (!IsBlank(location)) {
    if (state.acceptedLocation == '\0') state.acceptedLocation = location;
    if (location != state.acceptedLocation) return 1;
  }

  char coordinates[25] = {};
  const std::string columns = Columns(line, 31, 54);
  std::memcpy(coordinates, columns.data(), columns.size());
  double x[3] = {};
  if (ScanString(coordinates, " %f %f %f", &x[0], &x[1], &x[2]) < 3 || !std::isfinite(x[0]) ||
      !std::isfinite(x[1]) || !std::isfinite(x[2])) {
    Note("Error reading atom coordinate line");
    return 1;
  }

  InputAtom atom{};
  for (int k = 0; k < 3; ++k) atom.Position[k] = x[k];
  atom.OrtepType = -1;
  const std::string label = WithoutBlanks(Columns(line, 13, 16));
  kx::CopyToField(atom.Label, label);
  const std::string element = PdbElementText(line);
  kx::CopyToField(atom.ElementText, element);
  atom.OccupantCount = 1;
  SiteOccupant& occupant = atom.Occupants[0];
  kx::CopyToField(occupant.Label, label);
  occupant.Occupancy = 1.0;
  // The element named by the record gives the type number whatever the
  // import options say: an atom name is no element symbol (CA is an alpha
  // carbon, not calcium).
  atom.TypeNumber = ElementNumberFromSymbol(element.c_str());
  if (atom.TypeNumber > 0 && atom.TypeNumber <= kElementCount)
    kx::CopyToField(occupant.Element, TrimmedString(ElementSymbols[atom.TypeNumber - 1]));
  if (!AddPdbAtom(atom, element)) return 0;
  ++state.atoms;
  return 1;
}

// Room for the atoms a file of this size holds when most of its lines are
// atom records of 81 bytes, so that a large file fills one array instead of
// doubling it again and again (each time into fresh memory); up to
// kMostReserved atoms, beyond which the array doubles as it fills.
void ReserveForFile(std::FILE* file) {
  constexpr long kRecordBytes = 81;
  constexpr long kMostReserved = 250000;
  if (!file || std::fseek(file, 0, SEEK_END) != 0) return;
  const long bytes = std::ftell(file);
  std::rewind(file);
  if (bytes <= 0) return;
  const long wanted = std::min(bytes / kRecordBytes + 1, kMostReserved);
  if (wanted > ModelState.InputAtomCapacity) GrowAtomArray(static_cast<int32_t>(wanted));
}

}  // namespace

std::string PdbElementText(const char* line) {
  const std::string given = TrimmedString(Columns(line, 77, 78));
  if (ExactElementNumber(given) > 0) return given;
  const char c13 = Column(line, 13);
  const char c14 = Column(line, 14);
  if (c14 == 'H' && c13 != 'R' && c13 != 'T') return "H";
  if (IsBlank(c13)) return IsBlank(c14) ? std::string() : std::string(1, c14);
  if (Columns(line, 18, 20) == "NAD") return TrimmedString(Columns(line, 14, 16));
  return TrimmedString(Columns(line, 13, 16));
}

int32_t ParsePdbFile(ReaderContext& context) {
  // The matrix belongs to this file alone: a file without SCALE records must
  // not be offered the conversion of the file read before it.
  ScaleMatrix = ScaleMatrixRecord{};
  ReserveForFile(context.file);
  ImportHeader& header = context.header;
  PdbReadState state;
  char line[kRecordSize];
  std::string text;
  while (ReadKeptLine(context.file, text, kRecordChars)) {
    std::memset(line, 0, sizeof line);
    std::memcpy(line, text.data(), text.size());
    if (Begins(line, "ATOM") || Begins(line, "HETATM")) {
      if (!ReadAtomRecord(line, state)) return 0;
    } else if (Begins(line, "HEADER")) {
      ReadHeaderRecord(line, header);
    } else if (Begins(line, "CRYST1")) {
      ReadCrystRecord(line, header);
    } else if (Begins(line, "SCALE1")) {
      ReadScaleRecord(line, 1);
    } else if (Begins(line, "SCALE2")) {
      ReadScaleRecord(line, 2);
    } else if (Begins(line, "SCALE3")) {
      ReadScaleRecord(line, 3);
    }
  }

  if (state.atoms == 0) {
    Note("No atoms found in import file");
    return 0;
  }
  if (state.acceptedLocation != '\0') {
    char note[96];
    std::snprintf(note, sizeof note,
                  "Atoms in alternate locations found - accepted only those designated '%c'",
                  state.acceptedLocation);
    Note(note);
  }
  return 1;
}

int32_t ReadPdbFile(const char* fileName) {
  ReaderSteps steps;
  steps.Code = kImportPdb;
  steps.ResetMode = 0;
  steps.ReserveAtoms = kFirstAtoms;
  steps.HeaderCentreOption = 0;
  // A failed import leaves the matrix of the structure the user had.
  const ScaleMatrixRecord before = ScaleMatrix;
  const int32_t read = RunReaderProtocol(steps, fileName, [](ReaderContext& context) {
    context.forceOperators = true;
    return ParsePdbFile(context);
  });
  if (!read) ScaleMatrix = before;
  return read;
}
