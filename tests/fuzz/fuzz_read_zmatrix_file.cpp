// The reading of a .zmt file into the Z-matrix store, then its conversion:
// the count never passes the room, labels stay terminated, and a converted
// Z-matrix (refused or not) never reads outside the elements.
// fuzz-seeds: transform/zmt
// fuzz-dict: zmt.dict
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "tests/fuzz/support/fuzz_input.h"
#include "transform/zmatrix.h"
#include "transform/zmatrix_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kxfuzz::Input input(data, size);
  const std::string path = input.File("in.zmt");
  InitialiseZmatrixStore();
  std::FILE* file = std::fopen(path.c_str(), "r");
  kxfuzz::Check(file != nullptr, "the file opens");
  const bool read = ReadZmatrixStream(file, ZmatrixStore);
  std::fclose(file);
  kxfuzz::Check(read, "the file is read");
  const ZmatrixStoreRecord& z = ZmatrixStore;
  kxfuzz::Check(z.Count >= 0 && z.Count <= z.Capacity, "the count stays within the room");
  kxfuzz::Check(z.Capacity >= 10 && static_cast<int>(z.Elements.size()) == z.Capacity &&
                    static_cast<int>(z.Atoms.size()) == z.Capacity,
                "both arrays have the room");
  for (int i = 0; i < z.Count; ++i)
    kxfuzz::Check(std::memchr(z.Elements[i].Label, 0, sizeof z.Elements[i].Label) != nullptr,
                  "labels are terminated");
  ZmatrixToCartesian();  // a refusal goes to the fuzz seam
  std::FILE* out = std::tmpfile();
  if (out) {
    WriteZmatAtdStream(out, z);
    WriteZmatrixStream(out, z);
    std::fclose(out);
  }
  return 0;
}
