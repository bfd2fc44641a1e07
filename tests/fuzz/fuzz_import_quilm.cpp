// The QUILM reader on a file of any bytes, over the structure the user had,
// every question answered in turn (see support/fuzz_import.h): the numeric
// variant's counts and versions and the keyword records. The atoms stay
// within their array.
// fuzz-seeds: quilm
// fuzz-dict: quilm.dict
#include <cstddef>
#include <cstdint>

#include "formats/quilm_reader.h"
#include "model/structure.h"
#include "tests/fuzz/support/fuzz_import.h"
#include "tests/fuzz/support/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kxfuzz::Input input(data, size);
  if (kxfuzz::ImportInput(input, ImportQuilmFile, "input.str") != 1) return 0;
  kxfuzz::Check(ModelState.InputAtomCount >= 0 &&
                    ModelState.InputAtomCount <= ModelState.InputAtomCapacity,
                "the atoms stay within their array");
  for (int32_t i = 0; i < ModelState.InputAtomCount; ++i)
    kxfuzz::Check(inat[0][i].OccupantCount >= 0 && inat[0][i].OccupantCount <= kMaxOccupants,
                  "the occupants stay within their site");
  return 0;
}
