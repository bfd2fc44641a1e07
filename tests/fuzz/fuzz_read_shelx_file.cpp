// The SHELX reader on a fuzzed instruction file and up to three include
// files beside it: the input is split at lines "#---" into main.ins, a.inc,
// b.inc and c.inc. Every include line is kept inside the temporary folder
// (the '/' of its name become '_'), so the reader opens only the fuzzed
// files, or misses a name. A structure that is read is written by the SHELX
// writer and read again. The atoms stay within their array.
// fuzz-seeds: shelx
// fuzz-dict: shelx.dict
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "app/factory_defaults.h"
#include "formats/shelx_reader.h"
#include "formats/shelx_writer.h"
#include "formats/writer_protocol.h"
#include "model/structure.h"
#include "tests/fuzz/support/fuzz_input.h"

namespace {

// The parts of the input, with the names of their include lines kept to
// plain names in the folder.
std::vector<std::string> Parts(const std::string& bytes) {
  std::vector<std::string> parts(1);
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    std::string line = bytes.substr(start, end == std::string::npos ? std::string::npos : end - start + 1);
    start = end == std::string::npos ? bytes.size() : end + 1;
    if (line.compare(0, 4, "#---") == 0 && parts.size() < 4) {
      parts.emplace_back();
      continue;
    }
    if (!line.empty() && line[0] == '+') {
      for (char& c : line)
        if (c == '/') c = '_';
    }
    parts.back() += line;
  }
  return parts;
}

void CheckAtoms() {
  kxfuzz::Check(ModelState.InputAtomCount >= 0 &&
                    ModelState.InputAtomCount <= ModelState.InputAtomCapacity,
                "the atoms stay within their array");
  for (int32_t i = 0; i < ModelState.InputAtomCount; ++i)
    kxfuzz::Check(inat[0][i].OccupantCount >= 0 && inat[0][i].OccupantCount <= kMaxOccupants,
                  "the occupants stay within their site");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kxfuzz::Input input(data, size);
  InitImportFormats();
  SetFactoryDefaults();

  const std::string folder = kxfuzz::TempFolder();
  const char* const names[] = {"main.ins", "a.inc", "b.inc", "c.inc"};
  const std::vector<std::string> parts = Parts(input.Bytes());
  for (std::size_t i = 0; i < parts.size(); ++i)
    std::ofstream(folder + "/" + names[i], std::ios::binary) << parts[i];

  const int32_t result = ImportShelxFile((folder + "/main.ins").c_str());
  kxfuzz::Check(result == 0 || result == 1, "the reader answers 0 or 1");
  CheckAtoms();
  if (result != 1) return 0;

  const std::string written = folder + "/written.ins";
  std::FILE* out = std::fopen(written.c_str(), "w");
  kxfuzz::Check(out != nullptr, "the written file opens");
  WriterSteps steps;
  steps.NeedsReciprocalCell = true;
  steps.NeedsUnitCellAtoms = true;
  WriteExportToStream(steps, WriteShelxLines, out);
  std::fclose(out);

  ImportShelxFile(written.c_str());
  CheckAtoms();
  return 0;
}
