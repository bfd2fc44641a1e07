/*
 * Loads the expected values of the CIF tests from a text fixture of keyword lines, and turns
 * symmetry operators into sets that can be compared whatever their order or their choice of
 * generators. Operator texts become matrices with translations in twelfths, are reduced mod 12 and
 * multiplied with one another until the set stops growing. A structure record takes the same path
 * once its lines, centring and inversion are gathered as texts, and GroupText leads back from a
 * set to text for failure messages.
 */
#include "tests/formats/cif_support.h"

#include <fstream>
#include <sstream>

#include "model/sg_xyz.h"
#include "model/structure.h"
#include "tests/support/kx_test.h"

namespace cif_test {

// The keyword lines fill the record begun by the latest "file" line, so that line has to come
// first. An "op" line goes to the list named last by "opsgroup", "symgroup" or "symalt"; name one
// again after each "file" line, since emplace_back may move the records and leave the pointer
// behind. A fixture that cannot be opened gives an empty list.
std::vector<ExpectedFile> LoadExpectedFiles() {
  std::vector<ExpectedFile> out;
  std::ifstream in(kxtest::Fixture("cif/expected.txt"));
  std::string line;
  std::vector<std::string>* group = nullptr;
  while (std::getline(in, line)) {
    std::istringstream w(line);
    std::string key;
    w >> key;
    if (key.empty() || key[0] == '#') continue;
    if (key == "file") {
      out.emplace_back();
      w >> out.back().file >> out.back().block >> out.back().blockCount;
    } else if (key == "cell") {
      for (double& v : out.back().cell) w >> v;
    } else if (key == "cartesian") {
      int c = 0;
      w >> c;
      out.back().cartesian = c != 0;
    } else if (key == "opsgroup") {
      group = &out.back().operatorsGroup;
    } else if (key == "symgroup") {
      group = &out.back().symbolGroup;
    } else if (key == "symalt") {
      group = &out.back().symbolAlternative;
    } else if (key == "op") {
      std::string op;
      w >> op;
      group->push_back(op);
    } else if (key == "site") {
      ExpectedSite s;
      w >> s.label >> s.xyz[0] >> s.xyz[1] >> s.xyz[2] >> s.occupancy >> s.isoKind >> s.iso;
      out.back().sites.push_back(s);
    } else if (key == "aniso") {
      ExpectedAniso a;
      w >> a.label;
      for (double& v : a.u) w >> v;
      out.back().aniso.push_back(a);
    }
  }
  return out;
}

namespace {

// In C++ the remainder keeps the sign of the dividend, so 12 is added before the second one: -3
// becomes 9, and 15 becomes 3.
GroupOp Normalised(const SeitzMx& m) {
  std::vector<int> r(m.R, m.R + 9), t(3);
  for (int i = 0; i < 3; ++i) t[i] = ((m.T[i] % 12) + 12) % 12;
  return {r, t};
}

// The operator that applies b first and then a: rotation Ra*Rb, translation Ra*tb + ta. A half
// shift applied twice gives 6 + 6 = 12, reduced to 0, so it falls together with the identity.
GroupOp Product(const GroupOp& a, const GroupOp& b) {
  const std::vector<int>& ra = std::get<0>(a);
  const std::vector<int>& ta = std::get<1>(a);
  const std::vector<int>& rb = std::get<0>(b);
  const std::vector<int>& tb = std::get<1>(b);
  std::vector<int> r(9, 0), t(3, 0);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) r[i * 3 + j] += ra[i * 3 + k] * rb[k * 3 + j];
    int v = ta[i];
    for (int k = 0; k < 3; ++k) v += ra[i * 3 + k] * tb[k];
    t[i] = ((v % 12) + 12) % 12;
  }
  return {r, t};
}

// Multiplies pairs from a snapshot, so a round does not walk over its own insertions. The size
// limit ends the loop for texts that generate no finite group; a space group has at most 192
// operators here and stays below it. The limit is tested between rounds, so a result can exceed
// 400.
Group Close(Group g) {
  for (bool grew = true; grew && g.size() <= 400;) {
    grew = false;
    const std::vector<GroupOp> now(g.begin(), g.end());
    for (const GroupOp& a : now)
      for (const GroupOp& b : now)
        if (g.insert(Product(a, b)).second) grew = true;
  }
  return g;
}

}  // namespace

Group GroupOfTexts(const std::vector<std::string>& texts) {
  Group g;
  for (const std::string& t : texts) {
    SeitzMx m{};
    if (ParseSymXYZ(t.c_str(), m, 12) != 0) return {};
    g.insert(Normalised(m));
  }
  return g.empty() ? g : Close(g);
}

Group GroupOfRecord(int set) {
  const StructureRecord& s = Structures[set];
  std::vector<std::string> texts;
  for (int i = 0; i < s.LineCount; ++i) {
    std::string line(s.OperatorLines[i]);
    for (char& c : line)
      if (c == ';') c = ' ';
    texts.push_back(line);
  }
  static const char* const kCentring[8][3] = {
      {nullptr, nullptr, nullptr},
      {nullptr, nullptr, nullptr},                          // P
      {"x,y+1/2,z+1/2", nullptr, nullptr},                  // A
      {"x+1/2,y,z+1/2", nullptr, nullptr},                  // B
      {"x+1/2,y+1/2,z", nullptr, nullptr},                  // C
      {"x,y+1/2,z+1/2", "x+1/2,y,z+1/2", "x+1/2,y+1/2,z"},  // F
      {"x+1/2,y+1/2,z+1/2", nullptr, nullptr},              // I
      {"x+2/3,y+1/3,z+1/3", "x+1/3,y+2/3,z+2/3", nullptr},  // R
  };
  // Other codes add no translation. Code 7 needs both of its texts in no special order: (8,4,4)
  // twelfths doubled is (16,8,8), which is (4,8,8), the second one.
  if (s.LatticeCentring >= 1 && s.LatticeCentring <= 7)
    for (const char* c : kCentring[s.LatticeCentring])
      if (c) texts.push_back(c);
  if (s.CentreOption == 0) texts.push_back("-x,-y,-z");
  return GroupOfTexts(texts);
}

std::string GroupText(const Group& g) {
  std::string out;
  for (const GroupOp& op : g) {
    SeitzMx m{};
    for (int i = 0; i < 9; ++i) m.R[i] = std::get<0>(op)[i];
    for (int i = 0; i < 3; ++i) m.T[i] = std::get<1>(op)[i];
    out += RTMx2XYZ(m, 1, 12, false, false, true) + "\n";
  }
  return out;
}

}  // namespace cif_test
