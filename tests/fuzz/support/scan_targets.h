// A row of targets of every kind for the scanners under a fuzzed format:
// ints, doubles, strings, and text fields on the heap of exactly their size
// (1 to 8 bytes) so that a write past a field is caught.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/base/scan.h"

namespace kxfuzz {

class ScanTargets {
 public:
  ScanTargets();
  const kx::ScanTarget* List() const { return list_.data(); }
  std::size_t Count() const { return list_.size(); }
  // Checks that every text field still holds its terminator where the
  // scanners promise one (a word always; characters only when there is room,
  // so those fields are not checked).
  void CheckWordFields() const;

 private:
  int ints_[4] = {};
  double doubles_[4] = {};
  std::string strings_[2];
  std::vector<std::unique_ptr<char[]>> fields_;
  std::vector<std::size_t> sizes_;
  std::vector<kx::ScanTarget> list_;
};

}  // namespace kxfuzz
