// Every setting of the table, built from its Hall symbol, against the
// operator sets, orders, point groups and crystal systems of the fixture
// tests/fixtures/spacegroups/settings.txt.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "model/sg_complete.h"
#include "model/sg_error.h"
#include "model/sg_hall.h"
#include "model/sg_tables.h"
#include "model/structure.h"
#include "tests/support/kx_test.h"

namespace {

using Operator = std::array<int, 12>;  // rotation row by row, translation mod 12

// The operators are a set, so the order of the fixture's lines does not matter and a repeated
// operator shows as a set smaller than order. The extension is kept as read, with "." for an empty
// one.
struct Setting {
  int row = 0;
  int number = 0;
  std::string extension;
  int order = 0;
  std::string pointGroup;
  std::string crystalSystem;
  std::string hall;
  std::set<Operator> operators;
};

// Each block is a head line followed by as many operator lines as its order says. Comments and
// blank lines are skipped only between blocks. A file that cannot be opened gives an empty vector,
// which the row count test then reports.
std::vector<Setting> ReadSettings() {
  std::ifstream in(kxtest::Fixture("spacegroups/settings.txt"));
  std::vector<Setting> settings;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    Setting s;
    std::istringstream head(line);
    head >> s.row >> s.number >> s.extension >> s.order >> s.pointGroup >> s.crystalSystem;
    size_t open = line.find('|'), close = line.rfind('|');
    // The Hall symbol is cut out between the bars and not read as a field, because its blanks
    // count: " P 2y" starts with one.
    s.hall = line.substr(open + 1, close - open - 1);
    for (int k = 0; k < s.order && std::getline(in, line); ++k) {
      std::istringstream ops(line);
      Operator op;
      for (int& v : op) ops >> v;
      s.operators.insert(op);
    }
    settings.push_back(s);
  }
  return settings;
}

const std::vector<Setting>& Settings() {
  // The fixture is parsed once, on first use, and all tests share the same vector.
  static const std::vector<Setting> settings = ReadSettings();
  return settings;
}

// Codes 1 to 32 index the table directly and 0 gives an empty name. Any other code gives "?", so a
// wrong code shows up as a failed comparison and not as a read past the array.
const char* PointGroupName(int code) {
  static const char* const names[33] = {
      "",    "1",     "-1",    "m",    "2",    "3",     "4",     "6",     "222",  "32",  "422",
      "622", "mm2",   "3m",    "4mm",  "6mm",  "2/m",   "-6",    "4/m",   "6/m",  "mmm", "-6m2",
      "4/mmm", "6/mmm", "-42m", "-3m", "-4",   "-3",    "23",    "m-3",   "-43m", "432", "m-3m"};
  return code >= 0 && code <= 32 ? names[code] : "?";
}

const char* SystemName(SgCrystalSystem s) {
  switch (s) {
    case SgCrystalSystem::Triclinic: return "triclinic";
    case SgCrystalSystem::Monoclinic: return "monoclinic";
    case SgCrystalSystem::Orthorhombic: return "orthorhombic";
    case SgCrystalSystem::Tetragonal: return "tetragonal";
    case SgCrystalSystem::Trigonal: return "trigonal";
    case SgCrystalSystem::Hexagonal: return "hexagonal";
    case SgCrystalSystem::Cubic: return "cubic";
    default: return "unknown";
  }
}

Operator ToOperator(const SeitzMx& M) {
  Operator op;
  for (int i = 0; i < 9; ++i) op[i] = M.R[i];
  // Reducing to 0..11 makes translations that differ by whole cells compare equal: -6 and 6 both
  // become 6.
  for (int i = 0; i < 3; ++i) op[9 + i] = iModPositive(M.T[i], 12);
  return op;
}

// The whole group of a completed record: each coset representative with
// every lattice vector and, for an implied centre, its inverted copy.
std::set<Operator> Expand(const SpaceGroupRecord& sg) {
  std::set<Operator> all;
  for (int i = 0; i < sg.nList; ++i) {
    for (int sign : {1, -1}) {
      // Only Centric -1 means that the inverted copies were left out of the list, so only then are
      // they made here.
      if (sign == -1 && sg.Centric != -1) continue;
      for (int v = 0; v < sg.Lattice->nTrVector; ++v) {
        SeitzMx M = sg.ListSeitzMx[i];
        for (int& r : M.R) r *= sign;
        // Inversion through the origin negates the translation along with the rotation, and the
        // centring vector is added afterwards. A component of 2 with a vector component of 6 gives
        // -2 + 6 = 4 for the inverted copy.
        for (int k = 0; k < 3; ++k) M.T[k] = sign * M.T[k] + sg.Lattice->TrVector[v][k];
        all.insert(ToOperator(M));
      }
    }
  }
  return all;
}

class SgSettings : public kxtest::KxTest {};

TEST_F(SgSettings, FixtureHoldsEveryRowOfTheTable) {
  // The other tests index Settings() by table row and depend on this equality.
  ASSERT_EQ(Settings().size(), static_cast<size_t>(kTabSgNameRows));
  for (int i = 0; i < kTabSgNameRows; ++i) {
    EXPECT_EQ(Settings()[i].hall, TabSgName[i].HallSymbol) << "row " << i + 1;
    EXPECT_EQ(Settings()[i].operators.size(), static_cast<size_t>(Settings()[i].order));
  }
}

TEST_F(SgSettings, EveryHallSymbolCompletesToItsGroupAndWritesItselfBack) {
  for (int i = 0; i < kTabSgNameRows; ++i) {
    const Setting& s = Settings()[i];
    SCOPED_TRACE("row " + std::to_string(s.row) + " '" + s.hall + "'");
    SgLastError = nullptr;
    SpaceGroupRecord sg;
    // The last argument asks for completion. After it the list may hold only representatives, so
    // the comparison goes through Expand, while OrderL gives the order of the whole group.
    ASSERT_EQ(BuildSpaceGroupFromSymbol(sg, s.hall.c_str(), 1, 0, 1), 0)
        << (SgLastError ? SgLastError : "");
    EXPECT_EQ(SgLastError, nullptr);
    EXPECT_EQ(Expand(sg), s.operators);
    EXPECT_EQ(sg.OrderL, s.order);
    EXPECT_EQ(PointGroupName(sg.PointGroup), s.pointGroup);
    // Building also writes the point group code into the structure entry, here number 0.
    EXPECT_EQ(Structures[0].PointGroupCode, sg.PointGroup);
    EXPECT_EQ(SystemName(sg.CrystalSystem), s.crystalSystem);
    EXPECT_STREQ(sg.HallSymbol, TabSgName[i].HallSymbol);
    // Two settings of Ccca share their Hall symbol (and so A and B
    // permutations); a Hall symbol finds the first of them.
    int first = 0;
    while (s.hall != TabSgName[first].HallSymbol) ++first;
    // Addresses are compared because the Hall symbol alone cannot tell rows that share it apart.
    EXPECT_EQ(sg.TabSgName, &TabSgName[first]);
    EXPECT_NE(sg.CCMx_LP, nullptr);
  }
}

TEST_F(SgSettings, WithoutCompletionTheListIsTheWholeClosure) {
  for (int i = 0; i < kTabSgNameRows; ++i) {
    const Setting& s = Settings()[i];
    SCOPED_TRACE("row " + std::to_string(s.row) + " '" + s.hall + "'");
    SgLastError = nullptr;
    SpaceGroupRecord sg;
    // With the last argument 0 the centring and inversion products stay in the list as entries of
    // their own, so nList is the full order and the list is compared without Expand.
    ASSERT_EQ(BuildSpaceGroupFromSymbol(sg, s.hall.c_str(), 1, 0, 0), 0)
        << (SgLastError ? SgLastError : "");
    std::set<Operator> list;
    for (int k = 0; k < sg.nList; ++k) list.insert(ToOperator(sg.ListSeitzMx[k]));
    EXPECT_EQ(sg.nList, s.order);
    EXPECT_EQ(list, s.operators);
  }
}

// As the operators of a structure file come: one at a time, centring and
// inversion included, with no symbol.
TEST_F(SgSettings, TheFullOperatorSetOfEverySettingFindsItsHallSymbol) {
  for (int i = 0; i < kTabSgNameRows; ++i) {
    const Setting& s = Settings()[i];
    SCOPED_TRACE("row " + std::to_string(s.row) + " '" + s.hall + "'");
    SgLastError = nullptr;
    SpaceGroupRecord sg;
    ASSERT_TRUE(AllocateSpaceGroupLists(sg));
    // The lists are allocated before the reset, and both come before the first operator is added.
    ResetSpaceGroupRecord(sg);
    // The set hands out operators in lexicographic order, those with -1 as first element foremost,
    // so closure must not depend on starting from the identity or from convenient generators. Many
    // of them are already present as products when their turn comes, and must be accepted without
    // change.
    for (const Operator& op : s.operators) {
      SeitzMx M;
      for (int k = 0; k < 9; ++k) M.R[k] = op[k];
      for (int k = 0; k < 3; ++k) M.T[k] = op[9 + k];
      ASSERT_EQ(Add2ListSeitzMx(sg, M), 0) << SgLastError;
    }
    // The length is checked before completion, which may reduce the list to representatives.
    ASSERT_EQ(sg.nList, s.order);
    ASSERT_EQ(CompleteSgInfo(sg, 1), 0) << SgLastError;
    EXPECT_STREQ(sg.HallSymbol, TabSgName[i].HallSymbol);
    EXPECT_EQ(sg.OrderL, s.order);
  }
}

TEST_F(SgSettings, NumberAndExtensionBuildTheirOwnRow) {
  for (int i = 0; i < kTabSgNameRows; ++i) {
    const TabSgNameRow& row = TabSgName[i];
    std::string name = std::to_string(row.SgNumber);
    // Row 14 with extension b1 becomes "14:b1"; a row without an extension is asked for by its
    // bare number.
    if (row.Extension[0]) name += std::string(":") + row.Extension;
    SCOPED_TRACE(name);
    SgLastError = nullptr;
    SpaceGroupRecord sg;
    ASSERT_EQ(BuildSpaceGroupFromSymbol(sg, name.c_str(), 2, 0, 1), 0)
        << (SgLastError ? SgLastError : "");
    // The result must be this very row. An equal Hall symbol would not be enough, since two rows
    // may share one.
    EXPECT_EQ(sg.TabSgName, &row);
    EXPECT_STREQ(sg.HallSymbol, row.HallSymbol);
  }
}

}  // namespace
