// Counting the lines ahead in a file, as the readers do to reserve room.
#include <cstdio>
#include <string>

#include "formats/text_lines.h"
#include "tests/support/kx_test.h"

namespace {

TEST(LinesAheadTest, CountsFromThePlaceToTheEndAndKeepsThePlace) {
  kxtest::TempDir dir;
  struct Case {
    std::string text;
    long from;
    int32_t lines;
  } cases[] = {
      {"", 0, 0},
      {"one", 0, 1},
      {"a\nb\n", 0, 2},
      {"a\r\nb\n\rc\rd", 0, 4},
      {"a\n\nb\n", 0, 3},
      {"head\nx\ny", 5, 2},
      {std::string(200000, '\n'), 0, 100},  // held at the limit
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    std::FILE* f = std::fopen(dir.Write("lines.txt", c.text).c_str(), "r");
    ASSERT_NE(nullptr, f);
    ASSERT_EQ(0, std::fseek(f, c.from, SEEK_SET));
    EXPECT_EQ(c.lines, LinesAhead(f, 100));
    EXPECT_EQ(c.from, std::ftell(f));
    std::fclose(f);
  }
  EXPECT_EQ(0, LinesAhead(nullptr, 100));
}

}  // namespace
