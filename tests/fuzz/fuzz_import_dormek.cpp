// The DORMEK reader on a file of any bytes, over the structure the user
// had, every question answered in turn (see support/fuzz_import.h). A valid
// file without atoms may still give a structure (a cell and symmetry).
// fuzz-seeds: dormek
// fuzz-dict: dormek.dict
#include <cstddef>
#include <cstdint>

#include "formats/dormek_reader.h"
#include "tests/fuzz/support/fuzz_import.h"
#include "tests/fuzz/support/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kxfuzz::Input input(data, size);
  kxfuzz::ImportInput(input, ImportDormekFile, "input.dmk");
  return 0;
}
