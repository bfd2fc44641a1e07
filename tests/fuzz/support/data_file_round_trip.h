#pragma once

#include <functional>
#include <string>

namespace kxfuzz {

// Writes the model to the data file `path`, then twice reads it back and
// writes it again; every read must succeed, and the second and third
// writings must be the same. `afterRead` runs after each read. The file
// holds numbers to six decimals and the crystal system is derived again from
// the cell after a read, so a cell on the edge of a right angle or of equal
// angles can give another system once: the round trip is held from the
// second writing on.
void CheckDataFileRoundTrip(const std::string& path, const std::function<void()>& afterRead);

}  // namespace kxfuzz
