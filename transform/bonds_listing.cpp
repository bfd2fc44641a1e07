/*
 * Lists the neighbours of one atom or of each atom of the current set within a distance limit,
 * with the angles between them on request, in a text file. ListBondsAndAngles expands the atoms by
 * symmetry into images, bins these in a grid and scans, for each centre, just the bins that the
 * limit reaches. The hits are sorted back into search order and passed to AddLigand, which fills
 * the shared CoordinationSphere; WriteCentralBlock then prints from it. The sphere must therefore
 * be emptied before each centre and printed before the next.
 */
#include "transform/bonds_listing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <tuple>
#include <vector>

#include "app/base/program_state.h"
#include "app/base/text_utils.h"
#include "app/base/user_seam.h"
#include "model/lattice_centring.h"
#include "model/cell_metric.h"
#include "model/structure.h"
#include "model/structure_ops.h"
#include "model/structure_symmetry.h"
#include "platform/file_type.h"

// Working state shared by the search and the printing. After a completed listing it still holds
// the ligands of the last centre.
CoordinationSphereRecord CoordinationSphere;

namespace {

// Tested on each coordinate separately, not as a distance: along an edge of length 10 it allows
// 0.002.
constexpr double kSameSite = 2e-4;
constexpr double kDegreesPerRadian = 57.29578;
// A search that would look at more atom images than this for one central
// atom is refused: the sphere holds 36 ligands, and such a limit reaches far
// beyond them.
constexpr double kMaxImagesPerCentre = 5e7;

// x brought into [0, 1).
double IntoCell(double x) {
  double r = x - std::floor(x);
  // A tiny negative x such as -1e-20 gives exactly 1.0 after rounding, which has to become 0 to
  // stay in the half-open range.
  if (r >= 1.0) r -= 1.0;
  return r;
}

// Division rounding down, where C++ rounds towards zero. With 6 bins, bin -1 must belong to
// translation -1, not 0.
long long FloorDiv(long long a, long long b) {
  long long q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// One image p + v of a ligand atom, brought into the cell on the periodic
// axes. Images are made in the search order of atom, sign, operator and
// centring vector, so their index orders them.
struct Image {
  double u[3];
  int32_t atom;  // 1-based
};

// An image with a translation that lies within the limit.
struct Candidate {
  // Index into the unsorted image list, which records the search order; a position in the binned
  // copy would not.
  size_t image;
  long long t[3];
  double q[3];
  double r;
  bool operator<(const Candidate& o) const {
    return std::tie(image, t[0], t[1], t[2]) < std::tie(o.image, o.t[0], o.t[1], o.t[2]);
  }
};

// The images sorted into a grid of bins over the cell.
struct ImageGrid {
  int m[3] = {1, 1, 1};
  std::vector<size_t> start;   // per bin, into binned; one more entry at the end
  std::vector<size_t> order;   // image indices, ascending within each bin
  std::vector<Image> binned;   // the images in bin order, for a sequential scan

  // The clamp catches a product that rounds up to m, and puts coordinates outside the cell on a
  // non-periodic axis, which has one bin, into bin 0.
  int BinOf(const double u[3], int axis) const {
    int b = static_cast<int>(u[axis] * m[axis]);
    return std::min(std::max(b, 0), m[axis] - 1);
  }
  size_t Flat(int a, int b, int c) const {
    return (static_cast<size_t>(a) * m[1] + b) * m[2] + c;
  }

  void Build(const std::vector<Image>& images, const bool periodic[3], const double width[3]) {
    for (int i = 0; i < 3; ++i) {
      m[i] = 1;
      // A bin is made no narrower than the limit's half-width, so a scan crosses few bins: a width
      // of 0.15 gives 6 bins of about 0.167 each.
      if (periodic[i] && width[i] > 0.0) m[i] = static_cast<int>(std::min(1.0 / width[i], 1000.0));
      if (m[i] < 1) m[i] = 1;
    }
    // Keeps the bin count in proportion to the images, so that a short limit does not create a
    // huge empty grid. For 100 images the bound is 208, and 10 x 10 x 10 is halved axis by axis to
    // 5 x 5 x 5.
    const double limit = 2.0 * static_cast<double>(images.size()) + 8.0;
    while (static_cast<double>(m[0]) * m[1] * m[2] > limit) {
      int largest = 0;
      for (int i = 1; i < 3; ++i)
        if (m[i] > m[largest]) largest = i;
      m[largest] = std::max(1, m[largest] / 2);
    }
    const size_t bins = static_cast<size_t>(m[0]) * m[1] * m[2];
    // Counting sort: counts are stored one place up, so the running sum turns them into start
    // offsets. Bins holding 2, 0 and 3 images give 0, 2, 2, 5.
    start.assign(bins + 1, 0);
    std::vector<size_t> binOf(images.size());
    for (size_t k = 0; k < images.size(); ++k) {
      binOf[k] = Flat(BinOf(images[k].u, 0), BinOf(images[k].u, 1), BinOf(images[k].u, 2));
      ++start[binOf[k] + 1];
    }
    for (size_t b = 0; b < bins; ++b) start[b + 1] += start[b];
    order.assign(images.size(), 0);
    std::vector<size_t> fill(start.begin(), start.end() - 1);
    for (size_t k = 0; k < images.size(); ++k) order[fill[binOf[k]]++] = k;
    binned.resize(images.size());
    for (size_t e = 0; e < order.size(); ++e) binned[e] = images[order[e]];
  }
};

// Takes a difference in fractional coordinates; the off-diagonal terms of the metric account for
// oblique axes. Rounding can leave a tiny negative result.
double SquaredDistance(const Metric3& g, const double d[3]) {
  double r2 = 0.0;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r2 += d[i] * g[i][j] * d[j];
  return r2;
}

void WriteCentralBlock(FILE* f, const InputAtom* atoms, int32_t centre, bool angles,
                       const BondOptionsRecord& options, const Metric3& g) {
  const InputAtom& c = atoms[centre - 1];
  std::fprintf(f, "\n Central:%5d %-6s - Type: %3d - Fr. Co.: %f %f %f \n", centre, c.Label,
               c.TypeNumber, c.Position[0], c.Position[1], c.Position[2]);
  std::fprintf(f, "  No.  Input Type Label     Distance         Fractional Coordinates\n");
  const CoordinationSphereRecord& s = CoordinationSphere;
  for (int i = 0; i < s.Count; ++i) {
    const InputAtom& l = atoms[s.AtomNumbers[i] - 1];
    std::fprintf(f, " %3d  %5d  %3d  %-6s  %10.5f    %10.5f %10.5f %10.5f\n", i + 1, s.AtomNumbers[i],
                 l.TypeNumber, l.Label, s.Distances[i], s.Positions[i][0], s.Positions[i][1],
                 s.Positions[i][2]);
  }
  if (!angles) return;
  std::fprintf(f, "\n  Outer atoms - bonds and angles\n");
  std::fprintf(f, "     No. Input Type Label  -  No. Input Type Label    Distance     Angle\n");
  int pairs = 0;
  for (int a = 0; a < s.Count; ++a) {
    for (int b = a + 1; b < s.Count; ++b) {
      const double da = s.Distances[a], db = s.Distances[b];
      // Limit 2 bounds the two bonds that form an angle, while limit 1, tested below, bounds the
      // distance between the outer atoms.
      if (da > options.DistanceLimits[2] || db > options.DistanceLimits[2]) continue;
      double delta[3];
      for (int i = 0; i < 3; ++i) delta[i] = s.Positions[b][i] - s.Positions[a][i];
      const double t2 = SquaredDistance(g, delta);
      const double t = std::sqrt(std::max(t2, 0.0));
      // Law of cosines: bonds of 2 and 2 with outer atoms 2.828 apart give a cosine of 0, so 90
      // degrees. The clamp keeps acos defined when rounding takes a straight angle just past -1.
      double cosine = (da * da + db * db - t * t) / (2.0 * da * db);
      cosine = std::min(1.0, std::max(-1.0, cosine));
      const double angle = std::acos(cosine) * kDegreesPerRadian;
      if (t > options.DistanceLimits[1]) continue;
      ++pairs;
      const InputAtom& la = atoms[s.AtomNumbers[a] - 1];
      const InputAtom& lb = atoms[s.AtomNumbers[b] - 1];
      std::fprintf(f, "%3d %3d %5d %3d   %-6s   %3d %5d %3d   %-6s %10.5f   %10.5f \n", pairs, a + 1,
                   s.AtomNumbers[a], la.TypeNumber, la.Label, b + 1, s.AtomNumbers[b], lb.TypeNumber,
                   lb.Label, t, angle);
    }
  }
}

// A NaN or infinite limit becomes 0, which finds no ligands and keeps the later conversions to
// integers in range.
double FiniteOrZero(double x) { return std::isfinite(x) ? x : 0.0; }

}  // namespace

std::string BondsListingName(int set) { return set == 1 ? "Bonds2.kxd" : "Bonds1.kxd"; }

// Returns false only when the sphere is full. A site already held returns true without being
// added, as happens when several operators map an atom on a special position to one place; the
// first atom to arrive keeps the site. Positions a whole cell apart count as different sites.
bool AddLigand(double distance, const double position[3], int32_t atom) {
  CoordinationSphereRecord& s = CoordinationSphere;
  for (int i = 0; i < s.Count; ++i) {
    if (std::fabs(s.Positions[i][0] - position[0]) < kSameSite &&
        std::fabs(s.Positions[i][1] - position[1]) < kSameSite &&
        std::fabs(s.Positions[i][2] - position[2]) < kSameSite)
      return true;
  }
  const int capacity = std::min(s.Capacity, kCoordinationCapacity);
  if (s.Count + 1 > capacity) {
    kx::Message("Too many atoms in coordination sphere", "Message");
    return false;
  }
  for (int i = 0; i < 3; ++i) s.Positions[s.Count][i] = position[i];
  s.Distances[s.Count] = distance;
  s.AtomNumbers[s.Count] = atom;
  ++s.Count;
  return true;
}

// An atom of -1 lists all atoms; other values are clamped to 1..n. Returns false when the limit is
// refused or the file cannot be opened.
bool ListBondsAndAngles(int32_t atom) {
  const int set = ModelState.CurrentSet == 1 ? 1 : 0;
  StructureRecord& rec = Structures[set];
  if (!rec.CartesianFlag && !rec.MatricesBuilt) {
    rec.BuiltMatrixCount = 0;
    ParseSymmetryOperators();
  }
  const InputAtom* atoms = inat[set];
  int32_t n = set == 0 ? ModelState.InputAtomCount : ModelState.TransformedAtomCount;
  // Without atoms the file is still written, with its heading alone.
  if (!atoms || n < 0) n = 0;

  CoordinationSphere.Capacity = kCoordinationCapacity;
  CoordinationSphere.Count = 0;

  // A copy, so that cleaning the limits does not change the stored options.
  BondOptionsRecord options = ModelState.BondOptions;
  for (double& limit : options.DistanceLimits) limit = FiniteOrZero(limit);
  const double limit = options.DistanceLimits[0];
  const bool angles = options.AtomSet != 0;

  const Metric3 g = MetricTensor(rec.Cell);
  const Metric3 gs = ReciprocalCell(rec.Cell).reciprocalMetric;
  bool periodic[3];
  long long cells[3];
  double width[3];
  for (int i = 0; i < 3; ++i) {
    periodic[i] = rec.NonPeriodic[i] == 0;
    const double astar = gs[i][i] > 0.0 ? std::sqrt(gs[i][i]) : 0.0;
    // The half-width of the limit's sphere in fractions of the edge, a hair
    // wider so that rounding loses no image on its surface.
    width[i] = periodic[i] ? std::max(limit, 0.0) * astar * (1.0 + 1e-9) + 1e-9 : 0.0;
    // Largest translation accepted on either side, truncated to an integer. A limit of 3 along an
    // orthogonal edge of 10 gives 2.29999, so 2. The cap keeps the cast in range.
    const double range = limit * astar + 1.99999;
    cells[i] = periodic[i] ? static_cast<long long>(std::min(std::max(range, 0.0), 1e15)) : 0;
  }

  // Every image p + v of every atom, in the order of the search.
  int32_t operators = std::min<int32_t>(std::max<int32_t>(rec.BuiltMatrixCount, 0), 2 * kMaxOperatorLines);
  const int signs = rec.CentreOption == 0 ? 2 : 1;
  const CentringTranslations centring = CentringTranslationsOf(rec.LatticeCentring);
  std::vector<Image> images;
  images.reserve(static_cast<size_t>(n) * signs * operators * centring.count);
  for (int32_t k = 0; k < n; ++k) {
    const double* x = atoms[k].Position;
    for (int sign = 0; sign < signs; ++sign) {
      const double s = sign == 0 ? 1.0 : -1.0;
      for (int32_t j = 0; j < operators; ++j) {
        const double* rot = rec.Rotations[j];  // element (r, c) at rot[3c + r]
        double p[3];
        for (int r = 0; r < 3; ++r) {
          double rx = 0.0;
          for (int c = 0; c < 3; ++c) rx += rot[c * 3 + r] * x[c];
          // The sign turns only the rotated part, not the translation: -x, 1/2+y, 1/2-z gives x,
          // 1/2-y, 1/2+z as its centred partner.
          p[r] = rec.Translations[r][j] + s * rx;
        }
        for (int v = 0; v < centring.count; ++v) {
          Image image;
          image.atom = k + 1;
          for (int r = 0; r < 3; ++r) {
            image.u[r] = p[r] + centring.t[v][r];
            if (periodic[r]) image.u[r] = IntoCell(image.u[r]);
          }
          images.push_back(image);
        }
      }
    }
  }

  ImageGrid grid;
  grid.Build(images, periodic, width);
  // Estimates the images scanned per centre as the share of each axis covered by the sphere plus a
  // bin at either side. For 1,000 images, widths of 0.15 and 6 bins per axis it is about 254. The
  // check comes before the file is opened, so a refusal leaves an earlier listing untouched.
  double visited = static_cast<double>(images.size());
  for (int i = 0; i < 3; ++i)
    if (periodic[i]) visited *= 2.0 * width[i] + 2.0 / grid.m[i];
  if (n > 0 && visited > kMaxImagesPerCentre) {
    kx::Message("Distance limit too large", "Message");
    BusyCursorOff();
    return false;
  }

  const std::string path = ProgramFilePath(BondsListingName(set));
  FILE* f = std::fopen(path.c_str(), "w");
  if (!f) {
    kx::Message("File open failed", "Error");
    BusyCursorOff();
    return false;
  }
  std::fputs(set == 0 ? "Old symmetry-unique atoms\n" : "New symmetry-unique atoms\n", f);

  int32_t first = 1, last = n;
  if (atom != -1) {
    // With five atoms, 0 becomes 1 and 9 becomes 5. With none the result is 0, and the loop's test
    // of n keeps it from being used as an index.
    const int32_t one = std::min(std::max(atom, 1), n);
    first = last = one;
  }
  const double tolerance = ProgramState.MathConstants.PositionTolerance;
  std::vector<Candidate> found;
  for (int32_t c = first; c <= last && n > 0; ++c) {
    double centre[3];
    // The centre is reduced like the images, so that the translations count from the same cell.
    // The ligand positions printed lie around this reduced centre.
    for (int i = 0; i < 3; ++i)
      centre[i] = periodic[i] ? IntoCell(atoms[c - 1].Position[i]) : atoms[c - 1].Position[i];
    CoordinationSphere.Count = 0;

    // The bins that the limit's sphere reaches, with the translation each
    // stands for.
    long long lo[3], hi[3];
    for (int i = 0; i < 3; ++i) {
      lo[i] = hi[i] = 0;
      if (periodic[i]) {
        // Bin numbers run on past the cell. A centre at 0.05 with width 0.15 and 6 bins gives -1
        // to 1, where -1 is bin 5 shifted by translation -1.
        lo[i] = static_cast<long long>(std::floor((centre[i] - width[i]) * grid.m[i]));
        hi[i] = static_cast<long long>(std::floor((centre[i] + width[i]) * grid.m[i]));
      }
    }
    found.clear();
    for (long long ga = lo[0]; ga <= hi[0]; ++ga) {
      const long long ta = FloorDiv(ga, grid.m[0]);
      if (ta < -cells[0] || ta > cells[0]) continue;
      const int ba = static_cast<int>(ga - ta * grid.m[0]);
      for (long long gb = lo[1]; gb <= hi[1]; ++gb) {
        const long long tb = FloorDiv(gb, grid.m[1]);
        if (tb < -cells[1] || tb > cells[1]) continue;
        const int bb = static_cast<int>(gb - tb * grid.m[1]);
        for (long long gc = lo[2]; gc <= hi[2]; ++gc) {
          const long long tc = FloorDiv(gc, grid.m[2]);
          if (tc < -cells[2] || tc > cells[2]) continue;
          const int bc = static_cast<int>(gc - tc * grid.m[2]);
          const size_t bin = grid.Flat(ba, bb, bc);
          const long long t[3] = {ta, tb, tc};
          for (size_t e = grid.start[bin]; e < grid.start[bin + 1]; ++e) {
            const Image& image = grid.binned[e];
            Candidate cand;
            cand.image = grid.order[e];
            double d[3];
            for (int i = 0; i < 3; ++i) {
              cand.t[i] = t[i];
              cand.q[i] = image.u[i] + static_cast<double>(t[i]);
              d[i] = cand.q[i] - centre[i];
            }
            const double r2 = SquaredDistance(g, d);
            // The tolerance is compared with the squared distance, and it also drops other atoms
            // that share the centre's site.
            if (r2 <= tolerance) continue;  // the central atom itself
            cand.r = std::sqrt(r2);
            if (cand.r > limit) continue;
            found.push_back(cand);
          }
        }
      }
    }
    // Bins deliver hits in grid order. Sorting restores the search order, so the numbering and the
    // atom that keeps a shared site do not depend on the grid. The order is not by distance, so a
    // full sphere holds the first ligands found, not the nearest.
    std::sort(found.begin(), found.end());
    // Stopping at the first refusal shows the message once per centre; the ligands that fitted are
    // still printed.
    for (const Candidate& cand : found)
      if (!AddLigand(cand.r, cand.q, images[cand.image].atom)) break;
    WriteCentralBlock(f, atoms, c, angles, options, g);
  }

  std::fclose(f);
  SetFileTypeCreator(0, "TEXT", "KLVX", path.c_str());
  BusyCursorOff();
  return true;
}
