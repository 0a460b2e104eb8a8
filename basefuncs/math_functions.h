// The library's constants and the degree-based trigonometry that several
// families share. Angles are in degrees.
#pragma once

#include <cstdint>

namespace basefuncs {

// Computed once when the module is loaded: pi as four times the arc tangent
// of 1, e as the exponential of 1, and pi / 180.
extern const double kPi;
extern const double kE;
extern const double kDegreeFactor;

// Cosine and sine of an angle in degrees: exact 1, 0 and -1 at whole
// multiples of 90 degrees; -5 outside -2147483647..2147483647.
int32_t CosDegrees(double x, double& result);
int32_t SinDegrees(double x, double& result);

}  // namespace basefuncs
