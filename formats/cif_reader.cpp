#include "formats/cif_reader.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/base/program_state.h"
#include "app/base/text_utils.h"
#include "app/base/user_seam.h"
#include "formats/cif_lexer.h"
#include "formats/import_framework.h"
#include "formats/text_lines.h"
#include "model/elements.h"
#include "model/import_build.h"
#include "model/sg_complete.h"
#include "model/sg_error.h"
#include "model/structure.h"

namespace {

// Roles of loop columns. The numbers are the places in the column table;
// the order of a row's processing refers to them.
enum CifRole : int {
  kNone = 0,
  kLabel = 1, kTypeSymbol = 2, kFractX = 3, kFractY = 4, kFractZ = 5, kUIso = 6, kBIso = 7,
  kWyckoff = 8, kOccupancy = 9, kDisorderGroup = 10,
  kAnisoLabel = 13, kAnisoU11 = 14,  // 14..19
  kXactAnisoLabel = 20, kAnisoBeta11 = 21,  // 21..26
  kMmLabel = 29, kMmType = 30, kCartX = 31, kCartY = 32, kCartZ = 33, kGroupPdb = 34,
  kCompId = 35, kAsymId = 36, kAuthSeq = 37, kLabelSeq = 38, kSerial = 39, kEquivPos = 40,
  kMatrix11 = 41,  // 41..49, row by row of the file's [i][j]
  kVector1 = 50,   // 50..52
  kFaceH = 53, kFaceK = 54, kFaceL = 55, kFaceDist = 56, kSymop = 57, kEquivSiteId = 58,
  kRoleCount = 59,
};

struct ColumnName {
  const char* name;  // lower case
  int role;
};

const ColumnName kColumnTable[] = {
    {"_atom_site_label", kLabel},
    {"_atom_site_type_symbol", kTypeSymbol},
    {"_atom_site_fract_x", kFractX},
    {"_atom_site_fract_y", kFractY},
    {"_atom_site_fract_z", kFractZ},
    {"_atom_site_u_iso_or_equiv", kUIso},
    {"_atom_site_b_iso_or_equiv", kBIso},
    {"_atom_site_wyckoff_symbol", kWyckoff},
    {"_atom_site_occupancy", kOccupancy},
    {"_atom_site_disorder_group", kDisorderGroup},
    {"_atom_site_aniso_label", kAnisoLabel},
    {"_atom_site_aniso_u_11", 14},
    {"_atom_site_aniso_u_22", 15},
    {"_atom_site_aniso_u_33", 16},
    {"_atom_site_aniso_u_12", 17},
    {"_atom_site_aniso_u_13", 18},
    {"_atom_site_aniso_u_23", 19},
    {"_xact_atom_site_aniso_label", kXactAnisoLabel},
    {"_xact_atom_site_aniso_beta_11", 21},
    {"_xact_atom_site_aniso_beta_22", 22},
    {"_xact_atom_site_aniso_beta_33", 23},
    {"_xact_atom_site_aniso_beta_12", 24},
    {"_xact_atom_site_aniso_beta_13", 25},
    {"_xact_atom_site_aniso_beta_23", 26},
    {"_atom_site.label_atom_id", kMmLabel},
    {"_atom_site.type_symbol", kMmType},
    {"_atom_site.cartn_x", kCartX},
    {"_atom_site.cartn_y", kCartY},
    {"_atom_site.cartn_z", kCartZ},
    {"_atom_site.group_pdb", kGroupPdb},
    {"_atom_site.label_comp_id", kCompId},
    {"_atom_site.label_asym_id", kAsymId},
    {"_atom_site.auth_seq_id", kAuthSeq},
    {"_atom_site.label_seq_id", kLabelSeq},
    {"_atom_site.id", kSerial},
    {"_symmetry_equiv_pos_as_xyz", kEquivPos},
    {"_atom_sites.fract_transf_matrix[1][1]", 41},
    {"_atom_sites.fract_transf_matrix[1][2]", 42},
    {"_atom_sites.fract_transf_matrix[1][3]", 43},
    {"_atom_sites.fract_transf_matrix[2][1]", 44},
    {"_atom_sites.fract_transf_matrix[2][2]", 45},
    {"_atom_sites.fract_transf_matrix[2][3]", 46},
    {"_atom_sites.fract_transf_matrix[3][1]", 47},
    {"_atom_sites.fract_transf_matrix[3][2]", 48},
    {"_atom_sites.fract_transf_matrix[3][3]", 49},
    {"_atom_sites.fract_transf_vector[1]", 50},
    {"_atom_sites.fract_transf_vector[2]", 51},
    {"_atom_sites.fract_transf_vector[3]", 52},
    {"_exptl_crystal_face_index_h", kFaceH},
    {"_exptl_crystal_face_index_k", kFaceK},
    {"_exptl_crystal_face_index_l", kFaceL},
    {"_exptl_crystal_face_perp_dist", kFaceDist},
    {"_space_group_symop_operation_xyz", kSymop},
    {"_symmetry_equiv_pos_site_id", kEquivSiteId},
    // The current dictionaries' names of the same items.
    {"_space_group_symop.operation_xyz", kSymop},
    {"_atom_site.fract_x", kFractX},
    {"_atom_site.fract_y", kFractY},
    {"_atom_site.fract_z", kFractZ},
    {"_atom_site.occupancy", kOccupancy},
    {"_atom_site.b_iso_or_equiv", kBIso},
    {"_atom_site.u_iso_or_equiv", kUIso},
};

int RoleOfColumn(std::string_view tag) {
  for (const ColumnName& c : kColumnTable)
    if (CifEqualNoCase(tag, c.name)) return c.role;
  return kNone;
}

// '?' (unknown) and '.' (not applicable) written bare: no value.
bool IsNull(const CifToken& t) {
  return !t.quoted && t.text.size() == 1 && (t.text[0] == '?' || t.text[0] == '.');
}

// A value of a loop row as the first pass keeps it: where it stands in the
// input and whether it was quoted.
struct KeptWord {
  const char* data;
  uint32_t size;
  bool quoted;
  std::string_view text() const { return std::string_view(data, size); }
};

bool IsNull(const KeptWord& w) {
  return !w.quoted && w.size == 1 && (w.data[0] == '?' || w.data[0] == '.');
}

template <std::size_t N>
void CopyCut(char (&field)[N], std::string_view text) {
  const std::size_t n = text.size() < N - 1 ? text.size() : N - 1;
  if (n > 0) std::memcpy(field, text.data(), n);
  std::memset(field + n, 0, N - n);
}

std::string_view BeforeBracket(std::string_view text) {
  text = TrimWhite(text);
  const std::size_t bracket = text.find('(');
  if (bracket != std::string_view::npos) text = text.substr(0, bracket);
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  return text;
}

// What the reader knows while it reads the chosen block.
struct CifReadState {
  ImportHeader* header = nullptr;
  bool csdBlock = false;
  bool cartesian = false;
  double face[3] = {0.0, 0.0, 0.0};
  int operatorSource = 0;   // 0 none yet, kEquivPos or kSymop: the names the operators came from
  // Anisotropic rows wait for the end of the block: the anisotropic loop
  // may come before the atom loop.
  std::vector<AnisoRow> anisoRows;
  // Labels of the atom rows left out (other disorder groups, other
  // molecules): their anisotropic rows are left out with them.
  std::set<std::string> droppedLabels;
  int32_t disorderDropped = 0;  // atom rows of disorder groups 2 and above
  std::string label, typeText, anisoLabel;  // of the row being read
  std::string scratch;
  InputAtom spareAtom;  // the atom of a row that is no atom row
};

// Operator lines come from one of the two names: a file that lists them
// under both would otherwise give every operator twice.
void AddOperator(CifReadState& st, int source, std::string_view text) {
  if (st.operatorSource != 0 && st.operatorSource != source) return;
  st.operatorSource = source;
  st.scratch.assign(TrimWhite(text));
  AddSymmetryLine(st.scratch.c_str());
  st.header->OperatorsGiven = 1;
}

void SetMatrixElement(CifReadState& st, int role, double v) {
  if (role >= kMatrix11 && role < kMatrix11 + 9) {
    const int i = (role - kMatrix11) / 3;  // the file's [i+1][j+1]
    const int j = (role - kMatrix11) % 3;
    st.header->CartesianMatrix[j][i] = v;
    if (role == kMatrix11) st.header->CartesianGiven = 1;
  } else if (role >= kVector1 && role < kVector1 + 3) {
    st.header->CartesianShift[role - kVector1] = v;
  }
}

int CrystalSystemOfName(std::string_view name) {
  static const char* const kNames[] = {"triclinic", "monoclinic", "orthorhombic", "trigonal",
                                       "rhombohedral", "tetragonal", "hexagonal", "cubic"};
  static const int kCodes[] = {1, 2, 3, 4, 4, 5, 6, 7};
  for (int i = 0; i < 8; ++i)
    if (CifEqualNoCase(name, kNames[i])) return kCodes[i];
  return 0;
}

bool AnyOf(std::string_view tag, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (CifEqualNoCase(tag, n)) return true;
  return false;
}

// One item outside a loop.
void ReadSingleItem(CifReadState& st, const CifToken& tag, const CifToken& token) {
  if (IsNull(token)) return;
  const std::string_view value = TrimWhite(token.text);
  ImportHeader& h = *st.header;
  const std::string_view name = tag.text;
  static const char* const kLengths[3][2] = {{"_cell_length_a", "_cell.length_a"},
                                             {"_cell_length_b", "_cell.length_b"},
                                             {"_cell_length_c", "_cell.length_c"}};
  static const char* const kNano[3] = {"_cell_length_a_nm", "_cell_length_b_nm", "_cell_length_c_nm"};
  static const char* const kPico[3] = {"_cell_length_a_pm", "_cell_length_b_pm", "_cell_length_c_pm"};
  static const char* const kAngles[3][2] = {{"_cell_angle_alpha", "_cell.angle_alpha"},
                                            {"_cell_angle_beta", "_cell.angle_beta"},
                                            {"_cell_angle_gamma", "_cell.angle_gamma"}};
  for (int i = 0; i < 3; ++i) {
    if (CifEqualNoCase(name, kLengths[i][0]) || CifEqualNoCase(name, kLengths[i][1])) {
      h.Cell[i] = RealBeforeBracket(value);
      return;
    }
    if (CifEqualNoCase(name, kNano[i])) {
      h.Cell[i] = RealBeforeBracket(value) * 10.0;
      return;
    }
    if (CifEqualNoCase(name, kPico[i])) {
      h.Cell[i] = RealBeforeBracket(value) / 100.0;
      return;
    }
    if (CifEqualNoCase(name, kAngles[i][0]) || CifEqualNoCase(name, kAngles[i][1])) {
      h.Cell[3 + i] = RealBeforeBracket(value);
      return;
    }
  }
  if (AnyOf(name, {"_symmetry_cell_setting", "_space_group_crystal_system",
                   "_space_group.crystal_system"})) {
    const int code = CrystalSystemOfName(value);
    if (code) h.CrystalSystem = code;
  } else if (CifEqualNoCase(name, "_symmetry_equiv_pos_as_xyz")) {
    AddOperator(st, kEquivPos, value);
  } else if (AnyOf(name, {"_space_group_symop_operation_xyz", "_space_group_symop.operation_xyz"})) {
    AddOperator(st, kSymop, value);
  } else if (AnyOf(name, {"_symmetry_space_group_name_hall", "_symmetry.space_group_name_hall",
                          "_space_group_name_hall", "_space_group.name_hall"})) {
    CopyCut(h.HallSymbol, value);
  } else if (AnyOf(name, {"_symmetry_space_group_name_h-m", "_symmetry.space_group_name_h-m",
                          "_space_group_name_h-m_alt", "_space_group.name_h-m_alt"})) {
    CopyCut(h.HMSymbol, value);
  } else if (AnyOf(name, {"_symmetry_int_tables_number", "_symmetry.int_tables_number",
                          "_space_group_it_number", "_space_group.it_number"})) {
    h.ITNumber = IntBeforeBracket(value);
  } else if (CifStartsNoCase(name, "_atom_sites.fract_transf_")) {
    const int role = RoleOfColumn(name);
    if (role >= kMatrix11 && role < kVector1 + 3) SetMatrixElement(st, role, RealBeforeBracket(value));
  }
}

// What a loop's data names say about its rows.
struct CifLoopState {
  std::size_t columns = 0;
  int column[kRoleCount];  // 0-based column of each role, -1 when absent
  int recognised = 0;
  bool beta = false;
  bool moleculeMarked = false;
  bool moleculeRoom = false;
};

void StartLoop(CifLoopState& loop, const std::string_view* columns, std::size_t count) {
  loop = CifLoopState{};
  loop.columns = count;
  for (int& c : loop.column) c = -1;
  for (std::size_t c = 0; c < count; ++c) {
    const int role = RoleOfColumn(columns[c]);
    if (role == kNone) continue;
    ++loop.recognised;
    if (loop.column[role] < 0) loop.column[role] = static_cast<int>(c);
  }
  loop.beta = loop.column[kAnisoBeta11] >= 0;
}

// One row of a loop: an atom, an anisotropic row, residue data, operators,
// the fractionalisation matrix or a crystal face, in the order of the
// column table's numbers.
void ReadRow(CifReadState& st, CifLoopState& loop, const KeptWord* row, std::size_t count) {
  if (loop.recognised == 0 || count != loop.columns) return;
  const int* column = loop.column;
  std::string& label = st.label;
  std::string& typeText = st.typeText;
  std::string& anisoLabel = st.anisoLabel;
  auto get = [&](int role) -> const KeptWord* {
    const int c = column[role];
    if (c < 0 || IsNull(row[c])) return nullptr;
    return &row[c];
  };
  auto real = [&](int role, double& out) {
    if (const KeptWord* t = get(role)) {
      out = RealBeforeBracket(t->text());
      return true;
    }
    return false;
  };

  // An atom row is built in place, in the record after the last atom, so
  // that it is not copied once more when it is added.
  const bool atomLoop = column[kLabel] >= 0 || column[kMmLabel] >= 0;
  // A loop of residue data gets room for 50 more atoms at its first row,
  // before the atom is placed (a later growth would move it).
  if (!loop.moleculeRoom && (column[kGroupPdb] >= 0 || column[kCompId] >= 0 ||
                             column[kAsymId] >= 0 || column[kAuthSeq] >= 0 ||
                             column[kLabelSeq] >= 0 || column[kSerial] >= 0)) {
    loop.moleculeRoom = true;
    if (ModelState.InputAtomCapacity < ModelState.InputAtomCount + 50)
      GrowAtomArray(ModelState.InputAtomCount + 50);
  }
  const bool room = atomLoop && MakeAtomRoom(ModelState.InputAtomCount + 1);
  InputAtom& atom = room ? inat[0][ModelState.InputAtomCount] : st.spareAtom;
  std::memset(static_cast<void*>(&atom), 0, sizeof atom);
  atom.OrtepType = -1;
  atom.OccupantCount = 1;
  atom.Occupants[0].Occupancy = 1.0;
  AnisoRow aniso{};
  char residueName[4] = {};
  int32_t sequence = 0, chain = 0;
  bool atomRow = false, anisoRow = false, residueRow = false;
  label.clear();
  typeText.clear();
  anisoLabel.clear();

  // Nos. 1 to 9.
  if (const KeptWord* t = get(kLabel)) {
    atomRow = true;
    label.assign(TrimWhite(t->text()));
    typeText = label;
  }
  std::string_view element;
  if (const KeptWord* t = get(kTypeSymbol)) {
    element = TrimWhite(t->text());
    typeText.assign(element);
  }
  real(kFractX, atom.Position[0]);
  real(kFractY, atom.Position[1]);
  real(kFractZ, atom.Position[2]);
  if (real(kUIso, atom.IsoValue)) atom.OrtepType = 10;
  if (real(kBIso, atom.IsoValue)) atom.OrtepType = 6;
  if (const KeptWord* t = get(kWyckoff)) CopyCut(atom.ElementText, TrimWhite(t->text()));
  real(kOccupancy, atom.Occupants[0].Occupancy);
  // No. 10: atoms of a second or later disorder group are left out.
  if (const KeptWord* t = get(kDisorderGroup)) {
    const std::string_view g = TrimWhite(t->text());
    if ((g.empty() || g[0] != '.') && IntBeforeBracket(g) > 1) {
      if (atomRow) {
        st.droppedLabels.insert(label.substr(0, sizeof atom.Label - 1));
        ++st.disorderDropped;
      }
      return;
    }
  }
  // Nos. 13 to 26.
  for (int role : {static_cast<int>(kAnisoLabel), static_cast<int>(kXactAnisoLabel)}) {
    if (const KeptWord* t = get(role)) {
      anisoRow = true;
      anisoLabel.assign(TrimWhite(t->text()));
    }
  }
  for (int k = 0; k < 6; ++k) real(kAnisoU11 + k, aniso.Terms[k]);
  for (int k = 0; k < 6; ++k) real(kAnisoBeta11 + k, aniso.Terms[k]);
  // Nos. 29 to 40.
  if (const KeptWord* t = get(kMmLabel)) {
    atomRow = true;
    label.assign(TrimWhite(t->text()));
    typeText = label;
  }
  bool mmType = false;
  if (const KeptWord* t = get(kMmType)) {
    element = TrimWhite(t->text());
    typeText.assign(element);
    mmType = true;
  }
  for (int k = 0; k < 3; ++k)
    if (real(kCartX + k, atom.Position[k])) st.cartesian = true;
  // Residue data: the kind (ATOM or HETATM) and the serial number make a
  // residue row, but only name, chain and sequence number are passed on.
  if (get(kGroupPdb)) residueRow = true;
  if (const KeptWord* t = get(kCompId)) {
    residueRow = true;
    CopyCut(residueName, TrimWhite(t->text()));
  }
  if (const KeptWord* t = get(kAsymId)) {
    residueRow = true;
    const std::string_view v = TrimWhite(t->text());
    chain = v.empty() ? 0 : static_cast<unsigned char>(v[0]);
  }
  if (const KeptWord* t = get(kAuthSeq)) {
    residueRow = true;
    sequence = IntBeforeBracket(t->text());
  }
  if (const KeptWord* t = get(kLabelSeq)) {
    residueRow = true;
    sequence = IntBeforeBracket(t->text());
  }
  if (get(kSerial)) residueRow = true;
  if (const KeptWord* t = get(kEquivPos)) AddOperator(st, kEquivPos, t->text());
  if (const KeptWord* t = get(kSymop)) AddOperator(st, kSymop, t->text());
  // Nos. 41 to 56.
  for (int role = kMatrix11; role < kVector1 + 3; ++role) {
    double v = 0.0;
    if (real(role, v)) SetMatrixElement(st, role, v);
  }
  real(kFaceH, st.face[0]);
  real(kFaceK, st.face[1]);
  real(kFaceL, st.face[2]);
  double distance = 0.0;
  if (real(kFaceDist, distance)) AddCrystalFace(st.face[0], st.face[1], st.face[2], distance);

  // Database files mark the atoms of other molecules by a letter at the
  // end of the label.
  if (atomRow && st.csdBlock && !st.cartesian && !WantConnectivity()) {
    const char last = label.empty() ? '\0' : label.back();
    if (!((last >= '0' && last <= '9') || last == '?')) {
      st.droppedLabels.insert(label.substr(0, sizeof atom.Label - 1));
      return;
    }
  }
  CopyCut(atom.Label, label);
  CopyCut(atom.Occupants[0].Label, label);
  CopyCut(atom.Occupants[0].Element, element);

  if (residueRow && !loop.moleculeMarked) {
    MarkMoleculeImport();
    loop.moleculeMarked = true;
  }
  if (atomRow) {
    // A macromolecular atom's name is no element symbol (CA is carbon):
    // its type symbol names the element, whatever the import option.
    if (mmType) atom.TypeNumber = ElementNumberFromSymbol(typeText.c_str());
    // Without room the failure has been told.
    if (room) AddImportedAtom(atom, label.c_str(), typeText.c_str());
  }
  if (anisoRow) {
    CopyCut(aniso.Label, anisoLabel);
    aniso.OrtepType = loop.beta ? 0 : 8;
    aniso.MatchByKey = 0;
    st.anisoRows.push_back(aniso);
  }
  if (residueRow) AddResidueInfo(residueName, chain, sequence);
}

// The anisotropic rows of the block, each given to the first atom of its
// label, as SetAnisotropicFactors gives them; a row whose label no atom has
// goes to SetAnisotropicFactors itself, which says so. The atoms are found
// through their labels at once rather than by a search of all atoms for
// every row.
void ApplyAnisotropicRows(const CifReadState& st) {
  if (st.anisoRows.empty()) return;
  std::unordered_map<std::string, int32_t> first;
  for (int32_t i = ModelState.InputAtomCount - 1; i >= 0; --i)
    first[std::string(inat[0][i].Label, strnlen(inat[0][i].Label, sizeof inat[0][i].Label))] = i;
  for (const AnisoRow& row : st.anisoRows) {
    const std::string label(row.Label, strnlen(row.Label, sizeof row.Label));
    if (st.droppedLabels.count(label)) continue;
    const auto found = first.find(label);
    if (found == first.end()) {
      SetAnisotropicFactors(row);
      continue;
    }
    InputAtom& atom = inat[0][found->second];
    atom.OrtepType = row.OrtepType;
    for (int t = 0; t < 6; ++t) atom.Aniso[t] = row.Terms[t];
  }
}

void ShowSyntaxError(int line, const std::string& what) {
  char text[256];
  std::snprintf(text, sizeof text, "Error in CIF file at line %d: %s", line, what.c_str());
  kx::Message(text, "Error");
}

// A Hall symbol that the engine cannot read is no symbol at all: the H-M
// symbol, the number and the operators are used in its place.
bool EngineReadsHall(const char* hall) {
  SpaceGroupRecord sg;
  SgLastError = nullptr;
  const int result = BuildSpaceGroupFromSymbol(sg, hall, 1, 0, 1);
  const bool ok = result == 0 && SgLastError == nullptr;
  SgLastError = nullptr;
  return ok;
}

bool HasText(const char* field, std::size_t size) {
  for (std::size_t i = 0; i < size && field[i]; ++i)
    if (field[i] != ' ' && field[i] != '\t') return true;
  return false;
}

}  // namespace

double RealBeforeBracket(std::string_view text) {
  text = BeforeBracket(text);
  double v = 0.0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), v);
  if (result.ec != std::errc() || !std::isfinite(v)) return 0.0;
  return v;
}

int32_t IntBeforeBracket(std::string_view text) {
  text = BeforeBracket(text);
  int32_t v = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), v);
  if (result.ec != std::errc()) return 0;
  return v;
}

int32_t ParseCifImport(ReaderContext& context) {
  // The whole file in memory: both passes read from it. Its bytes are
  // checked as they come, line by line, so that a file that is no text
  // (a binary file, a device) is refused before much of it is read.
  std::string input;
  std::string error;
  {
    // Room for the whole file at once, so that it is not copied as it grows.
    const long bytes = FileBytes(context.file);
    if (bytes > 0 && bytes < (1L << 34)) input.reserve(static_cast<std::size_t>(bytes) + 1);
    char buffer[65536];
    std::size_t n;
    std::size_t checked = 0;  // start of the first line not yet checked
    int lines = 0;            // lines before it
    for (;;) {
      n = std::fread(buffer, 1, sizeof buffer, context.file);
      input.append(buffer, n);
      // Whole lines are checked; at the end of the file, the rest too. A
      // CR at the end of what is read may be the first half of CR LF.
      std::size_t end = input.size();
      if (n > 0) {
        end = input.find_last_of("\r\n");
        end = end == std::string::npos || end < checked ? checked : end + 1;
        if (end > checked && end == input.size() && input[end - 1] == '\r') --end;
        if (input.size() - end > kCifMaxLineLength) end = input.size();
      }
      int line = 0;
      if (!CheckCifBytes(std::string_view(input).substr(checked, end - checked), error, line)) {
        ShowSyntaxError(lines + line, error);
        return 0;
      }
      if (end > checked) {
        for (std::size_t i = checked; i < end; ++i)
          if (input[i] == '\n' || (input[i] == '\r' && (i + 1 >= input.size() || input[i + 1] != '\n')))
            ++lines;
        checked = end;
      }
      if (n == 0) break;
    }
    if (std::ferror(context.file)) {
      kx::Message("File read failed", "Error");
      return 0;
    }
  }

  // First pass: the data blocks, by position; the whole file is checked.
  struct BlockStart {
    std::string name;
    std::size_t firstEvent;             // its first event after the data_ line
    std::vector<std::size_t> loopRows;  // rows of each loop, in order
  };
  // The events of the blocks, kept as the first pass reads them, so that the
  // chosen block is read from them rather than lexed a second time. Names
  // and values point into `input`. A loop's rows follow each other in the
  // value pool, as many values each as the loop has names: the loop's event
  // counts them, and a row needs no event of its own.
  struct KeptEvent {
    CifEventKind kind;
    std::size_t first = 0;  // an item's place in `items`; a loop's names in their pool
    std::size_t count = 0;  // a loop's names
    std::size_t values = 0;  // a loop's first value in the pool
    std::size_t rows = 0;
  };
  struct KeptItem {
    CifToken tag, value;
  };
  std::vector<KeptEvent> events;
  std::vector<KeptItem> items;
  std::vector<std::string_view> columnPool;
  std::vector<KeptWord> valuePool;
  // Most of a large file is loop values: room for them at once (a value
  // takes at least two bytes with its blank).
  valuePool.reserve(input.size() / 8);
  bool keeping = true;
  std::vector<BlockStart> blocks;
  bool collecting = true;
  CifParser parser;
  StartCifParser(parser, input);
  parser.afterStop = true;  // what stands before the first data_ line is not read
  for (;;) {
    const CifEventKind e = NextCifEvent(parser);
    if (e == CifEventKind::End) break;
    if (e == CifEventKind::Error) {
      ShowSyntaxError(parser.line, parser.error);
      return 0;
    }
    if (keeping && !blocks.empty()) {
      // Every event after a kept block's data_ line; any other than an
      // item, a loop or a row ends the block when it is read.
      if (e == CifEventKind::Row) {
        // A row comes straight after its loop's event or another row.
        if (!events.empty() && events.back().kind == CifEventKind::Loop) {
          ++events.back().rows;
          for (const CifToken& v : parser.values)
            valuePool.push_back({v.text.data(), static_cast<uint32_t>(v.text.size()), v.quoted});
        }
      } else {
        KeptEvent kept{e, 0, 0, 0, 0};
        if (e == CifEventKind::Item) {
          kept.first = items.size();
          items.push_back({parser.tag, parser.value});
        } else if (e == CifEventKind::Loop) {
          kept.first = columnPool.size();
          kept.count = parser.columns.size();
          kept.values = valuePool.size();
          columnPool.insert(columnPool.end(), parser.columns.begin(), parser.columns.end());
        }
        events.push_back(kept);
      }
    }
    if (e == CifEventKind::Block && collecting) {
      std::string name(parser.name.substr(0, 127));
      if (!AddDataSetLabel(name.c_str(), static_cast<int32_t>(blocks.size() + 1))) {
        collecting = false;
        keeping = false;  // the last kept block ends at this data_ line
        continue;
      }
      blocks.push_back({std::move(name), events.size(), {}});
    }
    if (!blocks.empty() && collecting) {
      if (e == CifEventKind::Loop) blocks.back().loopRows.push_back(0);
      if (e == CifEventKind::Row && !blocks.back().loopRows.empty()) ++blocks.back().loopRows.back();
    }
  }
  if (blocks.empty()) {
    kx::Message("No data_ line found", "Error");
    return 0;
  }
  const int32_t chosen = context.ChooseDataSet();
  if (chosen < 1 || chosen > static_cast<int32_t>(blocks.size())) return 0;
  const BlockStart& block = blocks[chosen - 1];

  ImportHeader& h = context.header;
  CopyCut(h.Title, std::string_view(block.name).substr(0, 79));
  CifReadState st;
  st.header = &h;
  st.csdBlock = block.name.compare(0, 8, "CSD_CIF_") == 0;

  // The chosen block, from the events kept, up to the next block, global_
  // or #END.
  CifLoopState loop;
  std::size_t loopIndex = 0;
  for (std::size_t i = block.firstEvent; i < events.size(); ++i) {
    const KeptEvent& e = events[i];
    if (e.kind == CifEventKind::Item) {
      ReadSingleItem(st, items[e.first].tag, items[e.first].value);
    } else if (e.kind == CifEventKind::Loop) {
      StartLoop(loop, columnPool.data() + e.first, e.count);
      // Room for the loop's atoms at once.
      if ((loop.column[kLabel] >= 0 || loop.column[kMmLabel] >= 0) &&
          loopIndex < block.loopRows.size()) {
        const std::size_t wanted = ModelState.InputAtomCount + block.loopRows[loopIndex];
        if (wanted > static_cast<std::size_t>(ModelState.InputAtomCapacity) && wanted < (1u << 30))
          GrowAtomArray(static_cast<int32_t>(wanted));
      }
      ++loopIndex;
      for (std::size_t r = 0; r < e.rows; ++r)
        ReadRow(st, loop, valuePool.data() + e.values + r * e.count, e.count);
    } else {
      break;
    }
  }

  ApplyAnisotropicRows(st);
  // One word for all the atoms left out, rather than none.
  if (st.disorderDropped > 0)
    kx::Message("Atoms of disorder groups 2 and above left out: " +
                    std::to_string(st.disorderDropped),
                "Message");

  if (HasText(h.HallSymbol, sizeof h.HallSymbol) && !EngineReadsHall(h.HallSymbol))
    std::memset(h.HallSymbol, 0, sizeof h.HallSymbol);
  // Without any symbol the file's operators are the symmetry, whatever the
  // import options prefer.
  if (!HasText(h.HallSymbol, sizeof h.HallSymbol) && !HasText(h.HMSymbol, sizeof h.HMSymbol) &&
      (h.ITNumber < 1 || h.ITNumber > 230) && h.OperatorsGiven)
    context.forceOperators = true;

  if (st.cartesian) {
    h.CrystalSystem = 8;
    const double unit[6] = {1, 1, 1, 90, 90, 90};
    std::memcpy(h.Cell, unit, sizeof unit);
    h.CellGiven = 1;
  } else if (std::fabs(h.Cell[0]) > 0.01 && std::fabs(h.Cell[1]) > 0.01 &&
             std::fabs(h.Cell[2]) > 0.01) {
    h.CellGiven = 1;
  } else {
    kx::Message(" Cell dimension(s) missing!", "Warning");
  }
  return 1;
}

int32_t ImportCifFile(const char* fileName) {
  ReaderSteps steps;
  steps.Code = kImportCif;
  return RunReaderProtocol(steps, fileName, ParseCifImport);
}
