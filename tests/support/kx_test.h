// Base fixture of the tests: every global record starts from zero and the
// scripted seam answers the user's side.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/support/scripted_seam.h"

namespace kxtest {

// Puts every global record of the program back to its state at load:
// both structure records, the atom arrays, ModelState, ProgramState and the
// working records of the engine.
void ResetAllGlobals();

// Path of a file under tests/fixtures.
std::string Fixture(const std::string& name);

// A fresh temporary folder for one test, removed at its end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  // Writes `content` to the named file and returns its path.
  std::string Write(const std::string& name, const std::string& content) const;

 private:
  std::string path_;
};

std::string ReadWholeFile(const std::string& path);

class KxTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  ScriptedSeam seam;
};

}  // namespace kxtest
