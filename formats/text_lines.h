// Opening a structure file, reading its lines with a fixed room per line,
// and taking the white space off their texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

// Opens `path` for reading when it names a regular file; null otherwise.
// Devices, pipes and folders are refused without waiting on them: they
// could be read for ever.
std::FILE* OpenRegularFile(const std::string& path);

// Bytes of the open `file` as the system counts them (0 when it cannot
// tell): a size to make room for, never a limit, since the file may change
// while it is read.
long FileBytes(std::FILE* file);

// Reads the next line of `file` into `line`, without its line end. Its
// first `keep` characters are kept; the rest of a longer line is read and
// passed over, so that it is never taken for a line of its own. CR, LF,
// CR LF and LF CR each end one line.
// When `bytes` is given, every byte read (line ends included) is added to
// it, and reading stops with false once it passes `limit`.
// False at the end of the file when nothing was read, and on a read error.
bool ReadKeptLine(std::FILE* file, std::string& line, std::size_t keep, long* bytes = nullptr,
                  long limit = 0);

// ReadKeptLine with the line's text ended at a NUL byte read from the file.
bool ReadTextLine(std::FILE* file, std::string& line, std::size_t keep);

// The number of lines from the place of `file` to its end, counted up to
// `limit` (a last line without its line end counts; a CR LF pair that falls
// across two reads counts twice, so the count is never short); the place is
// kept. A reader whose atoms take a line each reserves that room before it
// reads, so that the atoms of a large file are not copied as they come.
int32_t LinesAhead(std::FILE* file, int32_t limit);

// The text without its leading and trailing white space (blank, tab, line
// feed, carriage return, vertical tab, form feed).
std::string_view TrimWhite(std::string_view text);

// TrimWhite's text as a string of its own.
std::string TrimmedString(std::string_view text);

// The first `keep` characters of the text without their blanks, tabs, line
// feeds and carriage returns.
std::string Squeezed(std::string_view text, std::size_t keep);

// Whether `line` begins with `word`, case-blind.
bool BeginsNoCase(const std::string& line, const char* word);
