// The CIF reader on a file of any bytes, over the structure the user had,
// every question answered in turn (see support/fuzz_import.h). A structure
// that is read is written by the CIF writer, which must leave it as it was.
// fuzz-seeds: cif
// fuzz-dict: cif.dict
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "formats/cif_reader.h"
#include "formats/cif_writer.h"
#include "formats/writer_protocol.h"
#include "model/structure.h"
#include "tests/fuzz/support/fuzz_import.h"
#include "tests/fuzz/support/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kxfuzz::Input input(data, size);
  if (kxfuzz::ImportInput(input, ImportCifFile, "input.cif") != 1) return 0;
  kxfuzz::Check(ModelState.InputAtomCount >= 0 &&
                    ModelState.InputAtomCount <= ModelState.InputAtomCapacity,
                "the atoms stay within their array");
  const StructureRecord before = Structures[0];
  const std::vector<InputAtom> atoms(inat[0], inat[0] + ModelState.InputAtomCount);
  std::FILE* out = std::tmpfile();
  if (!out) return 0;
  WriteExportToStream(CifWriterSteps(), WriteCifCore, out);
  std::fclose(out);
  kxfuzz::Check(std::memcmp(&before, &Structures[0], sizeof before) == 0,
                "writing leaves the structure record as it was");
  kxfuzz::Check(atoms.empty() || std::memcmp(atoms.data(), inat[0], atoms.size() * sizeof(InputAtom)) == 0,
                "writing leaves the atoms as they were");
  return 0;
}
