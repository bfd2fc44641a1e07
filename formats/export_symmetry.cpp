/*
 * Works out a structure's symmetry group and tests whether a space-group symbol names the same
 * one. An operator is a key of twelve integers, nine for the rotation and three for the
 * translation in units of 1/STBF, so groups can be held in sets and compared with ==.
 * GroupOfStructure starts from the operator lines and GroupOfSymbol from the engine; both close
 * their set with Product, and SymbolNamesGroup compares a given group with the symbol's.
 */
#include "formats/export_symmetry.h"

#include <memory>

#include "app/base/text_utils.h"
#include "formats/text_lines.h"
#include "model/sg_complete.h"
#include "model/sg_error.h"
#include "model/sg_xyz.h"

namespace {

SeitzMx OperatorOfKey(const OperatorKey& key) {
  SeitzMx m{};
  for (int k = 0; k < 9; ++k) m.R[k] = key[k];
  for (int k = 0; k < 3; ++k) m.T[k] = key[9 + k];
  return m;
}

// a after b: x -> Ra (Rb x + Tb) + Ta.
OperatorKey Product(const OperatorKey& a, const OperatorKey& b) {
  OperatorKey c{};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      int sum = 0;
      for (int k = 0; k < 3; ++k) sum += a[3 * i + k] * b[3 * k + j];
      c[3 * i + j] = sum;
    }
    int t = a[9 + i];
    for (int k = 0; k < 3; ++k) t += a[3 * i + k] * b[9 + k];
    // The C++ remainder keeps the sign of t, so STBF is added before the second one: t = -1 gives
    // STBF - 1. Equal translations thus get equal keys.
    c[9 + i] = ((t % STBF) + STBF) % STBF;
  }
  return c;
}

}  // namespace

ExportGroup GroupOfStructure(const StructureRecord& s) {
  ExportGroup group;
  std::set<OperatorKey> made;
  const bool centric = s.CentreOption == 0;
  auto add = [&](const std::vector<OperatorKey>& keys, int line) {
    for (std::size_t k = 0; k < keys.size(); ++k) {
      group.ops.push_back(keys[k]);
      group.lineOf.push_back(k == 0 ? line : -1);
    }
  };

  SeitzMx identity{};
  identity.R[0] = identity.R[4] = identity.R[8] = 1;
  // The identity comes first, and a line that is the identity is written
  // from its own text.
  std::vector<int> lines;
  int identityLine = -1;
  // The count is held between 0 and kMaxOperatorLines, so the vector size is valid and the index
  // stays inside OperatorLines.
  const int count = s.LineCount < 0 ? 0 : (s.LineCount > kMaxOperatorLines ? kMaxOperatorLines : s.LineCount);
  std::vector<SeitzMx> parsed(count);
  for (int i = 0; i < count; ++i) {
    const std::string text = OperatorLineText(s.OperatorLines[i]);
    if (ParseSymXYZ(text.c_str(), parsed[i], STBF) != 0) return ExportGroup{};
    if (identityLine < 0 && KeyOfOperator(parsed[i]) == KeyOfOperator(identity)) identityLine = i;
  }
  add(AddCentredCopies(identity, s.LatticeCentring, centric, made), identityLine);
  for (int i = 0; i < count; ++i) {
    // A line already made as a copy of an earlier one is passed over, so its operator keeps lineOf
    // -1.
    if (made.count(KeyOfOperator(parsed[i]))) continue;
    add(AddCentredCopies(parsed[i], s.LatticeCentring, centric, made), i);
  }

  // Products of what is there until nothing new comes.
  for (std::size_t i = 0; i < group.ops.size(); ++i) {
    for (std::size_t j = 0; j <= i; ++j) {
      for (const OperatorKey& p : {Product(group.ops[i], group.ops[j]), Product(group.ops[j], group.ops[i])}) {
        if (!made.insert(p).second) continue;
        // Rotation parts are not reduced, so a shear such as x+y,y,z would go on to x+2y, x+3y
        // without end; this limit stops the loop.
        if (made.size() > static_cast<std::size_t>(kMaxSeitzList)) return ExportGroup{};
        group.ops.push_back(p);
        group.lineOf.push_back(-1);
      }
    }
  }
  group.readable = true;
  return group;
}

std::set<OperatorKey> GroupOfSymbol(const std::string& symbol, int kind, int volume) {
  std::set<OperatorKey> out;
  if (TrimWhite(symbol).empty()) return out;
  // Reading a Hall symbol leaves its lattice letter (and more) in the current
  // record, and the engine latches its first error: both are put back.
  StructureRecord* current = ModelState.CurrentSet == 1 ? &Structures[1] : ModelState.CurrentSet == 0 ? &Structures[0] : nullptr;
  std::unique_ptr<StructureRecord> saved;
  if (current) saved = std::make_unique<StructureRecord>(*current);
  const char* error = SgLastError;
  // The test below reads SgLastError, so an error left from before must not count against this
  // symbol.
  SgLastError = nullptr;

  SpaceGroupRecord sg;
  if (BuildSpaceGroupFromSymbol(sg, symbol.c_str(), kind, volume, 0) == 0 && SgLastError == nullptr) {
    for (int i = 0; i < sg.nList; ++i) out.insert(KeyOfOperator(sg.ListSeitzMx[i]));
    // The list may still hold coset representatives only: close it.
    const std::vector<OperatorKey> start(out.begin(), out.end());
    std::vector<OperatorKey> all(start);
    for (std::size_t i = 0; i < all.size() && out.size() <= static_cast<std::size_t>(kMaxSeitzList); ++i)
      for (std::size_t j = 0; j <= i; ++j)
        for (const OperatorKey& p : {Product(all[i], all[j]), Product(all[j], all[i])})
          if (out.insert(p).second) all.push_back(p);
  }
  FreeSpaceGroupLists(sg);

  SgLastError = error;
  if (current) *current = *saved;
  return out;
}

bool SymbolNamesGroup(const std::string& symbol, int kind, int volume, const std::set<OperatorKey>& group) {
  // An unreadable symbol also gives an empty set, which would otherwise equal an empty group.
  if (group.empty()) return false;
  return GroupOfSymbol(symbol, kind, volume) == group;
}

std::string OperatorKeyText(const OperatorKey& key, bool upperCase) {
  return RTMx2XYZ(OperatorOfKey(key), 1, STBF, false, upperCase, !upperCase, ",");
}

std::string OperatorLineText(const char* line) {
  // Semicolons become blanks before the trimming, so "x,y,z;" ends as "x,y,z".
  std::string text = FieldText(line, kOperatorLineSize);
  for (char& c : text)
    if (c == ';') c = ' ';
  return std::string(TrimWhite(text));
}
