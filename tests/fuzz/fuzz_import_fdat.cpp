// The CCDC FDAT import as a whole over the structure the user had, every
// question answered in turn (the entry chooser included): a failed import
// says so and leaves the user's structure byte for byte, the file and the
// FORMAT unit are closed.
// fuzz-seeds: fdat
// fuzz-dict: fdat.dict
#include <cstddef>
#include <cstdint>

#include "formats/fdat_reader.h"
#include "formats/fortran_input.h"
#include "tests/fuzz/support/fuzz_import.h"
#include "tests/fuzz/support/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kxfuzz::Input input(data, size);
  kxfuzz::ImportInput(input, ImportFdatFile, "input.fdt");
  kxfuzz::Check(FortranUnitFile() == nullptr, "the FDAT reader closes the unit");
  return 0;
}
