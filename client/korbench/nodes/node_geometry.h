// What the visible node classes share when they move and size themselves.
#pragma once

#include <cmath>

// A coordinate or offset whose magnitude is below 1e-10 counts as 0, so
// that rounding noise of the editor's boxes moves nothing.
inline double SnapNearZero(double value) { return std::fabs(value) < 1e-10 ? 0 : value; }
