// The reading of the program's own data file as an import: from a file of
// any bytes, over the structure the user had, every question answered in
// turn, a failed read says so and leaves the structure byte for byte (see
// support/fuzz_import.h; fuzz_read_data_file checks the model read). A file
// that was read is written out, and the file written reads back without a
// message and to the same file (support/data_file_round_trip.h).
// fuzz-seeds: kxo
// fuzz-dict: kxo.dict
#include <cstddef>
#include <cstdint>
#include <string>

#include "formats/data_file.h"
#include "tests/fuzz/support/data_file_round_trip.h"
#include "tests/fuzz/support/fuzz_import.h"
#include "tests/fuzz/support/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kxfuzz::Input input(data, size);
  if (kxfuzz::ImportInput(input, rdfile, "input.kxo") != 1) return 0;

  // A read starts from empty structure records, so a file that lacks lines
  // keeps nothing of the structure before it
  // (fuzz-regressions/fuzz_rdfile/cell-line-only), and the file written
  // reads back without a message.
  const int calls = input.Seam().calls;
  kxfuzz::CheckDataFileRoundTrip(kxfuzz::TempFolder() + "/written.kxo", [&] {
    kxfuzz::Check(input.Seam().calls == calls, "the file written reads without a message");
  });
  return 0;
}
