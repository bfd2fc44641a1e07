// The free-form reader on a file of any bytes, over the structure the user
// had, every question answered in turn (see support/fuzz_import.h); a file
// that gives no atom is a failed import.
// fuzz-seeds: freeform
// fuzz-dict: freeform.dict
#include <cstddef>
#include <cstdint>

#include "formats/freeform_reader.h"
#include "tests/fuzz/support/fuzz_import.h"
#include "tests/fuzz/support/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kxfuzz::Input input(data, size);
  kxfuzz::ImportInput(input, ImportFreeFormFile, "input.inp", true);
  return 0;
}
