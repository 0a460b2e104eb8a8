// Three-dimensional points of the chart server: KcVec3d, passed through the
// mapping and drawing operations, and tagDPOINT3D, the record of value
// extents.
#pragma once

struct KcVec3d {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

struct tagDPOINT3D {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};
