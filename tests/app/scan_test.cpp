#include "app/base/scan.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/base/line_reader.h"
#include "tests/support/kx_test.h"

namespace {

using kxtest::KxTest;

class ScanTest : public KxTest {
 protected:
  // An open temporary file holding `content`, closed with the test.
  std::FILE* FileWith(const std::string& content) {
    file_ = std::tmpfile();
    EXPECT_NE(nullptr, file_);
    if (file_) {
      std::fwrite(content.data(), 1, content.size(), file_);
      std::rewind(file_);
    }
    return file_;
  }
  void ClearFile() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
  }
  void TearDown() override {
    ClearFile();
    KxTest::TearDown();
  }

 private:
  std::FILE* file_ = nullptr;
};

TEST_F(ScanTest, ScanStringCountsTheValuesConvertedAndStopsAtTheFirstFailure) {
  int i = -1;
  double d = -1;
  char word[8] = "";
  EXPECT_EQ(3, ScanString("12 3.5 abc", "%d %f %s", &i, &d, word));
  EXPECT_EQ(12, i);
  EXPECT_DOUBLE_EQ(3.5, d);
  EXPECT_STREQ("abc", word);

  d = -1;
  EXPECT_EQ(1, ScanString("12 x", "%d %f", &i, &d));
  EXPECT_DOUBLE_EQ(-1, d);
  EXPECT_EQ(0, ScanString("", "%d", &i));
  EXPECT_EQ(0, ScanString("   \t ", "%d", &i));
  EXPECT_EQ(0, ScanString("x 1", "%d %d", &i, &i));

  // "%lf", "%e" and "%g" read doubles as "%f" does; "%ld" and "%i" read ints.
  double e = 0, g = 0;
  EXPECT_EQ(3, ScanString("+1.5e2 -2.25 7", "%lf %e %g", &d, &e, &g));
  EXPECT_DOUBLE_EQ(150, d);
  EXPECT_DOUBLE_EQ(-2.25, e);
  EXPECT_DOUBLE_EQ(7, g);
  int j = 0;
  EXPECT_EQ(2, ScanString("-40 0x1f", "%ld %i", &i, &j));
  EXPECT_EQ(-40, i);
  EXPECT_EQ(31, j);

  // Arrays of numbers and fields of the records are targets as they stand.
  double reals[3] = {};
  char lines[2][8] = {};
  EXPECT_EQ(3, ScanString("0.25 -0.5 X,Y,Z", "%f %f %s", reals, reals + 1, lines[1]));
  EXPECT_DOUBLE_EQ(0.25, reals[0]);
  EXPECT_DOUBLE_EQ(-0.5, reals[1]);
  EXPECT_STREQ("X,Y,Z", lines[1]);
}

TEST_F(ScanTest, ScanStringCountItemStoresTheCharactersConsumed) {
  int value = 0, consumed = -1;
  EXPECT_EQ(1, ScanString("  42 rest", "%d %n", &value, &consumed));
  EXPECT_EQ(42, value);
  EXPECT_EQ(4, consumed);

  // At the start nothing is consumed; after a word, the word and its blanks.
  char word[8];
  int before = -1, after = -1;
  EXPECT_EQ(1, ScanString(" ab cd", "%n %s %n", &before, word, &after));
  EXPECT_EQ(0, before);
  EXPECT_EQ(3, after);
}

TEST_F(ScanTest, ScanStringLiteralsAfterAConversion) {
  int a = 0, b = 0;
  EXPECT_EQ(2, ScanString("1,2", "%d,%d", &a, &b));
  EXPECT_EQ(1, a);
  EXPECT_EQ(2, b);
  // A literal that does not match still counts the value before it.
  b = 0;
  EXPECT_EQ(1, ScanString("1;2", "%d,%d", &a, &b));
  EXPECT_EQ(0, b);
  // A suppressed item reads its value but takes no target and counts nothing.
  EXPECT_EQ(2, ScanString("1 2 3", "%d %*d %d", &a, &b));
  EXPECT_EQ(1, a);
  EXPECT_EQ(3, b);
}

TEST_F(ScanTest, ScanStringCharacterItemSkipsNoBlanks) {
  int n = 0;
  char letter[4] = "xyz";
  EXPECT_EQ(2, ScanString("5P", "%d %c", &n, letter));
  EXPECT_STREQ("P", letter);
  EXPECT_EQ(2, ScanString("5 P", "%d %c", &n, letter));
  EXPECT_STREQ(" ", letter);
}

TEST_F(ScanTest, ATextConversionReadsTheWholeWordAndCutsItToItsField) {
  struct {
    char label[4];
    char guard[4];
  } record = {"", "XYZ"};
  int n = 0;
  EXPECT_EQ(2, ScanString("ABCDEFGH 5", "%s %d", record.label, &n));
  EXPECT_STREQ("ABC", record.label);
  EXPECT_STREQ("XYZ", record.guard);
  EXPECT_EQ(5, n);  // the rest of the long word did not spill into the number

  // A pointer into a buffer takes its size with it.
  char line[16] = "0123456789";
  EXPECT_EQ(1, ScanString("abcdef", "%s", kx::Field(line + 2, 3)));
  EXPECT_STREQ("01ab", line);
  EXPECT_STREQ("56789", line + 5);

  // A std::string takes the word whole; an explicit width is honoured.
  std::string whole;
  char head[8], rest[8];
  EXPECT_EQ(3, ScanString("SFAC_LONG_NAME ABCDEF", "%s %3s%s", &whole, head, rest));
  EXPECT_EQ("SFAC_LONG_NAME", whole);
  EXPECT_STREQ("ABC", head);
  EXPECT_STREQ("DEF", rest);
}

TEST_F(ScanTest, TargetsThatDoNotSuitTheirItemsEndTheScan) {
  int i = 0;
  double d = 0;
  EXPECT_EQ(0, ScanString("1.5", "%d", &d));     // a double for an integer item
  EXPECT_EQ(0, ScanString("7", "%f", &i));       // an int for a real item
  EXPECT_EQ(1, ScanString("1 2", "%d %d", &i));  // more items than targets
  EXPECT_EQ(0, ScanString("#1", "#%d", &i));    // literal text before the first item
  EXPECT_EQ(0, ScanString(nullptr, "%d", &i));
  EXPECT_EQ(0, ScanString("1", nullptr, &i));
  EXPECT_EQ(1, ScanString("99999999999", "%d", &i));
  EXPECT_EQ(INT_MAX, i);
}

TEST_F(ScanTest, ScanFileCountsAndGivesMinusOneWhenTheFirstItemFails) {
  struct Case {
    const char* content;
    const char* format;
    int count;
    int a, b;
  } cases[] = {
      {"7\n8\n", " %d %d\n", 2, 7, 8},
      {"", " %d", -1, 0, 0},
      {"\n\n  \n", "%d %d", -1, 0, 0},
      {"abc", "%d", -1, 0, 0},
      {"5 abc", "%d %d", 1, 5, 0},
      {"5", "%d %d", 1, 5, 0},
      {"1,2", "%d,%d", 2, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("content \"") + c.content + "\" format \"" + c.format + "\"");
    int a = 0, b = 0;
    EXPECT_EQ(c.count, ScanFile(FileWith(c.content), c.format, &a, &b));
    EXPECT_EQ(c.a, a);
    EXPECT_EQ(c.b, b);
    ClearFile();
  }
}

TEST_F(ScanTest, ScanFileBlankTailSwallowsTheLineEndSoTheNextLineReadsWhole) {
  std::FILE* file = FileWith("1 2.5\nrest of line\n");
  int a = 0;
  double d = 0;
  EXPECT_EQ(2, ScanFile(file, "%d %f ", &a, &d));
  EXPECT_DOUBLE_EQ(2.5, d);
  char line[32];
  ASSERT_NE(nullptr, ReadTextLine(line, sizeof line, file));
  EXPECT_STREQ("rest of line\n", line);
}

TEST_F(ScanTest, ScanFileValuesMaySpreadOverLines) {
  std::FILE* file = FileWith("  3\n\n 4.25\r\n  NAME  9\n");
  int a = 0, b = 0, consumed = 0;
  double d = 0;
  char name[8];
  EXPECT_EQ(4, ScanFile(file, "%d %f %s %d%n", &a, &d, name, &b, &consumed));
  EXPECT_EQ(3, a);
  EXPECT_DOUBLE_EQ(4.25, d);
  EXPECT_STREQ("NAME", name);
  EXPECT_EQ(9, b);
  EXPECT_EQ(21, consumed);
}

TEST_F(ScanTest, ScanFileCutsALongWordToItsFieldAndReadsOn) {
  struct {
    char word[5];
    char guard[4];
  } record = {"", "XYZ"};
  int n = 0;
  EXPECT_EQ(2, ScanFile(FileWith("VERYLONGWORD 3"), "%s %d", record.word, &n));
  EXPECT_STREQ("VERY", record.word);
  EXPECT_STREQ("XYZ", record.guard);
  EXPECT_EQ(3, n);
}

}  // namespace
