// The DBWS and the LHPM import as a whole over the structure the user had,
// every question answered in turn (the old-layout question and the phase
// chooser included): a failed import says so and leaves the user's
// structure byte for byte, the file and the FORMAT unit are closed.
// fuzz-seeds: dbws
// fuzz-dict: dbws.dict
#include <cstddef>
#include <cstdint>

#include "formats/dbws_lhpm_reader.h"
#include "formats/fortran_input.h"
#include "tests/fuzz/support/fuzz_import.h"
#include "tests/fuzz/support/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    kxfuzz::Input input(data, size);
    kxfuzz::ImportInput(input, ImportDbwsFile, "input.dbw");
    kxfuzz::Check(FortranUnitFile() == nullptr, "the DBWS reader closes the unit");
  }
  {
    kxfuzz::Input input(data, size);
    kxfuzz::ImportInput(input, ImportLhpmFile, "input.lhp");
    kxfuzz::Check(FortranUnitFile() == nullptr, "the LHPM reader closes the unit");
  }
  return 0;
}
