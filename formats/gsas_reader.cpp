/*
 * Parses a GSAS experiment file in two passes over one stream. The first pass gathers the phase
 * names for the chooser and the character that tells each phase's records apart; the second sends
 * the chosen phase's records to a dispatcher that fills the import header and builds atoms. An
 * atom is held back until the next atom record or the end of the file, because its displacement
 * and moment come in later records. Moments wait until all records are read and the cell is known.
 */
#include "formats/gsas_reader.h"

#include <cmath>
#include <cstdio>
#include <array>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "app/base/matrix.h"
#include "app/base/scan.h"
#include "app/base/text_utils.h"
#include "formats/import_framework.h"
#include "formats/text_lines.h"
#include "model/import_build.h"
#include "model/structure.h"
#include "model/temperature_factors.h"

namespace {

// Records are 80 columns; a longer line is kept whole up to this room so
// that no record is split into two.
constexpr std::size_t kLineRoom = 512;
constexpr std::size_t kNameLength = 31;
constexpr std::size_t kTitleLength = 66;
constexpr std::size_t kSymbolLength = 14;
constexpr std::size_t kLabelLength = 6;
// The shortest record that can hold an atom: the key and the A-record.
constexpr long kShortestAtomRecord = 14;
// The reader's radians per degree, as GSAS users' files have been read.
constexpr double kRadiansPerDegree = 0.01745329238474369;

bool At(const std::string& line, std::size_t index, const char* word) {
  const std::size_t n = std::strlen(word);
  return line.size() >= index + n && CompareNoCaseN(line.c_str() + index, word, n) == 0;
}

std::string From(const std::string& line, std::size_t index, std::size_t length = std::string::npos) {
  return index < line.size() ? line.substr(index, length) : std::string();
}

// The number of values read, ended before the first that is not finite.
int FiniteCount(int read, const double* values) {
  // Values 1, nan, 3 with three read give 1, so a caller that demands three values rejects the
  // record.
  for (int i = 0; i < read; ++i)
    if (!std::isfinite(values[i])) return i;
  return read;
}

class GsasReader {
 public:
  explicit GsasReader(ReaderContext& context) : context_(context), file_(context.file) {}
  int32_t Read();

 private:
  void CollectPhases();
  bool Record(const std::string& line);
  bool Pending();
  void StartAtom(const std::string& line);
  void Displacement(const std::string& line);
  void Moment(const std::string& line);
  void ConvertMoments();
  long Remaining();

  ReaderContext& context_;
  std::FILE* file_;
  long size_ = 0;
  // The character at index 3 of each PNAM record, in the order of the chooser's labels: choice n
  // belongs to element n - 1.
  std::vector<char> digits_;
  std::string key_;
  bool pending_ = false;
  InputAtom atom_{};
  std::string label_, type_;
  // Moments in Cartesian axes, by input atom, converted once the phase's
  // cell is known: a moment record may come before the cell records.
  bool hasMoment_ = false;
  double moment_[3] = {};
  std::vector<std::pair<int32_t, std::array<double, 3>>> moments_;
};

long GsasReader::Remaining() {
  const long at = std::ftell(file_);
  return at < 0 || at > size_ ? 0 : size_ - at;
}

void GsasReader::CollectPhases() {
  std::string line;
  int32_t next = 1;
  while (ReadKeptLine(file_, line, kLineRoom)) {
    if (!At(line, 8, "PNAM")) continue;
    const std::string name = TrimmedString(From(line, 14, kNameLength));
    if (!AddDataSetLabel(name.c_str(), next)) break;
    digits_.push_back(line.size() > 3 ? line[3] : ' ');
    ++next;
  }
}

bool GsasReader::Pending() {
  if (!pending_) return true;
  pending_ = false;
  const int32_t index = ModelState.InputAtomCount;
  if (!AddImportedAtom(atom_, label_.c_str(), type_.c_str())) return false;
  if (hasMoment_) moments_.push_back({index, {moment_[0], moment_[1], moment_[2]}});
  return true;
}

void GsasReader::StartAtom(const std::string& line) {
  char type[16] = {}, label[16] = {};
  double v[4] = {};
  int read = ScanString(From(line, 12).c_str(), " %s %f %f %f %f %s", type, &v[0], &v[1], &v[2], &v[3], label);
  // A rejected A-record leaves nothing pending, since Record has already added the previous atom;
  // the B- and M-records that follow are then ignored instead of altering that atom.
  if (read != 6 || FiniteCount(4, v) < 4) return;
  atom_ = InputAtom{};
  label[kLabelLength] = '\0';
  SqueezeBlanks(label, 1, 1, 1, static_cast<int>(kLabelLength + 1));
  kx::CopyToField(atom_.Label, label);
  kx::CopyToField(atom_.Occupants[0].Label, label);
  kx::CopyToField(atom_.Occupants[0].Element, type);
  atom_.OccupantCount = 1;
  atom_.OrtepType = kTempNone;
  for (int i = 0; i < 3; ++i) atom_.Position[i] = v[i];
  atom_.Occupants[0].Occupancy = v[3];
  label_ = label;
  type_ = type;
  hasMoment_ = false;
  pending_ = true;
}

void GsasReader::Displacement(const std::string& line) {
  if (!pending_) return;
  double v[6] = {};
  int read = ScanString(From(line, 12).c_str(), " %f %f %f %f %f %f", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
  read = FiniteCount(read, v);
  if (read < 1) return;
  // The letter follows the 12-character key, six 10-column numbers and two blanks: 12 + 60 + 2 =
  // 74. On a shorter line the atom's displacement stays as it was.
  const char kind = line.size() > 74 ? line[74] : ' ';
  if (kind == 'I' || kind == 'i') {
    atom_.IsoValue = v[0];
    atom_.Aniso[0] = v[0];
    atom_.OrtepType = kIsoU;
  } else if ((kind == 'A' || kind == 'a') && read == 6) {
    for (int i = 0; i < 6; ++i) atom_.Aniso[i] = v[i];
    atom_.OrtepType = kAnisoU;
  }
}

void GsasReader::Moment(const std::string& line) {
  if (!pending_) return;
  double m[3] = {};
  if (FiniteCount(ScanString(From(line, 12).c_str(), " %f %f %f", &m[0], &m[1], &m[2]), m) != 3) return;
  // The length is taken here, while the components are still Cartesian: (0, 3, 4) gives 5. In an
  // oblique cell the converted components would give another sum.
  atom_.VectorLength = std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]);
  atom_.VectorFlag = 1;
  for (int i = 0; i < 3; ++i) moment_[i] = m[i];
  hasMoment_ = true;
}

// Every moment to components along the cell edges of the phase's cell.
void GsasReader::ConvertMoments() {
  if (moments_.empty()) return;
  const double* h = context_.header.Cell;
  const double cell[6] = {h[0], h[1], h[2], h[3] * kRadiansPerDegree, h[4] * kRadiansPerDegree,
                          h[5] * kRadiansPerDegree};
  double inverse[3][3];
  // The rows are the cell vectors, so a moment is its cell components times this matrix, and the
  // components are the moment times the inverse. With a = 5 in an orthogonal cell, (2, 0, 0)
  // becomes (0.4, 0, 0).
  GsasCartesianMatrix(cell, inverse);
  bool ok = true;
  for (int i = 0; i < 3 && ok; ++i)
    for (int j = 0; j < 3 && ok; ++j) ok = std::isfinite(inverse[i][j]);
  // A cell that cannot be inverted falls back to the identity, and the moments keep their
  // components as read.
  if (!ok || Invert3x3(inverse) == 0) {
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) inverse[i][j] = i == j ? 1.0 : 0.0;
  }
  for (const auto& entry : moments_) {
    if (entry.first < 0 || entry.first >= ModelState.InputAtomCount) continue;
    InputAtom& atom = inat[0][entry.first];
    for (int j = 0; j < 3; ++j) {
      double sum = 0.0;
      for (int i = 0; i < 3; ++i) sum += entry.second[i] * inverse[i][j];
      atom.Vector[j] = sum;
    }
  }
}

// Returns false only when the atom array cannot grow or an atom cannot be added, which ends the
// import; unknown records are passed over.
bool GsasReader::Record(const std::string& line) {
  ImportHeader& h = context_.header;
  if (At(line, 8, "PNAM")) {
    kx::CopyToField(h.Title, TrimmedString(From(line, 12, kTitleLength)));
  } else if (At(line, 7, "NATOM")) {
    int count = 0;
    long wanted = 100;
    if (ScanString(From(line, 12).c_str(), " %d", &count) == 1) wanted = count < 0 ? 0 : count;
    // A count reserves no more atoms than the rest of the file can hold.
    const long room = Remaining() / kShortestAtomRecord + 1;
    // With 1400 bytes left, a count of 5000 is cut to 1400 / 14 + 1 = 101, and 111 places are
    // asked for.
    if (wanted > room) wanted = room;
    if (!GrowAtomArray(static_cast<int32_t>(wanted + 10))) return false;
  } else if (At(line, 6, "ABC   ")) {
    // The three blanks in the key keep an ABCSIG record from being read as cell lengths.
    double v[3] = {};
    if (FiniteCount(ScanString(From(line, 12).c_str(), " %f %f %f ", &v[0], &v[1], &v[2]), v) == 3) {
      for (int i = 0; i < 3; ++i) h.Cell[i] = v[i];
      h.CellGiven = 1;
    }
  } else if (At(line, 6, "ANGLES")) {
    double v[3] = {};
    if (FiniteCount(ScanString(From(line, 12).c_str(), " %f %f %f ", &v[0], &v[1], &v[2]), v) == 3) {
      for (int i = 0; i < 3; ++i) h.Cell[3 + i] = v[i];
      h.CellGiven = 1;
    }
  } else if (At(line, 6, "AT") && At(line, 11, "A")) {
    // The previous atom has to be added first, as StartAtom overwrites the fields that hold it.
    if (!Pending()) return false;
    StartAtom(line);
  } else if (At(line, 6, "AT") && At(line, 11, "B")) {
    Displacement(line);
  } else if (At(line, 6, "AT") && At(line, 11, "M")) {
    Moment(line);
  } else if (At(line, 6, "SG")) {
    kx::CopyToField(h.HMSymbol, TrimmedString(From(line, 12, kSymbolLength)));
  }
  return true;
}

int32_t GsasReader::Read() {
  if (std::fseek(file_, 0, SEEK_END) == 0) size_ = std::ftell(file_);
  if (size_ < 0 || !context_.Rewind()) size_ = 0;

  CollectPhases();
  if (digits_.size() > 1) {
    // The list position is turned into the record's own digit: with phases CRS1 and CRS3, choice 2
    // selects CRS3.
    const int32_t chosen = context_.ChooseDataSet();
    if (chosen < 1 || chosen > static_cast<int32_t>(digits_.size())) return 0;
    key_ = std::string("CRS") + digits_[chosen - 1];
  }
  if (!context_.Rewind()) return 0;

  std::string line;
  while (ReadKeptLine(file_, line, kLineRoom)) {
    if (!key_.empty() && !At(line, 0, key_.c_str())) continue;
    if (!Record(line)) return 0;
  }
  // No further A-record follows the last atom, so it is added here, before ConvertMoments needs
  // its moment in the list.
  if (!Pending()) return 0;
  ConvertMoments();
  return 1;
}

}  // namespace

// The y component of c follows from the scalar product of b and c being b * c * cos(alpha). For b
// = 5 and gamma = 120 degrees the second row is (-2.5, 4.33, 0). A gamma of 0 gives entries that
// are not finite, which ConvertMoments tests for.
void GsasCartesianMatrix(const double cell[6], double m[3][3]) {
  const double a = cell[0], b = cell[1], c = cell[2];
  const double ca = std::cos(cell[3]), cb = std::cos(cell[4]), cg = std::cos(cell[5]);
  const double sg = std::sin(cell[5]);
  m[0][0] = a;
  m[0][1] = 0.0;
  m[0][2] = 0.0;
  m[1][0] = b * cg;
  m[1][1] = b * sg;
  m[1][2] = 0.0;
  m[2][0] = c * cb;
  m[2][1] = c * (ca - cb * cg) / sg;
  // The squared volume of a cell with unit edges, negative for angles that cannot form a cell: 30,
  // 30 and 120 degrees give -1.5. Taking it as 0 then keeps the square root real.
  const double root = 1.0 + 2.0 * ca * cb * cg - ca * ca - cb * cb - cg * cg;
  m[2][2] = c * std::sqrt(root > 0.0 ? root : 0.0) / sg;
}

int32_t ReadGsasFile(ReaderContext& context) { return GsasReader(context).Read(); }

int32_t ImportGsasFile(const char* fileName) {
  ReaderSteps steps;
  steps.Code = kImportGsas;
  steps.ResetMode = 0;
  steps.ReserveAtoms = 20;
  steps.HeaderCentreOption = 1;
  return RunReaderProtocol(steps, fileName, ReadGsasFile);
}
