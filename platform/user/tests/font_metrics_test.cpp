#include <gtest/gtest.h>

#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/user/controls/control_support.h"
#include "platform/user/controls/font_metrics_cache.h"

namespace {

using korvane::user::FontMetricsCache;

LOGFONTA Description(int height, const char* face = "Sans") {
  LOGFONTA font{};
  font.lfHeight = height;
  std::strncpy(font.lfFaceName, face, sizeof font.lfFaceName - 1);
  return font;
}

TEST(FontMetricsCache, EachDescriptionIsMeasuredOnceUntilTheOldestMakesRoom) {
  FontMetricsCache cache;
  int measured = 0;
  auto measure = [&measured](int height) {
    return [&measured, height] {
      ++measured;
      TEXTMETRICA metrics{};
      metrics.tmHeight = height;
      return metrics;
    };
  };
  EXPECT_EQ(cache.Get(Description(-12), measure(14)).tmHeight, 14);
  EXPECT_EQ(cache.Get(Description(-12), measure(99)).tmHeight, 14);
  EXPECT_EQ(measured, 1);
  EXPECT_EQ(cache.Get(Description(-12, "Serif"), measure(15)).tmHeight, 15);
  EXPECT_EQ(measured, 2);
  // Filling it to capacity with other sizes pushes out the first description.
  for (int size = 1; size < static_cast<int>(FontMetricsCache::kCapacity); ++size)
    cache.Get(Description(-20 - size), measure(size));
  EXPECT_EQ(cache.Get(Description(-12), measure(16)).tmHeight, 16);
  EXPECT_EQ(measured, 2 + static_cast<int>(FontMetricsCache::kCapacity));
}

// The line height follows the font a handle names now: a handle freed and
// given to a larger font measures the larger font.
TEST(FontMetricsCache, ALineHeightFollowsTheFontAHandleNamesNow) {
  LOGFONTA small = Description(-10);
  HFONT first = CreateFontIndirectA(&small);
  ASSERT_NE(first, nullptr);
  const int smallHeight = korvane::user::LineHeight(first);
  EXPECT_EQ(korvane::user::LineHeight(first), smallHeight);
  DeleteObject(first);
  LOGFONTA large = Description(-40);
  HFONT second = CreateFontIndirectA(&large);
  ASSERT_NE(second, nullptr);
  EXPECT_GT(korvane::user::LineHeight(second), smallHeight + 20);
  DeleteObject(second);
}

}  // namespace
