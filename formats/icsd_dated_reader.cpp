#include "formats/icsd_dated_reader.h"

#include <string>

#include "app/base/scan.h"
#include "app/base/text_utils.h"
#include "app/base/user_seam.h"
#include "formats/icsd_values.h"
#include "model/import_build.h"

namespace {

std::string Columns(const std::string& line, std::size_t from, std::size_t length) {
  return line.size() > from ? line.substr(from, length) : std::string();
}

bool StartsWithBlanks(const std::string& line, std::size_t n) {
  return line.size() >= n && line.find_first_not_of(' ') >= n;
}

class DatedReader {
 public:
  explicit DatedReader(ImportHeader& header) : header_(header) {}
  void Line(const std::string& shifted);

 private:
  void AtomRow(const std::string& line);
  void AnisoRow(const std::string& line);
  bool IsoRow(const std::string& line);

  ImportHeader& header_;
  IcsdTitleState titles_;
  IcsdAtomIndex atoms_;
  bool atomBlock_ = false;
  bool anisoBlock_ = false;
  bool isoBlock_ = false;
  int32_t anisoForm_ = 0;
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
    if (!StartsWithBlanks(p, 4)) {
      atomBlock_ = false;
      return Line(p);
    }
    if (Columns(p, 5, 4) == "Atom") {
      std::string w[2];
      ScanString(p.c_str(), " %s %s", &w[0], &w[1]);
      anisoForm_ = !w[1].empty() && (w[1][0] == 'U' || w[1][0] == 'u') ? 8 : 0;
      anisoBlock_ = true;
      atomBlock_ = false;
    } else if (p.find("Atoms not located") == std::string::npos) {
      AtomRow(p);
    }
    return;
  }
  if (anisoBlock_) {
    if (!StartsWithBlanks(p, 5)) {
      anisoBlock_ = false;
      return Line(p);
    }
    if (p.size() > 5 && p[5] != ' ') AnisoRow(p);
    return;
  }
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
  const std::string element = Columns(line, 5, 4);
  const std::string number = Columns(line, 9, 3);
  std::string wyckoff, xyz[3];
  double charge = 0.0;
  double occupancy = 1.0;
  const int read = ScanString(Columns(line, 12, std::string::npos).c_str(), " %f %s %s %s %s %f",
                              &charge, &wyckoff, &xyz[0], &xyz[1], &xyz[2], &occupancy);
  if (read <= 4) return;
  double position[3];
  for (int i = 0; i < 3; ++i) {
    if (!IcsdCoordinate(xyz[i], position[i])) {
      kx::Message("Error reading fractional coordinate line", "Error");
      return;
    }
  }
  std::string elementText = IcsdLabel(element, "");
  if (elementText.size() > 4) elementText.resize(4);
  InputAtom atom = IcsdAtom(IcsdLabel(element, number), elementText);
  for (int i = 0; i < 3; ++i) atom.Position[i] = position[i];
  kx::CopyToField(atom.ElementText, wyckoff);
  atom.Occupants[0].Charge = charge;
  atom.Occupants[0].Occupancy = read >= 6 ? occupancy : 1.0;
  atoms_.AddAtom(atom, IcsdAtomIndex::ElementKey(element, number));
}

void DatedReader::AnisoRow(const std::string& line) {
  std::string element, number;
  if (ScanString(line.c_str(), " %s %s", &element, &number) < 2) return;
  ::AnisoRow row{};
  kx::CopyToField(row.Label, IcsdLabel(element, number));
  // A field that holds no number is a zero term.
  for (int i = 0; i < 6; ++i)
    if (!IcsdReal(Columns(line, 14 + 10 * i, 10), row.Terms[i])) row.Terms[i] = 0.0;
  row.OrtepType = anisoForm_;
  atoms_.Apply(IcsdAtomIndex::ElementKey(element, number), row);
}

bool DatedReader::IsoRow(const std::string& line) {
  if (IcsdStartsWith(line, "TEST") || IcsdStartsWith(line, "REM")) return true;
  if (line.find_first_not_of(' ') == std::string::npos) return true;
  std::string w[4];
  const int read = ScanString(line.c_str(), " %s %s %s %s", &w[0], &w[1], &w[2], &w[3]);
  if (read <= 2) {
    kx::Message("Error reading iso tf line", "Error");
    return false;
  }
  std::string value = w[2];
  if (read == 4) value += w[3];
  const int32_t type = value[0] == 'B' || value[0] == 'b' ? 6 : 10;
  // A value that does not read is zero, and the row still names its atom.
  double iso = 0.0;
  if (!IcsdReal(value.size() > 2 ? value.substr(2) : std::string(), iso)) iso = 0.0;
  ::AnisoRow row{};
  kx::CopyToField(row.Label, IcsdLabel(w[0], w[1]));
  row.Terms[0] = iso;
  row.OrtepType = type;
  atoms_.Apply(IcsdAtomIndex::ElementKey(w[0], w[1]), row);
  return true;
}

}  // namespace

int32_t ReadIcsdDated(ReaderContext& context, const IcsdEntryChoice& choice) {
  context.header = ImportHeader{};
  context.header.CentreOption = 1;
  DatedReader reader(context.header);
  IcsdEntryLines lines(context.file, choice.chosen, choice.position);
  std::string line;
  while (lines.Next(line)) reader.Line(ShiftIcsdLine(line));
  context.forceOperators = false;
  return 1;
}
