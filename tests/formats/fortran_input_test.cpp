// The Fortran FORMAT input: the conversions of a table made with gfortran
// (tests/fixtures/fortran/read_cases.tsv, from tools/gen_fortran_expected.py),
// the parser's item lists, the statuses and the limits.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "formats/fortran_input.h"
#include "tests/support/kx_test.h"

namespace {

using kxtest::KxTest;

class FortranInputTest : public KxTest {
 protected:
  void TearDown() override {
    CloseFortranUnit(4);
    if (file_) std::fclose(file_);
    KxTest::TearDown();
  }

  // Attaches the unit to a stream that holds `content`.
  void Attach(const std::string& content) {
    if (file_) std::fclose(file_);
    file_ = std::tmpfile();
    ASSERT_NE(nullptr, file_);
    std::fputs(content.c_str(), file_);
    std::rewind(file_);
    ASSERT_EQ(1, OpenImportUnit(4, file_));
  }

  std::FILE* file_ = nullptr;
};

std::vector<std::string> Split(const std::string& text, char by) {
  std::vector<std::string> out;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, by)) out.push_back(part);
  if (!text.empty() && text.back() == by) out.emplace_back();
  return out;
}

// "[text\n]" back to its characters.
std::string DecodeText(const std::string& field) {
  std::string out;
  for (std::size_t i = 1; i + 1 < field.size(); ++i) {
    if (field[i] == '\\' && i + 2 < field.size()) {
      ++i;
      out.push_back(field[i] == 'n' ? '\n' : field[i]);
    } else {
      out.push_back(field[i]);
    }
  }
  return out;
}

TEST_F(FortranInputTest, ConversionsAgreeWithGfortranExceptWhereKept) {
  std::ifstream table(kxtest::Fixture("fortran/read_cases.tsv"));
  ASSERT_TRUE(table.good());
  std::string row;
  int cases = 0, kept = 0;
  while (std::getline(table, row)) {
    if (row.empty() || row[0] == '#') continue;
    const std::vector<std::string> f = Split(row, '\t');
    ASSERT_EQ(6u, f.size()) << row;
    const std::string& format = f[0];
    const char kind = f[1][0];
    const std::string record = DecodeText(f[2]);
    const bool same = f[4] == "=";
    kept += same ? 0 : 1;
    const std::vector<std::string> want = Split(same ? f[3] : f[4], '|');
    SCOPED_TRACE(format + " on [" + record + "]: " + f[5]);
    ++cases;

    Attach(record + "\n");
    ASSERT_GT(ReadFortranRecord(4, format.c_str(), ""), 0);
    for (const std::string& w : want) {
      if (kind == 'I') {
        int v = -99;
        EXPECT_EQ(1, ConvertFortranFields(4, "%d", &v));
        EXPECT_EQ(std::stoi(w), v);
      } else if (kind == 'F') {
        double v = -99;
        EXPECT_EQ(1, ConvertFortranFields(4, "%f", &v));
        EXPECT_NEAR(std::stod(w), v, 1e-12 * std::max(1.0, std::fabs(v)));
      } else {
        std::string v = "unset";
        EXPECT_EQ(1, ConvertFortranFields(4, "%S", &v));
        EXPECT_EQ(DecodeText(w), v);
      }
      EXPECT_EQ(0, FortranUnitStatus());
    }
  }
  EXPECT_GE(cases, 30);
  EXPECT_GE(kept, 4);  // the line-end and inner-blank cases are in the table
}

struct ItemsCase {
  const char* format;
  std::vector<FortranItem> items;
};

TEST_F(FortranInputTest, FormatsExpandToTheirItems) {
  const std::vector<ItemsCase> cases = {
      {"(2A4,8X,5F8.0)",
       {{1, 4, 0}, {1, 4, 0}, {0, 8, 0}, {3, 8, 0}, {3, 8, 0}, {3, 8, 0}, {3, 8, 0}, {3, 8, 0}}},
      {"(A4,1X,I4,1X,A4,2X,5F8.0)",
       {{1, 4, 0}, {0, 1, 0}, {2, 4, 0}, {0, 1, 0}, {1, 4, 0}, {0, 2, 0}, {3, 8, 0}, {3, 8, 0},
        {3, 8, 0}, {3, 8, 0}, {3, 8, 0}}},
      {"(2(I1,I2))", {{2, 1, 0}, {2, 2, 0}, {2, 1, 0}, {2, 2, 0}}},
      {"(A, X, G12.6, E12.4)", {{1, 1, 0}, {0, 1, 0}, {3, 12, 6}, {4, 12, 4}}},
      {" ( i3 /, f8.3 ) tail I9", {{2, 3, 0}, {3, 8, 3}}},
      // A width-less I stays pending and takes the next descriptor's digits.
      {"(I,I4)", {{2, 4, 0}}},
  };
  for (const ItemsCase& c : cases) {
    SCOPED_TRACE(c.format);
    ASSERT_EQ(static_cast<int32_t>(c.items.size()), ParseFortranFormat(c.format, 128));
    EXPECT_EQ(0, FortranUnitStatus());
    for (std::size_t i = 0; i < c.items.size(); ++i) {
      EXPECT_EQ(c.items[i].Kind, TheFortranUnit.Items[0][i].Kind) << i;
      EXPECT_EQ(c.items[i].Width, TheFortranUnit.Items[0][i].Width) << i;
      EXPECT_EQ(c.items[i].Decimals, TheFortranUnit.Items[0][i].Decimals) << i;
    }
  }
  EXPECT_EQ(61, ParseFortranFormat("(5(3i1,i2,3i1,i2,3i1,i2),5x)", 128));
  EXPECT_EQ(0, TheFortranUnit.Items[0][60].Kind);
  EXPECT_EQ(13, ParseFortranFormat("(i1,f14.9,3f3.0,2(f15.9,3f3.0))", 128));
  EXPECT_EQ(9, TheFortranUnit.Items[0][1].Decimals);
}

TEST_F(FortranInputTest, SkipsPositionTheUnit) {
  ParseFortranFormat("(3X,I2,4X)", 128);
  EXPECT_EQ(3, TheFortranUnit.Column);
  EXPECT_EQ(1, TheFortranUnit.ItemIndex);
  Attach("abc12defg\n");
  ReadFortranRecord(4, "(3X,I2,4X)", "");
  int v = 0;
  ConvertFortranFields(4, "%d", &v);
  EXPECT_EQ(12, v);
  // The skip after the last item went with the conversion.
  EXPECT_EQ(9, TheFortranUnit.Column);
  EXPECT_EQ(3, TheFortranUnit.ItemIndex);
}

TEST_F(FortranInputTest, StatusesOfTheConversions) {
  Attach("  12\nabcd\n  1234567 1\n\n");
  int a = -1, b = -1;
  std::string s = "unset";
  double r = -1;

  // A text conversion on an integer item: status 2, nothing moves.
  ASSERT_EQ(2, ReadFortranRecord(4, "(2I4)", "%d %d", &a, &b));
  EXPECT_EQ(12, a);
  EXPECT_EQ(0, b);
  // The second integer met the line end and stayed; a text on it is status 2.
  EXPECT_EQ(1, ConvertFortranFields(4, "%S", &s));
  EXPECT_EQ(2, FortranUnitStatus());
  EXPECT_EQ("unset", s);

  // An integer conversion on a text item: status 2, the column moves on.
  ReadFortranRecord(4, "(A2,A2)", "");
  EXPECT_EQ(1, ConvertFortranFields(4, "%d", &a));
  EXPECT_EQ(0, a);
  EXPECT_EQ(2, FortranUnitStatus());
  ConvertFortranFields(4, "%S", &s);
  EXPECT_EQ("cd", s);

  // A real field shorter than its decimals: status 5.
  ReadFortranRecord(4, "(F8.0,F9.6)", "");
  ConvertFortranFields(4, "%f", &r);
  EXPECT_NEAR(123456.0, r, 1e-9);
  ConvertFortranFields(4, "%f", &r);
  EXPECT_EQ(5, FortranUnitStatus());
  EXPECT_EQ(0.0, r);

  // An empty line is a record of its line end: fields read 0.
  ASSERT_EQ(2, ReadFortranRecord(4, "(I4,F8.3)", "%d %f", &a, &r));
  EXPECT_EQ(0, a);
  EXPECT_EQ(0.0, r);
  EXPECT_EQ(1, TheFortranUnit.RecordLength);

  // The end of the file: status 1.
  EXPECT_EQ(0, ReadFortranRecord(4, "(I4)", "%d", &a));
  EXPECT_EQ(1, FortranUnitStatus());

  // A FORMAT without items: status 5.
  RewindFortranUnit(4);
  EXPECT_EQ(0, ReadFortranRecord(4, "()", ""));
  EXPECT_EQ(5, FortranUnitStatus());
  EXPECT_EQ(0, SetFortranRecord("abc", 3, "( )"));
  EXPECT_EQ(5, FortranUnitStatus());
}

TEST_F(FortranInputTest, UnknownCharacterIsToldOnceAndRejected) {
  seam.ExpectMessage("Unknown format character in string: \n(1P,E12.4)", "Message");
  EXPECT_EQ(2, SetFortranRecord("  1.2345E+01", 12, "(1P,E12.4)"));
  EXPECT_EQ(4, FortranUnitStatus());
  double r = -1;
  // The P item rejects the conversion.
  ConvertFortranFields(4, "%f", &r);
  EXPECT_EQ(2, FortranUnitStatus());
}

TEST_F(FortranInputTest, LimitsOfTheItemListsAreKept) {
  // 129 items on one level, and five levels: status 4, nothing past the limits.
  EXPECT_EQ(128, ParseFortranFormat("(129I1)", 128));
  EXPECT_EQ(4, FortranUnitStatus());
  EXPECT_EQ(128, ParseFortranFormat("(100(I1,I2))", 128));
  EXPECT_EQ(4, FortranUnitStatus());
  EXPECT_EQ(2, ParseFortranFormat("(I1,(((( I2 )))),I3)", 128));
  EXPECT_EQ(4, FortranUnitStatus());
  EXPECT_EQ(3, TheFortranUnit.Items[0][1].Width);
  // Four levels are allowed.
  EXPECT_EQ(2, ParseFortranFormat("(I1,(((I2))))", 128));
  EXPECT_EQ(0, FortranUnitStatus());
  // Huge counts and widths stay within the lists and the record.
  EXPECT_EQ(128, ParseFortranFormat("(99999999999I99999999999)", 128));
  SetFortranRecord("12", 2, "(999999999X,I4)");
  int v = -1;
  ConvertFortranFields(4, "%d", &v);
  EXPECT_EQ(0, v);
  // Only the first 128 characters of a FORMAT are read.
  const std::string longFormat = "(" + std::string(200, ' ') + "I4)";
  EXPECT_EQ(0, ParseFortranFormat(longFormat.c_str(), 1000));
}

TEST_F(FortranInputTest, LongLineIsOneRecord) {
  Attach(std::string(200, '7') + "\n  42\n" + std::string(127, '1') + "\n   5\n");
  std::string text;
  ASSERT_EQ(1, ReadFortranRecord(4, "(A128)", "%S", &text));
  EXPECT_EQ(std::string(127, '7'), text);
  int v = 0;
  ASSERT_EQ(1, ReadFortranRecord(4, "(I4)", "%d", &v));
  EXPECT_EQ(42, v);
  ASSERT_EQ(1, ReadFortranRecord(4, "(A128)", "%S", &text));
  EXPECT_EQ(std::string(127, '1'), text);
  ASSERT_EQ(1, ReadFortranRecord(4, "(I4)", "%d", &v));
  EXPECT_EQ(5, v);
}

TEST_F(FortranInputTest, SetRecordAndTextFieldsKeepTheirBounds) {
  const char line[] = "Na1 Na          -0.00001 0.50000 0.00000 1.00000 0.02083";
  ASSERT_EQ(8, SetFortranRecord(line, 80, "(2A4,8X,5F8.0)"));
  char label[3];
  std::string type;
  double x, y, z, b, occ;
  ASSERT_EQ(7, ConvertFortranFields(4, "%S %S %f %f %f %f %f", label, &type, &x, &y, &z, &b, &occ));
  EXPECT_STREQ("Na", label);  // a field of three bytes keeps two characters
  EXPECT_EQ("Na  ", type);
  EXPECT_NEAR(-0.00001, x, 1e-12);
  EXPECT_NEAR(0.5, y, 1e-12);
  EXPECT_NEAR(0.02083, occ, 1e-12);
  EXPECT_EQ(0, FortranUnitStatus());
  // A target of the wrong kind stops the list.
  SetFortranRecord("  12", 4, "(I4)");
  double wrong = 0;
  EXPECT_EQ(0, ConvertFortranFields(4, "%d", &wrong));
}

TEST_F(FortranInputTest, OpeningFailsWithTheMessage) {
  seam.ExpectMessage("File open failed", "Error");
  EXPECT_EQ(0, OpenImportUnit(4, nullptr));
  EXPECT_EQ(-1, FortranUnitStatus());
  EXPECT_EQ(-1, OpenFortranUnit(4, "/nonexistent/file"));
  EXPECT_EQ(-1, FortranUnitStatus());
}

}  // namespace
