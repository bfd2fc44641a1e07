// The reader of ICSD dated files on small entries: the fixed-column atom
// rows, the nested anisotropic block, the isotropic rows after RVAL and the
// choice of an entry.
#include <string>

#include "formats/icsd_dated_reader.h"
#include "tests/formats/icsd_test_support.h"

namespace {

using icsdtest::IcsdTest;
using icsdtest::Lines;
using icsdtest::ReadWith;

// DATE= on the header line is what sets this layout apart from the plain retrieve one. The tests
// put this block in front of their own lines.
const std::string kHead = Lines({" COL  ICSD Collection Code 12345  DATE=01-Jan-2000", " NAME Sodium chloride",
                                 " CELL a=5.640(2) b=5.640 c=5.640 a=90 b=90 g=90", " SGR  F m -3 m"});
// The columns of these rows are fixed, so changing the blanks changes what is read. The Cl row
// leaves out the last column on purpose, to test the default occupancy.
const std::string kAtoms = Lines({" PARM Atom__No OxStat Wyck -----X----- -----Y----- -----Z-----  -SOF-",
                                  "      Na    1 1.000 4a 0 0 0 1.0",
                                  "      Cl    1 -1.00 4b 1/2 1/2 1/2"});

// Goes straight to the dated reader, while Import also recognises the layout, lists the entries
// and asks for a choice.
ImportHeader Read(const std::string& text) { return ReadWith(ReadIcsdDated, text); }

TEST_F(IcsdTest, DatedEntryIsListedAndRead) {
  ASSERT_EQ(1, Import(kHead + kAtoms));
  ASSERT_EQ(2, ModelState.InputAtomCount);
  EXPECT_STREQ("Na1", inat[0][0].Label);
  // The Wyck column ends up in ElementText, and OxStat becomes the charge.
  EXPECT_STREQ("4a", inat[0][0].ElementText);
  EXPECT_DOUBLE_EQ(1.0, inat[0][0].Occupants[0].Charge);
  EXPECT_DOUBLE_EQ(1.0, inat[0][0].Occupants[0].Occupancy);
  EXPECT_STREQ("Cl1", inat[0][1].Label);
  EXPECT_DOUBLE_EQ(1.0, inat[0][1].Occupants[0].Occupancy);  // no occupancy column
  EXPECT_DOUBLE_EQ(0.5, inat[0][1].Position[1]);
  // The SGR line gives no number, so 225 has to be found from the symbol "F m -3 m".
  EXPECT_EQ(225, Structures[0].ITNumber);
  EXPECT_DOUBLE_EQ(5.64, Structures[0].Cell[0]);

  // A choice of 0 cancels the chooser, so Import returns 0, but the list it offered is kept and
  // can be checked.
  choose = 0;
  EXPECT_EQ(0, Import(kHead + kAtoms + " COL  ICSD Collection Code 777 DATE=02-Feb-2001\n NAME Second\n"));
  EXPECT_EQ((std::vector<std::string>{"  1   12345 Sodium chloride", "  2   777 Second"}), offered);
}

TEST_F(IcsdTest, DatedAnisotropicAndIsotropicBlocks) {
  // Three kinds of rows follow one another: anisotropic rows under the "Atom U11" heading, then
  // RVAL, which ends them, then isotropic rows. The closing SGR line falls among the isotropic
  // rows, matches no atom and raises the expected message.
  const std::string text = kHead + kAtoms +
                           Lines({"      Atom U11     U22       U33       U12       U13       U23",
                                  "      Na  1    0.0123(4) 0.011     0.012     x         0         0",
                                  "       ",  // position 6 blank: passed over
                                  " RVAL 0.03",
                                  "",
                                  " TEST 1",
                                  " Cl   1  B= 1.25",
                                  "",
                                  " SGR  P 1"});
  seam.ExpectMessage("Temperature factor atom label not identified", "Message");
  const ImportHeader h = Read(text);
  ASSERT_EQ(2, ModelState.InputAtomCount);
  EXPECT_EQ(8, inat[0][0].OrtepType);
  EXPECT_DOUBLE_EQ(0.0123, inat[0][0].Aniso[0]);
  EXPECT_DOUBLE_EQ(0.0, inat[0][0].Aniso[3]);  // no number: zero
  // An isotropic value given as "B=" is stored with type 6.
  EXPECT_EQ(6, inat[0][1].OrtepType);
  EXPECT_DOUBLE_EQ(1.25, inat[0][1].IsoValue);
  EXPECT_EQ("F m -3 m", FieldText(h.HMSymbol));  // the SGR after RVAL was an isotropic row

  seam.ExpectMessage("Error reading iso tf line", "Error");
  // The Cl row after RVAL has a label but no value, which gives the message expected above.
  Read(kHead + kAtoms + Lines({" RVAL", " Cl 1"}));
  // Beta form from any other heading word.
  Read(kHead + kAtoms + Lines({"      Atom B11", "      Na  1    0.001     0.002     0.003     0         0         0"}));
  EXPECT_EQ(0, inat[0][0].OrtepType);
}

TEST_F(IcsdTest, DatedSecondEntryChosen) {
  // Uses the same collection code as the first entry, so the code alone cannot tell the two apart
  // and the choice has to go by place.
  const std::string second = Lines({" COL  ICSD Collection Code 12345  DATE=02-Feb-2001", " MINR Second",
                                    " CELL a=5 b=6 c=7 a=80 b=85 g=95", " SGR  P 1", " PARM",
                                    "      K     1 1.000 1a 0.1 0.2 0.3"});
  choose = 2;
  ASSERT_EQ(1, Import(kHead + kAtoms + second));
  EXPECT_EQ("Second", FieldText(ModelState.Title, sizeof ModelState.Title));
  // The first entry has two atoms; a count of 1 shows that none of them were carried over.
  ASSERT_EQ(1, ModelState.InputAtomCount);
  EXPECT_STREQ("K1", inat[0][0].Label);
}

}  // namespace
