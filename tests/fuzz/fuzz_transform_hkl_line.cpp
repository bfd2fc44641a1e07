// One line of a reflection file under every standard matrix and odd
// columns: an index line is written as at most the 20 fields read, each
// followed by one blank; any other line is copied without its trailing
// white space.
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
      if (!written.empty() && written.back() == ' ') {
        kxfuzz::Check(count <= 20, "at most 20 fields are written");
        kxfuzz::Check(written.size() <= line.size() + 20 * 24, "the line grows only by the indices");
      } else {
        kxfuzz::Check(line.compare(0, written.size(), written) == 0, "a copied line is the line");
      }
    }
  }
  return 0;
}
