/*
 * Counts the distinct symmetry operators of a structure record. Each operator line is parsed and
 * expanded by the inversion and the lattice centring into integer keys, and a set drops the
 * repeats. The size of the set is the multiplicity.
 */
#include "model/general_multiplicity.h"

#include <cstring>

#include "model/lattice_centring.h"
#include "model/sg_xyz.h"
#include "model/structure.h"

OperatorKey KeyOfOperator(const SeitzMx& op) {
  OperatorKey key{};
  for (int k = 0; k < 9; ++k) key[k] = op.R[k];
  for (int k = 0; k < 3; ++k) key[9 + k] = iModPositive(op.T[k], STBF);
  return key;
}

std::vector<OperatorKey> AddCentredCopies(const SeitzMx& op, int32_t centring, bool centric,
                                          std::set<OperatorKey>& into) {
  std::vector<OperatorKey> added;
  const char letter = IsBasicCentringCode(centring) ? CentringLetterFromCode(centring) : 'P';
  const LatticeInfo* lattice = LatticeFromCode(letter);
  if (!lattice) lattice = &LI_P;
  // Without a centre the loop runs once, with sign 1; with one it runs again with sign -1,
  // negating rotation and translation before the centring vector is added. A translation of 3
  // becomes -3 and is stored as 9.
  for (int sign = 1; sign >= (centric ? -1 : 1); sign -= 2) {
    for (int t = 0; t < lattice->nTrVector; ++t) {
      OperatorKey key{};
      for (int k = 0; k < 9; ++k) key[k] = sign * op.R[k];
      for (int k = 0; k < 3; ++k) key[9 + k] = iModPositive(sign * op.T[k] + lattice->TrVector[t][k], STBF);
      if (into.insert(key).second) added.push_back(key);
    }
  }
  return added;
}

int32_t GeneralMultiplicity(int32_t set) {
  const StructureRecord& s = Structures[set == 1 ? 1 : 0];
  int32_t lines = s.LineCount;
  if (lines < 0) lines = 0;
  if (lines > kMaxOperatorLines) lines = kMaxOperatorLines;
  const bool centric = s.CentreOption == 0;

  std::set<OperatorKey> distinct;
  for (int32_t i = 0; i < lines; ++i) {
    char text[kOperatorLineSize + 1] = {};
    // The extra zero byte ends the text even when the line fills its whole field.
    std::memcpy(text, s.OperatorLines[i], kOperatorLineSize);
    for (char& c : text) {
      if (c == ';') c = ' ';
    }
    SeitzMx op{};
    if (ParseSymXYZ(text, op, STBF) != 0) {
      // One unreadable line discards the keys of all earlier lines, so the total never rests on
      // part of the list.
      distinct.clear();
      break;
    }
    AddCentredCopies(op, s.LatticeCentring, centric, distinct);
  }
  int32_t total = static_cast<int32_t>(distinct.size());
  if (total == 0) {
    // Unreadable lines: each counts with all its centred copies.
    SeitzMx identity{};
    identity.R[0] = identity.R[4] = identity.R[8] = 1;
    std::set<OperatorKey> copies;
    AddCentredCopies(identity, s.LatticeCentring, centric, copies);
    // Four lines with C centring and a centre give 4 x 4 = 16.
    total = lines * static_cast<int32_t>(copies.size());
  }
  return total > 0 ? total : 1;
}
