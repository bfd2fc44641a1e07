// The symmetry that the writers give a structure: the whole group its
// operator lines make with the lattice centring and the inversion, and
// whether a space-group symbol names that very group. A written file must
// carry the group the structure has, whatever its symbols say.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "model/general_multiplicity.h"
#include "model/structure.h"

struct ExportGroup {
  // True when every operator line is an operator and the lines close to a
  // group of at most 192 operators; false leaves `ops` empty.
  bool readable = false;
  // The operators: the identity first, then each line followed by its
  // centring and inversion copies, then what the products add.
  std::vector<OperatorKey> ops;
  // For each operator, the index of the operator line it was read from, or
  // -1 for a copy or a product.
  std::vector<int> lineOf;

  std::set<OperatorKey> Set() const { return std::set<OperatorKey>(ops.begin(), ops.end()); }
};

// The group of structure record `s`: its lines (each ';' read as a blank),
// the centring copies of its lattice and, for a centre at the origin, the
// inverted copies, closed under products. No lines at all give the identity.
ExportGroup GroupOfStructure(const StructureRecord& s);

// Every operator of the space group that `symbol` of kind `kind` (0 H-M,
// 1 Hall, 2 number) names under the conventions of volume `volume` (0 Vol A,
// else Vol I). Empty when the engine cannot read the symbol. Shows nothing,
// and leaves the structure records and the engine's error text as they were.
std::set<OperatorKey> GroupOfSymbol(const std::string& symbol, int kind, int volume);

// Whether `symbol` names exactly the operators of `group`.
bool SymbolNamesGroup(const std::string& symbol, int kind, int volume,
                      const std::set<OperatorKey>& group);

// The operator as text, "x,y,z" or "-y,x-y,z+1/3" (lower case, translation
// last), or in upper case with the translation first ("1/2+X,Y,Z").
std::string OperatorKeyText(const OperatorKey& key, bool upperCase);

// The operator line of a record as a writer prints it: each ';' a blank,
// blanks at both ends removed.
std::string OperatorLineText(const char* line);
