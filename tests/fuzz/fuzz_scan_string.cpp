// The scanner over a text: the first line of the input is the format, the
// rest the text. No field is overrun, the count stays within the targets.
// fuzz-seeds: text/scan-samples.txt blocks
// fuzz-dict: scan.dict
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/base/scan.h"
#include "tests/fuzz/support/fuzz_input.h"
#include "tests/fuzz/support/scan_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kxfuzz::Input input(data, size);
  const std::string& bytes = input.Bytes();
  size_t split = bytes.find('\n');
  std::string format = bytes.substr(0, split);
  std::string text = split == std::string::npos ? std::string() : bytes.substr(split + 1);

  kxfuzz::ScanTargets targets;
  int converted = kx::ScanStringTargets(text.c_str(), format.c_str(), targets.List(), targets.Count());
  kxfuzz::Check(converted >= 0 && static_cast<size_t>(converted) <= targets.Count(),
                "the count lies within the targets");
  if (format.find('c') == std::string::npos) targets.CheckWordFields();
  return 0;
}
