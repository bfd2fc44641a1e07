/*
 * Converts an atom's temperature factor from one form to another by way of B: the source becomes
 * one isotropic B or six B-form terms, which are then scaled to the target. The overload that
 * takes an atom works only on its arguments; the one that takes an index reads the current set and
 * leaves its result in ModelState. The last three functions derive the writers' block choices from
 * the content code and the convert mode.
 */
#include "model/temperature_factors.h"

#include <cmath>

#include "model/structure.h"
#include "model/record_arrays.h"

namespace {

constexpr double kEightPiSquared = 78.956835;
// Reciprocal of the rounded constant above, not of the exact 8 pi^2, so that U to B and back
// cancels.
constexpr double kInverseEightPiSquared = 0.012665147988771334;

bool IsIsotropic(int32_t type) { return type == kIsoB || type == kIsoMu || type == kIsoU; }

// Factors that bring an anisotropic form to the B form: divide by the
// reciprocal products first when `reciprocal`, then multiply all six terms by
// f and the cross terms also by g.
struct AnisoForm {
  bool reciprocal;
  double f;
  double g;
};

AnisoForm FormOf(int32_t type) {
  const double ln2 = std::log(2.0);
  switch (type) {
    case kAnisoBeta: return {true, 4.0, 1.0};
    case kAnisoBetaHalf: return {true, 4.0, 0.5};
    case kAnisoBase2: return {true, 4.0 * ln2, 1.0};
    case kAnisoBase2Half: return {true, 4.0 * ln2, 0.5};
    case kAnisoB: return {false, 1.0, 1.0};
    case kAnisoBHalf: return {false, 1.0, 0.5};
    case kAnisoU: return {false, kEightPiSquared, 1.0};
    default: return {false, kEightPiSquared, 0.5};  // kAnisoUHalf
  }
}

// The inverse factors that bring the B form to an anisotropic target.
void InverseFactors(int32_t type, double& f, double& g) {
  switch (type) {
    case kAnisoBeta:
    case kAnisoBetaHalf: f = 0.25; break;
    case kAnisoBase2:
    case kAnisoBase2Half: f = 1.0 / (4.0 * std::log(2.0)); break;
    case kAnisoB:
    case kAnisoBHalf: f = 1.0; break;
    default: f = kInverseEightPiSquared; break;
  }
  // Undoes FormOf's 0.5: the halved anisotropic forms are the odd types 1, 3, 5 and 9, so this
  // depends on the enum's numbering.
  g = type % 2 == 1 ? 2.0 : 1.0;
}

// Only mode 0 looks at `target`: there -2 makes even an isotropic atom anisotropic, while -1 keeps
// types 0, 6, 8 and 10 and moves the others to the preferred form of their kind.
int32_t ChooseTarget(const ExportOptionsRecord& options, int32_t target, int32_t d) {
  const int32_t aniso = options.AnisoPreference == 0 ? kAnisoU : kAnisoBeta;
  const int32_t iso = options.IsoPreference == 0 ? kIsoU : kIsoB;
  switch (options.ConvertMode) {
    case 0:
      if (target == -2) return aniso;
      if (d == kAnisoBeta || d == kIsoB || d == kAnisoU || d == kIsoU) return d;
      if (d == kIsoMu) return iso;
      return aniso;
    case 1: return IsIsotropic(d) ? iso : aniso;
    case 2: return iso;
    default: return aniso;
  }
}

// The isotropic value of the type from B; an rms amplitude of a negative B
// has no real value and is given as 0.
double IsoFromB(int32_t type, double b) {
  if (type == kIsoB) return b;
  if (type == kIsoU) return b / kEightPiSquared;
  const double msd = b / kEightPiSquared;
  return msd > 0.0 ? std::sqrt(msd) : 0.0;
}

}  // namespace

ConvertedTempFactor ConvertTempFactor(const InputAtom& atom, int32_t target,
                                      const ExportOptionsRecord& options,
                                      const double (&reciprocalCell)[12]) {
  ConvertedTempFactor out;
  const int32_t d = atom.OrtepType;
  if (d < 0 || d > kIsoU) return out;
  if (target < -2 || target > kIsoU) return out;

  if (target < 0) target = ChooseTarget(options, target, d);
  out.type = target;
  // A plain copy needs no cell; going through B would turn a beta term into 0 wherever its
  // reciprocal product is 0.
  if (target == d) {
    if (IsIsotropic(d)) {
      out.iso = atom.IsoValue;
    } else {
      for (int t = 0; t < 6; ++t) out.aniso[t] = atom.Aniso[t];
    }
    return out;
  }

  const double* rc = reciprocalCell;
  const double* products = rc + 6;         // a*^2, b*^2, c*^2, a*b*, a*c*, b*c*
  const double cosines[3] = {rc[5], rc[4], rc[3]};  // for the terms 12, 13, 23

  // The source in the B form: either B or the six terms W.
  double b = 0.0;
  double w[6];
  if (IsIsotropic(d)) {
    if (d == kIsoB) b = atom.IsoValue;
    else if (d == kIsoU) b = kEightPiSquared * atom.IsoValue;
    else b = kEightPiSquared * atom.IsoValue * atom.IsoValue;
  } else {
    const AnisoForm form = FormOf(d);
    for (int t = 0; t < 6; ++t) {
      double x = atom.Aniso[t];
      // With a product of 0.01, a beta term of 0.0125 gives 1.25, and the factor 4 makes it B = 5.
      // A zero product gives 0 instead of a division by zero.
      if (form.reciprocal) x = products[t] != 0.0 ? x / products[t] : 0.0;
      x *= form.f;
      if (t >= 3) x *= form.g;
      w[t] = x;
    }
  }

  if (IsIsotropic(target)) {
    if (!IsIsotropic(d)) {
      // Each diagonal term is one estimate of B, and so is a cross term divided by its cosine;
      // near-zero cosines are left out because the quotient would blow up. Terms 2, 3, 4 in an
      // orthogonal cell average to 3.
      double sum = w[0] + w[1] + w[2];
      int n = 3;
      for (int t = 3; t < 6; ++t)
        if (std::fabs(cosines[t - 3]) > 0.01) {
          sum += w[t] / cosines[t - 3];
          ++n;
        }
      b = sum / n;
    }
    out.iso = IsoFromB(target, b);
    return out;
  }

  if (IsIsotropic(d)) {
    // An isotropic B has cross terms of B times the cosine, the relation the averaging above
    // inverts, so converting back returns the same B.
    w[0] = w[1] = w[2] = b;
    for (int t = 3; t < 6; ++t) w[t] = b * cosines[t - 3];
  }
  double f = 1.0, g = 1.0;
  InverseFactors(target, f, g);
  // Relies on types 0 to 3 being the forms that carry reciprocal products.
  const bool reciprocal = target <= kAnisoBase2Half;
  for (int t = 0; t < 6; ++t) {
    double x = w[t];
    if (reciprocal) x *= products[t];
    x *= f;
    if (t >= 3) x *= g;
    out.aniso[t] = x;
  }
  return out;
}

int32_t ConvertTempFactor(int32_t target, int32_t index) {
  // Cleared before the checks, so a failed call leaves 0 here, whereas ConvertedAniso keeps its
  // earlier terms.
  ModelState.ConvertedIso = 0.0;
  const int32_t set = CurrentSetIndex();
  const int32_t count = set == 1 ? ModelState.TransformedAtomCount : ModelState.InputAtomCount;
  if (!inat[set] || index < 0 || index >= count) return -1;
  const ConvertedTempFactor c = ConvertTempFactor(inat[set][index], target,
                                                  ModelState.ExportOptions,
                                                  Structures[set].ReciprocalCell);
  if (c.type < 0) return -1;
  if (IsIsotropic(c.type)) {
    ModelState.ConvertedIso = c.iso;
  } else {
    for (int t = 0; t < 6; ++t) ModelState.ConvertedAniso[t] = c.aniso[t];
  }
  return c.type;
}

// Content codes 2, 3, 5 and above give the block unless mode 2 turns everything isotropic; the
// other codes give it only when mode 3 turns everything anisotropic.
int32_t AnisoOutputWanted() {
  const int32_t c = ModelState.TempFactorContent;
  const int32_t m = ModelState.ExportOptions.ConvertMode;
  if (c < 2 || c == 4) return m == 3 ? 1 : 0;
  return m != 2 ? 1 : 0;
}

// Mirrors the rule above with modes 2 and 3 exchanged; codes 3 and 6 therefore give both blocks in
// modes 0 and 1.
int32_t IsoOutputWanted() {
  const int32_t c = ModelState.TempFactorContent;
  const int32_t m = ModelState.ExportOptions.ConvertMode;
  if (c <= 0 || c == 2 || c == 5) return m == 2 ? 1 : 0;
  return m != 3 ? 1 : 0;
}

int32_t AnisoOutputKind() {
  const int32_t c = ModelState.TempFactorContent;
  const int32_t m = ModelState.ExportOptions.ConvertMode;
  // Shifts the preference past 0, which means no block: preference 0 becomes kind 1 (U).
  const int32_t preferred = ModelState.ExportOptions.AnisoPreference + 1;
  if (c == 2 || c == 3 || c == 5 || c == 6) {
    if (m == 0) return ModelState.InputAnisoKind;
    if (m == 1 || m == 3) return preferred;
    return 0;
  }
  return m == 3 ? preferred : 0;
}
