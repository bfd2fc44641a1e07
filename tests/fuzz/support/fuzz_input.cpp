/*
 * Gives each fuzz input a fresh start: global records reset, a private folder emptied and a seam
 * installed that answers the program's questions. The Input constructor sets this up and its
 * destructor takes the seam out again, while File puts the bytes on disk and makes that path the
 * answer to open-file dialogs. The folder is made once, on the first TempFolder call, and serves
 * the later inputs too.
 */
#include "tests/fuzz/support/fuzz_input.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/base/user_seam.h"
#include "tests/support/kx_test.h"

namespace kxfuzz {
namespace {

namespace fs = std::filesystem;

std::string& FolderPath() {
  static std::string path;
  return path;
}

void RemoveFolder() {
  std::error_code ec;
  if (!FolderPath().empty()) fs::remove_all(FolderPath(), ec);
}

void EmptyFolder() {
  if (FolderPath().empty()) return;
  std::error_code ec;
  for (fs::directory_iterator it(FolderPath(), ec), end; !ec && it != end; it.increment(ec))
    fs::remove_all(it->path(), ec);
}

// FNV-1a: the input picks where the answers to questions start.
uint32_t Hash(const std::string& bytes) {
  uint32_t h = 2166136261u;
  for (unsigned char c : bytes) h = (h ^ c) * 16777619u;
  return h;
}

}  // namespace

const std::string& TempFolder() {
  std::string& path = FolderPath();
  if (path.empty()) {
    std::string pattern = (fs::temp_directory_path() / "kxfuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      std::perror("kxfuzz: cannot make a temporary folder");
      std::abort();
    }
    path = pattern;
    // Registered after the static string was constructed, so at exit the handler runs before that
    // string is destroyed.
    std::atexit(RemoveFolder);
  }
  return path;
}

Input::Input(const uint8_t* data, size_t size)
    : bytes_(reinterpret_cast<const char*>(data), size) {
  kxtest::ResetAllGlobals();
  EmptyFolder();
  // FolderPath is still empty if nothing has called TempFolder yet, and then the seam has no
  // folder for saves until File resets it.
  seam_.Reset(Hash(bytes_), "", FolderPath());
  kx::SetUserSeam(&seam_);
}

Input::~Input() {
  kx::SetUserSeam(nullptr);
  kxtest::ResetAllGlobals();
}

std::string Input::File(const std::string& name) {
  std::string path = TempFolder() + "/" + name;
  {
    // The inner block closes the stream, so the bytes are written out before the path is handed
    // on.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes_.data(), static_cast<std::streamsize>(bytes_.size()));
    if (!out) {
      std::fprintf(stderr, "kxfuzz: cannot write %s\n", path.c_str());
      std::abort();
    }
  }
  seam_.Reset(Hash(bytes_), path, TempFolder());
  return path;
}

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "kxfuzz: broken: %s\n", what);
  std::abort();
}

void CheckEqual(const std::string& a, const std::string& b, const char* what) {
  if (a == b) return;
  std::fprintf(stderr, "kxfuzz: first text:\n%s\nkxfuzz: second text:\n%s\n", a.c_str(), b.c_str());
  Check(false, what);
}

}  // namespace kxfuzz
