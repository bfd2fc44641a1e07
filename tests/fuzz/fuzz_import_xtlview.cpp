// The XTLVIEW reader on a file of any bytes, over the structure the user
// had, every question answered and the entry chooser answered in turn (see
// support/fuzz_import.h).
// fuzz-seeds: xtlview
// fuzz-dict: xtlview.dict
#include <cstddef>
#include <cstdint>

#include "formats/xtlview_reader.h"
#include "tests/fuzz/support/fuzz_import.h"
#include "tests/fuzz/support/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kxfuzz::Input input(data, size);
  kxfuzz::ImportInput(input, ImportXtlviewFile, "input.xtl");
  return 0;
}
