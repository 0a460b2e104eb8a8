// Mathematics and trigonometry: the functions of category 0 that are not
// aggregates. Angles are in degrees; the hyperbolic functions follow the same
// convention (their arguments, or the results of their inverses, in degrees).
#include "basefuncs/math_functions.h"

#include <cmath>

#include "basefuncs/function_values.h"
#include "basefuncs/special_functions.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/crt.h"

namespace basefuncs {

// atan(1) is a quarter of pi. The order of these definitions matters: kDegreeFactor uses kPi, and
// variables of one file are initialized from top to bottom.
const double kPi = 4.0 * std::atan(1.0);
const double kE = std::exp(1.0);
const double kDegreeFactor = kPi / 180.0;

namespace {

constexpr double kIntRange = 2147483647.0;

// The range is symmetric, so -2147483648 is already outside. NaN fails both comparisons and is
// refused as well.
bool InIntRange(double x) { return x >= -kIntRange && x <= kIntRange; }
double Degrees(double radians) { return radians / kDegreeFactor; }
double Radians(double degrees) { return degrees * kDegreeFactor; }

// The non-negative remainder of a whole quotient, or -1 when x / step is no
// whole number.
int WholeStepRemainder(double x, double step, int modulus) {
  // Example with step 90 and modulus 4: x = -90 gives q = -1 and remainder -1, which becomes 3,
  // the same quarter as 270 degrees. x = 45 gives q = 0.5 and the answer -1. Callers check
  // InIntRange first, so q fits the conversion to long long.
  const double q = x / step;
  if (q != std::floor(q)) return -1;
  const long long remainder = static_cast<long long>(q) % modulus;
  return static_cast<int>(remainder < 0 ? remainder + modulus : remainder);
}

// The generator of rand and randn: the C run time's sequence, seeded with the
// current time in seconds at the first use in the loaded module.
int NextRandom() {
  // One generator serves both functions, so a call of rand also moves the sequence that randn
  // continues.
  static korvane::CrtRandom generator = [] {
    const ULONGLONG now = korvane::CurrentClock()->Now();
    // File times count units of 100 nanoseconds, hence 10000000 to the second. A clock before 1970
    // gives seed 0, where the unsigned subtraction would wrap around.
    const ULONGLONG seconds = now > korvane::kUnixEpochAsFileTime ? (now - korvane::kUnixEpochAsFileTime) / 10000000 : 0;
    return korvane::CrtRandom(static_cast<unsigned int>(seconds));
  }();
  return generator.Next();
}

// A function of one number to one number without errors of its own.
template <double (*F)(double)>
int32_t Plain(const KcArguments& args, KcFunctionResult& result) {
  // F is a template argument, so each use becomes a separate function with the signature that the
  // table needs.
  result.number = F(args.Number(0));
  return KOR_ERROR_NONE;
}

double AbsValue(double x) { return std::fabs(x); }
double AtanDegrees(double x) { return Degrees(std::atan(x)); }
double AsinhDegrees(double x) { return Degrees(std::log(x + std::sqrt(x * x + 1.0))); }
double ToDegrees(double x) { return Degrees(x); }
double ToRadians(double x) { return Radians(x); }
double Sign(double x) { return x > 0 ? 1.0 : (x < 0 ? -1.0 : 0.0); }

int32_t Acos(const KcArguments& args, KcFunctionResult& result) {
  const double x = args.Number(0);
  // Written as a negation so that NaN, which fails every comparison, is refused too. Acosh, Atanh,
  // Ln, Log10, Log and Mod test their arguments in the same way.
  if (!(x >= -1.0 && x <= 1.0)) return KOR_ERROR_DOMAIN;
  result.number = Degrees(std::acos(x));
  return KOR_ERROR_NONE;
}

int32_t Asin(const KcArguments& args, KcFunctionResult& result) {
  const double x = args.Number(0);
  if (!(x >= -1.0 && x <= 1.0)) return KOR_ERROR_DOMAIN;
  result.number = Degrees(std::asin(x));
  return KOR_ERROR_NONE;
}

int32_t Acosh(const KcArguments& args, KcFunctionResult& result) {
  const double x = args.Number(0);
  if (!(x >= 1.0)) return KOR_ERROR_DOMAIN;
  result.number = Degrees(std::log(x + std::sqrt(x * x - 1.0)));
  return KOR_ERROR_NONE;
}

int32_t Atanh(const KcArguments& args, KcFunctionResult& result) {
  const double x = args.Number(0);
  // Both ends are excluded: 1 would divide by zero and -1 would take the logarithm of 0.
  if (!(x > -1.0 && x < 1.0)) return KOR_ERROR_DOMAIN;
  result.number = Degrees(0.5 * std::log((1.0 + x) / (1.0 - x)));
  return KOR_ERROR_NONE;
}

// The first argument is x and the second y, the reverse of std::atan2: (0, 1) gives 90 and (-1, 0)
// gives 180. The origin has no angle and is an error.
int32_t Atan2(const KcArguments& args, KcFunctionResult& result) {
  const double x = args.Number(0);
  const double y = args.Number(1);
  if (x == 0.0 && y == 0.0) return KOR_ERROR_DIVIDE_BY_ZERO;
  result.number = Degrees(std::atan2(y, x));
  return KOR_ERROR_NONE;
}

// ceiling, floor and int refuse numbers outside the 32-bit range.
template <double (*F)(double)>
int32_t Rounding(const KcArguments& args, KcFunctionResult& result) {
  const double x = args.Number(0);
  if (!InIntRange(x)) return KOR_ERROR_SIGNIFICANCE;
  result.number = F(x);
  return KOR_ERROR_NONE;
}
double Ceil(double x) { return std::ceil(x); }
double Floor(double x) { return std::floor(x); }
// Halves go to the greater neighbour: 2.5 becomes 3 and -2.5 becomes -2. This is the function int,
// which therefore rounds and does not cut off: 2.7 gives 3.
double RoundHalfUp(double x) { return std::floor(x + 0.5); }

int32_t Cos(const KcArguments& args, KcFunctionResult& result) { return CosDegrees(args.Number(0), result.number); }
int32_t Sin(const KcArguments& args, KcFunctionResult& result) { return SinDegrees(args.Number(0), result.number); }

int32_t Tan(const KcArguments& args, KcFunctionResult& result) {
  const double x = args.Number(0);
  if (!InIntRange(x)) return KOR_ERROR_SIGNIFICANCE;
  // Multiples of 45 degrees get exact values, because a converted angle is never exactly pi / 2
  // and std::tan would give a huge number in place of an error at 90. The tangent repeats every
  // 180 degrees, so remainders 4 apart share a case: 225 gives 5 and so 1, -45 gives 7 and so -1.
  // Other angles arrive as -1 and take the default.
  switch (WholeStepRemainder(x, 45.0, 8)) {
    case 0:
    case 4:
      result.number = 0.0;
      return KOR_ERROR_NONE;
    case 1:
    case 5:
      result.number = 1.0;
      return KOR_ERROR_NONE;
    case 3:
    case 7:
      result.number = -1.0;
      return KOR_ERROR_NONE;
    case 2:
    case 6:
      return KOR_ERROR_DIVIDE_BY_ZERO;
    default:
      result.number = std::tan(Radians(x));
      return KOR_ERROR_NONE;
  }
}

int32_t Cosh(const KcArguments& args, KcFunctionResult& result) {
  const double r = Radians(args.Number(0));
  // The limit applies to radians, about 40107 degrees. It stays below the point near 710 where the
  // result exceeds the range of a double.
  if (std::fabs(r) > 700.0) return KOR_ERROR_OVERFLOW;
  result.number = std::cosh(r);
  return KOR_ERROR_NONE;
}

int32_t Sinh(const KcArguments& args, KcFunctionResult& result) {
  const double r = Radians(args.Number(0));
  if (std::fabs(r) > 700.0) return KOR_ERROR_OVERFLOW;
  // -0.0 also equals 0.0, so a negative zero comes back as plain zero.
  result.number = r == 0.0 ? 0.0 : std::sinh(r);
  return KOR_ERROR_NONE;
}

int32_t Tanh(const KcArguments& args, KcFunctionResult& result) {
  const double x = args.Number(0);
  // Here the limit is compared with the degrees, not the radians as in Cosh and Sinh. 700 degrees
  // are about 12.2 radians, where tanh differs from 1 by less than 1e-10.
  result.number = std::fabs(x) >= 700.0 ? (x > 0 ? 1.0 : -1.0) : std::tanh(Radians(x));
  return KOR_ERROR_NONE;
}

int32_t Exp(const KcArguments& args, KcFunctionResult& result) { return CheckedExp(args.Number(0), result.number); }

int32_t Fact(const KcArguments& args, KcFunctionResult& result) {
  const int32_t n = args.Integer(0);
  if (n < 0) return KOR_ERROR_DOMAIN;
  if (n > 169) return KOR_ERROR_OVERFLOW;
  // Small factorials are multiplied out; for 0 and 1 the loop does not run and the result is 1.
  // Above 32 the value comes from n! = gamma(n + 1) through its logarithm, so it is an
  // approximation.
  if (n <= 32) {
    double product = 1.0;
    for (int i = 2; i <= n; ++i) product *= i;
    result.number = product;
    return KOR_ERROR_NONE;
  }
  double lnGamma = 0;
  if (int32_t error = LnGamma(n + 1.0, lnGamma)) return error;
  return CheckedExp(lnGamma, result.number);
}

int32_t Ln(const KcArguments& args, KcFunctionResult& result) {
  const double x = args.Number(0);
  if (!(x > 0.0)) return KOR_ERROR_DOMAIN;
  result.number = std::log(x);
  return KOR_ERROR_NONE;
}

int32_t Log10(const KcArguments& args, KcFunctionResult& result) {
  const double x = args.Number(0);
  if (!(x > 0.0)) return KOR_ERROR_DOMAIN;
  result.number = std::log10(x);
  return KOR_ERROR_NONE;
}

int32_t Log(const KcArguments& args, KcFunctionResult& result) {
  const double value = args.Number(0);
  const double base = args.Number(1);
  if (!(value > 0.0) || !(base > 0.0)) return KOR_ERROR_DOMAIN;
  // ln(1) is 0 and would be the divisor below. Other positive bases work, also those under 1:
  // value 8 with base 2 gives 3, with base 0.5 gives -3.
  if (base == 1.0) return KOR_ERROR_DIVIDE_BY_ZERO;
  result.number = std::log(value) / std::log(base);
  return KOR_ERROR_NONE;
}

int32_t Mod(const KcArguments& args, KcFunctionResult& result) {
  const double divisor = args.Number(1);
  if (!(divisor > 0.0)) return KOR_ERROR_DOMAIN;
  // The result takes the sign of the first argument: -7 and 3 give -1, not 2.
  result.number = std::fmod(args.Number(0), divisor);
  return KOR_ERROR_NONE;
}

int32_t Pi(const KcArguments&, KcFunctionResult& result) {
  result.number = kPi;
  return KOR_ERROR_NONE;
}

int32_t Power(const KcArguments& args, KcFunctionResult& result) {
  const double base = args.Number(0);
  const double exponent = args.Number(1);
  // Zero is dealt with first because the logarithm below has no finite value for it.
  if (base == 0.0) {
    if (exponent == 0.0) return KOR_ERROR_DOMAIN;
    result.number = 0.0;
    return KOR_ERROR_NONE;
  }
  // A negative base needs a whole exponent: (-2)^3 is -8, while (-2)^0.5 has no real value.
  if (base < 0.0 && exponent != std::floor(exponent)) return KOR_ERROR_DOMAIN;
  // The decimal exponent of the result, found before the power is computed: 2^10 gives about 3.01,
  // for 1024. The limits of 300 keep the result inside the range of a double, which ends near
  // 1.8e308.
  const double magnitude = exponent * std::log10(std::fabs(base));
  if (magnitude < -300.0) return KOR_ERROR_UNDERFLOW;
  if (magnitude > 300.0) return KOR_ERROR_OVERFLOW;
  result.number = std::pow(base, exponent);
  return KOR_ERROR_NONE;
}

int32_t Rand(const KcArguments& args, KcFunctionResult& result) {
  const double lower = args.Number(0);
  const double upper = args.Number(1);
  // With bounds 0 and 10, a draw of 16384 gives 5 and the highest draw, 32767, about 9.9997. The
  // bounds are not compared, so they may also come in falling order.
  result.number = lower + NextRandom() * (upper - lower) / 32768.0;
  return KOR_ERROR_NONE;
}

int32_t RandN(const KcArguments& args, KcFunctionResult& result) {
  const double mean = args.Number(0);
  const double variance = args.Number(1);
  if (variance < 0.0) return KOR_ERROR_DOMAIN;
  // Returns before any draw, so the shared sequence does not advance.
  if (variance == 0.0) {
    result.number = mean;
    return KOR_ERROR_NONE;
  }
  // Two statements fix which draw comes first; inside one expression the order of the calls would
  // be open.
  const int r1 = NextRandom();
  const int r2 = NextRandom();
  // The Box-Muller transform: one draw sets the distance from the mean, the other the angle.
  // Adding 1 to r1 keeps the logarithm away from 0. The second argument is a variance and stands
  // under the root, so 4 means a standard deviation of 2.
  result.number = mean + std::sqrt(-2.0 * variance * std::log((r1 + 1) / 32768.0)) * std::cos(2.0 * kPi * r2 / 32768.0);
  return KOR_ERROR_NONE;
}

// sin(y) / y with y = pi x taken as degrees, as worlds have always computed it.
int32_t Sinc(const KcArguments& args, KcFunctionResult& result) {
  const double x = args.Number(0);
  // The limit at 0, where the quotient below would be 0 / 0.
  if (x == 0.0) {
    result.number = 1.0;
    return KOR_ERROR_NONE;
  }
  // From here on the quotient is smaller than 6e-9 in size and is taken as 0.
  if (std::fabs(kPi * x) >= 1e10) {
    result.number = 0.0;
    return KOR_ERROR_NONE;
  }
  // For x = 1, y is 3.14159 degrees or about 0.0548 radians, and the result about 0.9995. The
  // usual normalized sinc would give 0 there.
  const double y = Radians(kPi * x);
  result.number = std::sin(y) / y;
  return KOR_ERROR_NONE;
}

int32_t Sqrt(const KcArguments& args, KcFunctionResult& result) {
  const double x = args.Number(0);
  if (x < 0.0) return KOR_ERROR_DOMAIN;
  result.number = std::sqrt(x);
  return KOR_ERROR_NONE;
}

// Joined to the function table by id, so the order here is free, but an id without a row there
// cannot be evaluated. The aggregates 1100 and 1101 are implemented elsewhere and must not be
// added.
constexpr KcImplementation kMathFunctions[] = {
    {1000, Plain<AbsValue>}, {1001, Acos},  {1002, Acosh}, {1003, Asin},
    {1004, Plain<AsinhDegrees>}, {1005, Plain<AtanDegrees>}, {1006, Atan2}, {1007, Atanh},
    {1008, Rounding<Ceil>},  {1009, Cos},   {1010, Cosh},  {1011, Plain<ToDegrees>},
    {1012, Exp},             {1013, Fact},  {1014, Rounding<Floor>}, {1015, Rounding<RoundHalfUp>},
    {1016, Ln},              {1017, Log},   {1018, Log10}, {1019, Mod},
    {1020, Pi},              {1021, Power}, {1022, Plain<ToRadians>}, {1023, Rand},
    {1024, RandN},           {1025, Plain<Sign>}, {1026, Sin}, {1027, Sinc},
    {1028, Sinh},            {1029, Sqrt},  {1030, Tan},   {1031, Tanh},
};

}  // namespace

int32_t CosDegrees(double x, double& result) {
  if (!InIntRange(x)) return KOR_ERROR_SIGNIFICANCE;
  // Cosines of 0, 90, 180 and 270 degrees. Through radians, 90 would give a tiny number near 6e-17
  // and not 0. Example: 540 is 6 quarter turns, remainder 2, result -1.
  static constexpr double kExact[4] = {1.0, 0.0, -1.0, 0.0};
  const int remainder = WholeStepRemainder(x, 90.0, 4);
  result = remainder >= 0 ? kExact[remainder] : std::cos(Radians(x));
  return KOR_ERROR_NONE;
}

int32_t SinDegrees(double x, double& result) {
  if (!InIntRange(x)) return KOR_ERROR_SIGNIFICANCE;
  // The same quarters for the sine: 450 is 5 quarter turns, remainder 1, result 1; -90 has
  // remainder 3, result -1.
  static constexpr double kExact[4] = {0.0, 1.0, 0.0, -1.0};
  const int remainder = WholeStepRemainder(x, 90.0, 4);
  result = remainder >= 0 ? kExact[remainder] : std::sin(Radians(x));
  return KOR_ERROR_NONE;
}

std::span<const KcImplementation> MathImplementations() { return kMathFunctions; }

}  // namespace basefuncs
