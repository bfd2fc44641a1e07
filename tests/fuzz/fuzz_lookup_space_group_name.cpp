// The lookup of a space-group name, under both volume conventions.
// fuzz-seeds: spacegroups/symbols.txt lines
// fuzz-dict: spacegroup.dict
#include <cstddef>
#include <cstdint>

#include "model/sg_error.h"
#include "model/sg_symbols.h"
#include "model/sg_tables.h"
#include "tests/fuzz/support/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kxfuzz::Input input(data, size);
  for (int volume : {int{'A'}, int{'I'}, 0, int{'?'}}) {
    const TabSgNameRow* row = LookupSpaceGroupName(input.Bytes().c_str(), volume);
    kxfuzz::Check(row == nullptr || (row >= TabSgName && row < TabSgName + kTabSgNameRows),
                  "the row found lies in the table");
    kxfuzz::Check(SgLastError == nullptr, "the lookup latches no error for a sound table");
  }
  return 0;
}
