// HALL.DAT: the column split, the reading of the file, the preselected line,
// and the committed file against python3-gemmi and the engine.
#include "mainwin/hall_dat.h"

#include <array>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "model/sg_complete.h"
#include "model/sg_error.h"
#include "model/sg_seitz.h"
#include "model/structure.h"
#include "tests/support/kx_test.h"

namespace {

// Checks the table of space-group symbols from the single line up to the whole file: splitting and
// formatting by fixed columns, reading with mixed line ends, and choosing the line to preselect.
// The last test builds a group from each of the three fields of each line in the committed file
// and compares it with a list made by gemmi. Both sides become sets of twelve-number operators, so
// their order does not matter, and entry i of one is compared with entry i of the other.
const std::string kHallDat = KX_SOURCE_DIR "/data/HALL.DAT";

std::vector<std::string> FileLines() {
  std::vector<std::string> lines;
  EXPECT_TRUE(ReadHallDatFile(kHallDat, &lines));
  return lines;
}

TEST(HallDatLine, FieldsComeFromTheirColumnsWithoutBlanks) {
  struct Case {
    const char* line;
    const char* number;
    const char* hm;
    const char* hall;
  };
  const std::string x40(40, 'x');
  // The number fills columns 3 to 10, the H-M symbol 14 to 26 and the Hall symbol 28 to 45, which
  // is 8, 13 and 18 characters. The 40 x that follow must not reach the last field.
  const std::string longLine = "   12345678   H-M_symbol_13 Hall_symbol_len_18" + x40;
  const Case cases[] = {
      {"   225        F m -3 m      -F 4 2 3", "225", "F m -3 m", "-F 4 2 3"},
      {"   14:b1      P 21/c", "14:b1", "P 21/c", ""},        // under 28 characters
      {"   14:b1      P 21/c    ", "14:b1", "P 21/c", ""},
      {"  ", "", "", ""},                                        // under 3 characters
      {"", "", "", ""},
      {"   9", "9", "", ""},
      // Each field is its columns only; nothing past column 61 is read.
      {longLine.c_str(), "12345678", "H-M_symbol_13", "Hall_symbol_len_18"},
      {"xyz1       abcP 1          zP 1", "1", "P 1", "P 1"},   // columns 0-2, 11-13, 27 skipped
  };
  for (const Case& c : cases) {
    const HallDatFields f = SplitHallDatLine(c.line);
    EXPECT_EQ(c.number, f.Number) << c.line;
    EXPECT_EQ(c.hm, f.HMSymbol) << c.line;
    EXPECT_EQ(c.hall, f.HallSymbol) << c.line;
  }
  // Past column 61 a Hall field is cut.
  const std::string cutHall = std::string(28, ' ') + std::string(30, 'h') + "TAIL_PAST_62";
  // The h run from column 28 to 57, and 18 of the 30 are kept.
  EXPECT_EQ(std::string(18, 'h'), SplitHallDatLine(cutHall).HallSymbol);
  const std::string late = std::string(60, ' ') + "abcdef";
  // Text that starts at column 60 lies beyond the Hall field, which stays as in a fresh
  // HallDatFields.
  EXPECT_EQ(HallDatFields().HallSymbol, SplitHallDatLine(late).HallSymbol);
}

TEST(HallDatLine, FormattedLinesReadBack) {
  const std::string line = FormatHallDatLine("225", "F m -3 m", "-F 4 2 3");
  EXPECT_EQ("   225        F m -3 m      -F 4 2 3", line);
  const HallDatFields f = SplitHallDatLine(FormatHallDatLine("123456789", "H-M symbol too long",
                                                             "Hall symbol too long to fit"));
  // Formatting a text that is too long must not push the next field out of its columns, so each
  // one comes back cut to its own width.
  EXPECT_EQ("12345678", f.Number);
  EXPECT_EQ("H-M symbol to", f.HMSymbol);
  EXPECT_EQ("Hall symbol too lo", f.HallSymbol);
}

class HallDatFile : public kxtest::KxTest {
 protected:
  kxtest::TempDir dir;
};

TEST_F(HallDatFile, LinesAreReadWhateverTheirEndsAndCutTo62) {
  const std::string exact(62, 'e');
  const std::string longer = std::string(62, 'a') + std::string(2000, 'b');
  const std::string path =
      dir.Write("HALL.DAT", "   1          P 1           P 1\r\n" + longer + "\n" + exact +
                                "\r" + "   2          P -1          -P 1");
  std::vector<std::string> lines;
  ASSERT_TRUE(ReadHallDatFile(path, &lines));
  // The lines end in CR LF, LF, a lone CR and nothing. Four lines mean that CR LF counts as one
  // end, and that the line of exactly 62 characters leaves no empty line behind.
  ASSERT_EQ(4u, lines.size());
  EXPECT_EQ("   1          P 1           P 1", lines[0]);
  EXPECT_EQ(std::string(62, 'a'), lines[1]) << "the rest of a long line is no line of its own";
  EXPECT_EQ(exact, lines[2]);
  EXPECT_EQ("   2          P -1          -P 1", lines[3]);

  EXPECT_FALSE(ReadHallDatFile(dir.File("missing.DAT"), &lines));
  // The vector still held the four lines from above, so a failed read has to empty it.
  EXPECT_TRUE(lines.empty());
}

TEST_F(HallDatFile, TheFirstLineWhoseNumberBeginsWithTheStructuresIsPreselected) {
  const std::vector<std::string> lines = FileLines();
  ASSERT_EQ(530u, lines.size());
  struct Case {
    const char* numberText;
    const char* number;   // the number field of the preselected line
  };
  // The text is matched as a prefix and the first hit wins, so "14" stops at "14:b1". An empty
  // text fits the first line at once, and "231" or "P 21/c" fits none and falls back to the first
  // line.
  const Case cases[] = {{"14", "14:b1"}, {"", "1"},         {"14:c1", "14:c1"},
                        {"2", "2"},      {"22", "22"},       {"224:1", "224:1"},
                        {"231", "1"},    {"P 21/c", "1"}};
  for (const Case& c : cases) {
    const int line = PreselectedHallDatLine(lines, c.numberText);
    ASSERT_GE(line, 0);
    EXPECT_EQ(c.number, SplitHallDatLine(lines[line]).Number) << c.numberText;
  }
  // Short lines do not stop the search.
  EXPECT_EQ(2, PreselectedHallDatLine({"", "  ", "   14"}, "14"));
  // The number in the line is a prefix of "14" and not the other way round, so nothing matches and
  // index 0 is returned.
  EXPECT_EQ(0, PreselectedHallDatLine({"   1"}, "14"));
}

// ------------------------------------------------ the file against gemmi

using Operator = std::array<int, 12>;   // rotation row by row, translation in twelfths

std::vector<std::set<Operator>> GemmiSets() {
  std::ifstream in(kxtest::Fixture("spacegroups/hall_dat_gemmi.txt"));
  std::vector<std::set<Operator>> sets;
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("line ", 0) != 0) continue;
    std::istringstream head(line.substr(5));
    int index = 0, order = 0;
    // The order gives the number of operator rows that follow this head. The index is read only to
    // get past it; the position in the result comes from the order of the blocks.
    head >> index >> order;
    std::set<Operator> ops;
    for (int k = 0; k < order && std::getline(in, line); ++k) {
      std::istringstream row(line);
      Operator op;
      for (int& v : op) row >> v;
      ops.insert(op);
    }
    sets.push_back(ops);
  }
  return sets;
}

// The whole group of a completed record.
std::set<Operator> Expand(const SpaceGroupRecord& sg) {
  std::set<Operator> all;
  for (int i = 0; i < sg.nList; ++i) {
    for (int sign : {1, -1}) {
      // A listed operator gets its inverted partner only when Centric is -1; the lattice vectors
      // then multiply both. F m -3 m gives 24 x 2 x 4 = 192 operators this way.
      if (sign == -1 && sg.Centric != -1) continue;
      for (int v = 0; v < sg.Lattice->nTrVector; ++v) {
        Operator op;
        for (int e = 0; e < 9; ++e) op[e] = sign * sg.ListSeitzMx[i].R[e];
        // The inversion negates the translation as well, and the sum is brought back to 0 to 11:
        // -3 twelfths becomes 9, the form in which equal operators compare equal.
        for (int k = 0; k < 3; ++k)
          op[9 + k] = iModPositive(sign * sg.ListSeitzMx[i].T[k] + sg.Lattice->TrVector[v][k], 12);
        all.insert(op);
      }
    }
  }
  return all;
}

TEST_F(HallDatFile, EveryFieldOfEveryLineGivesGemmisGroup) {
  const std::vector<std::string> lines = FileLines();
  const std::vector<std::set<Operator>> gemmi = GemmiSets();
  // Has to stop the test on a mismatch, since gemmi is indexed by the line number below.
  ASSERT_EQ(lines.size(), gemmi.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const HallDatFields f = SplitHallDatLine(lines[i]);
    struct Field {
      const std::string& text;
      int kind;
    };
    for (const Field& field : {Field{f.HMSymbol, 0}, Field{f.HallSymbol, 1}, Field{f.Number, 2}}) {
      for (int volume : {0, 1}) {
        SpaceGroupRecord sg;
        // Cleared before each build so that an error from an earlier symbol is not carried into
        // this one.
        SgLastError = nullptr;
        ASSERT_EQ(0, BuildSpaceGroupFromSymbol(sg, field.text.c_str(), field.kind, volume, 1))
            << "line " << i + 1 << " kind " << field.kind << ": " << field.text;
        EXPECT_EQ(gemmi[i], Expand(sg)) << "line " << i + 1 << " kind " << field.kind << ": "
                                        << field.text << " volume " << volume;
        // Expand reads the lists of the record, so they are released only after the comparison.
        FreeSpaceGroupLists(sg);
      }
    }
  }
}

}  // namespace
