// The kit's saved state: the header, a round trip and damaged states.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "kit3d/state_format.h"

namespace KORVANE_FILE_NAMESPACE {

using namespace korvane::kit3d;

TEST(Kit3DState, AFreshChartStartsWithTheHeader) {
  const std::vector<uint8_t> saved = SaveChartState(ChartModel{});
  const std::vector<uint8_t> head = {0x4B, 0x33, 0x44, 0x53, 0x01, 0x00, 0x01, 0x00};
  ASSERT_GE(saved.size(), head.size());
  EXPECT_EQ(std::vector<uint8_t>(saved.begin(), saved.begin() + 8), head);
}

}  // namespace KORVANE_FILE_NAMESPACE
