// Instruction counts of a benchmark's measured regions, so that ratios can be
// checked on a machine too loaded to time them. Run the benchmark under
// callgrind with collection off at the start (bench/count_instructions.sh
// does): collection is switched on only inside the regions a benchmark marks
// with InstructionCount::Region, and at the end of each run the counts are
// dumped under the benchmark's label and the number of regions, which the
// script divides. Outside valgrind each mark is a few instructions.
#pragma once

#include <valgrind/callgrind.h>

#include <string>

class InstructionCount {
 public:
  // Counts from zero for the run of the benchmark named `label`.
  explicit InstructionCount(std::string label) : m_label(std::move(label)) { CALLGRIND_ZERO_STATS; }
  InstructionCount(const InstructionCount&) = delete;
  InstructionCount& operator=(const InstructionCount&) = delete;
  ~InstructionCount() {
    const std::string dump = m_label + " regions=" + std::to_string(m_regions);
    CALLGRIND_DUMP_STATS_AT(dump.c_str());
  }

  // Collects while it lives.
  class Region {
   public:
    explicit Region(InstructionCount& count) : m_count(count) { CALLGRIND_TOGGLE_COLLECT; }
    Region(const Region&) = delete;
    Region& operator=(const Region&) = delete;
    ~Region() {
      CALLGRIND_TOGGLE_COLLECT;
      ++m_count.m_regions;
    }

   private:
    InstructionCount& m_count;
  };

 private:
  std::string m_label;
  long m_regions = 0;
};
