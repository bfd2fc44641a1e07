// One line of a reflection file under every standard matrix and odd
// columns: the line written holds at most the 20 fields read, each followed
// by one blank, or is the line without its trailing white space.
// fuzz-seeds: transform/hkl-lines.txt lines
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "tests/fuzz/support/fuzz_input.h"
#include "transform/hkl_transform.h"
#include "transform/transform_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kxfuzz::Input input(data, size);
  const std::string line = input.Bytes().substr(0, input.Bytes().find('\0'));
  const int columnSets[][3] = {{1, 2, 3}, {3, 1, 2}, {4, 5, 6}, {20, 19, 1}, {0, 2, 3}, {1, 1, 2}};
  for (const StandardMatrix& m : StandardMatrixTable) {
    for (const auto& columns : columnSets) {
      const std::string written = TransformHklLine(line, m.Rows, columns);
      std::istringstream fields(written);
      std::string field;
      int count = 0;
      while (fields >> field) ++count;
      kxfuzz::Check(count <= 20, "at most 20 fields are written");
      kxfuzz::Check(written.size() <= line.size() + 20 * 24, "the line grows only by the indices");
    }
  }
  return 0;
}
