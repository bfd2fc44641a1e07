// What every fuzz target does with one input.
//
//   extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
//     kxfuzz::Input input(data, size);
//     ReadSomething(input.File("input.txt"));
//     return 0;
//   }
//
// The Input resets every global record of the program at its start and at
// its end and installs the fuzz seam in between, so no input sees what the
// one before it left.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/fuzz/support/fuzz_seam.h"

namespace kxfuzz {

class Input {
 public:
  Input(const uint8_t* data, size_t size);
  ~Input();
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // The bytes as they came (they may hold NULs; c_str() stops at the first).
  const std::string& Bytes() const { return bytes_; }
  // Writes the bytes to `name` in the private temporary folder, offers that
  // file to every open-file dialog, and returns its full path.
  std::string File(const std::string& name);
  FuzzSeam& Seam() { return seam_; }

 private:
  std::string bytes_;
  FuzzSeam seam_;
};

// A folder of this process only, emptied for every input, removed at exit.
const std::string& TempFolder();

// A property the code must keep: when it fails, prints `what` and aborts, so
// that the fuzzer records the input as a crash.
void Check(bool ok, const char* what);
// The same for two texts that must be equal; prints both when they differ.
void CheckEqual(const std::string& a, const std::string& b, const char* what);

}  // namespace kxfuzz
