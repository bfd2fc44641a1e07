/*
 * Prepares the parts an ICSD text file is made of: the selected atoms, the symmetry operators
 * written out in full, and the symbol, element and type texts. CurrentIcsdExportSet picks the
 * record, and its result is what ForEachIcsdTempFactorRow walks. That walk converts one atom at a
 * time into ModelState, so a row callback has to use the converted terms before it returns.
 */
#include "formats/icsd_writer_support.h"

#include <set>

#include "app/base/text_utils.h"
#include "formats/writer_protocol.h"
#include "model/sg_xyz.h"
#include "model/temperature_factors.h"

IcsdExportSet CurrentIcsdExportSet() {
  IcsdExportSet out;
  out.set = ModelState.CurrentSet == 1 ? 1 : 0;
  out.record = &Structures[out.set];
  out.atoms = inat[out.set];
  // A null atom array gives a count of 0, so a loop over the set never touches it.
  out.count = out.atoms ? (out.set == 0 ? ModelState.InputAtomCount : ModelState.TransformedAtomCount) : 0;
  return out;
}

std::vector<std::string> IcsdOperatorLines(const StructureRecord& s) {
  int32_t lines = s.LineCount;
  // LineCount is not trusted as an index limit; a count of 0 or less yields an empty result.
  if (lines > kMaxOperatorLines) lines = kMaxOperatorLines;
  // Shared by the whole loop, so an operator already made from an earlier line is not written
  // again.
  std::set<OperatorKey> made;
  std::vector<std::string> out;
  for (int32_t i = 0; i < lines; ++i) {
    std::string text;
    for (char c : FieldText(s.OperatorLines[i], kOperatorLineSize))
      if (c != ';' && c != ' ' && c != '\t') text.push_back(c);
    SeitzMx op{};
    if (ParseSymXYZ(text.c_str(), op, STBF) != 0) {
      if (!text.empty()) out.push_back(text);
      continue;
    }
    for (const OperatorKey& key : AddCentredCopies(op, s.LatticeCentring, s.CentreOption == 0, made)) {
      SeitzMx copy{};
      // A key holds the nine rotation terms first and the three translation terms after them.
      for (int k = 0; k < 9; ++k) copy.R[k] = key[k];
      for (int k = 0; k < 3; ++k) copy.T[k] = key[9 + k];
      out.push_back(RTMx2XYZ(copy, 1, STBF, false, false, true));
    }
  }
  return out;
}

std::string IcsdHMSymbol(const StructureRecord& record) {
  std::string symbol = FieldText(record.HMSymbol, sizeof record.HMSymbol);
  for (char& c : symbol)
    if (c == '_') c = ' ';
  return symbol;
}

std::string IcsdTempFactorElement(const SiteOccupant& occupant) {
  const std::string element = FieldText(occupant.Element, sizeof occupant.Element);
  return element == "OH2" || element == "OH1" ? "O" : element;
}

std::string IcsdTypeText(const InputAtom& atom) {
  const std::string type = FieldText(atom.ElementText, sizeof atom.ElementText);
  return type.find_first_not_of(' ') == std::string::npos ? "    *" : type;
}

void ForEachIcsdTempFactorRow(const IcsdExportSet& set, bool aniso,
                              const std::function<void(const SiteOccupant& occupant, int32_t type)>& row) {
  for (int32_t i = 0; i < set.count; ++i) {
    const int32_t type = ConvertTempFactor(-1, i);
    if (aniso ? type != kAnisoU && type != kAnisoBeta : type != kIsoB && type != kIsoU) continue;
    const InputAtom& a = set.atoms[i];
    for (int32_t j = 0; j < OccupantRowsOf(a); ++j) row(a.Occupants[j], type);
  }
}
