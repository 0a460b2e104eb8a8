/*
 * Evaluates the gamma, beta and error functions with fitted polynomials, series and continued
 * fractions. The incomplete functions build their front factor from logarithms supplied by LnGamma
 * and leave the log domain only in CheckedExp, so large factors cancel before they could overflow.
 * Error codes are passed up unchanged, and a function that returns one has not written its result.
 */
#include "basefuncs/special_functions.h"

#include <cmath>

#include "common/xfl/kor_extension.h"

namespace basefuncs {
namespace {

constexpr int kMaxRounds = 100;
// A relative change between two rounds, so the iterated values are not good to full double
// precision.
constexpr double kTolerance = 3e-7;

// The continued fraction of the incomplete beta function, evaluated through
// the recurrence of its approximants, renormalised every round.
int32_t BetaContinuedFraction(double a, double b, double x, double& result) {
  const double qab = a + b;
  const double qap = a + 1.0;
  const double qam = a - 1.0;
  double am = 1.0;
  double bm = 1.0;
  double az = 1.0;
  double bz = 1.0 - qab * x / qap;
  for (int m = 1; m <= kMaxRounds; ++m) {
    const double em = m;
    const double tem = em + em;
    // Each round applies two coefficients, first the even one and then, below, the odd one. For m
    // = 1 this one is (b - 1) x / ((a + 1)(a + 2)).
    double d = em * (b - em) * x / ((qam + tem) * (a + tem));
    const double ap = az + d * am;
    const double bp = bz + d * bm;
    d = -(a + em) * (qab + em) * x / ((a + tem) * (qap + tem));
    const double app = ap + d * az;
    const double bpp = bp + d * bz;
    const double aold = az;
    // Dividing everything by bpp leaves the ratios unchanged but keeps the terms from growing
    // without limit. As the denominator becomes 1, az is the approximant itself and can be
    // compared with the previous one.
    am = ap / bpp;
    bm = bp / bpp;
    az = app / bpp;
    bz = 1.0;
    if (std::fabs(az - aold) < kTolerance * std::fabs(az)) {
      result = az;
      return KOR_ERROR_NONE;
    }
  }
  return KOR_ERROR_SIGNIFICANCE;
}

// exp(a ln x - x - ln gamma(a)), the front factor of P(a, x).
int32_t GammaFrontFactor(double a, double x, double& result) {
  double lnGammaA = 0;
  if (int32_t error = LnGamma(a, lnGammaA)) return error;
  return CheckedExp(a * std::log(x) - x - lnGammaA, result);
}

}  // namespace

int32_t CheckedExp(double x, double& result) {
  // e to the 702 is a little below the largest double. A NaN fails both tests and comes out as
  // NaN.
  if (x < -702.0) return KOR_ERROR_UNDERFLOW;
  if (x > 702.0) return KOR_ERROR_OVERFLOW;
  result = std::exp(x);
  return KOR_ERROR_NONE;
}

int32_t LnGamma(double x, double& result) {
  // Above 1 the logarithm is computed directly, so arguments beyond the 170 that Gamma accepts
  // still work.
  if (x > 1.0) {
    static constexpr double kCoefficients[6] = {76.18009173,    -86.50532033,   24.01409822,
                                                -1.231739516,   0.00120858003,  -5.36382e-6};
    const double y = x - 1.0;
    const double t = y + 5.5 - (y + 0.5) * std::log(y + 5.5);
    double s = 1.0;
    for (int j = 0; j < 6; ++j) s += kCoefficients[j] / (y + j + 1);
    result = std::log(2.50662827465 * s) - t;
    return KOR_ERROR_NONE;
  }
  double gamma = 0;
  if (int32_t error = Gamma(x, gamma)) return error;
  // Gamma is negative on some intervals, for example about -3.54 at -0.5, where a real logarithm
  // does not exist.
  if (!(gamma > 0)) return KOR_ERROR_DOMAIN;
  result = std::log(gamma);
  return KOR_ERROR_NONE;
}

int32_t Gamma(double x, double& result) {
  if (std::isnan(x)) return KOR_ERROR_DOMAIN;
  if (x < -168.0 || x > 170.0) return KOR_ERROR_OVERFLOW;
  // Zero and the negative integers are poles. They must be caught before the loop below, which
  // would step x up to 0 and divide by it.
  if (x < 1.0 && x == std::floor(x)) return KOR_ERROR_DOMAIN;
  double factor = 1.0;
  // The two loops bring x into 1..2, the range of the polynomial, and collect the rest in factor.
  // For 4.5, x goes to 1.5 and factor to 3.5 * 2.5 * 1.5 = 13.125; times gamma(1.5), about 0.886,
  // that gives 11.63.
  while (x < 1.0) {  // gamma(x) = gamma(x + 1) / x
    factor /= x;
    x += 1.0;
  }
  while (x > 2.0) {  // gamma(x) = (x - 1) gamma(x - 1)
    x -= 1.0;
    factor *= x;
  }
  static constexpr double b[8] = {-0.577191652, 0.988205891,  -0.897056937, 0.918206857,
                                  -0.756704078, 0.482199394,  -0.193527818, 0.035868343};
  const double e = x - 1.0;
  double series = b[7];
  for (int i = 6; i >= 0; --i) series = b[i] + e * series;
  result = factor * (1.0 + e * series);
  return KOR_ERROR_NONE;
}

int32_t IncompleteGamma(double a, double x, double& result) {
  if (x < 0.0 || a <= 0.0 || std::isnan(x) || std::isnan(a)) return KOR_ERROR_DOMAIN;
  if (x == 0.0) {
    result = 0.0;
    return KOR_ERROR_NONE;
  }
  double front = 0;
  // The series converges quickly for x below a + 1, the continued fraction above it. For a = 1 and
  // x = 1 the terms 1, 1/2, 1/6 and so on sum to e - 1, and the front factor 1/e makes it 0.632.
  if (x < a + 1.0) {
    double ap = a;
    double term = 1.0 / a;
    double sum = term;
    for (int n = 1; n <= kMaxRounds; ++n) {
      ap += 1.0;
      term *= x / ap;
      sum += term;
      if (std::fabs(term) < std::fabs(sum) * kTolerance) {
        if (int32_t error = GammaFrontFactor(a, x, front)) return error;
        result = sum * front;
        return KOR_ERROR_NONE;
      }
    }
    return KOR_ERROR_DOMAIN;
  }
  // The continued fraction of the upper function.
  double gold = 0.0;
  double a0 = 1.0;
  double a1 = x;
  double b0 = 0.0;
  double b1 = 1.0;
  double fac = 1.0;
  for (int n = 1; n <= kMaxRounds; ++n) {
    const double an = n;
    const double ana = an - a;
    a0 = (a1 + a0 * ana) * fac;
    b0 = (b1 + b0 * ana) * fac;
    const double anf = an * fac;
    a1 = x * a0 + anf * a1;
    b1 = x * b0 + anf * b1;
    if (a1 != 0.0) {
      // Rescaling by 1 / a1 in the next round keeps the recurrence in range. When a1 is 0 the old
      // factor stays and no convergence test is made.
      fac = 1.0 / a1;
      const double g = b1 * fac;
      if (g == 0.0) return KOR_ERROR_DIVIDE_BY_ZERO;
      if (std::fabs(g - gold) < kTolerance * std::fabs(g)) {
        if (int32_t error = GammaFrontFactor(a, x, front)) return error;
        // The fraction yields the upper part, so the lower one is its complement.
        result = 1.0 - g * front;
        return KOR_ERROR_NONE;
      }
      gold = g;
    }
  }
  return KOR_ERROR_DOMAIN;
}

int32_t IncompleteBeta(double a, double b, double x, double& result) {
  // Written as a negated range test so that a NaN is refused too.
  if (!(x >= 0.0 && x <= 1.0)) return KOR_ERROR_DOMAIN;
  double front = 0.0;
  // At both ends the front factor stays 0, which avoids log(0). With positive a and b the result
  // is then 0 at x = 0 and 1 at x = 1.
  if (x != 0.0 && x != 1.0) {
    double lnAB = 0, lnA = 0, lnB = 0;
    if (int32_t error = LnGamma(a + b, lnAB)) return error;
    if (int32_t error = LnGamma(a, lnA)) return error;
    if (int32_t error = LnGamma(b, lnB)) return error;
    if (int32_t error = CheckedExp(lnAB - lnA - lnB + a * std::log(x) + b * std::log(1.0 - x), front)) return error;
  }
  if (a + b == -2.0) return KOR_ERROR_DIVIDE_BY_ZERO;
  double fraction = 0;
  // The fraction converges quickly only below this threshold; above it the symmetry I_x(a, b) = 1
  // - I_(1-x)(b, a) is used. With a = b = 2 the threshold is 0.5, so x = 0.8 is evaluated at 0.2.
  if (x < (a + 1.0) / (a + b + 2.0)) {
    if (a == 0.0) return KOR_ERROR_DIVIDE_BY_ZERO;
    if (int32_t error = BetaContinuedFraction(a, b, x, fraction)) return error;
    result = front * fraction / a;
  } else {
    if (b == 0.0) return KOR_ERROR_DIVIDE_BY_ZERO;
    if (int32_t error = BetaContinuedFraction(b, a, 1.0 - x, fraction)) return error;
    result = 1.0 - front * fraction / b;
  }
  return KOR_ERROR_NONE;
}

double ErrorFunction(double x) {
  // Beyond 26 the exponential is under 1e-290, so the value is 1 or -1 to double precision anyway.
  if (std::fabs(x) > 26.0) return x > 0 ? 1.0 : -1.0;
  constexpr double p = 0.3275911;
  constexpr double a1 = 0.254829592, a2 = -0.284496736, a3 = 1.421413741, a4 = -1.453152027, a5 = 1.061405429;
  const double t = 1.0 / (1.0 + p * std::fabs(x));
  // The fit holds for x at or above 0, so it uses the absolute value and the sign is put back
  // afterwards. At 0 the coefficients sum to 0.999999999, which gives about 1e-9 rather than an
  // exact 0.
  const double y = 1.0 - t * (a1 + t * (a2 + t * (a3 + t * (a4 + t * a5)))) * std::exp(-x * x);
  return x < 0 ? -y : y;
}

}  // namespace basefuncs
