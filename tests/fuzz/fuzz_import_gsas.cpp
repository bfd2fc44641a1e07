// The GSAS experiment file reader on a file of any bytes, over the structure
// the user had, every question answered in turn (see support/fuzz_import.h).
// A structure that is read is written by the GSAS writer and read again:
// the second read must succeed and give no more atoms than the first.
// fuzz-seeds: gsas
// fuzz-dict: gsas.dict
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "formats/gsas_reader.h"
#include "formats/gsas_writer.h"
#include "formats/writer_protocol.h"
#include "model/structure.h"
#include "tests/fuzz/support/fuzz_import.h"
#include "tests/fuzz/support/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kxfuzz::Input input(data, size);
  if (kxfuzz::ImportInput(input, ImportGsasFile, "input.exp") != 1) return 0;
  kxfuzz::Check(ModelState.InputAtomCount >= 0 && ModelState.InputAtomCount <= ModelState.InputAtomCapacity,
                "the atoms stay within their array");

  const int32_t atoms = ModelState.InputAtomCount;
  const std::string written = kxfuzz::TempFolder() + "/written.exp";
  std::FILE* out = std::fopen(written.c_str(), "w");
  kxfuzz::Check(out != nullptr, "the written file opens");
  WriterSteps steps;
  steps.NeedsReciprocalCell = true;
  steps.NeedsUnitCellAtoms = true;
  WriteExportToStream(steps, WriteGsasLines, out);
  std::fclose(out);

  kxfuzz::Check(ImportGsasFile(written.c_str()) == 1, "a written file reads back");
  kxfuzz::Check(ModelState.InputAtomCount <= atoms, "no atom more comes back");
  return 0;
}
