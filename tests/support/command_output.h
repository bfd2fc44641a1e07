// Outside programs run by the tests (gemmi, cod-tools, ImageMagick,
// poppler-utils...) through the shell, with what they write on standard
// output.
#pragma once

#include <cstdio>
#include <string>

namespace kxtest {

// The standard output of `command`; `status` is what pclose gives, or -1
// where the command could not be started.
inline std::string RunCommand(const std::string& command, int& status) {
  std::string out;
  std::FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) {
    status = -1;
    return out;
  }
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  status = pclose(pipe);
  return out;
}

// The standard output of `command`, whatever its status.
inline std::string CommandOutput(const std::string& command) {
  int status = 0;
  return RunCommand(command, status);
}

}  // namespace kxtest
