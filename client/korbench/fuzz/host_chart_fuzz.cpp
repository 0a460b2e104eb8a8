// Fuzz entry point of the chart data block the host query product hands
// over with a chart: the block is read whole, and a short or damaged one
// must end in the archive exception, never in a crash or a leak.
#include <cstddef>
#include <cstdint>

#include "client/korbench/graphwizard/host_chart_block.h"
#include "platform/afx/exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  KcHostChartBlock block;
  try {
    block.Read(data, static_cast<DWORD>(size));
  } catch (CArchiveException* e) {
    e->Delete();
  }
  return 0;
}
