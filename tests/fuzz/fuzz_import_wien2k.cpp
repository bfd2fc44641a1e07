// The WIEN2k struct reader on a file of any bytes, over the structure the
// user had, every question answered in turn (see support/fuzz_import.h). A
// file may give a cell and symmetry without atoms.
// fuzz-seeds: wien2k/Cr3Si.struct
// fuzz-seeds: wien2k/CaAu2.struct
// fuzz-dict: wien2k.dict
#include <cstddef>
#include <cstdint>

#include "formats/wien2k_reader.h"
#include "tests/fuzz/support/fuzz_import.h"
#include "tests/fuzz/support/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kxfuzz::Input input(data, size);
  kxfuzz::ImportInput(input, ImportWien2kFile, "input.struct");
  return 0;
}
