// Reading text files line by line, whatever their line ends.
#pragma once

#include <cstdio>

// Reads the next line of `file` into `buffer` of `size` bytes. CR, LF, CR LF
// and LF CR each end one line. The buffer is cleared, then receives the
// line, one line feed and the terminator; a last line without a line end
// gets its line feed too. A line too long for the buffer is cut after
// size - 1 characters (no line feed) and the next call goes on with the
// character at the cut. A line of exactly size - 1 characters is returned
// without its line feed, and its line end is consumed.
// Returns `buffer`, or null at the end of the file when nothing was read.
char* ReadTextLine(char* buffer, int size, std::FILE* file);
