// The SHELX import as a whole, over the structure the user had, every
// question answered in turn: a failed import says so and leaves the user's
// structure byte for byte, the file is closed and the busy cursor off (see
// support/fuzz_import.h; fuzz_read_shelx_file covers the include files and
// the writer). The same bytes are also the file "part.ins" beside the input,
// so that a "+part.ins" line includes a file, or the file itself, inside the
// private folder. A file without atoms may still give a structure (a cell
// and symmetry without atoms).
// fuzz-seeds: shelx
// fuzz-dict: shelx.dict
#include <cstddef>
#include <cstdint>

#include "formats/shelx_reader.h"
#include "tests/fuzz/support/fuzz_import.h"
#include "tests/fuzz/support/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kxfuzz::Input input(data, size);
  input.File("part.ins");
  kxfuzz::ImportInput(input, ImportShelxFile, "input.ins");
  return 0;
}
