// What the writers of ICSD text files share.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/structure.h"

// The record CurrentSet selects, its atoms and their count.
struct IcsdExportSet {
  int32_t set = 0;
  const StructureRecord* record = nullptr;
  InputAtom* atoms = nullptr;
  int32_t count = 0;
};
IcsdExportSet CurrentIcsdExportSet();

// Every operator of custom symmetry as an operator line: the record's lines
// with the copies that its lattice centring and a centre at the origin make,
// each operator once, so that a reader that takes the lines as they stand
// has the whole group. A line that does not read as an operator is written
// as it stands (without its ";").
std::vector<std::string> IcsdOperatorLines(const StructureRecord& record);

// The H-M symbol of the record as files give it: blanks for the
// underscores the record keeps between its parts.
std::string IcsdHMSymbol(const StructureRecord& record);

// The element text of a temperature-factor row ("OH2" and "OH1" are "O").
std::string IcsdTempFactorElement(const SiteOccupant& occupant);

// The atom's type text, or "    *" when it has none.
std::string IcsdTypeText(const InputAtom& atom);

// For every atom of the set whose temperature factor converts to the
// anisotropic forms (U or beta, with `aniso`) or else to the isotropic ones
// (B or U), and each of its occupant rows (OccupantRowsOf), calls `row` with
// the occupant and the converted type; the converted terms are in
// ModelState (ConvertedAniso, ConvertedIso) as `row` runs.
void ForEachIcsdTempFactorRow(const IcsdExportSet& set, bool aniso,
                              const std::function<void(const SiteOccupant& occupant, int32_t type)>& row);
