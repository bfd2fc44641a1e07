/*
 * Reads a dated ICSD entry as a small state machine over shifted lines. ReadShiftedIcsdEntry
 * drives DatedReader::Line, where PARM opens the atom block, an "Atom" heading inside it switches
 * to the anisotropic block and RVAL starts the isotropic values. Tagged records are tested before
 * the blocks. Atoms come first because the temperature factor rows look them up by element and
 * number.
 */
#include "formats/icsd_dated_reader.h"

#include <string>

#include "app/base/scan.h"
#include "app/base/text_utils.h"
#include "app/base/user_seam.h"
#include "formats/icsd_values.h"
#include "model/import_build.h"

namespace {

class DatedReader : public IcsdShiftedReader {
 public:
  using IcsdShiftedReader::IcsdShiftedReader;
  void Line(const std::string& shifted);

 private:
  void AtomRow(const std::string& line);
  void AnisoRow(const std::string& line);
  bool IsoRow(const std::string& line);

  bool isoBlock_ = false;
};

void DatedReader::Line(const std::string& p) {
  if (IcsdStartsWith(p, "PARM")) {
    atomBlock_ = true;
    return;
  }
  if (IcsdStartsWith(p, "MINR")) return ReadIcsdTitleRecord(p, true, titles_, header_);
  if (IcsdStartsWith(p, "NAME")) return ReadIcsdTitleRecord(p, false, titles_, header_);
  if (IcsdStartsWith(p, "RVAL")) {
    isoBlock_ = true;
    return;
  }
  if (atomBlock_) {
    if (!IcsdStartsWithBlanks(p, 4)) {
      // The flag is cleared before the line is handed back to Line, so the same line is judged as
      // a record and cannot re-enter this branch.
      atomBlock_ = false;
      return Line(p);
    }
    if (IcsdColumns(p, 5, 4) == "Atom") {
      std::string w[2];
      ScanString(p.c_str(), " %s %s", &w[0], &w[1]);
      // The second word of the heading gives the form: a leading U means 8, anything else or no
      // word means 0.
      anisoForm_ = !w[1].empty() && (w[1][0] == 'U' || w[1][0] == 'u') ? 8 : 0;
      anisoBlock_ = true;
      atomBlock_ = false;
    } else if (p.find("Atoms not located") == std::string::npos) {
      AtomRow(p);
    }
    return;
  }
  if (anisoBlock_) {
    if (!IcsdStartsWithBlanks(p, 5)) {
      anisoBlock_ = false;
      return Line(p);
    }
    // A row has its first character in column 5; a line that is blank there is passed over without
    // ending the block.
    if (p.size() > 5 && p[5] != ' ') AnisoRow(p);
    return;
  }
  // IsoRow declines only a line of one or two words, which is then tried as a record.
  if (isoBlock_ && IsoRow(p)) return;
  if (IcsdStartsWith(p, "SGR")) {
    ReadIcsdSymbolRecord(p, header_);
  } else if (IcsdStartsWith(p, "CELL")) {
    ReadIcsdCellRecord(p, false, header_);
  } else if (IcsdStartsWith(p, "SYM")) {
    ReadIcsdOperatorRecord(p, header_);
  }
}

void DatedReader::AtomRow(const std::string& line) {
  ReadIcsdColumnAtomRow(line, 5, nullptr, atoms_);
}

void DatedReader::AnisoRow(const std::string& line) {
  std::string element, number;
  if (ScanString(line.c_str(), " %s %s", &element, &number) < 2) return;
  ::AnisoRow row{};
  kx::CopyToField(row.Label, IcsdLabel(element, number));
  // A field that holds no number is a zero term.
  for (int i = 0; i < 6; ++i)
    if (!IcsdReal(IcsdColumns(line, 14 + 10 * i, 10), row.Terms[i])) row.Terms[i] = 0.0;
  row.OrtepType = anisoForm_;
  atoms_.Apply(IcsdAtomIndex::ElementKey(element, number), row);
}

bool DatedReader::IsoRow(const std::string& line) {
  // These lines and blank ones count as handled, though they name no atom.
  if (IcsdStartsWith(line, "TEST") || IcsdStartsWith(line, "REM")) return true;
  if (line.find_first_not_of(' ') == std::string::npos) return true;
  std::string w[4];
  const int read = ScanString(line.c_str(), " %s %s %s %s", &w[0], &w[1], &w[2], &w[3]);
  if (read <= 2) {
    kx::Message("Error reading iso tf line", "Error");
    return false;
  }
  std::string value = w[2];
  // The value may be split by a blank: "B=" and "0.5" are joined to "B=0.5". Its first letter
  // selects type 6 for B and 10 otherwise, and the number is read from the third character on.
  if (read == 4) value += w[3];
  const int32_t type = value[0] == 'B' || value[0] == 'b' ? 6 : 10;
  // A value that does not read is zero, and the row still names its atom.
  double iso = 0.0;
  if (!IcsdReal(value.size() > 2 ? value.substr(2) : std::string(), iso)) iso = 0.0;
  atoms_.ApplyIso(IcsdAtomIndex::ElementKey(w[0], w[1]), IcsdLabel(w[0], w[1]), iso, type);
  return true;
}

}  // namespace

int32_t ReadIcsdDated(ReaderContext& context, const IcsdEntryChoice& choice) {
  return ReadShiftedIcsdEntry<DatedReader>(context, choice);
}
