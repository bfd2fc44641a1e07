// The reading of the program's own data file as an import: from a file of
// any bytes, over the structure the user had, every question answered in
// turn, a failed read says so and leaves the structure byte for byte (see
// support/fuzz_import.h; fuzz_read_data_file checks the model read). A file that was read is written out, and the file
// written reads back without a message and to the same file.
// fuzz-seeds: kxo
// fuzz-dict: kxo.dict
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "formats/data_file.h"
#include "tests/fuzz/support/fuzz_import.h"
#include "tests/fuzz/support/fuzz_input.h"
#include "tests/support/kx_test.h"

namespace {

std::string Written(const std::string& path) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  kxfuzz::Check(out != nullptr, "the data file can be made");
  kxfuzz::Check(WriteDataFileTo(out), "the data file is written");
  std::fclose(out);
  return kxtest::ReadWholeFile(path);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kxfuzz::Input input(data, size);
  if (kxfuzz::ImportInput(input, rdfile, "input.kxo") != 1) return 0;

  // A read starts from empty structure records, so a file that lacks lines
  // keeps nothing of the structure before it
  // (fuzz-regressions/fuzz_rdfile/cell-line-only). The file holds numbers to
  // six decimals, and the crystal system is derived again from the cell
  // after a read, so a cell that sits on the edge of a right angle can give
  // another system once: the round trip is held from the second writing on.
  const std::string path = kxfuzz::TempFolder() + "/written.kxo";
  std::string written = Written(path);
  for (int round = 1; round <= 2; ++round) {
    const int calls = input.Seam().calls;
    kxfuzz::Check(rdfile(path.c_str()) == 1, "the file written reads back");
    kxfuzz::Check(input.Seam().calls == calls, "the file written reads without a message");
    const std::string again = Written(path);
    if (round == 2) kxfuzz::CheckEqual(written, again, "what was read is written the same way again");
    written = again;
  }
  return 0;
}
