/*
 * Both entry points cut the format into pieces without their "%" and hand them to Scan, which
 * parses each piece into an Item, pairs it with the next target, converts it and then matches its
 * literal tail. Input hides whether the characters come from a string or a FILE. Its running count
 * is what "%n" reports, so every path that takes or returns a character must keep it exact.
 * Numbers are left to the C library's sscanf and fscanf, while words and characters are read here
 * one by one, so that their length is known before they are stored.
 */
#include "app/base/scan.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

#include "app/base/c_locale.h"

namespace kx {

namespace {

// A fixed set of blanks, so that splitting words does not depend on the locale.
bool IsSpace(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

enum class Conversion { Invalid, Count, Signed, Unsigned, Real, Word, Chars };

// One format item: a conversion with its width, and the literal text that
// follows it.
struct Item {
  // Stays Invalid unless ParseItem recognises the letter, and Scan ends at an Invalid item.
  Conversion conversion = Conversion::Invalid;
  bool suppress = false;  // "%*d": read, but store and count nothing
  int width = 0;          // 0: none given
  char letter = 0;
  std::string tail;
};

// Splits a piece such as "*5lf," into suppress, width 5, letter 'f' and tail ",". Length modifiers
// are dropped, because Convert adds the one that fits its own variables.
Item ParseItem(const std::string& piece) {
  Item item;
  std::size_t i = 0;
  if (i < piece.size() && piece[i] == '*') {
    item.suppress = true;
    ++i;
  }
  while (i < piece.size() && piece[i] >= '0' && piece[i] <= '9') {
    // Digits are ignored once the width reaches 100000, so it cannot pass 999999 and overflow; the
    // loop still steps over the remaining ones.
    if (item.width < 100000) item.width = item.width * 10 + (piece[i] - '0');
    ++i;
  }
  while (i < piece.size() && std::strchr("hlLqjzt", piece[i])) ++i;
  // Without a conversion letter the item is still Invalid.
  if (i >= piece.size()) return item;
  item.letter = piece[i];
  switch (item.letter) {
    case 'n': item.conversion = Conversion::Count; break;
    case 'd': case 'i': item.conversion = Conversion::Signed; break;
    case 'u': case 'o': case 'x': case 'X': item.conversion = Conversion::Unsigned; break;
    case 'f': case 'F': case 'e': case 'E': case 'g': case 'G': case 'a': case 'A':
      item.conversion = Conversion::Real;
      break;
    case 's': item.conversion = Conversion::Word; break;
    case 'c': item.conversion = Conversion::Chars; break;
    default: return item;
  }
  item.tail = piece.substr(i + 1);
  return item;
}

// The text being scanned: a string or an open file, with a count of the
// characters consumed.
class Input {
 public:
  virtual ~Input() = default;
  virtual int Get() = 0;           // next character, or EOF
  virtual void Unget(int c) = 0;   // puts back the character just got
  // Reads one number with the scanf conversion `pattern` (which ends in "%n").
  virtual bool Number(const char* pattern, Conversion kind, long long& whole, unsigned long long& natural,
                      double& value) = 0;
  // For TextInput this is also the read position, so changing it moves the scan.
  std::size_t consumed = 0;

 protected:
  // Runs `scan(target, &used)` on the target that suits `kind` and counts
  // the characters it used.
  template <class Scanner>
  bool ScanNumber(Scanner scan, Conversion kind, long long& whole, unsigned long long& natural,
                  double& value) {
    int used = 0;
    int got = 0;
    // The variable passed must match the length modifier in the pattern Convert builds: "l" for
    // the double, "ll" for the two integers.
    if (kind == Conversion::Real) {
      got = scan(&value, &used);
    } else if (kind == Conversion::Signed) {
      got = scan(&whole, &used);
    } else {
      got = scan(&natural, &used);
    }
    // "%n" is not counted in the result, so one converted number gives exactly 1.
    if (got != 1) return false;
    consumed += static_cast<std::size_t>(used);
    return true;
  }
};

class TextInput : public Input {
 public:
  // Only the pointer is kept, so the text must outlive this object.
  explicit TextInput(const char* text) : text_(text) {}
  int Get() override {
    // Going through unsigned char keeps a byte such as 0xFF apart from EOF. The terminator is not
    // consumed, so further calls return EOF again.
    unsigned char c = static_cast<unsigned char>(text_[consumed]);
    if (c == 0) return EOF;
    ++consumed;
    return c;
  }
  // EOF was never counted, so putting it back must not move the position.
  void Unget(int c) override {
    if (c != EOF && consumed > 0) --consumed;
  }
  bool Number(const char* pattern, Conversion kind, long long& whole, unsigned long long& natural,
              double& value) override {
    const char* rest = text_ + consumed;
    // The generic lambda lets one call serve all three pointer types ScanNumber may choose.
    return ScanNumber(
        [rest, pattern](auto* target, int* used) { return std::sscanf(rest, pattern, target, used); },
        kind, whole, natural, value);
  }

 private:
  const char* text_;
};

class FileInput : public Input {
 public:
  // The file stays the caller's; it is not closed here.
  explicit FileInput(std::FILE* file) : file_(file) {}
  int Get() override {
    int c = std::getc(file_);
    if (c != EOF) ++consumed;
    return c;
  }
  // The C library guarantees one character of push-back, so callers return at most one before they
  // read again.
  void Unget(int c) override {
    if (c != EOF && std::ungetc(c, file_) != EOF) --consumed;
  }
  bool Number(const char* pattern, Conversion kind, long long& whole, unsigned long long& natural,
              double& value) override {
    std::FILE* file = file_;
    return ScanNumber(
        [file, pattern](auto* target, int* used) { return std::fscanf(file, pattern, target, used); },
        kind, whole, natural, value);
  }

 private:
  std::FILE* file_;
};

// Has to read one character too far to find the end of the blanks, then gives it back.
void SkipSpace(Input& in) {
  int c;
  do {
    c = in.Get();
  } while (c != EOF && IsSpace(c));
  in.Unget(c);
}

// Matches the literal text after a conversion: a blank-class character
// swallows any white space, any other must match exactly. Matching stops at
// the first difference; the value before it still counts.
void MatchTail(Input& in, const std::string& tail) {
  for (char t : tail) {
    // White space in the tail also matches no white space at all. With the tail "\n", the input
    // "12 \n 7" is left standing at the 7.
    if (IsSpace(static_cast<unsigned char>(t))) {
      SkipSpace(in);
      continue;
    }
    int c = in.Get();
    // EOF is negative and never equals an unsigned char, so the end of the input counts as a
    // difference.
    if (c != static_cast<unsigned char>(t)) {
      in.Unget(c);
      return;
    }
  }
}

// Guards the pointer casts in Convert: a target must pass here before its pointer is used. Kind
// None, which null pointers get, suits nothing.
bool Suits(Conversion conversion, ScanTarget::Kind kind) {
  using K = ScanTarget::Kind;
  switch (conversion) {
    case Conversion::Count:
    case Conversion::Signed:
    case Conversion::Unsigned: return kind == K::Int;
    case Conversion::Real: return kind == K::Double;
    case Conversion::Word:
    case Conversion::Chars: return kind == K::Text || kind == K::String;
    default: return false;
  }
}

void StoreText(const ScanTarget& target, const std::string& text, bool chars) {
  // A string grows as needed and takes the text uncut.
  if (target.kind() == ScanTarget::Kind::String) {
    *static_cast<std::string*>(target.pointer()) = text;
    return;
  }
  char* field = static_cast<char*>(target.pointer());
  std::size_t size = target.size();
  if (size == 0) return;
  // Characters of "%c" fill the field and are terminated when there is room;
  // a word always keeps its terminator.
  std::size_t room = chars ? size : size - 1;
  // For a field of 4 bytes, the word "abcdef" is stored as "abc" and a terminator, while "%6c"
  // stores "abcd" with none.
  std::size_t n = text.size() < room ? text.size() : room;
  std::memcpy(field, text.data(), n);
  if (n < size) field[n] = '\0';
}

// Values beyond the int range stick to its ends: 3000000000 becomes 2147483647.
int32_t ClampToInt(long long v) {
  if (v < INT32_MIN) return INT32_MIN;
  if (v > INT32_MAX) return INT32_MAX;
  return static_cast<int32_t>(v);
}

// Applies one conversion item. Returns false when it converts nothing.
bool Convert(Input& in, const Item& item, const ScanTarget* target) {
  switch (item.conversion) {
    // Reads nothing, so it succeeds even at the end of the input.
    case Conversion::Count:
      if (!item.suppress) *static_cast<int*>(target->pointer()) = static_cast<int>(in.consumed);
      return true;

    case Conversion::Signed:
    case Conversion::Unsigned:
    case Conversion::Real: {
      // Rebuilds a scanf pattern: width 5 with 'f' gives "%5lf%n", and 'd' without a width gives
      // "%lld%n". The closing "%n" tells ScanNumber how far to advance the count.
      std::string pattern = "%";
      if (item.width > 0) pattern += std::to_string(item.width);
      pattern += item.conversion == Conversion::Real ? "l" : "ll";
      pattern += item.letter;
      pattern += "%n";
      long long whole = 0;
      unsigned long long natural = 0;
      double value = 0;
      if (!in.Number(pattern.c_str(), item.conversion, whole, natural, value)) {
        return false;
      }
      // The number has been read past, but a suppressed item has no target to store it in.
      if (item.suppress) return true;
      // Signed values are clamped, while unsigned ones keep their low 32 bits, so "%x" on ffffffff
      // stores -1.
      if (item.conversion == Conversion::Real) {
        *static_cast<double*>(target->pointer()) = value;
      } else if (item.conversion == Conversion::Signed) {
        *static_cast<int*>(target->pointer()) = ClampToInt(whole);
      } else {
        *static_cast<int*>(target->pointer()) =
            static_cast<int32_t>(static_cast<uint32_t>(natural));
      }
      return true;
    }

    case Conversion::Word: {
      SkipSpace(in);
      std::string word;
      int c;
      // The width is tested before Get, so a word that has reached it takes no further character.
      while ((item.width == 0 || static_cast<int>(word.size()) < item.width) &&
             (c = in.Get()) != EOF) {
        // The blank goes back so that the tail or the next item can see it.
        if (IsSpace(c)) {
          in.Unget(c);
          break;
        }
        word += static_cast<char>(c);
      }
      // After the blanks are skipped, a word is empty only at the end of the input.
      if (word.empty()) return false;
      if (!item.suppress) StoreText(*target, word, false);
      return true;
    }

    case Conversion::Chars: {
      // Blanks are not skipped here: they count as characters like the rest.
      int wanted = item.width > 0 ? item.width : 1;
      std::string chars;
      int c;
      while (static_cast<int>(chars.size()) < wanted && (c = in.Get()) != EOF) {
        chars += static_cast<char>(c);
      }
      // Fewer characters than asked for still succeed; only an input already at its end fails.
      if (chars.empty()) return false;
      if (!item.suppress) StoreText(*target, chars, true);
      return true;
    }

    default: return false;
  }
}

// The scan shared by both scanners. Returns the count of values converted
// and tells whether the scan stopped at an item before anything converted.
int Scan(Input& in, const std::vector<std::string>& pieces, const ScanTarget* targets,
         std::size_t targetCount, bool& failedFirst) {
  // Must stay alive until the last item is converted, since sscanf and fscanf take the decimal
  // point from the locale.
  CLocaleScope cLocale;
  failedFirst = false;
  int count = 0;
  bool anyConverted = false;
  std::size_t next = 0;
  for (const std::string& piece : pieces) {
    Item item = ParseItem(piece);
    const ScanTarget* target = nullptr;
    // Suppressed items use up no target: in "%*d%d" the second number goes to targets[0].
    if (!item.suppress) {
      target = next < targetCount ? &targets[next] : nullptr;
      ++next;
    }
    // The checks come before Convert, so a missing or unsuitable target ends the scan with this
    // item's input unread.
    bool ok = item.conversion != Conversion::Invalid &&
              (item.suppress || (target && Suits(item.conversion, target->kind()))) &&
              Convert(in, item, target);
    if (!ok) {
      // A suppressed conversion counts as converted here but "%n" does not. If "%*d" succeeds and
      // the next item fails, the result is 0 with failedFirst false.
      failedFirst = !anyConverted;
      return count;
    }
    if (item.conversion != Conversion::Count) {
      anyConverted = true;
      if (!item.suppress) ++count;
    }
    // A tail that differs does not end the scan; the next item starts at the character that
    // differed.
    MatchTail(in, item.tail);
  }
  return count;
}

}  // namespace

int ScanStringTargets(const char* text, const char* format, const ScanTarget* targets,
                      std::size_t count) {
  if (!text || !format) return 0;
  std::vector<std::string> pieces;
  std::string piece;
  for (const char* p = format;; ++p) {
    char c = *p;
    // The terminator acts as a separator too, so the last piece is stored before the loop ends.
    // "%5d,%s" gives "5d," and "s".
    if (c == '\0' || c == '%' || c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      // Separators in a row, as in " %", would otherwise produce empty, Invalid items.
      if (!piece.empty()) pieces.push_back(piece);
      piece.clear();
      if (c == '\0') break;
    } else {
      piece += c;
    }
  }
  TextInput in(text);
  bool failedFirst = false;
  return Scan(in, pieces, targets, count, failedFirst);
}

int ScanFileTargets(std::FILE* file, const char* format, const ScanTarget* targets,
                    std::size_t count) {
  if (!file || !format) return -1;
  std::vector<std::string> pieces;
  std::string piece;
  // Drops the blanks before a piece and any piece made only of blanks, so " %d" begins with the
  // item "d". Blanks after the letter are kept for MatchTail.
  auto keep = [&pieces](const std::string& p) {
    std::size_t start = 0;
    while (start < p.size() && IsSpace(static_cast<unsigned char>(p[start]))) ++start;
    if (start < p.size()) pieces.push_back(p.substr(start));
  };
  for (const char* p = format;; ++p) {
    if (*p == '\0' || *p == '%') {
      keep(piece);
      piece.clear();
      if (*p == '\0') break;
    } else {
      piece += *p;
    }
  }
  FileInput in(file);
  bool failedFirst = false;
  int converted = Scan(in, pieces, targets, count, failedFirst);
  // Zero remains for an empty format, and for a scan in which only suppressed items converted.
  return converted == 0 && failedFirst ? -1 : converted;
}

}  // namespace kx
