// The positions of the full-cell transformation's arrays filed in a grid of
// bins over the cell, so that finding the first entry within the tolerance
// of a position looks at a few bins instead of every entry. A search gives
// the lowest-numbered entry that passes, which is the one a scan of the
// array in order stops at.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

// The per-axis tests of the transformation. Cyclic: the difference wraps
// round the cell edge (a difference d over 0.5 counts as 1 - d); plain: it
// does not. Both pass when every axis is within tau.
// `candidate` receives P moved next to E across the edge, for averaging.
inline bool CyclicPositionMatch(const double* p, const double* e, const double* tau, double* candidate) {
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

inline bool PlainPositionMatch(const double* p, const double* e, const double* tau) {
  for (int j = 0; j < 3; ++j)
    if (!(std::fabs(p[j] - e[j]) <= tau[j])) return false;
  return true;
}

class CellPositionIndex {
 public:
  enum class Test { Cyclic, Plain };

  // Empties the index for the tolerances `tau` (fractions of the edges),
  // sized for about `expected` entries. With `scan` every search goes
  // through all entries in order instead.
  void Reset(const double tau[3], int32_t expected, bool scan);

  // Files the next entry (numbered from 0 in the order added) at `p`.
  void Add(const double* p);
  // Entry `entry` has moved to `p`.
  void Move(int32_t entry, const double* p);

  int32_t Count() const { return static_cast<int32_t>(places_.size()); }

  // The lowest-numbered entry that passes `test` against `p`, or -1.
  // `positionOf(e)` gives entry e's coordinates as the caller holds them;
  // a scan tests those, the grid its own copies (the same values, kept by
  // Add and Move).
  template <typename PositionOf>
  int32_t First(const double* p, Test test, PositionOf positionOf) const {
    auto passes = [&](const double* e) {
      double unused[3];
      return test == Test::Cyclic ? CyclicPositionMatch(p, e, tau_, unused) : PlainPositionMatch(p, e, tau_);
    };
    const int32_t count = Count();
    if (scan_ || !Searchable(p)) {
      for (int32_t e = 0; e < count; ++e)
        if (passes(positionOf(e))) return e;
      return -1;
    }
    int32_t best = -1;
    for (int32_t e : unfiled_)
      if ((best < 0 || e < best) && passes(places_[static_cast<std::size_t>(e)].p)) best = e;
    auto scanBin = [&](std::size_t bin) {
      for (int32_t e = heads_[bin]; e >= 0; e = places_[static_cast<std::size_t>(e)].next)
        if ((best < 0 || e < best) && passes(places_[static_cast<std::size_t>(e)].p)) best = e;
    };
    if (test == Test::Plain) {
      // One run of bins per axis.
      int32_t lo[3], hi[3];
      for (int axis = 0; axis < 3; ++axis)
        if (!PlainBins(axis, p[axis], lo[axis], hi[axis])) return best;
      for (int32_t a = lo[0]; a <= hi[0]; ++a)
        for (int32_t b = lo[1]; b <= hi[1]; ++b)
          for (int32_t c = lo[2]; c <= hi[2]; ++c) scanBin(Flat(a, b, c));
      return best;
    }
    Ranges r[3];
    for (int axis = 0; axis < 3; ++axis) r[axis] = BinsToSearch(axis, p[axis], test);
    for (int i = 0; i < r[0].count; ++i)
      for (int32_t a = r[0].lo[i]; a <= r[0].hi[i]; ++a)
        for (int j = 0; j < r[1].count; ++j)
          for (int32_t b = r[1].lo[j]; b <= r[1].hi[j]; ++b)
            for (int k = 0; k < r[2].count; ++k)
              for (int32_t c = r[2].lo[k]; c <= r[2].hi[k]; ++c) scanBin(Flat(a, b, c));
    return best;
  }

 private:
  // Positions farther out than this are not filed: they are looked at in
  // every search, as a scan would.
  static constexpr double kFarOut = 1e6;
  static bool Searchable(const double* p) {
    return std::fabs(p[0]) <= kFarOut && std::fabs(p[1]) <= kFarOut && std::fabs(p[2]) <= kFarOut;
  }
  // A hair added to each bound of a search so that rounding in the tests
  // loses no entry on the bound; the extra entries fail the test.
  static double Slack(double x) { return 1e-9 * (2.0 + std::fabs(x)); }
  int32_t BinOf(int axis, double x) const {
    const double s = x * m_[axis];
    if (!(s >= 0.0)) return 0;
    if (s >= m_[axis]) return m_[axis] - 1;
    return static_cast<int32_t>(s);
  }
  // The bins along one axis that can hold an entry within tau of x; false
  // when none can.
  bool PlainBins(int axis, double x, int32_t& lo, int32_t& hi) const {
    const double slack = Slack(x);
    const double from = std::max(x - tau_[axis] - slack, low_[axis]);
    const double to = std::min(x + tau_[axis] + slack, high_[axis]);
    if (!(from <= to)) return false;
    lo = BinOf(axis, from);
    hi = BinOf(axis, to);
    return true;
  }
  std::size_t Flat(int32_t a, int32_t b, int32_t c) const {
    return (static_cast<std::size_t>(a) * m_[1] + static_cast<std::size_t>(b)) * m_[2] + static_cast<std::size_t>(c);
  }
  // Runs of bins along one axis, in order and apart from each other.
  struct Ranges {
    int count = 0;
    int32_t lo[3] = {};
    int32_t hi[3] = {};
  };
  // The bins along one axis that can hold an entry passing the test.
  Ranges BinsToSearch(int axis, double x, Test test) const;
  // Sizes the grid for `expected` entries and files every entry again.
  void Rebuild(int32_t expected);
  void File(int32_t entry);
  // The bin of a position, or -1 when it is not filed.
  int32_t BinOfPlace(const double* p) const;
  void Unlink(int32_t entry);

  double tau_[3] = {};
  bool scan_ = true;
  int32_t m_[3] = {1, 1, 1};
  int32_t sizedFor_ = 0;
  // The lowest and highest coordinate ever filed on each axis.
  double low_[3] = {};
  double high_[3] = {};
  // Each entry's coordinates (the caller's, copied) and its link in the
  // list of its bin; the bins hold the first entry of their lists.
  struct Place {
    double p[3];
    int32_t bin;   // -1 when unfiled
    int32_t next;  // the next entry in the bin, or -1
  };
  std::vector<Place> places_;
  std::vector<int32_t> heads_;
  std::vector<int32_t> unfiled_;  // entries with a coordinate not finite or far out
};
