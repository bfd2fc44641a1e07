// Operator texts read into Seitz matrices and written back.
#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <string>

#include "model/sg_error.h"
#include "model/sg_xyz.h"
#include "tests/support/kx_test.h"

namespace {

struct ParseCase {
  const char* text;
  // When false, just the return value is compared, so R, T and written stay empty in such rows.
  bool accepted;
  int R[9];
  // Translation in twelfths, reduced to 0..11: "x-1/2" gives -6 and is stored as 6, "x+3/2" gives
  // 18 and also ends as 6. Decimals must land close to a twelfth: 0.3333 * 12 = 3.9996 is taken as
  // 4, while 0.3 * 12 = 3.6 is refused.
  int T[3];
  const char* written;  // RTMx2XYZ in the program's form (base 1 and 12, translation first)
};

// Several rows mark the edge of the grammar: "x+1/-4" reads as -3 twelfths and becomes 9, while
// "x+1/- 2" with a blank after the sign is refused. A ';' may stand between components, yet a
// trailing ',' or ';' is refused.
const ParseCase kParseCases[] = {
    {"x,y,z", true, {1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0}, "X,Y,Z"},
    {"-y,x-y,z+1/3", true, {0, -1, 0, 1, -1, 0, 0, 0, 1}, {0, 0, 4}, "-Y,X-Y,1/3+Z"},
    {"x+0.5,y,z", true, {1, 0, 0, 0, 1, 0, 0, 0, 1}, {6, 0, 0}, "1/2+X,Y,Z"},
    {"x+1/2,y,z", true, {1, 0, 0, 0, 1, 0, 0, 0, 1}, {6, 0, 0}, "1/2+X,Y,Z"},
    {"x+0.3333,y,z", true, {1, 0, 0, 0, 1, 0, 0, 0, 1}, {4, 0, 0}, "1/3+X,Y,Z"},
    {"x-1/2,y,z", true, {1, 0, 0, 0, 1, 0, 0, 0, 1}, {6, 0, 0}, "1/2+X,Y,Z"},
    {"x+3/2,y,z", true, {1, 0, 0, 0, 1, 0, 0, 0, 1}, {6, 0, 0}, "1/2+X,Y,Z"},
    {"X, Y, Z", true, {1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0}, "X,Y,Z"},
    {"x,y,z*", true, {1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0}, "X,Y,Z"},
    {"x+0/0,y,z", true, {1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0}, "X,Y,Z"},
    {"-x+1/2,y,-z", true, {-1, 0, 0, 0, 1, 0, 0, 0, -1}, {6, 0, 0}, "1/2-X,Y,-Z"},
    {"1/4-x;3/4+y;-z", true, {-1, 0, 0, 0, 1, 0, 0, 0, -1}, {3, 9, 0}, "1/4-X,3/4+Y,-Z"},
    {"x-y,x,z+5/6", true, {1, -1, 0, 1, 0, 0, 0, 0, 1}, {0, 0, 10}, "X-Y,X,5/6+Z"},
    {"y+1:4,x+1/-4,-z+2/3", true, {0, 1, 0, 1, 0, 0, 0, 0, -1}, {3, 9, 8}, "1/4+Y,3/4+X,2/3-Z"},
    {"x_+_1/2,\ty,z", true, {1, 0, 0, 0, 1, 0, 0, 0, 1}, {6, 0, 0}, "1/2+X,Y,Z"},
    {"+x,-y,+z-0.25", true, {1, 0, 0, 0, -1, 0, 0, 0, 1}, {0, 0, 9}, "X,-Y,3/4+Z"},
    {"x,y,z+5e-1", true, {1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 6}, "X,Y,1/2+Z"},
    {"x,y,z+1e-1*5", false, {}, {}, nullptr},
    {"x,y,z\n", true, {1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0}, "X,Y,Z"},
    {"x\xc3\xa9,[y],z\xff", true, {1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0}, "X,Y,Z"},
    // Rejected texts.
    {"x+0.3,y,z", false, {}, {}, nullptr},
    {"2x,y,z", false, {}, {}, nullptr},
    {"x+x,y,z", false, {}, {}, nullptr},
    {"x,y", false, {}, {}, nullptr},
    {"x,y,z,", false, {}, {}, nullptr},
    {"x,y,z;", false, {}, {}, nullptr},
    {"x,y,1/2", false, {}, {}, nullptr},
    {"x+1/0,y,z", false, {}, {}, nullptr},
    {"x,y,z,t", false, {}, {}, nullptr},
    {"", false, {}, {}, nullptr},
    {"x+,y,z", false, {}, {}, nullptr},
    {"x++y,y,z", false, {}, {}, nullptr},
    {"x+1/,y,z", false, {}, {}, nullptr},
    {"x+1/- 2,y,z", false, {}, {}, nullptr},
    {"x+1/2/3,y,z", false, {}, {}, nullptr},
    {"x/2,y,z", false, {}, {}, nullptr},
    {"x 1,y,z", false, {}, {}, nullptr},
    {"x+.,y,z", false, {}, {}, nullptr},
    {"x+inf,y,z", false, {}, {}, nullptr},
    {"x,y,z+INF", false, {}, {}, nullptr},
    {"x,y,inf+z", false, {}, {}, nullptr},
    {"x+nan,y,z", false, {}, {}, nullptr},
    {"x+0x10,y,z", false, {}, {}, nullptr},
    {"x+1e400,y,z", false, {}, {}, nullptr},
    {"x+1e30,y,z", false, {}, {}, nullptr},
    {"x+1/1e-30,y,z", false, {}, {}, nullptr},
    {"x+99999999999999999999,y,z", false, {}, {}, nullptr},
};

class SgXyz : public kxtest::KxTest {};

TEST_F(SgXyz, OperatorTextsAreReadOrRejectedAndWrittenBack) {
  for (const ParseCase& c : kParseCases) {
    SCOPED_TRACE(std::string("'") + c.text + "'");
    SeitzMx M;
    // Filling the matrix with 0x55 bytes first makes an element that the parser leaves unwritten
    // differ from the expected value instead of happening to be 0.
    std::memset(&M, 0x55, sizeof M);
    int result = ParseSymXYZ(c.text, M, STBF);
    if (!c.accepted) {
      EXPECT_EQ(result, -1);
      continue;
    }
    ASSERT_EQ(result, 0);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(M.R[i], c.R[i]) << "element " << i;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(M.T[i], c.T[i]) << "translation " << i;
    EXPECT_EQ(RTMx2XYZ(M, 1, STBF, false, true, false), c.written);
    // What is written reads back as the same operator.
    SeitzMx again;
    ASSERT_EQ(ParseSymXYZ(RTMx2XYZ(M, 1, STBF, false, true, false).c_str(), again, STBF), 0);
    EXPECT_TRUE(EqualSeitzMx(M, again));
  }
  EXPECT_EQ(SgLastError, nullptr);  // the parser latches nothing
}

// The text -z-1/3 is -4 twelfths, stored as 8, so the writer prints 2/3. The three flags choose,
// in order, decimals, translation before the letters, and lower case; the last argument replaces
// the comma.
TEST_F(SgXyz, WriterFlagsAndFractions) {
  SeitzMx M;
  ASSERT_EQ(ParseSymXYZ("-x+1/2,x-y,-z-1/3", M, STBF), 0);
  EXPECT_EQ(RTMx2XYZ(M, 1, STBF, false, true, false), "1/2-X,X-Y,2/3-Z");
  EXPECT_EQ(RTMx2XYZ(M, 1, STBF, false, false, true), "-x+1/2,x-y,-z+2/3");
  EXPECT_EQ(RTMx2XYZ(M, 1, STBF, true, false, true, "; "), "-x+.5; x-y; -z+.666667");
  // Rotation base 2 makes the stored entries 1 and -1 read as halves, so -x is written as -1/2*X.
  EXPECT_EQ(RTMx2XYZ(M, 2, STBF, false, true, false), "1/2-1/2*X,1/2*X-1/2*Y,2/3-1/2*Z");

  struct {
    // A negative denominator gives its sign to the whole fraction: 8/-12 becomes -2/3. Decimals
    // drop the leading zero and stop at six digits.
    int n, d;
    bool decimal;
    const char* text;
  } const fractions[] = {
      {6, 12, false, "1/2"}, {-8, 12, false, "-2/3"}, {0, 12, false, "0"}, {12, 12, false, "1"},
      {8, -12, false, "-2/3"}, {3, 12, false, "1/4"}, {6, 12, true, ".5"}, {-6, 12, true, "-.5"},
      {18, 12, true, "1.5"}, {4, 12, true, ".333333"}, {0, 12, true, "0"},
  };
  for (const auto& f : fractions)
    EXPECT_EQ(FormatFraction(f.n, f.d, f.decimal), f.text) << f.n << "/" << f.d;
}

TEST_F(SgXyz, NumbersStayInTheCForm) {
  // Under a comma locale strtod would stop at the point of "0.5" and printf would write a comma.
  // The locale is process-wide and has to be put back at the end; the checks use EXPECT so that a
  // failed one still reaches that line.
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no comma locale";
  SeitzMx M;
  EXPECT_EQ(ParseSymXYZ("x+0.5,y,z", M, STBF), 0);
  EXPECT_EQ(M.T[0], 6);
  EXPECT_EQ(FormatFraction(6, 12, true), ".5");
  std::setlocale(LC_NUMERIC, "C");
}

}  // namespace
