// HALL.DAT as the space-group dialog reads it, from a file of any bytes:
// every line is cut to 62 characters, each field lies within its columns
// without outer blanks, and the preselected line is one of the lines.
// fuzz-seeds: ../../data/HALL.DAT
// fuzz-seeds: ../../data/HALL.DAT lines
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "mainwin/hall_dat.h"
#include "tests/fuzz/support/fuzz_input.h"

namespace {

bool Trimmed(const std::string& field) {
  return field.empty() || (field.front() != ' ' && field.back() != ' ');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kxfuzz::Input input(data, size);
  std::vector<std::string> lines;
  kxfuzz::Check(ReadHallDatFile(input.File("HALL.DAT"), &lines), "the file opens");
  kxfuzz::Check(lines.size() <= size + 1, "no line is made up");
  for (const std::string& line : lines) {
    kxfuzz::Check(line.size() <= kHallDatLineLength, "a line holds at most 62 characters");
    const HallDatFields f = SplitHallDatLine(line);
    kxfuzz::Check(f.Number.size() <= 8 && f.HMSymbol.size() <= 13 && f.HallSymbol.size() <= 18,
                  "each field lies within its columns");
    kxfuzz::Check(Trimmed(f.Number) && Trimmed(f.HMSymbol) && Trimmed(f.HallSymbol),
                  "the fields have no outer blanks");
  }
  // The number texts of the lines themselves, and the input as one.
  std::vector<std::string> numbers = {input.Bytes().substr(0, 40)};
  for (std::size_t i = 0; i < lines.size() && i < 4; ++i)
    numbers.push_back(SplitHallDatLine(lines[i]).Number);
  for (const std::string& number : numbers) {
    const int line = PreselectedHallDatLine(lines, number);
    kxfuzz::Check(line == 0 || (line > 0 && line < static_cast<int>(lines.size())),
                  "the preselected line is a line of the file");
  }
  return 0;
}
