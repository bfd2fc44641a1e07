/*
 * Reads one CAN/SND entry into the import header and the list of atoms. ReadIcsdCansnd resets the
 * header and feeds lines to CansndReader::Line, which picks the handler by the tag at the start of
 * the line. The cell and anisotropic handlers take further lines from the same source themselves,
 * so those lines do not come back to the loop. Atoms are indexed by label as they are added, which
 * is how the later anisotropic rows find them.
 */
#include "formats/icsd_cansnd_reader.h"

#include <cctype>
#include <string>

#include "app/base/program_state.h"
#include "app/base/scan.h"
#include "app/base/text_utils.h"
#include "app/base/user_seam.h"
#include "formats/icsd_values.h"
#include "model/import_build.h"

namespace {

// Only one letter decides, in either case. Any other character, including the blank passed for an
// empty "SYS=", gives 1, the same as 'A'.
int32_t CrystalSystemOf(char letter) {
  switch (letter) {
    case 'A': case 'a': return 1;
    case 'M': case 'm': return 2;
    case 'O': case 'o': return 3;
    case 'R': case 'r': return 4;
    case 'T': case 't': return 5;
    case 'H': case 'h': return 6;
    case 'C': case 'c': return 7;
    default: return 1;
  }
}

class CansndReader {
 public:
  CansndReader(ImportHeader& header, IcsdEntryLines& lines) : header_(header), lines_(lines) {}
  // False when the entry ends.
  bool Line(const std::string& line);

 private:
  bool Cell(const std::string& line);
  void CellWord(const std::string& word);
  void AtomRow(const std::string& line);
  bool AnisoRows(const std::string& heading);

  ImportHeader& header_;
  IcsdEntryLines& lines_;
  IcsdAtomIndex atoms_;
  bool atomBlock_ = false;
};

bool CansndReader::Line(const std::string& line) {
  if (atomBlock_) {
    if (IcsdStartsWithBlanks(line, 5)) {
      AtomRow(line);
      return true;
    }
    // The line that ends the atom block is not used up: it falls through to the tag tests, so a
    // record directly after the atoms is still read.
    atomBlock_ = false;
  }
  if (IcsdStartsWith(line, "---")) return false;
  if (IcsdStartsWith(line, "NA:") || IcsdStartsWith(line, "MN:")) {
    // Both tags fill the same title, so the later record in the entry wins.
    kx::CopyToField(header_.Title, IcsdColumns(line, 4, 75));
  } else if (IcsdStartsWith(line, "CE:")) {
    return Cell(line);
  } else if (IcsdStartsWith(line, "AT COORDS:")) {
    atomBlock_ = true;
  } else if (IcsdStartsWith(line, "ANISOTROPIC TEMPERATURE FACTORS")) {
    return AnisoRows(line);
  }
  return true;
}

bool CansndReader::Cell(const std::string& line) {
  std::string joined = line;
  std::string next;
  const bool more = lines_.Next(next);
  // The cell may run onto a second line, known by its three leading blanks, as in the "    alpha="
  // line of the writer.
  if (more && next.compare(0, 3, "   ") == 0) joined += next;
  header_.CellGiven = 1;
  // An angle the record does not give stays at 90; the lengths get no default here.
  header_.Cell[3] = header_.Cell[4] = header_.Cell[5] = 90.0;
  std::string w[11];
  const int read = ScanString(joined.c_str(), " %s %s %s %s %s %s %s %s %s %s %s", &w[0], &w[1],
                              &w[2], &w[3], &w[4], &w[5], &w[6], &w[7], &w[8], &w[9], &w[10]);
  // Word 0 is the "CE:" tag itself, so the values start at word 1.
  for (int i = 1; i < read; ++i) CellWord(w[i]);
  return more;
}

void CansndReader::CellWord(const std::string& text) {
  const std::string word = CutAtParen(text);
  // The place of a prefix is the index of its value in Cell. The '=' belongs to the prefix, so
  // "ALPHA=" is not mistaken for "A=".
  static const char* const kLengths[] = {"A=", "B=", "C=", "ALPHA=", "BETA=", "GAMMA="};
  for (int i = 0; i < 6; ++i) {
    const std::size_t n = std::char_traits<char>::length(kLengths[i]);
    if (IcsdStartsWith(word, kLengths[i])) {
      double v = 0.0;
      if (IcsdReal(word.substr(n), v)) header_.Cell[i] = v;
      return;
    }
  }
  if (IcsdStartsWith(word, "SYS=")) {
    header_.CrystalSystem = CrystalSystemOf(word.size() > 4 ? word[4] : ' ');
    header_.RhombohedralCode = 0;
  } else if (IcsdStartsWith(word, "SPGR=")) {
    std::string symbol = word.substr(5);
    // A last letter R or H gives the setting and is not part of the stored symbol: "R-3mR" becomes
    // "R-3m" with code 2, "R-3cH" becomes "R-3c" with code 0. Without such a letter the code is
    // left alone.
    if (!symbol.empty() && (symbol.back() == 'R' || symbol.back() == 'r')) {
      symbol.pop_back();
      header_.RhombohedralCode = 2;
    } else if (!symbol.empty() && (symbol.back() == 'H' || symbol.back() == 'h')) {
      symbol.pop_back();
      header_.RhombohedralCode = 0;
    }
    kx::CopyToField(header_.HMSymbol, symbol);
  }
}

void CansndReader::AtomRow(const std::string& line) {
  // The element is the letters of the two columns: "O1" is oxygen.
  std::string element = IcsdWithoutBlanks(IcsdColumns(line, 11, 2));
  if (element.size() == 2 && !std::isalpha(static_cast<unsigned char>(element[1]))) element.resize(1);
  std::string label = IcsdWithoutBlanks(IcsdColumns(line, 11, 6));
  if (label.size() > 7) label.resize(7);
  double xyz[3] = {};
  // The label field ends at column 16; the coordinates after it are read as free words. A row with
  // fewer than three is reported and skipped, and the block goes on.
  if (ScanString(IcsdColumns(line, 17, std::string::npos).c_str(), " %f %f %f", &xyz[0], &xyz[1],
                 &xyz[2]) < 3) {
    kx::Message("Error reading fractional coordinate line", "Error");
    return;
  }
  InputAtom atom = IcsdAtom(label, element);
  for (int i = 0; i < 3; ++i) atom.Position[i] = xyz[i];
  atoms_.AddAtom(atom, label);
}

bool CansndReader::AnisoRows(const std::string& heading) {
  const std::string form = IcsdColumns(heading, 33, 2);
  const char first = form.size() > 0 ? form[0] : '\0';
  const char second = form.size() > 1 ? form[1] : '\0';
  // The two characters after "FACTORS: " choose the type: "B FORM" gives 4, "BETA FORM" gives 0.
  // "U FORM" gives 8, and so does anything else, including a heading that stops early.
  const int32_t type = first == 'B' && second == ' ' ? 4 : first == 'B' && second == 'E' ? 0 : 8;
  std::string line;
  while (lines_.Next(line)) {
    if (IcsdStartsWith(line, "---")) return false;
    ::AnisoRow row{};
    const std::string label = IcsdWithoutBlanks(IcsdColumns(line, 0, 4));
    kx::CopyToField(row.Label, label);
    for (int i = 0; i < 6; ++i) {
      // The fields start at columns 4, 16, 28, 40, 52 and 64; 11 of the 12 columns are read. One
      // bad term drops its row and leaves the block, and Line then sees the remaining rows as
      // ordinary lines.
      if (!IcsdReal(IcsdColumns(line, 4 + 12 * i, 11), row.Terms[i])) {
        kx::Message("Error reading temp factor", "Error");
        return true;
      }
    }
    row.OrtepType = type;
    atoms_.Apply(label, row);
  }
  return false;
}

}  // namespace

int32_t ReadIcsdCansnd(ReaderContext& context, const IcsdEntryChoice& choice) {
  context.header = ImportHeader{};
  context.header.CentreOption = 1;
  IcsdEntryLines lines(context.file, choice.chosen, choice.position);
  CansndReader reader(context.header, lines);
  std::string line;
  while (lines.Next(line) && reader.Line(line)) {
  }
  // This has to wait until the entry is read, since it needs both the cell values and the crystal
  // system.
  FillConstrainedCell(context.header);
  context.forceOperators = false;
  return 1;
}
