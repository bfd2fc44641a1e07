// The reading of a symmetry operator written as text, for the translation
// bases in use. An operator read is written out again and read back to the
// same matrix.
// fuzz-seeds: spacegroups/operators.txt lines
// fuzz-dict: xyz.dict
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "model/sg_seitz.h"
#include "model/sg_xyz.h"
#include "tests/fuzz/support/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kxfuzz::Input input(data, size);
  for (int tBase : {STBF, 1, 24}) {
    SeitzMx M;
    int result = ParseSymXYZ(input.Bytes().c_str(), M, tBase);
    kxfuzz::Check(result == 0 || result == -1, "the result is 0 or -1");
    if (result != 0) continue;
    std::string text = RTMx2XYZ(M, 1, tBase, false, false, false);
    SeitzMx again;
    kxfuzz::Check(ParseSymXYZ(text.c_str(), again, tBase) == 0, "the operator written is read again");
    kxfuzz::Check(std::memcmp(M.R, again.R, sizeof M.R) == 0 && std::memcmp(M.T, again.T, sizeof M.T) == 0,
                  "the operator written reads back to the same matrix");
  }
  return 0;
}
