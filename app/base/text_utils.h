// Small text helpers shared by the readers, writers and windows: case-blind
// comparison, blank squeezing, file names and the date-and-time texts.
#pragma once

#include <cstddef>
#include <ctime>
#include <string>
#include <string_view>

namespace kx {

// Copies `text` into the fixed field `field` of `size` bytes, cut to
// size - 1 characters, and terminates it. A size of 0 writes nothing.
void CopyToField(char* field, std::size_t size, const std::string& text);
template <std::size_t N>
void CopyToField(char (&field)[N], const std::string& text) {
  CopyToField(field, N, text);
}

// The time and date texts of FormatDateTime for a given local time.
void FormatDateTimeOf(const std::tm& local, std::string& timeText, std::string& dateText);

}  // namespace kx

// The text of the fixed field `field` of `size` bytes: up to its terminator,
// or all `size` characters when it has none.
std::string FieldText(const char* field, std::size_t size);
template <std::size_t N>
std::string FieldText(const char (&field)[N]) {
  return FieldText(field, N);
}

// The text without the blanks and tabs at either end.
std::string_view TrimBlanksAndTabs(std::string_view text);

// Case-blind comparisons with the sign convention of strncmp and strcmp.
// A null text compares like an empty one.
int CompareNoCaseN(const char* a, const char* b, std::size_t n);
int CompareNoCase(const char* a, const char* b);

// Removes white space in place within the first `length` characters of
// `text` (0 means 64): the leading blanks, the trailing blanks, or with
// `all` every blank. Writes only within those characters.
void SqueezeBlanks(char* text, int leading, int trailing, int all, int length);

// `path` without its leading and trailing blanks, with the extension of its
// last component replaced by `extension` (which carries its point), or with
// `extension` appended when the last component has none.
std::string ReplaceExtension(const std::string& path, const std::string& extension);

// The path of a file in the program folder.
std::string ProgramFilePath(const std::string& name);

// The current local time as "hh:mm:ss" and date as "mm/dd/yy", each field
// two characters wide and blank-padded.
void FormatDateTime(std::string& timeText, std::string& dateText);
