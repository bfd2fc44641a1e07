/*
 * Gives each test a clean set of globals and a scripted user seam, and supplies the temporary
 * folders and file helpers that tests work with.
 */
#include "tests/support/kx_test.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/base/global_resets.h"
#include "app/base/user_seam.h"

namespace kxtest {

void ResetAllGlobals() { kx::ResetRegisteredGlobals(); }

std::string Fixture(const std::string& name) { return std::string(KX_FIXTURES) + "/" + name; }

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "kxtest-XXXXXX").string();
  // mkdtemp replaces the X's in place, so it needs the string's own writable buffer.
  char* made = mkdtemp(tmpl.data());
  path_ = made ? made : tmpl;
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code form keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(path_, ec);
}

std::string TempDir::Write(const std::string& name, const std::string& content) const {
  std::string p = File(name);
  // The temporary stream closes at the end of this statement, so the content is written before the
  // path is returned.
  std::ofstream(p, std::ios::binary) << content;
  return p;
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void KxTest::SetUp() {
  ResetAllGlobals();
  kx::SetUserSeam(&seam);
}

void KxTest::TearDown() {
  seam.VerifyDone();
  kx::SetUserSeam(nullptr);
  ResetAllGlobals();
}

}  // namespace kxtest
