// The positions of the full-cell transformation's arrays filed in a grid of
// bins over the cell, so that finding the first entry within the tolerance
// of a position looks at a few bins instead of every entry. A search gives
// the lowest-numbered entry that passes, which is the one a scan of the
// array in order stops at.
#pragma once

#include <cstdint>
#include <vector>

// The per-axis tests of the transformation. Cyclic: the difference wraps
// round the cell edge (a difference d over 0.5 counts as 1 - d); plain: it
// does not. Both pass when every axis is within tau.
bool CyclicPositionMatch(const double* p, const double* e, const double* tau, double* candidate);
bool PlainPositionMatch(const double* p, const double* e, const double* tau);

class CellPositionIndex {
 public:
  enum class Test { Cyclic, Plain };

  // Empties the index for the tolerances `tau` (fractions of the edges),
  // sized for about `expected` entries. With `scan` every search goes
  // through all entries in order instead.
  void Reset(const double tau[3], int32_t expected, bool scan);

  // Files entry `entry` (the next number: entries are added in order) at `p`.
  void Add(int32_t entry, const double* p);
  // Entry `entry` has moved to `p`.
  void Move(int32_t entry, const double* p);

  int32_t Count() const { return static_cast<int32_t>(positions_.size()); }

  // The lowest-numbered entry that passes `test` against `p`, or -1.
  // `positionOf(e)` gives entry e's coordinates as the caller holds them.
  template <typename PositionOf>
  int32_t First(const double* p, Test test, PositionOf positionOf) const {
    auto passes = [&](int32_t e) {
      double unused[3];
      return test == Test::Cyclic ? CyclicPositionMatch(p, positionOf(e), tau_, unused)
                                  : PlainPositionMatch(p, positionOf(e), tau_);
    };
    const int32_t count = Count();
    if (scan_ || !Searchable(p)) {
      for (int32_t e = 0; e < count; ++e)
        if (passes(e)) return e;
      return -1;
    }
    int32_t best = -1;
    for (int32_t e : unfiled_)
      if ((best < 0 || e < best) && passes(e)) best = e;
    Ranges r[3];
    for (int axis = 0; axis < 3; ++axis) r[axis] = BinsToSearch(axis, p[axis], test);
    for (int i = 0; i < r[0].count; ++i)
      for (int32_t a = r[0].lo[i]; a <= r[0].hi[i]; ++a)
        for (int j = 0; j < r[1].count; ++j)
          for (int32_t b = r[1].lo[j]; b <= r[1].hi[j]; ++b)
            for (int k = 0; k < r[2].count; ++k)
              for (int32_t c = r[2].lo[k]; c <= r[2].hi[k]; ++c)
                for (int32_t e : bins_[Flat(a, b, c)])
                  if ((best < 0 || e < best) && passes(e)) best = e;
    return best;
  }

 private:
  static bool Searchable(const double* p);
  int32_t BinOf(int axis, double x) const;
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

  double tau_[3] = {};
  bool scan_ = true;
  int32_t m_[3] = {1, 1, 1};
  int32_t sizedFor_ = 0;
  // The lowest and highest coordinate ever filed on each axis.
  double low_[3] = {};
  double high_[3] = {};
  std::vector<std::vector<int32_t>> bins_;
  std::vector<int32_t> unfiled_;  // entries with a coordinate that is not finite
  struct Place {
    double p[3];
    int64_t bin;  // -1 when unfiled
  };
  std::vector<Place> positions_;
};
