#include "app/base/line_reader.h"

#include <cstring>

namespace {

bool IsLineEnd(int c) { return c == '\r' || c == '\n'; }

// Consumes the rest of a line end that began with `first`: the other one of
// the pair CR LF or LF CR, when it follows.
void FinishLineEnd(int first, std::FILE* file) {
  int next = std::getc(file);
  int partner = first == '\r' ? '\n' : '\r';
  if (next != partner && next != EOF) std::ungetc(next, file);
}

}  // namespace

char* ReadTextLine(char* buffer, int size, std::FILE* file) {
  if (!buffer || size < 2 || !file) return nullptr;
  std::memset(buffer, 0, static_cast<std::size_t>(size));
  const int room = size - 1;  // characters that fit before the terminator
  int count = 0;
  while (count < room) {
    int c = std::getc(file);
    if (c == EOF) {
      if (count == 0) return nullptr;
      if (count < room) buffer[count] = '\n';
      return buffer;
    }
    if (IsLineEnd(c)) {
      FinishLineEnd(c, file);
      buffer[count] = '\n';  // count < room, so the terminator still fits
      return buffer;
    }
    buffer[count++] = static_cast<char>(c);
  }
  // The buffer is full. A line end right here belongs to this line; any
  // other character starts the next call.
  int c = std::getc(file);
  if (IsLineEnd(c)) {
    FinishLineEnd(c, file);
  } else if (c != EOF) {
    std::ungetc(c, file);
  }
  return buffer;
}
