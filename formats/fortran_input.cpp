/*
 * Reads fields from fixed-column records under a FORMAT text, with all state held in one global
 * unit. A record is set first, from the unit's stream or from a caller's text, and each time the
 * FORMAT is parsed again into a flat item list at level 0. The conversions then walk that list
 * from left to right: each looks at the current item, cuts its columns out of the record, converts
 * them and moves both item index and column on. Failures are left in the unit's status, while the
 * conversions themselves return 0 or an empty value, so callers have to test the status.
 */
#include "formats/fortran_input.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>
#include <string_view>

#include "app/base/user_seam.h"
#include "formats/text_lines.h"

// Starts zeroed: no stream, status kFortranOk and no items, so a conversion made before the first
// FORMAT finds nothing to read.
FortranUnit TheFortranUnit{};

namespace {

FortranUnit& U() { return TheFortranUnit; }

// Digit texts of a FORMAT are read up to this value: far past any record,
// and safe to add to a column.
constexpr int32_t kMaxFormatNumber = 100000;

// Expects decimal digits only. Returning at the cap inside the loop keeps the sum from
// overflowing, however many digits the text holds.
int32_t NumberOf(const std::string& digits, int32_t absent) {
  if (digits.empty()) return absent;
  int64_t v = 0;
  for (char c : digits) {
    v = v * 10 + (c - '0');
    if (v > kMaxFormatNumber) return kMaxFormatNumber;
  }
  return static_cast<int32_t>(v);
}

int32_t KindOfLetter(char c) {
  switch (c) {
    case 'X': case 'x': return kFortranSkip;
    case 'A': case 'a': return kFortranText;
    case 'I': case 'i': return kFortranInteger;
    case 'F': case 'f': case 'G': case 'g': return kFortranReal;
    case 'E': case 'e': return kFortranExponent;
    default: return kFortranUnknown;
  }
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The FORMAT parser's state while it scans one text.
class FormatParser {
 public:
  explicit FormatParser(std::string_view text) : text_(text) {}

  void Run() {
    for (char c : text_) {
      if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '/') continue;
      if (IsDigit(c)) {
        Digit(c);
      } else if (c == '.') {
        // A point counts only inside a descriptor; there it sends the digits that follow to the
        // decimals.
        if (pending_) afterPoint_ = true;
      } else if (c == '(') {
        Open();
      } else if (c == ',') {
        EndDescriptor();
      } else if (c == ')') {
        EndDescriptor();
        // Closing the outer parenthesis ends the scan, so text after it is ignored.
        if (Close()) return;
      } else if (pending_ && IsLetter(c)) {
        continue;  // a letter right after a descriptor: "ES12.4" reads as E12.4
      } else {
        const int32_t kind = IsLetter(c) ? KindOfLetter(c) : kFortranUnknown;
        if (kind == kFortranUnknown) {
          kx::Message(std::string("Unknown format character in string: ") + "\n" + std::string(text_),
                      "Message");
          U().Status = kFortranBadFormat;
        }
        // An unknown character is kept as a descriptor too. It takes its place in the item list,
        // and the conversion that reaches it reports kFortranWrongKind.
        pending_ = true;
        kind_ = kind;
      }
    }
  }

 private:
  // The place of a digit decides its meaning: before the letter it repeats, after it it gives the
  // width, after the point the decimals. In "5F8.0" these are 5, 8 and 0.
  void Digit(char c) {
    if (!pending_)
      repeat_.push_back(c);
    else if (afterPoint_)
      decimals_.push_back(c);
    else
      width_.push_back(c);
  }

  void Clear() {
    pending_ = false;
    afterPoint_ = false;
    repeat_.clear();
    width_.clear();
    decimals_.clear();
  }

  // False when the level is full (status 4) or nested past the limit.
  bool Append(int32_t level, const FortranItem& item) {
    if (level < 0) return false;  // inside a level past the limit: nothing is stored
    int32_t& count = U().ItemCounts[level];
    if (count >= kFortranItemsPerLevel) {
      U().Status = kFortranBadFormat;
      return false;
    }
    U().Items[level][count++] = item;
    return true;
  }

  // The level that items go to: -1 inside parentheses nested too deep.
  int32_t Level() const { return depth_ <= kFortranLevels ? std::max(depth_ - 1, 0) : -1; }

  // The digits collected before "(" repeat the group, not a descriptor. The level's count is reset
  // because a second group at the same depth reuses the list of the first. Depth is counted past
  // the limit as well, so that each ")" still matches its "(".
  void Open() {
    ++depth_;
    if (depth_ > kFortranLevels) {
      U().Status = kFortranBadFormat;
    } else {
      U().ItemCounts[depth_ - 1] = 0;
      groupRepeat_[depth_ - 1] = NumberOf(repeat_, 1);
    }
    repeat_.clear();
  }

  void EndDescriptor() {
    if (!pending_) {
      Clear();
      return;
    }
    const int32_t n = NumberOf(repeat_, 1);
    const int32_t d = NumberOf(decimals_, 0);
    // For X the number in front is a count of columns, not of items: "2X" becomes one skip item of
    // width 2.
    if (kind_ == kFortranSkip) {
      Append(Level(), FortranItem{kFortranSkip, n, 0});
    } else if (width_.empty() && (kind_ == kFortranInteger || kind_ == kFortranReal ||
                                  kind_ == kFortranExponent)) {
      return;  // kept pending: the next separator appends it
    } else {
      // A text descriptor without a width takes one column. Repeats are written out here, so "3A4"
      // gives three items of width 4.
      const int32_t w = NumberOf(width_, kind_ == kFortranText ? 1 : 0);
      for (int32_t i = 0; i < n; ++i)
        if (!Append(Level(), FortranItem{kind_, w, d})) break;
    }
    Clear();
  }

  // True when the parse ends (level 0 closed).
  bool Close() {
    // Copies a closed group into the level around it, as often as its repeat count says, so that
    // level 0 ends up as a plain sequence. "(A4,2(I4,1X))" gives A4, I4, 1X, I4, 1X: five items.
    // Copying stops once the outer list is full, and a group nested past the limit has nothing to
    // copy.
    if (depth_ <= 1) return true;
    if (depth_ <= kFortranLevels) {
      const int32_t inner = depth_ - 1;
      const int32_t outer = inner - 1;
      bool room = true;
      for (int32_t r = 0; r < groupRepeat_[inner] && room; ++r)
        for (int32_t i = 0; i < U().ItemCounts[inner] && room; ++i)
          room = Append(outer, U().Items[inner][i]);
    }
    --depth_;
    return false;
  }

  std::string_view text_;
  int32_t depth_ = 0;
  int32_t groupRepeat_[kFortranLevels] = {1, 1, 1, 1};
  bool pending_ = false;
  bool afterPoint_ = false;
  int32_t kind_ = kFortranUnknown;
  std::string repeat_, width_, decimals_;
};

// Positions the unit past skip items.
void Position() {
  // Has to run after a parse and after each converted item, because the conversions expect the
  // current item to be no skip. Trailing skips move the index to the end of the list. The cap
  // keeps repeated additions to the column within range.
  FortranUnit& u = U();
  while (u.ItemIndex < u.ItemCounts[0] && u.Items[0][u.ItemIndex].Kind == kFortranSkip) {
    u.Column = std::min(u.Column + u.Items[0][u.ItemIndex].Width, kMaxFormatNumber);
    ++u.ItemIndex;
  }
}

// The item to convert, or null when the FORMAT has no more.
const FortranItem* CurrentItem() {
  FortranUnit& u = U();
  if (u.ItemIndex < 0 || u.ItemIndex >= u.ItemCounts[0]) return nullptr;
  return &u.Items[0][u.ItemIndex];
}

// The field of `width` columns at the unit's column, cut at the end of the
// record (it may hold the terminators that SetFortranRecord leaves).
std::string_view FieldAt(int32_t width) {
  const FortranUnit& u = U();
  // The column may lie past the record after skips, so the start is held at its end and the field
  // is then empty. With a record length of 127, a width of 8 at column 124 gives 3 characters.
  const int32_t start = std::min(u.Column, u.RecordLength);
  const int32_t length = std::max(0, std::min(width, u.RecordLength - start));
  return std::string_view(u.Record + start, static_cast<std::size_t>(length));
}

// Takes the columns actually used, which are fewer than the item's width when the field was cut at
// the record's end.
void Advance(int32_t columns) {
  FortranUnit& u = U();
  u.Column = std::min(u.Column + columns, kMaxFormatNumber);
  ++u.ItemIndex;
  Position();
}

// Leading blanks, then an optional sign and digits (and, with `decimal`, a
// point, digits and an exponent); the first other character ends it. The
// number's text, without a '+' sign; empty when there is none.
std::string LeadingNumber(std::string_view text, bool decimal) {
  // The '+' is dropped because std::from_chars does not accept a leading one.
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  std::string out;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-') out.push_back('-');
    ++i;
  }
  // Digits on both sides of the point are counted together, so ".5" is a number while "-" or "."
  // alone is not.
  std::size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) {
    out.push_back(text[i++]);
    ++digits;
  }
  if (decimal && i < text.size() && text[i] == '.') {
    out.push_back(text[i++]);
    while (i < text.size() && IsDigit(text[i])) {
      out.push_back(text[i++]);
      ++digits;
    }
    if (digits > 0 && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
      std::size_t j = i + 1;
      std::string exponent = "e";
      if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent.push_back(text[j++]);
      const std::size_t first = j;
      while (j < text.size() && IsDigit(text[j])) exponent.push_back(text[j++]);
      // An exponent without digits is left off: "1.5E" reads as 1.5.
      if (j > first) out += exponent;
    }
  }
  if (digits == 0) return std::string();
  return out;
}

// Uses std::from_chars, which does not depend on the locale, so the decimal point is a point under
// any user setting.
double DecimalValue(const std::string& number) {
  if (number.empty()) return 0.0;
  double v = 0.0;
  const auto result = std::from_chars(number.data(), number.data() + number.size(), v);
  if (result.ec == std::errc::result_out_of_range) {
    // Out of the range of a double: 0 for a tiny value, else the largest
    // value of its sign.
    if (number.find("e-") != std::string::npos) return 0.0;
    return number[0] == '-' ? -1.0e308 : 1.0e308;
  }
  return v;
}

// Expects the output of LeadingNumber without decimals: an optional '-' and digits. Larger values
// are held at INT32_MAX, or at -INT32_MAX for a negative number.
int32_t IntegerValue(const std::string& number) {
  if (number.empty()) return 0;
  int64_t v = 0;
  std::size_t i = number[0] == '-' ? 1 : 0;
  for (; i < number.size(); ++i) {
    v = v * 10 + (number[i] - '0');
    if (v > INT32_MAX) {
      v = INT32_MAX;
      break;
    }
  }
  return static_cast<int32_t>(number[0] == '-' ? -v : v);
}

bool IsTextTarget(const kx::ScanTarget& t) {
  return t.kind() == kx::ScanTarget::Kind::Text || t.kind() == kx::ScanTarget::Kind::String;
}

}  // namespace

int32_t OpenFortranUnit(int32_t /*unit*/, const char* path) {
  // Has to come before the new stream is stored; otherwise a stream that the unit still owns would
  // never be closed.
  CloseFortranUnit(0);
  FortranUnit& u = U();
  u.Status = kFortranOk;
  u.Stream = path ? OpenRegularFile(path) : nullptr;
  if (!u.Stream) {
    u.Status = kFortranOpenFailed;
    return -1;
  }
  u.Owned = true;
  return 1;
}

int32_t OpenImportUnit(int32_t /*unit*/, std::FILE* file) {
  CloseFortranUnit(0);
  FortranUnit& u = U();
  u.Status = file ? kFortranOk : kFortranOpenFailed;
  u.Stream = file;
  // Leaves the stream to its caller: CloseFortranUnit will only forget it.
  u.Owned = false;
  if (u.Status != kFortranOk) {
    kx::Message("File open failed", "Error");
    return 0;
  }
  return 1;
}

int32_t FortranUnitStatus() { return U().Status; }

std::FILE* FortranUnitFile() { return U().Stream; }

// Only the stream and the status go back. The record, its items and the column stay as they are
// until the next record is read.
void RewindFortranUnit(int32_t /*unit*/) {
  FortranUnit& u = U();
  if (!u.Stream) return;
  std::clearerr(u.Stream);
  std::fseek(u.Stream, 0, SEEK_SET);
  u.Status = kFortranOk;
}

// The record and its items survive, so fields of the last record can still be converted after the
// unit is closed.
void CloseFortranUnit(int32_t /*unit*/) {
  FortranUnit& u = U();
  if (u.Stream && u.Owned) std::fclose(u.Stream);
  u.Stream = nullptr;
  u.Owned = false;
}

// Clears the status and goes back to column 0, so calling it again rereads the same record under
// another FORMAT. A null format leaves no items and status kFortranOk. The count returned includes
// skips: "(A4,1X,I4)" gives 3.
int32_t ParseFortranFormat(const char* format, int32_t length) {
  FortranUnit& u = U();
  u.Status = kFortranOk;
  u.ItemIndex = 0;
  u.Column = 0;
  std::fill(std::begin(u.ItemCounts), std::end(u.ItemCounts), 0);
  if (!format) return 0;
  const std::size_t limit = static_cast<std::size_t>(std::clamp(length, 0, kFortranFormatLength));
  const std::size_t size = strnlen(format, limit);
  FormatParser(std::string_view(format, size)).Run();
  Position();
  return u.ItemCounts[0];
}

int32_t ReadFormattedText(const kx::ScanTarget& target) {
  FortranUnit& u = U();
  const FortranItem* item = CurrentItem();
  // Unlike the number conversions, a text read on an item of another kind leaves that item
  // current.
  if (!item || item->Kind != kFortranText) {
    u.Status = kFortranWrongKind;
    return 0;
  }
  if (u.Column > u.RecordLength) return 0;
  std::string_view field = FieldAt(item->Width);
  // Taken before the cut at a terminator, so the column moves over the whole field even when less
  // text is stored.
  const std::size_t length = field.size();
  // The characters as they stand, up to a terminator of the record.
  const std::size_t end = field.find('\0');
  if (end != std::string_view::npos) field = field.substr(0, end);
  if (target.kind() == kx::ScanTarget::Kind::String) {
    static_cast<std::string*>(target.pointer())->assign(field);
  } else if (target.kind() == kx::ScanTarget::Kind::Text && target.size() > 0) {
    char* text = static_cast<char*>(target.pointer());
    // A char target keeps one place for its terminator; longer text is cut to fit.
    const std::size_t n = std::min(field.size(), target.size() - 1);
    std::memcpy(text, field.data(), n);
    text[n] = '\0';
  }
  Advance(static_cast<int32_t>(length));
  return 1;
}

int32_t ReadFormattedInt() {
  FortranUnit& u = U();
  // At the end of the record the value is 0 and neither the status nor the item index changes.
  if (u.Column >= u.RecordLength) return 0;
  const FortranItem* item = CurrentItem();
  if (!item) {
    u.Status = kFortranWrongKind;
    return 0;
  }
  if (item->Kind != kFortranInteger) {
    u.Status = kFortranWrongKind;
    // The item is consumed although it has the wrong kind, so the next conversion starts at the
    // following field.
    Advance(item->Width);
    return 0;
  }
  const std::string_view field = FieldAt(item->Width);
  if (field.empty()) {
    u.Status = kFortranNoItem;
    return 0;
  }
  // Blanks after the first character that is not a blank read as zeros.
  std::string text(field);
  // Leading blanks stay blanks; the later ones become digits, so "1 2 " reads 1020.
  const std::size_t first = text.find_first_not_of(' ');
  if (first != std::string::npos)
    std::replace(text.begin() + static_cast<std::ptrdiff_t>(first), text.end(), ' ', '0');
  const int32_t value = IntegerValue(LeadingNumber(text, false));
  Advance(static_cast<int32_t>(field.size()));
  return value;
}

double ReadFormattedReal() {
  FortranUnit& u = U();
  if (u.Column >= u.RecordLength) return 0.0;
  const FortranItem* item = CurrentItem();
  if (!item) {
    u.Status = kFortranWrongKind;
    return 0.0;
  }
  if (item->Kind != kFortranReal && item->Kind != kFortranExponent) {
    u.Status = kFortranWrongKind;
    Advance(item->Width);
    return 0.0;
  }
  const std::string_view field = FieldAt(item->Width);
  double value = 0.0;
  // A point written in the field overrides the item's decimals.
  if (field.find('.') != std::string_view::npos) {
    value = DecimalValue(LeadingNumber(field, true));
  } else {
    const std::size_t d = static_cast<std::size_t>(std::max(item->Decimals, 0));
    // A field of blanks and the line end (an empty line) reads 0, whatever
    // its decimals; one that holds anything else must be longer than them.
    const bool blank = field.find_first_not_of(std::string_view(" \n\r\0", 4)) == std::string_view::npos;
    if (blank) {
      value = 0.0;
    } else if (field.size() <= d) {
      u.Status = kFortranNoItem;
      return 0.0;
    } else {
      // Applies the implied point: the last d columns are the fraction. F5.2 on "-1234" splits
      // into "-12" and "34" and gives -12.34. The sign is looked up in the text because the
      // integer part may be zero: "-0050" has to give -0.5.
      const std::string_view whole = field.substr(0, field.size() - d);
      const double integer = DecimalValue(LeadingNumber(whole, false));
      const double fraction =
          DecimalValue(LeadingNumber("0." + std::string(field.substr(field.size() - d)), true));
      value = whole.find('-') != std::string_view::npos ? integer - fraction : integer + fraction;
    }
  }
  Advance(static_cast<int32_t>(field.size()));
  return value;
}

namespace kx {

// Walks the list and the targets in step, ignoring characters outside a "%" group. A target of the
// wrong type ends the walk before its field is read, so the column stays there. The count includes
// conversions that failed and stored 0; only the status shows those, and a later success does not
// clear it.
int32_t ConvertFortranFieldsTargets(const char* list, const ScanTarget* targets, std::size_t count) {
  if (!list) return 0;
  int32_t done = 0;
  std::size_t next = 0;
  for (const char* p = list; *p; ++p) {
    if (*p != '%') continue;
    ++p;
    while (*p == 'l') ++p;
    if (!*p) break;
    if (next >= count) break;
    const ScanTarget& target = targets[next];
    switch (*p) {
      case 'S': case 's':
        if (!IsTextTarget(target)) return done;
        ReadFormattedText(target);
        break;
      case 'd': case 'i': {
        if (target.kind() != ScanTarget::Kind::Int) return done;
        const int32_t v = ReadFormattedInt();
        *static_cast<int*>(target.pointer()) = v;
        break;
      }
      case 'f': {
        if (target.kind() != ScanTarget::Kind::Double) return done;
        const double v = ReadFormattedReal();
        *static_cast<double*>(target.pointer()) = v;
        break;
      }
      default:
        return done;
    }
    ++next;
    ++done;
  }
  return done;
}

int32_t ReadFortranRecordTargets(const char* format, const char* list, const ScanTarget* targets,
                                 std::size_t count) {
  FortranUnit& u = U();
  std::string line;
  // At the end of the file the previous record and its items are left untouched.
  if (!u.Stream || !ReadKeptLine(u.Stream, line, kFortranRecordSize - 1)) {
    u.Status = kFortranEndOfFile;
    return 0;
  }
  // The record keeps the line end, as a line read into a 128-byte buffer
  // does; a line of 127 characters or more has none.
  if (line.size() < kFortranRecordSize - 1) line.push_back('\n');
  std::memset(u.Record, 0, sizeof u.Record);
  std::memcpy(u.Record, line.data(), std::min(line.size(), sizeof u.Record - 1));
  // The length includes the line end, so "ABC" gives 4, and a NUL byte within the line ends the
  // record there.
  u.RecordLength = static_cast<int32_t>(strnlen(u.Record, sizeof u.Record - 1));
  const int32_t items = ParseFortranFormat(format, kFortranFormatLength);
  if (items == 0) {
    // Keeps a kFortranBadFormat set by the parser instead of overwriting it.
    if (u.Status == kFortranOk) u.Status = kFortranNoItem;
    return 0;
  }
  // Without a list nothing is converted yet; ConvertFortranFields can then take the fields from
  // the first item on.
  if (!list || !*list) return items;
  return ConvertFortranFieldsTargets(list, targets, count);
}

}  // namespace kx

// The length stays as asked even when the text is shorter, and no line end is added; number fields
// past the text read 0. The text must not point into the unit's own record, which is cleared
// before the copy.
int32_t SetFortranRecord(const char* text, int32_t length, const char* format) {
  FortranUnit& u = U();
  const int32_t n = std::clamp(length, 0, kFortranRecordSize - 1);
  std::memset(u.Record, 0, sizeof u.Record);
  if (text) std::memcpy(u.Record, text, strnlen(text, static_cast<std::size_t>(n)));
  u.RecordLength = n;
  const int32_t items = ParseFortranFormat(format, kFortranFormatLength);
  if (items == 0 && u.Status == kFortranOk) u.Status = kFortranNoItem;
  return items;
}
