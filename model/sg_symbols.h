// Space-group names: the vocabulary of setting extensions, the parsing of an
// extension into a setting request, and the lookup of a Hermann-Mauguin
// symbol, a Schoenflies symbol or a number in the table of settings.
#pragma once

#include <string>

#include "model/sg_tables.h"

// One word of the setting vocabulary and the canonical symbol it stands for.
struct SettingSymbolEntry {
  const char* Symbol;
  const char* Canonical;
};

constexpr int kSettingSymbolCount = 24;

// Matched in this order, the first that is a prefix of the text wins.
extern const SettingSymbolEntry SettingSymbols[kSettingSymbolCount];

// A parsed setting extension. Codes are ' ' when not given.
struct SettingRequest {
  char OriginCode = ' ';             // ' ', '1', '2'
  char CellCode = ' ';               // ' ', '1', '2', '3'
  char AxesCode = ' ';               // ' ', 'H', 'R'
  const char* SettingSymbol = "";    // canonical symbol, or ""
};

// Reads a setting extension ("1", "1cab", "H", "cab", "b1", "-b2", "cab1").
// Returns 0 when the whole text was read, -1 otherwise.
int ParseSettingExtension(const char* text, SettingRequest* request);

// The full monoclinic symbol of a short one for the unique axis `axis`:
// P2 becomes P211 ('a'), P112 ('c') or P121 (any other letter).
void AppendSettingCode(char axis, const char* shortSymbol, std::string* out);

// Looks up "name[:extension]" for the conventions of volume 'A' (0, ' ', 'A',
// 'a') or 'I' ('1', 'I', 'i'). Returns the matching row or nullptr. A row
// whose own extension cannot be read latches "Internal Error: Corrupt TabSgName".
const TabSgNameRow* LookupSpaceGroupName(const char* symbol, int volume);
