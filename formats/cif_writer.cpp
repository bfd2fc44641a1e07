#include "formats/cif_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "app/base/c_locale.h"
#include "app/base/program_state.h"
#include "app/base/text_utils.h"
#include "app/base/user_seam.h"
#include "formats/cif_lexer.h"
#include "formats/export_symmetry.h"
#include "formats/text_lines.h"
#include "model/sg_complete.h"
#include "model/sg_error.h"
#include "model/sg_symbols.h"
#include "model/sg_xyz.h"
#include "model/structure.h"
#include "model/structure_symmetry.h"
#include "model/temperature_factors.h"

namespace {

// Words of a symbol: underscores and runs of blanks become one blank.
std::string Words(const std::string& text) {
  std::string out;
  for (char c : text) {
    const char d = (c == '_' || c == '\t') ? ' ' : c;
    if (d == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += d;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// The symbol without its unit axes ("P 1 21/c 1" -> "P 21/c").
std::string WithoutOnes(const std::string& words) {
  std::string out;
  std::size_t i = 0;
  while (i < words.size()) {
    std::size_t j = words.find(' ', i);
    if (j == std::string::npos) j = words.size();
    const std::string w = words.substr(i, j - i);
    if (w != "1" || out.empty()) out += (out.empty() ? "" : " ") + w;
    i = j + 1;
  }
  return out;
}

// A value that is empty is unknown: '?'.
std::string Value(const std::string& text) {
  const std::string t(TrimWhite(text));
  return t.empty() ? "?" : QuoteCifValue(t);
}

// Symbols are written between quotes whenever the quotes can hold them.
std::string QuotedSymbol(const std::string& text) {
  const std::string t(TrimWhite(text));
  if (t.empty()) return "?";
  if (t.find("' ") == std::string::npos && t.back() != '\'' && t.find('\n') == std::string::npos)
    return "'" + t + "'";
  return QuoteCifValue(t);
}

// The operators of custom symmetry with their centring and inversion
// copies, each once; a line that is not an operator as it stands.
std::vector<std::string> CustomOperators(const StructureRecord& s) {
  const bool centric = s.CentreOption == 0;
  std::set<OperatorKey> made;
  std::vector<std::string> out;
  for (int i = 0; i < s.LineCount && i < kMaxOperatorLines; ++i) {
    const std::string line = OperatorLineText(s.OperatorLines[i]);
    SeitzMx m{};
    if (ParseSymXYZ(line.c_str(), m, STBF) != 0) {
      out.push_back(line);  // as it stands: it is not an operator the engine reads
      continue;
    }
    for (const OperatorKey& key : AddCentredCopies(m, s.LatticeCentring, centric, made))
      out.push_back(OperatorKeyText(key, false));
  }
  return out;
}

// The setting of a table row that an H-M symbol carries after its colon:
// the origin choice or the axes ("1", "2", "H", "R"), else nothing.
std::string RowSetting(const TabSgNameRow* row) {
  if (!row || !row->Extension) return "";
  const char c = row->Extension[0];
  return (c == '1' || c == '2' || c == 'H' || c == 'R') ? std::string(1, c) : std::string();
}

const TabSgNameRow* RowOfName(const std::string& name) {
  if (TrimWhite(name).empty()) return nullptr;
  const char* error = SgLastError;
  const TabSgNameRow* row = LookupSpaceGroupName(name.c_str(), 'A');
  SgLastError = error;
  return row;
}

// The symbols and number written for the operator loop's group: each one
// only when it names that very group (unknown, '?', otherwise).
struct CifSymbols {
  std::string hm, hall;  // empty: unknown
  int32_t number = 0;
};

CifSymbols SymbolsOfGroup(const StructureRecord& s, const std::set<OperatorKey>& group) {
  CifSymbols out;
  if (group.empty()) return out;
  const std::string ownHall(TrimWhite(FieldText(s.HallSymbol, sizeof s.HallSymbol)));

  // The record's own H-M symbol, with the setting of its table row when it
  // names none; then the symbols of the rows its number and Hall symbol give.
  std::vector<std::string> candidates;
  const std::string own = CifHMSymbol(s.HMSymbol);
  if (!own.empty()) {
    const std::string setting = own.find(':') == std::string::npos ? RowSetting(RowOfName(own)) : "";
    if (!setting.empty()) candidates.push_back(own + " :" + setting);
    candidates.push_back(own);
  }
  for (const TabSgNameRow* row : {RowOfName(FieldText(s.NumberText, sizeof s.NumberText)),
                                  ownHall.empty() ? nullptr : RowOfHallSymbol(ownHall.c_str())}) {
    if (!row || !row->SgLabels) continue;
    const std::string setting = RowSetting(row);
    candidates.push_back(CifHMSymbol((std::string(row->SgLabels) + (setting.empty() ? "" : ":" + setting)).c_str()));
  }
  const TabSgNameRow* hmRow = nullptr;
  for (const std::string& c : candidates) {
    if (!c.empty() && SymbolNamesGroup(c, 0, 0, group)) {
      out.hm = c;
      hmRow = RowOfName(c);
      break;
    }
  }

  for (const std::string& c : {ownHall, std::string(hmRow && hmRow->HallSymbol ? hmRow->HallSymbol : "")}) {
    const std::string hall(TrimWhite(c));
    if (!hall.empty() && SymbolNamesGroup(hall, 1, 0, group)) {
      out.hall = hall;
      break;
    }
  }
  const TabSgNameRow* numberRow = hmRow ? hmRow : (!out.hall.empty() ? RowOfHallSymbol(out.hall.c_str()) : nullptr);
  if (numberRow) out.number = numberRow->SgNumber;
  return out;
}

const char* CrystalSystemName(const StructureRecord& s) {
  // The group's own system where its number is known (P1 on an orthogonal
  // cell is triclinic), else the cell's.
  const int32_t n = s.ITNumber;
  if (n >= 1 && n <= 230) {
    if (n <= 2) return "triclinic";
    if (n <= 15) return "monoclinic";
    if (n <= 74) return "orthorhombic";
    if (n <= 142) return "tetragonal";
    if (n <= 167) return s.RhombohedralAxes ? "rhombohedral" : "trigonal";
    if (n <= 194) return "hexagonal";
    return "cubic";
  }
  switch (s.CrystalSystem) {
    case 1: return "triclinic";
    case 2: return "monoclinic";
    case 3: return "orthorhombic";
    case 4: return s.RhombohedralAxes ? "rhombohedral" : "trigonal";
    case 5: return "tetragonal";
    case 6: return "hexagonal";
    case 7: return "cubic";
    default: return "?";
  }
}

std::string OperatorText(const char* line) {
  std::string t = FieldText(line, kOperatorLineSize);
  for (char& c : t) {
    if (c == ';') c = ' ';
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return Value(t);
}

}  // namespace

std::string CifHMSymbol(const char* recordSymbol) {
  std::string text = recordSymbol ? recordSymbol : "";
  std::string setting;
  const std::size_t colon = text.rfind(':');
  if (colon != std::string::npos) {
    setting = std::string(TrimWhite(text.substr(colon + 1)));
    text.resize(colon);
  }
  std::vector<std::string> alternatives;
  std::size_t start = 0;
  for (;;) {
    const std::size_t eq = text.find('=', start);
    const std::string part = Words(text.substr(start, eq == std::string::npos ? std::string::npos
                                                                            : eq - start));
    if (!part.empty()) alternatives.push_back(part);
    if (eq == std::string::npos) break;
    start = eq + 1;
  }
  if (alternatives.empty()) return "";
  // The first alternative, unless it names another setting than the full
  // symbol of the label does: the short monoclinic symbol stands for the
  // unique axis b only ("P 1 21/c 1", not "P 1 1 21/b").
  std::string chosen = alternatives.front();
  std::string full = chosen;
  for (const std::string& a : alternatives)
    if (a.size() > full.size()) full = a;
  const bool uniqueB = full.size() > 4 && full.compare(1, 3, " 1 ") == 0 &&
                       full.compare(full.size() - 2, 2, " 1") == 0;
  if (chosen != full && (WithoutOnes(chosen) != WithoutOnes(full) || !uniqueB)) chosen = full;
  if (!setting.empty()) chosen += " :" + setting;
  return chosen;
}

std::string CifNumber(double value) {
  char text[400];
  for (int decimals = 5; decimals <= 8; ++decimals) {
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    if (std::strtod(text, nullptr) == value) return text;
  }
  // A value that needs more (a conversion's result, 1/3): five significant
  // digits, within five to eight decimals, rather than binary noise.
  int decimals = 5;
  if (std::isfinite(value) && value != 0.0) {
    const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    decimals = std::min(8, std::max(5, 4 - exponent));
  }
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

WriterSteps CifWriterSteps() {
  WriterSteps steps;
  steps.Title = "Write a CIF File";
  steps.Extension = "cif";
  steps.Label = "CIF Files";
  steps.NeedsReciprocalCell = true;
  return steps;
}

void WriteCifCore(std::FILE* out) {
  const kx::CLocaleScope cLocale;
  const int32_t set = ModelState.CurrentSet == 1 ? 1 : 0;
  StructureRecord& s = Structures[set];
  const InputAtom* atoms = inat[set];
  const int32_t count = set == 0 ? ModelState.InputAtomCount : ModelState.TransformedAtomCount;

  // Block name: the title without white space, at most the 75 characters
  // that CIF allows a block code.
  std::string title = std::string(TrimWhite(FieldText(ModelState.Title, sizeof ModelState.Title))).substr(0, 75);
  for (char& c : title)
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') c = '_';
  std::fprintf(out, "data_%s\n", title.empty() ? "Untitled" : title.c_str());
  // The group the structure has: its lines with their centring and
  // inversion copies. The symbol's own list of every operator is written
  // when it is that group (its order is the table's); otherwise the group
  // itself, so that a symbol the engine cannot read or coset lines under a
  // symbol that does not give them ('C -1', an empty H-M symbol beside a
  // Hall symbol) lose no operator.
  const ExportGroup own = GroupOfStructure(s);
  std::vector<std::string> loop;
  std::set<OperatorKey> group = own.Set();
  const int32_t kind = s.SymbolKind;
  const std::string symbol = kind == 1   ? FieldText(s.HallSymbol, sizeof s.HallSymbol)
                             : kind == 2 ? FieldText(s.NumberText, sizeof s.NumberText)
                                         : FieldText(s.HMSymbol, sizeof s.HMSymbol);
  const bool fromSymbol = s.SymmetryOption != 4 && !TrimWhite(symbol).empty();
  if (fromSymbol) {
    const bool found = SetSpaceGroupFromSymbol(symbol.c_str(), kind, s.TablesVolume, 0) == 0;
    if (!found) kx::Message("Error getting matrices for CIF output", "Message");
    std::vector<std::string> lines;
    std::set<OperatorKey> listed;
    for (int i = 0; i < s.LineCount && i < kMaxOperatorLines; ++i) {
      lines.push_back(OperatorText(s.OperatorLines[i]));
      SeitzMx m{};
      if (found && ParseSymXYZ(OperatorLineText(s.OperatorLines[i]).c_str(), m, STBF) == 0)
        listed.insert(KeyOfOperator(m));
    }
    if (SetSpaceGroupFromSymbol(symbol.c_str(), kind, s.TablesVolume, 1) != 0)
      kx::Message("Error restoring matrices after CIF output", "Message");
    if (found && (!own.readable || listed == group)) {
      loop = lines;
      group = listed;
    } else if (!own.readable) {
      loop = lines;  // nothing better: the lines as the structure holds them
    }
  } else if (!own.readable) {
    for (const std::string& op : CustomOperators(s)) loop.push_back(Value(op));
  }
  if (loop.empty())
    for (const OperatorKey& key : own.ops) loop.push_back(OperatorKeyText(key, false));

  const CifSymbols symbols = SymbolsOfGroup(s, group);
  std::fprintf(out, "_symmetry_cell_setting     %s\n", CrystalSystemName(s));
  std::fprintf(out, "_symmetry_space_group_name_H-M   %s\n", QuotedSymbol(symbols.hm).c_str());
  std::fprintf(out, "_symmetry_space_group_name_Hall   %s\n", QuotedSymbol(symbols.hall).c_str());
  if (symbols.number > 0)
    std::fprintf(out, "_symmetry_Int_Tables_number   %d\n", static_cast<int>(symbols.number));
  else
    std::fprintf(out, "_symmetry_Int_Tables_number   ?\n");
  std::fprintf(out, "loop_\n  _symmetry_equiv_pos_as_xyz\n");
  for (const std::string& op : loop) std::fprintf(out, "    %s\n", op.c_str());

  const double toDegrees = ExportDegToRad();
  std::fprintf(out, "_cell_length_a      %f\n", s.Cell[0]);
  std::fprintf(out, "_cell_length_b      %f\n", s.Cell[1]);
  std::fprintf(out, "_cell_length_c      %f\n", s.Cell[2]);
  std::fprintf(out, "_cell_angle_alpha   %f\n", s.Cell[3] / toDegrees);
  std::fprintf(out, "_cell_angle_beta    %f\n", s.Cell[4] / toDegrees);
  std::fprintf(out, "_cell_angle_gamma   %f\n", s.Cell[5] / toDegrees);

  std::string numberFormat = FieldText(ModelState.SpacedNumberFormat,
                                       sizeof ModelState.SpacedNumberFormat);
  if (numberFormat.find('%') == std::string::npos) numberFormat = " %10.6f";

  // A loop must have rows: a structure without atoms (or without an
  // anisotropic atom) writes no loop rather than a header alone.
  std::string rows;
  char text[160];
  for (int32_t i = 0; i < count && atoms; ++i) {
    const InputAtom& a = atoms[i];
    const int32_t type = ConvertTempFactor(kIsoU, i);
    const std::string u = type < 0 ? "?" : CifNumber(ModelState.ConvertedIso);
    for (int k = 0; k < OccupantRowsOf(a); ++k) {
      const SiteOccupant& o = a.Occupants[k];
      std::snprintf(text, sizeof text, "    %-6s", Value(FieldText(o.Label, sizeof o.Label)).c_str());
      rows += text;
      for (int c = 0; c < 3; ++c) {
        std::snprintf(text, sizeof text, numberFormat.c_str(), a.Position[c]);
        rows += text;
      }
      rows += " " + u + " " + CifNumber(o.Occupancy) + " " + Value(FieldText(o.Element, sizeof o.Element)) + "\n";
    }
  }
  if (!rows.empty()) {
    std::fprintf(out,
                 "loop_\n  _atom_site_label\n  _atom_site_fract_x\n  _atom_site_fract_y\n"
                 "  _atom_site_fract_z\n  _atom_site_U_iso_or_equiv\n  _atom_site_occupancy\n"
                 "  _atom_site_type_symbol\n");
    std::fputs(rows.c_str(), out);
  }
  std::fprintf(out, "\n");

  if (AnisoOutputWanted()) {
    rows.clear();
    for (int32_t i = 0; i < count && atoms; ++i) {
      const InputAtom& a = atoms[i];
      // An isotropic atom stays isotropic unless all are to be anisotropic.
      const bool isotropic = IsIsotropicTempType(a.OrtepType);
      if (isotropic && ModelState.ExportOptions.ConvertMode != 3) continue;
      if (ConvertTempFactor(kAnisoU, i) < 0) continue;  // nothing to write for it
      for (int k = 0; k < OccupantRowsOf(a); ++k) {
        std::snprintf(text, sizeof text, "     %-6s",
                      Value(FieldText(a.Occupants[k].Label, sizeof a.Occupants[k].Label)).c_str());
        rows += text;
        for (int t = 0; t < 6; ++t) rows += " " + CifNumber(ModelState.ConvertedAniso[t]);
        rows += "\n";
      }
    }
    if (!rows.empty()) {
      std::fprintf(out,
                   "loop_\n  _atom_site_aniso_label\n  _atom_site_aniso_U_11\n"
                   "  _atom_site_aniso_U_22\n  _atom_site_aniso_U_33\n  _atom_site_aniso_U_12\n"
                   "  _atom_site_aniso_U_13\n  _atom_site_aniso_U_23\n");
      std::fputs(rows.c_str(), out);
      std::fprintf(out, "\n");
    }
  }
  std::fprintf(out, "\n");
}

void WriteCifFile() { RunWriterProtocol(CifWriterSteps(), WriteCifCore); }
