#include "formats/shelx_writer.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "app/base/alerts.h"
#include "app/base/c_locale.h"
#include "app/base/program_state.h"
#include "app/base/text_utils.h"
#include "app/base/user_seam.h"
#include "formats/export_framework.h"
#include "formats/export_symmetry.h"
#include "formats/writer_protocol.h"
#include "model/elements.h"
#include "model/import_build.h"
#include "model/sg_xyz.h"
#include "model/structure.h"
#include "model/temperature_factors.h"

namespace {

constexpr std::size_t kMaxElementNames = 100;

// The instructions that SHELX and our reader know by their first four
// letters (besides the reader's list of instructions passed over): a name
// that spells one is not read as an atom.
const char* const kShelxInstructions[] = {
    "TITL", "CELL", "ZERR", "LATT", "SYMM", "SFAC", "DISP", "UNIT", "FVAR", "FRAG", "FEND", "EXYZ",
    "HKLF", "END", "REM", "AFIX", "PART", "RESI", "MOLE", "SPEC", "SAME", "SADI", "DFIX", "DANG",
    "FLAT", "CHIV", "DELU", "SIMU", "RIGU", "ISOR", "EADP", "HFIX", "ANIS", "CONN", "BIND", "FREE",
    "OMIT", "SHEL", "BASF", "TWIN", "EXTI", "SWAT", "HOPE", "MERG", "MOVE", "L.S.", "CGLS", "BLOC",
    "DAMP", "STIR", "WGHT", "FMAP", "GRID", "PLAN", "MPLA", "RTAB", "HTAB", "CONF", "LIST", "ACTA",
    "SIZE", "TEMP", "WPDB", "BOND", "BUMP", "EQIV", "LAUE", "MORE", "TIME", "SUMP", "DEFS", "NCSY",
    "MUST", "ABIN", "ANSC", "ANSR", "NEUT", "XNPD", "WIGL", "PRIG"};

bool IsInstructionName(const std::string& name) {
  std::string upper;
  for (char c : name) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // Our reader takes any line that begins with END for the end of the file,
  // SHELX any that begins with REM for a remark.
  if (upper.compare(0, 3, "END") == 0 || upper.compare(0, 3, "REM") == 0) return true;
  for (const char* word : kShelxInstructions)
    if (upper == word) return true;
  return IsKnownKeyword(upper.c_str()) != 0;
}

bool IsNameCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '\''; }

// A name SHELX takes for an atom: one to four letters, digits or primes,
// beginning with a letter other than Q (Q names are difference peaks), and
// no instruction.
bool IsShelxAtomName(const std::string& name) {
  if (name.empty() || name.size() > 4) return false;
  if (!std::isalpha(static_cast<unsigned char>(name[0])) || name[0] == 'Q' || name[0] == 'q') return false;
  for (char c : name)
    if (!IsNameCharacter(c)) return false;
  return !IsInstructionName(name);
}

std::string UpperCase(const std::string& text) {
  std::string out;
  for (char c : text) out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// The element symbol of an occupant for the SFAC line: the element its
// element text names without a charge ("N3-" gives N, "Fe3+" Fe), else that
// of its type number, of its atom or of its label.
std::string ElementName(const InputAtom& atom, const SiteOccupant& o) {
  int32_t z = ElementNumberFromSymbol(FieldText(o.Element, sizeof o.Element).c_str());
  if (z <= 0 && o.TypeNumber >= 1 && o.TypeNumber <= kElementCount) z = o.TypeNumber;
  if (z <= 0 && atom.TypeNumber >= 1 && atom.TypeNumber <= kElementCount) z = atom.TypeNumber;
  if (z <= 0) z = ElementNumberFromSymbol(FieldText(o.Label, sizeof o.Label).c_str());
  if (z >= 1 && z <= kElementCount) {
    std::string symbol(ElementSymbols[z - 1], 2);
    symbol.erase(0, symbol.find_first_not_of(' '));
    symbol.resize(std::strlen(symbol.c_str()));
    if (!symbol.empty()) return symbol;
  }
  return "X";
}

// The names tried for a row whose label does not serve, in order: the name
// made from the label, its first three places with A to Z, then the element
// with the numbers 1 to 999.
constexpr std::size_t kNameTries = 1 + 26 + 999;

std::string NameTry(const std::string& base, const std::string& element, std::size_t k) {
  if (k == 0) return base;
  if (k <= 26) return base.substr(0, 3) + static_cast<char>('A' + (k - 1));
  const std::string number = std::to_string(k - 26);
  return element.substr(0, 4 - number.size()) + number;
}

// The names past those tries: a letter and three letters or digits, in one
// run for the whole file.
std::string SpareName(std::size_t k) {
  static const char kPlaces[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string name(4, 'A');
  name[0] = kPlaces[(k / (36 * 36 * 36)) % 26];
  name[1] = kPlaces[(k / (36 * 36)) % 36];
  name[2] = kPlaces[(k / 36) % 36];
  name[3] = kPlaces[k % 36];
  return name;
}
constexpr std::size_t kSpareNames = 26 * 36 * 36 * 36;

// One name per occupant row: the label where SHELX takes it as it stands
// and no row before has it (SHELX compares names without regard to case);
// else a name made from it: its letters, digits and primes, cut to four,
// led by the element when it does not begin with a letter, and changed in
// its last place (A to Z, then numbers) until no other row has it. A name
// once taken stays taken, so each row's tries go on where the last row with
// the same tries stopped: many rows of one label cost no more than one.
std::vector<std::string> ShelxAtomNames(const std::vector<std::string>& labels,
                                        const std::vector<std::string>& elements) {
  std::vector<std::string> names(labels.size());
  std::unordered_set<std::string> taken;
  auto take = [&taken](const std::string& name) {
    return IsShelxAtomName(name) && taken.insert(UpperCase(name)).second;
  };
  for (std::size_t i = 0; i < labels.size(); ++i)
    if (IsShelxAtomName(labels[i]) && taken.insert(UpperCase(labels[i])).second) names[i] = labels[i];

  std::unordered_map<std::string, std::size_t> nextTry;
  std::size_t nextSpare = 0;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    if (!names[i].empty()) continue;
    std::string base;
    for (char c : labels[i])
      if (IsNameCharacter(c)) base += c;
    if (base.empty() || !std::isalpha(static_cast<unsigned char>(base[0])) || base[0] == 'Q' || base[0] == 'q')
      base = elements[i] + base;
    if (base.size() > 4) base.resize(4);
    std::size_t& k = nextTry[base + '\n' + elements[i]];
    for (; k < kNameTries && names[i].empty(); ++k) {
      const std::string name = NameTry(base, elements[i], k);
      if (take(name)) names[i] = name;
    }
    for (; nextSpare < kSpareNames && names[i].empty(); ++nextSpare) {
      const std::string name = SpareName(nextSpare);
      if (take(name)) names[i] = name;
    }
  }
  return names;
}

// The site occupation factor as a fixed value (10 + factor): five decimals
// where they hold it, else eight, so that a special position's 1/48 or 1/3
// comes back whole.
std::string FixedValueText(double factor) {
  char text[64];
  const double value = 10.0 + factor;
  for (int decimals : {5, 8}) {
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    if (std::fabs(std::strtod(text, nullptr) - value) < 1e-9) break;
  }
  return text;
}

// The lattice of a group: the largest SHELX centring all of whose
// translations the group holds (LATT numbers 4 F, 2 I, 3 R, 5 A, 6 B, 7 C,
// else 1 P).
int32_t LatticeOfGroup(const std::set<OperatorKey>& group) {
  auto holds = [&group](std::initializer_list<std::array<int, 3>> vectors) {
    for (const auto& v : vectors) {
      OperatorKey key{};
      key[0] = key[4] = key[8] = 1;
      for (int k = 0; k < 3; ++k) key[9 + k] = v[k];
      if (!group.count(key)) return false;
    }
    return true;
  };
  if (holds({{0, 6, 6}, {6, 0, 6}, {6, 6, 0}})) return 4;
  if (holds({{6, 6, 6}})) return 2;
  if (holds({{8, 4, 4}, {4, 8, 8}})) return 3;
  if (holds({{0, 6, 6}})) return 5;
  if (holds({{6, 0, 6}})) return 6;
  if (holds({{6, 6, 0}})) return 7;
  return 1;
}

// The centring code (1..7 P A B C F I R) of a LATT number.
int32_t CentringOfLattice(int32_t latt) {
  static const int32_t codes[8] = {1, 1, 6, 7, 5, 2, 3, 4};
  return latt >= 1 && latt <= 7 ? codes[latt] : 1;
}

struct ShelxSymmetry {
  int32_t latt = 1;
  std::vector<std::string> symm;
};

// The LATT number and the SYMM lines of the group the structure has: SHELX
// adds the identity, the centring of LATT and, for a positive LATT, the
// inversion through the origin itself, so the lines are one operator of
// each coset (the structure's own line where it has one). A centrosymmetric
// group with its centre at the origin gets a positive LATT whatever the
// structure's centre option says.
ShelxSymmetry SymmetryOfStructure(const StructureRecord& s) {
  ShelxSymmetry out;
  const ExportGroup group = GroupOfStructure(s);
  if (!group.readable) {
    // Lines the engine cannot read are written as they stand, but for a
    // first line, taken for the identity.
    out.latt = ShelxLatticeType(s.LatticeCentring, s.CentreOption);
    for (int32_t i = 1; i < s.LineCount && i < kMaxOperatorLines; ++i)
      out.symm.push_back(OperatorLineText(s.OperatorLines[i]));
    return out;
  }
  const std::set<OperatorKey> all = group.Set();
  const int32_t lattice = LatticeOfGroup(all);
  OperatorKey inversion{};
  inversion[0] = inversion[4] = inversion[8] = -1;
  const bool centric = all.count(inversion) != 0;
  out.latt = centric ? lattice : -lattice;

  std::set<OperatorKey> covered;
  for (std::size_t i = 0; i < group.ops.size(); ++i) {
    const OperatorKey& key = group.ops[i];
    if (covered.count(key)) continue;
    SeitzMx op{};
    for (int k = 0; k < 9; ++k) op.R[k] = key[k];
    for (int k = 0; k < 3; ++k) op.T[k] = key[9 + k];
    AddCentredCopies(op, CentringOfLattice(lattice), centric, covered);
    if (i == 0) continue;  // the identity
    out.symm.push_back(group.lineOf[i] >= 0 ? OperatorLineText(s.OperatorLines[group.lineOf[i]])
                                            : OperatorKeyText(key, true));
  }
  return out;
}

}  // namespace

const char* const kShelxCartesianRefusal =
    "A structure on Cartesian axes cannot be written as a SHELX file (SHELX reads coordinates of 10 or more as free-variable codes)";
const char* const kShelxNoAtomsRefusal = "No atoms in the unit cell - no SHELX file is written";

const char* ShelxRefusal(int32_t set) {
  const StructureRecord& s = Structures[set == 1 ? 1 : 0];
  if (s.CrystalSystem == 8 || s.CartesianFlag != 0) return kShelxCartesianRefusal;
  const int32_t count = set == 1 ? ModelState.TransformedAtomCount : ModelState.InputAtomCount;
  if (count <= 0 || !inat[set == 1 ? 1 : 0]) return kShelxNoAtomsRefusal;
  return nullptr;
}

int32_t ShelxLatticeType(int32_t centring, int32_t centreOption) {
  int32_t n = 1;
  switch (centring) {
    case 1: n = 1; break;
    case 2: n = 5; break;
    case 3: n = 6; break;
    case 4: n = 7; break;
    case 5: n = 4; break;
    case 6: n = 2; break;
    case 7: n = 3; break;
    default: n = 1; break;
  }
  return centreOption != 0 ? -n : n;
}

void WriteShelxLines(std::FILE* out) {
  const kx::CLocaleScope cLocale;
  const int32_t set = ModelState.CurrentSet == 1 ? 1 : 0;
  const StructureRecord& s = Structures[set];
  InputAtom* atoms = inat[set];
  int32_t count = set == 0 ? ModelState.InputAtomCount : ModelState.TransformedAtomCount;
  if (!atoms) count = 0;
  const double r = ExportDegToRad();

  std::fprintf(out, "TITL %s\n", FieldText(ModelState.Title, sizeof ModelState.Title).c_str());
  std::fprintf(out, "CELL 1.0 %f %f %f %f %f %f\n", s.Cell[0], s.Cell[1], s.Cell[2], s.Cell[3] / r,
               s.Cell[4] / r, s.Cell[5] / r);
  const ShelxSymmetry symmetry = SymmetryOfStructure(s);
  std::fprintf(out, "LATT %d\n", static_cast<int>(symmetry.latt));
  for (const std::string& line : symmetry.symm) std::fprintf(out, "SYMM  %s\n", line.c_str());

  // The occupant rows, with their element symbols and SHELX names.
  struct Row {
    int32_t atom, occupant;
  };
  std::vector<Row> rows;
  std::vector<std::string> labels, elements;
  for (int32_t i = 0; i < count; ++i) {
    for (int32_t j = 0; j < OccupantRowsOf(atoms[i]); ++j) {
      const SiteOccupant& o = atoms[i].Occupants[j];
      rows.push_back({i, j});
      labels.push_back(StarIfBlank(FieldText(o.Label, sizeof o.Label)));
      elements.push_back(ElementName(atoms[i], o));
    }
  }
  const std::vector<std::string> names = ShelxAtomNames(labels, elements);

  if (kx::Message("Do you want to write an SFAC line, with new scattering numbers?", "",
                  kx::MessageStyle::YesNo) == kx::Answer::Yes) {
    std::vector<std::string> sfac;
    bool full = false;
    for (std::size_t n = 0; n < rows.size(); ++n) {
      SiteOccupant& o = atoms[rows[n].atom].Occupants[rows[n].occupant];
      std::size_t k = 0;
      while (k < sfac.size() && sfac[k] != elements[n]) ++k;
      if (k == sfac.size()) {
        if (sfac.size() >= kMaxElementNames) {
          full = true;
          o.ScatteringNumber = 0;
          continue;
        }
        sfac.push_back(elements[n]);
      }
      o.ScatteringNumber = static_cast<int32_t>(k + 1);
    }
    if (full) WarnLimitReached(static_cast<int>(kMaxElementNames), "element names");
    std::fprintf(out, "SFAC ");
    for (const std::string& name : sfac) std::fprintf(out, " %s", name.c_str());
    std::fprintf(out, "\n");
  }

  const int32_t mode = ModelState.ExportOptions.ConvertMode;
  const int32_t g = GeneralMultiplicity(set);
  std::string factor;
  int32_t factorAtom = -1;
  for (std::size_t n = 0; n < rows.size(); ++n) {
    const int32_t i = rows[n].atom;
    const InputAtom& a = atoms[i];
    // The temperature factor of the atom, the same on each occupant's line.
    if (factorAtom != i) {
      factorAtom = i;
      factor.clear();
      if (ModelState.TempFactorContent != 0) {
        const bool iso = mode == 2 || (mode != 3 && IsIsotropicTempType(a.OrtepType));
        char text[160];
        if (iso && ConvertTempFactor(kIsoU, i) >= 0) {
          std::snprintf(text, sizeof text, " %f", ModelState.ConvertedIso);
          factor = text;
        } else if (!iso && ConvertTempFactor(kAnisoU, i) >= 0) {
          // U11 U22 on the atom's line, U33 U23 U13 U12 on its continuation,
          // so that no line passes 80 characters.
          const double* u = ModelState.ConvertedAniso;
          std::snprintf(text, sizeof text, " %f %f =\n    %f %f %f %f", u[0], u[1], u[2], u[5], u[4], u[3]);
          factor = text;
        }
      }
    }
    const SiteOccupant& o = a.Occupants[rows[n].occupant];
    std::fprintf(out, "%-6.6s %3d %8.6f %8.6f %8.6f %s%s\n", names[n].c_str(),
                 static_cast<int>(o.ScatteringNumber), a.Position[0], a.Position[1], a.Position[2],
                 FixedValueText(SiteOccupationFactorOver(a, rows[n].occupant, g)).c_str(), factor.c_str());
  }
  std::fprintf(out, "END\n");
}

void WriteShelxFile() {
  // What SHELX cannot hold is refused before a file is asked for.
  if (const char* refusal = ShelxRefusal(ModelState.CurrentSet)) {
    kx::Message(refusal, "Message");
    return;
  }
  WriterSteps steps;
  steps.Title = "Write a SHELX (.ins) File";
  steps.Extension = "ins";
  steps.Label = "SHELX (.ins) Files";
  steps.NeedsReciprocalCell = true;
  steps.NeedsUnitCellAtoms = true;
  RunWriterProtocol(steps, WriteShelxLines);
}
