/*
 * Builds Cartesian atoms from a Z-matrix and manages the store the editor works on.
 * InitialiseZmatrixStore sizes the arrays once, GrowZmatrixArrays enlarges them, and
 * ZmatrixToCartesian passes the store's elements to ConvertZmatrix and copies the result into its
 * atoms. ConvertZmatrix places atoms in order, each from earlier positions, and orients the first
 * three as soon as the third exists. Later atoms then build on oriented positions and need no turn
 * of their own.
 */
#include "transform/zmatrix.h"

#include <cmath>
#include <cstdio>
#include <algorithm>
#include <array>
#include <new>

#include "app/base/global_resets.h"
#include "app/base/matrix.h"
#include "app/base/program_state.h"

ZmatrixStoreRecord ZmatrixStore;

namespace {

// A fresh record has FirstOpening set again, so the next InitialiseZmatrixStore allocates the
// arrays anew.
void ResetZmatrixStore() { ZmatrixStore = ZmatrixStoreRecord{}; }
const kx::GlobalReset reset(ResetZmatrixStore);

// Below this a length counts as zero: the geometry has no direction there.
constexpr double kDegenerate = 1e-9;
// Below this sine two directions count as parallel (the program's own value
// of pi leaves 5e-8 where a straight angle should give 0).
constexpr double kParallel = 1e-6;

double Dot(const double a[3], const double b[3]) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

void Cross(const double a[3], const double b[3], double out[3]) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

double Length(const double a[3]) { return std::sqrt(Dot(a, a)); }

// p = p m: the row vector turned by the matrix that RotateAboutAxis builds.
void TurnRow(double p[3], const double m[3][3]) {
  // The copy is needed because p is overwritten while its old components are still in use.
  const double q[3] = {p[0], p[1], p[2]};
  for (int j = 0; j < 3; ++j) p[j] = q[0] * m[0][j] + q[1] * m[1][j] + q[2] * m[2][j];
}

// The reference is 1-based and the index 0-based, so "up to index" means strictly earlier: the
// fourth atom, index 3, may refer to 1, 2 or 3.
bool ReferenceBefore(int32_t reference, int index) { return reference >= 1 && reference <= index; }

}  // namespace

ZmatrixOrientation DefaultZmatrixOrientation() {
  // These vectors match the frame in which ConvertZmatrix builds the first three atoms, so the
  // default causes neither a turn nor a shift.
  return ZmatrixOrientation{{0.0, 0.0, 0.0}, {1.0, 0.0, 0.0}, {0.0, 0.0, -1.0}};
}

void InitialiseZmatrixStore() {
  ZmatrixStoreRecord& z = ZmatrixStore;
  if (!z.FirstOpening) return;
  z.Capacity = z.GrowthStep;
  z.Elements.assign(z.Capacity, ZmatrixElement{});
  z.Atoms.assign(z.Capacity, ZmatrixAtom{});
  z.Count = 0;
  z.Orientation = DefaultZmatrixOrientation();
  z.FirstOpening = false;
}

bool GrowZmatrixArrays() {
  ZmatrixStoreRecord& z = ZmatrixStore;
  try {
    const std::size_t wanted = static_cast<std::size_t>(z.Capacity) + z.GrowthStep;
    // Both arrays are enlarged as copies and swapped in together. If either allocation fails, the
    // store keeps its two arrays and its capacity in step.
    std::vector<ZmatrixAtom> atoms(z.Atoms);
    atoms.resize(wanted, ZmatrixAtom{});
    std::vector<ZmatrixElement> elements(z.Elements);
    elements.resize(wanted, ZmatrixElement{});
    z.Atoms.swap(atoms);
    z.Elements.swap(elements);
    z.Capacity = static_cast<int32_t>(wanted);
    return true;
  } catch (const std::bad_alloc&) {
    kx::Message("Increased allocation of memory for Z-matrix FAILED", "Error");
    return false;
  }
}

void UnitCrossProduct(const double a[3], const double b[3], double out[3]) {
  Cross(a, b, out);
  const double length = Length(out);
  for (int k = 0; k < 3; ++k) out[k] = (length > 0.0) ? out[k] / length : 0.0;
}

ZmatrixCheck ConvertZmatrix(const ZmatrixElement* elements, int count,
                            const ZmatrixOrientation& orientation,
                            std::vector<ZmatrixAtom>& atoms) {
  const double toRadians = 3.1415927 / 180.0;
  const double tolerance = 0.0005;
  std::vector<ZmatrixAtom> out(count > 0 ? count : 0);
  std::vector<std::array<double, 3>> p(out.size());
  for (int i = 0; i < count; ++i) {
    const ZmatrixElement& el = elements[i];
    // The references of the first two elements are not looked at; the third needs a bond and an
    // angle atom, and from the fourth on a dihedral atom as well.
    if (i >= 2 && (!ReferenceBefore(el.BondAtom, i) || !ReferenceBefore(el.AngleAtom, i) ||
                   (i >= 3 && !ReferenceBefore(el.DihedralAtom, i))))
      return {ZmatrixFault::BadReference, i + 1};
    double* pos = p[i].data();
    if (i == 0) {
      pos[0] = pos[1] = pos[2] = 0.0;
    } else if (i == 1) {
      pos[0] = el.Distance;
      pos[1] = pos[2] = 0.0;
    } else {
      const double* B = p[el.BondAtom - 1].data();
      const double* A = p[el.AngleAtom - 1].data();
      // u points from the bond atom B to the angle atom A. If the two coincide there is no
      // direction to measure the angle from; the negated test below refuses NaN too.
      double u[3] = {A[0] - B[0], A[1] - B[1], A[2] - B[2]};
      const double lengthU = Length(u);
      if (!(lengthU > kDegenerate)) return {ZmatrixFault::NoPosition, i + 1};
      for (double& c : u) c /= lengthU;
      double v[3];
      if (i == 2) {
        // The third atom has no dihedral partner, so the point (100, 100, 0) takes that role. With
        // B at the origin, A on +x, distance 1, angle 90 and dihedral 0, the atom lands at (0, 1,
        // 0).
        v[0] = A[0] - 100.0;
        v[1] = A[1] - 100.0;
        v[2] = A[2];
      } else {
        const double* C = p[el.DihedralAtom - 1].data();
        for (int k = 0; k < 3; ++k) v[k] = A[k] - C[k];
      }
      double uv[3];
      Cross(u, v, uv);
      // The limit scales with the length of v, so it tests the sine of the angle alone. It also
      // refuses a dihedral atom that coincides with the angle atom, where v is zero.
      if (!(Length(uv) > kParallel * Length(v))) return {ZmatrixFault::NoPosition, i + 1};
      double e[3], h[3];
      UnitCrossProduct(u, v, e);
      UnitCrossProduct(u, e, h);
      const double phi = el.Dihedral * toRadians, theta = el.Angle * toRadians;
      for (int k = 0; k < 3; ++k) {
        // e is normal to the plane of B, A and the dihedral atom, and h lies in that plane,
        // perpendicular to u. A dihedral of 0 puts the new atom on the dihedral atom's side, 180
        // on the opposite side.
        const double w = std::sin(phi) * e[k] + std::cos(phi) * h[k];
        pos[k] = B[k] + el.Distance * (std::cos(theta) * u[k] + std::sin(theta) * w);
      }
    }
    if (i == 2) {
      // Orient the first three atoms: the x axis onto V, then r onto P.
      const double* V = orientation.Vector;
      const double* P = orientation.Normal;
      // r is the plane normal of the first three atoms as built. It turns with them below, so it
      // can still be compared with P afterwards.
      double r[3] = {0.0, 0.0, -1.0};
      // With V already along +x the cross product gives no axis, so the turn is skipped. V along
      // -x gives none either and is refused.
      if (std::fabs(1.0 - V[0]) > tolerance) {
        const double x[3] = {1.0, 0.0, 0.0};
        double axis[3];
        Cross(x, V, axis);
        if (!(Length(axis) > kParallel)) return {ZmatrixFault::NoPosition, i + 1};
        double m[3][3];
        SetIdentity3(m);
        // Rounding can carry a cosine just past 1, where acos would give NaN.
        const double cosine = std::fmax(-1.0, std::fmin(1.0, V[0]));
        RotateAboutAxis(m, axis, std::acos(cosine) / toRadians);
        TurnRow(p[1].data(), m);
        TurnRow(p[2].data(), m);
        TurnRow(r, m);
      }
      double rp[3];
      Cross(r, P, rp);
      const double cosine = std::fmax(-1.0, std::fmin(1.0, Dot(r, P)));
      double angle = std::acos(cosine) / toRadians;
      // acos gives the size of the turn but not its sense; the side of V on which r x P lies
      // supplies the sign.
      if (Dot(rp, V) <= 0.0) angle = -angle;
      double m[3][3];
      SetIdentity3(m);
      RotateAboutAxis(m, V, angle);
      // Atoms 1 and 2 lie on the axis V, so this turn concerns the third atom alone. The shift
      // comes last because the turns are about the origin.
      TurnRow(p[2].data(), m);
      for (int a = 0; a < 3; ++a)
        for (int k = 0; k < 3; ++k) p[a][k] += orientation.Position[k];
    }
  }
  for (int i = 0; i < count; ++i) {
    out[i].x = p[i][0];
    out[i].y = p[i][1];
    out[i].z = p[i][2];
    out[i].Type = elements[i].Type;
    std::snprintf(out[i].Label, sizeof out[i].Label, "%.7s", elements[i].Label);
  }
  atoms.swap(out);
  return {};
}

std::string ZmatrixFaultMessage(const ZmatrixCheck& check) {
  char text[96];
  std::snprintf(text, sizeof text,
                check.fault == ZmatrixFault::BadReference
                    ? "Z-matrix element %d refers to an atom not before it"
                    : "Z-matrix element %d has no defined position",
                check.element);
  return text;
}

bool ZmatrixToCartesian() {
  ZmatrixStoreRecord& z = ZmatrixStore;
  std::vector<ZmatrixAtom> atoms;
  const int count = std::min<int>(z.Count, static_cast<int>(z.Elements.size()));
  const ZmatrixCheck check = ConvertZmatrix(z.Elements.data(), count, z.Orientation, atoms);
  if (check.fault != ZmatrixFault::None) {
    kx::Message(ZmatrixFaultMessage(check), "Error");
    return false;
  }
  // Copying record by record keeps the store's array at its capacity, where a swap would shrink it
  // to the count.
  for (int i = 0; i < count && i < static_cast<int>(z.Atoms.size()); ++i) z.Atoms[i] = atoms[i];
  return true;
}
