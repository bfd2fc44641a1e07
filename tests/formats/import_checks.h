// Helpers of the reader tests: the model as bytes (a failed import must
// leave it exactly as it was), a seam that answers every message with one
// answer (for files whose messages are not known beforehand), and the small
// structure a user has before an import.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tests/support/answering_seam.h"
#include "tests/support/kx_test.h"

namespace import_checks {

// The model's bytes as kxtest::TakeModelBytes takes them, without the
// addresses of the arrays: an import that fails puts the user's atoms back
// into an array allocated afresh when the reader had grown it.
struct ModelBytes {
  std::vector<unsigned char> bytes;
  static ModelBytes Take();
  bool operator==(const ModelBytes& o) const { return bytes == o.bytes; }
};

using kxtest::AnsweringSeam;

// Imports a free-form structure of one atom (K1 in P m m m), as a user has
// it before the import under test.
void MakeUsersStructure(const kxtest::TempDir& dir);

// Every cut of `content` (each `step` bytes) and `randomFiles` files of
// random bytes, read by `reader` as `name` in `dir` under a seam answering
// Yes/OK: an import that fails leaves the user's structure byte for byte,
// one that succeeds has atoms (when `needsAtoms`); the file is closed and
// the busy cursor off.
void ExpectCutAndRandomFilesEndCleanly(const kxtest::TempDir& dir, const std::string& name,
                                       const std::string& content, std::size_t step,
                                       int randomFiles, int32_t (*reader)(const char*),
                                       bool needsAtoms);

}  // namespace import_checks
