// What the readers of ICSD text files share: the recognition of entry
// headers, the reading of one entry's lines, and the value rules (line
// preparation, numbers with a standard uncertainty, fractional coordinates
// written as fractions, labels) and the index by which temperature-factor
// rows find their atom.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <unordered_map>

#include "formats/icsd_import.h"
#include "formats/reader_protocol.h"
#include "model/import_build.h"
#include "model/structure.h"

// The ICSD layouts, as the entry headers tell them apart.
enum IcsdLayout : int32_t {
  kIcsdNone = 0,
  kIcsdRetrieve = 1,
  kIcsdOriginal = 2,
  kIcsdCansnd = 3,
  kIcsdDated = 4,
  kIcsdFindit = 5,
};

// The most entries listed in one file (the data-set table's size).
constexpr int32_t kIcsdMaxEntries = 100;
// Characters kept of a line.
constexpr std::size_t kIcsdLineLength = 127;

// The layout whose entry header `line` (as read) is, or kIcsdNone.
int32_t IcsdHeaderLayout(const std::string& line);

// The collection code of the header `line` of layout `layout`; 0 when the
// header gives none that reads.
int32_t IcsdCollectionCode(const std::string& line, int32_t layout);

// Reads the next line of `file` as the ICSD readers take it: at most
// kIcsdLineLength characters, without the line end, cut at a NUL byte.
bool ReadIcsdLine(std::FILE* file, std::string& line);

// The line without its first character (a blank in the column layouts).
std::string ShiftIcsdLine(const std::string& line);

// Whether `line` starts with `word`, case-blind over the word's length.
bool IcsdStartsWith(const std::string& line, const char* word);

// The text up to its first "(" (a standard uncertainty goes).
std::string CutAtParen(const std::string& text);

// `text` (cut at "(") as a finite real number; false when it is none.
bool IcsdReal(const std::string& text, double& value);

// A fractional coordinate: one of the fractions 1/2, 1/3 ... 5/6 by its
// first three characters, else a real number; false when it is neither.
bool IcsdCoordinate(const std::string& text, double& value);

// The label of an atom: element and number, blanks removed, at most 7
// characters.
std::string IcsdLabel(const std::string& element, const std::string& number);

// `text` without its blanks and tabs.
std::string IcsdWithoutBlanks(std::string text);
// The `length` characters of `line` from `from` (fewer at its end, none
// past it).
std::string IcsdColumns(const std::string& line, std::size_t from, std::size_t length);
// Whether `line` has at least `n` characters and the first `n` are blanks.
bool IcsdStartsWithBlanks(const std::string& line, std::size_t n);

// Zeroes ProgramState.ScanReals.
void ClearScanReals();

// The lines of one entry. With an entry chosen, the lines before its header
// (the position-th header of the file, counting every header the front end
// lists) are passed over; without one the file is read from its start. The
// header after the entry's own ends the entry, as does the end of the file.
class IcsdEntryLines {
 public:
  IcsdEntryLines(std::FILE* file, bool chosen, int32_t position);
  // The next line of the entry, as read; false at its end.
  bool Next(std::string& line);

 private:
  std::FILE* file_;
  int32_t target_;
  int32_t headers_ = 0;
  bool inEntry_;
  bool ended_ = false;
};

// Input atoms by the key a temperature-factor row names them by (element
// and number, or the label), so that a row finds its atom without a search
// of all atoms. The first atom of a key is the one found.
class IcsdAtomIndex {
 public:
  // Notes the atom just added (the last of inat[0]) under `key`.
  void Add(const std::string& key);
  // Adds `atom` to inat[0] (AddImportedAtom with its element as the type
  // text), the array grown by doubling so that large entries read in
  // linear time, and notes it under `key`.
  void AddAtom(const InputAtom& atom, const std::string& key);
  // Gives the atom of `key` the terms of `row` (its type, isotropic value
  // and six terms); a key of no atom goes to SetAnisotropicFactors, which
  // says so.
  void Apply(const std::string& key, const AnisoRow& row) const;
  // Apply with a row labelled `label` of one isotropic value `iso` of form
  // `type`.
  void ApplyIso(const std::string& key, const std::string& label, double iso, int32_t type) const;
  // The key of an element and a number: the element case-blind, the number
  // as a number (so "Na", "01" and "NA", "1" are one key).
  static std::string ElementKey(const std::string& element, const std::string& number);

 private:
  std::unordered_map<std::string, int32_t> first_;
};

// A fresh input atom of an ICSD reader: one occupant labelled `label` of
// `element`, occupancy 1, no temperature factor.
InputAtom IcsdAtom(const std::string& label, const std::string& element);
// IcsdAtom at `position`, with `site` as its element text (the Wyckoff
// site) and the occupant's `charge`.
InputAtom IcsdSiteAtom(const std::string& label, const std::string& element, const double position[3],
                       const std::string& site, double charge);
// The three coordinate words `xyz` as `position`; false, and "Error reading
// fractional coordinate line" said, at the first that does not read.
bool ReadIcsdPosition(const std::string xyz[3], double position[3]);

// An atom row of the Original and the dated RETRIEVE layouts: the element
// in the four columns from `at`, its number in the three after, then the
// charge, the Wyckoff site, the three coordinates and the occupancy, added
// to `atoms`. A row of fewer than five values is passed over, `shortRow`
// said when given.
void ReadIcsdColumnAtomRow(const std::string& line, std::size_t at, const char* shortRow, IcsdAtomIndex& atoms);

// Reads the chosen entry through a `Reader(header)` that takes each line
// shifted (ShiftIcsdLine) in `Line`: context.header afresh with CentreOption
// 1, the operators not forced; 1.
template <class Reader>
int32_t ReadShiftedIcsdEntry(ReaderContext& context, const IcsdEntryChoice& choice) {
  context.header = ImportHeader{};
  context.header.CentreOption = 1;
  Reader reader(context.header);
  IcsdEntryLines lines(context.file, choice.chosen, choice.position);
  std::string line;
  while (lines.Next(line)) reader.Line(ShiftIcsdLine(line));
  context.forceOperators = false;
  return 1;
}

// Records that the RETRIEVE and Original layouts share, on the shifted line.
// Titles: the first MINR record sets the title, a NAME record only while no
// MINR record was taken (a mineral name wins in either order).
struct IcsdTitleState {
  bool mineral = false;
  bool chemical = false;
};
void ReadIcsdTitleRecord(const std::string& shifted, bool mineral, IcsdTitleState& state,
                         ImportHeader& header);
// "SGR": the H-M symbol of the 13 columns after the keyword's five, up to a
// "("; an R after its first two characters means rhombohedral axes.
void ReadIcsdSymbolRecord(const std::string& shifted, ImportHeader& header);
// "CELL": the keyword and six value words. Each word loses its prefix (two
// characters, or with `prefixToEquals` everything up to its "=").
void ReadIcsdCellRecord(const std::string& shifted, bool prefixToEquals, ImportHeader& header);
// "SYM": one operator, from the sixth character, without blanks.
void ReadIcsdOperatorRecord(const std::string& shifted, ImportHeader& header);

// What a reader of the shifted layouts (Original, RETRIEVE, dated RETRIEVE)
// keeps while it goes through an entry: the header it fills, the titles
// taken, the atoms by key, and whether the lines are in the atom rows or the
// anisotropic rows (with their form). A reader derives from it and adds its
// own `Line`, for ReadShiftedIcsdEntry.
class IcsdShiftedReader {
 public:
  explicit IcsdShiftedReader(ImportHeader& header) : header_(header) {}

 protected:
  ImportHeader& header_;
  IcsdTitleState titles_;
  IcsdAtomIndex atoms_;
  bool atomBlock_ = false;
  bool anisoBlock_ = false;
  int32_t anisoForm_ = 0;
};
