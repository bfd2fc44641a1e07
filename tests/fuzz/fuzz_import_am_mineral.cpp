// The American Mineralogist reader on a file of any bytes, over the
// structure the user had, every question answered and the entry chooser
// answered in turn (see support/fuzz_import.h).
// fuzz-seeds: am_mineral
// fuzz-dict: am_mineral.dict
#include <cstddef>
#include <cstdint>

#include "formats/am_mineral_reader.h"
#include "tests/fuzz/support/fuzz_import.h"
#include "tests/fuzz/support/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kxfuzz::Input input(data, size);
  kxfuzz::ImportInput(input, ImportAmMineralFile, "input.amc");
  return 0;
}
