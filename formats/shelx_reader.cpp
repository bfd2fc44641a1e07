#include "formats/shelx_reader.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/base/alerts.h"
#include "app/base/program_state.h"
#include "app/base/scan.h"
#include "app/base/text_utils.h"
#include "app/base/user_seam.h"
#include "formats/import_framework.h"
#include "formats/text_lines.h"
#include "model/cell_metric.h"
#include "model/import_build.h"
#include "model/structure.h"
#include "model/structure_ops.h"

namespace {

constexpr std::size_t kLineLength = 127;      // characters kept of a line
constexpr std::size_t kJoinedLength = 255;    // characters kept of a continued line
constexpr int kMaxIncludeDepth = 4;           // include files open at once
constexpr int kMaxIncludeFiles = 50;          // include lines followed in one import
constexpr int kMaxScatteringNames = 20;
constexpr std::size_t kScatteringNameLength = 6;
constexpr int kMaxFreeVariables = 100;
constexpr int kMaxExyz = 10;
constexpr long kMaxFileBytes = 32L << 20;     // a file is read no further than this
constexpr std::size_t kTitleLength = 75;
constexpr int32_t kReservedLines = 1 << 18;  // at most reserved ahead

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return std::string();
  return path.substr(0, slash + 1);
}

struct SourceFile {
  std::FILE* file = nullptr;
  std::string folder;     // where the names of its include files are looked up
  long bytes = 0;         // read so far
  bool owned = false;     // an include file, closed by the reader
};

// Reads the next line of `source` without its line end: at most kLineLength
// characters are kept, tabs and NUL bytes become blanks. False at the end of
// the file, on a read error and once the file has given kMaxFileBytes.
bool ReadShelxLine(SourceFile& source, std::string& line) {
  if (!ReadKeptLine(source.file, line, kLineLength, &source.bytes, kMaxFileBytes)) return false;
  for (char& c : line)
    if (c == '\t' || c == '\0') c = ' ';
  return true;
}

bool StartsWith(const std::string& line, const char* word) {
  return CompareNoCaseN(line.c_str(), word, std::strlen(word)) == 0;
}

// A three-letter instruction is the whole first word of the line.
bool StartsWithWord3(const std::string& line, const char* word) {
  return StartsWith(line, word) && (line.size() == 3 || line[3] == ' ');
}

// The first word of the line, cut to four characters: the form in which
// instructions are listed.
std::string InstructionWord(const std::string& line) {
  std::size_t i = line.find_first_not_of(' ');
  std::string word;
  for (; i < line.size() && word.size() < 4 && line[i] != ' '; ++i) word.push_back(line[i]);
  return word;
}

bool IsBlank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// `format` with its first "%s" replaced by `a` and its second by `b`.
std::string Format(const char* format, const std::string& a, const std::string& b = std::string()) {
  std::string out;
  int used = 0;
  for (const char* p = format; *p; ++p) {
    if (p[0] == '%' && p[1] == 's' && used < 2) {
      out += used++ == 0 ? a : b;
      ++p;
    } else {
      out.push_back(*p);
    }
  }
  return out;
}

class ShelxReader {
 public:
  explicit ShelxReader(ImportHeader& header) : header_(header) {}
  ~ShelxReader() { CloseIncludes(); }

  int32_t Read(std::FILE* main, const std::string& folder);

 private:
  enum class Step { Next, End, Abort };

  Step Process(std::string line);
  Step Instruction(const std::string& line);
  Step Atom(const std::string& line);
  Step Uninterpretable(const std::string& line);
  void Include(const std::string& line);
  void ReadCell(const std::string& line);
  void ReadFreeVariables(const std::string& line);
  void ReadLattice(const std::string& line);
  void ReadScatteringNames(const std::string& line);
  double Decode(double v, const std::string& line);
  double EquivalentU(const double (&u)[6]) const;
  void CloseIncludes();
  void Finish();

  ImportHeader& header_;
  std::vector<SourceFile> stack_;
  bool continued_ = false;
  std::string saved_;
  bool lattSeen_ = false;
  bool symmSeen_ = false;
  bool fragment_ = false;
  int exyzCount_ = 0;
  std::vector<std::string> ShelxScatteringNames;
  std::vector<double> ShelxFreeVariables;
  bool namesFull_ = false;
  bool variablesFull_ = false;
  bool missingVariableTold_ = false;
  bool missingNameTold_ = false;
  // Ueq of the last atom read that is not a hydrogen: riding hydrogens
  // (a Uiso of -1.2, -1.5) take a multiple of it. Negative while none.
  double lastUeq_ = -1.0;
  int includesTried_ = 0;
  bool depthTold_ = false;
  bool includesTold_ = false;
};

void ShelxReader::CloseIncludes() {
  for (SourceFile& source : stack_)
    if (source.owned && source.file) std::fclose(source.file);
  stack_.clear();
}

int32_t ShelxReader::Read(std::FILE* main, const std::string& folder) {
  // Room for an atom per line of the main file, so that a large file's atoms
  // are not copied as the array grows.
  const int32_t lines = LinesAhead(main, kReservedLines);
  if (lines > ModelState.InputAtomCapacity && !GrowAtomArray(lines)) return 0;

  SourceFile first;
  first.file = main;
  first.folder = folder;
  stack_.push_back(first);

  std::string line;
  for (;;) {
    Step step;
    if (ReadShelxLine(stack_.back(), line)) {
      step = Process(line);
    } else {
      kx::Message("End of file or read error", "Error");
      // A continuation left open at the end is read as it stands.
      if (continued_) {
        continued_ = false;
        step = Process(saved_);
        if (step == Step::Abort) return 0;
      }
      step = Process("END");
    }
    if (step == Step::Abort) {
      CloseIncludes();
      return 0;
    }
    if (step == Step::End) {
      if (stack_.size() == 1) break;
      std::fclose(stack_.back().file);
      stack_.pop_back();
    }
  }
  CloseIncludes();
  Finish();
  return 1;
}

ShelxReader::Step ShelxReader::Process(std::string line) {
  if (line.empty()) return Step::Next;

  if (line[0] == '+') {
    Include(line);
    return Step::Next;
  }

  if (continued_) {
    line = saved_ + line;
    if (line.size() > kJoinedLength) line.resize(kJoinedLength);
  }

  if (StartsWith(line, "TITL")) {
    std::string title = line.size() > 5 ? line.substr(5) : std::string();
    const std::size_t bang = title.find('!');
    if (bang != std::string::npos) title.resize(bang);
    if (title.size() > kTitleLength) title.resize(kTitleLength);
    kx::CopyToField(header_.Title, title);
    continued_ = false;
    return Step::Next;
  }

  // The comment goes; a line ending in '=' goes on with the next one. REM
  // lines are never continued.
  const std::size_t bang = line.find('!');
  if (bang != std::string::npos) line.resize(bang);
  std::size_t end = line.find_last_not_of(' ');
  continued_ = false;
  if (end != std::string::npos && line[end] == '=' && !StartsWithWord3(line, "REM")) {
    line.resize(end);
    continued_ = true;
  }
  if (IsBlank(line)) {
    if (!continued_) return Step::Next;
    line.clear();
  }
  if (continued_) {
    saved_ = line;
    return Step::Next;
  }

  if (line.compare(0, 4, "    ") == 0 || line[0] == '+') return Step::Next;
  return Instruction(line);
}

void ShelxReader::Include(const std::string& line) {
  // Each limit is told once: a file that includes itself on many lines
  // would otherwise be read over and over, to the power of the depth.
  if (static_cast<int>(stack_.size()) > kMaxIncludeDepth) {
    if (!depthTold_) WarnLimitReached(kMaxIncludeDepth + 1, "nested include files");
    depthTold_ = true;
    return;
  }
  if (includesTried_ >= kMaxIncludeFiles) {
    if (!includesTold_) WarnLimitReached(kMaxIncludeFiles, "include files");
    includesTold_ = true;
    return;
  }
  ++includesTried_;
  std::string rest = " " + line.substr(1);
  std::string name;
  ScanString(rest.c_str(), " %s", &name);
  std::string path = name;
  if (!name.empty() && name[0] != '/') path = stack_.back().folder + name;
  std::FILE* file = name.empty() ? nullptr : OpenRegularFile(path);
  if (!file) {
    kx::Message(Format("Open failed for include file \"%s\" ", name), "Error");
    return;
  }
  SourceFile source;
  source.file = file;
  source.folder = FolderOf(path);
  source.owned = true;
  stack_.push_back(source);
}

ShelxReader::Step ShelxReader::Instruction(const std::string& line) {
  if (StartsWith(line, "HKLF") || StartsWithWord3(line, "END")) return Step::End;
  if (StartsWith(line, "CELL")) {
    ReadCell(line);
  } else if (StartsWith(line, "FVAR")) {
    ReadFreeVariables(line);
  } else if (StartsWith(line, "LATT")) {
    ReadLattice(line);
  } else if (StartsWith(line, "SYMM")) {
    std::string op;
    for (std::size_t i = 5; i < line.size(); ++i)
      if (line[i] != ' ') op.push_back(line[i]);
    AddSymmetryLine(op.c_str());
    header_.OperatorsGiven = 1;
    symmSeen_ = true;
  } else if (StartsWith(line, "FRAG")) {
    fragment_ = true;
  } else if (StartsWith(line, "FEND")) {
    fragment_ = false;
  } else if (StartsWith(line, "SFAC")) {
    ReadScatteringNames(line);
  } else if (StartsWith(line, "EXYZ")) {
    if (exyzCount_ >= kMaxExyz)
      WarnLimitReached(kMaxExyz, "EXYZ commands (multi-atom positions)");
    else
      ++exyzCount_;
  } else if (!fragment_ && !IsKnownKeyword(InstructionWord(line).c_str())) {
    return Atom(line);
  }
  return Step::Next;
}

// Only finite numbers count as read: the items read end before the first
// value that is not.
int FiniteCount(int read, const double* values, int first, int count) {
  for (int i = 0; i < count && first + i < read; ++i)
    if (!std::isfinite(values[i])) return first + i;
  return read;
}

void ShelxReader::ReadCell(const std::string& line) {
  std::string keyword;
  double v[7] = {};
  int read = ScanString(line.c_str(), " %s %f %f %f %f %f %f %f", &keyword, &v[0], &v[1], &v[2],
                        &v[3], &v[4], &v[5], &v[6]);
  read = FiniteCount(read, v, 1, 7);
  if (read < 8) {
    kx::Message("Error reading CELL line", "Error");
    return;
  }
  for (int i = 0; i < 6; ++i) header_.Cell[i] = v[i + 1];
  header_.CellGiven = 1;
}

void ShelxReader::ReadFreeVariables(const std::string& line) {
  std::string keyword;
  double v[10] = {};
  int read = ScanString(line.c_str(), " %s %f %f %f %f %f %f %f %f %f %f", &keyword, &v[0], &v[1],
                        &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &v[9]);
  read = FiniteCount(read, v, 1, 10);
  for (int i = 0; i + 1 < read; ++i) {
    if (static_cast<int>(ShelxFreeVariables.size()) >= kMaxFreeVariables) {
      if (!variablesFull_) WarnLimitReached(kMaxFreeVariables, "free variables");
      variablesFull_ = true;
      break;
    }
    ShelxFreeVariables.push_back(v[i]);
  }
}

void ShelxReader::ReadLattice(const std::string& line) {
  std::string keyword;
  int n = 0;
  if (ScanString(line.c_str(), " %s %d ", &keyword, &n) < 2) {
    kx::Message("Error reading LATT line", "Error");
    return;
  }
  header_.CentreOption = n >= 0 ? 0 : 1;
  static const char* const letters[] = {"P", "I", "R", "F", "A", "B", "C"};
  static const int32_t centrings[] = {1, 6, 7, 5, 2, 3, 4};
  const int magnitude = n < 0 ? (n == -2147483647 - 1 ? 0 : -n) : n;
  if (magnitude >= 1 && magnitude <= 7) {
    kx::CopyToField(header_.LatticeLetter, letters[magnitude - 1]);
    header_.LatticeCentring = centrings[magnitude - 1];
  }
  lattSeen_ = true;
}

void ShelxReader::ReadScatteringNames(const std::string& line) {
  std::string keyword;
  std::string first;
  double number = 0;
  const bool longForm = ScanString(line.c_str(), " %s %s %f", &keyword, &first, &number) == 3;
  std::vector<std::string> names;
  if (longForm) {
    names.push_back(first);
  } else {
    std::string w[kMaxScatteringNames + 1];
    const int read = ScanString(line.c_str(), " %s %s %s %s %s %s %s %s %s %s %s %s %s %s %s %s %s %s %s %s %s %s",
                                &keyword, &w[0], &w[1], &w[2], &w[3], &w[4], &w[5], &w[6], &w[7],
                                &w[8], &w[9], &w[10], &w[11], &w[12], &w[13], &w[14], &w[15],
                                &w[16], &w[17], &w[18], &w[19], &w[20]);
    for (int i = 0; i + 1 < read; ++i) names.push_back(w[i]);
  }
  // Later SFAC lines go on numbering after the earlier ones.
  for (std::string& name : names) {
    if (static_cast<int>(ShelxScatteringNames.size()) >= kMaxScatteringNames) {
      if (!namesFull_) WarnLimitReached(kMaxScatteringNames, "scattering factor names");
      namesFull_ = true;
      break;
    }
    if (name.size() > kScatteringNameLength) name.resize(kScatteringNameLength);
    ShelxScatteringNames.push_back(name);
  }
}

// Ueq of anisotropic U terms (11 22 33 12 13 23) in the cell of the CELL
// line: a third of the trace of U in Cartesian axes.
double ShelxReader::EquivalentU(const double (&u)[6]) const {
  double cell[6];
  for (int i = 0; i < 6; ++i) cell[i] = header_.Cell[i] * (i < 3 ? 1.0 : DegToRadFactor());
  const ReciprocalCellResult r = ReciprocalCell(cell);
  const double U[3][3] = {{u[0], u[3], u[4]}, {u[3], u[1], u[5]}, {u[4], u[5], u[2]}};
  double sum = 0.0;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) sum += U[i][j] * r.cell[i] * r.cell[j] * r.metric[i][j];
  const double ueq = sum / 3.0;
  return std::isfinite(ueq) && ueq > 0.0 ? ueq : 0.0;
}

double ShelxReader::Decode(double v, const std::string& line) {
  const double a = std::fabs(v);
  if (a <= 8.0) return v;
  if (a < 17.0) return v < 0 ? v + 10.0 : v - 10.0;  // a fixed value
  const double q = v / 10.0;
  const double m = q >= 0 ? std::trunc(q + 0.5) : std::trunc(q - 0.5);
  const double p = v - 10.0 * m;
  const double index = std::fabs(m);
  const bool given = index <= static_cast<double>(ShelxFreeVariables.size());
  const double fv = given ? ShelxFreeVariables[static_cast<std::size_t>(index) - 1] : 1.0;
  const double value = m >= 1 ? p * fv : p * (fv - 1.0);
  if (given && std::isfinite(value)) return value;
  if (!missingVariableTold_) {
    missingVariableTold_ = true;
    char number[32];
    std::snprintf(number, sizeof number, "%.0f", index);
    kx::Message(Format(given ? "Free variable %s gives a value out of range - it is taken as 1 in the line \"%s\""
                             : "Free variable %s is not given by an FVAR line - it is taken as 1 in the line \"%s\"",
                       number, line),
                "Warning");
  }
  return m >= 1 ? p : 0.0;
}

ShelxReader::Step ShelxReader::Atom(const std::string& line) {
  std::string label;
  int sfac = 0;
  double v[10] = {};
  int k = ScanString(line.c_str(), " %s %d %f %f %f %f %f %f %f %f %f %f", &label, &sfac, &v[0],
                     &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &v[9]);
  k = FiniteCount(k, v, 2, 10);
  if (k <= 4) return Uninterpretable(line);

  InputAtom atom{};
  SiteOccupant& occupant = atom.Occupants[0];
  occupant.ScatteringNumber = sfac;
  atom.OrtepType = -1;
  atom.OccupantCount = 1;
  occupant.Occupancy = 1.0;
  for (int i = 0; i < 3; ++i) atom.Position[i] = v[i];
  if (k >= 6) occupant.Occupancy = v[3];
  // U11 U22 U33 U23 U13 U12 of the line into the order 11 22 33 12 13 23.
  if (k >= 7) atom.Aniso[0] = v[4];
  if (k >= 8) {
    atom.Aniso[1] = v[5];
    atom.Aniso[2] = v[6];
    atom.Aniso[3] = v[9];
    atom.Aniso[4] = v[8];
    atom.Aniso[5] = v[7];
  }
  if (k >= 7) atom.OrtepType = v[5] != 0.0 ? 8 : 10;

  for (double& x : atom.Position) x = Decode(x, line);
  occupant.Occupancy = Decode(occupant.Occupancy, line);
  for (double& u : atom.Aniso) u = Decode(u, line);
  if (atom.OrtepType == 10) {
    // -5 < U < -0.5: that multiple of the Ueq of the last atom before that
    // is not a hydrogen, as SHELX reads it. Without such an atom there is no
    // value to take, and the atom is left without a temperature factor.
    const double u = atom.Aniso[0];
    if (u < -0.5 && u > -5.0) {
      if (lastUeq_ >= 0.0) {
        atom.Aniso[0] = -u * lastUeq_;
      } else {
        atom.Aniso[0] = 0.0;
        atom.OrtepType = -1;
      }
    }
    atom.IsoValue = atom.Aniso[0];
  }

  char text[8] = {};
  kx::CopyToField(text, label);
  SqueezeBlanks(text, 1, 1, 1, 7);
  kx::CopyToField(atom.Label, text);
  kx::CopyToField(occupant.Label, text);

  std::string type;
  if (sfac >= 1 && sfac <= static_cast<int>(ShelxScatteringNames.size())) {
    type = ShelxScatteringNames[static_cast<std::size_t>(sfac) - 1];
  } else if (!ShelxScatteringNames.empty() && !missingNameTold_) {
    missingNameTold_ = true;
    kx::Message(Format("SFAC number %s of the atom %s names no scattering factor - the atom type is "
                       "taken from its label",
                       std::to_string(sfac), text),
                "Warning");
  }
  if (AddImportedAtom(atom, text, type.c_str())) {
    const InputAtom& added = inat[0][ModelState.InputAtomCount - 1];
    const int32_t z = added.TypeNumber;
    const bool hydrogen = z == 1 || z == 98 || z == 99;  // H, T, D
    if (!hydrogen && added.OrtepType == 10) lastUeq_ = added.IsoValue;
    if (!hydrogen && added.OrtepType == 8) lastUeq_ = EquivalentU(added.Aniso);
  }
  return Step::Next;
}

ShelxReader::Step ShelxReader::Uninterpretable(const std::string& line) {
  const std::string word = InstructionWord(line);
  const kx::Answer answer =
      kx::Message(Format("The line \"%s\" - cannot be interpreted - do youwant to add \"%s\" to the "
                         "list of commands to be ignored ?",
                         line, word),
                  "", kx::MessageStyle::YesNoCancel);
  if (answer == kx::Answer::Yes) {
    AddKeyword(word.c_str());
  } else if (answer == kx::Answer::Cancel) {
    if (kx::Message("Do you really want to abort input?", "", kx::MessageStyle::YesNo) ==
        kx::Answer::Yes)
      return Step::Abort;
  }
  return Step::Next;
}

void ShelxReader::Finish() {
  if (!lattSeen_)
    kx::Message("LATT command not found - centric P lattice will be assumed", "Warning");
  if (symmSeen_) return;
  if (header_.LatticeCentring != 1) {
    // A centred lattice without SYMM lines: the identity line and the
    // lattice are the symmetry.
    header_.OperatorsGiven = 1;
    return;
  }
  if (header_.CentreOption == 0) {
    kx::CopyToField(header_.HMSymbol, "P-1");
  } else {
    kx::CopyToField(header_.HMSymbol, "P1");
    kx::CopyToField(header_.HallSymbol, "");
  }
}

void PresetHeader(ImportHeader& h) {
  h = ImportHeader{};
  h.CentreOption = 0;
  kx::CopyToField(h.LatticeLetter, "P");
  h.LatticeCentring = 1;
  h.ITNumber = 2;
  kx::CopyToField(h.NumberText, "2");
  kx::CopyToField(h.HallSymbol, "-P 1");
  kx::CopyToField(h.PointGroupSchoenflies, "i");
  kx::CopyToField(h.PointGroupHM, "B1");
  h.UniqueAxis = 1;
}

}  // namespace

int32_t ReadShelxFile(ReaderContext& context) {
  // The reader asks questions as it goes: no busy cursor.
  if (context.busy) BusyCursorOff();
  context.busy = false;
  PresetHeader(context.header);
  context.forceOperators = true;
  ShelxReader reader(context.header);
  return reader.Read(context.file, FolderOf(ImportPath()));
}

int32_t ImportShelxFile(const char* fileName) {
  ReaderSteps steps;
  steps.Code = kImportShelx;
  steps.ResetMode = 2;
  steps.ReserveAtoms = 20;
  steps.HeaderCentreOption = 0;
  return RunReaderProtocol(steps, fileName, ReadShelxFile);
}
