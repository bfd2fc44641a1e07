// Files handed to the program by the desktop (the open-document event).
#pragma once

#include <string>

enum class FinderFileKind { Other, Listing, DataFile };

// Classifies a file by the last four characters of its name in upper case:
// the listing extension (".KXD") opens in a text window,
// the own data extension (".KXO") is offered to
// AcceptFinderDataFile; names shorter than four characters are Other.
FinderFileKind ClassifyFinderFile(const std::string& fileName);

// "%s Text File: %s" with the product name and the name without its folder.
std::string FinderTextWindowTitle(const std::string& fileName);
