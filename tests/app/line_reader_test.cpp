/*
 * Writes small temporary files and checks the lines that ReadTextLine gives back, with every kind
 * of line end, with lines too long for the buffer and with unusable arguments. Most cases go
 * through AllLines, which calls the reader until it returns null and collects the pieces. The
 * position in the file carries over between calls, so a cut line goes on in the next one.
 */
#include "app/base/line_reader.h"

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/kx_test.h"

namespace {

using kxtest::KxTest;

// Every line ReadTextLine gives for `content`, read with a buffer of exactly
// `size` bytes on the heap, so that a write past it is caught.
std::vector<std::string> AllLines(const std::string& content, int size) {
  // tmpfile opens in binary mode, so the CRs and LFs reach the reader as written.
  std::FILE* file = std::tmpfile();
  EXPECT_NE(nullptr, file);
  // ASSERT_NE cannot be used in a function that returns a value, hence the check and the early
  // return.
  if (!file) return {};
  std::fwrite(content.data(), 1, content.size(), file);
  std::rewind(file);
  std::vector<std::string> lines;
  std::vector<char> buffer(static_cast<std::size_t>(size));
  while (char* line = ReadTextLine(buffer.data(), size, file)) {
    EXPECT_EQ(buffer.data(), line);
    lines.emplace_back(line);
    if (lines.size() > 100) break;  // a reader that never ends
  }
  std::fclose(file);
  return lines;
}

class ReadTextLineTest : public KxTest {};

// Two different end characters in a row are one line end, two equal ones are two. In "a\r\n\rb"
// the CRLF closes a and the CR left over gives an empty line. A last line without an end still
// gets its "\n".
TEST_F(ReadTextLineTest, EveryLineEndConventionEndsOneLine) {
  struct Case {
    const char* name;
    std::string content;
    std::vector<std::string> lines;
  } cases[] = {
      {"CR", "a\rb\r", {"a\n", "b\n"}},
      {"LF", "a\nb\n", {"a\n", "b\n"}},
      {"CRLF", "a\r\nb\r\n", {"a\n", "b\n"}},
      {"LFCR", "a\n\rb\n\r", {"a\n", "b\n"}},
      {"mixed, last line without end", "a\r\nb\n\rc\rd", {"a\n", "b\n", "c\n", "d\n"}},
      {"empty lines between LFs", "a\n\nb", {"a\n", "\n", "b\n"}},
      {"empty lines between CRs", "a\r\rb", {"a\n", "\n", "b\n"}},
      {"LFCR then LF is one line end and one empty line", "a\n\r\nb", {"a\n", "\n", "b\n"}},
      {"CRLF then CR", "a\r\n\rb", {"a\n", "\n", "b\n"}},
      {"empty file", "", {}},
      {"only a line end", "\r\n", {"\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.lines, AllLines(c.content, 80));
  }
}

// Eight bytes hold seven characters and the terminator. "abcdef" leaves room for its "\n";
// "abcdefg" does not and comes back without one, but its line end is consumed, so no empty piece
// follows.
TEST_F(ReadTextLineTest, ALongLineIsCutAndTheNextCallResumesAtTheCut) {
  struct Case {
    const char* name;
    std::string content;
    std::vector<std::string> lines;
  } cases[] = {
      {"line of size - 2 fits whole", "abcdef\nZ", {"abcdef\n", "Z\n"}},
      {"line of size - 1 keeps every character, its end is consumed", "abcdefg\r\nZ",
       {"abcdefg", "Z\n"}},
      {"longer line resumes with the character at the cut", "abcdefghijkl\nZ",
       {"abcdefg", "hijkl\n", "Z\n"}},
      {"two full pieces", "abcdefghijklmn\r\nZ", {"abcdefg", "hijklmn", "Z\n"}},
      {"cut line at the end of the file", "abcdefghij", {"abcdefg", "hij\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.lines, AllLines(c.content, 8));
  }
}

TEST_F(ReadTextLineTest, TheBufferIsClearedBeforeEachLine) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(nullptr, file);
  std::fputs("long line\nx\n", file);
  std::rewind(file);
  char buffer[16];
  ASSERT_NE(nullptr, ReadTextLine(buffer, sizeof buffer, file));
  ASSERT_NE(nullptr, ReadTextLine(buffer, sizeof buffer, file));
  // "x\n" takes places 0 and 1; from 2 on the first line had left "ng line\n", which must be gone.
  for (std::size_t i = 2; i < sizeof buffer; ++i) EXPECT_EQ('\0', buffer[i]) << i;
  EXPECT_EQ(nullptr, ReadTextLine(buffer, sizeof buffer, file));
  std::fclose(file);
}

TEST_F(ReadTextLineTest, UnusableArgumentsGiveNoLine) {
  char buffer[4];
  EXPECT_EQ(nullptr, ReadTextLine(buffer, sizeof buffer, nullptr));
  std::FILE* file = std::tmpfile();
  ASSERT_NE(nullptr, file);
  // The file has a line to give, so a null below comes from the arguments and not from the end of
  // the file.
  std::fputs("abc\n", file);
  std::rewind(file);
  EXPECT_EQ(nullptr, ReadTextLine(buffer, 1, file));  // no room for a character
  EXPECT_EQ(nullptr, ReadTextLine(nullptr, 4, file));
  std::fclose(file);
}

}  // namespace
