// The Original reader on small entries: the atom block and what ends it,
// the anisotropic block, isotropic rows and the CELL prefixes.
#include <string>

#include "formats/icsd_original_reader.h"
#include "tests/formats/icsd_test_support.h"

namespace {

using icsdtest::IcsdTest;
using icsdtest::Lines;
using icsdtest::ReadWith;

// The header records that stand before each test's own rows. The cell prefixes differ in length,
// from A= to ALPHA= and BE=, and one value carries a bracketed uncertainty, so 5.64(1) has to read
// as 5.64.
const std::string kHead = Lines({" **** COLLECTION CODE COL= 00001", " NAME Test",
                                 " CELL A=5.64(1) B=5.64 C=5.64 ALPHA=90 BE=90 GAMMA=90", " SGR  F m -3 m"});

ImportHeader Read(const std::string& text) { return ReadWith(ReadIcsdOriginal, text); }

TEST_F(IcsdTest, OriginalCellWithPrefixesOfAnyLength) {
  const ImportHeader h = Read(kHead);
  EXPECT_EQ(1, h.CellGiven);
  EXPECT_DOUBLE_EQ(5.64, h.Cell[0]);
  EXPECT_DOUBLE_EQ(90.0, h.Cell[3]);
  EXPECT_EQ("F m -3 m", FieldText(h.HMSymbol));
  EXPECT_EQ("Test", FieldText(h.Title));
}

TEST_F(IcsdTest, OriginalAtomBlock) {
  // The first message belongs to the O H2 row, which stops after two coordinates, the second to
  // the K row, whose y is the letter q.
  seam.ExpectMessage("Error reading PARM line", "Error");
  seam.ExpectMessage("Error reading fractional coordinate line", "Error");
  Read(kHead + Lines({" At   Nr Ox     Wy  ---- x ----    ---- y ----    ---- z ----   SOF",
                      " Na    1  1   4a  0.00000        0.00000        0.00000       1.0000",
                      " Cl    1 -1   4b  1/2            1/2            0.5",
                      " O H2  1 -2   8c  0.1            0.2",
                      " K     1  1   4a  0.1            q              0.3",
                      "     continuation passed over",
                      " Atoms not located: H",
                      " Fe   12  3   2a  0.25(2)        0.5            0.75           0.25",
                      "",
                      " Mg    1  2   1a  0 0 0 1"}));
  // Na, Cl and Fe remain. A rejected row takes no slot, so Fe follows Cl at index 2; the
  // continuation and the list of atoms not located add nothing, and the empty line ends the block
  // before Mg.
  ASSERT_EQ(3, ModelState.InputAtomCount);
  EXPECT_STREQ("Na1", inat[0][0].Label);
  EXPECT_STREQ("4a", inat[0][0].ElementText);
  EXPECT_DOUBLE_EQ(1.0, inat[0][0].Occupants[0].Charge);
  EXPECT_STREQ("Cl1", inat[0][1].Label);
  EXPECT_DOUBLE_EQ(0.5, inat[0][1].Position[0]);
  EXPECT_DOUBLE_EQ(1.0, inat[0][1].Occupants[0].Occupancy);  // no occupancy column
  EXPECT_STREQ("Fe12", inat[0][2].Label);
  EXPECT_DOUBLE_EQ(0.25, inat[0][2].Occupants[0].Occupancy);
  EXPECT_DOUBLE_EQ(3.0, inat[0][2].Occupants[0].Charge);

  // Without the empty line the rows that follow are atom rows too.
  seam.ExpectMessage("Error reading PARM line", "Error");
  // The Atom heading is too short for an atom row and gives the one message. The Na row below it
  // is not taken as anisotropic terms, so the first atom keeps type -1.
  Read(kHead + Lines({" At   Nr", " Na    1  1   4a  0 0 0", " Atom      U(1,1)",
                      " Na   1   0.01      0.02      0.03      0         0         0"}));
  EXPECT_EQ(-1, inat[0][0].OrtepType);
}

TEST_F(IcsdTest, OriginalTemperatureFactors) {
  // The empty string at the end adds the blank line that closes the atom block; only after it can
  // the rows of a case be read as temperature factors.
  const std::string atoms = kHead + Lines({" At   Nr", " Na    1  1   4a  0 0 0", " Cl    1 -1   4b  0.5 0.5 0.5", ""});
  // Type -1 means that the atom got no factor; 8 and 0 stand for the U and beta blocks, 6 and 10
  // for isotropic B and U. naTerm and clIso count only where the matching type is not negative.
  struct Case {
    const char* what;
    std::string rows;
    int32_t naType, clType;
    double naTerm, clIso;
  } const cases[] = {
      {"U block", Lines({" Atom      U(1,1)    U(2,2)", " Na   1   0.01(1)   0.02      0.03      0         0         0",
                         " RVAL x"}), 8, -1, 0.01, 0},
      {"beta block", Lines({" Atom      Beta(1,1) Beta(2,2)", " Na   1   0.001     0.002     0.003     0         0         0"}),
       0, -1, 0.001, 0},
      {"B= apart", Lines({" Cl   1  B=  1.25"}), -1, 6, 0, 1.25},
      {"U= apart", Lines({" Cl   1  U= 0.0123456"}), -1, 10, 0, 0.0123456},
      {"B= attached is no isotropic row", Lines({" Cl   1  B=1.25"}), -1, -1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Read(atoms + c.rows);
    ASSERT_EQ(2, ModelState.InputAtomCount);
    EXPECT_EQ(c.naType, inat[0][0].OrtepType);
    EXPECT_EQ(c.clType, inat[0][1].OrtepType);
    if (c.naType >= 0) {
      EXPECT_DOUBLE_EQ(c.naTerm, inat[0][0].Aniso[0]);
    }
    if (c.clType >= 0) {
      EXPECT_DOUBLE_EQ(c.clIso, inat[0][1].IsoValue);
    }
  }

  seam.ExpectMessage("Error reading aniso tf line", "Error");
  // One unreadable term rejects the whole row: 0.01 comes before zz, yet the atom stays without a
  // factor.
  Read(atoms + Lines({" Atom      U(1,1)", " Na   1   0.01      zz        0.03      0         0         0"}));
  EXPECT_EQ(-1, inat[0][0].OrtepType);
  seam.ExpectMessage("Error reading isotropic tf line", "Error");
  Read(atoms + Lines({" Cl   1  B="}));
  seam.ExpectMessage("Temperature factor atom label not identified", "Message");
  Read(atoms + Lines({" Cl   2  B= 1"}));
}

}  // namespace
