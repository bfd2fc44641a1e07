// Running an import reader on the fuzzed file as a user runs it on a file
// picked from anywhere: over a structure the user already has, with every
// question answered. The reader must end the import cleanly either way:
//  - when it fails (0), it has said so through the seam and the user's
//    structure, settings and atoms are byte for byte as they were;
//  - when it imports (1) and its format needs atoms (`needsAtoms`), the
//    structure has atoms (some readers build a cell and symmetry alone);
//  - the import file is closed and the busy cursor is off again.
#pragma once

#include <cstdint>
#include <string>

#include "tests/fuzz/support/fuzz_input.h"

namespace kxfuzz {

using ImportReader = int32_t (*)(const char* fileName);

// Sets up the program as start-up leaves it, gives the user a small
// structure (read by the free-form reader), writes the input to `fileName`
// in the private folder and runs `reader` on it. Returns the reader's result.
int32_t ImportInput(Input& input, ImportReader reader, const std::string& fileName,
                    bool needsAtoms = false);

}  // namespace kxfuzz
