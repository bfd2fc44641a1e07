// The writer of keyword atom-list files (".inp"), the crystal input of an
// XAFS program: title, space group, cell, the range and core lines, then
// one line per atom (element symbol, x, y, z, label and the element text in
// parentheses) and a line of dashes. The file reads back through
// ImportKeywordListFile to the same cell, symbol, setting, labels and
// coordinates (to five decimals).
#pragma once

#include <cstdio>
#include <string>

// Export format 20: asks for the file and writes structure CurrentSet.
void WriteKeywordListFile();

// The lines of the file, written to `out` from record CurrentSet and its
// atoms.
void WriteKeywordListStream(std::FILE* out);

// The symbol the space line gives: the H-M symbol of the record, with ":H"
// after an R symbol on hexagonal axes that names no setting.
std::string KeywordListSymbol(const char* hmSymbol, std::size_t size, int rhombohedralAxes);
