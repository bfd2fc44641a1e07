/*
 * Checks how colours are packed into one integer and how font records from outside are repaired.
 * Both are tried with values beyond their range, which must be brought into range without
 * disturbing neighbouring data.
 */
#include <cstring>

#include "app/base/colour.h"
#include "app/base/font_record.h"
#include "tests/support/kx_test.h"

namespace {

using kxtest::KxTest;

class ColourFontTest : public KxTest {};

TEST_F(ColourFontTest, PackedColoursHoldRedGreenBlueInTheirBytes) {
  // Red is the lowest byte: 200 + 200 * 256 + 200 * 65536 = 13158600. Component indexes run from 0
  // to 2, and others give 0.
  EXPECT_EQ(13158600, PackColour(200, 200, 200));
  EXPECT_EQ(200, ColourComponent(13158600, 1));
  EXPECT_EQ(0, ColourComponent(13158600, 3));
  EXPECT_EQ(0, ColourComponent(13158600, -1));
  int32_t c = PackColour(1, 2, 3);
  EXPECT_EQ(1 + 2 * 256 + 3 * 65536, c);
  EXPECT_EQ(1, ColourComponent(c, 0));
  EXPECT_EQ(2, ColourComponent(c, 1));
  EXPECT_EQ(3, ColourComponent(c, 2));
  // A component out of range does not spill into its neighbour.
  EXPECT_EQ(PackColour(255, 0, 255), PackColour(300, -5, 1000));
}

// A negative size loses its sign and is then raised to at least 6, so -4 becomes 4 and then 6.
// INT32_MIN has no positive counterpart and becomes INT32_MAX. The flag matters only for an empty
// face: 0 gives Times, 1 gives Monaco.
TEST_F(ColourFontTest, FixFontRecordRepairsSizeAndFace) {
  struct Case {
    int size;
    const char* face;
    int flag;
    int fixedSize;
    const char* fixedFace;
  } cases[] = {
      {-4, "", 0, 6, "Times"},
      {12, "", 1, 12, "Monaco"},
      {-14, "Courier", 0, 14, "Courier"},
      {0, "Helvetica", 1, 6, "Helvetica"},
      {INT32_MIN, "", 0, INT32_MAX, "Times"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    FontRecord font{};
    font.Size = c.size;
    std::strcpy(font.FaceName, c.face);
    FixFontRecord(font, c.flag);
    EXPECT_EQ(c.fixedSize, font.Size);
    EXPECT_STREQ(c.fixedFace, font.FaceName);
  }
}

TEST_F(ColourFontTest, AFaceNameWithoutTerminatorIsCutInsideItsField) {
  FontRecord font{};
  std::memset(font.FaceName, 'A', sizeof font.FaceName);
  DefaultFaceName(font.FaceName, 0);
  EXPECT_EQ(sizeof font.FaceName - 1, std::strlen(font.FaceName));
}

}  // namespace
