/*
 * Reads one entry of an ICSD Original file into the import header and the input atoms.
 * ReadShiftedIcsdEntry hands Line each line without its first character; Line keeps track of the
 * block it is in and otherwise picks the record by keyword. Temperature-factor rows find their
 * atom by the keys the atom rows left in atoms_, so the atom block has to come first.
 */
#include "formats/icsd_original_reader.h"

#include <string>

#include "app/base/scan.h"
#include "app/base/text_utils.h"
#include "app/base/user_seam.h"
#include "formats/icsd_values.h"
#include "model/import_build.h"

namespace {

// REM and RVAL records end both blocks; they are compared with their case.
bool EndsBlock(const std::string& line) {
  return line.compare(0, 3, "REM") == 0 || line.compare(0, 4, "RVAL") == 0;
}

class OriginalReader : public IcsdShiftedReader {
 public:
  using IcsdShiftedReader::IcsdShiftedReader;
  void Line(const std::string& shifted);

 private:
  void AtomRow(const std::string& line);
  void AnisoRow(const std::string& line);
  void IsoRow(const std::string& line);
};

void OriginalReader::Line(const std::string& p) {
  if (atomBlock_) {
    // The line that ends a block is used up here and not tested for a keyword. An "Atom" heading
    // right after the atom rows would be taken for another atom row, so an empty line, REM or RVAL
    // has to stand between them.
    if (EndsBlock(p) || p.empty()) {
      atomBlock_ = false;
    } else if (p.find("Atoms not located") == std::string::npos && p.compare(0, 4, "    ") != 0) {
      AtomRow(p);
    }
    return;
  }
  if (anisoBlock_) {
    if (EndsBlock(p))
      anisoBlock_ = false;
    else
      AnisoRow(p);
    return;
  }
  if (IcsdStartsWith(p, "At  ")) {
    atomBlock_ = true;
  } else if (IcsdStartsWith(p, "Atom")) {
    std::string w[3];
    ScanString(p.c_str(), " %s %s %s", &w[0], &w[1], &w[2]);
    // The third word is the name of the second term: "Atom U(1,1) U(2,2)" gives form 8, "Atom
    // Beta(1,1) Beta(2,2)" gives 0.
    anisoForm_ = !w[2].empty() && (w[2][0] == 'U' || w[2][0] == 'u') ? 8 : 0;
    anisoBlock_ = true;
  } else if (IcsdStartsWith(p, "MINR")) {
    ReadIcsdTitleRecord(p, true, titles_, header_);
  } else if (IcsdStartsWith(p, "NAME")) {
    ReadIcsdTitleRecord(p, false, titles_, header_);
  } else {
    std::string w[5];
    const int read = ScanString(p.c_str(), " %s %s %s %s %s", &w[0], &w[1], &w[2], &w[3], &w[4]);
    if (read >= 3 && (CompareNoCase(w[2].c_str(), "B=") == 0 || CompareNoCase(w[2].c_str(), "U=") == 0)) {
      IsoRow(p);
    } else if (IcsdStartsWith(p, "SGR")) {
      ReadIcsdSymbolRecord(p, header_);
    } else if (IcsdStartsWith(p, "CELL")) {
      ReadIcsdCellRecord(p, true, header_);
    } else if (IcsdStartsWith(p, "SYM")) {
      ReadIcsdOperatorRecord(p, header_);
    }
  }
}

void OriginalReader::AtomRow(const std::string& line) {
  ReadIcsdColumnAtomRow(line, 0, "Error reading PARM line", atoms_);
}

void OriginalReader::AnisoRow(const std::string& line) {
  std::string element, number;
  if (ScanString(IcsdColumns(line, 0, 6).c_str(), " %s %s ", &element, &number) < 2) return;
  ::AnisoRow row{};
  kx::CopyToField(row.Label, IcsdLabel(element, number));
  for (int i = 0; i < 6; ++i) {
    // Term i starts at column 9 + 10 * i of the shifted line, so at 9, 19 and on to 59. One blank
    // or unreadable term drops the whole row.
    if (!IcsdReal(IcsdColumns(line, 9 + 10 * i, 10), row.Terms[i])) {
      kx::Message("Error reading aniso tf line", "Error");
      return;
    }
  }
  row.OrtepType = anisoForm_;
  atoms_.Apply(IcsdAtomIndex::ElementKey(element, number), row);
}

void OriginalReader::IsoRow(const std::string& line) {
  std::string w[5];
  const int read = ScanString(line.c_str(), " %s %s %s %s %s", &w[0], &w[1], &w[2], &w[3], &w[4]);
  if (read < 4) {
    kx::Message("Error reading isotropic tf line", "Error");
    return;
  }
  // "Na 1 B= 0.52(3)" joins to "B=0.52(3)": type 6, and from the third character on the value
  // 0.52. Line has checked that w[2] is "B=" or "U=", so substr(2) stays in range.
  const std::string value = w[2] + w[3];
  const int32_t type = value[0] == 'B' || value[0] == 'b' ? 6 : 10;
  double iso = 0.0;
  if (!IcsdReal(value.substr(2), iso)) {
    kx::Message("Error reading isotropic tf line", "Error");
    return;
  }
  atoms_.ApplyIso(IcsdAtomIndex::ElementKey(w[0], w[1]), IcsdLabel(w[0], w[1]), iso, type);
}

}  // namespace

int32_t ReadIcsdOriginal(ReaderContext& context, const IcsdEntryChoice& choice) {
  return ReadShiftedIcsdEntry<OriginalReader>(context, choice);
}
