// The keyword atom-list reader on a file of any bytes, over the structure
// the user had, every question answered in turn (see support/fuzz_import.h).
// Every file that can be read gives a structure, with or without atoms.
// What was read is then exported and read back: once read back, a written
// file writes again to the same text (as long as its lines fit the
// reader's 127 characters).
// fuzz-seeds: keyword_list
// fuzz-dict: keyword_list.dict
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>

#include "formats/keyword_list_reader.h"
#include "formats/keyword_list_writer.h"
#include "tests/fuzz/support/fuzz_import.h"
#include "tests/fuzz/support/fuzz_input.h"

namespace {

std::string Written() {
  std::string text;
  if (std::FILE* out = std::tmpfile()) {
    WriteKeywordListStream(out);
    std::rewind(out);
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, out)) > 0) text.append(buffer, n);
    std::fclose(out);
  }
  return text;
}

bool LinesFit(const std::string& text) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line))
    if (line.size() > 127) return false;
  return true;
}

std::string WriteFile(const std::string& name, const std::string& text) {
  const std::string path = kxfuzz::TempFolder() + "/" + name;
  if (std::FILE* f = std::fopen(path.c_str(), "w")) {
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kxfuzz::Input input(data, size);
  if (kxfuzz::ImportInput(input, ImportKeywordListFile, "input.inp") != 1) return 0;
  const std::string first = Written();
  if (!LinesFit(first)) return 0;
  if (ImportKeywordListFile(WriteFile("first.inp", first).c_str()) != 1) return 0;
  const std::string second = Written();
  if (!LinesFit(second)) return 0;
  kxfuzz::Check(ImportKeywordListFile(WriteFile("second.inp", second).c_str()) == 1,
                "a written file reads back");
  kxfuzz::CheckEqual(second, Written(), "a file read back writes the same text");
  return 0;
}
