#include "tests/fuzz/support/scan_targets.h"

#include <cstring>

#include "tests/fuzz/support/fuzz_input.h"

namespace kxfuzz {

ScanTargets::ScanTargets() {
  for (std::size_t size : {8, 1, 4, 2}) {
    fields_.emplace_back(new char[size]());
    sizes_.push_back(size);
  }
  // The kinds in turn, so that most formats find a target that suits.
  for (int i = 0; i < 4; ++i) {
    list_.emplace_back(&ints_[i]);
    list_.emplace_back(&doubles_[i]);
    list_.emplace_back(kx::Field(fields_[i].get(), sizes_[i]));
    if (i < 2) list_.emplace_back(&strings_[i]);
  }
}

void ScanTargets::CheckWordFields() const {
  for (std::size_t i = 0; i < fields_.size(); ++i)
    Check(std::memchr(fields_[i].get(), 0, sizes_[i]) != nullptr, "a text field keeps its terminator");
}

}  // namespace kxfuzz
