// The special functions behind the statistics: the logarithm of the gamma
// function, gamma, the incomplete gamma and beta functions and the error
// function. Each returns 0 or an error code of the interface and writes its
// value into `result`.
#pragma once

#include <cstdint>

namespace basefuncs {

// e to the x: -2 below -702, -1 above 702.
int32_t CheckedExp(double x, double& result);
// ln gamma(x): the Lanczos approximation above 1, else the log of Gamma(x)
// (-4 when that is not positive).
int32_t LnGamma(double x, double& result);
int32_t Gamma(double x, double& result);
// The regularised lower incomplete gamma function P(a, x).
int32_t IncompleteGamma(double a, double x, double& result);
// The regularised incomplete beta function I_x(a, b).
int32_t IncompleteBeta(double a, double b, double x, double& result);
double ErrorFunction(double x);

}  // namespace basefuncs
