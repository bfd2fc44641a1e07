// A right and a hexagonal angle stay 90 and 120 degrees through every road
// a cell takes: import, the own data file read and written twice, an old
// data file of six decimals, and the CIF and SHELX exports.
#include <cstring>
#include <string>

#include "app/factory_defaults.h"
#include "app/base/program_state.h"
#include "app/base/text_utils.h"
#include "formats/cif_writer.h"
#include "formats/data_file.h"
#include "formats/shelx_reader.h"
#include "formats/shelx_writer.h"
#include "model/structure.h"
#include "tests/support/kx_test.h"

namespace {

using kxtest::KxTest;
using kxtest::ReadWholeFile;
using kxtest::TempDir;

// Sends a hexagonal cell through the SHELX import, two rounds of the program's own data file and
// the CIF and SHELX exports, and checks that the angles never drift from 90 and 120 degrees. The
// cell lives in Structures[0] with its angles in radians, so each step converts or prints them
// anew. The steps build on each other: every save writes what the step before left in the record.
class RightAngleTest : public KxTest {
 protected:
  void SetUp() override {
    KxTest::SetUp();
    InitImportFormats();
    SetFactoryDefaults();
  }

  // The cell angles of record 0 in degrees, as the panel shows them.
  static std::string ShownAngles() {
    char text[80];
    const double f = DegToRadFactor();
    const double* c = Structures[0].Cell;
    // Six decimals, so a deviation of one millionth of a degree is visible in the text.
    std::snprintf(text, sizeof text, "%f %f %f", c[3] / f, c[4] / f, c[5] / f);
    return text;
  }

  void SaveAndOpen(const std::string& name) {
    const std::string path = dir.File(name);
    // WriteDataFile takes its target from this global. The same file is then read back over the
    // record, so the next step works on what the file kept.
    kx::CopyToField(ProgramState.DataFilePath, path);
    ASSERT_TRUE(WriteDataFile());
    ASSERT_EQ(1, rdfile(path.c_str()));
  }

  TempDir dir;
};

TEST_F(RightAngleTest, NinetyAndOneHundredTwentyDegreesThroughEveryPath) {
  ASSERT_EQ(1, ImportShelxFile(dir.Write("in.ins",
                                          "TITL hex\nCELL 0.7 3 3 5 90 90 120\nLATT -1\nSYMM -Y,X-Y,Z\n"
                                          "SYMM -X+Y,-X,Z\nSFAC C\n"
                                          "C1 1 0.1 0.2 0.3 11.0 0.05\nEND\n")
                                   .c_str()));
  seam.VerifyDone();
  // Compared without a tolerance: the import must give the very product of 90 and the factor.
  EXPECT_EQ(90 * DegToRadFactor(), Structures[0].Cell[3]);
  EXPECT_EQ(120 * DegToRadFactor(), Structures[0].Cell[5]);
  EXPECT_EQ("90.000000 90.000000 120.000000", ShownAngles());

  SaveAndOpen("once.kxo");
  EXPECT_EQ("90.000000 90.000000 120.000000", ShownAngles());
  SaveAndOpen("twice.kxo");
  EXPECT_EQ("90.000000 90.000000 120.000000", ShownAngles());
  // The second file is written from the first one read back, so equal bytes mean that a further
  // round changes nothing.
  EXPECT_EQ(ReadWholeFile(dir.File("once.kxo")), ReadWholeFile(dir.File("twice.kxo")));

  seam.ExpectSaveFile(dir.File("out.cif"));
  WriteCifFile();
  const std::string cif = ReadWholeFile(dir.File("out.cif"));
  EXPECT_NE(std::string::npos, cif.find("_cell_angle_alpha   90.000000\n")) << cif;
  EXPECT_NE(std::string::npos, cif.find("_cell_angle_gamma   120.000000\n")) << cif;

  seam.ExpectSaveFile(dir.File("out.ins"));
  seam.ExpectQuestion("Do you want to write an SFAC line, with new scattering numbers?", "",
                      kx::MessageStyle::YesNo, kx::Answer::No);
  WriteShelxFile();
  seam.VerifyDone();
  EXPECT_NE(std::string::npos,
            ReadWholeFile(dir.File("out.ins")).find(" 90.000000 90.000000 120.000000\n"));
}

// The data file keeps angles in radians. Read literally, 1.570796 would be about 89.99998 degrees,
// so the reader has to draw it to 90, and 2.094395 to 120. Other angles are left as they are:
// 1.745329 shows as 99.999984 and is not rounded to 100.
TEST_F(RightAngleTest, AnOldDataFileOfSixDecimalsReadsBackToTheProgramsAngles) {
  struct Case {
    const char* cell;
    const char* shown;
  } cases[] = {
      {"3 3 5 1.570796 1.570796 2.094395", "90.000000 90.000000 120.000000"},
      {"3 3 5 1.5707963 1.5707963 2.0943951", "90.000000 90.000000 120.000000"},
      {"3 4 5 1.570796 1.745329 1.570796", "90.000000 99.999984 90.000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell);
    const std::string text = std::string("KELVRIX\nT\nVERS 0.900000 \nCELL ") + c.cell +
                             " \nFLG1 0 0 0 0 -1 2\nSYMA0 1 1 1 1 0 1 0 0 \nXYZL0 X,Y,Z;\n";
    ASSERT_EQ(1, rdfile(dir.Write("old.kxo", text).c_str()));
    EXPECT_EQ(c.shown, ShownAngles());
  }
}

}  // namespace
