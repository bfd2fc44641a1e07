/*
 * Links the text operator lines of the current structure record with the space-group engine.
 * ParseSymmetryOperators turns the lines into rotation and translation slots, on which
 * DetectCenteringAndInversion looks for redundant lines to remove. CheckCustomSymmetry feeds the
 * lines to the engine and stores the symbols it finds; SetSpaceGroupFromSymbol goes the opposite
 * way and rewrites the lines from a symbol. Slot i belongs to line i, so the slots must be built
 * again whenever lines change. Problems are reported to the user through Note.
 */
#include "model/structure_symmetry.h"

#include "app/base/program_state.h"

#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "app/base/dialog_registry.h"
#include "app/base/alerts.h"
#include "app/base/text_utils.h"
#include "app/base/user_seam.h"
#include "app/base/window_handles.h"
#include "model/sg_complete.h"
#include "model/sg_error.h"
#include "model/sg_seitz.h"
#include "model/sg_tables.h"
#include "model/sg_xyz.h"
#include "model/structure.h"
#include "model/p1_symmetry.h"
#include "model/record_arrays.h"
#include "model/symmetry_dialogs.h"

namespace {

// Crystal-system codes of the structure record, as derived from the cell.
// They are not the engine's SgCrystalSystem: tetragonal and trigonal trade
// places, and code 4 means trigonal on rhombohedral axes.
constexpr int32_t kCellTriclinic = 1;
constexpr int32_t kCellMonoclinic = 2;
constexpr int32_t kCellOrthorhombic = 3;
constexpr int32_t kCellRhombohedral = 4;
constexpr int32_t kCellTetragonal = 5;
constexpr int32_t kCellHexagonal = 6;
constexpr int32_t kCellCubic = 7;

constexpr double kRotationTolerance = 0.001;
constexpr double kCentringTolerance = 0.01;
constexpr double kInversionTolerance = 0.001;

// The stored count is clamped so that the loops over OperatorLines stay inside the array.
int LineCountOf(const StructureRecord& s) {
  if (s.LineCount < 0) return 0;
  return s.LineCount > kMaxOperatorLines ? kMaxOperatorLines : s.LineCount;
}

// A limit that is unset or beyond the array falls back to the array size.
int LineLimit() {
  int limit = ModelState.MaxOperatorLines;
  return (limit <= 0 || limit > kMaxOperatorLines) ? kMaxOperatorLines : limit;
}

void Note(const std::string& text) { kx::Message(text, "Message"); }

bool AskYesNo(const std::string& text) {
  return kx::Message(text, "", kx::MessageStyle::YesNo) == kx::Answer::Yes;
}

// The text of an operator line, read no further than its field.
std::string LineText(const StructureRecord& s, int line) {
  return FieldText(s.OperatorLines[line]);
}

void SetIdentitySlot(StructureRecord& s, int slot) {
  // Elements 0, 4 and 8 form the diagonal.
  for (int e = 0; e < 9; ++e) s.Rotations[slot][e] = (e % 4 == 0) ? 1.0 : 0.0;
  for (int i = 0; i < 3; ++i) s.Translations[i][slot] = 0.0;
}

// a - b brought into [0, 1) lies within `tolerance` of the lattice (0 mod 1).
bool IsWholeNumbers(const double d[3], double tolerance) {
  for (int i = 0; i < 3; ++i) {
    // The fraction is tested at both ends because a tiny negative error wraps: -0.0001 becomes
    // 0.9999, which still counts as whole.
    double f = d[i] - std::floor(d[i]);
    if (f > tolerance && f < 1.0 - tolerance) return false;
  }
  return true;
}

bool SameRotation(const StructureRecord& s, int i, int j) {
  for (int e = 0; e < 9; ++e)
    if (std::fabs(s.Rotations[i][e] - s.Rotations[j][e]) > kRotationTolerance) return false;
  return true;
}

// Every element must cancel its counterpart, which makes one rotation the other followed by an
// inversion. The transposed storage does not matter here, as both slots have it.
bool OppositeRotation(const StructureRecord& s, int i, int j) {
  for (int e = 0; e < 9; ++e)
    if (std::fabs(s.Rotations[i][e] + s.Rotations[j][e]) > kRotationTolerance) return false;
  return true;
}

struct CentringType {
  char Letter;
  int32_t Code;
  int VectorCount;
  double Vectors[3][3];
};

// The order matters: F comes before A, B and C, because an F lattice contains the vectors of all
// three and would otherwise be reported as one of them first. The codes are those of
// StructureRecord::LatticeCentring.
const CentringType kCentringTypes[] = {
    {'F', 5, 3, {{0.0, 0.5, 0.5}, {0.5, 0.0, 0.5}, {0.5, 0.5, 0.0}}},
    {'R', 7, 2, {{1.0 / 3, 2.0 / 3, 2.0 / 3}, {2.0 / 3, 1.0 / 3, 1.0 / 3}}},
    {'A', 2, 1, {{0.0, 0.5, 0.5}}},
    {'B', 3, 1, {{0.5, 0.0, 0.5}}},
    {'C', 4, 1, {{0.5, 0.5, 0.0}}},
    {'I', 6, 1, {{0.5, 0.5, 0.5}}},
};

// The centring vectors of a structure's lattice-centring code (zero vector
// first); P and codes without vectors give the zero vector only.
std::vector<std::array<double, 3>> CentringVectors(int32_t code) {
  std::vector<std::array<double, 3>> vectors{{0.0, 0.0, 0.0}};
  for (const CentringType& type : kCentringTypes) {
    if (type.Code != code) continue;
    for (int v = 0; v < type.VectorCount; ++v)
      vectors.push_back({type.Vectors[v][0], type.Vectors[v][1], type.Vectors[v][2]});
  }
  return vectors;
}

// Keeps the lines whose parsed slot is not marked, in their order. Lines
// beyond the parsed ones are kept as they are.
void KeepUnmarkedLines(StructureRecord& s, const std::vector<char>& marked) {
  int lines = LineCountOf(s);
  int kept = 0;
  for (int i = 0; i < lines; ++i) {
    if (i < static_cast<int>(marked.size()) && marked[i]) continue;
    if (kept != i) std::memcpy(s.OperatorLines[kept], s.OperatorLines[i], kOperatorLineSize);
    ++kept;
  }
  // The freed lines at the end are blanked so that no old operator text stays behind the new
  // count.
  for (int i = kept; i < lines; ++i) std::memset(s.OperatorLines[i], 0, kOperatorLineSize);
  s.LineCount = kept;
}

// Tests one centring type on the parsed operators; marks the copies.
bool FindCentringCopies(const StructureRecord& s, const CentringType& type,
                        std::vector<char>& marked) {
  // Each unmarked operator needs at least one later copy with the same rotation, shifted by one of
  // the type's vectors, and each vector must turn up at least once in the whole list. The marks
  // are meaningful only when the result is true, since a failed search leaves them half set.
  int n = s.BuiltMatrixCount;
  if (n <= 0) return false;
  marked.assign(n, 0);
  bool found[3] = {false, false, false};
  for (int i = 0; i < n; ++i) {
    if (marked[i]) continue;
    bool partner = false;
    for (int j = i + 1; j < n; ++j) {
      if (!SameRotation(s, i, j)) continue;
      for (int v = 0; v < type.VectorCount; ++v) {
        double d[3];
        // For translations 0 and (0, 1/2, 1/2) and the A vector the difference is (0, -1, -1):
        // whole numbers, so operator j is a copy.
        for (int k = 0; k < 3; ++k)
          d[k] = s.Translations[k][i] - s.Translations[k][j] - type.Vectors[v][k];
        if (IsWholeNumbers(d, kCentringTolerance)) {
          marked[j] = 1;
          found[v] = true;
          partner = true;
          break;
        }
      }
    }
    if (!partner) return false;
  }
  for (int v = 0; v < type.VectorCount; ++v)
    if (!found[v]) return false;
  return true;
}

// Pairs every parsed operator (R, t) with a later (-R, t') where t + t' is a
// lattice vector of the structure's centring: an inversion through the
// origin. Marks the second of each pair.
bool FindInversionCopies(const StructureRecord& s, std::vector<char>& marked) {
  int n = s.BuiltMatrixCount;
  if (n <= 0) return false;
  marked.assign(n, 0);
  // The centring vectors are needed because removing centring copies may have kept the shifted
  // form of -R. LatticeCentring must therefore be up to date before this search.
  const auto lattice = CentringVectors(s.LatticeCentring);
  for (int i = 0; i < n; ++i) {
    if (marked[i]) continue;
    bool partner = false;
    for (int j = i + 1; j < n && !partner; ++j) {
      if (marked[j] || !OppositeRotation(s, i, j)) continue;
      for (const auto& v : lattice) {
        double d[3];
        // Two translations of (0, 0, 1/2) add up to (0, 0, 1), a whole number, so the pair matches
        // with the zero vector.
        for (int k = 0; k < 3; ++k) d[k] = s.Translations[k][i] + s.Translations[k][j] - v[k];
        if (IsWholeNumbers(d, kInversionTolerance)) {
          marked[j] = 1;
          partner = true;
          break;
        }
      }
    }
    if (!partner) return false;
  }
  return true;
}

// ":1", ":2", ":H" or ":R" for the extensions that name an origin choice or
// the axes of a rhombohedral group; empty otherwise.
std::string SettingSuffix(const char* extension) {
  // Just the first character counts: "1cab" gives ":1", and "cab" gives nothing.
  if (!extension) return "";
  char c = extension[0];
  if (c == '1' || c == '2' || c == 'H' || c == 'R') return std::string(":") + c;
  return "";
}

// Unlike SettingSuffix this keeps the whole extension, so number 15 with extension "b1" reads
// "15:b1".
std::string NumberTextOf(const TabSgNameRow& row) {
  std::string text = std::to_string(row.SgNumber);
  if (row.Extension && row.Extension[0]) text += std::string(":") + row.Extension;
  return text;
}

// The full symbol of a table label: the alternative after the first " = "
// (the whole label when there is none), up to the next '=', without blanks.
std::string FullSymbolOfLabel(const char* label) {
  // "P 2/b = P 1 1 2/b = B 1 1 2/n" is cut to "P 1 1 2/b " and then stripped to "P112/b".
  std::string text = label ? label : "";
  std::size_t eq = text.find(" = ");
  if (eq != std::string::npos) text = text.substr(eq + 3);
  std::size_t next = text.find('=');
  if (next != std::string::npos) text.resize(next);
  std::string out;
  for (char c : text)
    if (c != ' ') out += c;
  return out;
}

bool SystemFitsCell(SgCrystalSystem system, int32_t cell) {
  switch (system) {
    case SgCrystalSystem::Triclinic: return cell == kCellTriclinic;
    case SgCrystalSystem::Monoclinic: return cell == kCellMonoclinic;
    case SgCrystalSystem::Orthorhombic: return cell == kCellOrthorhombic;
    case SgCrystalSystem::Tetragonal: return cell == kCellTetragonal;
    // A trigonal group can be described on either rhombohedral or hexagonal axes, so both cell
    // codes fit.
    case SgCrystalSystem::Trigonal: return cell == kCellRhombohedral || cell == kCellHexagonal;
    case SgCrystalSystem::Hexagonal: return cell == kCellHexagonal;
    case SgCrystalSystem::Cubic: return cell == kCellCubic;
    default: return false;
  }
}

void CheckMonoclinicCell(StructureRecord& s, const SpaceGroupRecord& sg) {
  // Angles may arrive in degrees or radians. No angle in radians reaches 7, since a full turn is
  // about 6.28, so a larger first angle means degrees. With several oblique angles the last one is
  // kept.
  const double right = s.Cell[3] > 7.0 ? 90.0 : 90.0 * DegToRadFactor();
  int oblique = 0;
  double kept = right;
  for (int k = 3; k < 6; ++k) {
    if (std::fabs(s.Cell[k] - right) > 1e-05) {
      ++oblique;
      kept = s.Cell[k];
    }
  }
  if (oblique > 1) Note("Note - more than one non-90-degree interaxial angle in monoclinic system");
  // Two numberings meet here: axis counts a, b, c as 0, 1, 2 to find the angle in Cell, while
  // cellIndex uses the codes of UniqueAxis, where b is 0 and a is 1. For 'x' that gives Cell[3]
  // and code 1.
  int axis;
  int32_t cellIndex;
  switch (sg.UniqueRefAxis) {
    case 'x': axis = 0; cellIndex = 1; break;
    case 'y': axis = 1; cellIndex = 0; break;
    case 'z': axis = 2; cellIndex = 2; break;
    default:
      Note("Error - no unique axis for monoclinic system");
      return;
  }
  // With no oblique angle the unique axis keeps its own right angle.
  if (oblique > 0) s.Cell[3 + axis] = kept;
  if (s.UniqueAxis != cellIndex) Note("Monoclinic - Symmetry and unit cell do not agree (unique axis)");
}

void CheckCell(StructureRecord& s, const SpaceGroupRecord& sg, const TabSgNameRow* row) {
  // A structure that is non-periodic in all three directions has no cell to compare. Otherwise
  // mismatches are only reported, and the one value that can change is the monoclinic angle.
  if (s.NonPeriodic[0] && s.NonPeriodic[1] && s.NonPeriodic[2]) return;
  // A list built without completion carries no crystal system to check.
  if (sg.CrystalSystem != SgCrystalSystem::Unknown) {
    if (!SystemFitsCell(sg.CrystalSystem, s.CrystalSystem))
      Note("Warning: space group does not match axis type");
    if (sg.CrystalSystem == SgCrystalSystem::Monoclinic) CheckMonoclinicCell(s, sg);
  }
  const bool cellRhombohedral = s.CrystalSystem == kCellRhombohedral && s.RhombohedralAxes;
  // A table row decides by its 'R' extension; without a row the engine's direction code stands in
  // for it.
  const bool groupRhombohedral =
      row ? (row->Extension && row->Extension[0] == 'R') : sg.UniqueDirCode == '*';
  if (cellRhombohedral && !groupRhombohedral)
    Note("Error - crystal axes are rhombohedral and space group is non-rhombohedral");
  if (groupRhombohedral && !cellRhombohedral)
    Note("Error - space group is rhombohedral and crystal axes are non-rhombohedral");
}

int RunSymmetryDialog(const char* name) { return kx::RunDialog(name, MainWindow, 0); }

void SetSpaceGroupP1(StructureRecord& s) {
  s.DefaultP1 = 1;
  SetP1Symmetry(s);
}

}  // namespace

// Fills one slot from its line and returns 1, or returns 0 and leaves the slot as it was. The line
// must no longer end in ';', because the parser takes that as a separator and refuses anything
// after the third component.
int ParseStructureOperator(int lineIndex) {
  if (lineIndex < 0 || lineIndex >= kMaxOperatorLines) return 0;
  StructureRecord& s = CurrentStructureRecord();
  std::string text = LineText(s, lineIndex);
  SeitzMx m;
  if (ParseSymXYZ(text.c_str(), m, STBF) != 0) return 0;
  for (int i = 0; i < 3; ++i) {
    // The indices are swapped to store the rotation transposed, and the translation becomes a
    // fraction in [0, 1).
    for (int j = 0; j < 3; ++j) s.Rotations[lineIndex][3 * j + i] = m.R[3 * i + j];
    s.Translations[i][lineIndex] = iModPositive(m.T[i], STBF) / static_cast<double>(STBF);
  }
  return 1;
}

void ParseSymmetryOperators() {
  StructureRecord& s = CurrentStructureRecord();
  const int lines = LineCountOf(s);
  const int limit = LineLimit();
  int count = 0;
  s.BuiltMatrixCount = 0;
  for (int i = 0; i < lines; ++i) {
    // Lines beyond the limit stay in the record unparsed, and BuiltMatrixCount then ends up below
    // LineCount.
    if (count + 1 > limit) {
      WarnLimitReached(count, "symmetry matrices");
      break;
    }
    ++count;
    char* line = s.OperatorLines[i];
    // Terminates the field first so that the loop below cannot run out of it. The semicolons are
    // blanked in the stored line itself: "X,Y,Z; " would fail to parse, but trailing blanks are
    // accepted.
    line[kOperatorLineSize - 1] = '\0';
    for (char* p = line; *p; ++p)
      if (*p == ';') *p = ' ';
    if (!ParseStructureOperator(i)) {
      // A failed line still gets a slot, which keeps slots and lines in step for
      // KeepUnmarkedLines.
      SetIdentitySlot(s, i);
      Note("Failed to parse symmetry operator number " + std::to_string(i + 1));
    }
  }
  s.BuiltMatrixCount = count;
  s.BuiltOperatorTotal = count;
  // The inverted copies go behind the parsed slots and are counted in BuiltOperatorTotal only, so
  // the searches for copies see just the parsed ones. An inversion away from the origin gets none,
  // as plain negation would put it in the wrong place.
  if (s.CentreOption == 0 && s.OffOriginInversion == 0) {
    for (int k = 0; k < count; ++k) {
      for (int e = 0; e < 9; ++e) s.Rotations[count + k][e] = -s.Rotations[k][e];
      for (int i = 0; i < 3; ++i) {
        // A translation of 0.25 becomes -0.25 and then 0.75. Zero turns into negative zero, which
        // the last step makes plain zero.
        double t = -s.Translations[i][k];
        if (t < 0.0) t += 1.0;
        s.Translations[i][count + k] = t == 0.0 ? 0.0 : t;
      }
    }
    s.BuiltOperatorTotal = 2 * count;
  }
  s.MatricesBuilt = 1;
}

// Centring goes first, since the inversion search uses the lattice code set here. Each removal
// needs the user's consent; after a refusal the lines stay as they are and the next type is tried.
void DetectCenteringAndInversion(int testInversion, int testCentring) {
  StructureRecord& s = CurrentStructureRecord();
  ParseSymmetryOperators();
  std::vector<char> marked;
  if (testCentring) {
    // After one removal only a second face centring can follow: two of A, B
    // and C together make F. Other pairs name no lattice and are not offered.
    auto isFace = [](char letter) { return letter == 'A' || letter == 'B' || letter == 'C'; };
    char removed = 0;
    for (const CentringType& type : kCentringTypes) {
      if (removed && !(isFace(removed) && isFace(type.Letter))) continue;
      if (!FindCentringCopies(s, type, marked)) continue;
      std::string question = std::string(1, type.Letter) +
                             " lattice centering detected - do you want to remove extra operators?";
      if (!AskYesNo(question)) continue;
      KeepUnmarkedLines(s, marked);
      // If F is declined but A is accepted, a following B or C match completes the F lattice, so
      // the letter becomes 'F' and the code 5.
      removed = removed ? 'F' : type.Letter;
      kx::CopyToField(s.LatticeLetter, std::string(1, removed));
      s.LatticeCentring = removed == 'F' ? 5 : type.Code;
      // The next type is tested on the lines as they now are.
      ParseSymmetryOperators();
    }
  }
  if (testInversion && FindInversionCopies(s, marked) &&
      AskYesNo("Inversion center detected - do you want to remove extra operators?")) {
    KeepUnmarkedLines(s, marked);
    // CentreOption must be set before the lines are parsed again, so that the inverted copies are
    // built in place of the lines just removed.
    s.CentreOption = 0;
    ParseSymmetryOperators();
  }
}

// Returns 1 when the group was completed and its symbols stored, even if warnings were shown, and
// 0 when it could not be built. Redundant lines are offered for removal before the engine's list
// is filled.
int CheckCustomSymmetry() {
  StructureRecord& s = CurrentStructureRecord();
  if (LineCountOf(s) > 0) DetectCenteringAndInversion(1, 1);

  SpaceGroupRecord sg;
  if (!AllocateSpaceGroupLists(sg)) {
    SetSgError("Not enough memory");
    return 0;
  }
  ResetSpaceGroupRecord(sg);

  const int lines = LineCountOf(s);
  for (int i = 0; i < lines; ++i) {
    std::string text = LineText(s, i);
    // Lines past the limit of ParseSymmetryOperators still carry their ';', which has to go before
    // parsing.
    std::size_t cut = text.rfind(';');
    if (cut != std::string::npos && cut >= 2) text.resize(cut);
    SeitzMx m;
    if (ParseSymXYZ(text.c_str(), m, STBF) != 0) {
      Note("ParseSymXYZ failed");
      return 0;
    }
    if (Add2ListSeitzMx(sg, m) != 0) {
      Note("Add2ListSeitzMx failed");
      return 0;
    }
  }
  if (sg.nList == 0) {
    // No lines: the group holds the identity at least.
    SeitzMx identity{{1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0}};
    if (Add2ListSeitzMx(sg, identity) != 0) {
      Note("Add2ListSeitzMx failed");
      return 0;
    }
  }
  // The lines do not hold the inversion when CentreOption is 0, so it is added as an operator of
  // its own; the lattice code below adds the centring in the same way.
  if (s.CentreOption == 0) {
    SeitzMx inversion{{-1, 0, 0, 0, -1, 0, 0, 0, -1}, {0, 0, 0}};
    if (Add2ListSeitzMx(sg, inversion) != 0) {
      Note("Add2ListSeitzMx failed");
      return 0;
    }
  }
  // The order follows the codes 2 to 7, so code 5 picks entry 3, LI_F. P and the codes above 7 add
  // no translations.
  const LatticeInfo* lattices[] = {&LI_A, &LI_B, &LI_C, &LI_F, &LI_I, &LI_R};
  if (s.LatticeCentring >= 2 && s.LatticeCentring <= 7) {
    if (AddLatticeTranslations(sg, *lattices[s.LatticeCentring - 2]) != 0) {
      Note("Add2ListSeitzMx failed");
      return 0;
    }
  }
  if (CompleteSgInfo(sg, 1) != 0) return 0;

  const TabSgNameRow* row = sg.TabSgName;
  if (!row) {
    Note("Unable to assign space-group symbols");
    // The first table row stands in so that the symbol fields below still have a source.
    row = &TabSgName[0];
  }
  s.OffOriginInversion = 0;
  if (sg.InversionOffOrigin) {
    Note("Off-origin inversion detected");
    s.OffOriginInversion = 1;
  }
  if ((sg.Centric == 0 && s.CentreOption == 0) || (sg.Centric != 0 && s.CentreOption == 1))
    Note("Incorrect centric/acentric detected");
  if (sg.nList != s.LineCount) Note("Space-group symmetry operations apparently invalid");

  kx::CopyToField(s.HallSymbol, row->HallSymbol ? row->HallSymbol : "");
  kx::CopyToField(s.HMSymbol, FullSymbolOfLabel(row->SgLabels) + SettingSuffix(row->Extension));
  s.ITNumber = row->SgNumber;
  kx::CopyToField(s.NumberText, NumberTextOf(*row));
  return 1;
}

// Returns 0 on success and 1 on failure, the reverse of CheckCustomSymmetry. If the group cannot
// be built, the record stays unchanged.
int SetSpaceGroupFromSymbol(const char* symbol, int kind, int volume, int complete) {
  // An old message must be cleared, because any message present at the end counts as a failure.
  SgLastError = nullptr;
  StructureRecord& s = CurrentStructureRecord();
  SpaceGroupRecord sg;
  if (BuildSpaceGroupFromSymbol(sg, symbol ? symbol : "", kind, volume, complete) != 0) {
    Note(SgLastError ? SgLastError : "");
    return 1;
  }

  const TabSgNameRow* row = sg.TabSgName;
  // A Hall symbol built without completion was never matched with the table.
  if (!row && kind == 1) row = RowOfHallSymbol(symbol);
  if (row) {
    s.ITNumber = row->SgNumber;
    kx::CopyToField(s.NumberText, NumberTextOf(*row));
    // The field of the kind given is left alone and the others are filled: a Hall symbol (1)
    // brings the Hermann-Mauguin one, a Hermann-Mauguin symbol (0) brings the Hall one, and a
    // number (2) brings both.
    if (kind == 1 || kind == 2)
      kx::CopyToField(s.HMSymbol, std::string(row->SgLabels ? row->SgLabels : "") +
                                      SettingSuffix(row->Extension));
  }
  if (kind == 0 || kind == 2) {
    // Without completion the record holds no Hall symbol of its own; the
    // table row it was read from has it.
    if (sg.HallSymbol[0])
      kx::CopyToField(s.HallSymbol, sg.HallSymbol);
    else if (row && row->HallSymbol)
      kx::CopyToField(s.HallSymbol, row->HallSymbol);
  }
  // The two flags run in opposite directions: a centric group has CentreOption 0.
  s.CentreOption = sg.Centric != 0 ? 0 : 1;
  s.OffOriginInversion = sg.InversionOffOrigin;

  CheckCell(s, sg, row);

  // New lines: the operators built from the old ones no longer hold.
  s.MatricesBuilt = 0;
  std::memset(s.OperatorLines, 0, sizeof s.OperatorLines);
  s.LineCount = 0;
  for (int i = 0; i < sg.nList; ++i) {
    if (s.LineCount >= kMaxOperatorLines) {
      Note("Sginfo - more than 48 symmetry lines");
      return 1;
    }
    RotMxInfo info;
    // Called for its verdict only; info is not used. A bad matrix ends the loop, and the latched
    // error is shown after it.
    if (!EntryRotMxInfo(sg, i, info)) {
      SetSgError("Error: Illegal SeitzMx in list");
      break;
    }
    // Writes the form "1/2+X,-Y,Z"; the "; " added below is what ParseSymmetryOperators later
    // blanks.
    std::string text = RTMx2XYZ(sg.ListSeitzMx[i], 1, STBF, false, true, false, ",");
    kx::CopyToField(s.OperatorLines[s.LineCount], text + "; ");
    ++s.LineCount;
  }
  if (SgLastError) {
    Note(SgLastError);
    return 1;
  }
  return 0;
}

// Loops until the current record has a symmetry option. The dialog of the present option runs
// first; if the option is 0 afterwards, the user chooses a new one, whose dialog then opens on the
// next pass. Declining both the choice and P1 starts over.
void ChooseSymmetryOption() {
  for (;;) {
    StructureRecord& s = CurrentStructureRecord();
    if (s.SymmetryOption == 1 || s.SymmetryOption == 11)
      RunSymmetryDialog(kx::kSpaceGroupDialogName);
    else if (s.SymmetryOption == 4)
      RunSymmetryDialog(kx::kCustomSymmetryDialogName);
    // The record is fetched again because the dialog may have changed it.
    if (CurrentStructureRecord().SymmetryOption != 0) return;

    int option = RunSymmetryDialog(kx::kSymmetryOptionDialogName);
    if (option > 0) {
      CurrentStructureRecord().SymmetryOption = option;
      continue;
    }
    if (AskYesNo("A symmetry option must be selected - do you want to select space group P1 ?")) {
      SetSpaceGroupP1(CurrentStructureRecord());
      return;
    }
  }
}
