/*
 * Turns field text into numbers, numbers into field text, and reports values that break a rule.
 * Parsing writes its output argument only on success and shows nothing; the limit checks and
 * ReportInvalidField do the reporting through Message. Reals go through ParseReal and CheckReal,
 * shared by float and double, while integers have their own stricter path.
 */
#include "app/base/field_validation.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <locale>
#include <sstream>

#include "app/base/c_locale.h"

namespace kx {

const char* const kIntegerFieldCaption = "Error retrieving integer from input box";
const char* const kNumberFieldCaption = "Error retrieving number from input box";

namespace {

template <typename T>
bool ParseReal(const std::string& text, T& value, T (*convert)(const char*, char**, locale_t)) {
  if (text.empty()) return false;
  const char* start = text.c_str();
  char* end = nullptr;
  errno = 0;
  // Numbers are read in the C form whatever locale the process runs in.
  T v = convert(start, &end, CLocale());
  // An overflowing number such as 1e999 converts to infinity and is refused here, so errno need
  // not be read. A result too small for the type stays finite and is accepted.
  if (end == start || !std::isfinite(v)) return false;
  value = v;
  return true;
}

std::string Limited(const std::string& value, const char* side, const std::string& limit) {
  return "Value of " + value + " is " + side + " than limit of " + limit;
}

void ReportLimit(const std::string& text, const char* caption) {
  Message(text, caption, MessageStyle::Ok, MessageIcon::None, true, nullptr);
}

// The comparison is made in the field's own type; the value is widened to double just for the
// message.
template <typename T>
bool CheckReal(T value, T minimum, T maximum) {
  if (value < minimum) {
    ReportLimit(Limited(FormatFieldValue(static_cast<double>(value)), "lower",
                        FormatFieldValue(static_cast<double>(minimum))),
                kNumberFieldCaption);
    return false;
  }
  if (value > maximum) {
    ReportLimit(Limited(FormatFieldValue(static_cast<double>(value)), "higher",
                        FormatFieldValue(static_cast<double>(maximum))),
                kNumberFieldCaption);
    return false;
  }
  return true;
}

}  // namespace

bool ParseIntText(const std::string& text, int& value) {
  if (text.empty()) return false;
  for (std::string::size_type i = 0; i < text.size(); ++i) {
    char c = text[i];
    // The position test refuses "12-3". The loop also stops leading blanks and a plus sign, which
    // strtol itself would accept.
    const bool allowed = (c >= '0' && c <= '9') || (c == '-' && i == 0);
    if (!allowed) return false;
  }
  const char* start = text.c_str();
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(start, &end, 10);
  // A lone "-" passes the loop but converts nothing, so end equals start. ERANGE covers overflow
  // of long, and the INT bounds cover values that fit a long but not an int, such as 3000000000
  // where long has 64 bits.
  if (end == start || *end != '\0' || errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
  value = static_cast<int>(v);
  return true;
}

bool ParseFloatText(const std::string& text, float& value) {
  return ParseReal<float>(text, value, strtof_l);
}

bool ParseDoubleText(const std::string& text, double& value) {
  return ParseReal<double>(text, value, strtod_l);
}

std::string FormatFieldValue(int value) { return std::to_string(value); }

std::string FormatFieldValue(double value) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  // Six significant digits: 0.1f widened to double still shows as 0.1, and 1234567.0 shows as
  // 1.23457e+06.
  out.precision(6);
  out << value;
  return out.str();
}

bool CheckFieldLimits(int value, int minimum, int maximum) {
  if (value < minimum) {
    ReportLimit(Limited(FormatFieldValue(value), "lower", FormatFieldValue(minimum)),
                kIntegerFieldCaption);
    return false;
  }
  if (value > maximum) {
    ReportLimit(Limited(FormatFieldValue(value), "higher", FormatFieldValue(maximum)),
                kIntegerFieldCaption);
    return false;
  }
  return true;
}

bool CheckFieldLimits(float value, float minimum, float maximum) {
  return CheckReal(value, minimum, maximum);
}

bool CheckFieldLimits(double value, double minimum, double maximum) {
  return CheckReal(value, minimum, maximum);
}

void ReportInvalidField(const std::string& text, const std::string& caption, WindowHandle parent) {
  Message("'" + text + "' is invalid", caption, MessageStyle::Ok, MessageIcon::Exclamation, false,
          parent);
}

}  // namespace kx
