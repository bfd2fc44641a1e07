/*
 * Reads one FINDIT entry into the import header and the atom list. FinditReader::Line handles
 * table headings and titles first, then rows of the open table, and leaves the rest to Record. The
 * two table headings switch each other off and set how the rows below them are read. Symmetry
 * reads ahead for its continuation lines and passes the first foreign line back to Line. Both
 * tables use a key of element and number, so anisotropic rows must follow the atoms they belong
 * to.
 */
#include "formats/icsd_findit_reader.h"

#include <cctype>
#include <string>

#include "app/base/scan.h"
#include "app/base/text_utils.h"
#include "app/base/user_seam.h"
#include "formats/icsd_values.h"
#include "model/import_build.h"

namespace {

// The count starts again with each Symmetry record.
constexpr int kMaxOperatorsPerRecord = 96;
constexpr std::size_t kOperatorColumn = 25;

class FinditReader {
 public:
  FinditReader(ImportHeader& header, IcsdEntryLines& lines) : header_(header), lines_(lines) {}
  // False when the entry has ended.
  bool Line(const std::string& line);

 private:
  bool Record(const std::string& line);
  void AtomRow(const std::string& line);
  void AnisoRow(const std::string& line);
  void Cell(const std::string& line);
  bool Symmetry(const std::string& line);
  void Title(const std::string& line, bool mineral);

  ImportHeader& header_;
  IcsdEntryLines& lines_;
  IcsdAtomIndex atoms_;
  bool atomTable_ = false;
  bool anisoTable_ = false;
  bool oxidation_ = false;
  // -1 means that the atom table has no isotropic column; otherwise 6 for ITF(B) and 10 for
  // ITF(U).
  int32_t isoType_ = -1;
  int32_t anisoForm_ = 0;
  bool mineral_ = false;
  bool chemical_ = false;
};

bool FinditReader::Line(const std::string& line) {
  if (IcsdStartsWith(line, "Atom  #")) {
    isoType_ = line.find("ITF(B)") != std::string::npos ? 6 : line.find("ITF(U)") != std::string::npos ? 10 : -1;
    if (line.find("OX") != std::string::npos) oxidation_ = true;
    atomTable_ = true;
    anisoTable_ = false;
    return true;
  }
  if (IcsdStartsWith(line, "Lbl  Type")) {
    std::string w[3];
    // The third word of the heading names the first term and so the form of all rows below. An
    // unknown name is reported, and the rows are still read, as form 0.
    ScanString(line.c_str(), " %s %s %s", &w[0], &w[1], &w[2]);
    if (IcsdStartsWith(w[2], "U11")) {
      anisoForm_ = 8;
    } else if (IcsdStartsWith(w[2], "B11")) {
      anisoForm_ = 4;
    } else if (IcsdStartsWith(w[2], "Beta11")) {
      anisoForm_ = 0;
    } else {
      anisoForm_ = 0;
      kx::Message("Unknown anisotropic temperature factor type", "Error");
    }
    anisoTable_ = true;
    atomTable_ = false;
    return true;
  }
  if (IcsdStartsWith(line, "Min Name")) {
    Title(line, true);
    return true;
  }
  if (IcsdStartsWith(line, "Chem Name")) {
    Title(line, false);
    return true;
  }
  if (atomTable_) {
    if (IcsdStartsWith(line, "*end")) {
      // Record has no case for "*end" and returns true, so the reading stops only when the line
      // source runs out.
      atomTable_ = false;
      return Record(line);
    }
    if (line.empty() || line[0] != ' ') {
      // A line that does not start with a blank closes the table and goes on to Record, so a
      // record directly after the atoms is not lost.
      atomTable_ = false;
    } else {
      if (line.find("Atoms not located") == std::string::npos) AtomRow(line);
      return true;
    }
  }
  // Rows here start in column 0, so a first character that is not blank cannot mark the end as it
  // does in the atom table. The table stays open until "*end" or a new atom heading.
  if (anisoTable_) {
    if (IcsdStartsWith(line, "*end")) {
      anisoTable_ = false;
      return Record(line);
    }
    // Blank lines between the rows name no atom.
    if (line.find_first_not_of(' ') != std::string::npos) AnisoRow(line);
    return true;
  }
  return Record(line);
}

bool FinditReader::Record(const std::string& line) {
  if (IcsdStartsWith(line, "Space Group")) {
    const std::string symbol = IcsdColumns(line, 12, std::string::npos);
    // The search starts at the third character to pass over the lattice letter: "R -3 m R" gives
    // code 2, "R -3 m" does not. The symbol is stored whole, with its last R.
    if (symbol.size() > 2 && symbol.find('R', 2) != std::string::npos) header_.RhombohedralCode = 2;
    kx::CopyToField(header_.HMSymbol, symbol);
  } else if (IcsdStartsWith(line, "Unit Cell")) {
    Cell(line);
  } else if (IcsdStartsWith(line, "Symmetry")) {
    return Symmetry(line);
  }
  return true;
}

void FinditReader::Title(const std::string& line, bool mineral) {
  // A mineral name replaces a chemical name, but not the other way round, whichever comes first.
  // Of two names of the same kind the first is kept.
  if (mineral ? mineral_ : (mineral_ || chemical_)) return;
  kx::CopyToField(header_.Title, IcsdColumns(line, 12, 75));
  (mineral ? mineral_ : chemical_) = true;
}

void FinditReader::Cell(const std::string& line) {
  std::string w[8];
  // "Unit Cell" itself makes the first two words, so the six cell values are words 2 to 7 and all
  // eight must be present.
  if (ScanString(line.c_str(), " %s %s %s %s %s %s %s %s", &w[0], &w[1], &w[2], &w[3], &w[4], &w[5], &w[6],
                 &w[7]) != 8) {
    kx::Message("Error reading Unit Cell line", "Error");
    return;
  }
  for (int i = 0; i < 6; ++i) {
    if (!IcsdReal(w[i + 2], header_.Cell[i])) {
      kx::Message("Error reading cell parameter", "Error");
      return;
    }
  }
  // Set only once all six values have been read; an early return leaves the flag as it was.
  header_.CellGiven = 1;
}

bool FinditReader::Symmetry(const std::string& first) {
  int taken = 0;
  auto take = [this, &taken](const std::string& line) {
    const std::string op = IcsdWithoutBlanks(IcsdColumns(line, kOperatorColumn, std::string::npos));
    // Operators past the limit are dropped, but their lines are still consumed as part of the
    // record.
    if (op.empty() || taken >= kMaxOperatorsPerRecord) return;
    AddSymmetryLine(op.c_str());
    header_.OperatorsGiven = 1;
    ++taken;
  };
  take(first);
  std::string line;
  while (lines_.Next(line)) {
    // Twelve blanks mark a continuation. Any other line has already been taken from the source, so
    // it is handled here, and its result decides whether the entry goes on.
    if (line.compare(0, 12, "            ") != 0 || line.size() < 12) return Line(line);
    take(line);
  }
  return false;
}

void FinditReader::AtomRow(const std::string& line) {
  std::string symbol, number, site[2], xyz[3], occupancy, unused;
  double charge = 0.0;
  double iso = 0.0;
  int read = 0;
  int zItems = 0;
  if (oxidation_) {
    read = ScanString(line.c_str(), " %s %s %f %s %s %s %s %s %s %s %f", &symbol, &number, &charge, &site[0],
                      &site[1], &xyz[0], &xyz[1], &xyz[2], &occupancy, &unused, &iso);
    // Number of items up to and including z: symbol, number, charge, two site words and three
    // coordinates. Without the charge column it is 7. A row that stops before z is reported and
    // skipped.
    zItems = 8;
  } else {
    read = ScanString(line.c_str(), " %s %s %s %s %s %s %s %s %s %f", &symbol, &number, &site[0], &site[1],
                      &xyz[0], &xyz[1], &xyz[2], &occupancy, &unused, &iso);
    zItems = 7;
  }
  if (read < zItems) {
    kx::Message("Error reading PARM line", "Error");
    return;
  }
  double position[3];
  if (!ReadIcsdPosition(xyz, position)) return;
  InputAtom atom = IcsdSiteAtom(IcsdLabel(symbol, number), symbol, position, site[0] + site[1], charge);
  double sof = 1.0;
  // The occupancy is optional; when it is absent or unreadable the atom keeps the one it was built
  // with.
  if (read > zItems && IcsdReal(occupancy, sof)) atom.Occupants[0].Occupancy = sof;
  const std::string key = IcsdAtomIndex::ElementKey(symbol, number);
  atoms_.AddAtom(atom, key);
  // The isotropic value is the third item after z, so it counts only when the row was read in
  // full: 11 items with a charge, 10 without.
  if (isoType_ >= 0 && read == zItems + 3) atoms_.ApplyIso(key, atom.Label, iso, isoType_);
}

void FinditReader::AnisoRow(const std::string& line) {
  const std::string label = IcsdColumns(line, 0, 5);
  std::string letters;
  std::string digits;
  for (char c : label) {
    // Splits the label by character class while keeping the columns: "Fe12" gives "Fe" and "12",
    // padded with blanks. The two parts form the same kind of key that AtomRow stores.
    const bool digit = std::isdigit(static_cast<unsigned char>(c)) != 0;
    letters.push_back(digit ? ' ' : c);
    digits.push_back(digit ? c : ' ');
  }
  std::string element;
  ScanString(letters.c_str(), " %s", &element);
  ::AnisoRow row{};
  kx::CopyToField(row.Label, IcsdWithoutBlanks(label));
  for (int i = 0; i < 6; ++i)
    if (!IcsdReal(IcsdColumns(line, 10 + 12 * i, 12), row.Terms[i])) row.Terms[i] = 0.0;
  row.OrtepType = anisoForm_;
  atoms_.Apply(IcsdAtomIndex::ElementKey(element, digits), row);
}

}  // namespace

int32_t ReadIcsdFindit(ReaderContext& context, const IcsdEntryChoice& choice) {
  context.header = ImportHeader{};
  // Must follow the reset above, which would otherwise overwrite it.
  context.header.CentreOption = 1;
  IcsdEntryLines lines(context.file, choice.chosen, choice.position);
  FinditReader reader(context.header, lines);
  std::string line;
  while (lines.Next(line) && reader.Line(line)) {
  }
  context.forceOperators = false;
  return 1;
}
