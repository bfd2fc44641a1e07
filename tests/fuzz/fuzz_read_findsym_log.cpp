// The reading of "findsym.log" against a small new cell: never more atoms
// than the result holds, every atom taken from an entry that exists and
// reduced into the cell, the symbol always terminated.
// fuzz-seeds: transform/findsym-logs
// fuzz-dict: findsym.dict
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/factory_defaults.h"
#include "model/structure.h"
#include "model/unit_cell_atoms.h"
#include "tests/fuzz/support/fuzz_input.h"
#include "tests/support/operator_fixture.h"
#include "transform/findsym.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kxfuzz::Input input(data, size);
  const std::string path = input.File("findsym.log");
  InitImportFormats();
  std::vector<InputAtom> sources = {kxtest::MakeAtom("O1", 0, 0, 0, 8),
                                    kxtest::MakeAtom("Si1", 0.5, 0.5, 0.5, 14)};
  std::vector<UnitCellAtom> cell(3);
  for (int k = 0; k < 3; ++k) {
    cell[k].Position[0] = cell[k].Position[1] = cell[k].Position[2] = 0.25 * k;
    cell[k].InputAtom = k == 2 ? 7 : k + 1;  // the last names no source
  }
  std::vector<InputAtom> unique(2);
  int32_t count = 0;
  FindsymCycle c;
  c.record = &Structures[1];
  c.cellAtoms = cell.data();
  c.cellCount = 3;
  c.sources = sources.data();
  c.sourceCount = 2;
  c.unique = unique.data();
  c.uniqueCapacity = 2;
  c.uniqueCount = &count;
  std::FILE* log = std::fopen(path.c_str(), "r");
  kxfuzz::Check(log != nullptr, "the log opens");
  std::FILE* listing = std::tmpfile();
  c.listing = listing;
  ReadFindsymLog(log, c);
  std::fclose(log);
  if (listing) std::fclose(listing);
  kxfuzz::Check(count >= 0 && count <= 2, "the count stays within the room");
  for (int i = 0; i < count; ++i)
    for (double x : unique[i].Position)
      kxfuzz::Check(x >= -1e-5 && x < 0.99999, "atoms lie in the cell");
  kxfuzz::Check(std::memchr(Structures[1].HMSymbol, 0, sizeof Structures[1].HMSymbol) != nullptr,
                "the symbol is terminated");
  return 0;
}
