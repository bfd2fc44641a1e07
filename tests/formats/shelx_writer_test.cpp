// The SHELX writer: the whole file for small structures read from SHELX text,
// site occupation factors, lattice types and the SYMM lines it leaves out.
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "app/factory_defaults.h"
#include "app/base/file_dialogs.h"
#include "app/base/program_state.h"
#include "app/base/text_utils.h"
#include "formats/shelx_reader.h"
#include "formats/shelx_writer.h"
#include "model/structure.h"
#include "tests/support/comma_locale.h"
#include "tests/support/kx_test.h"

namespace {

using kx::Answer;
using kx::MessageStyle;
using kxtest::KxTest;
using kxtest::TempDir;

const char* const kSfacQuestion = "Do you want to write an SFAC line, with new scattering numbers?";

class ShelxWriterTest : public KxTest {
 protected:
  void SetUp() override {
    KxTest::SetUp();
    InitImportFormats();
    SetFactoryDefaults();
  }

  void Read(const std::string& text) {
    ASSERT_EQ(1, ImportShelxFile(dir.Write("in.ins", text).c_str()));
    seam.VerifyDone();
  }

  // Writes the current structure and returns the file.
  std::string Write(Answer sfac) {
    const std::string path = dir.File("out.ins");
    seam.ExpectSaveFile(path);
    seam.ExpectQuestion(kSfacQuestion, "", MessageStyle::YesNo, sfac);
    WriteShelxFile();
    seam.VerifyDone();
    return kxtest::ReadWholeFile(path);
  }

  TempDir dir;
};

TEST_F(ShelxWriterTest, GeneralAndSpecialPositionsOfPMinus1) {
  // O1 on the inversion centre: the file's 0.5 is a full site.
  Read("TITL p-1 test\nCELL 0.7 5 6 7 80 85 95\nLATT 1\nSFAC C O\n"
       "C1 1 0.1 0.2 0.3 11.0 0.05\nO1 2 0 0 0 10.5 0.01 0.02 0.03 0 0 0.004\nEND\n");
  ASSERT_EQ(2, ModelState.InputAtomCount);
  EXPECT_DOUBLE_EQ(1.0, inat[0][1].Occupants[0].Occupancy);

  EXPECT_EQ("TITL p-1 test\n"
            "CELL 1.0 5.000000 6.000000 7.000000 80.000000 85.000000 95.000000\n"
            "LATT 1\n"
            "SFAC  C O\n"
            "C1       1 0.100000 0.200000 0.300000 11.00000 0.050000\n"
            "O1       2 0.000000 0.000000 0.000000 10.50000 0.010000 0.020000 =\n"
            "    0.030000 0.000000 0.000000 0.004000\n"
            "END\n",
            Write(Answer::Yes));
}

TEST_F(ShelxWriterTest, ScatteringNumbersAsTheyAreWithoutSfacLine) {
  Read("TITL t\nCELL 0.7 5 6 7 80 85 95\nLATT -1\nSFAC H C O\nC1 2 0.1 0.2 0.3\nO1 3 0.4 0.2 0.3\nEND\n");
  EXPECT_EQ("TITL t\n"
            "CELL 1.0 5.000000 6.000000 7.000000 80.000000 85.000000 95.000000\n"
            "LATT -1\n"
            "C1       2 0.100000 0.200000 0.300000 11.00000\n"
            "O1       3 0.400000 0.200000 0.300000 11.00000\n"
            "END\n",
            Write(Answer::No));
  // With the SFAC line the numbers are new, and the structure keeps its own.
  const std::string file = Write(Answer::Yes);
  EXPECT_NE(std::string::npos, file.find("SFAC  C O\nC1       1 "));
  EXPECT_NE(std::string::npos, file.find("O1       2 "));
  EXPECT_EQ(2, inat[0][0].Occupants[0].ScatteringNumber);
}

TEST_F(ShelxWriterTest, LatticeTypeOfEachCentring) {
  struct Case {
    int32_t centring, centre, latt;
  } cases[] = {{1, 0, 1}, {1, 1, -1}, {2, 0, 5}, {3, 1, -6}, {4, 1, -7},
               {5, 0, 4}, {6, 0, 2}, {7, 1, -3}, {9, 0, 1}, {0, 1, -1}};
  for (const Case& c : cases)
    EXPECT_EQ(c.latt, ShelxLatticeType(c.centring, c.centre)) << c.centring << " " << c.centre;
}

TEST_F(ShelxWriterTest, CentredLatticesReadBack) {
  struct Case {
    const char* latt;
    const char* cell;
    const char* symm;
  } cases[] = {
      {"LATT -7", "CELL 1 9 6 7 90 105 90", "SYMM -X, Y, -Z"},
      {"LATT 2", "CELL 1 5 6 7 90 90 90", "SYMM -X, -Y, Z\nSYMM -X, Y, -Z\nSYMM X, -Y, -Z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.latt);
    kxtest::ResetAllGlobals();
    InitImportFormats();
    SetFactoryDefaults();
    Read(std::string(c.cell) + "\n" + c.latt + "\n" + c.symm +
         "\nSFAC C\nC1 1 0.1 0.2 0.3 11.0 0.02\nC2 1 0 0.3 0 10.5 0.03\nEND\n");
    const double occupancy = inat[0][1].Occupants[0].Occupancy;
    const std::string file = Write(Answer::No);
    EXPECT_NE(std::string::npos, file.find(std::string("\n") + c.latt + "\n")) << file;

    kxtest::ResetAllGlobals();
    InitImportFormats();
    SetFactoryDefaults();
    Read(file);  // it ends with END
    EXPECT_DOUBLE_EQ(1.0, inat[0][0].Occupants[0].Occupancy);
    EXPECT_NEAR(occupancy, inat[0][1].Occupants[0].Occupancy, 1e-9);
  }
}

TEST_F(ShelxWriterTest, FullOperatorListIsWrittenAsItsCosets) {
  // C2/c with every operator of the cell in the lines, as from a CIF file.
  Read("CELL 1 9 6 7 90 105 90\nLATT 7\nSYMM -X, Y, 1/2-Z\nSFAC C\nC1 1 0.1 0.2 0.3 11.0 0.02\n"
       "C2 1 0 0.3 0.25 10.5 0.02\nEND\n");
  const double special = inat[0][1].Occupants[0].Occupancy;
  StructureRecord& s = Structures[0];
  // The identity need not come first.
  const char* full[] = {"-X,Y,1/2-Z",      "X,Y,Z",              "-X,-Y,-Z",         "X,-Y,1/2+Z",
                        "1/2+X,1/2+Y,Z",   "1/2-X,1/2+Y,1/2-Z",  "1/2-X,1/2-Y,-Z",   "1/2+X,1/2-Y,1/2+Z"};
  std::memset(s.OperatorLines, 0, sizeof s.OperatorLines);
  for (int i = 0; i < 8; ++i) kx::CopyToField(s.OperatorLines[i], full[i]);
  s.LineCount = 8;
  s.MatricesBuilt = 0;

  const std::string file = Write(Answer::No);
  EXPECT_EQ("TITL \n"
            "CELL 1.0 9.000000 6.000000 7.000000 90.000000 105.000000 90.000000\n"
            "LATT 7\n"
            "SYMM  -X,Y,1/2-Z\n"
            "C1       1 0.100000 0.200000 0.300000 11.00000 0.020000\n"
            "C2       1 0.000000 0.300000 0.250000 10.50000 0.020000\n"
            "END\n",
            file);
  EXPECT_DOUBLE_EQ(1.0, special);
}

// A centrosymmetric group given with its inverted copies and the centre
// option of an acentric structure: SHELX's own form, a positive LATT and no
// inverted copy, so that the file reads back without the question about
// the inversion.
TEST_F(ShelxWriterTest, ACentreAtTheOriginIsWrittenAsAPositiveLatt) {
  Read("CELL 1 5 6 7 90 100 90\nLATT 1\nSYMM -X, Y, 1/2-Z\n"
       "SFAC C\nC1 1 0.1 0.2 0.3 11.0 0.02\nC2 1 0 0 0 10.25 0.02\nEND\n");
  const double special = inat[0][1].Occupants[0].Occupancy;
  // The same group as four lines of an acentric structure.
  StructureRecord& s = Structures[0];
  const char* lines[] = {"X,Y,Z", "-X,Y,1/2-Z", "-X,-Y,-Z", "X,-Y,1/2+Z"};
  std::memset(s.OperatorLines, 0, sizeof s.OperatorLines);
  for (int i = 0; i < 4; ++i) kx::CopyToField(s.OperatorLines[i], lines[i]);
  s.LineCount = 4;
  s.CentreOption = 1;
  s.MatricesBuilt = 0;
  const std::string file = Write(Answer::No);
  EXPECT_NE(std::string::npos, file.find("\nLATT 1\nSYMM  -X,Y,1/2-Z\nC1 ")) << file;
  EXPECT_EQ(std::string::npos, file.find("-X,-Y,-Z")) << file;

  kxtest::ResetAllGlobals();
  InitImportFormats();
  SetFactoryDefaults();
  Read(file);  // nothing asked
  EXPECT_EQ(0, Structures[0].CentreOption);
  EXPECT_EQ(2, Structures[0].LineCount);
  EXPECT_NEAR(special, inat[0][1].Occupants[0].Occupancy, 1e-9);
}

// Numbers keep their point under a locale that writes a decimal comma.
TEST_F(ShelxWriterTest, NumbersKeepTheirPointUnderACommaLocale) {
  Read("CELL 1 5 6 7 80 85 95\nLATT 1\nSFAC C\nC1 1 0.1 0.2 0.3 11.0 0.05\nEND\n");
  const kxtest::CommaLocale comma;
  if (!comma.installed) GTEST_SKIP() << "the locale de_DE.UTF-8 is not installed";
  const std::string file = Write(Answer::No);
  EXPECT_NE(std::string::npos, file.find("CELL 1.0 5.000000 6.000000 7.000000 80.000000")) << file;
  EXPECT_NE(std::string::npos, file.find("C1       1 0.100000 0.200000 0.300000 11.00000 0.050000")) << file;
}

// The line of the atom `label`, with its continuation.
std::string AtomLine(const std::string& file, const std::string& label) {
  const std::size_t at = file.find("\n" + label + " ");
  if (at == std::string::npos) return std::string();
  const std::size_t start = at + 1;
  std::size_t end = file.find('\n', start);
  if (file.compare(end - 1, 1, "=") == 0) end = file.find('\n', end + 1);
  return file.substr(start, end - start);
}

TEST_F(ShelxWriterTest, ManyAtomsOfOneLabelGetNamesOfTheirOwn) {
  // 1,200 atoms all labelled C1: more than the label's own tries (C1A to C1Z,
  // C2 to C999) can name. Every atom line still has a name of at most four
  // places that no other line has, without regard to case.
  std::string text = "TITL many\nCELL 0.7 50 51 52 80 85 95\nLATT -1\nSFAC C\n";
  for (int i = 0; i < 1200; ++i) text += "C1 1 " + std::to_string(i / 1500.0) + " 0.1 0.2 11.0 0.05\n";
  Read(text + "END\n");
  ASSERT_EQ(1200, ModelState.InputAtomCount);
  const std::string file = Write(Answer::Yes);
  std::set<std::string> names;
  std::size_t lines = 0;
  for (std::size_t at = file.find("\nSFAC") + 1; (at = file.find('\n', at)) != std::string::npos; ++at) {
    const std::string name = file.substr(at + 1, file.find_first_of(" \n", at + 1) - at - 1);
    if (name.empty() || name == "END") continue;
    ++lines;
    SCOPED_TRACE(name);
    EXPECT_LE(name.size(), 4u);
    std::string upper;
    for (char c : name) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_TRUE(names.insert(upper).second);
  }
  EXPECT_EQ(1200u, lines);
  EXPECT_EQ(1u, names.count("C1"));
  EXPECT_EQ(1u, names.count("C1Z"));
  EXPECT_EQ(1u, names.count("C999"));
  EXPECT_EQ(1u, names.count("AAAA"));
}

TEST_F(ShelxWriterTest, TemperatureFactorForms) {
  // A right-angled cell, so that the isotropic U of C2 is the mean of its
  // diagonal terms.
  seam.ExpectMessage("Warning: space group does not match axis type", "Message");
  Read("CELL 1 5 6 7 90 90 90\nLATT 1\nSFAC C\nC1 1 0.1 0.2 0.3 11.0 0.02\n"
       "C2 1 0.3 0.2 0.1 11.0 0.01 0.02 0.03 0 0 0\nEND\n");
  struct Case {
    int32_t mode;
    const char* c1;
    const char* c2;
  } cases[] = {
      // Each atom in its own form, all isotropic, all anisotropic.
      {0, "0.020000", "0.010000 0.020000 =\n    0.030000 0.000000 0.000000 0.000000"},
      {2, "0.020000", "0.020000"},
      {3, "0.020000 0.020000 =\n    0.020000 0.000000 0.000000 0.000000",
       "0.010000 0.020000 =\n    0.030000 0.000000 0.000000 0.000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    ModelState.ExportOptions.ConvertMode = c.mode;
    const std::string file = Write(Answer::No);
    EXPECT_EQ(std::string("C1       1 0.100000 0.200000 0.300000 11.00000 ") + c.c1, AtomLine(file, "C1"));
    EXPECT_EQ(std::string("C2       1 0.300000 0.200000 0.100000 11.00000 ") + c.c2, AtomLine(file, "C2"));
  }
}

}  // namespace
