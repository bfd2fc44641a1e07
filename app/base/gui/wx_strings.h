// Conversions between the program's 8-bit texts and the library's strings.
#pragma once

#include <string>

#include <wx/string.h>

// Texts are UTF-8; a text that is not valid UTF-8 (old 8-bit files) is taken
// as Latin-1 so that nothing is lost on the way to the screen.
wxString ToWxString(const std::string& text);
std::string ToStdString(const wxString& text);
// File names as the file system spells them.
std::string ToFilePath(const wxString& path);
