/*
 * Turns operator text into an integer SeitzMx and back. ParseSymXYZ walks the text once as a small
 * state machine: the last token read decides, through Allowed, what may come next, and ScanNumber
 * converts the numbers. The numbers of a component add up in floating point and are rounded to
 * units of 1/tBase only at its separator or at the end of the text. RTMx2XYZ goes the other way
 * and leaves the writing of coefficients and translations to FormatFraction.
 */
#include "model/sg_xyz.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <numeric>
#include <system_error>

namespace {

// What may come next while a component is read.
enum : unsigned {
  kBlank = 1,
  kEnd = 2,
  kPlus = 4,
  kMinus = 8,
  kNumber = 16,
  kDenominator = 32,
  kVariable = 64,
};

enum class Token { Start, Sign, SignAfterSlash, Number, Slash, Denominator, Variable };

// Number and Denominator do not admit kVariable, so a coefficient as in "2x" is refused, while
// "1/2+x" passes as Number, Slash, Denominator, Sign, Variable. Start and Sign lack kEnd, which
// rejects an empty component and a trailing sign.
unsigned Allowed(Token t) {
  switch (t) {
    case Token::Start: return kBlank | kPlus | kMinus | kNumber | kVariable;
    case Token::Sign: return kBlank | kNumber | kVariable;
    case Token::SignAfterSlash: return kDenominator;
    case Token::Number: return kBlank | kEnd | kPlus | kMinus;
    case Token::Slash: return kBlank | kPlus | kMinus | kDenominator;
    case Token::Denominator: return kBlank | kEnd | kPlus | kMinus;
    case Token::Variable: return kBlank | kEnd | kPlus | kMinus;
  }
  return 0;
}

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

unsigned char Lower(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }

// The word must be in lower case. The scan cannot run past the end of p, because its terminating
// zero differs from every letter of the word.
bool StartsWithWord(const unsigned char* p, const char* word) {
  for (; *word; ++p, ++word)
    if (Lower(*p) != static_cast<unsigned char>(*word)) return false;
  return true;
}

// Largest magnitude a number or a translation sum may have.
constexpr double kMaxMagnitude = 1e6;

// Reads an unsigned decimal number (digits with an optional fraction and
// exponent) at p. Returns the characters used, 0 when it is no number.
size_t ScanNumber(const unsigned char* p, double& value) {
  size_t n = 0;
  size_t digits = 0;
  while (IsDigit(p[n])) ++n, ++digits;
  if (p[n] == '.') {
    ++n;
    while (IsDigit(p[n])) ++n, ++digits;
  }
  // A lone "." has no digits and is refused; "5." and ".5" both pass.
  if (digits == 0) return 0;
  if (p[n] == 'e' || p[n] == 'E') {
    // An exponent counts only when digits follow: of "1e+" just the "1" is used, and n stays in
    // front of the 'e'.
    size_t e = n + 1;
    if (p[e] == '+' || p[e] == '-') ++e;
    if (IsDigit(p[e])) {
      while (IsDigit(p[e])) ++e;
      n = e;
    }
  }
  const char* first = reinterpret_cast<const char*>(p);
  auto result = std::from_chars(first, first + n, value, std::chars_format::general);
  if (result.ec != std::errc() || result.ptr != first + n) return 0;
  if (!std::isfinite(value) || std::fabs(value) > kMaxMagnitude) return 0;
  return n;
}

}  // namespace

int ParseSymXYZ(const char* text, SeitzMx& M, int tBase) {
  // M is cleared even when the arguments are refused. After a later failure it can hold the
  // components read so far, so it is valid only on a return of 0.
  std::memset(&M, 0, sizeof M);
  if (text == nullptr || tBase <= 0) return -1;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);

  int row = 0;
  Token state = Token::Start;
  int sign = 1;
  int denominatorSign = 1;
  double sum = 0.0;
  double pending = 0.0;
  bool havePending = false;
  bool seenVariable = false;

  for (;;) {
    unsigned char c = *p;
    if (c == '\0' || c == ',' || c == ';') {
      // A component needs a variable: "1/2,y,z" fails although its number is complete.
      if (!(Allowed(state) & kEnd) || !seenVariable) return -1;
      if (havePending) sum += pending;
      if (std::fabs(sum) > kMaxMagnitude) return -1;
      double scaled = sum * tBase;
      // Keeps the rounded value within int for the cast below.
      if (std::fabs(scaled) > 1e9) return -1;
      double nearest = std::round(scaled);
      // The text may be off by 0.01 of a cell edge. With tBase 12, "x+0.33" scales to 3.96, which
      // is 0.04 from 4 and within 0.12, so it is stored as 4.
      if (std::fabs(scaled - nearest) > 0.01 * tBase) return -1;
      M.T[row] = iModPositive(static_cast<int>(nearest), tBase);
      ++row;
      if (c == '\0') return row == 3 ? 0 : -1;
      if (row == 3) return -1;
      state = Token::Start;
      sign = 1;
      sum = 0.0;
      havePending = false;
      seenVariable = false;
      ++p;
      continue;
    }
    if (c == ' ' || c == '\t' || c == '_') {
      if (!(Allowed(state) & kBlank)) return -1;
      ++p;
      continue;
    }
    if (c == '+' || c == '-') {
      if (!(Allowed(state) & (c == '+' ? kPlus : kMinus))) return -1;
      if (state == Token::Slash) {
        denominatorSign = c == '-' ? -1 : 1;
        state = Token::SignAfterSlash;
      } else {
        if (havePending) sum += pending;
        havePending = false;
        sign = c == '-' ? -1 : 1;
        state = Token::Sign;
      }
      ++p;
      continue;
    }
    if (c == '/' || c == ':') {
      // Only a plain number can be divided, so "x/2" and "1/2/3" are errors.
      if (state != Token::Number) return -1;
      state = Token::Slash;
      denominatorSign = 1;
      ++p;
      continue;
    }
    if (IsDigit(c) || c == '.') {
      double value = 0.0;
      size_t used = ScanNumber(p, value);
      if (used == 0) return -1;
      if (state == Token::Slash || state == Token::SignAfterSlash) {
        if (!(Allowed(state) & kDenominator)) return -1;
        double denominator = denominatorSign * value;
        // A zero numerator skips the division: "0/0" counts as 0, while "1/0" is an error.
        if (pending != 0.0) {
          if (denominator == 0.0) return -1;
          sum += pending / denominator;
        }
        havePending = false;
        state = Token::Denominator;
      } else {
        if (!(Allowed(state) & kNumber)) return -1;
        // The number waits here because a slash may still follow. A sign or the end of the
        // component adds it to sum; a denominator divides it first.
        pending = sign * value;
        havePending = true;
        state = Token::Number;
      }
      if (std::fabs(sum) > kMaxMagnitude) return -1;
      p += used;
      continue;
    }
    unsigned char l = Lower(c);
    if (l == 'x' || l == 'y' || l == 'z') {
      if (!(Allowed(state) & kVariable)) return -1;
      int& element = M.R[3 * row + (l - 'x')];
      // A variable may occur once in a component, so "x+x" and "x-x" are refused and the elements
      // stay within -1, 0 and 1.
      if (element != 0) return -1;
      element = sign;
      seenVariable = true;
      state = Token::Variable;
      ++p;
      continue;
    }
    // Words that a number conversion would take for special values.
    if (StartsWithWord(p, "inf") || StartsWithWord(p, "nan")) return -1;
    ++p;  // any other character is passed over
  }
}

std::string FormatFraction(int numerator, int denominator, bool decimal) {
  if (numerator == 0) return "0";
  if (denominator == 0) return std::to_string(numerator) + "/0";
  if (decimal) {
    double q = static_cast<double>(numerator) / denominator;
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, q, std::chars_format::general, 6);
    std::string s(buf, r.ptr);
    if (s.compare(0, 2, "0.") == 0)
      s.erase(0, 1);
    else if (s.compare(0, 3, "-0.") == 0)
      s.erase(1, 1);
    return s;
  }
  // The wider type lets the most negative int change its sign without overflow. For 4 and -6 the
  // divisor 2 gives 2/-3, and the sign then moves up to give "-2/3".
  long long n = numerator;
  long long d = denominator;
  long long g = std::gcd(n, d);
  if (g != 0) {
    n /= g;
    d /= g;
  }
  if (d < 0) {
    n = -n;
    d = -d;
  }
  if (d == 1) return std::to_string(n);
  return std::to_string(n) + "/" + std::to_string(d);
}

std::string RTMx2XYZ(const SeitzMx& M, int rBase, int tBase, bool decimal, bool trFirst,
                     bool lowerCase, const char* separator) {
  const char* letters = lowerCase ? "xyz" : "XYZ";
  if (separator == nullptr) separator = ",";
  std::string out;
  for (int i = 0; i < 3; ++i) {
    if (i > 0) out += separator;
    int t = M.T[i];
    // A negative translation is written as its positive equivalent: -3 with tBase 12 becomes 9 and
    // prints as "3/4".
    if (tBase > 0) t = iModPositive(t, tBase);
    std::string translation = FormatFraction(t, tBase, decimal);
    bool written = false;
    if (trFirst && t != 0) {
      out += translation;
      written = true;
    }
    for (int j = 0; j < 3; ++j) {
      int c = M.R[3 * i + j];
      if (c == 0) continue;
      std::string s = FormatFraction(c, rBase, decimal);
      // The sign is split off so that a coefficient of one leaves just the letter: "-1" gives
      // "-X", while "1/2" gives "1/2*X". The plus is needed only after an earlier term.
      if (!s.empty() && s[0] == '-') {
        out += '-';
        s.erase(0, 1);
      } else if (written) {
        out += '+';
      }
      if (s != "1") {
        out += s;
        out += '*';
      }
      out += letters[j];
      written = true;
    }
    if (!trFirst && t != 0) {
      if (translation[0] != '-') out += '+';
      out += translation;
    }
  }
  return out;
}
