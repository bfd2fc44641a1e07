/*
 * Turns element texts into atomic numbers and numbers a structure's site occupants element by
 * element. Lookups go through a letter-indexed table built from ElementSymbols on first use,
 * trying two letters before one. A match leaves its symbol in ModelState.LastElementSymbol; a
 * failed lookup leaves the earlier text there, so a caller must see a non-zero result before
 * reading it.
 */
#include "model/elements.h"

#include <cstring>
#include <map>
#include <string>

#include "app/base/text_utils.h"
#include "model/structure.h"
#include "model/record_arrays.h"

// The lookup table depends on this spelling: a capital and a lower-case letter, or a blank and one
// capital. Any other character would index outside its arrays.
const char ElementSymbols[kElementCount][3] = {
    " H", "He", "Li", "Be", " B", " C", " N", " O", " F", "Ne", "Na", "Mg", "Al", "Si", " P",
    " S", "Cl", "Ar", " K", "Ca", "Sc", "Ti", " V", "Cr", "Mn", "Fe", "Co", "Ni", "Cu", "Zn",
    "Ga", "Ge", "As", "Se", "Br", "Kr", "Rb", "Sr", " Y", "Zr", "Nb", "Mo", "Tc", "Ru", "Rh",
    "Pd", "Ag", "Cd", "In", "Sn", "Sb", "Te", " I", "Xe", "Cs", "Ba", "La", "Ce", "Pr", "Nd",
    "Pm", "Sm", "Eu", "Gd", "Tb", "Dy", "Ho", "Er", "Tm", "Yb", "Lu", "Hf", "Ta", " W", "Re",
    "Os", "Ir", "Pt", "Au", "Hg", "Tl", "Pb", "Bi", "Po", "At", "Rn", "Fr", "Ra", "Ac", "Th",
    "Pa", " U", "Np", "Pu", "Am", "Cm", "Bk", " T", " D"};

namespace {

// Atomic numbers by the letters of the symbol (upper case), built once from
// ElementSymbols: a lookup is two array reads, not a search of the table.
struct SymbolTable {
  uint8_t one[26] = {};
  uint8_t two[26][26] = {};
  SymbolTable() {
    for (int i = 0; i < kElementCount; ++i) {
      const char a = ElementSymbols[i][0], b = ElementSymbols[i][1];
      if (a == ' ') {
        if (!one[b - 'A']) one[b - 'A'] = static_cast<uint8_t>(i + 1);
      } else if (!two[a - 'A'][b - 'a']) {
        two[a - 'A'][b - 'a'] = static_cast<uint8_t>(i + 1);
      }
    }
  }
};

const SymbolTable& Symbols() {
  static const SymbolTable table;
  return table;
}

// 0..25 for a letter of either case, -1 for anything else.
int LetterIndex(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a';
  return -1;
}

int32_t OneLetterMatch(char letter) {
  const int l = LetterIndex(letter);
  const int32_t z = l < 0 ? 0 : Symbols().one[l];
  if (z) {
    // The leading blank of the table entry is dropped here, so carbon is stored as "C".
    ModelState.LastElementSymbol[0] = ElementSymbols[z - 1][1];
    ModelState.LastElementSymbol[1] = '\0';
    ModelState.LastElementSymbol[2] = '\0';
  }
  return z;
}

}  // namespace

int32_t ElementNumberFromSymbol(const char* text) {
  if (!text || !text[0]) return 0;
  // A leading blank forces a one-letter symbol: " CA" gives 6, where "CA" gives 20.
  if (text[0] == ' ') return OneLetterMatch(text[1]);
  const int l1 = LetterIndex(text[0]), l2 = LetterIndex(text[1]);
  if (l1 >= 0 && l2 >= 0) {
    if (const int32_t z = Symbols().two[l1][l2]) {
      std::memcpy(ModelState.LastElementSymbol, ElementSymbols[z - 1], 3);
      return z;
    }
  }
  // "OH2" ends here, since no element is spelled Oh, and gives 8.
  return OneLetterMatch(text[0]);
}

void NumberSiteOccupants() {
  const int32_t set = CurrentSetIndex();
  InputAtom* atoms = inat[set];
  const int32_t count = set == 1 ? ModelState.TransformedAtomCount : ModelState.InputAtomCount;
  if (!atoms) return;
  std::map<std::string, int32_t> counters;
  for (int32_t i = 0; i < count; ++i) {
    InputAtom& atom = atoms[i];
    int32_t occupants = atom.OccupantCount;
    if (occupants > kMaxOccupants) occupants = kMaxOccupants;
    for (int32_t j = 0; j < occupants; ++j) {
      SiteOccupant& occ = atom.Occupants[j];
      std::string element = FieldText(occ.Element);
      // Only the local copy changes, the atom keeps its text. Counters run through the whole list,
      // so O, Fe, OH2 get 1, 1, 2.
      if (element == "OH2" || element == "OH1") element = "O";
      occ.ElementIndex = ++counters[element];
    }
  }
}
