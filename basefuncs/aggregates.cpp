/*
 * Computes series functions one item at a time, each accumulator keeping only the running state
 * its result needs. Create picks the class from the function id. Item then checks the count and
 * types of the arguments before it hands them to the class's TakeItem, so the classes read the
 * argument values unchecked. GetResult asks the class's Result for the number unless an item has
 * failed. The failure state lives in the base class and is set through Fail, while FALSE from
 * TakeItem without Fail means that no further items are needed.
 */
#include "basefuncs/aggregates.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace basefuncs {
namespace {

// Shared by the classes that take a single number. ArgumentTypes returns a reference, so the list
// must outlive the call.
const std::vector<uint8_t> kOneNumber{KOR_TYPE_NUMBER};

// sum: the sum of the values, 0 for a series without items.
class KcSumAggregate final : public KcAggregate {
 public:
  using KcAggregate::KcAggregate;

 protected:
  const std::vector<uint8_t>& ArgumentTypes() const override { return kOneNumber; }
  KOR_BOOL TakeItem(uint32_t, const KOR_FNC_VARIANT* args) override {
    m_sum += args[0].value.dblValue;
    return TRUE;
  }
  int32_t Result(double& value) const override {
    value = m_sum;
    return KOR_ERROR_NONE;
  }

 private:
  double m_sum = 0;
};

// accum (first, last, value): the sum of the values from position first to
// last; the bounds of every item must be those of the item at position 0.
class KcAccumAggregate final : public KcAggregate {
 public:
  using KcAggregate::KcAggregate;

 protected:
  const std::vector<uint8_t>& ArgumentTypes() const override {
    static const std::vector<uint8_t> types{KOR_TYPE_INTEGER, KOR_TYPE_INTEGER, KOR_TYPE_NUMBER};
    return types;
  }
  KOR_BOOL TakeItem(uint32_t position, const KOR_FNC_VARIANT* args) override {
    const int32_t first = args[0].value.lValue;
    const int32_t last = args[1].value.lValue;
    if (position == 0) {
      m_first = first;
      m_last = last;
    } else if (first != m_first || last != m_last) {
      return Fail(KOR_ERROR_ILLEGAL_ARGUMENT);
    }
    // Widened to 64 bits so that the unsigned position compares correctly with signed bounds. In
    // 32-bit unsigned arithmetic a last of -1 would turn into the largest position.
    const int64_t at = position;
    if (at < m_first || at > m_last) return TRUE;
    m_sum += args[2].value.dblValue;
    // FALSE at the last position ends the series early without failing it. With first 2 and last
    // 4, positions 0 and 1 are passed over, 2 to 4 are added, and the item at 4 stops the feed.
    return at == m_last ? FALSE : TRUE;
  }
  int32_t Result(double& value) const override {
    value = m_sum;
    return KOR_ERROR_NONE;
  }

 private:
  int32_t m_first = -1;
  int32_t m_last = -1;
  double m_sum = 0;
};

// average, stddev, variance: count, sum and sum of squares.
class KcMeanAggregate final : public KcAggregate {
 public:
  using KcAggregate::KcAggregate;

 protected:
  const std::vector<uint8_t>& ArgumentTypes() const override { return kOneNumber; }
  KOR_BOOL TakeItem(uint32_t, const KOR_FNC_VARIANT* args) override {
    const double x = args[0].value.dblValue;
    m_count += 1;
    m_sum += x;
    m_sumOfSquares += x * x;
    // Stops while the sum is still finite, short of the double limit near 1.8e308. The test
    // applies to the average too, though that result does not use the squares: a single value of
    // 1e151 already fails.
    if (m_sumOfSquares > 1e300) return Fail(KOR_ERROR_OVERFLOW);
    return TRUE;
  }
  int32_t Result(double& value) const override {
    if (m_count == 0) return KOR_ERROR_TOO_FEW_POINTS;
    const double mean = m_sum / m_count;
    if (m_functionId == 2101) {
      value = mean;
      return KOR_ERROR_NONE;
    }
    // Sample variance from the running sums, with n - 1 as divisor, so a single item is given 0
    // instead of a division by zero. For 2, 4, 6 the sum is 12, the squares give 56 and the mean
    // is 4: (56 - 48) / 2 = 4, and the standard deviation is 2.
    const double variance = m_count == 1 ? 0.0 : (m_sumOfSquares - m_sum * mean) / (m_count - 1);
    value = m_functionId == 2106 ? std::sqrt(variance) : variance;
    return KOR_ERROR_NONE;
  }

 private:
  double m_count = 0;
  double m_sum = 0;
  double m_sumOfSquares = 0;
};

// largest, smallest.
class KcExtremeAggregate final : public KcAggregate {
 public:
  using KcAggregate::KcAggregate;

 protected:
  const std::vector<uint8_t>& ArgumentTypes() const override { return kOneNumber; }
  KOR_BOOL TakeItem(uint32_t, const KOR_FNC_VARIANT* args) override {
    const double x = args[0].value.dblValue;
    // The first item sets both extremes. Comparing it with the initial zeros would report 0 as the
    // smallest of a series of positive values.
    if (m_count++ == 0) {
      m_smallest = m_largest = x;
    } else {
      m_smallest = std::min(m_smallest, x);
      m_largest = std::max(m_largest, x);
    }
    return TRUE;
  }
  int32_t Result(double& value) const override {
    if (m_count == 0) return KOR_ERROR_TOO_FEW_POINTS;
    value = m_functionId == 2103 ? m_largest : m_smallest;
    return KOR_ERROR_NONE;
  }

 private:
  uint32_t m_count = 0;
  double m_smallest = 0;
  double m_largest = 0;
};

// avedev, kurt, skew: the values are kept. Room for the announced count is
// made at creation (up to a bound, so that a wild count costs nothing), and
// the store grows when more items come.
class KcMomentsAggregate final : public KcAggregate {
 public:
  KcMomentsAggregate(uint32_t functionId, uint32_t itemCount) : KcAggregate(functionId, itemCount) {
    // Reserves at most 1,048,576 values, 8 MB of doubles. If even that cannot be had, the
    // exception leaves the constructor and Create turns it into the out-of-memory error.
    m_values.reserve(std::min<uint32_t>(itemCount, kReservedItems));
  }

 protected:
  const std::vector<uint8_t>& ArgumentTypes() const override { return kOneNumber; }
  KOR_BOOL TakeItem(uint32_t, const KOR_FNC_VARIANT* args) override {
    // Growing past the reserved room can throw. The exception is turned into a failed item here,
    // so it does not reach the caller of Item.
    try {
      m_values.push_back(args[0].value.dblValue);
    } catch (const std::bad_alloc&) {
      return Fail(KOR_ERROR_OUT_OF_MEMORY);
    }
    return TRUE;
  }
  // Works in two passes, since the deviations need the finished mean. A single value gives 0 for
  // all three functions. For 1, 2, 6 the mean is 3 and the deviations are -2, -1, 3, so absolute
  // is 6, s2 14, s3 18 and s4 98. That makes the average deviation 2, v 7, the skew about 0.32 and
  // the kurtosis 98 / 147 - 3, about -2.33.
  int32_t Result(double& value) const override {
    const size_t n = m_values.size();
    if (n == 0) return KOR_ERROR_TOO_FEW_POINTS;
    value = 0;
    if (n == 1) return KOR_ERROR_NONE;
    double sum = 0;
    for (double x : m_values) sum += x;
    const double mean = sum / n;
    double absolute = 0, s2 = 0, s3 = 0, s4 = 0;
    for (double x : m_values) {
      const double d = x - mean;
      absolute += std::fabs(d);
      s2 += d * d;
      s3 += d * d * d;
      s4 += d * d * d * d;
    }
    const double v = s2 / (n - 1);
    switch (m_functionId) {
      case 2100:
        value = absolute / n;
        break;
      case 2104:
        // Equal values have no spread, and v would be a zero divisor here and in the default case,
        // which serves id 2102.
        value = s2 == 0 ? 0 : s3 / (n * v * std::sqrt(v));
        break;
      default:
        value = s2 == 0 ? 0 : s4 / (n * v * v) - 3.0;
        break;
    }
    return KOR_ERROR_NONE;
  }

 private:
  static constexpr uint32_t kReservedItems = 1u << 20;
  std::vector<double> m_values;
};

// linreg (x, y, selector, first, last): least squares over the items from
// first to last; selector 0 gives the slope, 1 the intercept.
class KcLinRegAggregate final : public KcAggregate {
 public:
  using KcAggregate::KcAggregate;

 protected:
  const std::vector<uint8_t>& ArgumentTypes() const override {
    static const std::vector<uint8_t> types{KOR_TYPE_NUMBER, KOR_TYPE_NUMBER, KOR_TYPE_INTEGER, KOR_TYPE_INTEGER,
                                            KOR_TYPE_INTEGER};
    return types;
  }
  KOR_BOOL TakeItem(uint32_t position, const KOR_FNC_VARIANT* args) override {
    const int32_t first = args[3].value.lValue;
    const int32_t last = args[4].value.lValue;
    // A bound of -1 leaves that side open: first becomes 0, and last becomes the announced count,
    // which no position below the count exceeds.
    const int64_t from = first == -1 ? 0 : first;
    const int64_t to = last == -1 ? static_cast<int64_t>(m_itemCount) : last;
    const int64_t at = position;
    if (at < from) return TRUE;
    // Unlike accum, the feed stops at the first item past the range, not at the last one inside
    // it.
    if (at > to) return FALSE;
    const double x = args[0].value.dblValue;
    const double y = args[1].value.dblValue;
    // Overwritten by each counted item, so the selector of the last one decides the result.
    m_selector = static_cast<int16_t>(args[2].value.lValue);
    m_count += 1;
    m_sumX += x;
    m_sumY += y;
    m_sumXX += x * x;
    m_sumXY += x * y;
    return TRUE;
  }
  // Without a counted item there is no line: -11.
  int32_t Result(double& value) const override {
    if (m_count == 0) return KOR_ERROR_TOO_FEW_POINTS;
    // Sums of products about the means, derived from the running totals. For (1,3), (2,5), (3,7)
    // sxx is 14 - 12 = 2 and the numerator 34 - 30 = 4, so the slope is 2 and the intercept (15 -
    // 12) / 3 = 1. When every x is the same, the slope is set to 0 and the intercept becomes the
    // mean of y.
    const double sxx = m_sumXX - m_sumX * m_sumX / m_count;
    const double slope = sxx == 0 ? 0 : (m_sumXY - m_sumX * m_sumY / m_count) / sxx;
    value = m_selector == 0 ? slope : m_selector == 1 ? (m_sumY - m_sumX * slope) / m_count : 0.0;
    return KOR_ERROR_NONE;
  }

 private:
  int16_t m_selector = 0;
  double m_count = 0;
  double m_sumX = 0, m_sumY = 0, m_sumXX = 0, m_sumXY = 0;
};

}  // namespace

KcAggregate::KcAggregate(uint32_t functionId, uint32_t itemCount) : m_functionId(functionId), m_itemCount(itemCount) {}

// The caller owns the returned object. An id added here must also be told apart in the Result of
// its class where that class serves several functions.
KcAggregate* KcAggregate::Create(uint32_t functionId, uint32_t itemCount, int32_t& error) {
  error = KOR_ERROR_NONE;
  try {
    switch (functionId) {
      case 1100:
        return new KcSumAggregate(functionId, itemCount);
      case 1101:
        return new KcAccumAggregate(functionId, itemCount);
      case 2100:
      case 2102:
      case 2104:
        return new KcMomentsAggregate(functionId, itemCount);
      case 2101:
      case 2106:
      case 2107:
        return new KcMeanAggregate(functionId, itemCount);
      case 2103:
      case 2105:
        return new KcExtremeAggregate(functionId, itemCount);
      case 2108:
        return new KcLinRegAggregate(functionId, itemCount);
      default:
        error = KOR_ERROR_UNKNOWN_FUNCTION;
        return nullptr;
    }
  } catch (const std::bad_alloc&) {
    error = KOR_ERROR_OUT_OF_MEMORY;
    return nullptr;
  }
}

KOR_BOOL KcAggregate::Item(uint32_t position, const KOR_FNC_VARIANT* args, uint32_t argCount) {
  if (m_failed) return FALSE;
  const std::vector<uint8_t>& types = ArgumentTypes();
  if (argCount < types.size()) return Fail(KOR_ERROR_MISSING_ARGUMENT);
  if (argCount > types.size()) return Fail(KOR_ERROR_UNEXPECTED_ARGUMENT);
  if (args == nullptr) return Fail(KOR_ERROR_ILLEGAL_ARGUMENT);
  for (size_t i = 0; i < types.size(); ++i)
    if (args[i].wType != types[i]) return Fail(KOR_ERROR_ILLEGAL_ARGUMENT);
  return TakeItem(position, args);
}

// Leaves the running state alone, so a skipped row counts neither in the sums nor in the divisor
// of an average.
KOR_BOOL KcAggregate::BadItem(uint32_t) { return m_failed ? FALSE : TRUE; }

// The result is written only on success, whereas the error code, if asked for, is written either
// way. A failed accumulator never reaches Result, and a computation error takes precedence over a
// null result pointer.
KOR_BOOL KcAggregate::GetResult(KOR_FNC_VARIANT* result, uint32_t* error) {
  int32_t code = m_failed ? m_error : KOR_ERROR_NONE;
  double value = 0;
  if (code == KOR_ERROR_NONE) code = Result(value);
  if (code == KOR_ERROR_NONE && result == nullptr) code = KOR_ERROR_ILLEGAL_ARGUMENT;
  if (error != nullptr) *error = static_cast<uint32_t>(code);
  if (code != KOR_ERROR_NONE) return FALSE;
  *result = KOR_FNC_VARIANT{};
  result->wType = KOR_TYPE_NUMBER;
  result->value.dblValue = value;
  return TRUE;
}

// Returns FALSE so that callers can fail and stop in one statement. The first error stays because
// Item refuses further items once m_failed is set.
KOR_BOOL KcAggregate::Fail(int32_t error) {
  m_failed = true;
  m_error = error;
  return FALSE;
}

}  // namespace basefuncs
