#include "formats/freeform_reader.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/base/c_locale.h"
#include "app/base/scan.h"
#include "app/base/text_utils.h"
#include "app/base/user_seam.h"
#include "formats/import_framework.h"
#include "formats/text_lines.h"
#include "formats/reader_protocol.h"
#include "model/lattice_centring.h"
#include "model/structure.h"

namespace {

// --- the reader's own state ------------------------------------------------

constexpr int kLineChars = 127;
char FreeFormLine[kLineChars + 1];

enum FieldCode : int32_t {
  kFieldDum = 0,
  kFieldLab = 1,
  kFieldCoo = 2,
  kFieldTyp = 3,
  kFieldRad = 4,
  kFieldRmc = 5,
  kFieldFlc = 6,
  kFieldRmp = 7,
  kFieldFlp = 8,
  kFieldPen = 9,
};
constexpr int kFieldCodeCount = 10;
const char* const kFieldCodeWords[kFieldCodeCount] = {"DUM", "LAB", "COO", "TYP", "RAD",
                                                      "RMC", "FLC", "RMP", "FLP", "PEN"};

// Fields of a FIELDS line that are looked at.
constexpr int kMaxFields = 30;

struct FieldListRecord {
  int32_t Codes[kMaxFields];
  int32_t Count;
};
FieldListRecord FieldList;

// What follows each atom line.
enum LineMode : int32_t { kModeNone = 0, kModeTfb = 1, kModeTfu = 2, kModeVector = 3 };

struct AtomDefaultsRecord {
  bool TypeGiven;
  int32_t Type;
  bool RadiusGiven;
  double Radius;
  bool RimColourGiven;
  int32_t RimColour[3];
  bool FillColourGiven;
  int32_t FillColour[3];
  bool RimPatternGiven;
  int32_t RimPattern;
  bool FillPatternGiven;
  int32_t FillPattern;
  bool PenGiven;
  int32_t Pen;
};
AtomDefaultsRecord AtomDefaults;

void StartFieldList() {
  FieldList = FieldListRecord{};
  FieldList.Codes[0] = kFieldLab;
  FieldList.Codes[1] = kFieldCoo;
  FieldList.Count = 2;
}

std::string Format(const char* format, int value) {
  char text[160];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string Format(const char* format, int a, int b) {
  char text[160];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

void ShowError(const std::string& text) { kx::Message(text, "Error"); }

// A question of the atom part: true when the user pressed OK.
bool AskToGoOn(const std::string& text) {
  return kx::Message(text, "", kx::MessageStyle::OkCancel) != kx::Answer::Cancel;
}

// --- lines and fields ------------------------------------------------------

// One line of `file` into FreeFormLine: its first 127 characters; the rest of
// a longer line is passed over. False at the end of the file.
bool ReadCutLine(std::FILE* file) {
  std::memset(FreeFormLine, 0, sizeof FreeFormLine);
  std::string line;
  if (!ReadKeptLine(file, line, kLineChars)) return false;
  std::memcpy(FreeFormLine, line.data(), line.size());
  return true;
}

// Whether the line holds nothing but blanks (a NUL byte read from the file
// counts as nothing).
bool OnlyBlanks() {
  for (int i = 0; i < kLineChars; ++i)
    if (FreeFormLine[i] != ' ' && FreeFormLine[i] != '\0') return false;
  return true;
}

// The next line that holds a character other than a blank, in upper case.
// 0, or -2 at the end of the file.
int ReadUpperLine(std::FILE* file) {
  do {
    if (!file || !ReadCutLine(file)) {
      std::memset(FreeFormLine, 0, sizeof FreeFormLine);
      return -2;
    }
  } while (OnlyBlanks());
  for (int i = 0; i < kLineChars; ++i) {
    const char c = FreeFormLine[i];
    if (c >= 'a' && c <= 'z') FreeFormLine[i] = static_cast<char>(c - 'a' + 'A');
  }
  return 0;
}

bool IsSeparator(char c) {
  return c == ' ' || c == ',' || c == '\t' || c == '\r' || c == '\n' || c == '\0';
}

// The first and last position of the next field at or after `start`; false
// when only separators remain.
bool NextLineField(int start, int& first, int& last) {
  int i = start < 0 ? 0 : start;
  while (i < kLineChars && IsSeparator(FreeFormLine[i])) ++i;
  if (i >= kLineChars) return false;
  first = i;
  while (i < kLineChars && !IsSeparator(FreeFormLine[i])) ++i;
  last = i - 1;
  return true;
}

// The characters from `first` to `last` (none when last < first).
std::string FieldChars(int first, int last) {
  if (first < 0 || last < first || first >= kLineChars) return std::string();
  if (last >= kLineChars) last = kLineChars - 1;
  return std::string(FreeFormLine + first, static_cast<std::size_t>(last - first + 1));
}

// The number text of a field: cut at its first "(", which opens a standard
// uncertainty.
std::string NumberChars(int first, int last) {
  std::string text = FieldChars(first, last);
  const std::size_t bracket = text.find('(');
  if (bracket != std::string::npos) text.resize(bracket);
  return text;
}

bool LooksNumeric(const std::string& text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  if (i < text.size() && text[i] == '.') ++i;
  return i < text.size() && text[i] >= '0' && text[i] <= '9';
}

// The integer at the start of the field; 0 for a text that is not a number.
// Values beyond the range of an int are held at its ends.
int32_t FieldToInt(int first, int last) {
  const std::string text = NumberChars(first, last);
  if (!LooksNumeric(text)) return 0;
  errno = 0;
  const long value = std::strtol(text.c_str(), nullptr, 10);
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

// The real number at the start of the field; 0 for a text that is not a
// number, and for one beyond the range of a double.
double FieldToReal(int first, int last) {
  const std::string text = NumberChars(first, last);
  if (!LooksNumeric(text)) return 0.0;
  kx::CLocaleScope c;
  const double value = std::strtod(text.c_str(), nullptr);
  return std::isfinite(value) ? value : 0.0;
}

// Whether the field begins with `word`.
bool FieldBegins(int first, int last, const char* word) {
  const int n = static_cast<int>(std::strlen(word));
  return last - first + 1 >= n && std::strncmp(FreeFormLine + first, word, n) == 0;
}

// Up to `count` characters of the line from `start`, trimmed.
std::string TrimmedText(int start, int count) {
  std::string text;
  for (int i = start; i < kLineChars && i < start + count && FreeFormLine[i] != '\0'; ++i)
    text += FreeFormLine[i];
  return std::string(TrimWhite(text));
}

// --- header part -------------------------------------------------------------

bool CellIsSound(const double cell[6]) {
  for (int i = 0; i < 6; ++i)
    if (!std::isfinite(cell[i])) return false;
  for (int i = 0; i < 3; ++i)
    if (cell[i] <= 0.0 || cell[i + 3] <= 0.0 || cell[i + 3] >= 180.0) return false;
  return true;
}

// Acts on a header line whose first field runs from `first` to `last`.
// False when the line is no header line: it starts the atom part.
bool ReadHeaderLine(ImportHeader& header, double& factor, int first, int last) {
  std::string word;
  if (FieldBegins(first, last, "FACTOR")) {
    int f2 = 0, l2 = 0;
    if (NextLineField(last + 1, f2, l2))
      factor = FieldToReal(f2, l2);
    else
      kx::Message("Error in FACTOR line - line will be ignored", "Warning");
  } else if (FieldBegins(first, last, "TITL")) {
    kx::CopyToField(header.Title, TrimmedText(last + 1, 75));
  } else if (FieldBegins(first, last, "CELL")) {
    double cell[6] = {};
    if (ScanString(FreeFormLine, "%s %f %f %f %f %f %f", &word, &cell[0], &cell[1], &cell[2],
                   &cell[3], &cell[4], &cell[5]) < 7 ||
        !CellIsSound(cell)) {
      ShowError("Error in CELL line - line will be ignored");
    } else {
      for (int i = 0; i < 6; ++i) header.Cell[i] = cell[i];
      header.CellGiven = 1;
    }
  } else if (FieldBegins(first, last, "SPGP")) {
    kx::CopyToField(header.HMSymbol, TrimmedText(first + 5, 24));
  } else if (FieldBegins(first, last, "HALL")) {
    // The symbol is the rest of the line: its parts may be joined by blanks
    // as typed, or by "_" as the writer joins them.
    std::string hall = TrimmedText(last + 1, kLineChars);
    for (char& c : hall)
      if (c == '_') c = ' ';
    hall = std::string(TrimWhite(hall));
    if (hall.empty()) {
      ShowError("Error in HALL line - line will be ignored");
    } else {
      kx::CopyToField(header.HallSymbol, hall);
    }
  } else if (FieldBegins(first, last, "SYMM")) {
    std::string text = TrimmedText(first + 5, 39);
    std::string op;
    for (char c : text)
      if (c != ' ' && c != '\t') op += c;
    if (op.empty()) {
      ShowError("Error in SYMM line - line will be ignored");
    } else {
      AddSymmetryLine(op.c_str());
      header.OperatorsGiven = 1;
    }
  } else if (FieldBegins(first, last, "LATT")) {
    std::string letter;
    int centre = 1;
    if (ScanString(FreeFormLine, "%s %s %d", &word, &letter, &centre) < 3 ||
        !IsBasicCentringCode(CentringCodeFromLetter(letter[0]))) {
      ShowError("Error in LATT line - line will be ignored");
    } else {
      header.LatticeLetter[0] = letter[0];
      header.LatticeLetter[1] = '\0';
      header.LatticeCentring = LatticeCodeFromLetter(header.LatticeLetter);
      header.CentreOption = centre;
    }
  } else if (FieldBegins(first, last, "FORM")) {
    double face[4] = {};
    if (ScanString(FreeFormLine, "%s %lf %lf %lf %lf", &word, &face[0], &face[1], &face[2],
                   &face[3]) < 5)
      ShowError("Error in FORM line - line will be ignored");
    else
      AddCrystalFace(face[0], face[1], face[2], face[3]);
  } else {
    return false;
  }
  return true;
}

// --- FIELDS and DEFAULT lines ------------------------------------------------

// Parses FreeFormLine as a FIELDS line into FieldList; `mode` keeps its
// value unless a mode word (or an unknown code) changes it.
void ReadFieldsLine(bool& isFields, int32_t& mode) {
  isFields = false;
  int first = 0, last = 0;
  if (!NextLineField(0, first, last)) {
    ShowError("No fields found");
    return;
  }
  if (!FieldBegins(first, last, "FIELDS")) return;
  isFields = true;

  FieldListRecord list{};
  bool coordinates = false;
  int position = last + 1;
  for (int n = 0; n < kMaxFields && NextLineField(position, first, last); ++n) {
    position = last + 1;
    if (FieldBegins(first, last, "TFB")) {
      mode = kModeTfb;
    } else if (FieldBegins(first, last, "TFU")) {
      mode = kModeTfu;
    } else if (FieldBegins(first, last, "VEC")) {
      if (mode == kModeTfb || mode == kModeTfu)
        ShowError("Temp. factors not allowed with vectors - Temp. factors will not be read");
      mode = kModeVector;
    } else {
      int32_t code = -1;
      for (int c = 0; c < kFieldCodeCount; ++c)
        if (FieldBegins(first, last, kFieldCodeWords[c])) code = c;
      if (code < 0) {
        ShowError("Unrecognized field in FIELDS line - this field will be read as DUM");
        code = kFieldDum;
        mode = kModeNone;
      }
      coordinates = coordinates || code == kFieldCoo;
      list.Codes[list.Count++] = code;
    }
  }
  if (!coordinates) {
    ShowError("LAB or COO field not found in FIELDS line - fields will be:  LAB COO");
    StartFieldList();
    return;
  }
  FieldList = list;
}

// Parses FreeFormLine as a DEFAULT line into AtomDefaults, which it replaces.
void ReadDefaultLine(bool& isDefault, bool& cancel, int32_t lineNumber) {
  isDefault = false;
  cancel = false;
  int first = 0, last = 0;
  if (!NextLineField(0, first, last)) {
    ShowError("No fields found in first line");
    return;
  }
  if (!FieldBegins(first, last, "DEFAULT")) return;
  isDefault = true;
  AtomDefaults = AtomDefaultsRecord{};

  // Green and blue of a colour: the two fields after the red one.
  auto readColour = [&](int position, int32_t colour[3], bool& given) {
    colour[0] = FieldToInt(first + 4, last);
    for (int k = 1; k < 3; ++k) {
      if (!NextLineField(position, first, last)) {
        if (!AskToGoOn(Format("Error reading DEFAULT line - line %d", lineNumber))) cancel = true;
        return false;
      }
      position = last + 1;
      colour[k] = FieldToInt(first, last);
    }
    given = true;
    return true;
  };

  int position = last + 1;
  while (NextLineField(position, first, last)) {
    position = last + 1;
    if (FieldBegins(first, last, "TYP=")) {
      AtomDefaults.Type = FieldToInt(first + 4, last);
      AtomDefaults.TypeGiven = true;
    } else if (FieldBegins(first, last, "RAD=")) {
      AtomDefaults.Radius = FieldToReal(first + 4, last);
      AtomDefaults.RadiusGiven = true;
    } else if (FieldBegins(first, last, "RMC=")) {
      if (!readColour(position, AtomDefaults.RimColour, AtomDefaults.RimColourGiven)) return;
      position = last + 1;
    } else if (FieldBegins(first, last, "FLC=")) {
      if (!readColour(position, AtomDefaults.FillColour, AtomDefaults.FillColourGiven)) return;
      position = last + 1;
    } else if (FieldBegins(first, last, "RMP=")) {
      AtomDefaults.RimPattern = FieldToInt(first + 4, last);
      AtomDefaults.RimPatternGiven = true;
    } else if (FieldBegins(first, last, "FLP=")) {
      AtomDefaults.FillPattern = FieldToInt(first + 4, last);
      AtomDefaults.FillPatternGiven = true;
    } else if (FieldBegins(first, last, "PEN=")) {
      AtomDefaults.Pen = FieldToInt(first + 4, last);
      AtomDefaults.PenGiven = true;
    }
  }
}

// --- atom entries -------------------------------------------------------------

enum class EntryEnd { Add, Cancel };

// Up to `count` numbers from the fields of FreeFormLine; missing ones are 0.
void ReadNumberLine(double* values, int count) {
  int position = 0, first = 0, last = 0;
  for (int i = 0; i < count; ++i) {
    values[i] = 0.0;
    if (NextLineField(position, first, last)) {
      position = last + 1;
      values[i] = FieldToReal(first, last);
    } else {
      position = kLineChars;
    }
  }
}

void ApplyDefaults(InputAtom& atom) {
  const AtomDefaultsRecord& d = AtomDefaults;
  if (d.TypeGiven) atom.TypeNumber = d.Type;
  if (d.RadiusGiven) atom.Radius = d.Radius;
  if (d.RimColourGiven)
    for (int k = 0; k < 3; ++k) atom.DrawingAttributes[k] = d.RimColour[k];
  if (d.FillColourGiven)
    for (int k = 0; k < 3; ++k) atom.DrawingAttributes[3 + k] = d.FillColour[k];
  if (d.RimPatternGiven) atom.DrawingAttributes[6] = d.RimPattern;
  if (d.FillPatternGiven) atom.DrawingAttributes[7] = d.FillPattern;
  if (d.PenGiven) atom.DrawingAttributes[8] = d.Pen;
}

// Reads the columns of the atom line in FreeFormLine and the line that
// follows it in the current mode into `atom`.
EntryEnd ReadAtomEntry(std::FILE* file, int32_t lineNumber, int32_t mode, double factor,
                       InputAtom& atom) {
  atom = InputAtom{};
  atom.OrtepType = -1;
  bool labelRead = false;
  bool complete = true;
  int position = 0, first = 0, last = 0;

  // The second and third value of a three-field column. When one is missing
  // and the user goes on, it takes the value of the last field found.
  auto further = [&](const char* missing) {
    if (NextLineField(position, first, last)) {
      position = last + 1;
      return true;
    }
    return AskToGoOn(Format(missing, lineNumber));
  };

  for (int32_t column = 0; column < FieldList.Count; ++column) {
    if (!NextLineField(position, first, last)) {
      if (!AskToGoOn(Format("Field %d in line %d not found", column + 1, lineNumber)))
        return EntryEnd::Cancel;
      complete = false;
      break;
    }
    position = last + 1;
    int32_t* attributes = atom.DrawingAttributes;
    switch (FieldList.Codes[column]) {
      case kFieldLab:
        kx::CopyToField(atom.Label, FieldChars(first, last).substr(0, 6));
        labelRead = true;
        break;
      case kFieldCoo:
        atom.Position[0] = FieldToReal(first, last);
        if (!further("2nd fractional coordinate field not found in line %d")) return EntryEnd::Cancel;
        atom.Position[1] = FieldToReal(first, last);
        if (!further("3rd fractional coordinate field not found in line %d")) return EntryEnd::Cancel;
        atom.Position[2] = FieldToReal(first, last);
        for (double& x : atom.Position) x *= factor;
        break;
      case kFieldTyp:
        atom.TypeNumber = FieldToInt(first, last);
        break;
      case kFieldRad:
        atom.Radius = FieldToReal(first, last);
        break;
      case kFieldRmc:
        attributes[0] = FieldToInt(first, last);
        if (!further("Green rim color component field not found in line %d")) return EntryEnd::Cancel;
        attributes[1] = FieldToInt(first, last);
        if (!further("Blue rim color component field not found in line %d")) return EntryEnd::Cancel;
        attributes[2] = FieldToInt(first, last);
        break;
      case kFieldFlc:
        attributes[3] = FieldToInt(first, last);
        if (!further("Green fill color component field not found in line %d")) return EntryEnd::Cancel;
        attributes[4] = FieldToInt(first, last);
        if (!further("Blue fill color component field not found in line %d")) return EntryEnd::Cancel;
        attributes[5] = FieldToInt(first, last);
        break;
      case kFieldRmp:
        attributes[6] = FieldToInt(first, last);
        break;
      case kFieldFlp:
        attributes[7] = FieldToInt(first, last);
        break;
      case kFieldPen:
        attributes[8] = FieldToInt(first, last);
        break;
      default:  // DUM
        break;
    }
  }

  if (complete && (mode == kModeTfb || mode == kModeTfu)) {
    if (ReadUpperLine(file) != 0) {
      if (!AskToGoOn(Format("Error reading temperature factor line %d", lineNumber)))
        return EntryEnd::Cancel;
    } else {
      double terms[6];
      ReadNumberLine(terms, 6);
      for (int t = 0; t < 6; ++t) atom.Aniso[t] = terms[t];
      if (terms[1] == 0.0) {
        atom.OrtepType = mode == kModeTfb ? 6 : 10;
        atom.IsoValue = terms[0];
      } else {
        atom.OrtepType = mode == kModeTfb ? 0 : 8;
      }
    }
  } else if (complete && mode == kModeVector) {
    if (ReadUpperLine(file) != 0) {
      if (!AskToGoOn(Format("Error reading vector line %d", lineNumber))) return EntryEnd::Cancel;
    } else {
      double values[4];
      ReadNumberLine(values, 4);
      for (int k = 0; k < 3; ++k) atom.Vector[k] = values[k];
      atom.VectorLength = values[3];
      atom.VectorFlag = 1;
    }
  }

  if (complete || labelRead) ApplyDefaults(atom);
  atom.OccupantCount = 1;
  SiteOccupant& occupant = atom.Occupants[0];
  kx::CopyToField(occupant.Label, std::string(atom.Label, strnlen(atom.Label, sizeof atom.Label)));
  occupant.Occupancy = 1.0;
  occupant.TypeNumber = atom.TypeNumber;
  return EntryEnd::Add;
}

// Adds the atom (AddImportedAtom grows the array).
bool AddFreeFormAtom(const InputAtom& atom) {
  const std::string label(atom.Label, strnlen(atom.Label, sizeof atom.Label));
  return AddImportedAtom(atom, label.c_str(), label.c_str()) != 0;
}

}  // namespace

int32_t ReadFreeFormFile(ImportHeader& header) {
  header = ImportHeader{};
  header.CentreOption = 1;
  AtomDefaults = AtomDefaultsRecord{};
  StartFieldList();
  int32_t mode = kModeNone;
  double factor = 1.0;
  std::FILE* file = ImportFile;

  // Header part: keyword lines until the first other line.
  for (;;) {
    if (ReadUpperLine(file) != 0) {
      ShowError("Input error reading first line");
      return 0;
    }
    int first = 0, last = 0;
    if (!NextLineField(0, first, last)) {
      ShowError("No fields found in first line");
      return 0;
    }
    if (!ReadHeaderLine(header, factor, first, last)) break;
  }

  // Atom part: one entry after the other, to the end of the file.
  int32_t atoms = 0;
  bool cancelled = false;
  for (int32_t line = 1;; ++line) {
    if (line > 1 && ReadUpperLine(file) != 0) break;
    bool isFields = false;
    ReadFieldsLine(isFields, mode);
    if (isFields && ReadUpperLine(file) != 0) break;
    bool isDefault = false;
    ReadDefaultLine(isDefault, cancelled, line);
    if (cancelled) break;
    if (isDefault && ReadUpperLine(file) != 0) break;

    InputAtom atom;
    if (ReadAtomEntry(file, line, mode, factor, atom) == EntryEnd::Cancel) {
      cancelled = true;
      break;
    }
    if (!AddFreeFormAtom(atom)) return 0;
    ++atoms;
  }

  if (atoms == 0) {
    if (!cancelled) kx::Message("No atoms found in import file", "Message");
    return 0;
  }
  return 1;
}

int32_t ImportFreeFormFile(const char* fileName) {
  ReaderSteps steps;
  steps.Code = kImportFreeForm;
  steps.ResetMode = 0;
  steps.HeaderCentreOption = 1;
  return RunReaderProtocol(steps, fileName, [](ReaderContext& context) {
    const int32_t read = ReadFreeFormFile(context.header);
    // Without a symbol the file's operators are the symmetry, whatever the
    // import options prefer (as the writer gives a structure whose symbol
    // names no group).
    const ImportHeader& h = context.header;
    if (h.OperatorsGiven && TrimWhite(FieldText(h.HallSymbol)).empty() && TrimWhite(FieldText(h.HMSymbol)).empty())
      context.forceOperators = true;
    return read;
  });
}
