// The ICSD front end on a file of any bytes, over the structure the user
// had, every question answered in turn (see support/fuzz_import.h): the
// header scan, the entry list and whichever layout's reader the headers
// lead to. The chooser of the fuzz seam cancels, so each layout's reader is
// also run on the bytes with an entry chosen by its place (the first, or
// the one the last byte names), as the front end runs it after a choice.
// The structure read is then written by the three ICSD writers.
// fuzz-seeds: icsd
// fuzz-dict: icsd.dict
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "formats/icsd_cansnd_reader.h"
#include "formats/icsd_cansnd_writer.h"
#include "formats/icsd_dated_reader.h"
#include "formats/icsd_findit_reader.h"
#include "formats/icsd_original_reader.h"
#include "formats/icsd_original_writer.h"
#include "formats/icsd_retrieve_reader.h"
#include "formats/icsd_retrieve_writer.h"
#include "formats/writer_protocol.h"
#include "model/structure.h"
#include "model/structure_ops.h"
#include "tests/fuzz/support/fuzz_import.h"
#include "tests/fuzz/support/fuzz_input.h"

namespace {

template <typename Reader>
void ReadChosen(Reader reader, const std::string& bytes, int32_t position) {
  ResetStructureForImport(0);
  ReaderContext context;
  context.file = std::tmpfile();
  if (!context.file) return;
  std::fwrite(bytes.data(), 1, bytes.size(), context.file);
  std::rewind(context.file);
  IcsdEntryChoice choice;
  choice.chosen = true;
  choice.position = position;
  reader(context, choice);
  std::fclose(context.file);
  kxfuzz::Check(ModelState.InputAtomCount >= 0 &&
                    ModelState.InputAtomCount <= ModelState.InputAtomCapacity,
                "the atoms stay within their array");
  FinishImport(false, context.header);
  for (void (*write)(std::FILE*) : {WriteIcsdRetrieveLines, WriteIcsdCansndLines, WriteIcsdOriginalLines}) {
    std::FILE* out = std::tmpfile();
    if (!out) return;
    WriteExportToStream(WriterSteps{}, write, out);
    std::fclose(out);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kxfuzz::Input input(data, size);
  kxfuzz::ImportInput(input, ImportIcsdRetrieveFile, "input.ret");
  const std::string& bytes = input.Bytes();
  const int32_t position = bytes.empty() ? 1 : 1 + static_cast<unsigned char>(bytes.back()) % 4;
  ReadChosen(ReadIcsdRetrieve, bytes, position);
  ReadChosen(ReadIcsdCansnd, bytes, position);
  ReadChosen(ReadIcsdOriginal, bytes, position);
  ReadChosen(ReadIcsdDated, bytes, position);
  ReadChosen(ReadIcsdFindit, bytes, position);
  return 0;
}
