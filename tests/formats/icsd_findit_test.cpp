// The reader of ICSD FINDIT exports on small entries: the records, the
// atom table in both forms, the anisotropic table and the choice of an
// entry.
#include <string>

#include "formats/icsd_findit_reader.h"
#include "tests/formats/icsd_test_support.h"

namespace {

using icsdtest::IcsdTest;
using icsdtest::Lines;
using icsdtest::ReadWith;

// A complete entry with operators and isotropic B values. The last test makes a second entry by
// replacing "Sodium chloride" and " Na   1" in a copy, so both must stay spelled as they are.
const std::string kSalt = Lines({
    "*data for ICSD #9853",
    "Coll Code   9853",
    "Chem Name   Sodium chloride",
    "Unit Cell   5.640(2) 5.640 5.640 90. 90. 90.",
    "Space Group F m -3 m",
    "Symmetry                 x,y,z",
    "                         -x,-y,-z",
    "",
    "Atom  #  OX   SITE     x        y        z       SOF  H  ITF(B)",
    " Na   1  1.0  4 a   0        0        0       1.0   0  1.20",
    " Cl   1 -1.0  4 b   1/2      1/2      1/2     1.0   0  1.10",
    "*end",
});

// Calls the FINDIT reader directly and returns its header; the atoms and operators are looked up
// in the globals.
ImportHeader Read(const std::string& text) { return ReadWith(ReadIcsdFindit, text); }

TEST_F(IcsdTest, FinditEntry) {
  ProgramState.DataSets.SymmetrySource = 0;
  ASSERT_EQ(1, Import(kSalt, kImportIcsdFindit, "salt.fnd"));
  EXPECT_EQ("Sodium chloride", FieldText(ModelState.Title, sizeof ModelState.Title));
  // One operator stands on the Symmetry line and one on the line below it; the blank line ends the
  // list.
  EXPECT_EQ(2, Structures[0].LineCount);
  ASSERT_EQ(2, ModelState.InputAtomCount);
  const InputAtom& na = inat[0][0];
  EXPECT_STREQ("Na1", na.Label);
  // The site is written "4 a" in the table and stored without its blank.
  EXPECT_STREQ("4a", na.ElementText);
  EXPECT_DOUBLE_EQ(1.0, na.Occupants[0].Charge);
  // ITF(B) in the table heading gives type 6; a heading with ITF(U) gives 10, as the next test
  // shows.
  EXPECT_EQ(6, na.OrtepType);
  EXPECT_DOUBLE_EQ(1.2, na.IsoValue);
  EXPECT_STREQ("Cl1", inat[0][1].Label);
  EXPECT_DOUBLE_EQ(0.5, inat[0][1].Position[2]);
  EXPECT_DOUBLE_EQ(5.64, Structures[0].Cell[0]);
}

// Each case: the text of an entry; what it gives.
struct FinditCase {
  const char* what;
  std::string text;
  // Called after the entry has been read. It gets the header and looks at the globals for the
  // atoms.
  std::function<void(const ImportHeader&)> check;
};

TEST_F(IcsdTest, FinditVariants) {
  const std::string head = "*data for ICSD #1\nUnit Cell   5 6 7 80 85 95\nSpace Group P 1\n";
  // The headings decide how rows are read. Without an OX column the charge is 0. A row that stops
  // after z has occupancy 1 and type -1. In the anisotropic table, U11 gives type 8, B11 gives 4
  // and Beta11 gives 0.
  const FinditCase cases[] = {
      {"no oxidation states",
       head + Lines({"Atom  #  SITE     x        y        z       SOF  H  ITF(U)",
                     " Na   1  4 a   0.1      0.2      0.3     0.5   0  0.012", "*end"}),
       [](const ImportHeader&) {
         EXPECT_DOUBLE_EQ(0.0, inat[0][0].Occupants[0].Charge);
         EXPECT_DOUBLE_EQ(0.5, inat[0][0].Occupants[0].Occupancy);
         EXPECT_EQ(10, inat[0][0].OrtepType);
         EXPECT_DOUBLE_EQ(0.012, inat[0][0].IsoValue);
       }},
      {"a row that ends after z",
       head + Lines({"Atom  #  OX   SITE     x        y        z", " Na   1  1.0  4 a   0.1 0.2 0.3"}),
       [](const ImportHeader&) {
         EXPECT_DOUBLE_EQ(1.0, inat[0][0].Occupants[0].Occupancy);
         EXPECT_EQ(-1, inat[0][0].OrtepType);
       }},
      {"anisotropic U",
       head + Lines({"Atom  #  SITE     x        y        z", " Na   1  4 a   0.1 0.2 0.3", "",
                     "Lbl  Type U11         U22         U33         U12         U13         U23",
                     "Na1  Na+  0.0110      0.0120      0.0130      0.0010      0.0020      0.0030", "", "*end"}),
       [](const ImportHeader&) {
         EXPECT_EQ(8, inat[0][0].OrtepType);
         EXPECT_DOUBLE_EQ(0.011, inat[0][0].Aniso[0]);
         // The terms keep the order of their heading, U11, U22, U33, U12, U13, U23, so index 5 is
         // U23.
         EXPECT_DOUBLE_EQ(0.003, inat[0][0].Aniso[5]);
       }},
      {"anisotropic B",
       head + Lines({"Atom  #  SITE     x        y        z", " Na   1  4 a   0.1 0.2 0.3",
                     "Lbl  Type B11", "Na1  Na+  1.1         1.2         1.3         0           0           0"}),
       [](const ImportHeader&) { EXPECT_EQ(4, inat[0][0].OrtepType); }},
      {"anisotropic beta",
       head + Lines({"Atom  #  SITE     x        y        z", " Na   1  4 a   0.1 0.2 0.3",
                     "Lbl  Type Beta11", "Na1  Na+  0.001       0.002       0.003       0           0           0"}),
       [](const ImportHeader&) { EXPECT_EQ(0, inat[0][0].OrtepType); }},
      {"rhombohedral", "*data for ICSD #1\nSpace Group R -3 m R\n",
       [](const ImportHeader& h) { EXPECT_EQ(2, h.RhombohedralCode); }},
      {"hexagonal", "*data for ICSD #1\nSpace Group R -3 m H\n",
       [](const ImportHeader& h) { EXPECT_EQ(0, h.RhombohedralCode); }},
      {"four operators, then the atom heading",
       head + Lines({"Symmetry                 x,y,z", "                         -x,-y,-z",
                     "                         -x,y,-z", "                         x,-y,z",
                     "Atom  #  SITE     x        y        z", " Na   1  4 a   0.1 0.2 0.3"}),
       [](const ImportHeader& h) {
         // No blank line separates the operators from the atom heading. The heading must end the
         // list without being counted as a fifth operator, and must still open the atom table.
         EXPECT_EQ(4, Structures[0].LineCount);
         EXPECT_STREQ("x,-y,z", Structures[0].OperatorLines[3]);
         EXPECT_EQ(1, h.OperatorsGiven);
         EXPECT_EQ(1, ModelState.InputAtomCount);
       }},
      {"mineral name wins", "*data for ICSD #1\nMin Name    Halite\nChem Name   Sodium chloride\n",
       [](const ImportHeader& h) { EXPECT_EQ("Halite", FieldText(h.Title)); }},
  };
  for (const FinditCase& c : cases) {
    SCOPED_TRACE(c.what);
    const ImportHeader h = Read(c.text);
    c.check(h);
    seam.VerifyDone();
  }

  // The reader knows headings for U, B and Beta; another letter raises this message.
  seam.ExpectMessage("Unknown anisotropic temperature factor type", "Error");
  Read(head + "Lbl  Type Q11\n");
  seam.ExpectMessage("Error reading Unit Cell line", "Error");
  // Five numbers instead of six reject the line, and CellGiven stays 0. In the next check there
  // are six fields but one is no number, which has its own message and the same result.
  EXPECT_EQ(0, Read("*data for ICSD #1\nUnit Cell   5 6 7 80 85\n").CellGiven);
  seam.ExpectMessage("Error reading cell parameter", "Error");
  EXPECT_EQ(0, Read("*data for ICSD #1\nUnit Cell   5 6 x 80 85 95\n").CellGiven);
  // The messages are due in the order of the rows: the Na row has no z, and the K row has a letter
  // for y. Both rows are dropped, so no atom is left.
  seam.ExpectMessage("Error reading PARM line", "Error");
  seam.ExpectMessage("Error reading fractional coordinate line", "Error");
  Read(head + Lines({"Atom  #  SITE     x        y        z", " Na   1  4 a   0.1 0.2", " K   1  4 a   0.1 y 0.3"}));
  EXPECT_EQ(0, ModelState.InputAtomCount);
}

TEST_F(IcsdTest, FinditSecondEntryOfEqualCodes) {
  std::string second = kSalt;
  // 15 is the length of "Sodium chloride". The name may change length because nothing after it on
  // its line depends on a column.
  second.replace(second.find("Sodium chloride"), 15, "Second entry");
  // Old and new text are both seven characters long, so the rest of the row stays in its columns.
  second.replace(second.find(" Na   1"), 7, " K    1");
  choose = 2;
  ProgramState.DataSets.SymmetrySource = 0;
  ASSERT_EQ(1, Import(kSalt + second, kImportIcsdFindit, "two.fnd"));
  // Both entries show code 9853; the number in front is their place in the file, and that is what
  // the choice refers to.
  EXPECT_EQ((std::vector<std::string>{"  1   9853 Sodium chloride", "  2   9853 Second entry"}), offered);
  EXPECT_EQ("Second entry", FieldText(ModelState.Title, sizeof ModelState.Title));
  ASSERT_EQ(2, ModelState.InputAtomCount);
  EXPECT_STREQ("K1", inat[0][0].Label);
}

}  // namespace
