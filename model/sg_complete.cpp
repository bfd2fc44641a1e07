/*
 * Turns a space-group symbol into a completed symmetry record: operators are read from a Hall
 * symbol, reduced modulo the lattice and the centre, sorted, and then searched for crystal system,
 * point group and generators. BuildSpaceGroupFromSymbol drives the chain through CompleteSgInfo,
 * SortSgInfoList and FindXtalSystem; sorting comes first because the searches take the first match
 * in the list. Failures inside the chain come back as -1, and the message is read from
 * SgLastError, which must be clear at the start. Besides its argument, the chain writes the point
 * group into the structure that ModelState.CurrentSet names.
 */
#include "model/sg_complete.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>

#include "app/base/text_utils.h"
#include "app/base/user_seam.h"
#include "model/sg_error.h"
#include "model/sg_hall.h"
#include "model/sg_symbols.h"
#include "model/sg_tables.h"
#include "model/structure.h"
#include "app/base/global_resets.h"

// The determinant of each matrix equals the number of lattice points in the centred cell: 1 for P,
// 2 for A, B, C and I, 4 for F, 3 for R, S and T. Simple_hklList refuses a centred record whose
// matrix has no positive determinant.
const int CCMx_PP[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
const int CCMx_AP[9] = {-1, 0, 0, 0, -1, 1, 0, 1, 1};
const int CCMx_BP[9] = {-1, 0, 1, 0, -1, 0, 1, 0, 1};
const int CCMx_CP[9] = {1, 1, 0, 1, -1, 0, 0, 0, -1};
const int CCMx_IP[9] = {0, 1, 1, 1, 0, 1, 1, 1, 0};
const int CCMx_FP[9] = {-1, 1, 1, 1, -1, 1, 1, 1, -1};
const int CCMx_RP_z[9] = {1, 0, 1, -1, 1, 1, 0, -1, 1};
const int CCMx_RP_y[9] = {-1, 1, 1, 1, 1, 0, 0, 1, -1};
const int CCMx_SP_y[9] = {1, 1, -1, -1, 1, 0, 0, 1, 1};
const int CCMx_SP_x[9] = {1, 0, 1, 1, -1, 0, 1, 1, -1};
const int CCMx_TP_x[9] = {1, 0, -1, 1, 1, 0, 1, -1, 1};
const int CCMx_TP_z[9] = {-1, 0, 1, 1, -1, 1, 0, 1, 1};

SpaceGroupRecord CurrentSpaceGroup;

namespace {

// Gives null for a set outside 0 and 1, where CurrentSetIndex would fall back to the input
// structure, so the result is tested before use.
StructureRecord* CurrentStructure() {
  int set = ModelState.CurrentSet;
  if (set < 0 || set > 1) return nullptr;
  return &Structures[set];
}

int Abs(int v) { return v < 0 ? -v : v; }

// Rotation packed into one integer, for quick inequality tests.
int RotationKey(const int R[9]) {
  // Nine base-5 digits stay below 5^9 = 1953125, so the key fits an int; the identity gives
  // 1367813. Entries beyond 2 in size are clamped and can share a key, so equal keys still need a
  // full comparison.
  int k = 0;
  for (int i = 0; i < 9; ++i) k = k * 5 + (std::clamp(R[i], -2, 2) + 2);
  return k;
}

int ZeroCount(const int v[3]) { return (v[0] == 0) + (v[1] == 0) + (v[2] == 0); }

// Canonical order of two list entries: negative when a comes first.
int CompareEntries(const RotMxInfo& a, const SeitzMx& ma, const RotMxInfo& b, const SeitzMx& mb) {
  // The identity comes first, then the inversion, then the higher orders; of two equal orders the
  // proper rotation precedes the improper one.
  int oa = a.Order, ob = b.Order;
  bool a1 = Abs(oa) == 1, b1 = Abs(ob) == 1;
  if (a1 != b1) return a1 ? -1 : 1;
  if (a1 && b1 && oa != ob) return oa == 1 ? -1 : 1;
  if (Abs(oa) != Abs(ob)) return Abs(oa) > Abs(ob) ? -1 : 1;
  if (oa != ob) return oa > ob ? -1 : 1;
  int za = ZeroCount(a.EigenVector), zb = ZeroCount(b.EigenVector);
  if (za != zb) return za > zb ? -1 : 1;
  int maxA = std::max({Abs(a.EigenVector[0]), Abs(a.EigenVector[1]), Abs(a.EigenVector[2])});
  int maxB = std::max({Abs(b.EigenVector[0]), Abs(b.EigenVector[1]), Abs(b.EigenVector[2])});
  if (maxA != maxB) return maxA < maxB ? -1 : 1;
  // The weights rank axes along the cell edges z (100), x (10), y (1), largest first. Other axes
  // go smallest first, so [110] with 11 precedes [011] with 101 and [101] with 110.
  int fa = 10 * Abs(a.EigenVector[0]) + Abs(a.EigenVector[1]) + 100 * Abs(a.EigenVector[2]);
  int fb = 10 * Abs(b.EigenVector[0]) + Abs(b.EigenVector[1]) + 100 * Abs(b.EigenVector[2]);
  if (fa != fb) {
    if (za >= 2) return fa > fb ? -1 : 1;
    return fa < fb ? -1 : 1;
  }
  for (int k = 0; k < 3; ++k)
    if (a.EigenVector[k] != b.EigenVector[k]) return a.EigenVector[k] > b.EigenVector[k] ? -1 : 1;
  if (a.Inverse != b.Inverse) return a.Inverse < b.Inverse ? -1 : 1;
  for (int k = 0; k < 3; ++k)
    if (ma.T[k] != mb.T[k]) return ma.T[k] < mb.T[k] ? -1 : 1;
  return 0;
}

// Removes entry i, filling its place with the last entry.
void RemoveEntry(SpaceGroupRecord& sg, int i) {
  // The order of the list is lost and a different entry now stands at i, so a loop that removes
  // must look at i again, and the list must be sorted afterwards.
  int last = sg.nList - 1;
  if (i != last) {
    sg.ListSeitzMx[i] = sg.ListSeitzMx[last];
    if (sg.ListRotMxInfo) sg.ListRotMxInfo[i] = sg.ListRotMxInfo[last];
  }
  sg.nList = last;
}

// Among t + each lattice vector: most zero components, then the smallest
// sum, then the smallest x, then the smallest y.
void TidyTranslation(const LatticeInfo& lattice, int t[3]) {
  int best[3] = {t[0], t[1], t[2]};
  bool haveBest = false;
  for (int v = 0; v < lattice.nTrVector; ++v) {
    int w[3];
    for (int k = 0; k < 3; ++k) w[k] = iModPositive(t[k] + lattice.TrVector[v][k], STBF);
    bool better = !haveBest;
    if (haveBest) {
      // For t = (6, 6, 6) and the lattice vectors (0, 0, 0) and (6, 6, 6), the candidates are (6,
      // 6, 6) and (0, 0, 0), and the second wins on zeros. Equal sum, x and y force equal z, so no
      // further test is needed.
      int zw = ZeroCount(w), zb = ZeroCount(best);
      int sw = w[0] + w[1] + w[2], sb = best[0] + best[1] + best[2];
      if (zw != zb)
        better = zw > zb;
      else if (sw != sb)
        better = sw < sb;
      else if (w[0] != best[0])
        better = w[0] < best[0];
      else
        better = w[1] < best[1];
    }
    if (better) {
      std::memcpy(best, w, sizeof best);
      haveBest = true;
    }
  }
  std::memcpy(t, best, sizeof best);
}

// The axis matters only for R, S and T, each of which has two settings here. The third axis gives
// null, as does an unknown lattice letter, and CompleteSgInfo reports both as an illegal lattice
// code.
const int* ConversionMatrix(char lattice, int axis) {
  switch (lattice) {
    case 'P': return CCMx_PP;
    case 'A': return CCMx_AP;
    case 'B': return CCMx_BP;
    case 'C': return CCMx_CP;
    case 'I': return CCMx_IP;
    case 'F': return CCMx_FP;
    case 'R':
      if (axis == 'y') return CCMx_RP_y;
      if (axis == 'x') return nullptr;
      return CCMx_RP_z;
    case 'S':
      if (axis == 'x') return CCMx_SP_x;
      if (axis == 'z') return nullptr;
      return CCMx_SP_y;
    case 'T':
      if (axis == 'z') return CCMx_TP_z;
      if (axis == 'y') return nullptr;
      return CCMx_TP_x;
    default: return nullptr;
  }
}

std::string_view Trimmed(std::string_view text) { return TrimBlanksAndTabs(text); }

}  // namespace

const TabSgNameRow* RowOfHallSymbol(const char* hall) {
  // Built on the first call and kept. The keys are views into the table's own strings, and emplace
  // keeps the first row when several rows share a Hall symbol.
  static const std::unordered_map<std::string_view, const TabSgNameRow*> rows = [] {
    std::unordered_map<std::string_view, const TabSgNameRow*> m;
    for (const TabSgNameRow* r = TabSgName; r->HallSymbol != nullptr; ++r)
      m.emplace(Trimmed(r->HallSymbol), r);
    return m;
  }();
  const std::string_view wanted = Trimmed(hall ? hall : "");
  if (wanted.empty()) return nullptr;
  auto it = rows.find(wanted);
  return it == rows.end() ? nullptr : it->second;
}

// Returns the index of the first entry that matches, or -1. A zero refAxis or dirCode matches any
// axis or direction; without `exact` the sign of the order is ignored, so a mirror (order -2) can
// stand for a twofold.
int FindListEntry(const SpaceGroupRecord& sg, int order, int exact, int refAxis, int dirCode) {
  if (!sg.ListSeitzMx) return -1;
  for (int i = 0; i < sg.nList; ++i) {
    RotMxInfo info;
    if (sg.ListRotMxInfo)
      info = sg.ListRotMxInfo[i];
    else if (GetRotMxInfo(sg.ListSeitzMx[i].R, &info) == 0)
      continue;
    // A rotation and its inverse share one axis, so only the entry not marked as the inverse is
    // considered.
    if (info.Inverse != 0) continue;
    if (exact ? info.Order != order : Abs(info.Order) != Abs(order)) continue;
    if (refAxis && info.RefAxis != refAxis) continue;
    if (dirCode && info.DirCode != dirCode) continue;
    if (dirCode == '*' &&
        !(info.EigenVector[0] == 1 && info.EigenVector[1] == 1 && info.EigenVector[2] == 1))
      continue;
    return i;
  }
  return -1;
}

int SortSgInfoList(SpaceGroupRecord& sg) {
  const int n = sg.nList;
  if (n <= 1) return 0;
  if (n > kMaxSeitzList || !sg.ListSeitzMx) {
    SetSgError("Internal Error: SortSgInfoList(): Corrupt List_iList");
    return -1;
  }
  // Rotation data are worked out once per entry, since the comparisons below ask for them many
  // times; an entry that yields none fails the sort before the list is changed.
  RotMxInfo infos[kMaxSeitzList];
  int keys[kMaxSeitzList];
  for (int i = 0; i < n; ++i) {
    if (!EntryRotMxInfo(sg, i, infos[i])) return -1;
    keys[i] = RotationKey(sg.ListSeitzMx[i].R);
  }
  int sorted[kMaxSeitzList];
  for (int i = 0; i < n; ++i) sorted[i] = i;
  const SeitzMx* list = sg.ListSeitzMx.get();
  std::stable_sort(sorted, sorted + n, [&](int a, int b) {
    return CompareEntries(infos[a], list[a], infos[b], list[b]) < 0;
  });

  // Each entry is followed by those of its powers that come later.
  int grouped[kMaxSeitzList];
  bool used[kMaxSeitzList] = {};
  int nGrouped = 0;
  for (int p = 0; p < n; ++p) {
    int e = sorted[p];
    if (used[e]) continue;
    used[e] = true;
    grouped[nGrouped++] = e;
    // The number of powers until the identity returns. An improper operation of odd order needs
    // twice its order: -3 has period 6, while -4 keeps 4.
    int nPowers = Abs(infos[e].Order);
    if (infos[e].Order < 0 && nPowers % 2 == 1) nPowers *= 2;
    SeitzMx power = list[e];
    for (int k = 1; k < nPowers; ++k) {
      ProductSeitzMx(power, list[e], power);
      int key = RotationKey(power.R);
      // Only entries later in the sorted order are pulled forward, so an axis never drags an entry
      // from before it. The key sorts out most mismatches cheaply, and EqualModLattice decides,
      // translations included.
      for (int q = p + 1; q < n; ++q) {
        int f = sorted[q];
        if (used[f] || keys[f] != key) continue;
        if (EqualModLattice(*sg.Lattice, power, list[f]) == 0) {
          used[f] = true;
          grouped[nGrouped++] = f;
          break;
        }
      }
    }
  }
  if (nGrouped != n) {
    SetSgError("Internal Error: SortSgInfoList(): Corrupt List_iList");
    return -1;
  }
  // The list is rewritten in place, and a source entry could already be overwritten, so the new
  // order is gathered in a copy first. The rotation data come from `infos`, which is separate and
  // needs no copy.
  SeitzMx copy[kMaxSeitzList];
  for (int i = 0; i < n; ++i) copy[i] = list[grouped[i]];
  for (int i = 0; i < n; ++i) sg.ListSeitzMx[i] = copy[i];
  if (sg.ListRotMxInfo)
    for (int i = 0; i < n; ++i) sg.ListRotMxInfo[i] = infos[grouped[i]];
  return 0;
}

// The analysis runs only while no generators are stored; later calls go straight to the Hall
// symbol. A group that ends without generators, such as P1, is analysed again each time. Returns
// 0, or -1 on failure.
int FindXtalSystem(SpaceGroupRecord& sg, int keepOrigin) {
  if (sg.nGenerator == 0) {
    StructureRecord* s = CurrentStructure();
    // Cleared before the analysis, so a failure leaves 0 here and not the point group of an
    // earlier symbol.
    if (s) s->PointGroupCode = 0;
    int iInv = FindListEntry(sg, -1, 1, 'o', '.');
    // With an inversion in the list, each rotation also has an improper partner there, so the
    // searches accept proper rotations only. Without one, mirrors and inversion axes must count as
    // well.
    int exact = iInv >= 0 ? 1 : 0;
    bool centric = sg.Centric != 0 || sg.InversionOffOrigin != 0;

    int count[7] = {0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < sg.nList; ++i) {
      RotMxInfo info;
      if (!EntryRotMxInfo(sg, i, info)) return -1;
      if (info.Inverse != 0) continue;
      int o = Abs(info.Order);
      if (o != 1 && o != 2 && o != 3 && o != 4 && o != 6) {
        SetSgError("Internal Error: FindXtalSystem(): Corrupt ListRotMxInfo");
        return -1;
      }
      count[o]++;
    }
    bool known = true;
    // With the inversion off the origin the list holds both halves of the group, so every count is
    // doubled. Eight operators of an mmm group give 2 of order 1 and 6 of order 2, halved to 1 and
    // 3. An odd count fits no such group.
    if (sg.InversionOffOrigin) {
      for (int o : {1, 2, 3, 4, 6}) {
        if (count[o] % 2 != 0) known = false;
        count[o] /= 2;
      }
    }

    SgCrystalSystem system = SgCrystalSystem::Unknown;
    // The highest symmetry is tested first because it contains the lower axes: 622 has one sixfold
    // but also one threefold and seven twofolds, and would pass as trigonal or orthorhombic if
    // those tests came earlier.
    if (known) {
      if (count[3] >= 4)
        system = SgCrystalSystem::Cubic;
      else if (count[3] == 2 || count[3] == 3)
        system = SgCrystalSystem::Unknown;
      else if (count[6] == 1)
        system = SgCrystalSystem::Hexagonal;
      else if (count[6] > 1)
        system = SgCrystalSystem::Unknown;
      else if (count[3] == 1)
        system = SgCrystalSystem::Trigonal;
      else if (count[4] == 1)
        system = SgCrystalSystem::Tetragonal;
      else if (count[4] > 1)
        system = SgCrystalSystem::Unknown;
      else if (count[2] >= 3)
        system = SgCrystalSystem::Orthorhombic;
      else if (count[2] >= 1)
        system = SgCrystalSystem::Monoclinic;
      else
        system = SgCrystalSystem::Triclinic;
    }

    // The principal axis.
    int principal = -1;
    switch (system) {
      case SgCrystalSystem::Monoclinic: principal = FindListEntry(sg, 2, exact, 0, '='); break;
      case SgCrystalSystem::Tetragonal: principal = FindListEntry(sg, 4, exact, 0, '='); break;
      case SgCrystalSystem::Trigonal:
        principal = FindListEntry(sg, 3, exact, 0, '=');
        if (principal < 0) principal = FindListEntry(sg, 3, exact, 0, '*');
        break;
      case SgCrystalSystem::Hexagonal: principal = FindListEntry(sg, 6, exact, 0, '='); break;
      case SgCrystalSystem::Cubic:
        // The groups 23 and m-3 have no fourfold; their twofolds along the
        // cell axes stand in for it.
        principal = FindListEntry(sg, 4, exact, 0, '=');
        if (principal < 0) principal = FindListEntry(sg, 2, exact, 0, '=');
        break;
      default: break;
    }
    bool needsPrincipal = system != SgCrystalSystem::Triclinic && system != SgCrystalSystem::Orthorhombic;
    if (system == SgCrystalSystem::Unknown || (needsPrincipal && principal < 0)) {
      sg.CrystalSystem = SgCrystalSystem::Unknown;
      SetSgError("Error: Can't determine crystal system");
      return -1;
    }
    sg.CrystalSystem = system;

    RotMxInfo principalInfo = {};
    if (principal >= 0 && !EntryRotMxInfo(sg, principal, principalInfo)) return -1;
    // Cubic groups have no unique axis, so the fields stay as they were; triclinic and
    // orthorhombic groups have no principal entry at all.
    if (principal >= 0 && system != SgCrystalSystem::Cubic) {
      sg.UniqueRefAxis = principalInfo.RefAxis;
      sg.UniqueDirCode = principalInfo.DirCode;
    }

    // Extra information.
    sg.ExtraInfo = kExtraNone;
    char lattice = sg.Lattice->Code;
    // The setting follows from the lattice letter and the axis together. A pair with no setting
    // here keeps kExtraNone, and ConversionMatrix has no matrix for it either.
    if (system == SgCrystalSystem::Trigonal && (lattice == 'R' || lattice == 'S' || lattice == 'T')) {
      int axis = sg.UniqueRefAxis;
      if (lattice == 'R') {
        if (axis == 'z') sg.ExtraInfo = kExtraObverse;
        if (axis == 'y') sg.ExtraInfo = kExtraReverse;
      } else if (lattice == 'S') {
        if (axis == 'y') sg.ExtraInfo = kExtraObverse;
        if (axis == 'x') sg.ExtraInfo = kExtraReverse;
      } else {
        if (axis == 'x') sg.ExtraInfo = kExtraObverse;
        if (axis == 'z') sg.ExtraInfo = kExtraReverse;
      }
    } else if (!centric && lattice == 'P' && principal >= 0 && principalInfo.Order > 0) {
      // The screw part of the principal rotation: the sum of M^k t over one
      // period is order times the translation along the axis.
      const SeitzMx& M = sg.ListSeitzMx[principal];
      int order = principalInfo.Order;
      int sum[3] = {0, 0, 0};
      int power[3] = {M.T[0], M.T[1], M.T[2]};
      for (int k = 0; k < order; ++k) {
        for (int i = 0; i < 3; ++i) sum[i] += power[i];
        RotMxTimesVector(power, M.R, power, 0);
      }
      // The sum is order times the screw translation in twelfths, so this asks whether the
      // translation is a multiple of one half. A 4_1 axis with t = 3 sums to 12, which is not a
      // multiple of 24, and is marked; 4_2 sums to 24 and is not.
      for (int i = 0; i < 3; ++i)
        if (iModPositive(sum[i], 6 * order) != 0) sg.ExtraInfo = kExtraEnantiomorphic;
    }

    // Generators and point group.
    int gen[4];
    // The principal axis goes in first and a listed inversion last. Four places suffice: cubic
    // groups use three, plus the inversion.
    int nGen = 0;
    auto det = [&](int index) { return DeterminantRotMx(sg.ListSeitzMx[index].R); };
    int pointGroup = 0;
    bool missing = false;
    switch (system) {
      case SgCrystalSystem::Triclinic:
        pointGroup = centric ? kPG_Bar1 : kPG_1;
        break;
      case SgCrystalSystem::Monoclinic:
        gen[nGen++] = principal;
        pointGroup = centric ? kPG_2_m : det(principal) == -1 ? kPG_m : kPG_2;
        break;
      case SgCrystalSystem::Orthorhombic: {
        int z = FindListEntry(sg, 2, exact, 'z', '=');
        int x = FindListEntry(sg, 2, exact, 'x', '=');
        int y = FindListEntry(sg, 2, exact, 'y', '=');
        if (z >= 0) gen[nGen++] = z;
        if (x >= 0) gen[nGen++] = x;
        // Two axes generate the group, so y is taken only when z or x is missing.
        if (nGen < 2 && y >= 0) gen[nGen++] = y;
        if (nGen < 2) {
          missing = true;
          break;
        }
        // Any two of the three axes in mm2 include at least one mirror, so testing the two
        // generators is enough to tell it from 222.
        if (centric)
          pointGroup = kPG_mmm;
        else if (det(gen[0]) == -1 || det(gen[1]) == -1)
          pointGroup = kPG_mm2;
        else
          pointGroup = kPG_222;
        break;
      }
      case SgCrystalSystem::Tetragonal: {
        gen[nGen++] = principal;
        // The second generator is sought along the two cell axes perpendicular to the fourfold,
        // whichever edge that lies on.
        int first = 'x', second = 'y';
        if (sg.UniqueRefAxis == 'x') first = 'z', second = 'y';
        if (sg.UniqueRefAxis == 'y') first = 'x', second = 'z';
        int two = FindListEntry(sg, 2, exact, first, '=');
        if (two < 0) two = FindListEntry(sg, 2, exact, second, '=');
        if (two >= 0) gen[nGen++] = two;
        // With a -4 axis the second generator may be a twofold or a mirror, depending on the
        // setting; both give the same point group code, so its determinant is not asked.
        if (nGen == 1)
          pointGroup = centric ? kPG_4_m : det(principal) == -1 ? kPG_Bar4 : kPG_4;
        else if (centric)
          pointGroup = kPG_4_mmm;
        else if (det(principal) == -1)
          pointGroup = kPG_Bar42m;
        else if (det(two) == -1)
          pointGroup = kPG_4mm;
        else
          pointGroup = kPG_422;
        break;
      }
      case SgCrystalSystem::Trigonal:
      case SgCrystalSystem::Hexagonal: {
        gen[nGen++] = principal;
        // Twofolds in trigonal and hexagonal groups fall into two direction classes; the first
        // class is preferred, and finding neither leaves the principal axis as the only generator.
        int two = FindListEntry(sg, 2, exact, 0, '\'');
        if (two < 0) two = FindListEntry(sg, 2, exact, 0, '"');
        if (two >= 0) gen[nGen++] = two;
        if (system == SgCrystalSystem::Trigonal) {
          if (nGen == 1)
            pointGroup = centric ? kPG_Bar3 : kPG_3;
          else
            pointGroup = centric ? kPG_Bar3m : det(two) == -1 ? kPG_3m : kPG_32;
        } else if (nGen == 1) {
          pointGroup = centric ? kPG_6_m : det(principal) == -1 ? kPG_Bar6 : kPG_6;
        } else if (centric) {
          pointGroup = kPG_6_mmm;
        } else if (det(principal) == -1) {
          pointGroup = kPG_Bar6m2;
        } else if (det(two) == -1) {
          pointGroup = kPG_6mm;
        } else {
          pointGroup = kPG_622;
        }
        break;
      }
      case SgCrystalSystem::Cubic: {
        // Without a fourfold along z, the twofold there takes its place, which leaves only 23 and
        // m-3 as point groups.
        bool fourfold = true;
        int z = FindListEntry(sg, 4, exact, 'z', '=');
        if (z < 0) {
          fourfold = false;
          z = FindListEntry(sg, 2, exact, 'z', '=');
        }
        int x = FindListEntry(sg, 2, exact, 'x', '=');
        int three = FindListEntry(sg, 3, exact, 'o', '*');
        if (z < 0 || x < 0 || three < 0) {
          missing = true;
          break;
        }
        gen[nGen++] = z;
        gen[nGen++] = x;
        gen[nGen++] = three;
        if (!fourfold)
          pointGroup = centric ? kPG_m3 : kPG_23;
        else
          pointGroup = centric ? kPG_m3m : det(z) == -1 ? kPG_Bar43m : kPG_432;
        break;
      }
      default: break;
    }
    if (missing) {
      SetSgError("Error: Can't build generator list");
      return -1;
    }
    // Present only when the inversion still stands in the list; a centre at the origin has been
    // taken out by CompleteSgInfo and is carried by Centric.
    if (iInv >= 0) gen[nGen++] = iInv;
    sg.nGenerator = nGen;
    for (int k = 0; k < nGen; ++k) sg.Generator_iList[k] = gen[k];
    sg.PointGroup = pointGroup;
    if (s) s->PointGroupCode = pointGroup;
  }

  // The Hall symbol.
  if (keepOrigin) {
    // Uses the origin shift already in the record. A result of 1 means the symbol was built, 0
    // that none fits this origin, and a negative value an error.
    int r = BuildHSym(sg);
    if (r == 1) return 0;
    if (r == 0) SetSgError("Error: Can't build Hall Symbol");
    return -1;
  }
  // The six values cover each residue modulo 6 once, which gives up to 216 origins. Zero shift is
  // tried first and small shifts before larger ones; on success OriginShift keeps the shift that
  // worked.
  static const int shifts[6] = {0, 1, -1, 2, -2, 3};
  for (int sx : shifts) {
    for (int sy : shifts) {
      for (int sz : shifts) {
        sg.OriginShift[0] = sx;
        sg.OriginShift[1] = sy;
        sg.OriginShift[2] = sz;
        int r = BuildHSym(sg);
        if (r == 1) return 0;
        if (r < 0) return -1;
      }
    }
  }
  SetSgError("Error: Can't build Hall Symbol");
  return -1;
}

// With `complete` zero it stops after the translations, the origin shift and the first sort, so
// orders, crystal system and conversion matrix are not set. Returns 0, or -1 on failure.
int CompleteSgInfo(SpaceGroupRecord& sg, int complete) {
  if (!sg.ListSeitzMx) {
    SetSgError("Internal Error: CompleteSgInfo()");
    return -1;
  }
  if (sg.StatusLatticeTr == -1 && AddLatticeTranslations(sg, *sg.Lattice) < 0) return -1;
  ShiftListOrigin(sg);
  // The later steps copy the list into arrays of kMaxSeitzList entries on the stack, so a longer
  // list is refused here.
  if (sg.nList > kMaxSeitzList) {
    SetSgError("Internal Error: CompleteSgInfo()");
    return -1;
  }
  if (sg.nList > 1 && SortSgInfoList(sg) < 0) return -1;
  if (!complete) return 0;

  const LatticeInfo& lattice = *sg.Lattice;
  if (lattice.nTrVector > 1) {
    if (sg.StatusLatticeTr == -1 && AddLatticeTranslations(sg, lattice) < 0) return -1;
    int keys[kMaxSeitzList];
    for (int i = 0; i < sg.nList; ++i) keys[i] = RotationKey(sg.ListSeitzMx[i].R);
    // Keeps one operator of each set that differs only by a lattice vector. The key moves along
    // with the last entry, and i stays put after a removal because an untested entry has taken
    // that place.
    for (int i = 1; i < sg.nList;) {
      bool duplicate = false;
      for (int j = 0; j < i && !duplicate; ++j)
        duplicate = keys[j] == keys[i] && EqualModLattice(lattice, sg.ListSeitzMx[j], sg.ListSeitzMx[i]) == 0;
      if (duplicate) {
        keys[i] = keys[sg.nList - 1];
        RemoveEntry(sg, i);
      } else {
        ++i;
      }
    }
    sg.StatusLatticeTr = 0;
  }

  // Bit 2 of the class marks an inversion, and bit 4 one that lies at the origin; the three
  // branches below depend on this.
  int iInv = -1;
  int inversionClass = 0;
  for (int i = 0; i < sg.nList; ++i) {
    int c = ClassifyPureSeitzMx(sg, sg.ListSeitzMx[i], 0);
    if (c & 2) {
      iInv = i;
      inversionClass = c;
      break;
    }
  }
  if (iInv < 0) {
    // A record marked centric with no inversion in its list already holds one half of the group,
    // so only the flag is brought to -1.
    sg.Centric = sg.Centric ? -1 : 0;
    sg.InversionOffOrigin = 0;
  } else if (inversionClass & 4) {
    sg.InversionOffOrigin = 0;
    // All determinants are checked before anything is removed, so an illegal entry does not leave
    // a half-reduced list behind.
    for (int i = 0; i < sg.nList; ++i) {
      int d = DeterminantRotMx(sg.ListSeitzMx[i].R);
      if (d != 1 && d != -1) {
        SetSgError("Error: Illegal SeitzMx in list");
        return -1;
      }
    }
    // With the centre at the origin, each improper operator is the inversion times a proper one,
    // so the proper half is enough. P 2/m goes from four entries to two, and Centric stands for
    // the rest.
    for (int i = 0; i < sg.nList;) {
      if (DeterminantRotMx(sg.ListSeitzMx[i].R) == -1)
        RemoveEntry(sg, i);
      else
        ++i;
    }
    sg.Centric = -1;
  } else {
    // An inversion off the origin cannot be carried by the flag alone, so the full list is kept
    // and FindXtalSystem halves its counts.
    sg.Centric = 0;
    sg.InversionOffOrigin = 1;
  }

  for (int i = 0; i < sg.nList; ++i) TidyTranslation(lattice, sg.ListSeitzMx[i].T);

  // Removals have disturbed the order and the translations, which take part in the comparison,
  // have changed, so the list is sorted again before the searches.
  if (sg.nList > 1 && SortSgInfoList(sg) < 0) return -1;
  // OrderP counts the operators without lattice translations: two entries with a centre at the
  // origin give 4. On a lattice with two translation vectors OrderL is then 8.
  sg.OrderP = sg.nList * (sg.Centric == -1 ? 2 : 1);
  sg.OrderL = sg.OrderP * lattice.nTrVector;
  if (FindXtalSystem(sg, 0) < 0) return -1;

  const TabSgNameRow* row = RowOfHallSymbol(sg.HallSymbol);
  // A record that came from a table row must arrive at exactly that row's Hall symbol. One read
  // from a Hall symbol directly gets the matching row here, or null when the table has none.
  if (sg.TabSgName != nullptr) {
    if (std::strcmp(sg.TabSgName->HallSymbol, sg.HallSymbol) != 0) {
      // An error latched earlier is kept in preference to this one. The buffer is static so that
      // the text outlives the call, and a longer message is cut to fit.
      if (SgLastError == nullptr) {
        static char message[160];
        std::snprintf(message, sizeof message, "Internal Error: Input/Output HallSymbol mismatch: %s <> %s",
                      sg.TabSgName->HallSymbol, sg.HallSymbol);
        SetSgError(message);
      }
      return -1;
    }
  } else {
    sg.TabSgName = row;
  }

  // Points at one of the constant matrices above, so the record does not own it.
  sg.CCMx_LP = ConversionMatrix(lattice.Code, sg.UniqueRefAxis);
  if (sg.CCMx_LP == nullptr) {
    SetSgError("Internal Error: Illegal lattice code");
    return -1;
  }
  return 0;
}

// A kind of 1 takes `symbol` as a Hall symbol; any other kind looks it up in the table, with a
// non-zero volume choosing 'I' over 'A'. An unknown name fails before `sg` is touched.
int BuildSpaceGroupFromSymbol(SpaceGroupRecord& sg, const char* symbol, int kind, int volume,
                              int complete) {
  const TabSgNameRow* row = nullptr;
  const char* hall = symbol ? symbol : "";
  if (kind != 1) {
    row = LookupSpaceGroupName(hall, volume ? 'I' : 'A');
    if (row == nullptr) {
      SetSgError("Space-group symbol not found in Int. Tables list");
      return -1;
    }
    hall = row->HallSymbol;
  }
  if (!AllocateSpaceGroupLists(sg)) {
    SetSgError("Not enough core");
    return -1;
  }
  ResetSpaceGroupRecord(sg);
  // Set after the reset and before completion, since CompleteSgInfo checks its result against this
  // row.
  sg.TabSgName = row;
  ReadHallSymbol(hall, sg);
  // Parse failures are seen only through the latch, so an error left over from earlier work would
  // fail this call too; both callers here and in the reflection list clear it first.
  if (SgLastError != nullptr) return -1;
  return CompleteSgInfo(sg, complete);
}

std::string RecordSymbol(const StructureRecord& s) {
  if (s.SymbolKind == 1) return FieldText(s.HallSymbol);
  if (s.SymbolKind == 2) return FieldText(s.NumberText);
  return FieldText(s.HMSymbol);
}

// Returns 1 on success and 0 on failure, unlike the 0 and -1 of the functions it calls, and shows
// the latched message to the user itself.
int BuildCurrentSpaceGroup() {
  SgLastError = nullptr;
  StructureRecord* s = CurrentStructure();
  std::string symbol;
  int kind = 0;
  int volume = 0;
  if (s) {
    kind = s->SymbolKind;
    symbol = RecordSymbol(*s);
    volume = s->TablesVolume;
  }
  if (BuildSpaceGroupFromSymbol(CurrentSpaceGroup, symbol.c_str(), kind, volume, 1) == 0) return 1;
  kx::Message(SgLastError ? SgLastError : "", "Message");
  return 0;
}

void FreeCurrentSpaceGroup() { FreeSpaceGroupLists(CurrentSpaceGroup); }

namespace {

void ResetCurrentSpaceGroup() {
  // The lists are released first, and the other fields are reset after that.
  FreeCurrentSpaceGroup();
  ResetSpaceGroupRecord(CurrentSpaceGroup);
}

const kx::GlobalReset resetCurrentSpaceGroupAtLoad(ResetCurrentSpaceGroup);

}  // namespace
