/*
 * Reads a RIETAN file strictly forward, one line at a time, into the import model. ReadRietanFile
 * makes a RietanReader, whose Read walks the sections in file order. Title and cell go into the
 * context's header, while atoms and operators go to the add steps as soon as their lines are read.
 * Next, Skip and Count show their own message on failure, so Read just returns 0 and the protocol
 * puts the model back.
 */
#include "formats/rietan_reader.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/base/scan.h"
#include "app/base/text_utils.h"
#include "app/base/user_seam.h"
#include "formats/import_framework.h"
#include "formats/text_lines.h"
#include "model/import_build.h"
#include "model/structure.h"
#include "model/temperature_factors.h"

namespace {

constexpr std::size_t kLineLength = 254;   // characters kept of a line
constexpr std::size_t kTitleLength = 80;
constexpr std::size_t kLabelColumns = 9;
constexpr std::size_t kLabelLength = 6;
constexpr std::size_t kFieldWidth = 15;
constexpr std::size_t kTranslationWidth = 11;
// The shortest atom line that can be read: the label columns, one digit and
// the line end.
constexpr long kShortestAtomLine = kLabelColumns + 2;
// The reader's degrees per radian, as RIETAN users' files have been read.
constexpr double kRadiansPerDegree = 0.0174533;

bool StartsWith(const std::string& line, const char* word) {
  return CompareNoCaseN(line.c_str(), word, std::strlen(word)) == 0;
}

// Only finite numbers count as read: the values read end before the first
// that is not.
int FiniteCount(int read, const double* values) {
  // With 1, nan, 3 and a read of 3 the result is 1. A read of 0 or less comes back unchanged, so
  // callers test for that as well.
  for (int i = 0; i < read; ++i)
    if (!std::isfinite(values[i])) return i;
  return read;
}

// An angle from its cosine, exactly 90 or 120 degrees when it lies that
// close.
double AngleOfCosine(double cosine) {
  const double angle = std::acos(cosine) / kRadiansPerDegree;
  // The rounded constant makes a cosine of 0 come out near 89.99996 and -0.5 near 119.99995; both
  // lie within the tolerance and become exact.
  if (std::fabs(angle - 90.0) < 1e-4) return 90.0;
  if (std::fabs(angle - 120.0) < 1e-4) return 120.0;
  return angle;
}

class RietanReader {
 public:
  explicit RietanReader(ReaderContext& context) : context_(context), file_(context.file) {}

  int32_t Read();

 private:
  // The next line, or false after the end-of-file message.
  bool Next(std::string& line);
  bool Skip(long lines);
  // A count line read with " %d"; false after its message.
  bool Count(long& value);
  // Bytes of the file not read yet.
  long Remaining();
  bool ReadAtom(const std::string& line);
  void ReadCell(const std::string& line);
  void ReadOperator(const std::string& line);

  ReaderContext& context_;
  std::FILE* file_;
  // Length of the file in bytes, set by Read before the first line; 0 when it could not be
  // measured, which makes Remaining return 0.
  long size_ = 0;
};

bool RietanReader::Next(std::string& line) {
  if (ReadKeptLine(file_, line, kLineLength)) return true;
  kx::Message("End of file or read error", "Error");
  return false;
}

bool RietanReader::Skip(long lines) {
  std::string line;
  for (long i = 0; i < lines; ++i)
    if (!Next(line)) return false;
  return true;
}

bool RietanReader::Count(long& value) {
  std::string line;
  if (!Next(line)) return false;
  int n = 0;
  if (ScanString(line.c_str(), " %d ", &n) != 1) {
    kx::Message("Error reading count line", "Error");
    return false;
  }
  // A negative count becomes 0, so the loops that use it do nothing.
  value = n < 0 ? 0 : n;
  return true;
}

long RietanReader::Remaining() {
  const long at = std::ftell(file_);
  return at < 0 || at > size_ ? 0 : size_ - at;
}

bool RietanReader::ReadAtom(const std::string& line) {
  InputAtom atom{};
  std::string label;
  // Blanks inside the label are dropped too: "Na 1" becomes "Na1".
  for (std::size_t i = 0; i < kLabelColumns && i < line.size(); ++i)
    if (line[i] != ' ') label.push_back(line[i]);
  if (label.size() > kLabelLength) label.resize(kLabelLength);
  kx::CopyToField(atom.Label, label);
  kx::CopyToField(atom.Occupants[0].Label, label);
  atom.OrtepType = -1;
  atom.OccupantCount = 1;

  // The label columns are blanked, not cut, so that the digit of a label such as "Na1" is not read
  // as the occupancy.
  std::string numbers = line;
  for (std::size_t i = 0; i < kLabelColumns && i < numbers.size(); ++i) numbers[i] = ' ';
  double v[10] = {};
  int read = ScanString(numbers.c_str(), " %f %f %f %f %f %f %f %f %f %f", &v[0], &v[1], &v[2],
                        &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &v[9]);
  read = FiniteCount(read, v);
  // Clears what follows the first bad number, so coordinates missing from a short line are 0.
  for (int i = read; i < 10; ++i) v[i] = 0.0;
  if (read <= 0) {
    kx::Message("Error reading atom line", "Error");
    return false;
  }
  atom.Occupants[0].Occupancy = v[0];
  for (int i = 0; i < 3; ++i) atom.Position[i] = v[1 + i];
  // The count of numbers decides the form: 5 is occupancy, x, y, z and B; 10 has six U terms in
  // place of B. With any other count OrtepType stays -1 and the extra numbers are dropped.
  if (read == 5) {
    atom.OrtepType = kIsoB;
    atom.IsoValue = v[4];
  } else if (read == 10) {
    atom.OrtepType = kAnisoU;
    for (int i = 0; i < 6; ++i) atom.Aniso[i] = v[4 + i];
  }
  AddImportedAtom(atom, label.c_str(), "");
  return true;
}

void RietanReader::ReadCell(const std::string& line) {
  double v[6] = {};
  int read = ScanString(line.c_str(), " %f %f %f %f %f %f", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
  read = FiniteCount(read, v);
  // A cosine outside -1 to 1 is no angle.
  for (int i = 3; i < read; ++i)
    if (std::fabs(v[i]) > 1.0) read = i;
  // Catches a short line as well as a bad cosine, before the header is touched, so a cell is never
  // half filled.
  if (read < 6) {
    kx::Message("Error reading cell line", "Error");
    return;
  }
  ImportHeader& h = context_.header;
  for (int i = 0; i < 3; ++i) h.Cell[i] = v[i];
  for (int i = 3; i < 6; ++i) h.Cell[i] = AngleOfCosine(v[i]);
  h.CellGiven = 1;
}

void RietanReader::ReadOperator(const std::string& line) {
  double m[3][4] = {};
  std::string padded = line;
  // Pads to 45 characters, because substr throws when its start lies past the end of a short line;
  // blank fields then give zero rows.
  padded.resize(3 * kFieldWidth, ' ');
  for (int row = 0; row < 3; ++row)
    ReadRietanOperatorField(padded.substr(row * kFieldWidth, kFieldWidth).c_str(), m, row);
  AppendSymmetryMatrix(m);
  context_.header.OperatorsGiven = 1;
}

int32_t RietanReader::Read() {
  // The counts of the file reserve no more atoms than its bytes can hold.
  if (std::fseek(file_, 0, SEEK_END) == 0) size_ = std::ftell(file_);
  // Measuring left the file at its end, so it must go back before the title is read.
  if (size_ < 0 || !context_.Rewind()) size_ = 0;

  std::string line;
  if (!Next(line)) return 0;
  char title[kTitleLength + 1] = {};
  // strncpy adds no terminator to a title of 80 or more characters; the zeroed extra byte supplies
  // it.
  std::strncpy(title, line.c_str(), kTitleLength);
  SqueezeBlanks(title, 1, 0, 0, static_cast<int>(kTitleLength));
  kx::CopyToField(context_.header.Title, title);

  do {
    if (!Next(line)) return 0;
  } while (!StartsWith(line, "ENDCON1"));

  long count = 0;
  if (!Count(count)) return 0;
  // The count line holds ten per atom line, so 30 means 3 atoms; a remainder is dropped.
  const long atoms = count / 10;
  // With 1100 bytes left there is room for 1100 / 11 + 1 = 101 atoms, so a count line of 1000000
  // reserves 111 records, not 100010.
  const long room = Remaining() / kShortestAtomLine + 1;
  GrowAtomArray(static_cast<int32_t>((atoms < room ? atoms : room) + 10));
  for (long i = 0; i < atoms; ++i) {
    if (!Next(line) || !ReadAtom(line)) return 0;
  }

  long lines = 0;
  // Passes one line, then a counted block whose length stands on its own line, to reach the cell.
  if (!Skip(1) || !Count(lines) || !Skip(lines)) return 0;
  if (!Next(line)) return 0;
  ReadCell(line);

  if (!Skip(1)) return 0;
  for (;;) {
    // Rows are taken in pairs, the first of each passed over. The first skip drops the identity,
    // later ones the second copy of the operator just read. ENDSYM is therefore looked for just in
    // the place of a row that would be read.
    if (!Skip(1) || !Next(line)) return 0;
    if (StartsWith(line, "ENDSYM")) break;
    ReadOperator(line);
  }
  return 1;
}

}  // namespace

void ReadRietanOperatorField(const char* field, double m[3][4], int row) {
  const std::string text(field, strnlen(field, kFieldWidth));
  double t = 0.0;
  // The field is cut by columns since its parts may touch: "   0.500000 1-2" gives 0.5 and the
  // codes 1 and -2, so the row is 1, -1, 0, 0.5. An unreadable translation counts as 0.
  if (ScanString(text.substr(0, kTranslationWidth).c_str(), " %f", &t) != 1 || !std::isfinite(t)) t = 0.0;
  // One step of 1 brings -0.25 to 0.75 and 1.5 to 0.5; exactly 1 stays 1.
  if (t < 0.0) t += 1.0;
  if (t > 1.0) t -= 1.0;
  m[row][3] = t;
  for (int j = 0; j < 3; ++j) m[row][j] = 0.0;
  for (std::size_t start : {kTranslationWidth, kTranslationWidth + 2}) {
    int code = 0;
    if (text.size() <= start || ScanString(text.substr(start, 2).c_str(), " %d", &code) != 1) continue;
    // The size of the code picks the column and its sign the coefficient; 0 or a code beyond 3
    // sets nothing.
    if (code >= 1 && code <= 3) m[row][code - 1] = 1.0;
    if (code >= -3 && code <= -1) m[row][-code - 1] = -1.0;
  }
}

int32_t ReadRietanFile(ReaderContext& context) {
  context.forceOperators = true;
  return RietanReader(context).Read();
}

int32_t ImportRietanFile(const char* fileName) {
  ReaderSteps steps;
  steps.Code = kImportRietan;
  steps.ResetMode = 2;
  // Starting room; Read asks for more once it knows the atom count.
  steps.ReserveAtoms = 20;
  steps.HeaderCentreOption = 1;
  return RunReaderProtocol(steps, fileName, ReadRietanFile);
}
