/*
 * Turns a Hall symbol into a closed operator list, and a finished record back into a Hall symbol.
 * ReadHallSymbol takes the lattice letter first, then gathers characters into one Generator until
 * a blank, a bracket or a token out of order ends it; FinishGenerator fills in what the symbol
 * leaves implicit and hands the matrix to Add2ListSeitzMx. BuildHSym goes the other way: it undoes
 * the origin shift on the record's generators and drops marks that the reader supplies by itself.
 */
#include "model/sg_hall.h"

#include <cstring>
#include <string>

#include "model/lattice_centring.h"
#include "model/sg_error.h"
#include "model/structure.h"

// TranslationText takes symbols greedily in this order, so n must stand before a, b and c, and d
// before u, v and w: (6,6,6) gives n, not abc, and (9,9,9) gives nd.
const HallTranslationSymbol HallTranslationSymbols[kHallTranslationCount] = {
    {'n', {6, 6, 6}}, {'a', {6, 0, 0}}, {'b', {0, 6, 0}}, {'c', {0, 0, 6}},
    {'d', {3, 3, 3}}, {'u', {3, 0, 0}}, {'v', {0, 3, 0}}, {'w', {0, 0, 3}},
};

namespace {

// The terminator counts as blank so that the end of the text closes the last generator; loops that
// must stop there test for it first.
bool IsHallBlank(unsigned char c) {
  return c == ' ' || c == '_' || c == '.' || c == '\t' || c == '\0';
}

unsigned char Lower(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }

StructureRecord* CurrentStructure() {
  int set = ModelState.CurrentSet;
  if (set < 0 || set > 1) return nullptr;
  return &Structures[set];
}

const HallTranslationSymbol* FindTranslationSymbol(unsigned char c) {
  for (const HallTranslationSymbol& h : HallTranslationSymbols)
    if (h.Symbol == c) return &h;
  return nullptr;
}

// Places of a token within one generator, in the order in which they come.
enum Rank { kNone = 0, kImproper = 1, kOrder = 2, kScrew = 3, kAxis = 4, kDirection = 5, kTranslation = 6 };

// One generator as it is read. Order 0 means no rotation digit came; screw is -1 until a screw
// digit comes, since 0 is accepted as one. The highest rank seen so far is kept in last.
struct Generator {
  bool active = false;
  bool improper = false;
  int order = 0;
  int screw = -1;
  char axis = 0;       // 'x', 'y', 'z'
  char direction = 0;  // '\'', '"', '*'
  int translation[3] = {0, 0, 0};
  bool anyTranslation = false;
  int last = kNone;
};

// The generators read so far, for the implicit axes of the later ones.
struct GeneratorHistory {
  int count = 0;
  int previousOrder = 0;
  char previousAxis = 0;
};

// Completes a generator by the implicit rules and adds it to the list.
bool FinishGenerator(Generator& g, GeneratorHistory& history, SpaceGroupRecord& sg) {
  if (g.order == 0) {
    SetSgError("Error: Illegal generator or need explicit axis symbol");
    return false;
  }
  if (history.count == 0) {
    // Set even for a first 3*, which needs no axis itself, so that a following bare 2 can inherit
    // z, as in P 3* 2.
    if (g.axis == 0) g.axis = 'z';
  } else if (g.order == 2) {
    if (history.previousOrder == 2 || history.previousOrder == 4) {
      // After 2 or 4 a bare 2 lies along x; with a direction mark it takes the axis of the
      // generator before it.
      if (g.axis == 0) g.axis = g.direction == 0 ? 'x' : history.previousAxis;
    } else if (history.previousOrder == 3 || history.previousOrder == 6) {
      if (g.axis == 0) g.axis = history.previousAxis;
      if (g.direction == 0) g.direction = '\'';
    }
  } else if (g.order == 3 && g.axis == 0 && g.direction == 0) {
    g.direction = '*';
  }
  if (g.order != 1 && g.axis == 0 && g.direction != '*') {
    SetSgError("Error: Illegal generator or need explicit axis symbol");
    return false;
  }

  char code = g.order == 1 ? '.' : (g.direction ? g.direction : '=');
  const BasicRotation* basic = FindBasicRotation(g.order, code);
  if (basic == nullptr) {
    SetSgError("Error: Illegal generator or need explicit axis symbol");
    return false;
  }
  SeitzMx M;
  std::memcpy(M.R, basic->R, sizeof M.R);
  if (code != '*' && code != '.') {
    // The table row refers to z. One conjugation carries z to x and a second carries x to y.
    int turns = g.axis == 'x' ? 1 : g.axis == 'y' ? 2 : 0;
    for (int k = 0; k < turns; ++k) ConjugateRotMx(M.R, RMxCyclicInv, RMxCyclic);
  }
  if (g.improper)
    for (int& r : M.R) r = -r;
  for (int k = 0; k < 3; ++k) M.T[k] = g.translation[k];
  if (g.screw >= 0) {
    if (g.direction != 0) {
      SetSgError("Error: Screw for non-principal direction");
      return false;
    }
    if (g.axis == 0) {
      SetSgError("Error: Illegal generator or need explicit axis symbol");
      return false;
    }
    // Screw digit s on order n adds s/n of the cell: 61 gives 12*1/6 = 2 twelfths, 42 gives 12*2/4
    // = 6. An improper rotation has its sign changed in R alone, so this part keeps its sign.
    M.T[g.axis - 'x'] += STBF * g.screw / g.order;
  }
  for (int& t : M.T) t = iModPositive(t, STBF);
  if (Add2ListSeitzMx(sg, M) < 0) return false;
  // -1 tells that closing the list found a translation that changed the lattice type; sg.Lattice
  // already points to the new type, whose vectors are added here.
  if (sg.StatusLatticeTr == -1 && AddLatticeTranslations(sg, *sg.Lattice) < 0) return false;

  history.count++;
  history.previousOrder = g.order;
  history.previousAxis = g.axis;
  g = Generator{};
  return true;
}

// Reads "(sx sy sz)" from just after '('; returns false with the error set.
bool ReadOriginShift(const unsigned char*& p, SpaceGroupRecord& sg) {
  // Values are collected here and stored only at ')' with three present, so a malformed shift
  // leaves OriginShift as it was. Blanks must part the values: (0 0 -1) passes, (00-1) does not.
  int values[3] = {0, 0, 0};
  int count = 0;
  bool minus = false;   // a '-' waits for its digit
  bool inValue = false; // a digit was just read
  for (;; ++p) {
    unsigned char c = *p;
    if (c == '\0') {
      SetSgError("Error: Missing origin shift values");
      return false;
    }
    if (c == ')') {
      if (minus) {
        SetSgError("Error: Illegal origin shift value");
        return false;
      }
      if (count < 3) {
        SetSgError("Error: Missing origin shift values");
        return false;
      }
      ++p;
      for (int k = 0; k < 3; ++k) sg.OriginShift[k] = values[k];
      return true;
    }
    if (IsHallBlank(c)) {
      if (minus) {
        SetSgError("Error: Illegal origin shift value");
        return false;
      }
      inValue = false;
      continue;
    }
    if (c == '-' || (c >= '0' && c <= '6')) {
      if (inValue || (c == '-' && minus)) {
        SetSgError("Error: Illegal origin shift value");
        return false;
      }
      // Guards the array write below: a fourth value is refused at its sign or its digit.
      if (!minus && count == 3) {
        SetSgError("Error: Too much origin shift values");
        return false;
      }
      if (c == '-') {
        minus = true;
        continue;
      }
      values[count++] = minus ? -(c - '0') : c - '0';
      minus = false;
      inValue = true;
      continue;
    }
    SetSgError("Error: Illegal origin shift value");
    return false;
  }
}

}  // namespace

int ReadHallSymbol(const char* hallSymbol, SpaceGroupRecord& sg) {
  const unsigned char* start = reinterpret_cast<const unsigned char*>(hallSymbol ? hallSymbol : "");
  const unsigned char* p = start;
  auto used = [&] { return static_cast<int>(p - start); };

  // The inversion and the lattice letter.
  bool inversion = false;
  for (;; ++p) {
    unsigned char c = *p;
    if (c == '\0') {
      SetSgError("Error: Lattice type not specified");
      return used();
    }
    if (IsHallBlank(c)) continue;
    if (c == '-' && !inversion) {
      inversion = true;
      SeitzMx minusI = {{-1, 0, 0, 0, -1, 0, 0, 0, -1}, {0, 0, 0}};
      if (Add2ListSeitzMx(sg, minusI) < 0) return used();
      continue;
    }
    char letter = static_cast<char>(c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c);
    StructureRecord* s = CurrentStructure();
    if (s) {
      s->LatticeLetter[0] = letter;
      s->LatticeLetter[1] = '\0';
    }
    const LatticeInfo* lattice = LatticeFromCode(letter);
    if (lattice == nullptr) {
      SetSgError("Error: Illegal lattice code");
      return used();
    }
    if (s) s->LatticeCentring = CentringCodeFromLetter(letter);
    // Set before the vectors are added, because the closure checks pure translations against
    // sg.Lattice.
    sg.Lattice = lattice;
    ++p;
    if (AddLatticeTranslations(sg, *lattice) < 0) return used();
    break;
  }

  // The generators.
  Generator g;
  GeneratorHistory history;
  for (;;) {
    unsigned char c = *p;
    if (IsHallBlank(c) || c == '(') {
      if (g.active && !FinishGenerator(g, history, sg)) return used();
      if (c == '\0') break;
      if (c == '(') {
        ++p;
        if (!ReadOriginShift(p, sg)) return used();
        for (; *p != '\0'; ++p) {
          if (!IsHallBlank(*p)) {
            SetSgError("Error: Illegal character in Hall symbol");
            return used();
          }
        }
        break;
      }
      ++p;
      continue;
    }

    unsigned char l = Lower(c);
    int rank;
    if (c == '-') {
      rank = kImproper;
    } else if (c >= '0' && c <= '9') {
      int digit = c - '0';
      // A digit below the current order is a screw digit if no screw, direction or letter came
      // yet. Thus 32 is a 3 with screw 2, while 423 is a 4 with screw 2 followed by a new
      // generator 3.
      if (g.active && g.order > 0 && digit < g.order && g.screw < 0 && g.direction == 0 &&
          !g.anyTranslation) {
        rank = kScrew;
      } else if (digit >= 1 && digit <= 6) {
        if (digit == 5) {
          SetSgError("Error: Illegal 5-fold rotation");
          return used();
        }
        rank = kOrder;
      } else {
        SetSgError("Error: Illegal character in Hall symbol");
        return used();
      }
    } else if (l == 'x' || l == 'y' || l == 'z') {
      rank = kAxis;
    } else if (c == '\'' || c == '"' || c == '*' || l == 'q' || c == '+') {
      rank = kDirection;
    } else if (FindTranslationSymbol(l)) {
      rank = kTranslation;
    } else {
      SetSgError("Error: Illegal character in Hall symbol");
      return used();
    }

    // Ranks must rise within a generator, except that letters may repeat and an axis may follow
    // its direction mark, as in 2"x. Otherwise a new generator starts, so 4-2 needs no blank.
    bool continues = g.active && (rank > g.last || (rank == kTranslation && g.last == kTranslation) ||
                                  (rank == kAxis && g.last == kDirection && g.axis == 0));
    if (g.active && !continues && !FinishGenerator(g, history, sg)) return used();
    g.active = true;
    switch (rank) {
      case kImproper: g.improper = true; break;
      case kOrder: g.order = c - '0'; break;
      case kScrew: g.screw = c - '0'; break;
      case kAxis: g.axis = static_cast<char>(l); break;
      case kDirection: g.direction = l == 'q' ? '\'' : c == '+' ? '"' : static_cast<char>(c); break;
      case kTranslation: {
        const HallTranslationSymbol* h = FindTranslationSymbol(l);
        for (int k = 0; k < 3; ++k) g.translation[k] += h->Vector[k];
        g.anyTranslation = true;
        break;
      }
    }
    // An axis after its direction must not lower last, or a second direction mark would be
    // accepted.
    if (rank > g.last) g.last = rank;
    ++p;
  }

  // A bare P adds neither a lattice vector nor a generator, so the identity has to be put in here.
  if (sg.nList == 0) {
    SeitzMx identity = {{1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0}};
    Add2ListSeitzMx(sg, identity);
  }
  return used();
}

namespace {

bool IsMinusI(const int R[9]) {
  static const int minusI[9] = {-1, 0, 0, 0, -1, 0, 0, 0, -1};
  return EqualRotMx(R, minusI);
}

// The translation part of one generator: screw digit and letters, tried with
// each lattice vector. False when none gives a text.
bool TranslationText(const LatticeInfo& lattice, const RotMxInfo& info, const int t[3],
                     std::string& out) {
  if (IsLatticeVector(lattice, t)) return true;
  int axis = -1;
  int nonZero = 0;
  for (int k = 0; k < 3; ++k) {
    if (info.EigenVector[k] != 0) {
      ++nonZero;
      axis = k;
    }
  }
  if (nonZero != 1) axis = -1;
  int absOrder = info.Order < 0 ? -info.Order : info.Order;
  // Adding a lattice vector leaves the operator the same modulo the lattice but may make it
  // writable. The zero vector comes first, so the translation is first tried as given.
  for (int v = 0; v < lattice.nTrVector; ++v) {
    int w[3];
    for (int k = 0; k < 3; ++k) w[k] = iModPositive(t[k] + lattice.TrVector[v][k], STBF);
    std::string text;
    if (axis >= 0) {
      // For order 6 the step is 2, so w = 4 gives digit 2 with nothing left. Multiples of 3
      // twelfths go to the letters instead: along z, w = 6 on a 6 comes out as 6c, and w = 3 on a
      // 4 as 4w.
      int step = STBF / absOrder;
      int m = w[axis] / step;
      if ((step * m) % 3 != 0) {
        text += static_cast<char>('0' + m);
        w[axis] -= step * m;
      }
    }
    for (const HallTranslationSymbol& h : HallTranslationSymbols) {
      while (w[0] >= h.Vector[0] && w[1] >= h.Vector[1] && w[2] >= h.Vector[2]) {
        text += h.Symbol;
        for (int k = 0; k < 3; ++k) w[k] -= h.Vector[k];
      }
    }
    if (w[0] == 0 && w[1] == 0 && w[2] == 0) {
      out += text;
      return true;
    }
  }
  return false;
}

}  // namespace

int BuildHSym(SpaceGroupRecord& sg) {
  if (sg.nGenerator <= 0 && sg.CrystalSystem != SgCrystalSystem::Triclinic) {
    SetSgError("Internal Error: BuildHSym(): Empty generator list");
    return -1;
  }
  // The array kept has five places: up to four generators and the inversion that a shifted centric
  // record adds.
  if (sg.nGenerator > 4) {
    SetSgError("Internal Error: BuildHSym(): Empty generator list");
    return -1;
  }
  const int* s = sg.OriginShift;
  bool shifted = false;
  for (int k = 0; k < 3; ++k)
    if (iModPositive(s[k], STBF) != 0) shifted = true;

  struct Kept {
    SeitzMx M;
    RotMxInfo info;
  };
  Kept kept[5];
  int nKept = 0;
  bool leadingMinus = false;
  for (int g = 0; g < sg.nGenerator; ++g) {
    int index = sg.Generator_iList[g];
    RotMxInfo info;
    if (!EntryRotMxInfo(sg, index, info)) return -1;
    const SeitzMx& M = sg.ListSeitzMx[index];
    Kept k;
    k.M = M;
    k.info = info;
    int Rs[3];
    RotMxTimesVector(Rs, M.R, s, 0);
    // Reverses ShiftListOrigin, which adds s - Rs: an inversion stored with T = 2 along z for s =
    // 1 gives 2 - 1 - 1 = 0 again.
    for (int i = 0; i < 3; ++i) k.M.T[i] = iModPositive(M.T[i] + Rs[i] - s[i], STBF);
    if (IsMinusI(M.R) && k.M.T[0] == 0 && k.M.T[1] == 0 && k.M.T[2] == 0) {
      leadingMinus = true;
      continue;
    }
    kept[nKept++] = k;
  }
  if (sg.Centric) {
    if (!shifted) {
      leadingMinus = true;
    } else {
      Kept k;
      k.M = {{-1, 0, 0, 0, -1, 0, 0, 0, -1}, {0, 0, 0}};
      // The record's centre is at its own origin; seen from the symbol's origin that inversion
      // carries the translation -2s. A shift of 3 along z gives -6, folded to 6, which is written
      // -1c in a P lattice.
      for (int i = 0; i < 3; ++i) k.M.T[i] = iModPositive(-2 * s[i], STBF);
      GetRotMxInfo(k.M.R, &k.info);
      kept[nKept++] = k;
    }
  }

  std::string out;
  out += leadingMinus ? '-' : ' ';
  out += sg.Lattice->Code;
  if (nKept == 0) out += " 1";
  int previousOrder = 0;
  int previousAxis = 0;
  int previousDirection = 0;
  for (int n = 0; n < nKept; ++n) {
    const RotMxInfo& info = kept[n].info;
    int absOrder = info.Order < 0 ? -info.Order : info.Order;
    out += ' ';
    if (info.Order < 0) out += '-';
    out += static_cast<char>('0' + absOrder);
    bool writeAxis = info.RefAxis != 'o';
    bool writeDirection = info.DirCode != '=' && info.DirCode != '.';
    bool afterTwoOrFour = n > 0 && (previousOrder == 2 || previousOrder == 4);
    bool afterThreeOrSix = n > 0 && (previousOrder == 3 || previousOrder == 6);
    // The reader gives the first generator the axis z, so z is left out there.
    if (n == 0 && info.RefAxis == 'z') writeAxis = false;
    if (absOrder == 2 && afterTwoOrFour && info.RefAxis == 'x') writeAxis = false;
    if (absOrder == 2 && afterThreeOrSix) {
      if (info.RefAxis == previousAxis || previousDirection == '*') writeAxis = false;
      if (info.DirCode == '\'') writeDirection = false;
    }
    // The reader turns a later bare 3 into 3* but takes a first bare 3 as lying along z, so on the
    // first generator the star must stay.
    if (absOrder == 3 && n > 0 && info.DirCode == '*') writeDirection = false;
    if (writeAxis) out += static_cast<char>(info.RefAxis);
    if (writeDirection) out += static_cast<char>(info.DirCode);
    // Leaves HallSymbol as it was and latches no error, so another shift can be tried.
    if (!TranslationText(*sg.Lattice, info, kept[n].M.T, out)) return 0;
    previousOrder = absOrder;
    previousAxis = info.RefAxis;
    previousDirection = info.DirCode;
  }
  if (shifted) {
    out += " (";
    for (int k = 0; k < 3; ++k) {
      // The reader takes digits up to 6, so larger shifts go out as negative ones: 10 becomes -2.
      int v = iModPositive(s[k], STBF);
      if (k > 0) out += ' ';
      out += v > 6 ? "-" + std::to_string(STBF - v) : std::to_string(v);
    }
    out += ')';
  }
  if (out.size() > static_cast<size_t>(MaxLenHallSymbol)) {
    SetSgError("Internal Error: BuildHSym(): MaxLenHallSymbol too small");
    return -1;
  }
  std::memcpy(sg.HallSymbol, out.c_str(), out.size() + 1);
  return 1;
}
