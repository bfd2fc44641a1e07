/*
 * Bridges the fixed char fields of the program's records and std::string, and adds the comparison,
 * trimming and path helpers built on them. Field functions take the size along and stop there, so
 * a field without a terminator can still be read. Only ProgramFilePath depends on shared state: it
 * reads the program folder at each call.
 */
#include "app/base/text_utils.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "app/base/program_state.h"

namespace kx {

void CopyToField(char* field, std::size_t size, const std::string& text) {
  if (!field || size == 0) return;
  // One byte is held back for the terminator.
  std::size_t n = text.size() < size - 1 ? text.size() : size - 1;
  std::memcpy(field, text.data(), n);
  field[n] = '\0';
}

void FormatDateTimeOf(const std::tm& local, std::string& timeText, std::string& dateText) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%2d:%2d:%2d", local.tm_hour, local.tm_min, local.tm_sec);
  timeText = buffer;
  // tm_mon counts from 0 and tm_year from 1900, so 5 March 2024 becomes " 3/ 5/24".
  std::snprintf(buffer, sizeof buffer, "%2d/%2d/%2d", local.tm_mon + 1, local.tm_mday,
                (local.tm_year + 1900) % 100);
  dateText = buffer;
}

}  // namespace kx

namespace {

// The cast is needed because tolower is undefined for negative values other than EOF, which plain
// char can hold.
int Lower(const char* text, std::size_t i) {
  return std::tolower(static_cast<unsigned char>(text[i]));
}

bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

}  // namespace

std::string FieldText(const char* field, std::size_t size) {
  if (!field) return std::string();
  return std::string(field, strnlen(field, size));
}

// The result points into the caller's text and is valid only as long as that text is.
std::string_view TrimBlanksAndTabs(std::string_view text) {
  const std::size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string_view::npos) return std::string_view();
  return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

int CompareNoCaseN(const char* a, const char* b, std::size_t n) {
  if (!a) a = "";
  if (!b) b = "";
  for (std::size_t i = 0; i < n; ++i) {
    int ca = Lower(a, i);
    int cb = Lower(b, i);
    // A text that ends first has 0 here and so sorts before the longer one.
    if (ca != cb) return ca - cb;
    // Both texts end here; reading on would pass their terminators.
    if (ca == 0) break;
  }
  return 0;
}

int CompareNoCase(const char* a, const char* b) {
  if (!a) a = "";
  if (!b) b = "";
  for (std::size_t i = 0;; ++i) {
    int ca = Lower(a, i);
    int cb = Lower(b, i);
    if (ca != cb) return ca - cb;
    if (ca == 0) return 0;
  }
}

void SqueezeBlanks(char* text, int leading, int trailing, int all, int length) {
  if (!text) return;
  const std::size_t limit = length > 0 ? static_cast<std::size_t>(length) : 64;
  std::size_t n = strnlen(text, limit);
  if (n == 0) return;

  if (leading || all) {
    bool removed = false;
    std::size_t i = 0;
    // After a removal the next character has moved to i, so i stays. For "  a b", leading alone
    // gives "a b" and all gives "ab".
    while (i < n) {
      if (IsBlank(text[i])) {
        std::memmove(text + i, text + i + 1, n - i - 1);
        --n;
        removed = true;
      } else if (all) {
        ++i;
      } else {
        break;
      }
    }
    // The shortened text ends inside the limit.
    if (removed) text[n] = '\0';
  }

  // When n still equals the limit, no terminator was found within it, and the trailing blanks are
  // left alone.
  if (trailing && n < limit) {
    while (n > 0 && IsBlank(text[n - 1])) text[--n] = '\0';
  }
}

std::string ReplaceExtension(const std::string& path, const std::string& extension) {
  const char* blanks = " \t\r\n\v\f";
  std::string::size_type first = path.find_first_not_of(blanks);
  std::string result;
  if (first != std::string::npos) {
    result = path.substr(first, path.find_last_not_of(blanks) - first + 1);
  }
  // Stops at index 1, so a point that begins the path is not an extension: ".cfg" with ".txt"
  // gives ".cfg.txt". A separator ends the search, so "a.b/c" becomes "a.b/c.txt".
  for (std::string::size_type i = result.size(); i-- > 1;) {
    char c = result[i];
    if (c == '/' || c == ':' || c == '\\') break;
    if (c == '.') {
      result.resize(i);
      break;
    }
  }
  return result + extension;
}

std::string ProgramFilePath(const std::string& name) {
  return FieldText(ProgramState.ProgramFolder) + "/" + name;
}

void FormatDateTime(std::string& timeText, std::string& dateText) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  // Fills the local record instead of the static one that localtime shares between callers.
  localtime_r(&now, &local);
  kx::FormatDateTimeOf(local, timeText, dateText);
}
