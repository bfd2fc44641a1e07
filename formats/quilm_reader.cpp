/*
 * Reads QUILM structure files, which come in two layouts, into the import header and the input
 * atoms. ReadQuilmFile looks at the first line and hands the file either to KeywordReader, where
 * each line names its own content, or to NumericReader, where a value is known only by its place
 * in the sequence. In the numeric layout the version, counts and flags at the start decide which
 * blocks follow, so values the import has no use for must still be scanned to stay in step. Both
 * readers show their own message before they report failure.
 */
#include "formats/quilm_reader.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/base/scan.h"
#include "app/base/text_utils.h"
#include "app/base/user_seam.h"
#include "formats/import_framework.h"
#include "formats/text_lines.h"
#include "model/structure.h"

namespace {

constexpr std::size_t kFirstLineLength = 127;
constexpr std::size_t kLineLength = 254;
constexpr std::size_t kTitleLength = 80;
constexpr std::size_t kLabelLength = 6;
constexpr std::size_t kOperatorTextLength = 127;

const char* const kReadError = "Error reading file";

// A line shorter than the word compares unequal, so no length check is needed.
bool StartsWith(const std::string& line, const char* word) {
  return line.compare(0, std::strlen(word), word) == 0;
}

// `text` cut to `size` - 1 characters with its leading and trailing white
// space removed.
std::string FieldValue(const std::string& text, std::size_t size) {
  // The cut comes before the trimming, so leading blanks use up room: a size of 80 looks at the
  // first 79 characters only.
  return std::string(TrimWhite(text.substr(0, size > 0 ? size - 1 : 0)));
}

// --- numeric variant --------------------------------------------------------

// How the numbers of one file are laid out: its version and the counts and
// flags read at its start.
struct Layout {
  // Index 0 of each array is unused, so that the indices match the numbering of the file's values
  // from 1.
  double version = 0.0;
  int a[10] = {};   // A1..A9 at a[1]..a[9]
  int b[11] = {};
  int c[11] = {};
  int d[11] = {};
  int e[11] = {};
  int f[11] = {};
  int kind = 0;     // drawing kind, C5
  bool factors = false;
};

// Reads the layout strictly in file order. Each helper returns false once the read has failed, and
// callers only pass that on, so nothing more is scanned after an error. int_ and real_ receive the
// values that are passed over; one call may name them several times, and their content has no
// meaning afterwards.
class NumericReader {
 public:
  NumericReader(std::FILE* file, ImportHeader& header) : file_(file), header_(header) {}

  // 1 read (the structure is to be finished), 0 after the message.
  int32_t Read();

 private:
  // One ScanFile call; the number of values converted (0 when none).
  int Scan(const char* format, std::initializer_list<kx::ScanTarget> targets) {
    const int n = kx::ScanFileTargets(file_, format, targets.begin(), targets.size());
    return n > 0 ? n : 0;
  }
  // A call that must convert something, or all its `exactly` items.
  bool Need(const char* format, std::initializer_list<kx::ScanTarget> targets, bool exactly = false) {
    // Without `exactly`, one converted value is enough: a call for three numbers that finds two
    // succeeds, and the third target keeps what it held before.
    const int n = Scan(format, targets);
    if (n == 0 || (exactly && n != static_cast<int>(targets.size()))) return Fail();
    return true;
  }
  // `times` calls of a format of one integer or one real, passed over.
  bool SkipInts(const char* format, long times, bool exactly = false) {
    // Each call converts one number, so the values may be spread over lines in any way. A count of
    // 0 reads nothing and succeeds.
    for (long i = 0; i < times; ++i)
      if (!Need(format, {&int_}, exactly)) return false;
    return true;
  }
  bool SkipReals(const char* format, long times, bool exactly = false) {
    for (long i = 0; i < times; ++i)
      if (!Need(format, {&real_}, exactly)) return false;
    return true;
  }
  bool Line(std::string& line) {
    if (ReadKeptLine(file_, line, kLineLength)) return true;
    return Fail();
  }
  bool SkipLines(long lines) {
    std::string line;
    for (long i = 0; i < lines; ++i)
      if (!Line(line)) return false;
    return true;
  }
  bool Fail() {
    if (!failed_) kx::Message(kReadError, "Error");
    failed_ = true;
    return false;
  }
  // A count of the file: a negative count is 0; a count of records of at
  // least `numbers` numbers each that the rest of the file cannot hold
  // fails the read.
  bool Count(int& count, long numbers) {
    // A number takes at least two bytes, a digit and a separator, and the last one needs no
    // separator: 3 records of 16 numbers need at least 3 * 32 - 1 = 95 bytes. An unknown file
    // position counts as no room, so a positive count then fails.
    if (count < 0) count = 0;
    const long at = std::ftell(file_);
    const long remaining = at < 0 || at > size_ ? 0 : size_ - at;
    if (count > 0 && static_cast<long>(count) * (2 * numbers) - 1 > remaining) return Fail();
    return true;
  }

  bool Head();
  bool SymmetryAndDrawing();
  bool Atom();
  bool Tail();

  std::FILE* file_;
  ImportHeader& header_;
  Layout l_;
  long size_ = 0;
  bool failed_ = false;
  int int_ = 0;
  double real_ = 0.0;
  std::vector<int32_t> vectorFlags_;
};

// Fills the layout that steers the rest of the read. The counts are checked last, before anything
// is reserved or looped over by them.
bool NumericReader::Head() {
  std::string line;
  if (!Line(line)) return false;  // title
  line.resize(std::min(line.size(), kTitleLength));
  kx::CopyToField(header_.Title, std::string(TrimWhite(line)));

  if (!Need("%f ", {&l_.version})) return false;
  int* a = l_.a;
  if (!Need("%ld %ld %ld %ld %ld %ld %ld %ld %ld ", {&a[1], &a[2], &a[3], &a[4], &a[5], &a[6], &a[7], &a[8], &a[9]}))
    return false;
  int* rows[] = {l_.b, l_.c, l_.d, l_.e, l_.f};
  for (int* r : rows) {
    if (!Need("%ld %ld %ld %ld %ld %ld %ld %ld %ld %ld ",
              {&r[1], &r[2], &r[3], &r[4], &r[5], &r[6], &r[7], &r[8], &r[9], &r[10]}))
      return false;
  }
  header_.CrystalSystem = l_.c[2];
  // A drawing kind outside 0 to 7 is read as 0. Kinds 3 and 6 add blocks to the file, so this
  // value also decides what is scanned later.
  l_.kind = l_.c[5] >= 0 && l_.c[5] <= 7 ? l_.c[5] : 0;
  header_.DrawingMode = l_.kind;
  header_.RhombohedralCode = l_.c[7];
  if (l_.d[4] >= 3) l_.d[4] = 2;
  header_.UsesSymmetryFile = l_.d[5];
  // Either of the two lowest bits will do: 1, 2, 3 and 5 mean that factors are present, 4 does
  // not.
  l_.factors = (l_.f[6] & 3) != 0;

  // The counts, each bounded by what the rest of the file can hold: an atom
  // record has at least 16 numbers, the others as read below.
  if (!Count(a[1], 16) || !Count(a[2], 15) || !Count(a[3], 20) || !Count(a[4], 5) || !Count(a[5], 5) ||
      !Count(a[6], 5) || !Count(a[7], 1) || !Count(a[8], 1) || !Count(a[9], 1) || !Count(l_.b[5], 38) ||
      !Count(l_.b[10], 2))
    return false;
  // Count has already tied a[1] to the size of the file, so a wild number in the file cannot ask
  // for a huge array here.
  GrowAtomArray(a[1] + 10);
  return true;
}

// Goes from the end of the counts to the first atom. Of this stretch the header keeps the centring
// values, the cell, the symmetry texts and three drawing flags.
bool NumericReader::SymmetryAndDrawing() {
  // The three loops pass over 9 reals, 30 reals and 18 integers that the import does not keep.
  for (int i = 0; i < 3; ++i)
    if (!Need(" %f %f %f ", {&real_, &real_, &real_})) return false;
  for (int i = 0; i < 6; ++i)
    if (!Need("%f %f %f %f %f", {&real_, &real_, &real_, &real_, &real_})) return false;
  for (int i = 0; i < 3; ++i)
    if (!Need("%ld %ld %ld %ld %ld %ld ", {&int_, &int_, &int_, &int_, &int_, &int_})) return false;
  if (!Need("%ld %ld ", {&header_.CentreOption, &header_.LatticeCentring})) return false;
  double cell[6] = {};
  // This format has no blank at its end, so the line break after the cell stays unread. The first
  // Line call below takes up that remainder; with a trailing blank here it would swallow the
  // lattice line instead.
  const int read = Scan("%f %f %f %f %f %f", {&cell[0], &cell[1], &cell[2], &cell[3], &cell[4], &cell[5]});
  if (read == 0) return Fail();
  // Only a whole cell is a cell.
  if (read == 6) {
    std::memcpy(header_.Cell, cell, sizeof cell);
    header_.CellGiven = 1;
  }
  std::string line;
  if (!Line(line)) return false;  // the rest of the cell line
  if (!Line(line)) return false;  // lattice letter and H-M symbol
  // The letter stands in column 13 and the symbol starts in column 15. The length checks let a
  // short line leave either header field as it was.
  if (line.size() >= 13) header_.LatticeLetter[0] = line[12];
  if (line.size() >= 15) kx::CopyToField(header_.HMSymbol, line.substr(14, 39));
  if (!Line(line)) return false;  // the other symmetry file
  kx::CopyToField(header_.SymmetryFileName, std::string(TrimWhite(line.substr(0, 127))));

  for (int i = 0; i < l_.a[7]; ++i) {
    if (!Line(line)) return false;
    std::string text;
    // An operator is added when its semicolon is reached: "x,y,z;-x,-y,z;" gives two. The text
    // starts anew with each line, so an operator does not run on from one line to the next.
    for (std::size_t k = 0; k < line.size() && k < kOperatorTextLength && line[k] != '\0'; ++k) {
      if (line[k] != ';') {
        text.push_back(line[k]);
        continue;
      }
      AddSymmetryLine(text.c_str());
      header_.OperatorsGiven = 1;
      text.clear();
    }
  }
  if (l_.e[8] == 2 && !SkipLines(1)) return false;
  if (!SkipInts(" %ld ", l_.a[9])) return false;
  if (!Need("%ld %ld %ld ", {&header_.DrawingFlags[0], &header_.DrawingFlags[1], &header_.DrawingFlags[2]}))
    return false;
  if (!SkipInts(" %ld ", 12)) return false;
  if (l_.kind == 3) {
    if (!SkipInts(" %ld ", 6)) return false;
    if (!Need("%f %f %f %f %f", {&real_, &real_, &real_, &real_, &real_})) return false;
  }
  for (int i = 0; i < l_.a[6]; ++i)
    if (!SkipInts(" %ld ", 5)) return false;
  // Four integers and a real, the five numbers per record that Head allowed for a[5].
  for (int i = 0; i < l_.a[5]; ++i)
    if (!SkipInts(" %ld ", 4) || !SkipReals(" %f ", 1)) return false;
  if (l_.d[4] != 0 && l_.a[4] != 0) {
    for (int i = 0; i < l_.a[4]; ++i)
      if (!SkipInts(" %ld ", 4) || !SkipReals(" %f ", 1)) return false;
  }
  return true;
}

// Reads one atom record and appends it. The fixed part has 16 items, from the label to the six
// colours, which is the minimum Head used to check the atom count; the version and the layout
// flags add more.
bool NumericReader::Atom() {
  InputAtom atom{};
  atom.OccupantCount = 1;
  atom.Occupants[0].Occupancy = 1.0;
  atom.OrtepType = -1;
  std::string label;
  if (!Need("%s %ld", {&label, &int_})) return false;
  if (label.size() > kLabelLength) label.resize(kLabelLength);
  kx::CopyToField(atom.Label, label);
  kx::CopyToField(atom.Occupants[0].Label, label);
  if (!Need("%ld", {&atom.TypeNumber})) return false;
  atom.Occupants[0].TypeNumber = atom.TypeNumber;
  for (double& p : atom.Position)
    if (!Need(" %f", {&p})) return false;
  if (!Need(" %f", {&atom.Radius})) return false;
  int32_t* d = atom.DrawingAttributes;
  // The file gives attributes 6 to 8 before 0 to 5. Only the latter six are colours and are scaled
  // to 8 bits below.
  if (!Need(" %ld %ld %ld", {&d[6], &d[7], &d[8]})) return false;
  if (!Need(" %ld %ld %ld %ld %ld %ld", {&d[0], &d[1], &d[2], &d[3], &d[4], &d[5]})) return false;
  for (int k = 0; k < 6; ++k) d[k] = QuilmColour8(d[k]);
  // The thresholds lie just above a two-decimal version: a file marked 4.81 does not have this
  // value, one marked 4.82 does.
  if (l_.version > 4.8101 && !SkipReals(" %f ", 1)) return false;
  // The width of six separates integers that touch: 123456123456 is read as two numbers. All three
  // items must be there.
  if (l_.version > 4.9401 && !Need(" %6d %6d %f", {&int_, &int_, &real_}, true)) return false;
  // One real for each of the a[5] records, and one more for drawing kind 3: with a[5] at 4 that
  // makes 5.
  if (l_.c[3] != 0 && !SkipReals(" %f", l_.a[5] + (l_.kind == 3 ? 1 : 0))) return false;
  // When no type is read here, the atom keeps OrtepType -1, which stands for no temperature
  // factor. With f[5] set, twelve reals take the place of the type and its six terms and are
  // passed over.
  if (l_.factors && l_.b[5] <= 1) {
    if (l_.f[5] != 0) {
      if (!SkipReals(" %f", 12)) return false;
    } else {
      if (!Need(" %ld ", {&atom.OrtepType})) return false;
      for (double& t : atom.Aniso)
        if (!Need(" %f", {&t})) return false;
      // An isotropic form keeps its value in the first term.
      if (atom.OrtepType == 6 || atom.OrtepType == 7 || atom.OrtepType == 10) atom.IsoValue = atom.Aniso[0];
    }
  }
  AddImportedAtom(atom, label.c_str(), "");
  return true;
}

// Keeps nothing. It moves the file past the blocks behind the atoms so that Read can reach the
// symbols and vectors after them.
bool NumericReader::Tail() {
  const int* a = l_.a;
  for (int i = 0; i < a[3]; ++i) {
    // 2 + 8 + 1 + 3 + 6 = 20 numbers, the minimum that Head used for a[3]. The records of the next
    // loop have 1 + 2 + 3 + 3 + 6 = 15, as used for a[2].
    if (!Need(" %ld %ld", {&int_, &int_}) || !SkipInts(" %ld", 8) || !SkipReals(" %f", 1) ||
        !SkipInts(" %ld", 3) || !Need(" %ld %ld %ld %ld %ld %ld ", {&int_, &int_, &int_, &int_, &int_, &int_}))
      return false;
    if (l_.version > 4.8101 && !SkipReals(" %f ", 1)) return false;
    if (l_.version > 4.9201 && !Need(" %6d %6d %f", {&int_, &int_, &real_}, true)) return false;
  }
  for (int i = 0; i < a[2]; ++i) {
    if (!Need("%ld ", {&int_}) || !SkipInts(" %ld ", 2) || !SkipReals(" %f ", 3) || !SkipInts(" %ld ", 3) ||
        !Need("%ld %ld %ld %ld %ld %ld ", {&int_, &int_, &int_, &int_, &int_, &int_}))
      return false;
    if (l_.version > 4.8101 && !Need(" %ld %f ", {&int_, &real_})) return false;
  }
  if (!SkipReals(" %f", 18)) return false;
  if (l_.kind == 6 && l_.f[5] != 0 && !SkipReals(" %f", 9)) return false;
  for (int i = 0; i < l_.b[10]; ++i)
    if (!SkipInts(" %ld", l_.version >= 4.099 ? 3 : 2)) return false;
  if (l_.kind == 6) {
    // Takes the rest of the line on which the last number stood. In the loop, the blank that ends
    // " %f " consumes the line break after the 36 reals, so the next SkipLines call meets a whole
    // text line.
    if (!SkipLines(1)) return false;
    for (int i = 0; i < l_.b[5]; ++i)
      if (!SkipLines(1) || !Need("%ld %ld ", {&int_, &int_}) || !SkipReals(" %f ", 36)) return false;
  }
  return true;
}

int32_t NumericReader::Read() {
  // The size must be known before Head runs, because Count measures each count against the bytes
  // that are left.
  if (std::fseek(file_, 0, SEEK_END) == 0) size_ = std::ftell(file_);
  if (size_ < 0) size_ = 0;
  // Back to the line after the first.
  std::clearerr(file_);
  if (std::fseek(file_, 0, SEEK_SET) != 0) return Fail();
  std::string first;
  if (!Line(first)) return 0;

  if (!Head() || !SymmetryAndDrawing()) return 0;
  // Runs by the count in the file, since the blocks in Tail can be found only after every atom
  // record has been consumed.
  for (int i = 0; i < l_.a[1]; ++i)
    if (!Atom()) return 0;
  if (!Tail()) return 0;

  // From here the file may end: what was read is imported.
  int t = 0;
  // A missing value here, fewer than eleven integers below, or a missing pair after them ends the
  // read with success. A block that has begun and then breaks off is still an error.
  if (Scan(" %d", {&t}) == 0) return 1;
  if (!Count(t, 1)) return 0;
  if (!SkipInts(" %d ", t)) return 0;
  int eleven[11];
  if (Scan(" %d %d %d %d %d %d %d %d %d %d %d \n",
           {&eleven[0], &eleven[1], &eleven[2], &eleven[3], &eleven[4], &eleven[5], &eleven[6], &eleven[7],
            &eleven[8], &eleven[9], &eleven[10]}) != 11)
    return 1;
  // The last format leaves its line break unread, so the first of the two skipped lines is the
  // remainder of the number line and the second is a line of its own.
  if (!Need(" %f %f", {&real_, &real_}) || !Need(" %ld %ld %ld %ld %ld %ld", {&int_, &int_, &int_, &int_, &int_, &int_}) ||
      !SkipLines(2))
    return 0;
  if (Scan(" %ld %ld", {&int_, &int_}) != 2) return 1;

  if (l_.version < 4.499) return 1;
  int p = 0, q = 0;
  // A count followed by that many reals, twice. From this version on these items are required, so
  // an early end fails the import.
  if (!Need(" %d", {&p}, true) || !Count(p, 1) || !SkipReals(" %lf", p, true)) return 0;
  if (!Need(" %d", {&q}, true) || !Count(q, 1) || !SkipReals(" %lf", q, true)) return 0;

  std::string line;
  // The skipped line is what remains behind the last number; the Hall symbol and the number text
  // each have a line of their own after it.
  if (!SkipLines(1) || !Line(line)) return 0;
  kx::CopyToField(header_.HallSymbol, line.substr(0, 39));
  if (!Line(line)) return 0;
  kx::CopyToField(header_.NumberText, line.substr(0, 31));

  int u[6] = {};
  // Of the five flags, u[2] adds the block below, u[2] or u[5] the list of vector flags, and u[3]
  // the vectors themselves.
  if (!Need(" %d %d %d %d %d ", {&u[1], &u[2], &u[3], &u[4], &u[5]}, true)) return 0;
  if (u[2] != 0) {
    if (!SkipInts(" %d", 18, true) || !Need(" %d %d %d %d %d", {&int_, &int_, &int_, &int_, &int_}, true) ||
        !Need(" %f %f", {&real_, &real_}, true) ||
        !Need(" %ld %ld %ld %ld %ld %ld", {&int_, &int_, &int_, &int_, &int_, &int_}, true) ||
        !SkipInts(" %d", l_.a[8], true))
      return 0;
  }
  // The loops below run over the a[1] records of the file to stay in step with it, but store a
  // value only for an index that has an atom in the model.
  const int atoms = ModelState.InputAtomCount;
  // Each atom keeps the flag this block gives it; without the block the
  // vectors of version 4.799 on are flagged 1.
  vectorFlags_.assign(static_cast<std::size_t>(l_.a[1]), 1);
  if (l_.version > 4.701 && (u[2] != 0 || u[5] != 0)) {
    for (int i = 0; i < l_.a[1]; ++i) {
      int flag = 0;
      if (!Need(" %d", {&flag}, true)) return 0;
      vectorFlags_[static_cast<std::size_t>(i)] = flag;
      if (i < atoms) SetAtomVector(0, 0.0, 0.0, 0.0, 0.0, flag, i);
    }
  }
  if (u[3] != 0) {
    if (!Need(" %d %d %d %d ", {&int_, &int_, &int_, &int_}, true) ||
        !Need(" %f %f %f %f ", {&real_, &real_, &real_, &real_}, true) ||
        !Need(" %ld %ld %ld %ld %ld %ld", {&int_, &int_, &int_, &int_, &int_, &int_}, true))
      return 0;
    for (int i = 0; i < l_.a[1]; ++i) {
      double v[4] = {};
      int flag = vectorFlags_[static_cast<std::size_t>(i)];
      // Before 4.799 each vector row carries its own flag, which replaces the one from the list.
      // Later rows have one integer less and use the flag held in vectorFlags_.
      if (l_.version < 4.799) {
        if (!Need(" %d %d %f %f %f %f ", {&int_, &flag, &v[0], &v[1], &v[2], &v[3]}, true)) return 0;
      } else {
        if (!Need(" %d %f %f %f %f ", {&int_, &v[0], &v[1], &v[2], &v[3]}, true)) return 0;
      }
      if (i < atoms) SetAtomVector(1, v[0], v[1], v[2], v[3], flag, i);
    }
  }
  return 1;
}

// --- keyword variant --------------------------------------------------------

class KeywordReader {
 public:
  KeywordReader(std::FILE* file, ImportHeader& header) : file_(file), header_(header) {}
  bool Read();

 private:
  bool Record(const std::string& line);
  void Text(const std::string& line, char* field, std::size_t size) {
    // The value starts at the eighth character, behind a six-character keyword and a blank. A line
    // with nothing there gives an empty field.
    kx::CopyToField(field, size, FieldValue(line.size() > 7 ? line.substr(7) : std::string(), size));
  }
  bool Error(const std::string& line) {
    kx::Message("File read error: " + line.substr(0, 20), "Error");
    return false;
  }
  // Appends the atom being built when a record has filled it. The file
  // does not say how many atoms it holds: the array grows by half again
  // when it is full, not by 20 records at a time.
  void Flush() {
    if (filled_) {
      const int32_t capacity = ModelState.InputAtomCapacity;
      // A full array of 100 atoms grows to 150; one below 40 goes straight to 60.
      if (ModelState.InputAtomCount >= capacity) GrowAtomArray(capacity < 40 ? 60 : capacity + capacity / 2);
      AddImportedAtom(atom_, atom_.Label, "");
    }
    filled_ = false;
  }

  std::FILE* file_;
  ImportHeader& header_;
  InputAtom atom_{};
  bool started_ = false;  // an ATBAS1 record has begun an atom
  bool filled_ = false;   // ... and a later record has given it its data
};

// Stores one line. A keyword that matches no branch is passed over and counts as success, so extra
// records do no harm. The scans count the keyword as their first item, so a record with missing
// numbers is accepted and the missing ones keep their initial values.
bool KeywordReader::Record(const std::string& line) {
  std::string keyword;
  auto key = [&line](const char* word) { return line.compare(0, std::strlen(word), word) == 0; };
  ImportHeader& h = header_;
  if (key("VERS")) {
    double version = 0.0;
    if (ScanString(line.c_str(), "%s %f", &keyword, &version) <= 0) return Error(line);
  } else if (key("TITL  ")) {
    Text(line, h.Title, 80);
  } else if (key("GNIN1 ")) {
    int v[11] = {};
    if (ScanString(line.c_str(), "%s %d %d %d %d %d %d %d %d %d %d", &keyword, &v[1], &v[2], &v[3], &v[4],
                   &v[5], &v[6], &v[7], &v[8], &v[9], &v[10]) <= 0)
      return Error(line);
    h.DrawingMode = v[1];
    h.CrystalSystem = v[3];
    h.DrawingFlags[0] = v[4];
    h.DrawingFlags[1] = v[5];
    h.DrawingFlags[2] = v[6];
  } else if (key("GNFP1 ")) {
    double c[6] = {};
    const int read = ScanString(line.c_str(), "%s %f %f %f %f %f %f ", &keyword, &c[0], &c[1], &c[2], &c[3],
                                &c[4], &c[5]);
    if (read <= 0) return Error(line);
    // A record without its six numbers gives no cell.
    if (read == 7) {
      std::memcpy(h.Cell, c, sizeof c);
      h.CellGiven = 1;
    }
  } else if (key("SYMI  ")) {
    int v[10] = {};
    int used = 0;
    // %n stores the position behind the seventh integer and is not counted as an item, so a full
    // scan returns 8: the keyword and seven integers.
    const int read = ScanString(line.c_str(), "%s %d %d %d %d %d %d %d%n", &keyword, &v[1], &v[2], &v[3], &v[4],
                                &v[5], &v[6], &v[7], &used);
    if (read <= 0) return Error(line);
    h.RhombohedralCode = v[1];
    h.UsesSymmetryFile = v[3];
    h.CentreOption = v[4];
    h.LatticeCentring = v[5];
    h.ITNumber = v[6];
    h.UniqueAxis = v[7];
    if (read == 8) {
      // The lattice letter: the first character after the seventh integer
      // that is not a blank; the ninth integer follows it.
      std::size_t at = static_cast<std::size_t>(used);
      while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
      if (at < line.size()) {
        h.LatticeLetter[0] = line[at];
        int further = 0;
        if (ScanString(line.c_str() + at + 1, " %d", &further) == 1) h.HeaderCode = further;
      }
    }
  } else if (key("CSPGP ")) {
    Text(line, h.HMSymbol, 40);
  } else if (key("CNSPG ")) {
    Text(line, h.NumberText, 32);
  } else if (key("HALL  ")) {
    Text(line, h.HallSymbol, 40);
  } else if (key("CPTGPI")) {
    Text(line, h.PointGroupHM, 6);
  } else if (key("CPTGPS")) {
    Text(line, h.PointGroupSchoenflies, 6);
  } else if (key("SYMXYZ")) {
    // Holds 31 characters and the terminator; a longer operator is cut before it is added.
    char text[32] = {};
    Text(line, text, sizeof text);
    AddSymmetryLine(text);
    h.OperatorsGiven = 1;
  } else if (key("CFTIT ")) {
    Text(line, h.SymmetryFileName, 128);
  } else if (key("ATBAS1")) {
    // The atom before this one has all its records by now and must be appended before atom_ is
    // cleared.
    Flush();
    atom_ = InputAtom{};
    atom_.OccupantCount = 1;
    atom_.Occupants[0].Occupancy = 1.0;
    atom_.OrtepType = -1;
    std::string label;
    double unused = 0.0;
    if (ScanString(line.c_str(), "%s %s %d %f %f %f %f %f", &keyword, &label, &atom_.TypeNumber,
                   &atom_.Position[0], &atom_.Position[1], &atom_.Position[2], &atom_.Radius, &unused) <= 0)
      return Error(line);
    // An asterisk stands for a blank label, which would otherwise be missing from the
    // blank-separated items and shift the type number into its place.
    if (label == "*") label.clear();
    if (label.size() > kLabelLength) label.resize(kLabelLength);
    kx::CopyToField(atom_.Label, label);
    kx::CopyToField(atom_.Occupants[0].Label, label);
    atom_.Occupants[0].TypeNumber = atom_.TypeNumber;
    started_ = true;
  } else if (key("ATBAS2")) {
    int32_t* d = atom_.DrawingAttributes;
    int unused[3] = {};
    double unusedReal = 0.0;
    // Three integers and a real between the two groups of attributes are passed over.
    if (ScanString(line.c_str(), "%s %d %d %d %d %d %d %f %d %d %d %d %d %d", &keyword, &d[6], &d[7], &d[8],
                   &unused[0], &unused[1], &unused[2], &unusedReal, &d[0], &d[1], &d[2], &d[3], &d[4], &d[5]) <= 0)
      return Error(line);
    for (int k = 0; k < 6; ++k) d[k] = QuilmColour8(d[k]);
    // A data record ahead of the first ATBAS1 does not make an atom, and neither does an ATBAS1
    // with no data record after it.
    filled_ = started_;
  } else if (key("ATTFS ")) {
    double* t = atom_.Aniso;
    if (ScanString(line.c_str(), "%s %d %f %f %f %f %f %f ", &keyword, &atom_.OrtepType, &t[0], &t[1], &t[2],
                   &t[3], &t[4], &t[5]) <= 0)
      return Error(line);
    // These are the isotropic types, whose single value is the first term.
    if (atom_.OrtepType == 6 || atom_.OrtepType == 7 || atom_.OrtepType == 10) atom_.IsoValue = t[0];
    filled_ = started_;
  } else if (key("ATVEC ")) {
    if (ScanString(line.c_str(), "%s %f %f %f %f ", &keyword, &atom_.Vector[0], &atom_.Vector[1],
                   &atom_.Vector[2], &atom_.VectorLength) <= 0)
      return Error(line);
    filled_ = started_;
  }
  return true;
}

bool KeywordReader::Read() {
  std::string line;
  while (ReadKeptLine(file_, line, kLineLength)) {
    if (!Record(line)) return false;
  }
  // ReadKeptLine also stops on a read error. Checking for it here keeps a file that broke off from
  // passing as complete.
  if (std::ferror(file_)) return Error(line);
  // No ATBAS1 follows the last atom, so it is appended here.
  Flush();
  return true;
}

}  // namespace

// Brings a 16-bit colour component to 8 bits by dividing by 256. Values above 32767 may be stored
// as negative numbers and are first moved back up: -1 becomes 65535 and then 255, and -32768
// becomes 32768 and then 128.
int32_t QuilmColour8(int32_t value) {
  long v = value;
  if (v < 0) v += 65536;
  return static_cast<int32_t>(static_cast<double>(v) * 0.00390625);
}

bool ReadQuilmKeywordFile(std::FILE* file, ImportHeader& header) { return KeywordReader(file, header).Read(); }

int32_t ReadQuilmFile(ReaderContext& context) {
  std::string first;
  if (!ReadKeptLine(context.file, first, kFirstLineLength)) {
    kx::Message(kReadError, "Error");
    return 0;
  }
  if (!StartsWith(first, "QMUNIV")) {
    kx::Message("Only V3.0 or later QUILM files can be read", "Error");
    return 0;
  }
  // This narrower test has to follow the general one, which such a line also passes. The keyword
  // reader goes on from the second line, while the numeric reader returns to the start of the file
  // itself.
  if (StartsWith(first, "QMUNIV2")) return ReadQuilmKeywordFile(context.file, context.header) ? 1 : 0;
  return NumericReader(context.file, context.header).Read();
}

int32_t ImportQuilmFile(const char* fileName) {
  ReaderSteps steps;
  steps.Code = kImportQuilm;
  steps.ResetMode = 0;
  steps.ReserveAtoms = 20;
  steps.HeaderCentreOption = 1;
  return RunReaderProtocol(steps, fileName, ReadQuilmFile);
}
