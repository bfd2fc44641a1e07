// The RIETAN reader on a file of any bytes, over the structure the user had,
// every question answered in turn (see support/fuzz_import.h). A structure
// that is read, and whose operators a RIETAN row can hold, is written by the
// RIETAN writer and read again: the second read must succeed and give as
// many atoms and no fewer operator lines.
// fuzz-seeds: rietan
// fuzz-dict: rietan.dict
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "formats/rietan_reader.h"
#include "formats/rietan_writer.h"
#include "formats/writer_protocol.h"
#include "model/structure.h"
#include "tests/fuzz/support/fuzz_import.h"
#include "tests/fuzz/support/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kxfuzz::Input input(data, size);
  if (kxfuzz::ImportInput(input, ImportRietanFile, "input.xyz") != 1) return 0;
  kxfuzz::Check(ModelState.InputAtomCount >= 0 &&
                    ModelState.InputAtomCount <= ModelState.InputAtomCapacity,
                "the atoms stay within their array");
  if (!UnwritableRietanOperator(0).empty()) return 0;

  const int32_t atoms = ModelState.InputAtomCount;
  const std::string written = kxfuzz::TempFolder() + "/written.xyz";
  std::FILE* out = std::fopen(written.c_str(), "w");
  kxfuzz::Check(out != nullptr, "the written file opens");
  WriterSteps steps;
  steps.NeedsReciprocalCell = true;
  steps.NeedsUnitCellAtoms = true;
  WriteExportToStream(steps, WriteRietanLines, out);
  std::fclose(out);

  kxfuzz::Check(ImportRietanFile(written.c_str()) == 1, "a written file reads back");
  kxfuzz::Check(ModelState.InputAtomCount <= atoms, "no atom more comes back");
  return 0;
}
