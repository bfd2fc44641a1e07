// The tests of real files against what outside tools read from them: a
// fixture of expected values (made once by a committed script) holds lines
// of a key word and its values, a "file NAME" line starting each file's.
#pragma once

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/factory_defaults.h"
#include "formats/import_framework.h"
#include "tests/support/kx_test.h"

namespace kxtest {

// The files of the fixture at `path`, each a `File` (with a member `name`)
// filled by `value` from the words after each key of its lines.
template <class File>
std::vector<File> ReadExpectedFiles(
    const std::string& path, const std::function<void(const std::string& key, std::istream& words, File& file)>& value) {
  std::ifstream in(path);
  std::vector<File> files;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string key;
    words >> key;
    if (key == "file") {
      files.emplace_back();
      words >> files.back().name;
    } else if (!files.empty()) {
      value(key, words, files.back());
    }
  }
  return files;
}

// The import formats and factory defaults set, and the expected files of
// `Read` at hand, found by name.
template <class File>
class ExpectedFilesTest : public KxTest {
 protected:
  void SetUp() override {
    KxTest::SetUp();
    InitImportFormats();
    SetFactoryDefaults();
    expected = Read();
  }
  virtual std::vector<File> Read() const = 0;
  const File* Find(const std::string& name) const {
    for (const File& f : expected)
      if (f.name == name) return &f;
    return nullptr;
  }
  std::vector<File> expected;
};

}  // namespace kxtest
