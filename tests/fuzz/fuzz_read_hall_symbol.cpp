// The reading of a Hall symbol into an operator list, into a record made
// ready as the program makes it; a symbol read without error is completed
// as the program completes every group it builds.
// fuzz-seeds: spacegroups/hall.txt lines
// fuzz-dict: hall.dict
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "model/sg_complete.h"
#include "model/sg_error.h"
#include "model/sg_hall.h"
#include "model/sg_seitz.h"
#include "tests/fuzz/support/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kxfuzz::Input input(data, size);
  const char* symbol = input.Bytes().c_str();
  SpaceGroupRecord sg;
  kxfuzz::Check(AllocateSpaceGroupLists(sg), "the operator lists are allocated");
  ResetSpaceGroupRecord(sg);
  int read = ReadHallSymbol(symbol, sg);
  kxfuzz::Check(read >= 0 && static_cast<size_t>(read) <= std::strlen(symbol),
                "the count of characters read lies within the symbol");
  kxfuzz::Check(sg.nList >= 0 && sg.nList <= sg.MaxList, "the list stays within its capacity");
  if (SgLastError == nullptr) {
    CompleteSgInfo(sg, 1);
    kxfuzz::Check(sg.nList >= 0 && sg.nList <= sg.MaxList,
                  "the completed list stays within its capacity");
  }
  FreeSpaceGroupLists(sg);
  return 0;
}
