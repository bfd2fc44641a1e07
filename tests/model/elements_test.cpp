/*
 * Checks how text such as an atom label is turned into an atomic number, and how site occupants
 * are numbered per element through a structure. Both work on shared state: a match leaves its
 * symbol in ModelState, and the numbering reads and writes the atoms of the current set. The tests
 * therefore fill those globals before each call and read them back afterwards.
 */
#include "model/elements.h"

#include <cstring>
#include <string>

#include "model/structure.h"
#include "tests/support/kx_test.h"
#include "tests/support/operator_fixture.h"

namespace {

using kxtest::KxTest;

class ElementsTest : public KxTest {};

TEST_F(ElementsTest, SymbolsAndLabelsGiveTheirAtomicNumbers) {
  struct Case {
    const char* text;
    int number;
    const char* symbol;  // LastElementSymbol after a match
  } cases[] = {
      {"Fe", 26, "Fe"}, {"FE1", 26, "Fe"}, {"C12", 6, "C"}, {"c", 6, "C"}, {"CA", 20, "Ca"},
      {"D1", 99, "D"},  {"t", 98, "T"},    {" O", 8, "O"},  {"u4+", 92, "U"}, {"Bk", 97, "Bk"},
      {"Q", 0, nullptr}, {"", 0, nullptr}, {" ", 0, nullptr}, {"1H", 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The marker shows that a failed lookup leaves the last symbol untouched.
    std::strcpy(ModelState.LastElementSymbol, "xx");
    EXPECT_EQ(c.number, ElementNumberFromSymbol(c.text));
    EXPECT_EQ(std::string(c.symbol ? c.symbol : "xx"), std::string(ModelState.LastElementSymbol));
  }
  EXPECT_EQ(0, ElementNumberFromSymbol(nullptr));
}

TEST_F(ElementsTest, OccupantsAreNumberedPerElementWithWaterOxygenAsOxygen) {
  auto site = [](std::initializer_list<const char*> elements) {
    InputAtom atom = kxtest::MakeAtom("S", 0, 0, 0);
    // The count doubles as the write index, so it must start at zero.
    atom.OccupantCount = 0;
    for (const char* e : elements) std::strcpy(atom.Occupants[atom.OccupantCount++].Element, e);
    return atom;
  };
  kxtest::SetAtomArray(0, {site({"Fe", "O"}), site({"OH2"}), site({"Fe", "OH1", "Mn"})});
  NumberSiteOccupants();
  // Oxygen runs through O, OH2 and OH1 as 1, 2, 3, while Fe reaches 2 at the third atom. The zeros
  // pad unused places.
  const int want[3][3] = {{1, 1, 0}, {2, 0, 0}, {2, 3, 1}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < inat[0][i].OccupantCount; ++j)
      EXPECT_EQ(want[i][j], inat[0][i].Occupants[j].ElementIndex) << "atom " << i << " occupant " << j;

  // The transformed structure numbers its own atoms.
  kxtest::SetAtomArray(1, {site({"Mn", "Mn"})});
  ModelState.CurrentSet = 1;
  NumberSiteOccupants();
  EXPECT_EQ(1, inat[1][0].Occupants[0].ElementIndex);
  EXPECT_EQ(2, inat[1][0].Occupants[1].ElementIndex);
  // Numbering set 1 must leave the numbers of set 0 standing.
  EXPECT_EQ(3, inat[0][2].Occupants[1].ElementIndex);
}

}  // namespace
