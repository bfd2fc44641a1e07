#include "formats/data_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/base/alerts.h"
#include "app/base/c_locale.h"
#include "app/base/file_dialogs.h"
#include "app/base/font_record.h"
#include "app/base/program_state.h"
#include "app/base/scan.h"
#include "app/base/text_utils.h"
#include "app/base/user_seam.h"
#include "formats/text_lines.h"
#include "model/import_build.h"
#include "model/model_snapshot.h"
#include "model/structure.h"
#include "model/record_arrays.h"
#include "model/pattern_settings.h"

namespace {

constexpr double kFileVersion = 0.9;
constexpr char kProductWord[] = "KELVRIX";
constexpr std::size_t kProductWordLength = sizeof kProductWord - 1;

// Characters of a line that the reader looks at: 79 of the two head lines;
// of the keyword lines enough for the longest line the writer makes (eight
// numbers of 300 digits and more each, which "%f" gives for the largest
// values), so that every number written is read back.
constexpr std::size_t kHeadLineLength = 79;
constexpr std::size_t kKeywordLineLength = 4095;
// Characters after the structure digit that make a symbol, an operator line
// and the Cartesian-axes text.
constexpr std::size_t kSymbolSpan = 40;
constexpr std::size_t kOperatorSpan = 32;
constexpr std::size_t kCartesianSpan = 80;
// Characters of an offending line that its read error shows.
constexpr std::size_t kErrorExcerpt = 20;

void Note(const std::string& text) { kx::Message(text, "Message"); }

bool IsWhite(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}


// Puts `text` without its outer white space into `field`, cut to `limit`
// characters (to the field when that is smaller); white space that the cut
// leaves at its end goes too.
template <std::size_t N>
void PutTrimmed(char (&field)[N], const std::string& text, std::size_t limit = N - 1) {
  limit = std::min(limit, N - 1);
  // The field ends at a NUL byte, so the text does too.
  std::string t(TrimWhite(text.substr(0, text.find('\0'))));
  if (t.size() > limit) t = std::string(TrimWhite(t.substr(0, limit)));
  kx::CopyToField(field, t);
}

// --- writing ---------------------------------------------------------------

// A text that fills the rest of a line: a line end inside it would start a
// line of its own, so line ends become blanks.
template <std::size_t N>
std::string LineText(const char (&field)[N]) {
  std::string text = FieldText(field);
  for (char& c : text)
    if (c == '\r' || c == '\n') c = ' ';
  return text;
}

// A text written as one word among others: "*" when it is blank. White space
// inside it would split it into two words on reading and shift every value
// after it, so it becomes '_'.
template <std::size_t N>
std::string WordText(const char (&field)[N]) {
  std::string text(TrimWhite(FieldText(field)));
  if (text.empty()) return "*";
  for (char& c : text)
    if (IsWhite(c)) c = '_';
  return text;
}

int32_t Clamped(int32_t value, int32_t low, int32_t high) {
  return std::min(std::max(value, low), high);
}

void WriteSymmetryBlock(std::FILE* f, int s) {
  const StructureRecord& r = Structures[s];
  const int32_t lines = Clamped(r.LineCount, 0, kMaxOperatorLines);
  std::fprintf(f, "SYMA%d %d %d %d %d %d %d %d %d \n", s, lines, r.ITNumber, r.CrystalSystem,
               r.CentreOption, r.RhombohedralAxes, r.LatticeCentring, r.SymbolKind,
               r.CartesianFlag);
  std::fprintf(f, "SYMB%d %d %d %d %d %d %d %d\n", s, r.PointGroupCode, r.OffOriginInversion,
               r.SymmetryOption, r.UniqueAxis, r.TablesVolume, r.HeaderCode, r.DefaultP1);
  std::fprintf(f, "SSTR%d %s %s %s %s\n", s, WordText(r.PointGroupSchoenflies).c_str(),
               WordText(r.PointGroupHM).c_str(), WordText(r.NumberText).c_str(),
               WordText(r.LatticeLetter).c_str());
  // Symbols without their outer blanks and operator lines without any, as
  // the reader keeps them: a file read and written again is the same file.
  std::fprintf(f, "INTN%d %s\n", s, std::string(TrimWhite(LineText(r.HMSymbol))).c_str());
  std::fprintf(f, "HALL%d %s\n", s, std::string(TrimWhite(LineText(r.HallSymbol))).c_str());
  for (int32_t i = 0; i < lines; ++i) {
    std::string text = LineText(r.OperatorLines[i]);
    text.erase(std::remove_if(text.begin(), text.end(), IsWhite), text.end());
    std::fprintf(f, "XYZL%d %s\n", s, text.c_str());
  }
  if (r.CartesianFlag)
    std::fprintf(f, "CART%d %s\n", s, LineText(ModelState.CartesianAxesText).c_str());
  std::fprintf(f, "TRAN%d %d %d %d\n", s, r.NonPeriodic[0], r.NonPeriodic[1], r.NonPeriodic[2]);
}

void WriteAtom(std::FILE* f, const InputAtom& a) {
  const int32_t occupants = Clamped(a.OccupantCount, 0, kMaxOccupants);
  std::fprintf(f, "ATOM %s %d %d %d %s %d\n", WordText(a.Label).c_str(), a.TypeNumber, occupants,
               a.OrtepType, WordText(a.ElementText).c_str(), a.VectorFlag);
  std::fprintf(f, "     %f %f %f %f %f\n", a.Position[0], a.Position[1], a.Position[2], a.IsoValue,
               a.VectorLength);
  std::fprintf(f, "     %f %f %f %f %f %f\n", a.Aniso[0], a.Aniso[1], a.Aniso[2], a.Aniso[3],
               a.Aniso[4], a.Aniso[5]);
  std::fprintf(f, "     %f %f %f \n", a.Vector[0], a.Vector[1], a.Vector[2]);
  for (int32_t i = 0; i < occupants; ++i) {
    const SiteOccupant& o = a.Occupants[i];
    std::fprintf(f, "     SUBA %s %d %d %f %f %s %d\n", WordText(o.Label).c_str(), o.AtomNumber,
                 o.ScatteringNumber, o.Occupancy, o.Charge, WordText(o.Element).c_str(),
                 o.TypeNumber);
  }
}

// --- reading ---------------------------------------------------------------

struct ReadState {
  std::FILE* file = nullptr;
  int32_t atoms = 0;                   // ATOM blocks read
  int32_t linesSeen[2] = {0, 0};       // XYZL lines per record
  int32_t linesKept[2] = {0, 0};
  bool versionSeen = false;
  bool lineLimitTold[2] = {false, false};
  bool occupantLimitTold = false;
  bool crystalSystemGiven = false;     // SYMA0 names one (1..8)
};

bool ReadError(const std::string& line) {
  Note("File read error: " + line.substr(0, kErrorExcerpt));
  return false;
}

int32_t OperatorLineLimit() {
  const int32_t limit = ModelState.MaxOperatorLines;
  return limit > 0 && limit <= kMaxOperatorLines ? limit : kMaxOperatorLines;
}

// The text of `line` from `start` on, at most `span` characters.
std::string Span(const std::string& line, std::size_t start, std::size_t span) {
  return start < line.size() ? line.substr(start, span) : std::string();
}

void KeepOperatorLine(ReadState& st, int s, const std::string& line) {
  std::string text = Span(line, 5, kOperatorSpan);
  text.erase(std::remove_if(text.begin(), text.end(), IsWhite), text.end());
  if (st.linesKept[s] >= OperatorLineLimit()) {
    if (!st.lineLimitTold[s]) WarnLimitReached(OperatorLineLimit(), "symmetry lines");
    st.lineLimitTold[s] = true;
  } else {
    kx::CopyToField(Structures[s].OperatorLines[st.linesKept[s]], text);
    ++st.linesKept[s];
  }
  ++st.linesSeen[s];
}

// One ATOM block: the ATOM line in hand, three lines of numbers and one SUBA
// line per occupant.
bool ReadAtom(ReadState& st, const std::string& line) {
  if (!MakeAtomRoom(st.atoms + 1)) return false;
  InputAtom& atom = inat[0][st.atoms];
  std::memset(static_cast<void*>(&atom), 0, sizeof atom);

  if (ScanString(line.c_str() + 4, "%s %d %d %d %s %d", atom.Label, &atom.TypeNumber,
                 &atom.OccupantCount, &atom.OrtepType, atom.ElementText, &atom.VectorFlag) < 1)
    return ReadError(line);

  std::string next;
  if (!ReadKeptLine(st.file, next, kKeywordLineLength)) return ReadError("");
  if (ScanString(next.c_str(), "%f %f %f %f %f", &atom.Position[0], &atom.Position[1],
                 &atom.Position[2], &atom.IsoValue, &atom.VectorLength) < 2)
    return ReadError(next);
  if (!ReadKeptLine(st.file, next, kKeywordLineLength)) return ReadError("");
  if (ScanString(next.c_str(), "%f %f %f %f %f %f", &atom.Aniso[0], &atom.Aniso[1],
                 &atom.Aniso[2], &atom.Aniso[3], &atom.Aniso[4], &atom.Aniso[5]) < 2)
    return ReadError(next);
  if (!ReadKeptLine(st.file, next, kKeywordLineLength)) return ReadError("");
  if (ScanString(next.c_str(), "%f %f %f", &atom.Vector[0], &atom.Vector[1], &atom.Vector[2]) < 2)
    return ReadError(next);

  // Every announced occupant line is read, so that the lines after them stay
  // in step; those beyond the site's room are checked and dropped.
  const int32_t announced = atom.OccupantCount;
  if (announced > kMaxOccupants && !st.occupantLimitTold) {
    WarnLimitReached(kMaxOccupants, "site occupants");
    st.occupantLimitTold = true;
  }
  bool firstOccupancyGiven = false;
  for (int32_t i = 0; i < announced; ++i) {
    if (!ReadKeptLine(st.file, next, kKeywordLineLength)) return ReadError("");
    SiteOccupant dropped{};
    SiteOccupant& o = i < kMaxOccupants ? atom.Occupants[i] : dropped;
    char keyword[8] = {};
    const int n = ScanString(next.c_str(), "%s %s %d %d %f %f %s %d", keyword, o.Label,
                             &o.AtomNumber, &o.ScatteringNumber, &o.Occupancy, &o.Charge,
                             o.Element, &o.TypeNumber);
    if (n < 2 || std::strcmp(keyword, "SUBA") != 0) return ReadError(next);
    if (i == 0) firstOccupancyGiven = n >= 5;
  }
  // Occupant 0 is the site itself, which is always there.
  atom.OccupantCount = Clamped(announced, 1, kMaxOccupants);
  SiteOccupant& first = atom.Occupants[0];
  first.TypeNumber = atom.TypeNumber;
  // An occupancy of 0 is the file's own value; only a SUBA line that gives
  // none means the whole site.
  if (!firstOccupancyGiven) first.Occupancy = 1.0;
  kx::CopyToField(first.Label, FieldText(atom.Label));
  ++st.atoms;
  return true;
}

// Acts on one keyword line. False after the message of a failed read.
bool ReadKeywordLine(ReadState& st, const std::string& line) {
  const std::string keyword = line.substr(0, 4);
  const int s = line.size() > 4 && line[4] == '0' ? 0 : 1;
  StructureRecord& r = Structures[s];
  ModelStateRecord& m = ModelState;
  PowderSettingsRecord& pw = PowderSettings;
  PrecessionSettingsRecord& pr = PrecessionSettings;
  PatternSettingsRecord& pt = PatternSettings;
  const char* values = line.c_str() + std::min<std::size_t>(line.size(), 4);
  const char* recordValues = line.c_str() + std::min<std::size_t>(line.size(), 5);
  int n = 1;

  if (keyword == "VERS") {
    st.versionSeen = true;
  } else if (keyword == "CELL") {
    double* c = Structures[0].Cell;
    n = ScanString(values, "%f %f %f %f %f %f", &c[0], &c[1], &c[2], &c[3], &c[4], &c[5]);
    // Files written with six decimals hold 90 and 120 degrees rounded: they
    // come back as the program's own right and hexagonal angles.
    for (int k = 3; k < 6; ++k)
      for (double degrees : {90.0, 120.0})
        if (std::fabs(c[k] - degrees * DegToRadFactor()) < 1e-6) c[k] = degrees * DegToRadFactor();
  } else if (keyword == "XMAT") {
    double(*x)[3] = m.TransformMatrix;
    n = ScanString(values, "%f %f %f %f %f %f %f %f %f", &x[0][0], &x[0][1], &x[0][2], &x[1][0],
                   &x[1][1], &x[1][2], &x[2][0], &x[2][1], &x[2][2]);
  } else if (keyword == "TRNS") {
    n = ScanString(values, "%f %f %f %f %f %f", &m.PreSymmetryShift[0], &m.PreSymmetryShift[1],
                   &m.PreSymmetryShift[2], &m.PreMatrixShift[0], &m.PreMatrixShift[1],
                   &m.PreMatrixShift[2]);
  } else if (keyword == "TRNX") {
    n = ScanString(values, "%f %f %f", &m.PostMatrixShift[0], &m.PostMatrixShift[1],
                   &m.PostMatrixShift[2]);
  } else if (keyword == "FLG1") {
    n = ScanString(values, "%d %d %d %d %d %d", &m.InputAtomCount, &m.ListUnitCell,
                   &m.TempFactorContent, &m.InputAnisoKind, &m.DrawingFieldsCode, &m.ApplyTo);
  } else if (keyword == "FLT1") {
    ScanString(values, "%f", &m.TransformTolerance);  // may stand without its number
  } else if (keyword == "SYMA") {
    n = ScanString(recordValues, "%d %d %d %d %d %d %d %d", &r.LineCount, &r.ITNumber,
                   &r.CrystalSystem, &r.CentreOption, &r.RhombohedralAxes, &r.LatticeCentring,
                   &r.SymbolKind, &r.CartesianFlag);
    if (s == 0) st.crystalSystemGiven = n >= 3 && r.CrystalSystem >= 1 && r.CrystalSystem <= 8;
  } else if (keyword == "SYMB") {
    n = ScanString(recordValues, "%d %d %d %d %d %d %d", &r.PointGroupCode,
                   &r.OffOriginInversion, &r.SymmetryOption, &r.UniqueAxis, &r.TablesVolume,
                   &r.HeaderCode, &r.DefaultP1);
  } else if (keyword == "SSTR") {
    n = ScanString(recordValues, "%s %s %s %s", r.PointGroupSchoenflies, r.PointGroupHM,
                   r.NumberText, r.LatticeLetter);
    // A blank lattice letter is written as "*", which names no lattice.
    if (n >= 4 && std::strcmp(r.LatticeLetter, "*") == 0)
      std::memset(r.LatticeLetter, 0, sizeof r.LatticeLetter);
  } else if (keyword == "INTN") {
    PutTrimmed(r.HMSymbol, Span(line, 5, kSymbolSpan));
  } else if (keyword == "HALL") {
    PutTrimmed(r.HallSymbol, Span(line, 5, kSymbolSpan));
  } else if (keyword == "XYZL") {
    KeepOperatorLine(st, s, line);
  } else if (keyword == "CART") {
    // The blank after the digit is one of the span's characters, so the text
    // keeps one fewer; then a text written back reads back the same.
    PutTrimmed(m.CartesianAxesText, Span(line, 5, kCartesianSpan), kCartesianSpan - 1);
  } else if (keyword == "TRAN") {
    n = ScanString(recordValues, "%d %d %d", &r.NonPeriodic[0], &r.NonPeriodic[1],
                   &r.NonPeriodic[2]);
  } else if (keyword == "FNDS") {
    int symmetry = 0;
    double tolerance = 0.0;
    if (ScanString(values, "%d %g", &symmetry, &tolerance) < 2) return ReadError(line);
    m.NewCellSymmetry = symmetry;
    m.FindsymTolerance = tolerance;
  } else if (keyword == "ATOM") {
    return ReadAtom(st, line);
  } else if (keyword == "SPCA") {
    n = ScanString(values, "%f %f %f %f %f %f %f %f", &m.ReflectionThetaMax,
                   &pw.PowderVerticalScale, &pw.PowderFwhm, &pw.PowderLineWidth,
                   &pw.PowderTwoThetaMax, &pw.PowderTwoThetaMin, &pr.PrecessionAngle,
                   &pr.PrecessionIntensityFactor);
  } else if (keyword == "SPCB") {
    n = ScanString(values, "%f %f %f %f %f %f %f", &pw.PowderXrayWavelength,
                   &pw.PowderMaxIntensity, &pw.PowderBetaIntensity, &pt.DefaultTemperatureFactor,
                   &pr.PrecessionFixedFactor, &pr.PrecessionFilmDistance, &pr.PrecessionWavelength);
  } else if (keyword == "SPCC") {
    n = ScanString(values, "%d %d %d %d %d %d %d %d %d %d", &pw.PowderOutputType,
                   &pw.PowderGraphType, &pw.PowderRadiation, &pw.PowderRadiationMode,
                   &pr.PrecessionShowGrid, &pr.PrecessionHorizontalAxis, &pr.PrecessionOtherAxis,
                   &pr.PrecessionThirdAxis, &pr.PrecessionLevel, &pr.PrecessionFitInWindow);
  } else if (keyword == "SPCD") {
    n = ScanString(values, "%d %d %d", &pt.LastPatternType, &pr.PrecessionRadiation,
                   &pr.PrecessionShowGrid);
  }
  return n >= 1 ? true : ReadError(line);
}

// The whole read; 0 after the message of a failure.
int32_t ReadModel(ReadState& st) {
  std::FILE* file = st.file;
  ModelState.CurrentSet = 0;
  ModelState.InputAtomCount = 0;

  std::string line;
  if (!ReadKeptLine(file, line, kHeadLineLength) ||
      line.compare(0, kProductWordLength, kProductWord) != 0) {
    Note("Not a valid KELVRIX file");
    return 0;
  }
  if (!ReadKeptLine(file, line, kHeadLineLength)) line.clear();
  PutTrimmed(ModelState.Title, line);

  ModelState.DrawingFieldsCode = -1;
  ModelState.ApplyTo = 2;
  while (ReadKeptLine(file, line, kKeywordLineLength)) {
    if (!ReadKeywordLine(st, line)) return 0;
  }
  if (std::ferror(file)) return ReadError("");

  if (st.atoms != ModelState.InputAtomCount) {
    Note("Discrepancy in number of input atoms");
    ModelState.InputAtomCount = st.atoms;
  }
  static const char* const kLineMessages[2] = {
      "Discrepancy in number of symmetry operators - old crystal",
      "Discrepancy in number of symmetry operators - new crystal"};
  for (int s = 0; s < 2; ++s) {
    if (st.linesSeen[s] != Structures[s].LineCount) Note(kLineMessages[s]);
    Structures[s].LineCount = st.linesKept[s];
  }
  FixFontRecord(PatternSettings.DiffractionFont, 0);
  if (!st.versionSeen) {
    Note("Not a valid KELVRIX file");
    return 0;
  }

  // The crystal system the file holds is the structure's (a trigonal cell
  // is not hexagonal again); only a file without one has it derived.
  if (!st.crystalSystemGiven) AssignCrystalSystem();
  Structures[0].MatricesBuilt = 0;
  Structures[1].MatricesBuilt = 0;
  return 1;
}

}  // namespace

bool WriteDataFileTo(std::FILE* f) {
  if (!f) return false;
  kx::CLocaleScope cLocale;
  const ModelStateRecord& m = ModelState;
  const PowderSettingsRecord& pw = PowderSettings;
  const PrecessionSettingsRecord& pr = PrecessionSettings;
  const PatternSettingsRecord& pt = PatternSettings;
  const int32_t atomCount =
      inat[0] ? Clamped(m.InputAtomCount, 0, std::max(m.InputAtomCapacity, 0)) : 0;

  std::fprintf(f, "%s\n", kProductWord);
  std::fprintf(f, "%s\n", LineText(m.Title).c_str());
  std::fprintf(f, "VERS %f \n", kFileVersion);
  // Angles in radians with ten decimals: they read back to the same
  // degrees (90 stays 90.000000).
  std::fputs("CELL ", f);
  for (int k = 0; k < 6; ++k) std::fprintf(f, k < 3 ? "%f " : "%.10f ", Structures[0].Cell[k]);
  std::fputs("\nXMAT", f);
  for (const auto& row : m.TransformMatrix)
    for (double v : row) std::fprintf(f, " %f", v);
  std::fputs("\nTRNS", f);
  for (double v : m.PreSymmetryShift) std::fprintf(f, " %f", v);
  for (double v : m.PreMatrixShift) std::fprintf(f, " %f", v);
  std::fputs("\nTRNX", f);
  for (double v : m.PostMatrixShift) std::fprintf(f, " %f", v);
  std::fputc('\n', f);
  std::fprintf(f, "FLG1 %d %d %d %d %d %d\n", atomCount, m.ListUnitCell, m.TempFactorContent,
               m.InputAnisoKind, m.DrawingFieldsCode, m.ApplyTo);
  std::fprintf(f, "FLT1 %f \n", m.TransformTolerance);
  for (int s = 0; s < 2; ++s) WriteSymmetryBlock(f, s);
  for (int32_t i = 0; i < atomCount; ++i) WriteAtom(f, inat[0][i]);
  std::fprintf(f, "SPCA %f %f %f %f %f %f %f %f \n", m.ReflectionThetaMax, pw.PowderVerticalScale,
               pw.PowderFwhm, pw.PowderLineWidth, pw.PowderTwoThetaMax, pw.PowderTwoThetaMin,
               pr.PrecessionAngle, pr.PrecessionIntensityFactor);
  std::fprintf(f, "SPCB %f %f %f %f %f %f %f\n", pw.PowderXrayWavelength, pw.PowderMaxIntensity,
               pw.PowderBetaIntensity, pt.DefaultTemperatureFactor, pr.PrecessionFixedFactor,
               pr.PrecessionFilmDistance, pr.PrecessionWavelength);
  std::fprintf(f, "SPCC %d %d %d %d %d %d %d %d %d %d \n", pw.PowderOutputType, pw.PowderGraphType,
               pw.PowderRadiation, pw.PowderRadiationMode, pr.PrecessionShowGrid,
               pr.PrecessionHorizontalAxis, pr.PrecessionOtherAxis, pr.PrecessionThirdAxis,
               pr.PrecessionLevel, pr.PrecessionFitInWindow);
  std::fprintf(f, "SPCD %d %d %d\n", pt.LastPatternType, pr.PrecessionRadiation,
               pr.PrecessionShowGrid);
  std::fprintf(f, "FNDS %d %g \n", m.NewCellSymmetry, m.FindsymTolerance);
  return std::ferror(f) == 0;
}

bool WriteDataFile() {
  const std::string path = FieldText(ProgramState.DataFilePath);
  std::FILE* f = path.empty() ? nullptr : std::fopen(path.c_str(), "w");
  if (!f) {
    Note("File open for write failed");
    return false;
  }
  bool written = WriteDataFileTo(f);
  if (std::fclose(f) != 0) written = false;
  if (!written) Note("File write failed");
  return written;
}

int32_t ReadDataFileFrom(std::FILE* file) {
  if (!file) {
    Note("File open failed");
    return 0;
  }
  const ModelSnapshot before = TakeModelSnapshot();
  // Nothing of the structure in memory may pass into the one read: a file
  // that lacks a record's lines leaves those fields empty, not the old ones.
  std::memset(static_cast<void*>(Structures), 0, sizeof Structures);
  ReadState st;
  st.file = file;
  if (ReadModel(st)) {
    // Unit-cell atoms generated for the structure that was in memory no
    // longer belong to the input atoms; they are generated afresh when next
    // needed.
    ModelState.UnitCellAtomCount = 0;
    return 1;
  }
  if (!RestoreModelSnapshot(before)) {
    // No memory to put the old structure back: the counts at least say what
    // the arrays hold.
    ModelState.InputAtomCount = std::min(st.atoms, std::max(ModelState.InputAtomCapacity, 0));
    for (int s = 0; s < 2; ++s) Structures[s].LineCount = st.linesKept[s];
  }
  return 0;
}

int32_t rdfile(const char* path) {
  std::FILE* file = path && *path ? OpenRegularFile(path) : nullptr;
  if (!file) {
    Note("File open failed");
    return 0;
  }
  const int32_t result = ReadDataFileFrom(file);
  std::fclose(file);
  return result;
}

bool OpenDataFile() {
  std::string path;
  if (!NavOpenFile("Open a KELVRIX Data File", "kxo", "KELVRIX data files (*.kxo)", path))
    return false;

  // A failed read leaves the structure, the data file's path and name and
  // the modified flag as they were.
  const ModelSnapshot before = TakeModelSnapshot();
  ProgramState.ModifiedFlag = 0;
  const std::filesystem::path chosen(path);
  const std::string folder = chosen.parent_path().string();
  if (!StorePathInField(ProgramState.DataFilePath, sizeof ProgramState.DataFilePath, path)) {
    RestoreModelSnapshot(before);
    return false;
  }
  ProgramState.DialogPath = folder;
  kx::CopyToField(ProgramState.DataFolder, folder);
  kx::CopyToField(ProgramState.DataFileName, chosen.filename().string());

  if (!rdfile(path.c_str())) {
    Note("rdfile failed");
    RestoreModelSnapshot(before);
    return false;
  }
  return true;
}
