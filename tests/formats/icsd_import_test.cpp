// The ICSD front end: the layout told from the entry headers, the entry
// list and its names, the choice of an entry by its place, the messages
// for files of no layout or of two, and the value rules the readers share.
#include <string>

#include "formats/icsd_values.h"
#include "model/structure.h"
#include "tests/formats/icsd_test_support.h"

namespace {

using icsdtest::IcsdTest;
using icsdtest::Lines;

// The Na row has no occupancy and the Cl row has 0.5, and the TF block covers Na alone, so one
// import tests both the given and the default values. Other tests cut this text at " TF" and after
// 30 characters, which relies on the wording of its records.
const std::string kRockSalt = Lines({
    " COL  Collection Code 100",
    " NAME Sodium chloride",
    " CELL a=5.640(2) b=5.640(2) c=5.640(2) a=90. b=90. g=90.",
    " SGR  F m -3 m      (225)",
    " PARM Atom__No OxStat  Wyck -----X----- -----Y----- -----Z-----  -SOF-",
    "      Na   1  1.000 4a  0 0 0",
    "      Cl   1 -1.000 4b  1/2 1/2 1/2 0.5",
    " TF   Atom   U(1,1)  U(2,2)  U(3,3)  U(1,2)  U(1,3)  U(2,3)",
    "      Na   1 0.011 0.012 0.013 0.001 0.002 0.003",
});
// Differs from the rock salt entry in being named by MINR and having no TF block.
const std::string kQuartz = Lines({
    " COL  Collection Code 200",
    " MINR Quartz",
    " CELL a=4.913 b=4.913 c=5.405 a=90 b=90 g=120",
    " SGR  P 32 2 1      (154)",
    " PARM Atom__No OxStat  Wyck -----X----- -----Y----- -----Z-----  -SOF-",
    "      Si   1  4.000 3a  0.4697 0 0",
});

// A triclinic cell in P 1.
const char* const kCell = " CELL a=5 b=6 c=7 a=80 b=85 g=95\n SGR  P 1";

// Imports the same file twice with different choices. The second import must replace the first
// one's atoms, which the fall from two atoms to one shows.
TEST_F(IcsdTest, TwoRetrieveEntriesAreListedAndTheChosenOneRead) {
  choose = 1;
  ASSERT_EQ(1, Import(kRockSalt + kQuartz));
  // A line of the chooser holds the place, the collection code and the name.
  EXPECT_EQ((std::vector<std::string>{"  1   100 Sodium chloride", "  2   200 Quartz"}), offered);
  const StructureRecord& s = Structures[0];
  EXPECT_DOUBLE_EQ(5.64, s.Cell[0]);
  // Angles in the structure record are not kept in degrees, so they are converted first and
  // compared with a tolerance.
  EXPECT_NEAR(90.0, Degrees(s.Cell[5]), 1e-9);
  EXPECT_EQ("F m -3 m", FieldText(s.HMSymbol, sizeof s.HMSymbol));
  EXPECT_EQ(225, s.ITNumber);
  EXPECT_EQ("Sodium chloride", FieldText(ModelState.Title, sizeof ModelState.Title));
  ASSERT_EQ(2, ModelState.InputAtomCount);
  const InputAtom* na = Atom("Na1");
  const InputAtom* cl = Atom("Cl1");
  // Atom can find nothing, so both pointers are checked before they are used.
  ASSERT_TRUE(na && cl);
  EXPECT_DOUBLE_EQ(1.0, na->Occupants[0].Charge);
  EXPECT_DOUBLE_EQ(1.0, na->Occupants[0].Occupancy);
  EXPECT_EQ(8, na->OrtepType);
  EXPECT_DOUBLE_EQ(0.011, na->Aniso[0]);
  EXPECT_DOUBLE_EQ(0.003, na->Aniso[5]);
  EXPECT_STREQ("4a", na->ElementText);
  EXPECT_STREQ("Na", na->Occupants[0].Element);
  EXPECT_DOUBLE_EQ(-1.0, cl->Occupants[0].Charge);
  EXPECT_DOUBLE_EQ(0.5, cl->Occupants[0].Occupancy);
  EXPECT_DOUBLE_EQ(0.5, cl->Position[2]);
  // Cl has no row in the TF block, which leaves it at -1.
  EXPECT_EQ(-1, cl->OrtepType);

  choose = 2;
  ASSERT_EQ(1, Import(kRockSalt + kQuartz));
  EXPECT_EQ("Quartz", FieldText(ModelState.Title, sizeof ModelState.Title));
  ASSERT_EQ(1, ModelState.InputAtomCount);
  EXPECT_STREQ("Si1", inat[0][0].Label);
  EXPECT_NEAR(120.0, Degrees(Structures[0].Cell[5]), 1e-9);
}

TEST_F(IcsdTest, OneEntryIsReadWithoutTheChooser) {
  choose = 0;  // a chooser would cancel
  ASSERT_EQ(1, Import(kQuartz));
  // Nothing was offered, so the chooser did not run; otherwise the 0 above would have made the
  // import fail.
  EXPECT_TRUE(offered.empty());
  EXPECT_EQ(1, ModelState.InputAtomCount);
  // Without name lines too.
  ASSERT_EQ(1, Import(Lines({" COL  ICSD Collection Code 12345", " CELL a=5 b=6 c=7 a=80 b=85 g=95",
                             " SGR  P 1", " PARM", "      C 1 0 1a 0.1 0.2 0.3"})));
  EXPECT_TRUE(offered.empty());
  EXPECT_DOUBLE_EQ(0.1, inat[0][0].Position[0]);
}

// The list takes in entries of both layouts, but a single reader is used, that of the last header
// seen. The choice is therefore the CAN/SND entry, the second in the list.
TEST_F(IcsdTest, HeadersOfTwoLayoutsAreToldOnceAndTheLastLayoutRead) {
  seam.ExpectMessage("Conflicting file types", "Error");
  choose = 2;
  ASSERT_EQ(1, Import(kRockSalt + Lines({"ID: 300", "NA: Rutile", "CE: a=4.59 b=4.59 c=2.96",
                                          "    alpha=90 beta=90 gamma=90 spgr=P42/mnm",
                                          "AT COORDS: ATOM     X         Y         Z",
                                          "           Ti1     0.00000   0.00000   0.00000",
                                          "-----"})));
  EXPECT_EQ((std::vector<std::string>{"  1   100 Sodium chloride", "  2   300 Rutile"}), offered);
  EXPECT_EQ("Rutile", FieldText(ModelState.Title, sizeof ModelState.Title));
  ASSERT_EQ(1, ModelState.InputAtomCount);
  EXPECT_STREQ("Ti1", inat[0][0].Label);
  EXPECT_NEAR(4.59, Structures[0].Cell[0], 1e-12);
}

TEST_F(IcsdTest, FilesWithoutAnEntryHeaderAreNotIdentified) {
  // The third text is built with an explicit length of 9 because it holds NUL bytes, at which a
  // plain literal would end. The last one starts inside the NAME line, so its records are intact
  // but have no COL header.
  for (const std::string& text : {std::string("\n\n   \n\n"), std::string(""),
                                  std::string("\x01\x02\xff\x00 COL\x00", 9), kRockSalt.substr(30)}) {
    // The texts are unprintable or long, so their length serves to tell them apart in a failure.
    SCOPED_TRACE(text.size());
    seam.ExpectMessage("ICSD file type not identified", "Error");
    EXPECT_EQ(0, Import(text));
    seam.VerifyDone();
  }
}

// Each case: the lines of a file and the names of its entries.
struct NameCase {
  const char* what;
  std::string text;
  std::vector<std::string> names;
};

// Each text has at least two headers, since a file with one entry is read without a chooser and
// would offer no names.
TEST_F(IcsdTest, EntriesAreNamedFromTheLinesAfterTheirHeader) {
  const std::string col = " COL  Collection Code ";
  // In the first case MINR is the fifth line after its header and replaces the chemical name. In
  // the second it is the seventh, beyond the six lines looked at, so the chemical name stands.
  // Codes are listed as numbers: "00001" shows as 1. The 26-letter name loses its y and z.
  const NameCase cases[] = {
      {"mineral within six lines wins", Lines({" COL  Collection Code 1", " NAME Silicon dioxide", " X", " X",
                                               " X", " MINR Quartz", " COL  Collection Code 2"}),
       {"  1   1 Quartz", "  2   2"}},
      {"mineral on the seventh line unseen",
       Lines({" COL  Collection Code 1", " NAME Silicon dioxide", " X", " X", " X", " X", " X", " MINR Quartz",
              " COL  Collection Code 2"}),
       {"  1   1 Silicon dioxide", "  2   2"}},
      {"a header right after a short entry",
       Lines({" COL  Collection Code 1", " NAME A", " COL  Collection Code 2", " NAME B"}),
       {"  1   1 A", "  2   2 B"}},
      {"names cut to 24 characters",
       Lines({" COL  Collection Code 7", " NAME abcdefghijklmnopqrstuvwxyz", " COL  Collection Code 8"}),
       {"  1   7 abcdefghijklmnopqrstuvwx", "  2   8"}},
      {"CANSND: the mineral name after a TV: line",
       Lines({"ID: 11", "NA: Silicon dioxide", "TV: 1", "MN: Quartz", "-----", "ID: 12", "NA: Corundum",
              "CE: a=1"}),
       {"  1   11 Quartz", "  2   12 Corundum"}},
      {"Original entries by the fifth word of their header",
       Lines({" **** COLLECTION CODE COL= 00001", " NAME Halite", "", " **** COLLECTION CODE COL= 42"}),
       {"  1   1 Halite", "  2   42"}},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Cancels the chooser, so no entry is read and the offered list is all that is tested.
    choose = 0;
    EXPECT_EQ(0, Import(c.text));
    EXPECT_EQ(c.names, offered);
  }
}

// The two entries share their code but differ in title, element and number of atoms, so reading
// the wrong one, or both, would show in the checks.
TEST_F(IcsdTest, EntriesOfEqualCodesAreChosenByTheirPlace) {
  const std::string entry1 = Lines({" COL  Collection Code 00001", " NAME first", kCell, " PARM",
                                    "      Na 1 0 4a 0.1 0 0"});
  const std::string entry2 = Lines({" COL  Collection Code 00001", " NAME second", kCell, " PARM",
                                    "      Cl 1 0 4a 0.2 0 0", "      Cl 2 0 4a 0.3 0 0"});
  choose = 2;
  ASSERT_EQ(1, Import(entry1 + entry2));
  EXPECT_EQ("second", FieldText(ModelState.Title, sizeof ModelState.Title));
  ASSERT_EQ(2, ModelState.InputAtomCount);
  EXPECT_STREQ("Cl1", inat[0][0].Label);
  EXPECT_STREQ("Cl2", inat[0][1].Label);
}

TEST_F(IcsdTest, CancelInTheChooserLeavesTheStructure) {
  // Puts a known structure in place without a chooser; the cancelled import after it must leave
  // its single Si1 atom.
  ASSERT_EQ(1, Import(kQuartz));
  choose = 0;
  EXPECT_EQ(0, Import(kRockSalt + kQuartz));
  EXPECT_EQ(2u, offered.size());
  ASSERT_EQ(1, ModelState.InputAtomCount);
  EXPECT_STREQ("Si1", inat[0][0].Label);
}

TEST_F(IcsdTest, AHundredEntriesAreListedAndTheRestIgnored) {
  std::string text;
  // The atom of each entry carries the entry's own number, so the label read shows which entry was
  // used.
  for (int i = 1; i <= 150; ++i)
    text += " COL  Collection Code " + std::to_string(i) + "\n" + kCell + "\n PARM\n      C " + std::to_string(i) +
            " 0 1a 0.1 0.2 0.3\n";
  seam.ExpectMessage("More than 100 data sets: remainder ignored", "Message");
  // The last place that can still be chosen: it must be readable even though 50 more entries
  // follow.
  choose = 100;
  ASSERT_EQ(1, Import(text));
  EXPECT_EQ(100u, offered.size());
  // The place is set flush right in four columns, so 100 has one blank in front where 1 has three.
  EXPECT_EQ(" 100   100", offered.back());
  ASSERT_EQ(1, ModelState.InputAtomCount);
  EXPECT_STREQ("C100", inat[0][0].Label);
}

TEST_F(IcsdTest, UnderTypeEveryAtomGetsItsElementsNumber) {
  ProgramState.DataSets.AtomTypeSource = 1;
  // The text is cut before its TF record, so just the atom rows are left to be read. Na and Cl
  // must then get their atomic numbers, 11 and 17.
  ASSERT_EQ(1, Import(kRockSalt.substr(0, kRockSalt.find(" TF"))));
  EXPECT_EQ(11, Atom("Na1")->TypeNumber);
  EXPECT_EQ(17, Atom("Cl1")->TypeNumber);
}

// A plain TEST, without the fixture, as these functions work on their arguments alone. Case and
// leading zeros do not matter, DATE= changes retrieve to dated, and " COLX" is no header because
// COL has to be a word of its own.
TEST(IcsdValues, HeadersAndTheirCodes) {
  struct Case {
    const char* line;
    int32_t layout;
    int32_t code;
  } const cases[] = {
      {" COL  ICSD Collection Code 12345", kIcsdRetrieve, 12345},
      {" COL  ICSD Collection Code 12345 DATE=2001", kIcsdDated, 12345},
      {" col  collection code 77", kIcsdRetrieve, 77},
      {"ID: 300 X", kIcsdCansnd, 300},
      {"  **** COLLECTION CODE COL= 00042", kIcsdOriginal, 42},
      {"*data for ICSD #12345", kIcsdFindit, 12345},
      {" COLX", kIcsdNone, 0},
      {"", kIcsdNone, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(c.layout, IcsdHeaderLayout(c.line));
    // The code is asked for just when a layout was recognised; the 0 in the other rows is a
    // filler.
    if (c.layout) {
      EXPECT_EQ(c.code, IcsdCollectionCode(c.line, c.layout));
    }
  }
}

// A fraction takes one digit after the slash, so "1/25" is read as 1/2 and gives 0.5. Thirds and
// sixths are expected as decimals of twelve places and compared exactly; putting 1.0/3 here, or in
// the code tested, would make them fail.
TEST(IcsdValues, CoordinatesAsFractionsOrNumbers) {
  struct Case {
    const char* text;
    bool ok;
    double value;
  } const cases[] = {
      {"1/3(2)", true, 0.333333333333}, {"0.3333(2)", true, 0.3333}, {"1/2", true, 0.5},
      {"1/25", true, 0.5},              {"5/6", true, 0.833333333333}, {"2/3", true, 0.666666666667},
      {"7/8", true, 0.875},             {"-0.25", true, -0.25},        {"x", false, 0},
      {"(1)", false, 0},                {"nan", false, 0},             {"", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // -9 is no expected value, so a call that reports success without setting the result is
    // caught.
    double v = -9;
    EXPECT_EQ(c.ok, IcsdCoordinate(c.text, v));
    if (c.ok) {
      EXPECT_EQ(c.value, v);
    }
  }
  EXPECT_EQ("Na1", IcsdLabel("Na", "1"));
  // The blank inside the symbol is dropped and the number added, giving "OH212345", which is then
  // cut to seven characters.
  EXPECT_EQ("OH21234", IcsdLabel("O H2", "12345"));
}

}  // namespace
