#include "formats/dormek_reader.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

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
constexpr std::size_t kTitleChars = 79;    // of the first line
constexpr std::size_t kRecordChars = 254;  // of every further line
constexpr std::size_t kOperatorChars = 31; // an operator line of the structure record

void ShowError(const std::string& text) { kx::Message(text, "Error"); }

// "File read error: " and the first 20 characters of the line.
int32_t ReadError(const std::string& line) {
  ShowError("File read error: " + line.substr(0, 20));
  return 0;
}

// The text of the line up to its first NUL byte (a binary file may hold
// some).
std::string TextOf(const std::string& line) { return std::string(line.c_str()); }

// Columns `first` to `last` (1-based) of the line, as far as it reaches.
std::string Columns(const std::string& line, std::size_t first, std::size_t last) {
  if (line.size() < first) return std::string();
  return line.substr(first - 1, last - first + 1);
}

double DegreesPerRadian() {
  const double r = ProgramState.MathConstants.DegToRad;
  return r > 0.0 ? r : 3.1415927 / 180.0;
}

// What one read keeps beside the header.
struct DormekRead {
  bool valid = false;        // a VERS record was seen
  int symmetryKind = 0;      // the first integer of SYM1; 3 after CFTT
  bool cellValue[6] = {};    // which cell values a CELL record gave
};

// FLG2: integer 6 the further symmetry integer, integer 7 the lattice
// centring, the text the lattice letter (its first character).
int FlagRecord(const char* text, ImportHeader& header) {
  std::string keyword;
  int unused[5] = {};
  int code = header.HeaderCode;
  int centring = header.LatticeCentring;
  const int n = ScanString(text, "%s %d %d %d %d %d %d %d %s", &keyword, &unused[0], &unused[1],
                           &unused[2], &unused[3], &unused[4], &code, &centring, header.LatticeLetter);
  if (n >= 7) header.HeaderCode = code;
  if (n >= 8) header.LatticeCentring = centring;
  if (header.LatticeCentring <= 0) header.LatticeCentring = 1;
  return n;
}

// SYM1: the symmetry integers. The twelfth, when given, is the off-origin
// inversion flag in place of the eighth.
int SymmetryRecord(const char* text, ImportHeader& header, DormekRead& read) {
  std::string keyword;
  int v[12] = {};
  const int n = ScanString(text, "%s %d %d %d %d %d %d %d %d %d %d %d %d ", &keyword, &v[0], &v[1],
                           &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &v[9], &v[10], &v[11]);
  const int given = n - 1;
  if (given >= 1) read.symmetryKind = v[0];
  if (given >= 3) header.RhombohedralCode = v[2];
  if (given >= 4) header.ITNumber = v[3];
  if (given >= 5) header.CrystalSystem = v[4];
  if (given >= 6) header.UniqueAxis = v[5];
  if (given >= 7) header.UsesSymmetryFile = v[6];
  if (given >= 8) header.OffOriginInversion = v[7];
  if (given >= 11) header.CentreOption = v[10];
  if (given >= 12) header.OffOriginInversion = v[11];
  return n;
}

// SSTR: the point group (kept when the symmetry kind is 3) and the
// space-group number text.
int SymbolTextRecord(const char* text, ImportHeader& header, const DormekRead& read) {
  std::string keyword, unused;
  char pointGroup[sizeof header.PointGroupSchoenflies] = {};
  const int n = ScanString(text, "%s %s %s %s", &keyword, pointGroup, &unused, header.NumberText);
  if (n >= 2 && read.symmetryKind == 3) kx::CopyToField(header.PointGroupSchoenflies, pointGroup);
  return n;
}

// CELL: a, b, c and the angles in radians, kept in degrees.
int CellRecord(const char* text, ImportHeader& header, DormekRead& read) {
  std::string keyword;
  double v[6] = {};
  const int n = ScanString(text, "%s %lf %lf %lf %lf %lf %lf", &keyword, &v[0], &v[1], &v[2], &v[3],
                           &v[4], &v[5]);
  for (int i = 0; i < n - 1 && i < 6; ++i)
    if (!std::isfinite(v[i])) return 1;  // read as too little
  for (int i = 0; i < n - 1 && i < 6; ++i) {
    header.Cell[i] = i < 3 ? v[i] : v[i] / DegreesPerRadian();
    read.cellValue[i] = true;
  }
  if (n >= 2) header.CellGiven = 1;
  return n;
}

// ATOM: an integer not used, label, type number, x, y, z. 0 when the atom
// could not be added (after the message).
int AtomRecord(const char* text, int& converted) {
  std::string keyword;
  int unused = 0;
  InputAtom atom{};
  converted = ScanString(text, "%s %d %s %d %lf %lf %lf", &keyword, &unused, atom.Label,
                         &atom.TypeNumber, &atom.Position[0], &atom.Position[1], &atom.Position[2]);
  if (converted < 2) return 1;
  for (int i = 0; i < 3; ++i)
    if (!std::isfinite(atom.Position[i])) {
      converted = 1;  // read as too little
      return 1;
    }
  atom.OrtepType = -1;
  atom.OccupantCount = 1;
  kx::CopyToField(atom.Occupants[0].Label, FieldText(atom.Label));
  atom.Occupants[0].Occupancy = 1.0;
  const std::string label = FieldText(atom.Label);
  return AddImportedAtom(atom, label.c_str(), label.c_str());
}

// CFTT: the name of the file of Cartesian symmetry matrices, then two
// integers from the text that follows.
void CartesianRecord(const std::string& line, std::FILE* file, ImportHeader& header,
                     DormekRead& read) {
  kx::CopyToField(header.SymmetryFileName, TrimmedString(Columns(line, 6, 132)));
  read.symmetryKind = 3;
  int matrices = 0, unused = 0;
  if (ScanFile(file, "%d %d ", &matrices, &unused) != 2) {
    ShowError("Error reading Cartesian symmetry matrices");
    kx::CopyToField(header.HallSymbol, "P1");
    kx::CopyToField(header.NumberText, "1");
    header.ITNumber = 1;
  }
}

// OPER: one operator text with its blanks taken out. A text that does not
// fit the 31 characters of an operator line is refused rather than cut into
// another operator.
void OperatorRecord(const std::string& line, ImportHeader& header) {
  std::string op;
  for (char c : Columns(line, 5, 80))
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\v' && c != '\f') op += c;
  if (op.empty()) return;
  if (op.size() > kOperatorChars) {
    ShowError("Symmetry operator longer than 31 characters - line will be ignored: " + op);
    return;
  }
  AddSymmetryLine(op.c_str());
  header.OperatorsGiven = 1;
}

}  // namespace

int32_t ReadDormekFile(ReaderContext& context) {
  std::FILE* file = context.file;
  ImportHeader& header = context.header;
  header.OperatorsGiven = 0;
  DormekRead read;
  // Room for an atom per line, so that a large file's atoms are not copied
  // as the array grows.
  const int32_t lines = LinesAhead(file, kReservedLines);
  if (lines > ModelState.InputAtomCapacity && !GrowAtomArray(lines)) return 0;

  std::string line;
  if (!ReadKeptLine(file, line, kTitleChars)) return ReadError(std::string());
  kx::CopyToField(header.Title, TrimmedString(TextOf(line)));

  for (;;) {
    if (!ReadKeptLine(file, line, kRecordChars)) {
      if (std::ferror(file)) return ReadError(TextOf(line));
      break;
    }
    line = TextOf(line);
    if (line.size() < 4) continue;
    const std::string keyword = line.substr(0, 4);
    const char* text = line.c_str();
    int n = 2;  // the items a number record converted
    if (keyword == "VERS") {
      std::string word;
      double version = 0.0;
      ScanString(text, "%s %lf", &word, &version);
      read.valid = true;
    } else if (keyword == "FLG2") {
      n = FlagRecord(text, header);
    } else if (keyword == "SYM1") {
      n = SymmetryRecord(text, header, read);
    } else if (keyword == "SSTR") {
      n = SymbolTextRecord(text, header, read);
    } else if (keyword == "INTN") {
      kx::CopyToField(header.HMSymbol, TrimmedString(Columns(line, 5, 43)));
    } else if (keyword == "HALL") {
      kx::CopyToField(header.HallSymbol, TrimmedString(Columns(line, 5, 43)));
    } else if (keyword == "OPER") {
      OperatorRecord(line, header);
    } else if (keyword == "CELL") {
      n = CellRecord(text, header, read);
    } else if (keyword == "LATT") {
      std::string word;
      n = ScanString(text, "%s %d %d %d", &word, &header.DrawingFlags[0], &header.DrawingFlags[1],
                     &header.DrawingFlags[2]);
    } else if (keyword == "ATOM") {
      if (!AtomRecord(text, n)) return 0;
    } else if (keyword == "ATTY") {
      std::string word;
      int i[8] = {};
      double r[3] = {};
      n = ScanString(text, "%s %d %d %d %d %d %d %d %lf %lf %lf %d", &word, &i[0], &i[1], &i[2],
                     &i[3], &i[4], &i[5], &i[6], &r[0], &r[1], &r[2], &i[7]);
    } else if (keyword == "CFTT") {
      CartesianRecord(line, file, header, read);
    }
    if (n < 2) return ReadError(line);
  }

  if (!read.valid) {
    ShowError("Not a valid .DMK file");
    return 0;
  }
  // A cell angle that no CELL record gave is a right angle, so that the
  // crystal system's completion starts from a cell that can exist.
  if (header.CellGiven)
    for (int i = 3; i < 6; ++i)
      if (!read.cellValue[i]) header.Cell[i] = 90.0;
  FillConstrainedCell(header);
  return 1;
}

int32_t ImportDormekFile(const char* fileName) {
  ReaderSteps steps;
  steps.Code = kImportDormekDmk;
  steps.ResetMode = 0;
  steps.HeaderCentreOption = 1;
  return RunReaderProtocol(steps, fileName, ReadDormekFile);
}
