// The reading of a setting extension.
// fuzz-seeds: spacegroups/extensions.txt lines
// fuzz-dict: spacegroup.dict
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "model/sg_symbols.h"
#include "tests/fuzz/support/fuzz_input.h"

namespace {

// strchr also finds the NUL that ends the set, so without the first test a code of '\0' would pass
// for every set.
bool OneOf(char c, const char* set) { return c != '\0' && std::strchr(set, c) != nullptr; }

// The empty symbol passes without a table row; any other must equal a Canonical text exactly, case
// included.
bool IsCanonical(const char* symbol) {
  if (symbol[0] == '\0') return true;
  for (const SettingSymbolEntry& entry : SettingSymbols)
    if (std::strcmp(entry.Canonical, symbol) == 0) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kxfuzz::Input input(data, size);
  SettingRequest request;
  int result = ParseSettingExtension(input.Bytes().c_str(), &request);
  kxfuzz::Check(result == 0 || result == -1, "the result is 0 or -1");
  // The fields are checked only after a result of 0; after -1 nothing is asked of them.
  if (result == 0) {
    kxfuzz::Check(OneOf(request.OriginCode, " 12"), "origin code");
    kxfuzz::Check(OneOf(request.CellCode, " 123"), "cell code");
    kxfuzz::Check(OneOf(request.AxesCode, " HR"), "axes code");
    // The null test stands first because IsCanonical reads symbol[0] at once.
    kxfuzz::Check(request.SettingSymbol != nullptr && IsCanonical(request.SettingSymbol),
                  "the setting symbol is a canonical one");
  }
  return 0;
}
