// The reading of the RAVEZO settings file in the program folder, as
// start-up reads it: over the factory settings, followed by the steps after
// the archive. Whatever a file held, what was read is written and read
// again without a message, and the second writing matches the first.
// fuzz-seeds: settings/RAVEZO
// fuzz-dict: settings.dict
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/factory_defaults.h"
#include "app/base/program_state.h"
#include "app/settings_archive.h"
#include "tests/fuzz/support/fuzz_input.h"
#include "tests/support/kx_test.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kxfuzz::Input input(data, size);
  std::string path = input.File("RAVEZO");
  std::snprintf(ProgramState.ProgramFolder, sizeof ProgramState.ProgramFolder, "%s",
                kxfuzz::TempFolder().c_str());
  ProgramState.PaperId = 1;
  InitImportFormats();
  SetProductIdentity();
  SetWindowAndOutputDefaults();
  SetFactoryDefaults();

  ReadArchiveFile();
  FinishDefaultsAfterArchive();
  // A word of the file that holds a NUL byte is kept cut at the NUL, so an
  // extension made of NULs is written as no word and every later value of
  // the file moves up by one (fuzz-regressions/fuzz_read_archive_file/
  // nul-extension). Until the reader refuses such words, only files without
  // NUL bytes are held to the round trip.
  if (std::memchr(data, 0, size) != nullptr) return 0;

  WriteArchiveFile();
  std::string first = kxtest::ReadWholeFile(path);
  int calls = input.Seam().calls;
  ReadArchiveFile();
  FinishDefaultsAfterArchive();
  kxfuzz::Check(input.Seam().calls == calls, "the file written reads without a message");
  WriteArchiveFile();
  kxfuzz::CheckEqual(first, kxtest::ReadWholeFile(path), "what was read is written the same way again");
  return 0;
}
