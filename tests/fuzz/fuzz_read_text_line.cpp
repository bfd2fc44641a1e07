// The line reader over a file of any bytes, with buffers from the smallest
// on: every line fits its buffer, every call makes progress, and no
// character of a line is lost or made up.
// fuzz-seeds: text/mixed-line-ends.txt
// fuzz-seeds: spacegroups/extensions.txt
// fuzz-seeds: text/scan-samples.txt
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "app/base/line_reader.h"
#include "tests/fuzz/support/fuzz_input.h"

namespace {

std::string WithoutLineEnds(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != '\r' && c != '\n') out.push_back(c);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kxfuzz::Input input(data, size);
  std::FILE* file = std::fopen(input.File("lines.txt").c_str(), "rb");
  kxfuzz::Check(file != nullptr, "the input file opens");
  const bool text = std::memchr(data, 0, size) == nullptr;
  for (int bufferSize : {1, 2, 3, 8, 81, 256}) {
    std::rewind(file);
    // Exactly as large as asked, so that a write past it is caught.
    std::unique_ptr<char[]> buffer(new char[bufferSize]);
    std::string joined;
    size_t calls = 0;
    while (ReadTextLine(buffer.get(), bufferSize, file) != nullptr) {
      kxfuzz::Check(++calls <= size, "every line takes at least one character");
      kxfuzz::Check(std::memchr(buffer.get(), 0, bufferSize) != nullptr, "the line is terminated");
      joined += buffer.get();
    }
    if (text && bufferSize >= 2)
      kxfuzz::Check(WithoutLineEnds(joined) == WithoutLineEnds(input.Bytes()),
                    "the lines hold every character of the file");
  }
  std::fclose(file);
  return 0;
}
