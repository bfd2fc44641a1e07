// The FullProf reader on a file of any bytes, over the structure the user
// had, every question answered in turn (see support/fuzz_import.h). A
// structure that is read is written by the FullProf writer as a phase block
// and read again after a control head of one phase: the second read must
// succeed and give no more atoms than the first.
// fuzz-seeds: fullprof
// fuzz-dict: fullprof.dict
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "formats/fullprof_reader.h"
#include "formats/fullprof_writer.h"
#include "formats/writer_protocol.h"
#include "model/structure.h"
#include "tests/fuzz/support/fuzz_import.h"
#include "tests/fuzz/support/fuzz_input.h"

namespace {

// Title, control values, and the pattern lines of a file with pattern flag 0.
const char kControlHead[] =
    "COMM read back\n"
    "   0   0   1   0   0   0   0   0   0   0   0   0   0   0   0   0   0\n"
    "0 0 1 1 1 0 0 0 1 1 0 0 1 4 2 0 0\n"
    "1.5406 1.5444 0.5 60.0 5.0 0.0 0.0 50.0 0.0\n"
    "20 0.01 1.00 1.00 1.00 1.00 10.0 0.1 100.0 0 0\n"
    "0\n"
    "0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0\n"
    "0.0 0.0 0.0 0.0 0.0 0.0\n"
    "0.0 0.0 0.0 0.0 0.0 0.0\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kxfuzz::Input input(data, size);
  if (kxfuzz::ImportInput(input, ImportFullprofFile, "input.pcr") != 1) return 0;
  kxfuzz::Check(ModelState.InputAtomCount >= 0 && ModelState.InputAtomCount <= ModelState.InputAtomCapacity,
                "the atoms stay within their array");

  const int32_t atoms = ModelState.InputAtomCount;
  const std::string written = kxfuzz::TempFolder() + "/written.pcr";
  std::FILE* out = std::fopen(written.c_str(), "w");
  kxfuzz::Check(out != nullptr, "the written file opens");
  std::fputs(kControlHead, out);
  WriterSteps steps;
  steps.NeedsReciprocalCell = true;
  steps.NeedsUnitCellAtoms = true;
  WriteExportToStream(steps, WriteFullprofLines, out);
  std::fclose(out);

  kxfuzz::Check(ImportFullprofFile(written.c_str()) == 1, "a written block reads back");
  kxfuzz::Check(ModelState.InputAtomCount <= atoms, "no atom more comes back");
  return 0;
}
