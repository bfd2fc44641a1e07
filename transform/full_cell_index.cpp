#include "transform/full_cell_index.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Positions farther out than this are not filed: they are looked at in
// every search, as a scan would.
constexpr double kFarOut = 1e6;
constexpr int32_t kMaxBinsPerAxis = 1024;

// A hair added to each bound of a search so that rounding in the tests
// loses no entry on the bound; the extra entries fail the test.
double Slack(double x) { return 1e-9 * (2.0 + std::fabs(x)); }

bool Fileable(const double* p) {
  for (int axis = 0; axis < 3; ++axis)
    if (!(std::fabs(p[axis]) <= kFarOut)) return false;
  return true;
}

}  // namespace

bool CyclicPositionMatch(const double* p, const double* e, const double* tau, double* candidate) {
  for (int j = 0; j < 3; ++j) candidate[j] = p[j];
  for (int j = 0; j < 3; ++j) {
    double d = std::fabs(p[j] - e[j]);
    if (d > 0.5) {
      d = 1.0 - d;
      candidate[j] = p[j] > 0.5 ? p[j] - 1.0 : p[j] + 1.0;
    }
    if (!(d <= tau[j])) return false;
  }
  return true;
}

bool PlainPositionMatch(const double* p, const double* e, const double* tau) {
  for (int j = 0; j < 3; ++j)
    if (!(std::fabs(p[j] - e[j]) <= tau[j])) return false;
  return true;
}

void CellPositionIndex::Reset(const double tau[3], int32_t expected, bool scan) {
  for (int axis = 0; axis < 3; ++axis) tau_[axis] = tau[axis];
  scan_ = scan;
  positions_.clear();
  unfiled_.clear();
  for (int axis = 0; axis < 3; ++axis) {
    low_[axis] = std::numeric_limits<double>::infinity();
    high_[axis] = -std::numeric_limits<double>::infinity();
  }
  Rebuild(expected);
}

bool CellPositionIndex::Searchable(const double* p) { return Fileable(p); }

int32_t CellPositionIndex::BinOf(int axis, double x) const {
  const double s = x * m_[axis];
  if (!(s >= 0.0)) return 0;
  if (s >= m_[axis]) return m_[axis] - 1;
  return static_cast<int32_t>(s);
}

void CellPositionIndex::Rebuild(int32_t expected) {
  sizedFor_ = std::max<int32_t>(expected, 16);
  if (scan_) {
    bins_.clear();
    return;
  }
  // Bins at least as wide as a search along the axis, so that one reaches
  // at most two bins (besides those across the cell edge).
  for (int axis = 0; axis < 3; ++axis) {
    const double width = 2.0 * tau_[axis] + 4.0 * Slack(1.0);
    double m = width > 0.0 ? std::floor(1.0 / width) : 1.0;
    if (!(m >= 1.0)) m = 1.0;
    m_[axis] = static_cast<int32_t>(std::min<double>(m, kMaxBinsPerAxis));
  }
  const double limit = 2.0 * sizedFor_ + 8.0;
  while (static_cast<double>(m_[0]) * m_[1] * m_[2] > limit) {
    int largest = 0;
    for (int axis = 1; axis < 3; ++axis)
      if (m_[axis] > m_[largest]) largest = axis;
    m_[largest] = std::max(1, m_[largest] / 2);
  }
  bins_.assign(static_cast<std::size_t>(m_[0]) * m_[1] * m_[2], {});
  unfiled_.clear();
  for (int32_t e = 0; e < Count(); ++e) File(e);
}

void CellPositionIndex::File(int32_t entry) {
  Place& place = positions_[entry];
  if (!Fileable(place.p)) {
    place.bin = -1;
    unfiled_.push_back(entry);
    return;
  }
  for (int axis = 0; axis < 3; ++axis) {
    low_[axis] = std::min(low_[axis], place.p[axis]);
    high_[axis] = std::max(high_[axis], place.p[axis]);
  }
  place.bin = static_cast<int64_t>(Flat(BinOf(0, place.p[0]), BinOf(1, place.p[1]), BinOf(2, place.p[2])));
  bins_[static_cast<std::size_t>(place.bin)].push_back(entry);
}

void CellPositionIndex::Add(int32_t entry, const double* p) {
  Place place;
  for (int axis = 0; axis < 3; ++axis) place.p[axis] = p[axis];
  place.bin = -1;
  positions_.push_back(place);
  (void)entry;  // entries come in order: it is the index of the new place
  if (scan_) return;
  if (Count() > 2 * sizedFor_) {
    Rebuild(2 * Count());
    return;
  }
  File(Count() - 1);
}

void CellPositionIndex::Move(int32_t entry, const double* p) {
  if (entry < 0 || entry >= Count()) return;
  Place& place = positions_[entry];
  for (int axis = 0; axis < 3; ++axis) place.p[axis] = p[axis];
  if (scan_) return;
  std::vector<int32_t>& from = place.bin >= 0 ? bins_[static_cast<std::size_t>(place.bin)] : unfiled_;
  const auto at = std::find(from.begin(), from.end(), entry);
  if (at != from.end()) {
    *at = from.back();
    from.pop_back();
  }
  File(entry);
}

CellPositionIndex::Ranges CellPositionIndex::BinsToSearch(int axis, double x, Test test) const {
  Ranges r;
  if (!(low_[axis] <= high_[axis])) return r;  // nothing filed
  const double tau = tau_[axis];
  const double slack = Slack(x);
  auto add = [&](double from, double to) {
    from = std::max(from, low_[axis]);
    to = std::min(to, high_[axis]);
    if (!(from <= to)) return;
    r.lo[r.count] = BinOf(axis, from);
    r.hi[r.count] = BinOf(axis, to);
    ++r.count;
  };
  // Within tau of x; for the cyclic test also a difference of 1 - tau or
  // more, on either side.
  add(x - tau - slack, x + tau + slack);
  if (test == Test::Cyclic) {
    add(x + 1.0 - tau - slack, high_[axis]);
    add(low_[axis], x - 1.0 + tau + slack);
  }
  // In order and merged, so that no bin is searched twice.
  for (int i = 0; i < r.count; ++i)
    for (int j = i + 1; j < r.count; ++j)
      if (r.lo[j] < r.lo[i]) {
        std::swap(r.lo[i], r.lo[j]);
        std::swap(r.hi[i], r.hi[j]);
      }
  int kept = 0;
  for (int i = 0; i < r.count; ++i) {
    if (kept > 0 && r.lo[i] <= r.hi[kept - 1] + 1) {
      r.hi[kept - 1] = std::max(r.hi[kept - 1], r.hi[i]);
      continue;
    }
    r.lo[kept] = r.lo[i];
    r.hi[kept] = r.hi[i];
    ++kept;
  }
  r.count = kept;
  return r;
}
