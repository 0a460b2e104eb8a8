// Statistics evaluated directly (chi2, comb, perm) and the special functions
// that only an id reaches: Bessel, beta, error, gamma and the distributions.
#include <cmath>

#include "basefuncs/function_values.h"
#include "basefuncs/special_functions.h"

namespace basefuncs {
namespace {

constexpr double kLargest = 1e300;

int32_t Chi2(const KcArguments& args, KcFunctionResult& result) {
  return IncompleteGamma(args.Integer(1) / 2.0, args.Number(0) / 2.0, result.number);
}

bool BadSelection(int32_t n, int32_t m) { return n < 0 || m < 0 || m > n; }

int32_t Comb(const KcArguments& args, KcFunctionResult& result) {
  const int32_t n = args.Integer(0);
  int32_t m = args.Integer(1);
  if (BadSelection(n, m)) return KOR_ERROR_DOMAIN;
  // Choosing m or leaving m out gives the same count, so the shorter loop is taken: 48 out of 50
  // needs two rounds.
  if (m > n / 2) m = n - m;
  double product = 1.0;
  for (int32_t i = 0; i < m; ++i) {
    // Each quotient is at least 1, so the product does not shrink and an early overflow is final.
    // For 5 over 2 it runs 5/2 = 2.5, then 2.5 * 4/1 = 10.
    product *= static_cast<double>(n - i) / static_cast<double>(m - i);
    if (i < m - 1 && product > kLargest) return KOR_ERROR_OVERFLOW;
  }
  // An excess at the last factor is kept, unless it is no number at all.
  if (!std::isfinite(product)) return KOR_ERROR_OVERFLOW;
  result.number = product;
  return KOR_ERROR_NONE;
}

int32_t Perm(const KcArguments& args, KcFunctionResult& result) {
  const int32_t n = args.Integer(0);
  const int32_t m = args.Integer(1);
  if (BadSelection(n, m)) return KOR_ERROR_DOMAIN;
  double value = 1.0;
  int32_t divisor = n - m;
  // Computes n! / (n - m)! with the divisions spread over the rounds, so neither factorial is
  // formed alone. For n = 5 and m = 2: 5/3, times 4/2, times 3/1 is 10, then times 2 and 1 is 20.
  // A factor is never smaller than its divisor, so the value does not fall again once it passes
  // the limit. With n = 0 the loop is skipped and the result is 1.
  for (int32_t factor = n; factor >= 1; --factor) {
    value *= factor;
    if (divisor > 0) value /= divisor--;
    if (value > kLargest) return KOR_ERROR_OVERFLOW;
  }
  result.number = value;
  return KOR_ERROR_NONE;
}

// A Bessel function of the C run time by its order: the functions of orders
// 0 and 1, or that of order n.
template <double (*Order0)(double), double (*Order1)(double), double (*OrderN)(int, double)>
int32_t Bessel(const KcArguments& args, KcFunctionResult& result) {
  const int32_t order = args.Integer(0);
  const double x = args.Number(1);
  if (order < 0) return KOR_ERROR_DOMAIN;
  // Orders 0 and 1 have functions of their own in the run time; the general one serves from order
  // 2 on.
  result.number = order == 0 ? Order0(x) : order == 1 ? Order1(x) : OrderN(order, x);
  return KOR_ERROR_NONE;
}

int32_t Beta(const KcArguments& args, KcFunctionResult& result) {
  const double z = args.Number(0);
  const double w = args.Number(1);
  double lnZ = 0, lnW = 0, lnZW = 0;
  if (int32_t error = LnGamma(z, lnZ)) return error;
  if (int32_t error = LnGamma(w, lnW)) return error;
  if (int32_t error = LnGamma(z + w, lnZW)) return error;
  // The quotient gamma(z) gamma(w) / gamma(z + w) is taken in logarithms, so z = 200 works
  // although Gamma itself stops at 170.
  return CheckedExp(lnZ + lnW - lnZW, result.number);
}

int32_t IncompleteBetaFunction(const KcArguments& args, KcFunctionResult& result) {
  return IncompleteBeta(args.Number(0), args.Number(1), args.Number(2), result.number);
}

int32_t Erf(const KcArguments& args, KcFunctionResult& result) {
  result.number = ErrorFunction(args.Number(0));
  return KOR_ERROR_NONE;
}

int32_t Erfc(const KcArguments& args, KcFunctionResult& result) {
  result.number = 1.0 - ErrorFunction(args.Number(0));
  return KOR_ERROR_NONE;
}

// The upper tail, the probability of a value above x. At x = 0 the beta argument is 1 and the
// result 1; with n1 = n2 = 2 and x = 1 the argument is 2/4 and the result 0.5.
int32_t FDistribution(const KcArguments& args, KcFunctionResult& result) {
  const double x = args.Number(0);
  const double n1 = args.Integer(1);
  const double n2 = args.Integer(2);
  const double e = n2 + n1 * x;
  if (e == 0.0) return KOR_ERROR_DIVIDE_BY_ZERO;
  return IncompleteBeta(n2 / 2.0, n1 / 2.0, n2 / e, result.number);
}

int32_t GammaFunction(const KcArguments& args, KcFunctionResult& result) {
  return Gamma(args.Number(0), result.number);
}

int32_t IncompleteGammaFunction(const KcArguments& args, KcFunctionResult& result) {
  return IncompleteGamma(args.Number(0), args.Number(1), result.number);
}

int32_t GaussianQ(const KcArguments& args, KcFunctionResult& result) {
  // The upper tail of the standard normal distribution, obtained from the error function at x /
  // sqrt(2); at x = 0 it is about 0.5.
  result.number = 0.5 * (1.0 - ErrorFunction(args.Number(0) / std::sqrt(2.0)));
  return KOR_ERROR_NONE;
}

// The probability that the variable lies between -|t| and |t|; squaring t drops its sign. For nu =
// 1 and t = 1 the beta argument is 0.5, beta is 0.5 and so is the result.
int32_t StudentT(const KcArguments& args, KcFunctionResult& result) {
  const double t = args.Number(0);
  const double nu = args.Integer(1);
  if (t == 0.0 && nu == 0.0) return KOR_ERROR_DOMAIN;
  const double e = nu + t * t;
  if (e == 0.0) return KOR_ERROR_DIVIDE_BY_ZERO;
  double beta = 0;
  if (int32_t error = IncompleteBeta(nu / 2.0, 0.5, nu / e, beta)) return error;
  result.number = 1.0 - beta;
  return KOR_ERROR_NONE;
}

// The two Bessel rows differ only in the run-time functions bound to the template: j0, j1, jn for
// the first kind and y0, y1, yn for the second.
constexpr KcImplementation kStatisticsFunctions[] = {
    {2004, Chi2},          {2005, Comb},         {2012, Perm},
    {2000, Bessel<j0, j1, jn>}, {2001, Bessel<y0, y1, yn>}, {2002, Beta}, {2003, IncompleteBetaFunction},
    {2006, Erf},           {2007, Erfc},         {2008, FDistribution}, {2009, GammaFunction},
    {2010, IncompleteGammaFunction}, {2011, GaussianQ}, {2013, StudentT},
};

}  // namespace

std::span<const KcImplementation> StatisticsImplementations() { return kStatisticsFunctions; }

}  // namespace basefuncs
