// The ORTEP import as a whole over the structure the user had, every
// question answered in turn: a failed import says so and leaves the user's
// structure byte for byte, the file and the FORMAT unit are closed.
// fuzz-seeds: ortep
// fuzz-dict: ortep.dict
#include <cstddef>
#include <cstdint>

#include "formats/fortran_input.h"
#include "formats/ortep_reader.h"
#include "tests/fuzz/support/fuzz_import.h"
#include "tests/fuzz/support/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kxfuzz::Input input(data, size);
  kxfuzz::ImportInput(input, ImportOrtepFile, "input.ort");
  kxfuzz::Check(FortranUnitFile() == nullptr, "the ORTEP reader closes the unit");
  return 0;
}
