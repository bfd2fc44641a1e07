// The CAN/SND reader on small entries: titles, the cell with its
// continuation line, crystal system and symbol words, the atom columns and
// the anisotropic block.
#include <cstdio>
#include <initializer_list>
#include <string>

#include "formats/icsd_cansnd_reader.h"
#include "tests/formats/icsd_test_support.h"

namespace {

using icsdtest::IcsdTest;
using icsdtest::Lines;
using icsdtest::ReadWith;

// Hands the text straight to the CAN/SND reader, with no entry list or chooser. The header is
// returned, while the atoms are found in the global inat and ModelState.
ImportHeader Read(const std::string& text) { return ReadWith(ReadIcsdCansnd, text); }

// An anisotropic row: the label in four columns, each term in twelve.
std::string Row(const char* label, std::initializer_list<const char*> terms) {
  // Holds one field at a time. The label format both pads and cuts, so "Si1" becomes "Si1 " and a
  // longer label loses its end.
  char text[160];
  std::snprintf(text, sizeof text, "%-4.4s", label);
  std::string row = text;
  for (const char* t : terms) {
    // This format pads but does not cut. A term of more than twelve characters would push the
    // later ones out of their columns; "-1.2346e-05" has eleven and still leaves a blank.
    std::snprintf(text, sizeof text, "%-12s", t);
    row += text;
  }
  return row;
}

// The same two name records are given in both orders, so neither NA: nor MN: has precedence here:
// the later one replaces the earlier.
TEST_F(IcsdTest, CansndTitleIsTheLastNameRecord) {
  EXPECT_EQ("Quartz", FieldText(Read(Lines({"ID: 1", "NA: Silicon oxide", "MN: Quartz"})).Title));
  EXPECT_EQ("Silicon oxide", FieldText(Read(Lines({"ID: 1", "MN: Quartz", "NA: Silicon oxide"})).Title));
}

// Each case: the CE: record and the line after it; the cell, system, axes
// and symbol they give.
struct CellCase {
  const char* what;
  const char* first;
  const char* second;
  // In the order a, b, c, alpha, beta, gamma, with the angles in degrees.
  double cell[6];
  // 0 when no SYS word is given, and 1 when the word is not recognised.
  int32_t system;
  // Compared with RhombohedralCode: 2 for rhombohedral axes, 0 otherwise.
  int32_t axes;
  const char* symbol;
};

// Lengths and angles left out are filled in from the system and axes. With SYS=R and a symbol
// ending in R, a=5 and alpha=60 give 5, 5, 5, 60, 60, 60. With one ending in H, a=5 and c=13 give
// b=5 and gamma=120. The closing R or H is taken off the stored symbol. In the last case SYS
// follows SPGR and puts the axes code back to 0, so the order of the words matters.
TEST_F(IcsdTest, CansndCellWords) {
  const CellCase cases[] = {
      {"continued", "CE: a=5.1(1) b=6 c=7", "   alpha=80 beta=85(2) gamma=95 spgr=P-1",
       {5.1, 6, 7, 80, 85, 95}, 0, 0, "P-1"},
      {"all on one line loses the next", "CE: a=5 b=6 c=7 alpha=80 beta=85 gamma=95 spgr=P1",
       "NA: lost", {5, 6, 7, 80, 85, 95}, 0, 0, "P1"},
      {"angles preset to 90", "CE: a=5 b=5 c=7 SYS=TETRAGONAL", "", {5, 5, 7, 90, 90, 90}, 5, 0, ""},
      {"monoclinic", "CE: a=5 b=6 c=7", "   beta=100 SYS=MONOCLINIC", {5, 6, 7, 90, 100, 90}, 2, 0, ""},
      {"unknown system letter", "CE: a=5 b=6 c=7 SYS=x", "", {5, 6, 7, 90, 90, 90}, 1, 0, ""},
      {"rhombohedral symbol", "CE: a=5 alpha=60 SYS=R", "   SPGR=R-3mR", {5, 5, 5, 60, 60, 60}, 4, 2, "R-3m"},
      {"hexagonal symbol", "CE: a=5 c=13 SYS=R", "   SPGR=R-3mH", {5, 5, 13, 90, 90, 120}, 4, 0, "R-3m"},
      {"system after the symbol sets the axes back", "CE: a=5 c=13 SPGR=R-3mR", "   SYS=RHOMBOHEDRAL",
       {5, 5, 13, 90, 90, 120}, 4, 0, "R-3m"},
  };
  for (const CellCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The line after CE: is taken as its continuation whatever it holds. That is why the "NA:
    // lost" line of the second case sets no title, as the empty title below confirms.
    const ImportHeader h = Read(Lines({"ID: 1", c.first, c.second}));
    EXPECT_EQ(1, h.CellGiven);
    for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(c.cell[i], h.Cell[i]) << i;
    EXPECT_EQ(c.system, h.CrystalSystem);
    EXPECT_EQ(c.axes, h.RhombohedralCode);
    EXPECT_EQ(c.symbol, FieldText(h.HMSymbol));
    EXPECT_EQ("", FieldText(h.Title));
  }
}

// The Mg1 row has no z: it raises the one message and is dropped, and reading goes on with Ca1a.
// The dashes close the block, so K1 is not taken as an atom. That leaves three atoms.
TEST_F(IcsdTest, CansndAtomsAndAnisotropicRows) {
  seam.ExpectMessage("Error reading fractional coordinate line", "Error");
  Read(Lines({"ID: 1", "AT COORDS: ATOM     X         Y         Z",
              "           Si1     0.46970   0.00000   0.66667",
              "           O 1     0.41350   0.26690   0.78577",
              "           Mg1     0.1 0.2",
              "           Ca1a    0.1 0.2 0.3",
              "ANISOTROPIC TEMPERATURE FACTORS: U FORM",
              Row("Si1", {"0.0123(4)", "0.0234", "0.0345", "-1.2346e-05", "0", "0"}).c_str(),
              Row("O1", {"0.01", "0.02", "0.03", "0", "0", "0"}).c_str(),
              "---",
              "           K1      0.1 0.2 0.3"}));
  ASSERT_EQ(3, ModelState.InputAtomCount);
  EXPECT_STREQ("Si1", inat[0][0].Label);
  EXPECT_STREQ("Si", inat[0][0].Occupants[0].Element);
  EXPECT_DOUBLE_EQ(0.66667, inat[0][0].Position[2]);
  // The coordinate row writes "O 1" with a blank. The label is stored closed up, which lets the
  // anisotropic row for "O1" find it.
  EXPECT_STREQ("O1", inat[0][1].Label);
  EXPECT_STREQ("O", inat[0][1].Occupants[0].Element);
  EXPECT_STREQ("Ca1a", inat[0][2].Label);
  EXPECT_EQ(8, inat[0][0].OrtepType);
  // The uncertainty in brackets, "(4)", is dropped from "0.0123(4)".
  EXPECT_DOUBLE_EQ(0.0123, inat[0][0].Aniso[0]);
  EXPECT_DOUBLE_EQ(-1.2346e-05, inat[0][0].Aniso[3]);
  EXPECT_EQ(8, inat[0][1].OrtepType);
  EXPECT_DOUBLE_EQ(0.03, inat[0][1].Aniso[2]);
}

// The word after the colon picks the type: U gives 8, BETA 0 and B 4. "BX" is not taken for B, and
// like a heading with no word it falls back to 8.
TEST_F(IcsdTest, CansndAnisotropicForms) {
  const std::string atoms = Lines({"ID: 1", "AT COORDS:", "           Na1     0 0 0"});
  struct Case {
    const char* heading;
    int32_t type;
  } const cases[] = {{"ANISOTROPIC TEMPERATURE FACTORS: U FORM", 8},
                     {"ANISOTROPIC TEMPERATURE FACTORS: BETA FORM", 0},
                     {"ANISOTROPIC TEMPERATURE FACTORS: B FORM", 4},
                     {"ANISOTROPIC TEMPERATURE FACTORS: BX", 8},
                     {"ANISOTROPIC TEMPERATURE FACTORS", 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heading);
    Read(atoms + Lines({c.heading, "Na1 1           2           3           0           0           0"}));
    EXPECT_EQ(c.type, inat[0][0].OrtepType);
  }

  // A field that is no number ends the rows; the rest of the file is read
  // as records again.
  seam.ExpectMessage("Error reading temp factor", "Error");
  // The second term is "x". The row is given up as a whole: the type stays -1 although its first
  // term was readable.
  const ImportHeader h = Read(atoms + Lines({"ANISOTROPIC TEMPERATURE FACTORS: U FORM",
                                             "Na1 1           x           3           0           0           0",
                                             "NA: after"}));
  EXPECT_EQ(-1, inat[0][0].OrtepType);
  EXPECT_EQ("after", FieldText(h.Title));

  // A label of more than four characters never matches its row.
  seam.ExpectMessage("Temperature factor atom label not identified", "Message");
  Read(Lines({"ID: 1", "AT COORDS:", "           Na123   0 0 0", "ANISOTROPIC TEMPERATURE FACTORS: U FORM",
              "Na123 1          2           3           0           0           0"}));
  EXPECT_EQ(-1, inat[0][0].OrtepType);
}

}  // namespace
