// The zeolite data-sheet reader on a file of any bytes, over the structure
// the user had, every message answered (see support/fuzz_import.h). Every
// sheet that can be read gives a structure, with or without atoms.
// fuzz-seeds: zeolite
// fuzz-dict: zeolite.dict
#include <cstddef>
#include <cstdint>

#include "formats/zeolite_reader.h"
#include "tests/fuzz/support/fuzz_import.h"
#include "tests/fuzz/support/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kxfuzz::Input input(data, size);
  kxfuzz::ImportInput(input, ImportZeoliteSheet, "input.iza");
  return 0;
}
