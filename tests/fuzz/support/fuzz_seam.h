// A seam for the fuzz targets: it answers everything and fails on nothing.
// Questions get their choices in turn, starting from a choice that the input
// picks, so that a fuzzed file reaches the Cancel and No branches as well;
// an open-file dialog is given the fuzzed file, a save dialog a file in the
// private temporary folder; modal dialogs are not run and give `dialogResult`.
// With KX_FUZZ_VERBOSE set in the environment it prints every message, for
// looking into an input that failed.
#pragma once

#include <cstdint>
#include <string>

#include "app/base/user_seam.h"

namespace kxfuzz {

class FuzzSeam : public kx::UserSeam {
 public:
  // Starts a new input: the answers begin at `seed`, open dialogs get
  // `openPath` (none when empty), save dialogs a name in `saveFolder`.
  void Reset(uint32_t seed, const std::string& openPath, const std::string& saveFolder);

  int dialogResult = 0;
  int calls = 0;  // messages, questions, beeps, file dialogs, help pages, dialogs
  int busy = 0;   // busy cursors on less those off (never below 0)

  kx::Answer ShowMessage(const kx::MessageRequest& request) override;
  void Beep() override;
  void SetBusyCursor(bool busy) override;
  kx::FileAnswer ChooseFile(const kx::FileRequest& request) override;
  bool ShowHelpPage(const std::string& page) override;
  int RunModalDialog(const std::string& name, const std::function<int()>& run) override;

 private:
  uint32_t seed_ = 0;
  std::string openPath_;
  std::string saveFolder_;
  int saves_ = 0;
};

}  // namespace kxfuzz
