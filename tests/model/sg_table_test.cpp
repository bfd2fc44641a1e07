// The generated table of settings: its shape and the counts of its labels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "model/sg_tables.h"
#include "tests/support/kx_test.h"

namespace {

// The search resumes behind each separator, so none is counted twice. "P_21/c = P_1_1_21/b =
// P_21/b" gives 2, a label with a single form 0.
int CountAlternativeSeparators(const char* label) {
  int count = 0;
  for (const char* p = std::strstr(label, " = "); p; p = std::strstr(p + 3, " = ")) ++count;
  return count;
}

TEST(SgTable, RowsCoverEveryNumberInOrder) {
  int expected = 1;
  for (int i = 0; i < kTabSgNameRows; ++i) {
    const TabSgNameRow& row = TabSgName[i];
    ASSERT_NE(row.HallSymbol, nullptr) << "row " << i;
    ASSERT_NE(row.Extension, nullptr) << "row " << i;
    ASSERT_NE(row.SgLabels, nullptr) << "row " << i;
    // A row may repeat the current number or go on to the next. Starting at 1 and ending at 230,
    // this proves that no number is missing or out of order.
    if (row.SgNumber != expected) {
      ASSERT_EQ(row.SgNumber, expected + 1) << "row " << i;
      expected = row.SgNumber;
    }
  }
  EXPECT_EQ(expected, 230);
  // The array has one more row than kTabSgNameRows, with zero and null fields, as an end mark for
  // loops that run without the count.
  EXPECT_EQ(TabSgName[kTabSgNameRows].HallSymbol, nullptr);
  EXPECT_EQ(TabSgName[kTabSgNameRows].SgNumber, 0);
  EXPECT_EQ(TabSgName[kTabSgNameRows].Extension, nullptr);
  EXPECT_EQ(TabSgName[kTabSgNameRows].SgLabels, nullptr);
}

TEST(SgTable, LabelAndHallSymbolForms) {
  int oneSeparator = 0, twoSeparators = 0;
  size_t longestLabel = 0, longestHall = 0;
  for (int i = 0; i < kTabSgNameRows; ++i) {
    const TabSgNameRow& row = TabSgName[i];
    int separators = CountAlternativeSeparators(row.SgLabels);
    if (separators == 1) ++oneSeparator;
    if (separators == 2) ++twoSeparators;
    EXPECT_LE(separators, 2) << row.SgLabels;
    longestLabel = std::max(longestLabel, std::strlen(row.SgLabels));
    longestHall = std::max(longestHall, std::strlen(row.HallSymbol));
    // The first character is a minus or a blank, and the lattice letter follows at once, so code
    // may rely on these two positions.
    EXPECT_TRUE(row.HallSymbol[0] == ' ' || row.HallSymbol[0] == '-') << row.HallSymbol;
    EXPECT_NE(row.HallSymbol[1], ' ') << row.HallSymbol;
  }
  // These exact counts and lengths make any change to the generated table visible. The lengths
  // leave out the terminating null, so a buffer for the longest label needs 29 characters.
  EXPECT_EQ(oneSeparator, 97);
  EXPECT_EQ(twoSeparators, 8);
  EXPECT_EQ(longestLabel, 28u);
  EXPECT_EQ(longestHall, 17u);
}

TEST(SgTable, SampleRowsAndSchoenflies) {
  // The row here is the index into the table from 0, while the settings fixture counts its rows
  // from 1.
  struct Case { int row; const char* hall; int number; const char* ext; const char* label; };
  const Case cases[] = {
      {0, " P 1", 1, "", "P_1"},
      {1, "-P 1", 2, "", "P_-1"},
      {2, " P 2y", 3, "b", "P_2 = P_1_2_1"},
      {80, "-P 2ybc", 14, "b1", "P_21/c = P_1_21/c_1"},
      {85, "-P 2bc", 14, "c3", "P_21/c = P_1_1_21/b = P_21/b"},
      {303, "-C 2bc 2", 64, "", "C_m_c_a"},
      {471, " P 61 2 (0 0 -1)", 178, "", "P_61_2_2"},
      {529, "-I 4bd 2c 3", 230, "", "I_a_-3_d"},
  };
  for (const Case& c : cases) {
    const TabSgNameRow& row = TabSgName[c.row];
    EXPECT_STREQ(row.HallSymbol, c.hall);
    EXPECT_EQ(row.SgNumber, c.number);
    EXPECT_STREQ(row.Extension, c.ext);
    EXPECT_STREQ(row.SgLabels, c.label);
  }
  // The Schoenflies symbols are indexed by group number, with an empty entry at 0 to keep the two
  // aligned.
  EXPECT_STREQ(SchoenfliesSymbols[0], "");
  EXPECT_STREQ(SchoenfliesSymbols[1], "C1^1");
  EXPECT_STREQ(SchoenfliesSymbols[14], "C2h^5");
  EXPECT_STREQ(SchoenfliesSymbols[230], "Oh^10");
}

// The operator data for the engine's tests name the rows exactly as the table.
TEST(SgTable, SettingsFixtureMatchesTable) {
  std::ifstream in(kxtest::Fixture("spacegroups/settings.txt"));
  ASSERT_TRUE(in) << "settings.txt missing";
  std::string line;
  int blocks = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    // Only the text before the first bar is split into fields, so the blanks of the Hall symbol
    // cannot disturb them.
    size_t bar = line.find('|');
    ASSERT_NE(bar, std::string::npos) << line;
    std::istringstream head(line.substr(0, bar));
    int index = 0, number = 0, order = 0;
    std::string ext, pointGroup, system;
    ASSERT_TRUE(head >> index >> number >> ext >> order >> pointGroup >> system) << line;
    std::string hall = line.substr(bar + 1, line.rfind('|') - bar - 1);
    // Blocks must be numbered from 1 without gaps, since the index selects the table row to
    // compare with.
    ASSERT_EQ(index, blocks + 1);
    const TabSgNameRow& row = TabSgName[index - 1];
    EXPECT_EQ(hall, row.HallSymbol);
    EXPECT_EQ(number, row.SgNumber);
    // The fixture writes "." for an empty extension, because reading by blanks would skip an empty
    // field and shift the following ones.
    EXPECT_EQ(ext == "." ? std::string() : ext, row.Extension);
    for (int k = 0; k < order; ++k) {
      ASSERT_TRUE(std::getline(in, line));
      std::istringstream op(line);
      int v = 0, read = 0;
      while (op >> v) ++read;
      // Nine rotation elements and three translations make 12. A wrong order also shows: too
      // large, and the next head line is read as an operator; too small, and a leftover operator
      // line has no bar.
      ASSERT_EQ(read, 12) << "row " << index << ": " << line;
    }
    ++blocks;
  }
  EXPECT_EQ(blocks, kTabSgNameRows);
}

}  // namespace
