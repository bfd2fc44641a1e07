#include "formats/text_lines.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::FILE* OpenRegularFile(const std::string& path) {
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
  if (!file) ::close(fd);
  return file;
}

bool ReadKeptLine(std::FILE* file, std::string& line, std::size_t keep, long* bytes, long limit) {
  line.clear();
  if (!file) return false;
  bool any = false;
  for (int c = std::getc(file); c != EOF; c = std::getc(file)) {
    any = true;
    if (bytes && ++*bytes > limit) return false;
    if (c == '\n' || c == '\r') {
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

std::string_view TrimWhite(std::string_view text) {
  constexpr std::string_view white = " \t\n\r\v\f";
  const std::size_t begin = text.find_first_not_of(white);
  if (begin == std::string_view::npos) return std::string_view();
  return text.substr(begin, text.find_last_not_of(white) - begin + 1);
}
