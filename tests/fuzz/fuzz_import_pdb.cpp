// The PDB reader on a file of any bytes, over the structure the user had,
// every question answered in turn (see support/fuzz_import.h); a file that
// gives no atom is a failed import. A failed import also leaves the SCALE
// matrix of the structure the user had.
// fuzz-seeds: pdb/3al1.pdb
// fuzz-seeds: pdb/1tii_first1000.pdb
// fuzz-seeds: pdb/1hpv.pdb
// fuzz-seeds: pdb/pept.pdb
// fuzz-dict: pdb.dict
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "formats/pdb_reader.h"
#include "model/import_build.h"
#include "tests/fuzz/support/fuzz_import.h"
#include "tests/fuzz/support/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kxfuzz::Input input(data, size);
  ScaleMatrix = ScaleMatrixRecord{};
  ScaleMatrix.Matrix[0][0] = 0.25;
  const ScaleMatrixRecord before = ScaleMatrix;
  if (kxfuzz::ImportInput(input, ReadPdbFile, "input.pdb", true) == 0 &&
      std::memcmp(&before, &ScaleMatrix, sizeof before) != 0)
    std::abort();
  return 0;
}
