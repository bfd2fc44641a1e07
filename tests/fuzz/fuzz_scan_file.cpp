// The scanner over an open file: the first line of the input is the format,
// the rest the file, scanned with it again and again up to the end. No field
// is overrun, the count stays within the targets.
// fuzz-seeds: text/scan-samples.txt blocks
// fuzz-dict: scan.dict
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "app/base/scan.h"
#include "tests/fuzz/support/fuzz_input.h"
#include "tests/fuzz/support/scan_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  size_t split = bytes.find('\n');
  std::string format = bytes.substr(0, split);
  std::string body = split == std::string::npos ? std::string() : bytes.substr(split + 1);

  kxfuzz::Input input(reinterpret_cast<const uint8_t*>(body.data()), body.size());
  std::FILE* file = std::fopen(input.File("scan.txt").c_str(), "rb");
  kxfuzz::Check(file != nullptr, "the input file opens");
  kxfuzz::ScanTargets targets;
  // A format that consumes nothing would go on for ever; the file's length
  // bounds the rounds a sound format can take.
  for (size_t round = 0; round <= body.size() && !std::feof(file); ++round) {
    int converted = kx::ScanFileTargets(file, format.c_str(), targets.List(), targets.Count());
    kxfuzz::Check(converted >= -1 && converted <= static_cast<int>(targets.Count()),
                  "the count lies within the targets");
    if (converted <= 0) break;
  }
  if (format.find('c') == std::string::npos) targets.CheckWordFields();
  std::fclose(file);
  return 0;
}
