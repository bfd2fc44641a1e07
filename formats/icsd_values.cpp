/*
 * Holds the shared steps of the ICSD readers: telling entry headers, handing out the lines of one
 * entry, turning words into numbers, and storing atoms and header records. IcsdEntryLines supplies
 * the lines; a layout's reader passes each to a record function, which fills the ImportHeader, or
 * to an atom function, which adds to inat[0]. IcsdAtomIndex remembers where each atom went, so
 * temperature factors can be applied only to atoms already read. Input that does not read leads to
 * a skipped record or row, not to the end of the import.
 */
#include "formats/icsd_values.h"

#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstring>

#include "app/base/program_state.h"
#include "app/base/scan.h"
#include "app/base/text_utils.h"
#include "app/base/user_seam.h"
#include "formats/text_lines.h"

namespace {

bool Contains(const std::string& line, const char* text) { return line.find(text) != std::string::npos; }

// Words count from 1. Five are enough, since the code stands no later than the fifth word in the
// headers handled below; a word the line lacks comes back empty.
std::string Word(const std::string& line, int n) {
  std::string words[5];
  const int read = ScanString(line.c_str(), " %s %s %s %s %s", &words[0], &words[1], &words[2],
                              &words[3], &words[4]);
  return n >= 1 && n <= read ? words[n - 1] : std::string();
}

int32_t CodeOf(const std::string& word) {
  int code = 0;
  return ScanString(word.c_str(), " %d", &code) == 1 ? code : 0;
}

}  // namespace

int32_t IcsdHeaderLayout(const std::string& line) {
  const char* text = line.c_str();
  const bool icsdCol = CompareNoCaseN(text, " COL  ICSD Collection Code", 26) == 0;
  // The dated header starts like the plain ICSD one, so it has to be tested first. These tests
  // need the line as read, because the COL headers include the leading blank that ShiftIcsdLine
  // removes.
  if (icsdCol && Contains(line, "DATE=")) return kIcsdDated;
  if (icsdCol || CompareNoCaseN(text, " COL  Collection Code", 20) == 0) return kIcsdRetrieve;
  if (CompareNoCaseN(text, "ID:", 3) == 0) return kIcsdCansnd;
  if (Contains(line, "*** COLL")) return kIcsdOriginal;
  if (CompareNoCaseN(text, "*data for", 9) == 0) return kIcsdFindit;
  return kIcsdNone;
}

int32_t IcsdCollectionCode(const std::string& line, int32_t layout) {
  switch (layout) {
    case kIcsdDated:
    case kIcsdRetrieve:
      // The code is the fifth word of " COL  ICSD Collection Code 12345" but the fourth of " COL
      // Collection Code 00001".
      return CodeOf(Word(line, CompareNoCaseN(line.c_str(), " COL  ICSD", 10) == 0 ? 5 : 4));
    case kIcsdCansnd:
      return CodeOf(Word(line, 2));
    case kIcsdOriginal:
      return CodeOf(Word(line, 5));
    case kIcsdFindit: {
      std::string word = Word(line, 4);
      // The word's first character is blanked as a mark before the digits: "#1234" is read as
      // 1234.
      if (!word.empty()) word[0] = ' ';
      return CodeOf(word);
    }
    default:
      return 0;
  }
}

bool ReadIcsdLine(std::FILE* file, std::string& line) {
  if (!file || !ReadKeptLine(file, line, kIcsdLineLength)) return false;
  // Later steps use both c_str(), which ends at a NUL, and std::string searches, which do not; the
  // cut makes them see the same text.
  const std::size_t nul = line.find('\0');
  if (nul != std::string::npos) line.resize(nul);
  return true;
}

std::string ShiftIcsdLine(const std::string& line) { return line.empty() ? line : line.substr(1); }

bool IcsdStartsWith(const std::string& line, const char* word) {
  return CompareNoCaseN(line.c_str(), word, std::strlen(word)) == 0;
}

std::string CutAtParen(const std::string& text) { return text.substr(0, text.find('(')); }

bool IcsdReal(const std::string& text, double& value) {
  double v = 0.0;
  // "0.1234(5)" gives 0.1234. On failure `value` is left as it was.
  if (ScanString(CutAtParen(text).c_str(), " %f", &v) != 1 || !std::isfinite(v)) return false;
  value = v;
  return true;
}

bool IcsdCoordinate(const std::string& text, double& value) {
  struct Fraction {
    const char* text;
    double value;
  };
  // Thirds and sixths as the files' own programs take them.
  static const Fraction kFractions[] = {
      {"1/2", 0.5},   {"1/3", 0.333333333333}, {"2/3", 0.666666666667}, {"1/4", 0.25},
      {"3/4", 0.75},  {"1/8", 0.125},          {"3/8", 0.375},          {"5/8", 0.625},
      {"7/8", 0.875}, {"1/6", 0.166666666667}, {"5/6", 0.833333333333}};
  const std::string cut = CutAtParen(text);
  for (const Fraction& f : kFractions) {
    // Fractions are tried before plain numbers, since a scan of "1/2" as a real would stop at the
    // slash and give 1.
    if (cut.compare(0, 3, f.text) == 0) {
      value = f.value;
      return true;
    }
  }
  return IcsdReal(cut, value);
}

// Labels cut to seven characters can coincide, so atoms are matched by ElementKey and not by
// label.
std::string IcsdLabel(const std::string& element, const std::string& number) {
  std::string label = IcsdWithoutBlanks(element + number);
  if (label.size() > 7) label.resize(7);
  return label;
}

void ClearScanReals() {
  for (double& v : ProgramState.ScanReals) v = 0.0;
}

IcsdEntryLines::IcsdEntryLines(std::FILE* file, bool chosen, int32_t position)
    : file_(file), target_(chosen ? std::max<int32_t>(position, 1) : 1), inEntry_(!chosen) {}

// The header of the wanted entry is itself returned as its first line. With position 2, the first
// header and its lines are passed over, the second opens the entry and the third ends it. A
// position beyond the last header yields no line at all.
bool IcsdEntryLines::Next(std::string& line) {
  while (!ended_) {
    if (!ReadIcsdLine(file_, line)) {
      ended_ = true;
      break;
    }
    if (IcsdHeaderLayout(line) != kIcsdNone) {
      ++headers_;
      if (headers_ > target_) {
        ended_ = true;
        break;
      }
      if (headers_ == target_) inEntry_ = true;
    }
    if (inEntry_) return true;
  }
  return false;
}

// "Na" and "01" give "NA#1"; a number that does not scan is kept as text. The "#" keeps "C1" with
// "1" apart from "C" with "11".
std::string IcsdAtomIndex::ElementKey(const std::string& element, const std::string& number) {
  std::string key = IcsdWithoutBlanks(element);
  for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  int n = 0;
  key += ScanString(number.c_str(), " %d", &n) == 1 ? "#" + std::to_string(n) : "#" + IcsdWithoutBlanks(number);
  return key;
}

void IcsdAtomIndex::Add(const std::string& key) {
  // The index noted is that of the last atom, so this must be called right after an atom is added.
  // emplace leaves an existing key alone, which keeps the first atom of a key.
  if (ModelState.InputAtomCount > 0) first_.emplace(key, ModelState.InputAtomCount - 1);
}

void IcsdAtomIndex::AddAtom(const InputAtom& atom, const std::string& key) {
  const int32_t capacity = ModelState.InputAtomCapacity;
  // Doubling stops above 2^29, because doubling 2^30 would overflow int32_t; from there on the
  // array grows by 20.
  if (ModelState.InputAtomCount >= capacity)
    GrowAtomArray(capacity < 10 ? 20 : capacity > (1 << 29) ? capacity + 20 : capacity * 2);
  // The key is noted only when the atom was really added; otherwise it would point to the atom
  // before it.
  if (AddImportedAtom(atom, atom.Label, atom.Occupants[0].Element)) Add(key);
}

void IcsdAtomIndex::ApplyIso(const std::string& key, const std::string& label, double iso,
                             int32_t type) const {
  AnisoRow row{};
  kx::CopyToField(row.Label, label);
  row.Terms[0] = iso;
  row.OrtepType = type;
  Apply(key, row);
}

void IcsdAtomIndex::Apply(const std::string& key, const AnisoRow& row) const {
  const auto found = first_.find(key);
  // A noted index is checked against the present count before use, so an entry that no longer fits
  // the array is treated like an unknown key.
  if (found == first_.end() || !inat[0] || found->second >= ModelState.InputAtomCount) {
    AnisoRow unknown = row;
    unknown.MatchByKey = 0;
    SetAnisotropicFactors(unknown);
    return;
  }
  InputAtom& atom = inat[0][found->second];
  atom.OrtepType = row.OrtepType;
  // Every isotropic form keeps its value as the isotropic value (B too).
  if (row.OrtepType == 6 || row.OrtepType == 7 || row.OrtepType == 10) atom.IsoValue = row.Terms[0];
  // All six terms are replaced, so the last row for an atom wins. A row from ApplyIso has zeros in
  // the other five and clears earlier anisotropic terms.
  for (int i = 0; i < 6; ++i) atom.Aniso[i] = row.Terms[i];
}

std::string IcsdWithoutBlanks(std::string text) {
  text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t'; }),
             text.end());
  return text;
}

std::string IcsdColumns(const std::string& line, std::size_t from, std::size_t length) {
  // substr throws when its start lies past the end, so a short line is answered with an empty text
  // here.
  return line.size() > from ? line.substr(from, length) : std::string();
}

bool IcsdStartsWithBlanks(const std::string& line, std::size_t n) {
  // For a line of blanks alone find_first_not_of gives npos, which is not below n, so such a line
  // counts as starting with blanks.
  return line.size() >= n && line.find_first_not_of(' ') >= n;
}

InputAtom IcsdAtom(const std::string& label, const std::string& element) {
  InputAtom atom{};
  atom.OrtepType = -1;
  atom.OccupantCount = 1;
  SiteOccupant& occupant = atom.Occupants[0];
  occupant.Occupancy = 1.0;
  kx::CopyToField(atom.Label, label);
  kx::CopyToField(occupant.Label, label);
  kx::CopyToField(occupant.Element, IcsdWithoutBlanks(element));
  return atom;
}

InputAtom IcsdSiteAtom(const std::string& label, const std::string& element, const double position[3],
                       const std::string& site, double charge) {
  InputAtom atom = IcsdAtom(label, element);
  for (int i = 0; i < 3; ++i) atom.Position[i] = position[i];
  kx::CopyToField(atom.ElementText, site);
  atom.Occupants[0].Charge = charge;
  return atom;
}

bool ReadIcsdPosition(const std::string xyz[3], double position[3]) {
  for (int i = 0; i < 3; ++i) {
    if (!IcsdCoordinate(xyz[i], position[i])) {
      kx::Message("Error reading fractional coordinate line", "Error");
      return false;
    }
  }
  return true;
}

void ReadIcsdColumnAtomRow(const std::string& line, std::size_t at, const char* shortRow, IcsdAtomIndex& atoms) {
  // Element and number are cut by columns because the element may hold a blank and the number may
  // touch it. "O H2 12" gives element "O H2" and number " 12", hence label "OH212" and key
  // "OH2#12".
  const std::string element = IcsdColumns(line, at, 4);
  const std::string number = IcsdColumns(line, at + 4, 3);
  std::string wyckoff, xyz[3];
  double charge = 0.0;
  double occupancy = 1.0;
  const int read = ScanString(IcsdColumns(line, at + 7, std::string::npos).c_str(), " %f %s %s %s %s %f",
                              &charge, &wyckoff, &xyz[0], &xyz[1], &xyz[2], &occupancy);
  if (read <= 4) {
    if (shortRow) kx::Message(shortRow, "Error");
    return;
  }
  double position[3];
  if (!ReadIcsdPosition(xyz, position)) return;
  std::string elementText = IcsdLabel(element, "");
  if (elementText.size() > 4) elementText.resize(4);
  InputAtom atom = IcsdSiteAtom(IcsdLabel(element, number), elementText, position, wyckoff, charge);
  atom.Occupants[0].Occupancy = read >= 6 ? occupancy : 1.0;
  atoms.AddAtom(atom, IcsdAtomIndex::ElementKey(element, number));
}

void ReadIcsdTitleRecord(const std::string& shifted, bool mineral, IcsdTitleState& state,
                         ImportHeader& header) {
  // A mineral name that follows a NAME record replaces the title. A record without text still
  // counts as taken.
  if (mineral ? state.mineral : (state.mineral || state.chemical)) return;
  kx::CopyToField(header.Title, shifted.size() > 5 ? shifted.substr(5, 75) : std::string());
  (mineral ? state.mineral : state.chemical) = true;
}

void ReadIcsdSymbolRecord(const std::string& shifted, ImportHeader& header) {
  const std::string symbol = CutAtParen(shifted.size() > 5 ? shifted.substr(5, 13) : std::string());
  // The search starts at the third character so that the lattice letter does not count: "R -3 m"
  // leaves the code alone, "R -3 m R" sets it to 2.
  if (symbol.size() > 2 && symbol.find('R', 2) != std::string::npos) header.RhombohedralCode = 2;
  kx::CopyToField(header.HMSymbol, symbol);
}

void ReadIcsdCellRecord(const std::string& shifted, bool prefixToEquals, ImportHeader& header) {
  std::string w[7];
  if (ScanString(shifted.c_str(), " %s %s %s %s %s %s %s", &w[0], &w[1], &w[2], &w[3], &w[4], &w[5],
                 &w[6]) != 7) {
    kx::Message("Error reading CELL line", "Error");
    return;
  }
  for (int i = 0; i < 6; ++i) {
    std::string value = w[i + 1];
    if (prefixToEquals) {
      const std::size_t equals = value.find('=');
      // "AL=90.0" becomes "90.0" here, where dropping two characters would leave the "=". A word
      // without "=" is taken whole.
      value = equals == std::string::npos ? value : value.substr(equals + 1);
    } else {
      value = value.size() > 2 ? value.substr(2) : std::string();
    }
    if (!IcsdReal(value, header.Cell[i])) {
      kx::Message("Error reading cell parameter", "Error");
      return;
    }
  }
  // Reached only when all six values were read. After a failure header.Cell may hold the values
  // before the bad one, but CellGiven is not set.
  header.CellGiven = 1;
}

void ReadIcsdOperatorRecord(const std::string& shifted, ImportHeader& header) {
  // "SYM  x, y+1/2, z" hands on "x,y+1/2,z". The operator goes to AddSymmetryLine; the header only
  // notes that operators were given.
  const std::string op = IcsdWithoutBlanks(shifted.size() > 5 ? shifted.substr(5) : std::string());
  AddSymmetryLine(op.c_str());
  header.OperatorsGiven = 1;
}
