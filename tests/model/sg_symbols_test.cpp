// Setting extensions and the lookup of space-group names in the table.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "model/sg_error.h"
#include "model/sg_symbols.h"
#include "tests/support/kx_test.h"

namespace {

class SgSymbols : public kxtest::KxTest {};

// A name looked up in a volume finds the row of Hall symbol `hall` and
// extension `ext`; hall == nullptr: nothing is found.
struct NameCase {
  const char* name;
  int volume;
  // The leading blank or minus is part of the symbol, so " P 2" and "-P 2" are different groups.
  const char* hall;
  const char* ext;
};

// Taking the array by reference lets N be deduced, so no case can be dropped by a wrong count. A
// failed ASSERT returns from this helper only: the remaining cases of that call are skipped, but
// the calling test goes on.
template <std::size_t N>
void ExpectLookups(const NameCase (&cases)[N]) {
  for (const NameCase& c : cases) {
    const TabSgNameRow* row = LookupSpaceGroupName(c.name, c.volume);
    const std::string what = std::string("\"") + c.name + "\" volume " + std::to_string(c.volume);
    if (c.hall == nullptr) {
      // The message names the row that was wrongly found, and guards against the null row of the
      // passing case.
      EXPECT_EQ(row, nullptr) << what << " found " << (row ? row->HallSymbol : "");
      continue;
    }
    ASSERT_NE(row, nullptr) << what;
    EXPECT_STREQ(row->HallSymbol, c.hall) << what;
    EXPECT_STREQ(row->Extension, c.ext) << what;
  }
}

// A blank code means that the text did not ask for that choice. A digit 1 or 2 sets both the
// origin and the cell choice, 3 only the cell, S and Z only the origin, as '1' and '2', and H and
// R only the axes. Axis letters may be in either case and lead or follow the digit, and loose
// spellings are normalised: "bac" becomes "ba-c", and "bb" or "b-" becomes "-b". Two digits, a
// digit with H, or a trailing blank is an error.
TEST_F(SgSymbols, ParseSettingExtension) {
  struct Case { const char* text; int result; char origin; char cell; char axes; const char* setting; };
  const Case cases[] = {
      {"", 0, ' ', ' ', ' ', ""},
      {"1", 0, '1', '1', ' ', ""},
      {"2", 0, '2', '2', ' ', ""},
      {"3", 0, ' ', '3', ' ', ""},
      {"1cab", 0, '1', '1', ' ', "cab"},
      {"2ba-c", 0, '2', '2', ' ', "ba-c"},
      {"H", 0, ' ', ' ', 'H', ""},
      {"r", 0, ' ', ' ', 'R', ""},
      {"S", 0, '1', ' ', ' ', ""},
      {"z", 0, '2', ' ', ' ', ""},
      {"cab", 0, ' ', ' ', ' ', "cab"},
      {"CAB", 0, ' ', ' ', ' ', "cab"},
      {"b1", 0, '1', '1', ' ', "b"},
      {"c3", 0, ' ', '3', ' ', "c"},
      {"-b2", 0, '2', '2', ' ', "-b"},
      {"cab1", 0, '1', '1', ' ', "cab"},
      {"bac", 0, ' ', ' ', ' ', "ba-c"},
      {"cba", 0, ' ', ' ', ' ', "-cba"},
      {"acb", 0, ' ', ' ', ' ', "a-cb"},
      {"b-", 0, ' ', ' ', ' ', "-b"},
      {"bb", 0, ' ', ' ', ' ', "-b"},
      {"cb", 0, ' ', ' ', ' ', "-c"},
      {"ab", 0, ' ', ' ', ' ', "-a"},
      {"-c1", 0, '1', '1', ' ', "-c"},
      {"1H", -1, 0, 0, 0, nullptr},
      {"12", -1, 0, 0, 0, nullptr},
      {"b12", -1, 0, 0, 0, nullptr},
      {"x", -1, 0, 0, 0, nullptr},
      {"cab ", -1, 0, 0, 0, nullptr},
  };
  for (const Case& c : cases) {
    SettingRequest request;
    EXPECT_EQ(ParseSettingExtension(c.text, &request), c.result) << '"' << c.text << '"';
    // After a rejection the request is not looked at, so the zero and null fields of those cases
    // carry no expectation.
    if (c.result != 0) continue;
    EXPECT_EQ(request.OriginCode, c.origin) << c.text;
    EXPECT_EQ(request.CellCode, c.cell) << c.text;
    EXPECT_EQ(request.AxesCode, c.axes) << c.text;
    EXPECT_STREQ(request.SettingSymbol, c.setting) << c.text;
  }
}

// The short symbol is padded with 1 in the places of the two other axes: for c, "P21/n" becomes
// "P1121/n", and for b, "C2/c" becomes "C12/c1". An unknown axis letter is treated as b. A lattice
// letter alone gets both ones, and an empty symbol stays empty.
TEST_F(SgSymbols, AppendSettingCode) {
  struct Case { char axis; const char* in; const char* out; };
  const Case cases[] = {
      {'a', "P2", "P211"}, {'b', "P2", "P121"}, {'c', "P2", "P112"},
      {'x', "P2", "P121"}, {'c', "P21/n", "P1121/n"}, {'b', "C2/c", "C12/c1"},
      {'a', "P", "P11"},   {'b', "", ""},
  };
  for (const Case& c : cases) {
    // The old content shows that the result replaces the string and is not appended to it.
    std::string out = "old";
    AppendSettingCode(c.axis, c.in, &out);
    EXPECT_EQ(out, c.out) << c.axis << ' ' << c.in;
  }
}

// The volume sets the default where a name fits several settings. Under A, "P2" means unique axis
// b and "R-3" hexagonal axes; under I, the number 3 means axis c and "R-3" rhombohedral axes. An
// explicit extension overrides this, so "R-3:R" finds the rhombohedral row under A too. The
// characters 0, blank and 'a' act as A, '1' and 'i' as I, and other values find nothing.
TEST_F(SgSymbols, LookupSpaceGroupName) {
  // An extension has to agree with the name it follows. "62:cab" is found because a number fits
  // every setting of its group, but "Pnma:cab" is not, since that row is labelled Pbnm. In the
  // same way "Fd-3mS:2" asks for both origins at once and fails, while "Fd-3m" without a choice
  // gives origin 2. "Abaa:1" needs no axis letters, because the name already fixes them and leads
  // to 1cab.
  const NameCase cases[] = {
      // By number, H-M symbol in several forms, Schoenflies symbol.
      {"14", 'A', "-P 2ybc", "b1"},
      {"P21/c", 'A', "-P 2ybc", "b1"},
      {"P 1 21/c 1", 'A', "-P 2ybc", "b1"},
      {"P_1_21/c_1", 'A', "-P 2ybc", "b1"},
      {"C2h^5", 'A', "-P 2ybc", "b1"},
      {"c2h-5", 'A', "-P 2ybc", "b1"},
      {"p21/c", 'A', "-P 2ybc", "b1"},
      {"14", 'I', "-P 2bc", "c3"},
      {"P21/c", 'I', "-P 2ybc", "b1"},
      {"P 1 1 21/b", 'I', "-P 2bc", "c3"},
      // Monoclinic names rewritten to the full symbol of a unique axis.
      {"P21/n", 'A', "-P 2yn", "b2"},
      {"P21/n", 'I', "-P 2n", "c2"},
      {"P21/c:c2", 'A', "-P 2n", "c2"},
      {"14:c2", 'A', "-P 2n", "c2"},
      {"P2", 'A', " P 2y", "b"},
      {"P2", 'I', " P 2", "c"},
      {"3", 'I', " P 2", "c"},
      {"P2:a", 'A', " P 2x", "a"},
      {"C2/c:-b1", 'A', "-A 2ya", "-b1"},
      {"5", 'I', " B 2", "c2"},
      {"P21/a", 'A', "-P 2yab", "b3"},
      {"P21/m", 'I', "-P 2c", "c"},
      {"C2/c", 'I', "-C 2yc", "b1"},
      {"15", 'I', "-B 2b", "-c1"},
      {"P21/ma", 'A', "-P 2xa", "a"},
      {"P  1  21/c  1      ", 'A', "-P 2ybc", "b1"},
      // Orthorhombic settings: the name must fit the row's own label.
      {"Pnma", 'A', "-P 2ac 2n", ""},
      {"Pnma:abc", 'A', "-P 2ac 2n", ""},
      {"P n m a", 'I', "-P 2ac 2n", ""},
      {"Pbnm", 'A', "-P 2c 2ab", "cab"},
      {"62:cab", 'A', "-P 2c 2ab", "cab"},
      {"62:bac", 'A', "-P 2bc 2a", "ba-c"},
      {"Pnma:cab", 'A', nullptr, nullptr},
      {"Cmca", 'A', "-C 2bc 2", ""},
      // Origin choices.
      {"Fd-3m", 'A', "-F 4vw 2vw 3", "2"},
      {"Fd3m", 'A', "-F 4vw 2vw 3", "2"},
      {"Fd3-m", 'A', "-F 4vw 2vw 3", "2"},
      {"Fdb3m", 'A', "-F 4vw 2vw 3", "2"},
      {"F d -3 m", 'I', "-F 4vw 2vw 3", "2"},
      {"Fd-3m:1", 'A', " F 4d 2 3 -1d", "1"},
      {"Fd-3mS", 'A', " F 4d 2 3 -1d", "1"},
      {"Fd-3mZ", 'A', "-F 4vw 2vw 3", "2"},
      {"Fd-3m:2", 'A', "-F 4vw 2vw 3", "2"},
      {"227", 'A', "-F 4vw 2vw 3", "2"},
      {"227:1", 'A', " F 4d 2 3 -1d", "1"},
      {"Fd-3mS:2", 'A', nullptr, nullptr},
      {"Pnma:1", 'A', "-P 2ac 2n", ""},
      {"Pnma:2", 'A', nullptr, nullptr},
      {"Ccca:1cab", 'A', nullptr, nullptr},
      {"Abaa:1cab", 'A', " A 2 2 -1ac", "1cab"},
      {"Abaa", 'A', "-A 2a 2c", "2cab"},
      {"Abaa:1", 'A', " A 2 2 -1ac", "1cab"},
      {"68", 'A', "-C 2b 2bc", "2"},
      // Rhombohedral groups: hexagonal or rhombohedral axes.
      {"R-3", 'A', "-R 3", "H"},
      {"R-3", 'I', "-P 3*", "R"},
      {"R-3:R", 'A', "-P 3*", "R"},
      {"R-3R", 'A', "-P 3*", "R"},
      {"R-3:H", 'I', "-R 3", "H"},
      {"148", 'I', "-P 3*", "R"},
      {"R-3:1", 'A', nullptr, nullptr},
      {"R-3S:H", 'A', nullptr, nullptr},
      {"R-3H:R", 'A', nullptr, nullptr},
      // A bar may be left out for the cubic groups only.
      {"Pm3m", 'A', "-P 4 2 3", ""},
      {"Pm-3m", 'A', "-P 4 2 3", ""},
      {"Pab3", 'A', "-P 2ac 2ab 3", ""},
      {"Pa3b", 'A', "-P 2ac 2ab 3", ""},
      {"Pb1", 'A', "-P 1", ""},
      {"P1-", 'A', "-P 1", ""},
      {"P4b2", 'A', nullptr, nullptr},
      {"P4m2", 'A', nullptr, nullptr},
      {"P3m1", 'A', " P 3 -2\"", ""},
      {"P31m", 'A', " P 3 -2", ""},
      {"P-31m", 'A', "-P 3 2", ""},
      {"P31m:", 'A', " P 3 -2", ""},
      // Names that find nothing.
      {"0", 'A', nullptr, nullptr},
      {"231", 'A', nullptr, nullptr},
      {"P5", 'A', nullptr, nullptr},
      {"", 'A', nullptr, nullptr},
      {" _ ", 'A', nullptr, nullptr},
      {":1", 'A', nullptr, nullptr},
      {"P12345678901234567890", 'A', nullptr, nullptr},
      {"12a", 'A', nullptr, nullptr},
      {"-14", 'A', nullptr, nullptr},
      {"99999999999999999999", 'A', nullptr, nullptr},
      {"Pnma:abcdef", 'A', nullptr, nullptr},
      {"Pnma:x", 'A', nullptr, nullptr},
      // Volume characters.
      {"R-3", 0, "-R 3", "H"},
      {"R-3", ' ', "-R 3", "H"},
      {"R-3", 'a', "-R 3", "H"},
      {"R-3", '1', "-P 3*", "R"},
      {"R-3", 'i', "-P 3*", "R"},
      {"R-3", 'B', nullptr, nullptr},
      {"R-3", '0', nullptr, nullptr},
      {"R-3", 300, nullptr, nullptr},
  };
  ExpectLookups(cases);
  // A null name is a valid question with no answer, not an error.
  EXPECT_EQ(LookupSpaceGroupName(nullptr, 'A'), nullptr);
  // A name that is not found is reported only by the null result; the lookup latches no error, so
  // a caller who wants a message has to set it.
  EXPECT_EQ(SgLastError, nullptr);
}

// The symbols that files and users write today find the setting the older
// form finds.
TEST_F(SgSymbols, TodaysSymbolFormsFindTheirSettings) {
  // A symbol with e must lead to the row of the older name: "Cmce" finds the same row as "Cmca".
  // Brackets around a screw index are dropped, so "2(1)" reads as 21, but "2(12)" is refused. A
  // leading H asks for hexagonal axes whatever the volume, and the words in braces act like :H or
  // :R. When braces and extension or letter contradict each other, or the words are unknown,
  // nothing is found.
  const NameCase cases[] = {
      // The double glide 'e' in every setting, short and full.
      {"C m c e", 'A', "-C 2bc 2", ""},
      {"Cmce", 'A', "-C 2bc 2", ""},
      {"CMCE", 'A', "-C 2bc 2", ""},
      {"C 2/m 2/c 21/e", 'A', "-C 2bc 2", ""},
      {"C c m e", 'A', "-C 2bc 2bc", "ba-c"},
      {"A e m a", 'A', "-A 2ac 2ac", "cab"},
      {"A e a m", 'A', "-A 2 2ac", "-cba"},
      {"B b e m", 'A', "-B 2 2bc", "bca"},
      {"B m e b", 'A', "-B 2bc 2", "a-cb"},
      {"C m m e", 'A', "-C 2b 2", ""},
      {"A e m m", 'A', "-A 2c 2c", "cab"},
      {"B m e m", 'A', "-B 2 2c", "bca"},
      {"A e m 2", 'A', " A 2 -2c", ""},
      {"B m e 2", 'A', " B 2 -2c", "ba-c"},
      {"C m 2 e", 'A', " C -2b -2b", "bca"},
      {"A e a 2", 'A', " A 2 -2ac", ""},
      {"C 2 c e", 'A', " C -2bc 2", "-cba"},
      {"C c c e", 'A', "-C 2b 2bc", "2"},
      {"C c c e :1", 'A', " C 2 2 -1bc", "1"},
      {"A e a a", 'A', "-A 2a 2c", "2cab"},
      {"B b e b", 'A', "-B 2bc 2b", "2bca"},
      // Screw axes in brackets.
      {"P 2(1)/c", 'A', "-P 2ybc", "b1"},
      {"P 2(1) 2(1) 2(1)", 'A', " P 2ac 2ab", ""},
      {"P 6(3)/m m c", 'A', "-P 6c 2c", ""},
      // Rhombohedral groups named by their axes.
      {"H -3", 'A', "-R 3", "H"},
      {"H -3", 'I', "-R 3", "H"},
      {"H 3 2", 'A', " R 3 2\"", "H"},
      {"R -3 :H", 'A', "-R 3", "H"},
      {"R -3 :R", 'A', "-P 3*", "R"},
      {"R 3 c {rhombohedral axes}", 'A', " P 3* -2n", "R"},
      {"R 3 c {hexagonal axes}", 'I', " R 3 -2\"c", "H"},
      {"R -3 m {Rhombohedral Axes}", 'A', "-P 3* 2", "R"},
      {"R -3 c :H {rhombohedral axes}", 'A', nullptr, nullptr},
      {"H -3 {rhombohedral axes}", 'A', nullptr, nullptr},
      {"R 3 c {other}", 'A', nullptr, nullptr},
      {"P 2(12)/c", 'A', nullptr, nullptr},
  };
  ExpectLookups(cases);
  EXPECT_EQ(SgLastError, nullptr);
}

// Every row is found again by its own short or full symbol with its own
// extension, so that no label of the table is unreachable.
TEST_F(SgSymbols, EveryRowFoundByItsLabelAndExtension) {
  for (int i = 0; i < kTabSgNameRows; ++i) {
    const TabSgNameRow& row = TabSgName[i];
    std::string label = row.SgLabels;
    // Alternative forms in a label are separated by " = ". Without a separator find returns npos,
    // and substr then takes the whole label as the name.
    size_t eq = label.find(" = ");
    std::string name = label.substr(0, eq);
    // For the monoclinic numbers 3 to 15 the second form is used, since it shows the unique axis:
    // "P_21/c = P_1_1_21/b = P_21/b" gives "P_1_1_21/b". When no third form follows, the length is
    // larger than what is left and substr stops at the end of the label.
    if (eq != std::string::npos && row.SgNumber >= 3 && row.SgNumber <= 15)
      name = label.substr(eq + 3, label.find(" = ", eq + 3) - (eq + 3));
    std::string symbol = name;
    // The full monoclinic symbol has to find its row unaided, so its extension is not appended;
    // other rows need theirs to choose origin, axes or cell.
    if (row.Extension[0] != '\0' && !(row.SgNumber >= 3 && row.SgNumber <= 15)) symbol += ":" + std::string(row.Extension);
    const TabSgNameRow* found = LookupSpaceGroupName(symbol.c_str(), 'A');
    // Identity of the row is required, so landing on a neighbouring setting of the same group is a
    // failure.
    EXPECT_EQ(found, &row) << symbol << " -> " << (found ? found->HallSymbol : "none") << " wanted "
                           << row.HallSymbol;
    std::string byNumber = std::to_string(row.SgNumber);
    if (row.Extension[0] != '\0') byNumber += ":" + std::string(row.Extension);
    // Rows with rhombohedral axes are looked up under the volume where those axes are the default,
    // the rest under A. A number shows no axis, so here the monoclinic rows do need their
    // extension.
    found = LookupSpaceGroupName(byNumber.c_str(), row.Extension[0] == 'R' ? 'I' : 'A');
    EXPECT_EQ(found, &row) << byNumber << " -> " << (found ? found->HallSymbol : "none") << " wanted "
                           << row.HallSymbol;
  }
}

}  // namespace
