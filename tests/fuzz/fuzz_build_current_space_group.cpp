// The space group of the current structure built from the symbol a file
// gave, as an H-M symbol under both volume conventions, as a Hall symbol
// and as a number: the symbol is cut to its field as a reader cuts it, and
// a symbol that cannot be built gives its message.
// fuzz-seeds: spacegroups/symbols.txt lines
// fuzz-seeds: spacegroups/hall.txt lines
// fuzz-dict: spacegroup.dict
// fuzz-dict: hall.dict
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "model/sg_complete.h"
#include "model/sg_error.h"
#include "model/structure.h"
#include "tests/fuzz/support/fuzz_input.h"

namespace {

template <size_t N>
void CutInto(char (&field)[N], const char* text) {
  std::strncpy(field, text, N - 1);
  field[N - 1] = '\0';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  struct Way { int kind; int volume; };
  for (Way way : {Way{0, 0}, Way{0, 1}, Way{1, 0}, Way{2, 0}}) {
    kxfuzz::Input input(data, size);
    StructureRecord& s = Structures[0];
    const char* symbol = input.Bytes().c_str();
    CutInto(s.HMSymbol, symbol);
    CutInto(s.HallSymbol, symbol);
    CutInto(s.NumberText, symbol);
    s.SymbolKind = way.kind;
    s.TablesVolume = way.volume;
    int calls = input.Seam().calls;
    int built = BuildCurrentSpaceGroup();
    kxfuzz::Check(built == 0 || built == 1, "the result is 0 or 1");
    kxfuzz::Check((built == 1) == (input.Seam().calls == calls), "a message comes exactly on failure");
    const SpaceGroupRecord& sg = CurrentSpaceGroup;
    kxfuzz::Check(sg.nList >= 0 && sg.nList <= sg.MaxList, "the list stays within its capacity");
  }
  return 0;
}
