/*
 * Converts between std::string bytes and wxString, with a fallback where a conversion yields
 * nothing.
 */
#include "app/base/gui/wx_strings.h"

wxString ToWxString(const std::string& text) {
  if (text.empty()) return wxString();
  wxString s = wxString::FromUTF8(text.data(), text.size());
  // The input is not empty here, so an empty result means invalid UTF-8: a lone byte 0xE9 becomes
  // "é" through Latin-1.
  if (s.empty()) s = wxString(text.data(), wxConvISO8859_1, text.size());
  return s;
}

std::string ToStdString(const wxString& text) {
  const wxScopedCharBuffer utf8 = text.utf8_str();
  return std::string(utf8.data(), utf8.length());
}

std::string ToFilePath(const wxString& path) {
  const wxScopedCharBuffer bytes = path.fn_str();
  if (!bytes.data()) return ToStdString(path);
  return std::string(bytes.data(), bytes.length());
}
