#include "model/elements.h"

#include <cctype>
#include <cstring>
#include <map>
#include <string>

#include "app/base/text_utils.h"
#include "model/structure.h"
#include "model/record_arrays.h"

const char ElementSymbols[kElementCount][3] = {
    " H", "He", "Li", "Be", " B", " C", " N", " O", " F", "Ne", "Na", "Mg", "Al", "Si", " P",
    " S", "Cl", "Ar", " K", "Ca", "Sc", "Ti", " V", "Cr", "Mn", "Fe", "Co", "Ni", "Cu", "Zn",
    "Ga", "Ge", "As", "Se", "Br", "Kr", "Rb", "Sr", " Y", "Zr", "Nb", "Mo", "Tc", "Ru", "Rh",
    "Pd", "Ag", "Cd", "In", "Sn", "Sb", "Te", " I", "Xe", "Cs", "Ba", "La", "Ce", "Pr", "Nd",
    "Pm", "Sm", "Eu", "Gd", "Tb", "Dy", "Ho", "Er", "Tm", "Yb", "Lu", "Hf", "Ta", " W", "Re",
    "Os", "Ir", "Pt", "Au", "Hg", "Tl", "Pb", "Bi", "Po", "At", "Rn", "Fr", "Ra", "Ac", "Th",
    "Pa", " U", "Np", "Pu", "Am", "Cm", "Bk", " T", " D"};

namespace {

char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

int32_t OneLetterMatch(char letter) {
  for (int i = 0; i < kElementCount; ++i)
    if (ElementSymbols[i][0] == ' ' && Upper(ElementSymbols[i][1]) == letter) {
      ModelState.LastElementSymbol[0] = ElementSymbols[i][1];
      ModelState.LastElementSymbol[1] = '\0';
      ModelState.LastElementSymbol[2] = '\0';
      return i + 1;
    }
  return 0;
}

}  // namespace

int32_t ElementNumberFromSymbol(const char* text) {
  if (!text || !text[0]) return 0;
  const char c1 = Upper(text[0]);
  const char c2 = Upper(text[1]);
  if (c1 == ' ') return OneLetterMatch(c2);
  for (int i = 0; i < kElementCount; ++i)
    if (Upper(ElementSymbols[i][0]) == c1 && Upper(ElementSymbols[i][1]) == c2) {
      std::memcpy(ModelState.LastElementSymbol, ElementSymbols[i], 3);
      return i + 1;
    }
  return OneLetterMatch(c1);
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
      if (element == "OH2" || element == "OH1") element = "O";
      occ.ElementIndex = ++counters[element];
    }
  }
}
