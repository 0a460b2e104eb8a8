/*
 * Set turns an object position into nine integer coefficients, an origin and a perspective, and
 * the projections use them to map cube points to the page. ProjectToPoint, ProjectDepth and
 * ProjectVec all go through Project, so Set must have run before any of them.
 */
#include "plotsrv/draw/view_transform.h"

#include <algorithm>
#include <cmath>

#include "plotsrv/elements/node_elem.h"

void KcViewTransform::Set(const tagOBJPOS& position) {
  // Degrees to radians exactly as the stored charts were computed.
  const double perDegree = std::atan2(1.0, 1.0) / 45.0;
  const double a0 = position.alpha * perDegree;
  const double a1 = position.beta * perDegree;
  const double a2 = position.gamma * perDegree;
  const double s0 = std::sin(a0), c0 = std::cos(a0);
  const double s1 = std::sin(a1), c1 = std::cos(a1);
  const double s2 = std::sin(a2), c2 = std::cos(a2);
  const double sx = position.sizeX, sy = position.sizeY, sz = position.sizeZ;
  m00 = static_cast<int>(c1 * c2 * sx);
  m01 = static_cast<int>((s0 * s1 * c2 + c0 * s2) * sx);
  m02 = static_cast<int>((s0 * s2 - c0 * s1 * c2) * sx);
  m10 = static_cast<int>(-c1 * s2 * sy);
  m11 = static_cast<int>((c0 * c2 - s0 * s1 * s2) * sy);
  m12 = static_cast<int>((s0 * c2 + c0 * s1 * s2) * sy);
  m20 = static_cast<int>(s1 * sz);
  m21 = static_cast<int>(-s0 * c1 * sz);
  m22 = static_cast<int>(c0 * c1 * sz);
  originX = position.originX;
  originY = position.originY;
  perspective = position.perspective;
  sizeX = position.sizeX;
  sizeY = position.sizeY;
  sizeZ = position.sizeZ;
  flags = position.flags & (ThreeDimensional | FlatText);
  if (IsThreeDimensional()) {
    // Positive depth is nearer the viewer, so an axis whose depth coefficient is negative has its
    // far face at +0.5, otherwise at -0.5.
    backX = m02 < 0 ? 0.5 : -0.5;
    backY = m12 < 0 ? 0.5 : -0.5;
    backZ = m22 < 0 ? 0.5 : -0.5;
  } else {
    backX = backY = backZ = -0.5;
  }
  // A perspective needs the depth path of Project, so a position without the bit gains it once any
  // depth coefficient is non-zero; an unrotated cube with sizeZ 100 has m22 = 100, which is
  // enough.
  if (!IsThreeDimensional() && perspective != 0 &&
      (m20 != 0 || m21 != 0 || m22 != 0 || m12 != 0 || m02 != 0))
    flags |= ThreeDimensional;
}

void KcViewTransform::Project(double x, double y, double z, int* tx, int* ty, int* depth) const {
  long double X = 0;
  long double Y = 0;
  int d = 0;
  if (IsThreeDimensional()) {
    X = static_cast<long double>(m00) * x + static_cast<long double>(m10) * y +
        static_cast<long double>(m20) * z;
    Y = static_cast<long double>(m01) * x + static_cast<long double>(m11) * y +
        static_cast<long double>(m21) * z;
    const long double Z = static_cast<long double>(m02) * x + static_cast<long double>(m12) * y +
                          static_cast<long double>(m22) * z;
    // With perspective 20160 and Z 5040, t is 0.75 and an X of 300 becomes 400. The point where t
    // is 0 stays undivided.
    if (perspective != 0 && Z != 0) {
      const long double t = 1 - Z / perspective;
      if (t != 0) {
        X /= t;
        Y /= t;
      }
    }
    // Only the reported depth is clamped; the division above uses the full Z.
    d = static_cast<int>(std::clamp<long double>(Z, -32767, 32767));
  } else {
    X = static_cast<long double>(m00) * x + static_cast<long double>(m10) * y;
    Y = static_cast<long double>(m01) * x + static_cast<long double>(m11) * y;
  }
  // The offset is truncated before the origin is added, so rounding goes towards the centre on
  // both sides: -2.7 gives -2.
  if (tx != nullptr) *tx = static_cast<int>(X) + originX;
  if (ty != nullptr) *ty = originY - static_cast<int>(Y);
  if (depth != nullptr) *depth = d;
}

void KcViewTransform::ProjectToPoint(POINT* point, double x, double y, double z) const {
  int tx = 0;
  int ty = 0;
  Project(x, y, z, &tx, &ty, nullptr);
  point->x = tx;
  point->y = ty;
}

int KcViewTransform::ProjectDepth(double x, double y, double z) const {
  int depth = 0;
  Project(x, y, z, nullptr, nullptr, &depth);
  return depth;
}

void KcViewTransform::ProjectVec(const KcVec3d& v, int* tx, int* ty, int* depth) const {
  Project(v.x, v.y, v.z, tx, ty, depth);
}

bool KcViewTransform::IsBackFacing(double ux, double uy, double uz, double vx, double vy,
                                   double vz) const {
  // The cross product depends on the order of u and v: x then y gives (0, 0, 1) and tests m22, y
  // then x the opposite sign. An edge-on face gives 0 and does not count as back-facing.
  const double nx = uy * vz - uz * vy;
  const double ny = uz * vx - ux * vz;
  const double nz = ux * vy - uy * vx;
  return nx * m02 + ny * m12 + nz * m22 < 0;
}
