// KcViewTransform: maps a chart element's own cube (-0.5 to +0.5 on each
// axis) to twips on the page, from the element's object position: the
// rotation Rx(alpha) Ry(beta) Rz(gamma) applied to the cube scaled by the
// element's sizes, with an optional perspective (positive Z is nearer the
// viewer), about the element's centre; y grows downward on the page.
// Coefficients are truncated to integers, as every golden value expects.
#pragma once

#include "plotsrv/elements/vec3d.h"
#include "platform/kernel/win_types.h"

struct tagOBJPOS;

class KcViewTransform {
 public:
  // m[r][c]: the contribution of input axis r to output axis c.
  int m00 = 0, m01 = 0, m02 = 0;
  int m10 = 0, m11 = 0, m12 = 0;
  int m20 = 0, m21 = 0, m22 = 0;
  int originX = 0;
  int originY = 0;
  int perspective = 0;
  int sizeX = 0;
  int sizeY = 0;
  int sizeZ = 0;
  // The coordinate (+0.5 or -0.5) of the cube face on each axis that faces
  // away from the viewer.
  double backX = 0.0;
  double backY = 0.0;
  double backZ = 0.0;
  // Bit 0 three-dimensional, bit 1 flat text.
  unsigned short flags = 0;

  enum : unsigned short { ThreeDimensional = 1, FlatText = 2 };

  void Set(const tagOBJPOS& position);
  bool IsThreeDimensional() const { return (flags & ThreeDimensional) != 0; }

  // The point's twips and its depth (clamped to +-32767).
  void Project(double x, double y, double z, int* tx, int* ty, int* depth) const;
  void ProjectToPoint(POINT* point, double x, double y, double z) const;
  int ProjectDepth(double x, double y, double z) const;
  void ProjectVec(const KcVec3d& v, int* tx, int* ty, int* depth) const;
  // Whether the face spanned by u then v points away from the viewer.
  bool IsBackFacing(double ux, double uy, double uz, double vx, double vy, double vz) const;
};
