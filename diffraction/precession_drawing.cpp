/*
 * Draws a simulated precession photograph of one reciprocal-lattice level and reads reflections
 * back from pointer positions. DrawPrecessionPattern derives the camera geometry from the
 * settings, collects the lattice points that fall on the film, gets their |F|^2 through a cache
 * and then paints grid, spots and texts on a port or as PostScript. It leaves scale, steps and
 * centre in PrecessionGeometry, which PrecessionReflectionText inverts to find the indices under
 * the pointer. Both first call PrepareRecord and then CheckCache, because preparing can change the
 * record bytes that the cache is compared with.
 */
#include "diffraction/precession_drawing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/base/output_settings.h"
#include "app/base/program_state.h"
#include "app/base/user_seam.h"
#include "diffraction/pattern_target.h"
#include "diffraction/precession_options.h"
#include "diffraction/scattering_factors.h"
#include "model/cell_metric.h"
#include "model/pattern_settings.h"
#include "model/reflections.h"
#include "model/sg_complete.h"
#include "model/structure.h"
#include "model/structure_symmetry.h"
#include "model/unit_cell_atoms.h"

namespace {

using pattern::FieldText;
using pattern::Format;
using pattern::Rnd;
using pattern::Target;

constexpr double kPi = 3.14159265358979323846;
// Index loops never run beyond this, whatever the cell.
constexpr int kMaxIndex = 2000;

double DegToRad() {
  const double r = ProgramState.MathConstants.DegToRad;
  return r > 0.0 ? r : 3.1415927 / 180.0;
}

using Indices = std::array<int, 3>;

// Packs three signed indices into one integer, 21 bits each, after adding 2^20 to make them
// non-negative. (1, 0, -1) becomes the fields 1048577, 1048576 and 1048575. Keys stay distinct
// while every index lies within -2^20..2^20 - 1, far beyond kMaxIndex.
int64_t Key(const Indices& i) {
  const int64_t o = int64_t{1} << 20;
  return ((i[0] + o) << 42) | ((i[1] + o) << 21) | (i[2] + o);
}

// |F|^2 of the spots between repaints, for the record, atoms and default B
// they were computed from; F(000)^2 under the key of (0, 0, 0).
struct FactorCache {
  bool valid = false;
  std::vector<unsigned char> record;
  std::vector<unsigned char> atoms;
  double defaultB = 0.0;
  std::unordered_map<int64_t, double> f2;
};
// One cache for each structure set, so switching between the original and the transformed atoms
// does not discard the other's values. The index must be 0 or 1.
FactorCache caches[2];

int AtomCountOf(int set) {
  return std::max(0, set == 0 ? ModelState.InputAtomCount : ModelState.TransformedAtomCount);
}

// A byte copy makes any change in the structure visible to CheckCache without naming the fields.
// The price is that a change with no effect on |F| also empties the cache.
std::vector<unsigned char> Bytes(const void* data, size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  return std::vector<unsigned char>(p, p + size);
}

std::vector<unsigned char> AtomBytes(int set) {
  // A set without atoms yields an empty snapshot, which compares equal to another empty one.
  if (inat[set] == nullptr) return {};
  return Bytes(inat[set], sizeof(InputAtom) * static_cast<size_t>(AtomCountOf(set)));
}

// Keeps the cache only while what its values depend on is unchanged.
void CheckCache(int set) {
  FactorCache& c = caches[set];
  std::vector<unsigned char> record = Bytes(&Structures[set], sizeof(StructureRecord));
  std::vector<unsigned char> atoms = AtomBytes(set);
  if (c.valid && c.record == record && c.atoms == atoms &&
      c.defaultB == PatternSettings.DefaultTemperatureFactor) {
    return;
  }
  c.f2.clear();
  c.valid = true;
  c.record = std::move(record);
  c.atoms = std::move(atoms);
  c.defaultB = PatternSettings.DefaultTemperatureFactor;
}

// The record's operators and reciprocal cell, as the structure factors need them.
void PrepareRecord(int set) {
  // The symmetry and reciprocal-cell calls below take no set argument, so the set is selected
  // through the global first.
  ModelState.CurrentSet = set;
  StructureRecord& rec = Structures[set];
  // The operators are parsed once for a record; the count restarts at 0 so that the parse does not
  // append to an earlier, incomplete one.
  if (!rec.MatricesBuilt) {
    rec.BuiltMatrixCount = 0;
    ParseSymmetryOperators();
  }
  ReciprocalCell();
}

void ReleaseOldCellAtoms() {
  std::free(UnitCellAtoms);
  UnitCellAtoms = nullptr;
  ModelState.UnitCellAtomCount = 0;
  ModelState.UnitCellAtomCapacity = 0;
}

// Computes the |F|^2 of the wanted reflections that the cache lacks, over
// the unit cell of the set. False when the table cannot be read.
bool FillCache(int set, const std::vector<Indices>& wanted) {
  FactorCache& c = caches[set];
  std::vector<Indices> missing;
  // Filtering first means a repaint with unchanged data returns without reading the table or
  // generating atoms.
  for (const Indices& i : wanted) {
    if (c.f2.find(Key(i)) == c.f2.end()) missing.push_back(i);
  }
  if (missing.empty()) return true;

  if (!AllocScatteringFactors(kPrecessionScatteringRoom)) {
    kx::Message("Scattering factor memory allocation failed", "Message");
    return false;
  }
  // Both early returns come before the unit cell is generated and the radiation mode is switched,
  // so there is no more than the table to undo.
  if (ReadScatteringFactors() == 0) {
    ReleaseScatteringFactors();
    return false;
  }
  ModelStateRecord& m = ModelState;
  const int32_t listing = m.ListUnitCell;
  m.ListUnitCell = 0;
  AllocUnitCellAtoms();
  int32_t atomCount = AtomCountOf(set);
  GenerateUnitCellAtoms(set, &atomCount, &m.UnitCellAtomCount);
  m.ListUnitCell = listing;

  // A precession camera records X-rays, whatever the powder pattern used.
  const int32_t radiation = PowderSettings.PowderRadiationMode;
  // The powder mode is a shared setting that the structure factors may consult, so it is replaced
  // during the loop and restored right after it.
  PowderSettings.PowderRadiationMode = 0;
  // The spots come in rows of one step: each row's phases follow by
  // multiplication.
  std::vector<double> d, f2;
  // Splits the missing list into runs with a constant index step. (1,-2,0), (1,-1,0), (1,0,0) form
  // one run with step (0,1,0); a jump to the next row or a gap left by an absent reflection starts
  // a new run. Two neighbours always fit together, and a last single entry goes out with step 0
  // and count 1.
  for (size_t start = 0; start < missing.size();) {
    size_t end = start + 1;
    Indices step{0, 0, 0};
    if (end < missing.size()) {
      for (int a = 0; a < 3; ++a) step[a] = missing[end][a] - missing[start][a];
      while (end < missing.size()) {
        bool same = true;
        for (int a = 0; a < 3; ++a) same = same && missing[end][a] - missing[end - 1][a] == step[a];
        if (!same) break;
        ++end;
      }
    }
    const size_t count = end - start;
    d.resize(count);
    f2.resize(count);
    for (size_t j = 0; j < count; ++j) {
      const Indices& i = missing[start + j];
      const bool origin = i[0] == 0 && i[1] == 0 && i[2] == 0;
      d[j] = origin ? 1e20 : DSpacing(i[0], i[1], i[2]);
    }
    const Indices& first = missing[start];
    StructureFactorRow(first[0], first[1], first[2], step[0], step[1], step[2], static_cast<int32_t>(count),
                       d.data(), f2.data());
    for (size_t j = 0; j < count; ++j) c.f2[Key(missing[start + j])] = f2[j];
    start = end;
  }
  PowderSettings.PowderRadiationMode = radiation;
  ReleaseOldCellAtoms();
  ReleaseScatteringFactors();
  // The atoms keep their last scattering factors: the cache holds them so.
  c.atoms = AtomBytes(set);
  // Both snapshots are taken again after the calculation; with the older bytes the next CheckCache
  // could see a difference and throw the new values away.
  c.record = Bytes(&Structures[set], sizeof(StructureRecord));
  return true;
}

// A reflection that was never computed reads as 0, which the drawing treats as too weak to show.
double CachedF2(int set, const Indices& i) {
  const auto found = caches[set].f2.find(Key(i));
  return found == caches[set].f2.end() ? 0.0 : found->second;
}

// Puts the two running indices and the fixed level at their places in h k l. With axes 0 and 2 and
// level axis 1, p = 3, q = -1 and level 2 give (3, 2, -1). The three axes must differ, or one
// value overwrites another.
Indices AssembleIndices(int hAxis, int oAxis, int lAxis, int p, int q, int level) {
  Indices i{0, 0, 0};
  i[hAxis] = p;
  i[oAxis] = q;
  i[lAxis] = level;
  return i;
}

const char* AxisName(int axis) {
  static const char* const names[3] = {"a*", "b*", "c*"};
  return names[std::clamp(axis, 0, 2)];
}

struct Spot {
  Indices hkl;
  int px, py;
  double rho;     // lambda |x, y|
  bool absent;
};

}  // namespace

// CheckCache notices changes of the record, the atoms and the default B; values that depend on
// anything else stay until this is called.
void ClearPrecessionCache() {
  for (FactorCache& c : caches) c = FactorCache{};
}

// Intersects the line through two points with a circle of radius r about the origin. Returns 2
// with both points set, 1 for a tangent with just the b point set, or 0 with the outputs
// untouched, also when the two points coincide. For r = 5 and the line y = 3, delta is 64 and the
// points are (-4, 3) and (4, 3).
int IntersectLineCircle(double r, double x1, double y1, double x2, double y2, double* ax,
                        double* ay, double* bx, double* by) {
  double eps = ProgramState.MathConstants.PositionTolerance;
  if (!(eps > 0.0)) eps = 0.0005;
  const double dy = y2 - y1;
  const double dx = x1 - x2;
  if (std::abs(dy) <= eps && std::abs(dx) <= eps) return 0;
  // The line is held as dy * x + dx * y = f, with dx taken as x1 - x2. Solving for the coordinate
  // with the larger coefficient keeps |g| at 1 or less and avoids dividing by zero on vertical or
  // horizontal lines.
  const double f = x1 * dy + y1 * dx;
  const bool steep = std::abs(dy) > std::abs(dx);
  // Steep: x = g y + c; flat: y = g x + c.
  const double g = steep ? -dx / dy : -dy / dx;
  const double c = steep ? f / dy : f / dx;
  const double a2 = g * g + 1.0;
  // Discriminant of (g^2 + 1) t^2 + 2 g c t + c^2 - r^2 = 0, where t is y for a steep line and x
  // for a flat one.
  const double delta = (2 * g * c) * (2 * g * c) - 4 * a2 * (c * c - r * r);
  auto place = [&](double t, double* px, double* py) {
    if (steep) {
      *py = t;
      *px = g * t + c;
    } else {
      *px = t;
      *py = g * t + c;
    }
  };
  if (delta > eps) {
    const double root = std::sqrt(delta);
    place((-2 * g * c - root) / (2 * a2), ax, ay);
    place((root - 2 * g * c) / (2 * a2), bx, by);
    return 2;
  }
  // A discriminant within eps of zero counts as a tangent, so rounding does not flip a touching
  // line between two points and none.
  if (delta < -eps) return 0;
  place(-g * c / a2, bx, by);
  return 1;
}

int DrawPrecessionPattern(DrawingPort* port, PostScriptEmitter* emitter, int width, int height,
                          int postscript, double dpi, int top) {
  GraphicsOutputSettings& out = OutputSettings;
  const PrecessionSettingsRecord& pr = PrecessionSettings;
  const int set = ModelState.CurrentSet == 1 ? 1 : 0;
  const bool anyOutput = out.OutputPath != 0;
  // Saved before anything is overwritten, because an output pass has its own size and must not
  // disturb the geometry the pointer readout uses for the window.
  const PrecessionGeometryRecord savedGeometry = PrecessionGeometry[set];

  const bool P = pattern::PostScriptMode(postscript, emitter);
  if (!P && port == nullptr) return 1;
  if (!(dpi > 0.0) || !std::isfinite(dpi)) dpi = 72.0;
  const bool rotated = P && out.EpsPortrait == 0;
  // A turned page is laid out with width and height exchanged; the target does the rotation, so
  // the code below can work in upright coordinates.
  const int W = rotated ? height : width;
  const int H = rotated ? width : height;
  Target t{P ? nullptr : port, P ? emitter : nullptr, rotated, H};
  const bool bw = P && out.EpsBlackAndWhite != 0;

  StructureRecord& rec = Structures[set];
  PrepareRecord(set);
  CheckCache(set);

  // Font size and layout.
  FontRecord& font = PatternSettings.DiffractionFont;
  // Font sizes from -2 to 2 or beyond 200 either way are replaced by 10, and this changes the
  // stored setting too.
  if (font.Size > 200 || font.Size < -200 || (font.Size > -3 && font.Size < 3)) font.Size = 10;
  const double s = std::abs(static_cast<double>(font.Size));
  const int L = std::abs(static_cast<int>(s * dpi / 72.0));
  const int m = static_cast<int>(0.1 * dpi + 0.4999);
  // Reserves three text lines, half a line and the margin above the plot. At 72 dpi with size 10,
  // L is 10, m is 7 and T0 is 42; a 400 x 500 area then has its centre at (200, 267).
  const int T0 = 3 * L + L / 2 + m;
  const int xR = W - m;
  const int yB = H - m;
  const int cx = (xR - m) / 2 + m;
  const int cy = (yB - T0) / 2 + T0;

  // The plane: reciprocal lengths of the three axes, and kappa between the
  // two plotted ones, in locals (the record keeps its cosines).
  const double* rc = rec.ReciprocalCell;
  const int hAxis = std::clamp(pr.PrecessionHorizontalAxis, 0, 2);
  const int oAxis = std::clamp(pr.PrecessionOtherAxis, 0, 2);
  const int lAxis = LevelAxisOf(hAxis, oAxis);
  const double ah = rc[hAxis];
  const double ao = rc[oAxis];
  const double al = rc[lAxis];
  // The angle between the two plotted axes is the reciprocal angle that belongs to the third one,
  // hence index 3 + lAxis. The clamp keeps a cosine slightly beyond 1 from turning acos into a
  // NaN.
  const double kappa = std::acos(std::clamp(rc[3 + lAxis], -1.0, 1.0));
  const double lambda = pr.PrecessionWavelength;
  const double mu = pr.PrecessionAngle * DegToRad();
  const int level = pr.PrecessionLevel;

  // The camera's geometry; settings that give no photograph leave the texts.
  const double zeta = lambda * al * level;
  const double sinMu = std::sin(mu);
  const double cosMu = std::sqrt(std::max(0.0, 1.0 - sinMu * sinMu));
  const double tt = cosMu - zeta;
  const double u = std::sqrt(std::max(0.0, 1.0 - tt * tt));
  // Each condition protects a later step: equal axes span no plane, a zero length or wavelength
  // would be divided by, and a level beyond the sphere is never recorded. When one fails, the
  // texts are still drawn.
  bool drawable = hAxis != oAxis && lambda > 0.0 && std::isfinite(lambda) && ah > 0.0 && ao > 0.0 &&
                  std::isfinite(ah) && std::isfinite(ao) && std::isfinite(al) && mu > 0.0 &&
                  mu < kPi / 2 && std::sin(kappa) > 1e-9 && std::isfinite(zeta) &&
                  std::abs(zeta) < 2.0 * cosMu && tt >= -1.0 && tt <= 1.0;
  double R = 0.0, rhoIn = 0.0;
  // R is the outer radius in reciprocal units, while rhoIn, the inner limit of an upper level, is
  // still multiplied by lambda. On level 0 with mu = 30 degrees and lambda = 0.71073, R is 2 * 0.5
  // / 0.71073 = 1.407.
  if (zeta != 0.0) {
    R = (u + tt * std::tan(mu)) / lambda;
    rhoIn = u - sinMu;
  } else {
    R = 2.0 * u / lambda;
  }
  drawable = drawable && R > 0.0 && std::isfinite(R);
  double S = 0.0;
  if (drawable) {
    if (pr.PrecessionFitInWindow) {
      // S is device units per reciprocal unit. Fitting makes the circle touch the nearer pair of
      // edges: 386 units of width and R = 1.407 give 137.2.
      S = std::min(yB - T0, xR - m) * 0.5 / R;
    } else {
      // Fixed scale follows the film: a reciprocal length times lambda times the crystal-to-film
      // distance is millimetres on film, and 0.03937 turns those into inches.
      S = pr.PrecessionFixedFactor * pr.PrecessionFilmDistance * dpi * 0.03937 * lambda;
    }
    drawable = S > 0.0 && std::isfinite(S);
  }
  // Index limits with two steps of margin, cut at kMaxIndex so that a huge cell cannot stall the
  // loops. R = 1.407 and a reciprocal length of 0.1 give 16. Without a drawable pattern they are
  // 0.
  const int Nh = drawable ? std::min(Rnd(R / ah) + 2, kMaxIndex) : 0;
  const int No = drawable ? std::min(Rnd(R / ao) + 2, kMaxIndex) : 0;
  const double minStar = std::min({rc[0], rc[1], rc[2]});
  const int M = drawable ? Rnd(minStar * S * 0.2) : 0;
  const double ehx = ah;
  const double eox = std::cos(kappa) * ao;
  const double eoy = std::sin(kappa) * ao;
  // The values are positional and must keep the order of the record's members. An undrawable
  // pattern stores scale 0, which the pointer readout takes as nothing to read.
  PrecessionGeometry[set] = drawable ? PrecessionGeometryRecord{S, ehx, eox, eoy, 2.0 * sinMu,
                                                                 sinMu * sinMu - u * u, sinMu, R * R, cx, cy}
                                     : PrecessionGeometryRecord{0, 0, 0, 0, 0, 0, 0, 0, cx, cy};
  const bool lp = pr.PrecessionLorentzPolarization != 0;

  // The spots inside the circle and the window, and their |F| (computed
  // only when the cache lacks them).
  std::vector<Spot> spots;
  bool extinctionsBuilt = false;
  double K = 0.0;
  if (drawable) {
    extinctionsBuilt = pr.PrecessionShowExtinctions && BuildCurrentSpaceGroup() == 1;
    // F(000) is always requested, since the spot sizes are scaled by it, although the origin
    // itself is not drawn as a spot.
    std::vector<Indices> wanted{{0, 0, 0}};
    for (int p = -Nh; p <= Nh; ++p) {
      for (int q = -No; q <= No; ++q) {
        const Indices hkl = AssembleIndices(hAxis, oAxis, lAxis, p, q, level);
        if (hkl[0] == 0 && hkl[1] == 0 && hkl[2] == 0) continue;
        const double x = p * ehx + q * eox;
        const double y = q * eoy;
        if (x * x + y * y > R * R) continue;
        const int px = cx + Rnd(S * x);
        // Device y runs downwards, so the vertical component is subtracted.
        const int py = cy - Rnd(S * y);
        if (px > xR || px < m || py > yB || py < T0) continue;
        const double rho = lambda * std::sqrt(x * x + y * y);
        // With the Lorentz correction on, points of an upper level inside the inner limit are left
        // out, which matches the disc blanked later.
        if (lp && level != 0 && rhoIn > rho) continue;
        const bool absent = extinctionsBuilt && IsAbsentReflection(hkl[0], hkl[1], hkl[2]) != 0;
        spots.push_back({hkl, px, py, rho, absent});
        // Absent reflections are drawn as empty markers, so no structure factor is spent on them.
        if (!absent) wanted.push_back(hkl);
      }
    }
    // This fails before any painting has begun. The space group must be freed here as well as at
    // the normal end, and an output gets the window's geometry back.
    if (!FillCache(set, wanted)) {
      if (extinctionsBuilt) FreeCurrentSpaceGroup();
      if (anyOutput) PrecessionGeometry[set] = savedGeometry;
      return 0;
    }
    const double f000 = std::sqrt(CachedF2(set, {0, 0, 0}));
    // Scales |F| to a spot radius: with intensity factor 1, a reflection as strong as F(000) gets
    // half the shortest reciprocal length. With S = 137, a shortest length of 0.05 and half of
    // F(000), the radius is 0.5 * 137 * 0.05 * 0.5 = 1.7 before rounding and corrections.
    K = f000 > 0.0 ? 0.5 * pr.PrecessionIntensityFactor * S / f000 * minStar : 0.0;
  }

  // Pen, font and colours.
  int colour1[3] = {65535, 0, 0};
  if (out.MonochromeDrawing == 1) colour1[0] = 0;
  const double lineWidth = PowderSettings.PowderLineWidth;
  if (!P) {
    // The upper bound is applied before the cast so that an extreme line width stays within int;
    // the lower one keeps the pen visible.
    port->SetPenSize(std::max(1, static_cast<int>(std::min(dpi * lineWidth + 0.5, 1000.0))));
    port->SetFont(FieldText(font.FaceName), Rnd(s * dpi / 72.0));
    port->SetColour(0, 0, 0);
  } else {
    emitter->ComposeLine("/%s findfont %f scalefont setfont", FieldText(out.PostScriptFontName).c_str(),
                         s * dpi / 72.0 * out.PostScriptFontScale);
    emitter->EmitPostScriptLine();
  }
  auto psColour1 = [&] {
    if (bw) {
      emitter->EmitSetGray(0.0);
    } else {
      emitter->PostScriptColour[0] = 1.0;
      emitter->PostScriptColour[1] = emitter->PostScriptColour[2] = 0.0;
      emitter->EmitSetRgbColor();
    }
  };
  auto psBlack = [&] {
    if (bw) {
      emitter->EmitSetGray(0.0);
    } else {
      emitter->PostScriptColour[0] = emitter->PostScriptColour[1] = emitter->PostScriptColour[2] = 0.0;
      emitter->EmitSetRgbColor();
    }
  };
  auto screen = [&](double x, double y, int* px, int* py) {
    *px = cx + Rnd(S * x);
    *py = cy - Rnd(S * y);
  };

  if (drawable) {
    // The grid, each row cut to its chord of the circle.
    if (pr.PrecessionShowGrid) {
      if (!P) {
        port->SetColour(colour1[0], colour1[1], colour1[2]);
      } else {
        emitter->EmitSetLineWidth(std::max(1.0, dpi * lineWidth));
        if (bw) {
          emitter->EmitSetGray(0.0);
          emitter->EmitPostScriptLine("[6] 0 setdash");
        } else {
          psColour1();
        }
        emitter->EmitNewPath();
      }
      // The end points just define the direction of a grid line. The part drawn is the chord
      // inside the circle, and lines that miss or merely touch it are dropped.
      auto chord = [&](double x1, double y1, double x2, double y2) {
        double ax = 0, ay = 0, bx = 0, by = 0;
        if (IntersectLineCircle(R, x1, y1, x2, y2, &ax, &ay, &bx, &by) != 2) return;
        int pax, pay, pbx, pby;
        screen(ax, ay, &pax, &pay);
        screen(bx, by, &pbx, &pby);
        t.Segment(pax, pay, pbx, pby);
      };
      for (int p = -Nh; p <= Nh; ++p) chord(p * ehx + No * eox, No * eoy, p * ehx - No * eox, -No * eoy);
      for (int q = -No; q <= No; ++q) chord(Nh * ehx + q * eox, q * eoy, -Nh * ehx + q * eox, q * eoy);
    }

    // The blind disc of an upper level, and the origin marker.
    const int e = zeta != 0.0 ? Rnd(rhoIn * S / lambda) : 0;
    if (bw) emitter->EmitPostScriptLine("[] 0 d");
    // Blanks the grid inside the inner limit, so it has to run after the grid and before the
    // origin marker and spots.
    if (zeta != 0.0 && lp) {
      if (!P) {
        port->EraseOval({cx - e, cy - e, cx + e, cy + e});
      } else {
        emitter->EmitNewPath();
        t.Arc(cx, cy, e);
        emitter->EmitSetGray(1.0);
        emitter->EmitFill();
      }
    }
    if (!P) {
      port->SetColour(colour1[0], colour1[1], colour1[2]);
      port->FrameOval({cx - M, cy - M, cx + M, cy + M});
      port->SetColour(0, 0, 0);
    } else {
      emitter->EmitNewPath();
      psColour1();
      t.Arc(cx, cy, M);
      emitter->EmitStroke();
      psBlack();
      emitter->EmitNewPath();
    }

    // The spots.
    const double sin2MinusU2 = sinMu * sinMu - u * u;
    for (const Spot& spot : spots) {
      const int px = spot.px, py = spot.py;
      if (spot.absent) {
        if (!P) {
          port->SetColour(colour1[0], colour1[1], colour1[2]);
          port->EraseOval({px - M, py - M, px + M, py + M});
          port->FrameOval({px - M, py - M, px + M, py + M});
          port->SetColour(0, 0, 0);
        } else {
          psColour1();
          t.Arc(px, py, M);
          emitter->EmitStroke();
          // The spots that follow are filled in the current colour, so black must be restored
          // after each marker.
          psBlack();
          emitter->EmitNewPath();
        }
        continue;
      }
      const Indices& i = spot.hkl;
      const double d = DSpacing(i[0], i[1], i[2]);
      double r = std::sqrt(CachedF2(set, i)) * K;
      bool open = false;
      if (lp) {
        const double rho = spot.rho;
        // Law of cosines in the triangle with sides rho, sin(mu) and u. The clamp absorbs rounding
        // at the edges, where the square root below would otherwise get a negative argument.
        const double cosPhi = std::clamp((rho * rho + sin2MinusU2) / (rho * 2.0 * sinMu), -1.0, 1.0);
        const double D = rho * sinMu * std::sqrt(1.0 - cosPhi * cosPhi);
        double factor = 2.0;
        // D near 0 would make the correction run away, so above a factor of 10 the spot is drawn
        // open with a fixed factor of 2. On level 0 with mu = 30 degrees and rho = 0.6, cosPhi is
        // 0.6, D is 0.24 and the factor 0.83, a filled spot.
        if (D < 0.001 || 0.2 / D > 10.0) {
          open = true;
        } else {
          factor = 0.2 / D;
        }
        // x is sin(theta), so 1 - 2 x^2 is cos(2 theta) and the result is (1 + cos^2) / 2. For x =
        // 0.5 that is 0.625.
        const double x = lambda / (2.0 * d);
        const double polarisation = ((1.0 - 2.0 * x * x) * (1.0 - 2.0 * x * x) + 1.0) * 0.5;
        r *= factor * polarisation;
      }
      const int n = Rnd(r);
      // A radius that rounds below 1 is not drawn, so weak reflections disappear instead of
      // showing as dots.
      if (n < 1) continue;
      if (!P) {
        const PortRect oval{px - n, py - n, px + n + 1, py + n + 1};
        if (open) {
          port->EraseOval(oval);
          port->FrameOval(oval);
        } else {
          port->PaintOval(oval);
        }
      } else {
        t.Arc(px, py, n);
        if (open) {
          emitter->EmitStroke();
        } else {
          emitter->EmitFill();
        }
        emitter->EmitNewPath();
      }
    }
    if (extinctionsBuilt) FreeCurrentSpaceGroup();
  }

  // The texts.
  const double r = DegToRad();
  const std::string texts[3] = {
      FieldText(ModelState.Title),
      Format("Hor. axis: %s  Other axis: %s  Level: %d  Lambda: %8.5f  Mu angle: %5.1f  Xtl-film(mm): %5.1f",
             AxisName(hAxis), AxisName(oAxis), level, lambda, pr.PrecessionAngle, pr.PrecessionFilmDistance),
      Format("Space group: %s  Direct cell: %9.4f %9.4f %9.4f %7.2f %7.2f %7.2f",
             FieldText(rec.HMSymbol).c_str(), rec.Cell[0], rec.Cell[1], rec.Cell[2], rec.Cell[3] / r,
             rec.Cell[4] / r, rec.Cell[5] / r)};
  if (!P) port->SetColour(0, 0, 0);
  // The first line starts at a different height in PostScript than on a port; after that both
  // advance by L.
  int y = P ? top + L / 2 + static_cast<int>(0.1 * dpi) : top + L / 2 + L;
  for (const std::string& text : texts) {
    t.TextLine(m, y, text);
    y += L;
  }

  if (anyOutput) PrecessionGeometry[set] = savedGeometry;
  return 1;
}

// Returns the text for the reflection under the pointer, or an empty string when there is none. An
// empty result still leaves ok true; it turns false when the structure factor could not be
// computed.
std::string PrecessionReflectionText(int set, int x, int y, bool* ok) {
  if (ok) *ok = true;
  set = set == 1 ? 1 : 0;
  const PrecessionGeometryRecord g = PrecessionGeometry[set];
  // Scale 0 marks a set without a usable drawing. The test also protects the divisions below.
  if (!(g.Scale > 0.0) || !(g.HorizontalStep > 0.0) || g.OtherUp == 0.0) return std::string();
  ModelState.CurrentSet = set;
  const double u = (x - g.CentreX) / g.Scale;
  const double v = -(y - g.CentreY) / g.Scale;
  if (u * u + v * v > g.RadiusSquared) return std::string();
  // Undoes the projection in reverse order: the vertical offset depends on q alone, and with q
  // known the rest of the horizontal offset gives p.
  const double q = v / g.OtherUp;
  const double p = (u - q * g.OtherAcross) / g.HorizontalStep;
  const int P = Rnd(p);
  const int Q = Rnd(q);
  // The pointer must lie within 0.2 of a lattice step. With scale 137, step 0.1 and perpendicular
  // axes, 42 units right of the centre is p = 3.07 and accepted as 3, while 48 units is 3.50 and
  // gives nothing.
  if (std::abs(p - P) > 0.2 || std::abs(q - Q) > 0.2) return std::string();
  const PrecessionSettingsRecord& pr = PrecessionSettings;
  const int hAxis = std::clamp(pr.PrecessionHorizontalAxis, 0, 2);
  const int oAxis = std::clamp(pr.PrecessionOtherAxis, 0, 2);
  const Indices hkl = AssembleIndices(hAxis, oAxis, LevelAxisOf(hAxis, oAxis), P, Q, pr.PrecessionLevel);
  // The origin of level 0 is no reflection.
  if (hkl[0] == 0 && hkl[1] == 0 && hkl[2] == 0) return std::string();

  PrepareRecord(set);
  CheckCache(set);
  const double d = DSpacing(hkl[0], hkl[1], hkl[2]);
  // Fetches the one reflection through the cache, so pointing at a spot already drawn costs no new
  // calculation. A spot shown as absent is computed here on first use.
  if (!FillCache(set, {hkl})) {
    if (ok) *ok = false;
    return std::string();
  }
  const double f = std::sqrt(CachedF2(set, hkl));
  double lp = 1.0;
  if (pr.PrecessionLorentzPolarization) {
    const double lambda = pr.PrecessionWavelength;
    const double across = P * g.HorizontalStep + Q * g.OtherAcross;
    const double up = Q * g.OtherUp;
    const double rho = lambda * std::sqrt(across * across + up * up);
    // Same correction as in the drawing, built from the stored geometry. Here D is held at 0.001
    // or more, so the first factor reaches 200 at most instead of changing to the drawing's fixed
    // 2.
    const double cosPhi = std::clamp((rho * rho + g.SinMu2MinusU2) / (rho * g.TwoSinMu), -1.0, 1.0);
    const double D = rho * g.SinMu * std::sqrt(1.0 - cosPhi * cosPhi);
    const double x2 = lambda / (2.0 * d);
    lp = 0.2 / std::max(0.001, D) * ((1.0 - 2.0 * x2 * x2) * (1.0 - 2.0 * x2 * x2) + 1.0) * 0.5;
  }
  return Format("Indices: %d  %d  %d \nd-spacing:  %f \n|F|:  %f \nInt:  %f \nLp:  %f", hkl[0], hkl[1],
                hkl[2], d, f, lp * f, lp);
}
