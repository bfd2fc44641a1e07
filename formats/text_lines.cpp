/*
 * Turns a path into a C stream once its descriptor proves to be a regular file, then takes text
 * from it character by character. ReadTextLine builds on ReadKeptLine, while LinesAhead reads
 * ahead in blocks and seeks back, so it needs a seekable stream. The string helpers at the end
 * touch no file.
 */
#include "formats/text_lines.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "app/base/text_utils.h"

std::FILE* OpenRegularFile(const std::string& path) {
  // O_NONBLOCK keeps the open from waiting on a pipe that has no writer. The type is then tested
  // on the descriptor, not the path, so the file tested is the file read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags != -1) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  std::FILE* file = ::fdopen(fd, "r");
  // fdopen takes over the descriptor only when it succeeds.
  if (!file) ::close(fd);
  return file;
}

long FileBytes(std::FILE* file) {
  struct stat info {};
  if (!file || ::fstat(::fileno(file), &info) != 0) return 0;
  return static_cast<long>(info.st_size);
}

bool ReadKeptLine(std::FILE* file, std::string& line, std::size_t keep, long* bytes, long limit) {
  line.clear();
  if (!file) return false;
  bool any = false;
  for (int c = std::getc(file); c != EOF; c = std::getc(file)) {
    any = true;
    // Counted before the test: with limit 10 the eleventh byte ends the reading. The second
    // character of a line end is counted below but tested only by the next call.
    if (bytes && ++*bytes > limit) return false;
    if (c == '\n' || c == '\r') {
      // Only the opposite character joins a line end; an equal one is pushed back, so two line
      // feeds give an empty line between them.
      const int next = std::getc(file);
      const int partner = c == '\r' ? '\n' : '\r';
      if (next == partner) {
        if (bytes) ++*bytes;
      } else if (next != EOF) {
        std::ungetc(next, file);
      }
      return true;
    }
    if (line.size() < keep) line.push_back(static_cast<char>(c));
  }
  return any && !std::ferror(file);
}

bool ReadTextLine(std::FILE* file, std::string& line, std::size_t keep) {
  if (!ReadKeptLine(file, line, keep)) return false;
  line = std::string(line.c_str());
  return true;
}

int32_t LinesAhead(std::FILE* file, int32_t limit) {
  if (!file || limit <= 0) return 0;
  const long at = std::ftell(file);
  if (at < 0) return 0;
  int32_t lines = 0;
  bool open = false;  // characters after the last line end
  char buffer[1 << 16];
  std::size_t n = 0;
  while (lines < limit && (n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    for (std::size_t i = 0; i < n; ++i) {
      if (buffer[i] == '\n' || buffer[i] == '\r') {
        // CR LF and LF CR are one line end.
        const bool pair = i + 1 < n && buffer[i + 1] != buffer[i] &&
                          (buffer[i + 1] == '\n' || buffer[i + 1] == '\r');
        if (pair) ++i;
        ++lines;
        open = false;
      } else {
        open = true;
      }
    }
  }
  if (open) ++lines;
  std::clearerr(file);
  std::fseek(file, at, SEEK_SET);
  // The last block may hold more line ends than were asked for.
  return lines < limit ? lines : limit;
}

std::string_view TrimWhite(std::string_view text) {
  constexpr std::string_view white = " \t\n\r\v\f";
  const std::size_t begin = text.find_first_not_of(white);
  if (begin == std::string_view::npos) return std::string_view();
  return text.substr(begin, text.find_last_not_of(white) - begin + 1);
}

std::string TrimmedString(std::string_view text) { return std::string(TrimWhite(text)); }

std::string Squeezed(std::string_view text, std::size_t keep) {
  std::string out;
  // `keep` limits the characters looked at, not those kept: "a b c" with 3 gives "ab".
  for (std::size_t i = 0; i < text.size() && i < keep; ++i) {
    const char c = text[i];
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') out.push_back(c);
  }
  return out;
}

bool BeginsNoCase(const std::string& line, const char* word) {
  return CompareNoCaseN(line.c_str(), word, std::strlen(word)) == 0;
}
