// Mathematics, trigonometry and the statistics evaluated directly, with the
// special functions that only an id reaches.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "basefuncs/tests/basefuncs_library.h"
#include "platform/kernel/clock.h"

namespace basefuncs_test {
namespace KORVANE_FILE_NAMESPACE {

using MathFunctions = BasefuncsLibrary;

// The list does not own its numbers; they live as long as the table it is written in. A copy of a
// case must not outlive that table.
struct NumberCase {
  const char* name;
  std::initializer_list<double> args;
  double expected;
};

// Holds a full argument list, not just numbers, because some errors need integers or mixed types.
struct ErrorCase {
  const char* name;
  KcArgumentList args;
  int32_t error;
};

TEST_F(MathFunctions, TrigonometryIsExactAtWholeMultiplesOfRightAngles) {
  const NumberCase cases[] = {
      {"cos", {-180}, -1}, {"cos", {90}, 0},    {"cos", {360}, 1},  {"cos", {-270}, 0},
      {"sin", {-90}, -1},  {"sin", {450}, 1},   {"sin", {180}, 0},  {"sin", {0}, 0},
      {"tan", {45}, 1},    {"tan", {-45}, -1},  {"tan", {180}, 0},  {"tan", {225}, 1},
      {"tan", {135}, -1},  {"tan", {0}, 0},
  };
  // Compared exactly. Plain conversion to radians would give about 6e-17 for the cosine of 90
  // degrees, so the library has to treat these angles apart.
  for (const NumberCase& c : cases) EXPECT_EQ(NumberOf(c.name, Numbers(c.args)), c.expected) << c.name;
  // Other angles go through rounding, so a tolerance is needed.
  EXPECT_NEAR(NumberOf("cos", Numbers({60})), 0.5, 1e-15);
  EXPECT_NEAR(NumberOf("sin", Numbers({30})), 0.5, 1e-15);
  EXPECT_NEAR(NumberOf("tan", Numbers({30})), 1 / std::sqrt(3.0), 1e-15);
}

TEST_F(MathFunctions, FunctionsOfOneNumber) {
  // int rounds to the nearest whole number with halves going up: 2.5 gives 3 and -2.5 gives -2,
  // while 2.4 gives 2. ceiling and floor of negative numbers go toward plus and minus infinity:
  // -2.1 gives -2 and -3.
  const NumberCase exact[] = {
      {"abs", {-2.5}, 2.5},      {"ceiling", {2.1}, 3},     {"ceiling", {-2.1}, -2},  {"floor", {-2.1}, -3},
      {"int", {2.5}, 3},         {"int", {-2.5}, -2},       {"int", {2.4}, 2},        {"sign", {-3}, -1},
      {"sign", {0}, 0},          {"sign", {7}, 1},          {"sqrt", {16}, 4},
      {"log10", {1000}, 3},      {"ln", {1}, 0},            {"acos", {1}, 0},         {"asin", {1}, 90},
      {"atan", {1}, 45},         {"degrees", {0}, 0},       {"radians", {180}, M_PI}, {"sinh", {0}, 0},
      {"cosh", {0}, 1},          {"tanh", {700}, 1},        {"tanh", {-700}, -1},     {"exp", {0}, 1},
      {"sinc", {0}, 1},
  };
  for (const NumberCase& c : exact) EXPECT_DOUBLE_EQ(NumberOf(c.name, Numbers(c.args)), c.expected) << c.name;
  EXPECT_DOUBLE_EQ(NumberOf("degrees", Numbers({M_PI})), 180);
  EXPECT_DOUBLE_EQ(NumberOf("pi", {}), M_PI);
  EXPECT_NEAR(NumberOf("atan2", Numbers({1, 1})), 45, 1e-12);
  // This pair shows the order, which two equal arguments cannot: x = 0 and y = -1 give -90, while
  // the usual order of y before x would give 180.
  EXPECT_NEAR(NumberOf("atan2", Numbers({0, -1})), -90, 1e-12) << "the first argument is x";
  // Hyperbolic functions take degrees, and their inverses give degrees.
  EXPECT_NEAR(NumberOf("sinh", Numbers({57.29577951308232})), std::sinh(1.0), 1e-12);
  // The hyperbolic sine of one radian goes in, so 180 / pi, about 57.3 degrees, must come back.
  EXPECT_NEAR(NumberOf("asinh", Numbers({std::sinh(1.0)})), 180 / M_PI, 1e-9);
  EXPECT_NEAR(NumberOf("acosh", Numbers({std::cosh(1.0)})), 180 / M_PI, 1e-9);
  EXPECT_NEAR(NumberOf("atanh", Numbers({std::tanh(1.0)})), 180 / M_PI, 1e-9);
  // sinc takes pi x as degrees: sin(y) / y with y = pi^2 x / 180.
  const double y = M_PI * M_PI * 0.5 / 180;
  EXPECT_DOUBLE_EQ(NumberOf("sinc", Numbers({0.5})), std::sin(y) / y);
  // A huge argument gives 0 here, whereas cos and sin refuse 1e10 as a loss of significance.
  EXPECT_EQ(NumberOf("sinc", Numbers({1e10})), 0);
}

TEST_F(MathFunctions, FactorialLogarithmsPowersAndRemainders) {
  EXPECT_EQ(NumberOf("fact", Integers({0})), 1);
  EXPECT_EQ(NumberOf("fact", Integers({1})), 1);
  EXPECT_EQ(NumberOf("fact", Integers({10})), 3628800);
  // Divided by the expected value, so the tolerance is relative; an absolute one would mean
  // nothing near 1e157.
  EXPECT_NEAR(NumberOf("fact", Integers({100})) / 9.33262154439441e157, 1, 1e-8);
  // 169 is the largest argument accepted, as 170 is an overflow in the error table below.
  EXPECT_NEAR(NumberOf("fact", Integers({169})) / 4.26906800900470e304, 1, 1e-8);
  // The number comes first and the base second.
  EXPECT_DOUBLE_EQ(NumberOf("log", Numbers({8, 2})), 3);
  // The remainder takes the sign of the dividend: -7 is -2 times 3, less 1. The divisor must be
  // positive, as the error cases show.
  EXPECT_EQ(NumberOf("mod", Numbers({-7, 3})), -1);
  EXPECT_EQ(NumberOf("mod", Numbers({7.5, 2})), 1.5);
  // Zero to a negative power gives 0, not an error, while zero to the power of zero is refused.
  EXPECT_EQ(NumberOf("power", Numbers({0, -1})), 0);
  // A negative base works with a whole exponent; -8 to the power of a third is refused below.
  EXPECT_EQ(NumberOf("power", Numbers({-2, 3})), -8);
  EXPECT_EQ(NumberOf("power", Numbers({2, 0.5})), std::sqrt(2.0));
  EXPECT_DOUBLE_EQ(NumberOf("exp", Numbers({1})), M_E);
}

TEST_F(MathFunctions, ErrorsOfTheMathematics) {
  // Some limits lie inside the range of a double: e^703, 10^301 and 170! are finite, yet count as
  // overflow. int fails at 2147483648, the first value past a signed 32-bit integer. log with base
  // 1 would divide by ln 1, which is 0, and tan at odd multiples of 90 degrees has no value, so
  // both report a division by zero.
  const ErrorCase cases[] = {
      {"acos", Numbers({1.5}), KOR_ERROR_DOMAIN},
      {"asin", Numbers({-1.01}), KOR_ERROR_DOMAIN},
      {"acosh", Numbers({0.5}), KOR_ERROR_DOMAIN},
      {"atanh", Numbers({1}), KOR_ERROR_DOMAIN},
      {"atan2", Numbers({0, 0}), KOR_ERROR_DIVIDE_BY_ZERO},
      {"ceiling", Numbers({3e9}), KOR_ERROR_SIGNIFICANCE},
      {"floor", Numbers({-3e9}), KOR_ERROR_SIGNIFICANCE},
      {"int", Numbers({2147483648.0}), KOR_ERROR_SIGNIFICANCE},
      {"cos", Numbers({1e10}), KOR_ERROR_SIGNIFICANCE},
      {"sin", Numbers({-1e10}), KOR_ERROR_SIGNIFICANCE},
      {"tan", Numbers({90}), KOR_ERROR_DIVIDE_BY_ZERO},
      {"tan", Numbers({-270}), KOR_ERROR_DIVIDE_BY_ZERO},
      {"tan", Numbers({3e9}), KOR_ERROR_SIGNIFICANCE},
      {"cosh", Numbers({40200}), KOR_ERROR_OVERFLOW},
      {"sinh", Numbers({-40200}), KOR_ERROR_OVERFLOW},
      {"exp", Numbers({703}), KOR_ERROR_OVERFLOW},
      {"exp", Numbers({-703}), KOR_ERROR_UNDERFLOW},
      {"fact", Integers({-1}), KOR_ERROR_DOMAIN},
      {"fact", Integers({170}), KOR_ERROR_OVERFLOW},
      {"ln", Numbers({0}), KOR_ERROR_DOMAIN},
      {"log10", Numbers({-1}), KOR_ERROR_DOMAIN},
      {"log", Numbers({8, 1}), KOR_ERROR_DIVIDE_BY_ZERO},
      {"log", Numbers({8, -2}), KOR_ERROR_DOMAIN},
      {"log", Numbers({0, 2}), KOR_ERROR_DOMAIN},
      {"mod", Numbers({7, 0}), KOR_ERROR_DOMAIN},
      {"mod", Numbers({7, -3}), KOR_ERROR_DOMAIN},
      {"power", Numbers({0, 0}), KOR_ERROR_DOMAIN},
      {"power", Numbers({-8, 1.0 / 3}), KOR_ERROR_DOMAIN},
      {"power", Numbers({10, 301}), KOR_ERROR_OVERFLOW},
      {"power", Numbers({10, -301}), KOR_ERROR_UNDERFLOW},
      {"sqrt", Numbers({-1}), KOR_ERROR_DOMAIN},
      {"randn", Numbers({0, -1}), KOR_ERROR_DOMAIN},
  };
  for (const ErrorCase& c : cases) EXPECT_EQ(ErrorOf(c.name, c.args), c.error) << c.name;
}

TEST_F(MathFunctions, RandomNumbersStayBetweenTheirBounds) {
  for (int i = 0; i < 200; ++i) {
    // The lower bound may be returned, the upper one may not.
    const double r = NumberOf("rand", Numbers({10, 20}));
    EXPECT_GE(r, 10);
    EXPECT_LT(r, 20);
  }
  // With a spread of 0 the result must be exactly the mean, whatever is drawn.
  EXPECT_EQ(NumberOf("randn", Numbers({5, 0})), 5) << "no variance: the mean";
  double sum = 0;
  for (int i = 0; i < 2000; ++i) sum += NumberOf("randn", Numbers({5, 1}));
  // The mean of 2000 draws with spread 1 has a standard error of about 0.022, so 0.2 is some nine
  // times that and chance alone will hardly fail the test.
  EXPECT_NEAR(sum / 2000, 5, 0.2);
}

TEST_F(MathFunctions, CombinationsPermutationsAndChiSquare) {
  // 5 * 4 / 2 = 10; perm leaves out the division and gives 20. Choosing nothing gives 1 in both.
  EXPECT_EQ(NumberOf("comb", Integers({5, 2})), 10);
  EXPECT_EQ(NumberOf("comb", Integers({5, 5})), 1);
  EXPECT_EQ(NumberOf("comb", Integers({5, 0})), 1);
  EXPECT_DOUBLE_EQ(NumberOf("comb", Integers({50, 25})), 126410606437752.0);
  EXPECT_EQ(NumberOf("perm", Integers({5, 2})), 20);
  EXPECT_EQ(NumberOf("perm", Integers({5, 0})), 1);
  EXPECT_EQ(NumberOf("perm", Integers({4, 4})), 24);
  EXPECT_NEAR(NumberOf(2004, KcArgumentList().Number(3.84).Integer(1)), 0.95, 1e-3);
  // The result is the probability below the value: for four degrees of freedom 1 - e^-5 * (1 + 5),
  // about 0.9596.
  EXPECT_NEAR(NumberOf(2004, KcArgumentList().Number(10).Integer(4)), 0.9595, 1e-4);

  // Choosing more than there are, or a negative count, is a domain error; a result too large for a
  // double is an overflow. chi2 needs a value of at least 0 and at least one degree of freedom.
  const ErrorCase cases[] = {
      {"comb", Integers({-1, 0}), KOR_ERROR_DOMAIN},
      {"comb", Integers({3, 4}), KOR_ERROR_DOMAIN},
      {"comb", Integers({5, -1}), KOR_ERROR_DOMAIN},
      {"perm", Integers({3, 4}), KOR_ERROR_DOMAIN},
      {"perm", Integers({300, 200}), KOR_ERROR_OVERFLOW},
      {"comb", Integers({2000, 1000}), KOR_ERROR_OVERFLOW},
      // A result that is no finite number fails, even at the last factor.
      {"comb", Integers({833319264, 40}), KOR_ERROR_OVERFLOW},
      {"chi2", KcArgumentList().Number(-1).Integer(2), KOR_ERROR_DOMAIN},
      {"chi2", KcArgumentList().Number(1).Integer(0), KOR_ERROR_DOMAIN},
  };
  for (const ErrorCase& c : cases) EXPECT_EQ(ErrorOf(c.name, c.args), c.error) << c.name;
}

// Most of these ids have no entry in the signature table, so Id cannot find them by name and the
// calls pass the numbers directly.
TEST_F(MathFunctions, SpecialFunctionsAreReachedByTheirIds) {
  // Values of the tables of Bessel functions: J0(1), J3(2), Y1(2).
  EXPECT_NEAR(NumberOf(2000, KcArgumentList().Integer(0).Number(1)), 0.7651976865579666, 1e-15);
  EXPECT_NEAR(NumberOf(2000, KcArgumentList().Integer(3).Number(2)), 0.1289432494744021, 1e-15);
  EXPECT_NEAR(NumberOf(2001, KcArgumentList().Integer(1).Number(2)), -0.1070324315409375, 1e-15);
  // From the factorials 1! * 2! / 4! = 2 / 24.
  EXPECT_NEAR(NumberOf(2002, Numbers({2, 3})), 1.0 / 12, 1e-7);
  // The chance of at least two hits in four tries at 0.4 each: 0.3456 + 0.1536 + 0.0256 = 0.5248.
  EXPECT_NEAR(NumberOf(2003, Numbers({2, 3, 0.4})), 0.5248, 1e-6);
  EXPECT_NEAR(NumberOf(2003, Numbers({2, 3, 0.9})), 0.9963, 1e-6);
  EXPECT_NEAR(NumberOf(2006, Numbers({0.5})), std::erf(0.5), 1e-6);
  // The function is odd, so a negative argument must give the negated value.
  EXPECT_NEAR(NumberOf(2006, Numbers({-0.5})), -std::erf(0.5), 1e-6);
  EXPECT_EQ(NumberOf(2006, Numbers({27})), 1);
  EXPECT_NEAR(NumberOf(2007, Numbers({0.5})), std::erfc(0.5), 1e-6);
  EXPECT_NEAR(NumberOf(2008, KcArgumentList().Number(1).Integer(2).Integer(2)), 0.5, 1e-6);
  // The gamma function: 5 gives 4! = 24. Negative arguments work as long as they are not whole, as
  // -1.5 does; 0 and -3 are refused in the table below.
  EXPECT_NEAR(NumberOf(2009, Numbers({5})), 24, 1e-5);
  EXPECT_NEAR(NumberOf(2009, Numbers({0.5})), std::sqrt(M_PI), 1e-6);
  EXPECT_NEAR(NumberOf(2009, Numbers({-1.5})), std::tgamma(-1.5), 1e-6);
  EXPECT_NEAR(NumberOf(2010, Numbers({1, 2})), 1 - std::exp(-2.0), 1e-6);
  // 1 - e^-1 * (1 + 1 + 1/2), about 0.0803.
  EXPECT_NEAR(NumberOf(2010, Numbers({3, 1})), 0.0803013970713942, 1e-6);
  EXPECT_NEAR(NumberOf(2011, Numbers({0})), 0.5, 1e-7);
  EXPECT_NEAR(NumberOf(2013, KcArgumentList().Number(2.0).Integer(10)), 0.9266, 1e-4);

  // Like ErrorCase, but with an id in place of the name. 171 overflows just as fact does at 170,
  // since both stand for 170!. The last two cases show that count and type checks apply to these
  // ids too: one argument is missing for 2002, and an integer is not taken as a number for 2011.
  const struct {
    uint32_t id;
    KcArgumentList args;
    int32_t error;
  } cases[] = {
      {2000, KcArgumentList().Integer(-1).Number(1), KOR_ERROR_DOMAIN},
      {2001, KcArgumentList().Integer(-2).Number(1), KOR_ERROR_DOMAIN},
      {2003, Numbers({2, 3, 1.5}), KOR_ERROR_DOMAIN},
      {2008, KcArgumentList().Number(0).Integer(1).Integer(0), KOR_ERROR_DIVIDE_BY_ZERO},
      {2009, Numbers({0}), KOR_ERROR_DOMAIN},
      {2009, Numbers({-3}), KOR_ERROR_DOMAIN},
      {2009, Numbers({171}), KOR_ERROR_OVERFLOW},
      {2009, Numbers({-169}), KOR_ERROR_OVERFLOW},
      {2010, Numbers({0, 1}), KOR_ERROR_DOMAIN},
      {2010, Numbers({1, -1}), KOR_ERROR_DOMAIN},
      {2013, KcArgumentList().Number(0).Integer(0), KOR_ERROR_DOMAIN},
      {2002, Numbers({1}), KOR_ERROR_MISSING_ARGUMENT},
      {2011, Integers({1}), KOR_ERROR_ILLEGAL_ARGUMENT},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorOfId(c.id, c.args), c.error) << c.id;
}

}  // namespace
}  // namespace basefuncs_test
