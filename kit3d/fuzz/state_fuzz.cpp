// Fuzz entry point of the kit's state reader: any bytes are read as a chart
// state; a state that reads is written again, and what is written reads
// back to the same model and the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "kit3d/state_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  korvane::kit3d::ChartModel model;
  if (korvane::kit3d::LoadChartState(data, size, model) != S_OK) return 0;
  const std::vector<uint8_t> saved = korvane::kit3d::SaveChartState(model);
  korvane::kit3d::ChartModel back;
  if (korvane::kit3d::LoadChartState(saved.data(), saved.size(), back) != S_OK) std::abort();
  if (korvane::kit3d::SaveChartState(back) != saved) std::abort();
  return 0;
}
