/*
 * Writes the model to a file, reads it back and writes it again, comparing the texts so that a
 * reader and writer that disagree abort the run.
 */
#include "tests/fuzz/support/data_file_round_trip.h"

#include <cstdio>

#include "formats/data_file.h"
#include "tests/fuzz/support/fuzz_input.h"
#include "tests/support/kx_test.h"

namespace kxfuzz {
namespace {

std::string Written(const std::string& path) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  Check(out != nullptr, "the data file can be made");
  Check(WriteDataFileTo(out), "the data file is written");
  // The file is closed before it is read back, or buffered text could be missing from the result.
  std::fclose(out);
  return kxtest::ReadWholeFile(path);
}

}  // namespace

void CheckDataFileRoundTrip(const std::string& path, const std::function<void()>& afterRead) {
  std::string written = Written(path);
  for (int round = 1; round <= 2; ++round) {
    Check(rdfile(path.c_str()) == 1, "the file written reads back");
    afterRead();
    const std::string again = Written(path);
    if (round == 2) CheckEqual(written, again, "what was read is written the same way again");
    // Round 1 leaves the second writing here, and round 2 compares the third with it.
    written = again;
  }
}

}  // namespace kxfuzz
