/*
 * Reads one phase of a FullProf control file into the import header and the input atoms. The
 * format is positional: counts and codes on earlier lines decide how many lines follow, so skipped
 * material is still read line by line. Read runs Pass twice: the first pass labels the phases and
 * records their cells, the second stores the phase selected between the two. Within a pass, Phase
 * handles the opening and symmetry lines of a phase, then Atoms, then Tail, and all three work on
 * one shared line buffer. A missing line ends the import with a message that names its place.
 */
#include "formats/fullprof_reader.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "app/base/scan.h"
#include "app/base/text_utils.h"
#include "app/base/user_seam.h"
#include "formats/import_framework.h"
#include "formats/text_lines.h"
#include "model/cell_metric.h"
#include "model/import_build.h"
#include "model/structure.h"
#include "model/structure_ops.h"
#include "model/temperature_factors.h"

namespace {

// Phases are numbered from 1, so arrays indexed by phase need one element more than this.
constexpr int kMaxPhases = 8;
// The lengths from here to kOperatorLength count characters without the terminating zero; local
// buffers add one for it.
constexpr std::size_t kFirstLineRoom = 127;
constexpr std::size_t kTitleLength = 69;
constexpr std::size_t kNameLength = 31;
constexpr std::size_t kSymbolLength = 19;
constexpr std::size_t kTypeLength = 7;
constexpr std::size_t kOperatorLength = 75;
// The shortest atom line: a label, a type and a number.
constexpr long kShortestAtomLine = 6;
// The reader's radians per degree, as FullProf users' files have been read.
constexpr double kRadiansPerDegree = 0.01745329277777778;

// Values of a line that do not scan, or are not finite, are 0 for that line.
void ZeroBad(double* values, int count) {
  for (int i = 0; i < count; ++i)
    if (!std::isfinite(values[i])) values[i] = 0.0;
}

// An object serves one import. The control and phase values are set again as each pass goes on,
// while chosen_, excessTold_, warned_ and cells_ must survive from the first pass to the second.
class FullprofReader {
 public:
  explicit FullprofReader(ReaderContext& context) : context_(context) {}
  int32_t Read();

 private:
  // A pass over the whole file; false after the message of a missing line.
  bool Pass();
  bool Phase(int j);
  bool Atoms(int j, bool taken);
  bool Tail(int j);
  // The next data line [number]; false after "Error reading file".
  bool Line(double number);
  // Skips `count` data lines, leaving the last one in line_. A count of zero or less reads nothing
  // and succeeds.
  bool Lines(long count, double number);
  void BusyOff();
  void MomentFromAngles(InputAtom& atom, double length, double phi, double theta, int j);
  void LengthsFromCell();

  ReaderContext& context_;
  // Overwritten by each call of Line, so a line has to be scanned or copied before the next one is
  // asked for.
  char line_[kDataLineSize] = {};
  // False during the survey pass, true during the pass that stores data.
  bool chosen_ = false;
  bool excessTold_ = false;
  // Phase numbers whose user-supplied format has been reported, so that the second pass does not
  // repeat the warning.
  std::set<int> warned_;
  // In the survey pass the number of phases in the file; afterwards the number of the chosen
  // phase, which is also the last one read.
  int phasesToRead_ = 1;
  // Cell lengths and angles in degrees by phase number; row 0 is unused. Tail fills a row only
  // after the atoms of that phase have been read, which is why MomentFromAngles depends on the
  // earlier pass.
  double cells_[kMaxPhases + 1][6] = {};
  long size_ = 0;

  // Control values of the pass.
  int job_ = 0;
  double ratio_ = 0.0;
  // Values of the phase being read.
  int atoms_ = 0, distances_ = 0, angles_ = 0, jbt_ = 0, reflection_ = 0, symmetry_ = 0;
  int sizeStrain_ = 0, further_ = 0, vectors_ = 0, profile_ = 0, extra_ = 0;
  int solution_ = 0, strainModel_ = 0, sizeModel_ = 0;
  // Format code of the phase read last. After the second pass that is the chosen phase, and Read
  // uses it to decide whether vector lengths are still to be computed.
  int lastJbt_ = 0;
};

// Called before an error message is shown. The flag in the context makes a second call harmless.
void FullprofReader::BusyOff() {
  if (context_.busy) BusyCursorOff();
  context_.busy = false;
}

// `number` serves the error message only; it is a label for the place in the format, not a count
// of lines read.
bool FullprofReader::Line(double number) {
  if (ReadDataLine(line_)) return true;
  BusyOff();
  char message[64];
  std::snprintf(message, sizeof message, "Error reading file - line: %f", number);
  kx::Message(message, "Error");
  return false;
}

bool FullprofReader::Lines(long count, double number) {
  for (long i = 0; i < count; ++i)
    if (!Line(number)) return false;
  return true;
}

int32_t FullprofReader::Read() {
  std::FILE* file = context_.file;
  if (std::fseek(file, 0, SEEK_END) == 0) size_ = std::ftell(file);
  if (size_ < 0) size_ = 0;
  // With three phases and choice 2, the first pass reads phases 1 to 3, phasesToRead_ becomes 2,
  // and the second pass reads phase 1 for its line count alone and stores phase 2. A file with one
  // phase also takes two passes, but without the question.
  for (;;) {
    if (!context_.Rewind() || !Pass()) return 0;
    if (chosen_) break;
    if (phasesToRead_ > 1) {
      const int32_t choice = context_.ChooseDataSet();
      if (choice < 1) return 0;
      phasesToRead_ = choice < phasesToRead_ ? choice : phasesToRead_;
    }
    chosen_ = true;
  }
  // These formats give the vector by components, so its length has to come from the cell. Format
  // -1 is left out because MomentFromAngles has already stored the length from the file.
  if (lastJbt_ == 1 || lastJbt_ == 5 || lastJbt_ == -5 || lastJbt_ == 10 || lastJbt_ == -10) LengthsFromCell();
  return 1;
}

bool FullprofReader::Pass() {
  std::string first;
  if (!ReadKeptLine(context_.file, first, kFirstLineRoom)) {
    BusyOff();
    kx::Message("Error reading file - line: 1.000000", "Error");
    return false;
  }
  std::size_t offset = 0;
  if (first.compare(0, 4, "COMM") == 0 || first.compare(0, 4, "FREE") == 0) {
    // Skips the keyword and up to two characters after it: "COMM Ni" starts the title at offset 5,
    // "COMM  Ni" at 6. A line without the keyword is taken from its start.
    offset = first.size() > 5 && first[5] == ' ' ? 6 : first.size() > 4 && first[4] == ' ' ? 5 : 4;
  }
  const std::string title = offset < first.size() ? first.substr(offset, kTitleLength) : std::string();
  kx::CopyToField(context_.header.Title, TrimmedString(title.c_str()));

  if (!Line(2)) return false;
  // Values absent from a short line stay 0, which the tests below take as the default.
  int c[17] = {};
  ScanString(line_, " %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d ", &c[0], &c[1], &c[2], &c[3], &c[4],
             &c[5], &c[6], &c[7], &c[8], &c[9], &c[10], &c[11], &c[12], &c[13], &c[14], &c[15], &c[16]);
  job_ = c[0];
  int phases = c[2] <= 0 ? 1 : c[2];
  if (phases > kMaxPhases) {
    if (!excessTold_) {
      char message[64];
      std::snprintf(message, sizeof message, " Number of phases larger than %d - excess ignored", kMaxPhases);
      kx::Message(message, "Error");
      excessTold_ = true;
    }
    phases = kMaxPhases;
  }
  const bool negativeBackground = c[3] < 0;
  const long background = std::labs(static_cast<long>(c[3]));
  const long excluded = c[4] < 0 ? 0 : c[4];
  const long sets = std::labs(static_cast<long>(c[5]));
  const bool pattern = c[14] == 0;

  if (!Line(3)) return false;
  ratio_ = 0.0;
  if (pattern) {
    if (!Line(4)) return false;
    if (job_ >= 0) {
      double v[3] = {};
      ScanString(line_, " %f %f %f", &v[0], &v[1], &v[2]);
      ZeroBad(v, 3);
      ratio_ = v[2];
    }
  }
  if (!Line(5)) return false;
  if (pattern) {
    if (background > 1 && c[3] != -2 && c[3] != -3 && !Lines(background, 6)) return false;
    if (!Lines(excluded, 7)) return false;
  }
  // Each set is one heading line and then lines up to one whose first number is -100. If that line
  // never comes, Line fails at the end of the file and ends the loop.
  for (long set = 0; set < sets; ++set) {
    if (!Line(8.1)) return false;
    double value = 0.0;
    do {
      if (!Line(8.2)) return false;
      ScanString(line_, " %f", &value);
    } while (value != -100.0);
  }
  if (!Line(9)) return false;
  if (pattern) {
    if (!Line(10.1)) return false;
    int more = 0;
    if (job_ >= 0) {
      double v[8] = {};
      ScanString(line_, " %f %f %f %f %f %f %f %f %d ", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7],
                 &more);
    }
    if (more != 0 && !Line(10.11)) return false;
    if (negativeBackground && background == 2 && !Line(10.4)) return false;
    if (c[3] == 0 || (negativeBackground && (background == 1 || background == 3))) {
      if (!Lines(2, 10.2)) return false;
      if (negativeBackground && background == 3 && !Lines(2, 10.1)) return false;
      if (negativeBackground && background == 1 && !Lines(4, 10.3)) return false;
    }
  }
  // Must not run in the second pass, where phasesToRead_ holds the chosen phase and not the count
  // from the file.
  if (!chosen_) phasesToRead_ = phases;

  for (int j = 1; j <= phasesToRead_; ++j)
    if (!Phase(j)) return false;
  return true;
}

bool FullprofReader::Phase(int j) {
  // Only the chosen phase in the second pass fills the header and the atoms. Other phases go
  // through the same reads, because their lines must be consumed to reach the next phase.
  const bool taken = chosen_ && j == phasesToRead_;
  ImportHeader& h = context_.header;

  if (!Line(11.1)) return false;
  char name[kNameLength + 1] = {};
  std::strncpy(name, line_, kNameLength);
  AddDataSetLabel(TrimmedString(name).c_str(), j);

  if (!Line(11.2)) return false;
  int p[15] = {};
  double unused[4] = {};
  // The indices of p follow the columns of the line; the four real columns (3, 4, 5 and 11) go to
  // `unused` to keep the scan in step.
  ScanString(line_, " %d %d %d %f %f %f %d %d %d %d %d %f %d %d %d", &p[0], &p[1], &p[2], &unused[0], &unused[1],
             &unused[2], &p[6], &p[7], &p[8], &p[9], &p[10], &unused[3], &p[12], &p[13], &p[14]);
  atoms_ = p[0] < 0 ? 0 : p[0];
  distances_ = p[1] < 0 ? 0 : p[1];
  angles_ = p[2] < 0 ? 0 : p[2];
  jbt_ = p[6];
  reflection_ = p[7];
  symmetry_ = p[8];
  sizeStrain_ = p[9];
  further_ = p[10] < 0 ? 0 : p[10];
  vectors_ = p[12] < 0 ? 0 : p[12];
  profile_ = p[13];
  extra_ = p[14];
  // These come from lines that some phases lack; without the reset, a value from the previous
  // phase would make Tail expect lines that are not there.
  solution_ = strainModel_ = sizeModel_ = 0;
  lastJbt_ = jbt_;

  if (extra_ != 0) {
    if (!Line(11.21)) return false;
    int e[4] = {};
    ScanString(line_, " %d %d %d %d ", &e[0], &e[1], &e[2], &e[3]);
    solution_ = e[3];
  }

  if (!Line(11.3)) return false;
  if (taken) {
    char symbol[kSymbolLength + 1] = {};
    std::strncpy(symbol, line_, kSymbolLength);
    kx::CopyToField(h.HMSymbol, TrimmedString(symbol));
  }
  // In these formats the word "Mag", in either case, after the symbol announces one more line. The
  // symbol has to be copied first, since reading that line replaces line_.
  if (jbt_ == 10 || jbt_ == -10) {
    const std::size_t length = std::strlen(line_);
    bool magnetic = false;
    for (std::size_t i = 19; i + 3 <= length && i <= 56 && !magnetic; ++i)
      magnetic = CompareNoCaseN(line_ + i, "Mag", 3) == 0;
    if (magnetic && !Line(11.3)) return false;
  }

  long operators = 0, matrices = 0;
  if (symmetry_ != 0) {
    if (!Line(11.31)) return false;
    int s[4] = {};
    ScanString(line_, " %d %d %d %d", &s[0], &s[1], &s[2], &s[3]);
    operators = std::labs(static_cast<long>(s[0]));
    matrices = s[3] < 0 ? 0 : s[3];
    if (taken) h.CentreOption = s[1] == 1 ? 1 : 0;
  }
  // Each operator line is followed by its own `matrices` lines: 4 operators with 2 matrices each
  // take 12 lines. With symmetry_ equal to 1 an operator is twelve numbers, three rows of four;
  // otherwise it is text after a five-character prefix, so "SYMM x, y, z+1/2" becomes "x,y,z+1/2".
  for (long k = 0; k < operators; ++k) {
    if (!Line(11.32)) return false;
    if (taken) {
      if (symmetry_ == 1) {
        double m[3][4] = {};
        ScanString(line_, " %f %f %f %f %f %f %f %f %f %f %f %f", &m[0][0], &m[0][1], &m[0][2], &m[0][3], &m[1][0],
                   &m[1][1], &m[1][2], &m[1][3], &m[2][0], &m[2][1], &m[2][2], &m[2][3]);
        ZeroBad(&m[0][0], 12);
        AppendSymmetryMatrix(m);
      } else {
        std::string text;
        for (std::size_t i = 5; i < 5 + kOperatorLength && line_[i] != '\0' && line_[i] != '\n'; ++i)
          if (line_[i] != ' ' && line_[i] != '\r' && line_[i] != '\t') text.push_back(line_[i]);
        AddSymmetryLine(text.c_str());
      }
      h.OperatorsGiven = 1;
    }
    if (!Lines(matrices, 11.32)) return false;
  }

  if (taken) {
    // A count reserves no more atoms than the rest of the file can hold.
    const long at = std::ftell(context_.file);
    // With 3000 bytes left, room is 501, so a stated count of 100000 reserves 511 atoms. An
    // unknown position or size gives room 1 and thus at most 11.
    const long room = at < 0 || at > size_ ? 1 : (size_ - at) / kShortestAtomLine + 1;
    if (!GrowAtomArray(static_cast<int32_t>((atoms_ < room ? atoms_ : room) + 10))) return false;
  }
  if (!Atoms(j, taken)) return false;

  if ((jbt_ == 4 || jbt_ == 5) && warned_.insert(j).second)
    kx::Message(jbt_ == 4 ? "User supplied non-magnetic format used - atom parameters may be incorrect"
                          : "User supplied magnetic format used - atom parameters may be incorrect",
                "Warning");
  return Tail(j);
}

// Formats 2, 3, -2 and -3 consume no atom lines here. The others differ in columns and in the
// number of lines after the atom line, and both must match the format for the next atom to be
// found.
bool FullprofReader::Atoms(int j, bool taken) {
  if (jbt_ == 2 || jbt_ == 3 || jbt_ == -2 || jbt_ == -3) return true;
  for (int n = 0; n < atoms_; ++n) {
    if (!Line(11.41)) return false;
    char label[16] = {}, type[kTypeLength + 1] = {};
    double v[8] = {};
    int i1 = 0, i2 = 0, kind = 0;
    bool moments = false;
    if (jbt_ == 10 || jbt_ == -10) {
      ScanString(line_, " %s %s %d %d %f %f %f %f %f %d", label, type, &i1, &i2, &v[0], &v[1], &v[2], &v[3], &v[4],
                 &kind);
    } else if (jbt_ == 0 || jbt_ == 4 || jbt_ == -4) {
      ScanString(line_, " %s %s %f %f %f %f %f %d %d %d", label, type, &v[0], &v[1], &v[2], &v[3], &v[4], &i1, &i2,
                 &kind);
      if (jbt_ != 0) kind = 0;
    } else {
      ScanString(line_, " %s %s %d %d %f %f %f %f %f %f %f %f", label, type, &i1, &i2, &v[0], &v[1], &v[2], &v[3],
                 &v[4], &v[5], &v[6], &v[7]);
      moments = true;
    }
    ZeroBad(v, 8);

    InputAtom atom{};
    kx::CopyToField(atom.Label, label);
    kx::CopyToField(atom.Occupants[0].Label, label);
    kx::CopyToField(atom.Occupants[0].Element, type);
    atom.OccupantCount = 1;
    for (int i = 0; i < 3; ++i) atom.Position[i] = v[i];
    // The default; aniso() below changes it when it stores anisotropic values.
    atom.OrtepType = kIsoB;
    atom.IsoValue = v[3];
    atom.Occupants[0].Occupancy = v[4];
    if (moments) {
      atom.VectorFlag = 1;
      if (jbt_ == -1) {
        MomentFromAngles(atom, v[5], v[6], v[7], j);
      } else {
        for (int i = 0; i < 3; ++i) atom.Vector[i] = v[5 + i];
      }
    }

    double number = 11.42;
    auto next = [&]() {
      const bool ok = Line(number);
      number += 0.01;
      return ok;
    };
    // Consumes two lines: the one with the six values and the one after it.
    auto aniso = [&]() {
      if (!next()) return false;
      double b[6] = {};
      ScanString(line_, " %f %f %f %f %f %f", &b[0], &b[1], &b[2], &b[3], &b[4], &b[5]);
      ZeroBad(b, 6);
      if (b[1] != 0.0) {
        for (int i = 0; i < 6; ++i) atom.Aniso[i] = b[i];
        atom.OrtepType = kAnisoBeta;
      }
      return next();
    };
    // Lines after the atom line: formats 10 and -10 have one for kind 0, three for kind 1 or 2,
    // five for kind 3 or 4. Format 0 has one, three for kind 2 or -2, and five for kind 4 or -4.
    // The remaining formats have three.
    if (jbt_ == 10 || jbt_ == -10) {
      if (!next()) return false;
      if (kind == 1 || kind == 3) {
        if (!next()) return false;
        double m[3] = {};
        ScanString(line_, " %f %f %f ", &m[0], &m[1], &m[2]);
        ZeroBad(m, 3);
        for (int i = 0; i < 3; ++i) atom.Vector[i] = m[i];
        atom.VectorFlag = 1;
        if (!next()) return false;
      }
      if ((kind == 2 || kind == 3) && !aniso()) return false;
      if (kind == 4)
        for (int k = 0; k < 4; ++k)
          if (!next()) return false;
    } else if (jbt_ == 0) {
      if (!next()) return false;
      if ((kind == 2 || kind == -2) && !aniso()) return false;
      if (kind == 4 || kind == -4)
        for (int k = 0; k < 4; ++k)
          if (!next()) return false;
    } else {
      for (int k = 0; k < 3; ++k)
        if (!next()) return false;
    }
    if (taken && !AddImportedAtom(atom, label, type)) return false;
  }
  return true;
}

bool FullprofReader::Tail(int j) {
  ImportHeader& h = context_.header;
  const bool taken = chosen_ && j == phasesToRead_;
  auto cell = [&]() {
    double v[6] = {};
    const int read = ScanString(line_, " %f %f %f %f %f %f", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
    ZeroBad(v, 6);
    for (int i = 0; i < 6; ++i) cells_[j][i] = v[i];
    if (taken) {
      for (int i = 0; i < 6; ++i) h.Cell[i] = v[i];
      if (read == 6) h.CellGiven = 1;
    }
  };
  if (job_ >= 0) {
    if (!Line(11.51)) return false;
    // For reflection codes 4 and -4 the line is consumed but not interpreted; strainModel_ then
    // stays 0 and asks for no lines further down.
    if (reflection_ != 4 && reflection_ != -4) {
      double v[6] = {};
      ScanString(line_, " %f %f %f %f %f %f %d", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &strainModel_);
    }
    if (!Line(11.52) || !Line(11.61)) return false;
    double v[7] = {};
    ScanString(line_, " %f %f %f %f %f %f %f %d", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &sizeModel_);
    if (!Line(11.62)) return false;
    if (profile_ == 11 && (!Line(11.63) || !Line(11.64))) return false;
    if (!Line(11.71)) return false;
    cell();
    if (!Line(11.72) || !Line(11.81) || !Line(11.82)) return false;
    if ((profile_ == 4 || profile_ == 8 || profile_ == 11 || profile_ == 12) && !Line(11.83)) return false;
    if (ratio_ < 0.0 && (!Line(11.84) || !Line(11.85))) return false;
  } else {
    // With a negative job_ this part has a fixed number of lines, and none of the values before
    // the cell is used.
    const double numbers[] = {11.51, 11.52, 11.61, 11.62, 11.63, 11.64};
    for (double number : numbers)
      if (!Line(number)) return false;
    if (!Line(11.71)) return false;
    cell();
    if (!Line(11.72) || !Line(11.81) || !Line(11.82) || !Line(11.83)) return false;
  }

  if (solution_ == 1) {
    if (!Line(11.86)) return false;
    double v[3] = {};
    int i4 = 0, i5 = 0;
    ScanString(line_, " %f %f %f %d %d", &v[0], &v[1], &v[2], &i4, &i5);
    if (!Line(11.87)) return false;
    if ((i5 == 1 || i5 == -1) && !Line(11.88)) return false;
  }
  if ((sizeModel_ == 1 || sizeModel_ == -1) && !Line(11.9)) return false;
  if (strainModel_ == 7 && !Line(11.101)) return false;
  if (strainModel_ > 8 && !Lines(2, 11.102)) return false;
  // Two lines for each vector.
  if (!Lines(2L * vectors_, 11.11)) return false;
  if (!Lines(further_, 11.12)) return false;
  // Code 3 means both lines, code 1 only the first and code 2 only the second.
  if ((sizeStrain_ == 1 || sizeStrain_ == 3) && !Line(11.13)) return false;
  if ((sizeStrain_ == 2 || sizeStrain_ == 3) && !Line(11.14)) return false;
  if (!Lines(distances_, 11.15)) return false;
  if (!Lines(angles_, 11.16)) return false;
  return true;
}

// A moment given by its length and the angles phi and theta (degrees) in
// the axes of the phase's cell as the pass before stored it.
void FullprofReader::MomentFromAngles(InputAtom& atom, double length, double phi, double theta, int j) {
  double a = cells_[j][0], b = cells_[j][1], c = cells_[j][2];
  double gamma = cells_[j][5] * kRadiansPerDegree;
  // Falls back to unit axes at right angles when the cell cannot be divided by. This is also the
  // case throughout the survey pass, before the cell is stored, but atoms of that pass are not
  // kept.
  if (!(a > 0.0) || !(b > 0.0) || !(c > 0.0) || std::fabs(std::sin(gamma)) < 1e-6) {
    a = b = c = 1.0;
    gamma = 90.0 * kRadiansPerDegree;
  }
  phi *= kRadiansPerDegree;
  theta *= kRadiansPerDegree;
  const double s = std::sin(theta);
  // The direction is split along a and b, with c taken as perpendicular to both: t is the part
  // along b, and the part along a is reduced by what b contributes. For gamma 120 and both angles
  // 90, t is 1.155 and the part along a 0.577; with a equal to b the result is (0.447, 0.894, 0).
  const double t = std::sin(phi) * s / std::sin(gamma);
  double v[3] = {(std::cos(phi) * s - std::cos(gamma) * t) / a, t / b, std::cos(theta) / c};
  const double norm = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  // Only the direction is stored here, scaled so that the squares of its components sum to 1. The
  // size of the moment is kept apart in VectorLength.
  for (int i = 0; i < 3; ++i) atom.Vector[i] = norm > 0.0 ? v[i] / norm : 0.0;
  atom.VectorLength = length;
}

// The vector lengths of the atoms from the phase's own cell (the record's
// cell is built from the header only after the read).
void FullprofReader::LengthsFromCell() {
  const double* h = context_.header.Cell;
  const double radians = kRadiansPerDegree;
  const double cell[6] = {h[0], h[1], h[2], h[3] * radians, h[4] * radians, h[5] * radians};
  const Metric3 g = MetricTensor(cell);
  double m[3][3];
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 3; ++k) m[i][k] = g[i][k];
  for (int32_t i = 0; i < ModelState.InputAtomCount; ++i) {
    InputAtom& atom = inat[0][i];
    // The squared length of the vector in cell axes: with c = 4 perpendicular to a and b, the
    // vector (0, 0, 1) gives 16 and a length of 4. Atoms without a vector get 0.
    const double s = BilinearForm(atom.Vector, m, atom.Vector);
    atom.VectorLength = std::fabs(s) > 2e-4 ? std::sqrt(s) : s;
  }
}

}  // namespace

// A new reader for each call, so no choice, warning or cell carries over from an earlier import.
int32_t ReadFullprofFile(ReaderContext& context) { return FullprofReader(context).Read(); }

// ReadFullprofFile is handed to the import protocol as the step that does the reading.
int32_t ImportFullprofFile(const char* fileName) {
  ReaderSteps steps;
  steps.Code = kImportFullProf;
  steps.ResetMode = 0;
  steps.ReserveAtoms = 20;
  steps.HeaderCentreOption = 1;
  return RunReaderProtocol(steps, fileName, ReadFullprofFile);
}
