/*
 * Reads one entry of an ICSD RETRIEVE file into the import header and the input atoms.
 * ReadShiftedIcsdEntry passes each shifted line to Line, where PARM and TF open blocks whose rows
 * are told by their leading blanks, and the other keywords are records of a single line. Atom rows
 * enter their keys in atoms_, which TF rows and ITF records look up later, so PARM has to precede
 * both.
 */
#include "formats/icsd_retrieve_reader.h"

#include <string>

#include "app/base/program_state.h"
#include "app/base/scan.h"
#include "app/base/text_utils.h"
#include "app/base/user_seam.h"
#include "formats/icsd_values.h"
#include "model/import_build.h"

namespace {

class RetrieveReader : public IcsdShiftedReader {
 public:
  using IcsdShiftedReader::IcsdShiftedReader;
  void Line(const std::string& shifted);

 private:
  void AtomRow(const std::string& line);
  void AnisoRow(const std::string& line);
  void IsoRecord(const std::string& line);
};

void RetrieveReader::Line(const std::string& p) {
  if (atomBlock_) {
    // A line without five leading blanks closes the block and goes on to the keyword tests below,
    // so a TF record may follow the last atom row directly.
    if (IcsdStartsWithBlanks(p, 5)) return AtomRow(p);
    atomBlock_ = false;
  }
  if (anisoBlock_) {
    if (IcsdStartsWithBlanks(p, 5)) return AnisoRow(p);
    anisoBlock_ = false;
  }
  if (IcsdStartsWith(p, "PARM")) {
    atomBlock_ = true;
  } else if (IcsdStartsWith(p, "TF  ")) {
    std::string w[3];
    ScanString(p.c_str(), " %s %s %s", &w[0], &w[1], &w[2]);
    const char c = w[2].empty() ? ' ' : w[2][0];
    // The first letter of the first term's name gives the form, with its case: "U(1,1)" is 8,
    // "B(1,1)" is 4, anything else 0.
    anisoForm_ = c == 'B' ? 4 : c == 'U' ? 8 : 0;
    anisoBlock_ = true;
  } else if (IcsdStartsWith(p, "MINR")) {
    ReadIcsdTitleRecord(p, true, titles_, header_);
  } else if (IcsdStartsWith(p, "NAME")) {
    ReadIcsdTitleRecord(p, false, titles_, header_);
  } else if (IcsdStartsWith(p, "ITF ")) {
    IsoRecord(p);
  } else if (IcsdStartsWith(p, "SGR")) {
    ReadIcsdSymbolRecord(p, header_);
  } else if (IcsdStartsWith(p, "CELL")) {
    ReadIcsdCellRecord(p, false, header_);
  } else if (IcsdStartsWith(p, "SYM")) {
    ReadIcsdOperatorRecord(p, header_);
  }
}

void RetrieveReader::AtomRow(const std::string& line) {
  if (line.find("Atoms not located") != std::string::npos) return;
  std::string element, number, wyckoff, xyz[3];
  double charge = 0.0;
  double occupancy = 1.0;
  const int read = ScanString(line.c_str(), " %s %s %f %s %s %s %s %f", &element, &number, &charge,
                              &wyckoff, &xyz[0], &xyz[1], &xyz[2], &occupancy);
  // Seven values reach as far as z. A shorter row is passed over without a message; a row of just
  // seven gets occupancy 1.
  if (read < 7) return;
  double position[3];
  if (!ReadIcsdPosition(xyz, position)) return;
  InputAtom atom = IcsdSiteAtom(IcsdLabel(element, number), element, position, wyckoff, charge);
  atom.Occupants[0].Occupancy = read >= 8 ? occupancy : 1.0;
  atoms_.AddAtom(atom, IcsdAtomIndex::ElementKey(element, number));
}

void RetrieveReader::AnisoRow(const std::string& line) {
  // The terms are scanned into the shared ProgramState.ScanReals, so what it held before is lost.
  // A row without all eight values changes no atom.
  ClearScanReals();
  double* v = ProgramState.ScanReals;
  std::string element, number;
  if (ScanString(line.c_str(), " %s %s %f %f %f %f %f %f", &element, &number, &v[0], &v[1], &v[2],
                 &v[3], &v[4], &v[5]) != 8)
    return;
  ::AnisoRow row{};
  kx::CopyToField(row.Label, IcsdLabel(element, number));
  for (int i = 0; i < 6; ++i) row.Terms[i] = v[i];
  row.OrtepType = anisoForm_;
  atoms_.Apply(IcsdAtomIndex::ElementKey(element, number), row);
}

void RetrieveReader::IsoRecord(const std::string& line) {
  std::string w[5];
  const int read = ScanString(line.c_str(), " %s %s %s %s %s", &w[0], &w[1], &w[2], &w[3], &w[4]);
  if (read <= 3) {
    kx::Message("Error reading ITF line", "Error");
    return;
  }
  std::string value = w[3];
  // The value may stand apart from its sign or not: "ITF Na 1 B= 0.5200" has five words and "ITF
  // Na 1 B=12.3456" four. Both end as one text whose first two characters are dropped, giving 0.52
  // and 12.3456.
  if (read == 5) value += w[4];
  const int32_t type = !value.empty() && (value[0] == 'B' || value[0] == 'b') ? 6 : 10;
  double iso = 0.0;
  if (!IcsdReal(value.size() > 2 ? value.substr(2) : std::string(), iso)) {
    kx::Message("Error reading ITF line", "Error");
    return;
  }
  atoms_.ApplyIso(IcsdAtomIndex::ElementKey(w[1], w[2]), IcsdLabel(w[1], w[2]), iso, type);
}

}  // namespace

int32_t ReadIcsdRetrieve(ReaderContext& context, const IcsdEntryChoice& choice) {
  return ReadShiftedIcsdEntry<RetrieveReader>(context, choice);
}
