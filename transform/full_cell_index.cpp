/*
 * Keeps each entry's position in places_ and threads the filed ones into singly linked lists, one
 * per bin, with heads_ holding the first of each list and unfiled_ the entries too far out to bin.
 * Reset has to come first, since it sets the tolerances that Rebuild turns into bin counts; Add
 * and Move then keep the lists, and First walks them. low_ and high_ only widen between resets, so
 * they may be too loose for the entries present but never too tight. In scan mode only the copies
 * in places_ are kept up.
 */
#include "transform/full_cell_index.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int32_t kMaxBinsPerAxis = 1024;

}  // namespace

void CellPositionIndex::Reset(const double tau[3], int32_t expected, bool scan) {
  for (int axis = 0; axis < 3; ++axis) tau_[axis] = tau[axis];
  scan_ = scan;
  places_.clear();
  unfiled_.clear();
  for (int axis = 0; axis < 3; ++axis) {
    low_[axis] = std::numeric_limits<double>::infinity();
    high_[axis] = -std::numeric_limits<double>::infinity();
  }
  Rebuild(expected);
}


// BinOf puts a coordinate outside the cell into the first or last bin instead of wrapping it;
// searches clamp their bounds the same way, so such an entry is still reached.
int32_t CellPositionIndex::BinOfPlace(const double* p) const {
  if (!Searchable(p)) return -1;
  return static_cast<int32_t>(Flat(BinOf(0, p[0]), BinOf(1, p[1]), BinOf(2, p[2])));
}

void CellPositionIndex::Rebuild(int32_t expected) {
  sizedFor_ = std::max<int32_t>(expected, 16);
  if (scan_) {
    heads_.clear();
    return;
  }
  // Bins at least as wide as a search along the axis, so that one reaches
  // at most two bins (besides those across the cell edge), and at most
  // twice as many bins as entries.
  for (int axis = 0; axis < 3; ++axis) {
    // With a tolerance of 0.01 the width is 0.020000012, which gives 49 bins. A tolerance of half
    // an edge or more gives 0, raised to one bin below.
    const double width = 2.0 * tau_[axis] + 4.0 * Slack(1.0);
    double m = width > 0.0 ? std::floor(1.0 / width) : 1.0;
    if (!(m >= 1.0)) m = 1.0;
    m_[axis] = static_cast<int32_t>(std::min<double>(m, kMaxBinsPerAxis));
  }
  // Halving only widens the bins, so a search still reaches no more of them. For 16 entries the
  // limit is 40, and 49 x 49 x 49 comes down to 3 x 3 x 3.
  const double limit = 2.0 * sizedFor_ + 8.0;
  while (static_cast<double>(m_[0]) * m_[1] * m_[2] > limit) {
    int largest = 0;
    for (int axis = 1; axis < 3; ++axis)
      if (m_[axis] > m_[largest]) largest = axis;
    m_[largest] = std::max(1, m_[largest] / 2);
  }
  heads_.assign(static_cast<std::size_t>(m_[0]) * m_[1] * m_[2], -1);
  unfiled_.clear();
  for (int32_t e = 0; e < Count(); ++e) File(e);
}

void CellPositionIndex::File(int32_t entry) {
  Place& place = places_[static_cast<std::size_t>(entry)];
  place.bin = BinOfPlace(place.p);
  place.next = -1;
  if (place.bin < 0) {
    unfiled_.push_back(entry);
    return;
  }
  for (int axis = 0; axis < 3; ++axis) {
    low_[axis] = std::min(low_[axis], place.p[axis]);
    high_[axis] = std::max(high_[axis], place.p[axis]);
  }
  // New entries go to the front, so a list is not in entry order; First therefore compares numbers
  // and cannot stop at its first hit.
  int32_t& head = heads_[static_cast<std::size_t>(place.bin)];
  place.next = head;
  head = entry;
}

void CellPositionIndex::Unlink(int32_t entry) {
  Place& place = places_[static_cast<std::size_t>(entry)];
  if (place.bin < 0) {
    const auto at = std::find(unfiled_.begin(), unfiled_.end(), entry);
    if (at != unfiled_.end()) {
      *at = unfiled_.back();
      unfiled_.pop_back();
    }
    return;
  }
  // Following the address of each link, not the entry, lets the head of the list and its middle be
  // unlinked alike.
  for (int32_t* link = &heads_[static_cast<std::size_t>(place.bin)]; *link >= 0;
       link = &places_[static_cast<std::size_t>(*link)].next)
    if (*link == entry) {
      *link = place.next;
      break;
    }
}

void CellPositionIndex::Add(const double* p) {
  places_.push_back(Place{{p[0], p[1], p[2]}, -1, -1});
  if (scan_) return;
  // Sized for 16, the 33rd entry rebuilds the grid for 66. Rebuild files the new entry too; filing
  // it again would link it to itself and a search would never end.
  if (Count() > 2 * sizedFor_) {
    Rebuild(2 * Count());
    return;
  }
  File(Count() - 1);
}

void CellPositionIndex::Move(int32_t entry, const double* p) {
  if (entry < 0 || entry >= Count()) return;
  Place& place = places_[static_cast<std::size_t>(entry)];
  for (int axis = 0; axis < 3; ++axis) place.p[axis] = p[axis];
  if (scan_) return;
  // place.bin still names the old bin here, and Unlink needs it to find the list.
  const int32_t bin = BinOfPlace(p);
  if (bin >= 0 && bin == place.bin) {
    // Still in its bin: only the copy changes.
    for (int axis = 0; axis < 3; ++axis) {
      low_[axis] = std::min(low_[axis], p[axis]);
      high_[axis] = std::max(high_[axis], p[axis]);
    }
    return;
  }
  Unlink(entry);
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
    // For x = 0.01 and tau = 0.02 this searches from 0.99 up. Both runs go on to the outermost
    // entry because a difference above 1 makes 1 - d negative, which passes the test too.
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
