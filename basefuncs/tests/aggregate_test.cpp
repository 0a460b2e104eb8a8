// The accumulators of the eleven aggregates over series with bad items and
// empty series, through the aggregate exports.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "basefuncs/tests/basefuncs_library.h"

namespace basefuncs_test {
namespace KORVANE_FILE_NAMESPACE {

using xflhost::KcSeriesItem;

// Run takes one accumulator through its whole life: init, items in order, result, custom message,
// cleanup. The tests that need to see the return value of a single call go through the exports
// themselves.
class Aggregates : public BasefuncsLibrary {
 protected:
  // The series of one number per item; NaN marks a bad item.
  static std::vector<KcSeriesItem> Series(std::initializer_list<double> values) {
    std::vector<KcSeriesItem> items;
    for (double value : values) {
      // NaN compares unequal even to itself, so the marker can only be recognised by isnan.
      if (std::isnan(value)) {
        items.emplace_back(std::nullopt);
      } else {
        items.emplace_back(Numbers({value}).Records());
      }
    }
    return items;
  }

  // The result of the aggregate over the series, or the error code through
  // `error`.
  static std::optional<double> Run(const char* name, const std::vector<KcSeriesItem>& items, int32_t* error = nullptr) {
    const KOR_FNC_SIGNATURE_INFO* function = Host().FindFunction(name);
    EXPECT_NE(function, nullptr) << name;
    // A pointer that is deliberately not null, so the check after init proves that init itself
    // cleared it.
    KOR_NEXT_ITEM_FUNCTION next = reinterpret_cast<KOR_NEXT_ITEM_FUNCTION>(1);
    KOR_AGGREGATE accumulator = nullptr;
    uint32_t code = 0;
    EXPECT_TRUE(Exports().aggregateInit(function->dwFunctionId, static_cast<uint32_t>(items.size()), &next,
                                        &accumulator, &code));
    EXPECT_EQ(next, nullptr) << "the host takes the items in order";
    for (uint32_t at = 0; at < items.size(); ++at) {
      // An item without records goes through the bad-item export but still uses up its position.
      const KcSeriesItem& item = items[at];
      const bool goOn = item ? Exports().aggregateItem(accumulator, at, item->data(), static_cast<uint32_t>(item->size()))
                             : Exports().aggregateBadItem(accumulator, at);
      // A refusal can mean a failure or that nothing more is needed, so feeding stops but the
      // result is still asked for; only that call tells the two apart.
      if (!goOn) break;
    }
    KcHostValue result;
    const bool done = Exports().aggregateGetResult(accumulator, result.Record(), &code);
    // A length of 0 is expected in every case, success or error. The call needs the accumulator,
    // so it comes before the cleanup.
    EXPECT_EQ(Exports().aggregateGetCustomErrorMessage(accumulator, code, nullptr, 0), 0u);
    // Cleaned up before the early return below, so failed runs release their accumulator too.
    Exports().aggregateCleanup(accumulator);
    if (error != nullptr) *error = static_cast<int32_t>(code);
    // The code is expected to be 0 only on success; after a failure it is handed back through
    // `error` for the caller to check.
    if (!done) return std::nullopt;
    EXPECT_EQ(code, 0u);
    EXPECT_EQ(result->wType, KOR_TYPE_NUMBER);
    return result->value.dblValue;
  }

  static int32_t ErrorOfSeries(const char* name, const std::vector<KcSeriesItem>& items) {
    int32_t error = 0;
    EXPECT_FALSE(Run(name, items, &error).has_value()) << name;
    return error;
  }
};

const double kBad = std::nan("");

TEST_F(Aggregates, SeriesStatistics) {
  // The mean is 5 and the squared deviations sum to 9 + 1 + 1 + 1 + 0 + 0 + 4 + 16 = 32, divided
  // by n - 1 = 7 for the variance. The absolute deviations sum to 12, and 12 / 8 = 1.5.
  const std::initializer_list<double> values{2, 4, 4, 4, 5, 5, 7, 9};
  EXPECT_EQ(Run("sum", Series(values)), 40);
  EXPECT_EQ(Run("average", Series(values)), 5);
  EXPECT_DOUBLE_EQ(*Run("variance", Series(values)), 32.0 / 7);
  EXPECT_DOUBLE_EQ(*Run("stddev", Series(values)), std::sqrt(32.0 / 7));
  EXPECT_EQ(Run("largest", Series(values)), 9);
  EXPECT_EQ(Run("smallest", Series(values)), 2);
  EXPECT_DOUBLE_EQ(*Run("avedev", Series(values)), 1.5);
  // With v = 32/7: skew = sum (x-m)^3 / (n v sqrt v), kurt = sum (x-m)^4 / (n v^2) - 3.
  const double v = 32.0 / 7;
  // The cubes are -27, three times -1, 8 and 64, together 42; the fourth powers are 81, three
  // times 1, 16 and 256, together 356. These sums are divided by n = 8, although v itself was
  // divided by n - 1.
  EXPECT_DOUBLE_EQ(*Run("skew", Series(values)), 42.0 / (8 * v * std::sqrt(v)));
  EXPECT_DOUBLE_EQ(*Run("kurt", Series(values)), 356.0 / (8 * v * v) - 3);
}

TEST_F(Aggregates, OneItemEqualItemsAndEmptySeries) {
  // With one item the divisor n - 1 would be 0; these aggregates must answer 0 instead of an error
  // or NaN.
  for (const char* name : {"stddev", "variance", "avedev", "skew", "kurt"}) {
    EXPECT_EQ(Run(name, Series({7})), 0) << name;
  }
  // Equal items have variance 0, by which the formulas of skew and kurt would divide.
  EXPECT_EQ(Run("skew", Series({3, 3, 3})), 0);
  EXPECT_EQ(Run("kurt", Series({3, 3, 3})), 0);
  EXPECT_EQ(Run("sum", {}), 0) << "an empty sum is 0";
  EXPECT_EQ(Run("accum", {}), 0);
  for (const char* name : {"average", "stddev", "variance", "largest", "smallest", "avedev", "kurt", "skew", "linreg"}) {
    EXPECT_EQ(ErrorOfSeries(name, {}), KOR_ERROR_TOO_FEW_POINTS) << name;
    // A series of bad items alone counts as empty.
    EXPECT_EQ(ErrorOfSeries(name, Series({kBad, kBad})), KOR_ERROR_TOO_FEW_POINTS) << name;
  }
}

TEST_F(Aggregates, BadItemsAreSkipped) {
  // The divisor counts good items only: 6 / 2 = 3, where counting the bad one would give 2.
  EXPECT_EQ(Run("average", Series({2, kBad, 4})), 3);
  EXPECT_EQ(Run("sum", Series({kBad, 1, kBad, 2})), 3);
  // The maximum has to start from the first good item; starting from 0 would give 0 here.
  EXPECT_EQ(Run("largest", Series({kBad, -5, -9})), -5);
  EXPECT_EQ(Run("avedev", Series({1, kBad, 3})), 1);
}

TEST_F(Aggregates, WrongItemsFailTheAccumulatorForGood) {
  // The second item is replaced in turn by one of the wrong type, one without arguments and one
  // with an argument too many, and each has its own error code.
  std::vector<KcSeriesItem> items = Series({1, 2});
  items[1] = KcArgumentList().Integer(2).Records();
  EXPECT_EQ(ErrorOfSeries("average", items), KOR_ERROR_ILLEGAL_ARGUMENT);
  items[1] = KcArgumentList().Records();
  EXPECT_EQ(ErrorOfSeries("sum", items), KOR_ERROR_MISSING_ARGUMENT);
  items[1] = Numbers({1, 2}).Records();
  EXPECT_EQ(ErrorOfSeries("smallest", items), KOR_ERROR_UNEXPECTED_ARGUMENT);
  // The square of 1e200 is beyond the range of a double.
  EXPECT_EQ(ErrorOfSeries("variance", Series({1e200, 1})), KOR_ERROR_OVERFLOW);

  // Once failed, every later item and bad item is refused and the first
  // error stays.
  KOR_AGGREGATE accumulator = nullptr;
  uint32_t error = 0;
  ASSERT_TRUE(Exports().aggregateInit(2101, 3, nullptr, &accumulator, &error));
  const KcArgumentList wrong = Integers({1});
  const KcArgumentList right = Numbers({1});
  EXPECT_FALSE(Exports().aggregateItem(accumulator, 0, wrong.Records().data(), 1));
  // This item would be valid on its own; it is refused only because the one before it failed.
  EXPECT_FALSE(Exports().aggregateItem(accumulator, 1, right.Records().data(), 1));
  EXPECT_FALSE(Exports().aggregateBadItem(accumulator, 2));
  KcHostValue result;
  // A marker value that shows whether a failed call writes into the record.
  result.Record()->value.dblValue = 42;
  EXPECT_FALSE(Exports().aggregateGetResult(accumulator, result.Record(), &error));
  EXPECT_EQ(static_cast<int32_t>(error), KOR_ERROR_ILLEGAL_ARGUMENT);
  EXPECT_EQ(result->value.dblValue, 42) << "the result record is left untouched";
  Exports().aggregateCleanup(accumulator);
}

TEST_F(Aggregates, UnknownIdsCreateNothing) {
  KOR_AGGREGATE accumulator = nullptr;
  KOR_NEXT_ITEM_FUNCTION next = nullptr;
  uint32_t error = 0;
  // 2004 is the id of chi2, an ordinary function: a known id is not enough, it must belong to an
  // aggregate.
  for (uint32_t id : {1000u, 2004u, 3000u, 9999u}) {
    EXPECT_FALSE(Exports().aggregateInit(id, 3, &next, &accumulator, &error)) << id;
    EXPECT_EQ(static_cast<int32_t>(error), KOR_ERROR_UNKNOWN_FUNCTION);
    // The pointer stays null after a failed init, so there is nothing to clean up.
    EXPECT_EQ(accumulator, nullptr);
  }
}

TEST_F(Aggregates, AccumSumsItsRangeAndStopsAfterIt) {
  auto item = [](int32_t first, int32_t last, double value) {
    return KcArgumentList().Integer(first).Integer(last).Number(value);
  };
  // The first two numbers of an item are the positions to sum, counted from 0, so only the second
  // and third values are added: 20 + 30 = 50.
  const KcArgumentList items[] = {item(1, 2, 10), item(1, 2, 20), item(1, 2, 30), item(1, 2, 40)};
  KOR_AGGREGATE accumulator = nullptr;
  uint32_t error = 0;
  ASSERT_TRUE(Exports().aggregateInit(1101, 4, nullptr, &accumulator, &error));
  EXPECT_TRUE(Exports().aggregateItem(accumulator, 0, items[0].Records().data(), 3));
  EXPECT_TRUE(Exports().aggregateItem(accumulator, 1, items[1].Records().data(), 3));
  // The item at the last position is counted although the call returns false; leaving it out would
  // give 20.
  EXPECT_FALSE(Exports().aggregateItem(accumulator, 2, items[2].Records().data(), 3)) << "nothing more needed";
  KcHostValue result;
  ASSERT_TRUE(Exports().aggregateGetResult(accumulator, result.Record(), &error));
  EXPECT_EQ(result->value.dblValue, 50);
  Exports().aggregateCleanup(accumulator);

  // The range must be the same in every item; here the last position changes from 3 to 2.
  std::vector<KcSeriesItem> changed{item(0, 3, 1).Records(), item(0, 2, 1).Records()};
  EXPECT_EQ(ErrorOfSeries("accum", changed), KOR_ERROR_ILLEGAL_ARGUMENT);
  // A range that starts past the end of the series is no error; its sum is empty and therefore 0.
  std::vector<KcSeriesItem> outside{item(5, 9, 1).Records(), item(5, 9, 2).Records()};
  EXPECT_EQ(Run("accum", outside), 0);
}

TEST_F(Aggregates, LinearRegression) {
  // With first and last both left at -1 all points count, as the three-point series below relies
  // on.
  auto point = [](double x, double y, int32_t selector, int32_t first = -1, int32_t last = -1) -> KcSeriesItem {
    return KcArgumentList().Number(x).Number(y).Integer(selector).Integer(first).Integer(last).Records();
  };
  // The points lie exactly on y = 2x + 1, so selector 0 gives the slope 2 and selector 1 the
  // intercept 1, while selector 2 gives 0 for such a perfect fit.
  for (int32_t selector : {0, 1, 2}) {
    const std::vector<KcSeriesItem> series{point(0, 1, selector), point(1, 3, selector), point(2, 5, selector)};
    EXPECT_DOUBLE_EQ(*Run("linreg", series), selector == 0 ? 2 : selector == 1 ? 1 : 0) << selector;
  }
  // Items outside first..last are not counted; a vertical series has slope 0.
  const std::vector<KcSeriesItem> ranged{point(0, 100, 0, 1, 2), point(1, 3, 0, 1, 2), point(2, 5, 0, 1, 2),
                                         point(3, 100, 0, 1, 2)};
  EXPECT_DOUBLE_EQ(*Run("linreg", ranged), 2);
  EXPECT_EQ(Run("linreg", {point(1, 1, 0), point(1, 5, 0)}), 0);
  // The range starts at position 3 but the series has only position 0, so no point is left to fit.
  EXPECT_EQ(ErrorOfSeries("linreg", {point(5, 5, 0, 3, -1)}), KOR_ERROR_TOO_FEW_POINTS) << "nothing counted";
}

// The stores of avedev, kurt and skew grow when more items come than were
// announced.
TEST_F(Aggregates, StoredValuesGrowPastTheAnnouncedCount) {
  KOR_AGGREGATE accumulator = nullptr;
  uint32_t error = 0;
  ASSERT_TRUE(Exports().aggregateInit(2100, 1, nullptr, &accumulator, &error));
  // Only one item was announced, yet a hundred are accepted.
  for (uint32_t at = 0; at < 100; ++at) {
    const KcArgumentList item = Numbers({at % 2 == 0 ? 1.0 : 3.0});
    ASSERT_TRUE(Exports().aggregateItem(accumulator, at, item.Records().data(), 1));
  }
  KcHostValue result;
  ASSERT_TRUE(Exports().aggregateGetResult(accumulator, result.Record(), &error));
  // Fifty ones and fifty threes have the mean 2, and each lies 1 away from it. A lost or damaged
  // value would shift this.
  EXPECT_EQ(result->value.dblValue, 1);
  Exports().aggregateCleanup(accumulator);

  // A wild announced count costs nothing up front.
  ASSERT_TRUE(Exports().aggregateInit(2102, 0xFFFFFFFFu, nullptr, &accumulator, &error));
  // An accumulator that received no item and was not asked for a result can be cleaned up all the
  // same.
  Exports().aggregateCleanup(accumulator);
}

// Goes through the host's own Aggregate call instead of the exports, so it covers the error text
// with the function's name and the passing on of bad items.
TEST_F(Aggregates, TheHostReportsAggregateErrorsByName) {
  KcHostValue result;
  std::string message;
  EXPECT_FALSE(Host().Aggregate(*Host().FindFunction("average"), {}, result, message));
  EXPECT_EQ(message, "Error: \"average\" - not enough data points for aggregate calculation");
  EXPECT_TRUE(Host().Aggregate(*Host().FindFunction("sum"), Series({1, kBad, 2}), result, message));
  EXPECT_EQ(result->value.dblValue, 3);
}

}  // namespace
}  // namespace basefuncs_test
