// The RETRIEVE reader on small entries written for each record: titles,
// cell, symbol, operators, atom rows, TF and ITF rows, and their messages.
#include <string>

#include "formats/icsd_retrieve_reader.h"
#include "tests/formats/icsd_test_support.h"

namespace {

using icsdtest::IcsdTest;
using icsdtest::Lines;
using icsdtest::ReadWith;

const std::string kHead = Lines({" COL  Collection Code 1", " CELL a=5 b=6 c=7 a=80 b=85 g=95"});

ImportHeader Read(const std::string& text) { return ReadWith(ReadIcsdRetrieve, text); }

// A mineral name replaces the chemical name whichever record comes first, and of two records of
// the same kind the first is kept.
TEST_F(IcsdTest, RetrieveTitlesTakeTheMineralName) {
  struct Case {
    std::string text;
    const char* title;
  } const cases[] = {
      {Lines({" NAME Silicon oxide", " MINR Quartz"}), "Quartz"},
      {Lines({" MINR Quartz", " NAME Silicon oxide"}), "Quartz"},
      {Lines({" NAME Silicon oxide", " NAME Other"}), "Silicon oxide"},
      {Lines({" MINR Quartz", " MINR Other"}), "Quartz"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    const ImportHeader h = Read(kHead + c.text);
    EXPECT_EQ(c.title, FieldText(h.Title));
  }
}

TEST_F(IcsdTest, RetrieveCellSymbolAndOperators) {
  // The trailing R of the symbol gives code 2. Blanks inside an operator are dropped, so "x+0.500,
  // y, z" is stored as x+0.500,y,z.
  ImportHeader h = Read(Lines({" CELL a=5.640(2) b=6 c=7(1) a=80 b=85.5 g=95", " SGR  R -3 m R   (166)",
                               " SYM  x+0.500, y, z  ", " SYM  -x,-y,-z"}));
  EXPECT_EQ(1, h.CellGiven);
  EXPECT_DOUBLE_EQ(5.64, h.Cell[0]);
  EXPECT_DOUBLE_EQ(7.0, h.Cell[2]);
  EXPECT_DOUBLE_EQ(85.5, h.Cell[4]);
  EXPECT_EQ("R -3 m R   ", FieldText(h.HMSymbol));  // up to the "("
  EXPECT_EQ(2, h.RhombohedralCode);
  EXPECT_EQ(1, h.OperatorsGiven);
  ASSERT_EQ(2, Structures[0].LineCount);
  EXPECT_STREQ("x+0.500,y,z", Structures[0].OperatorLines[0]);

  // Code 0 covers an explicit H, a symbol with no setting letter and one that is not rhombohedral
  // at all.
  for (const char* hexagonal : {" SGR  R -3 m H", " SGR  R -3 m", " SGR  P 1"}) {
    SCOPED_TRACE(hexagonal);
    EXPECT_EQ(0, Read(Lines({hexagonal})).RhombohedralCode);
  }

  seam.ExpectMessage("Error reading CELL line", "Error");
  EXPECT_EQ(0, Read(Lines({" CELL a=5 b=6 c=7 a=80 b=85"})).CellGiven);
  seam.ExpectMessage("Error reading cell parameter", "Error");
  h = Read(Lines({" CELL a=5 b=6 c=x a=80 b=85 g=95"}));
  EXPECT_EQ(0, h.CellGiven);
  EXPECT_DOUBLE_EQ(6.0, h.Cell[1]);  // the values before the bad one stay
  EXPECT_DOUBLE_EQ(0.0, h.Cell[2]);
}

TEST_F(IcsdTest, RetrieveAtomRows) {
  seam.ExpectMessage("Error reading fractional coordinate line", "Error");
  // Seven items make an atom row: Na has no occupancy and is accepted, while O 2 with six is
  // dropped without a message. The list of atoms not located has enough items but is still no
  // atom, and the y in the O 3 row gives the single message.
  Read(kHead + Lines({" PARM Atom__No OxStat  Wyck -----X----- -----Y----- -----Z-----  -SOF-",
                      "      Na   1  1.000 4a  0 0 0",
                      "      Cl   1 -1.000 4b  1/2 1/3(2) 0.3333(2) 0.5",
                      "      O    2 -2 8c 0.1 0.2",            // too few items: passed over
                      "      O    3 -2 8c 0.1 y 0.3",          // a coordinate that is no number
                      "      Atoms not located: H 1 0 0 0 0 0 0",
                      "      Fe  12 3 2a 0.25(1) 0.5 0.75 1.0",
                      " REM",
                      "      K    1 1 1a 0 0 0"}));                 // the block has ended
  ASSERT_EQ(3, ModelState.InputAtomCount);
  const InputAtom& na = inat[0][0];
  EXPECT_STREQ("Na1", na.Label);
  EXPECT_STREQ("Na1", na.Occupants[0].Label);
  EXPECT_STREQ("Na", na.Occupants[0].Element);
  EXPECT_STREQ("4a", na.ElementText);
  EXPECT_EQ(1, na.OccupantCount);
  EXPECT_EQ(-1, na.OrtepType);
  // The Na row has no occupancy item, and a missing one counts as full.
  EXPECT_DOUBLE_EQ(1.0, na.Occupants[0].Occupancy);
  const InputAtom& cl = inat[0][1];
  EXPECT_DOUBLE_EQ(0.5, cl.Position[0]);
  // The fraction 1/3(2) comes out with twelve decimals, not as the nearest double to one third.
  // EXPECT_DOUBLE_EQ allows four units in the last place, far less than the gap of about 3e-13, so
  // 1.0 / 3 would fail here.
  EXPECT_DOUBLE_EQ(0.333333333333, cl.Position[1]);
  EXPECT_DOUBLE_EQ(0.3333, cl.Position[2]);
  EXPECT_DOUBLE_EQ(0.5, cl.Occupants[0].Occupancy);
  EXPECT_DOUBLE_EQ(-1.0, cl.Occupants[0].Charge);
  EXPECT_STREQ("Fe12", inat[0][2].Label);
  EXPECT_DOUBLE_EQ(0.25, inat[0][2].Position[0]);
}

TEST_F(IcsdTest, RetrieveTemperatureFactorRows) {
  // Na 1 and Na 10 share their leading characters, so a match on the beginning of a label would
  // show up as a type on the wrong atom.
  const std::string atoms = kHead + Lines({" PARM", "      Na   1  1 4a 0 0 0", "      Na  10  1 4a 0.5 0 0",
                                          "      Cl   1 -1 4b 0.5 0.5 0.5"});
  // Expected types per atom, -1 for none. The data rows under U, B and beta headings look alike,
  // so the letter in the TF heading has to decide between 8, 4 and 0. A row with five terms
  // instead of six is ignored, and the run-together Na10 must leave Na1 at -1.
  struct Case {
    const char* what;
    std::string rows;
    int32_t naType, na10Type, clType;
    double naTerm, clTerm;
  } const cases[] = {
      {"U heading", Lines({" TF   Atom   U(1,1)  U(2,2)", "      Na  1 0.01 0.02 0.03 0 0 0"}), 8, -1, -1, 0.01, 0},
      {"B heading", Lines({" TF   Atom   B(1,1)", "      Na 1 1.1 1.2 1.3 0 0 0"}), 4, -1, -1, 1.1, 0},
      {"beta heading", Lines({" TF   Atom   \xce\xb2(1,1)", "      Na 1 0.001 0.002 0.003 0 0 0"}), 0, -1, -1, 0.001, 0},
      {"element and number run together",
       Lines({" TF   Atom   U(1,1)", "      Na10 0.01 0.02 0.03 0 0 0", "      Na 10 0.04 0 0 0 0 0"}), -1, 8, -1, 0, 0},
      {"too few terms", Lines({" TF   Atom   U(1,1)", "      Na 1 0.01 0.02 0.03 0 0"}), -1, -1, -1, 0, 0},
      {"ITF B attached", Lines({" ITF  Cl 1 B=1.5"}), -1, -1, 6, 0, 1.5},
      {"ITF U apart", Lines({" ITF  Cl  1   U= 0.0123"}), -1, -1, 10, 0, 0.0123},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Read(atoms + c.rows);
    ASSERT_EQ(3, ModelState.InputAtomCount);
    EXPECT_EQ(c.naType, inat[0][0].OrtepType);
    EXPECT_EQ(c.na10Type, inat[0][1].OrtepType);
    EXPECT_EQ(c.clType, inat[0][2].OrtepType);
    if (c.naType >= 0) {
      EXPECT_DOUBLE_EQ(c.naTerm, inat[0][0].Aniso[0]);
    }
    if (c.clType >= 0) {
      EXPECT_DOUBLE_EQ(c.clTerm, inat[0][2].IsoValue);
    }
  }

  seam.ExpectMessage("Error reading ITF line", "Error");
  Read(atoms + Lines({" ITF  Cl 1"}));
  // Both messages come from the single read below, one for K 1 in the TF rows and one for Cl 2 in
  // the ITF row: the element has to match as well as the number.
  seam.ExpectMessage("Temperature factor atom label not identified", "Message");
  seam.ExpectMessage("Temperature factor atom label not identified", "Message");
  Read(atoms + Lines({" TF   Atom   U(1,1)", "      K 1 0.01 0.02 0.03 0 0 0", " ITF  Cl 2 B=1"}));
  EXPECT_EQ(-1, inat[0][2].OrtepType);
}

TEST_F(IcsdTest, RetrieveReadsTheChosenEntryToTheNextHeader) {
  const std::string text = Lines({" COL  Collection Code 5", " PARM", "      Na 1 1 4a 0 0 0",
                                  " COL  Collection Code 5", " MINR Second", " PARM", "      Cl 1 1 4a 0 0 0",
                                  " COL  Collection Code 6", " PARM", "      K 1 1 4a 0 0 0"});
  IcsdEntryChoice choice;
  choice.chosen = true;
  // The position counts entries in the file from 1. Two entries carry collection code 5, so the
  // code alone could not tell them apart; position 2 picks the one named Second, and reading stops
  // at the next COL record, before K.
  choice.position = 2;
  const ImportHeader h = ReadWith(ReadIcsdRetrieve, text, choice);
  EXPECT_EQ("Second", FieldText(h.Title));
  ASSERT_EQ(1, ModelState.InputAtomCount);
  EXPECT_STREQ("Cl1", inat[0][0].Label);
}

}  // namespace
