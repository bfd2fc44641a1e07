/*
 * Checks the text helpers: case-blind comparison, blank removal, extension replacement, paths in
 * the program folder, date and time texts, and copying to and from fixed character fields. Most
 * tests run a table of inputs through one helper and compare the exact text that comes back. Where
 * a helper works on a fixed field, a guard array sits directly behind it, so that a write or read
 * past the end shows up. The only shared state used here is the program folder in ProgramState.
 */
#include "app/base/text_utils.h"

#include <cstring>
#include <regex>
#include <string>

#include "app/base/program_state.h"
#include "tests/support/kx_test.h"

namespace {

using kxtest::KxTest;

class TextUtilsTest : public KxTest {};

// Reduces a comparison result to -1, 0 or 1, because only its sign is checked, not its size.
int Sign(int v) { return (v > 0) - (v < 0); }

TEST_F(TextUtilsTest, CaseBlindComparisonsKeepTheSignConvention) {
  EXPECT_EQ(0, CompareNoCase("Quartz", "QUARTZ"));
  EXPECT_EQ(0, CompareNoCaseN("SFACX", "sfac", 4));
  EXPECT_NE(0, CompareNoCaseN("SFACX", "sfac", 5));
  EXPECT_EQ(-1, Sign(CompareNoCase("abc", "ABD")));
  EXPECT_EQ(1, Sign(CompareNoCase("abcd", "ABC")));
  EXPECT_EQ(-1, Sign(CompareNoCase("", "a")));
  // A null text compares equal to an empty one.
  EXPECT_EQ(0, CompareNoCase(nullptr, ""));
  EXPECT_EQ(0, CompareNoCaseN("cell", "CELLS", 4));
  EXPECT_EQ(0, CompareNoCaseN("ab", "AB", 10));  // stops at the terminators

  // Long texts compare in full, not just their first 255 characters.
  std::string a(300, 'x'), b(300, 'X');
  // The only difference is at the last index, 299. A comparison that stopped after 255 characters
  // would return 0 instead of a negative value.
  b[299] = 'Y';
  EXPECT_EQ(-1, Sign(CompareNoCase(a.c_str(), b.c_str())));
}

TEST_F(TextUtilsTest, SqueezeBlanksRemovesLeadingTrailingOrAllBlanks) {
  struct Case {
    const char* text;
    // A length of 0 means the text runs to its terminator.
    int leading, trailing, all, length;
    const char* result;
  } cases[] = {
      {"  a b  ", 1, 1, 0, 0, "a b"},
      {"  a b  ", 0, 0, 1, 0, "ab"},
      {"  a b  ", 1, 0, 0, 0, "a b  "},
      {"  a b  ", 0, 1, 0, 0, "  a b"},
      {"\t a\tb \n", 1, 1, 0, 0, "a\tb"},
      {"   ", 1, 1, 0, 0, ""},
      {"", 1, 1, 1, 0, ""},
      {"abc", 1, 1, 1, 0, "abc"},
      {" x y z ", 0, 0, 1, 4, "xy"},  // only the first four characters count
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    // The helper edits in place, so each case needs a writable copy of its literal.
    char text[32];
    std::strcpy(text, c.text);
    SqueezeBlanks(text, c.leading, c.trailing, c.all, c.length);
    EXPECT_STREQ(c.result, text);
  }
}

TEST_F(TextUtilsTest, SqueezeBlanksWritesOnlyWithinItsLength) {
  // A full field without a terminator of its own.
  struct {
    char label[4];
    char guard[4];
  } record = {{' ', 'a', 'b', 'c'}, "XYZ"};
  // The four characters fill the field. Dropping the leading blank leaves three, which makes room
  // for the terminator inside the field.
  SqueezeBlanks(record.label, 1, 1, 0, 4);
  EXPECT_STREQ("abc", record.label);
  EXPECT_STREQ("XYZ", record.guard);

  // Nothing to remove: the field is left as it was, the guard untouched.
  struct {
    char label[4];
    char guard[4];
  } full = {{'a', 'b', 'c', ' '}, "XYZ"};
  SqueezeBlanks(full.label, 0, 1, 0, 4);
  EXPECT_EQ(0, std::memcmp(full.label, "abc ", 4));
  EXPECT_STREQ("XYZ", full.guard);
}

// A point counts only if no slash, backslash or colon follows it. In "C:\data\x.y\file" the last
// point belongs to a folder, so the new extension is appended. Blanks around the path are removed
// first.
TEST_F(TextUtilsTest, ReplaceExtensionReplacesOnlyTheLastComponentsExtension) {
  struct Case {
    const char* path;
    const char* result;
  } cases[] = {
      {"C:\\data\\x.y\\file", "C:\\data\\x.y\\file.kxo"},
      {"/data/my.dir/quartz", "/data/my.dir/quartz.kxo"},
      {"/data/my.dir/quartz.cif", "/data/my.dir/quartz.kxo"},
      {"quartz.cif", "quartz.kxo"},
      {"quartz", "quartz.kxo"},
      {"quartz.", "quartz.kxo"},
      {"a.tar.gz", "a.tar.kxo"},
      {"disk:folder.x:file", "disk:folder.x:file.kxo"},
      {".hidden", ".hidden.kxo"},  // the first character is not looked at
      {"  quartz.cif  ", "quartz.kxo"},
      {"   ", ".kxo"},
      {"", ".kxo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string path = c.path;
    EXPECT_EQ(c.result, ReplaceExtension(path, ".kxo"));
    // The argument itself must stay unchanged, even when the result is trimmed.
    EXPECT_EQ(c.path, path);
  }
}

TEST_F(TextUtilsTest, ProgramFilePathJoinsTheProgramFolderAndTheName) {
  // The folder is stored without a closing slash; the helper adds it.
  std::strcpy(ProgramState.ProgramFolder, "/opt/kelvrix");
  EXPECT_EQ("/opt/kelvrix/RAVEZO", ProgramFilePath("RAVEZO"));
}

TEST_F(TextUtilsTest, DateAndTimeTextsAreBlankPadded) {
  std::tm t{};
  t.tm_hour = 9;
  t.tm_min = 5;
  t.tm_sec = 3;
  t.tm_mon = 0;
  t.tm_mday = 7;
  // tm_year counts from 1900 and tm_mon from 0, so 126 prints as 26 and month 0 as 1.
  t.tm_year = 2026 - 1900;
  std::string time, date;
  kx::FormatDateTimeOf(t, time, date);
  EXPECT_EQ(" 9: 5: 3", time);
  EXPECT_EQ(" 1/ 7/26", date);

  t = std::tm{};
  t.tm_hour = 23;
  t.tm_min = 59;
  t.tm_sec = 58;
  t.tm_mon = 11;
  t.tm_mday = 31;
  t.tm_year = 2000 - 1900;
  kx::FormatDateTimeOf(t, time, date);
  EXPECT_EQ("23:59:58", time);
  // The year keeps two digits, so 2000 becomes 0, padded with a blank and not a zero.
  EXPECT_EQ("12/31/ 0", date);

  // This call uses the current time, so only the shape can be checked. The seconds pattern admits
  // 60, which std::tm allows for a leap second.
  FormatDateTime(time, date);
  EXPECT_TRUE(std::regex_match(time, std::regex("[ 12][0-9]:[ 1-5][0-9]:[ 1-6][0-9]"))) << time;
  EXPECT_TRUE(std::regex_match(date, std::regex("[ 1][0-9]/[ 1-3][0-9]/[ 1-9][0-9]"))) << date;
}

TEST_F(TextUtilsTest, CopyToFieldCutsToTheField) {
  struct {
    char field[4];
    char guard[4];
  } record = {"", "XYZ"};
  kx::CopyToField(record.field, "abcdef");
  EXPECT_STREQ("abc", record.field);
  EXPECT_STREQ("XYZ", record.guard);
  kx::CopyToField(record.field, "");
  EXPECT_STREQ("", record.field);
}

TEST_F(TextUtilsTest, FieldTextStopsAtTheTerminatorOrTheFieldsEnd) {
  struct {
    char field[4];
    char guard[4];
  } record = {{'a', 'b', 'c', 'd'}, "XYZ"};
  // No terminator lies within the field, so the array's size has to end the text before the guard.
  EXPECT_EQ("abcd", FieldText(record.field));
  record.field[2] = '\0';
  EXPECT_EQ("ab", FieldText(record.field));
  // An explicit length stops the text earlier than the terminator at index 2.
  EXPECT_EQ("a", FieldText(record.field, 1));
  EXPECT_EQ("", FieldText(nullptr, 4));
}

}  // namespace
