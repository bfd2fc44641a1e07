/*
 * Plays the user for a fuzz target, answering messages, file choices and modal dialogs at once
 * from a seed, two paths and a running counter. Reset sets the seed and paths and restarts the
 * save numbers. It leaves calls and busy as they are, so a caller has to compare them before and
 * after a step.
 */
#include "tests/fuzz/support/fuzz_seam.h"

#include <cstdio>
#include <cstdlib>

namespace kxfuzz {

void FuzzSeam::Reset(uint32_t seed, const std::string& openPath, const std::string& saveFolder) {
  seed_ = seed;
  openPath_ = openPath;
  saveFolder_ = saveFolder;
  saves_ = 0;
}

kx::Answer FuzzSeam::ShowMessage(const kx::MessageRequest& request) {
  static const bool verbose = std::getenv("KX_FUZZ_VERBOSE") != nullptr;
  if (verbose)
    std::fprintf(stderr, "kxfuzz: message \"%s\" caption \"%s\"\n", request.text.c_str(),
                 request.caption.c_str());
  // The counter is shared by all kinds of event, so a beep also moves the answers on. With seed 4
  // and calls 0 a YesNoCancel gets 4 % 3 = 1, No; the next gets 5 % 3 = 2, Cancel.
  uint32_t turn = seed_ + static_cast<uint32_t>(calls++);
  switch (request.style) {
    case kx::MessageStyle::Ok:
      return kx::Answer::Ok;
    case kx::MessageStyle::OkCancel:
      return turn % 2 == 0 ? kx::Answer::Ok : kx::Answer::Cancel;
    case kx::MessageStyle::YesNo:
      return turn % 2 == 0 ? kx::Answer::Yes : kx::Answer::No;
    case kx::MessageStyle::YesNoCancel: {
      static const kx::Answer answers[] = {kx::Answer::Yes, kx::Answer::No, kx::Answer::Cancel};
      return answers[turn % 3];
    }
  }
  return kx::Answer::Ok;
}

void FuzzSeam::Beep() { ++calls; }

void FuzzSeam::SetBusyCursor(bool on) {
  // As on screen: turning the cursor off when it is not busy does nothing.
  if (on)
    ++busy;
  else if (busy > 0)
    --busy;
  if (std::getenv("KX_FUZZ_VERBOSE")) std::fprintf(stderr, "kxfuzz: busy cursor %s\n", on ? "on" : "off");
}

kx::FileAnswer FuzzSeam::ChooseFile(const kx::FileRequest& request) {
  ++calls;
  kx::FileAnswer answer;
  answer.filterIndex = request.filterIndex;
  if (request.save) {
    if (saveFolder_.empty()) return answer;
    answer.chosen = true;
    // Numbered from 1 after each Reset, so two saves in a row get saved-1 and saved-2 and do not
    // overwrite each other.
    answer.path = saveFolder_ + "/saved-" + std::to_string(++saves_);
    return answer;
  }
  answer.chosen = !openPath_.empty();
  answer.path = openPath_;
  return answer;
}

bool FuzzSeam::ShowHelpPage(const std::string&) {
  ++calls;
  return true;
}

int FuzzSeam::RunModalDialog(const std::string&, const std::function<int()>&) {
  ++calls;
  return dialogResult;
}

}  // namespace kxfuzz
