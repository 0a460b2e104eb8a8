/*
 * Checks the log's exact output by collecting each line it hands to its sink in a vector. Time is
 * a manual clock that moves only when a test advances it, so a minute's wait costs nothing. To see
 * a repeat count, a test writes, advances the clock, then calls Flush.
 */
#include "korweb/korweb_log.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/kernel/clock.h"

namespace korweb {
namespace KORVANE_FILE_NAMESPACE {

class KorwebLog : public ::testing::Test {
 protected:
  KorwebLog() : m_log([this](const std::string& line) { m_lines.push_back(line); }) { korvane::SetClock(m_clock); }
  // The clock is set through a free function, not on the log, so it is withdrawn here before the
  // fixture goes.
  ~KorwebLog() override { korvane::SetClock(nullptr); }

  std::shared_ptr<korvane::ManualClock> m_clock = std::make_shared<korvane::ManualClock>();
  std::vector<std::string> m_lines;
  // Declared after m_lines, which its sink appends to, so the vector is built first and destroyed
  // last.
  KcKorwebLog m_log;
};

TEST_F(KorwebLog, LinesCarryTheirLevel) {
  m_log.Write(KeLogLevel::Info, "serving");
  m_log.Write(KeLogLevel::Warning, "slow");
  m_log.Write(KeLogLevel::Error, "broken");
  EXPECT_EQ(m_lines, (std::vector<std::string>{"serving", "warning: slow", "error: broken"}));
}

// A line that repeats gives one line at once and one a minute with its
// count; a quiet minute lets the next one out at once.
TEST_F(KorwebLog, ARepeatedLineIsCountedOnceAMinute) {
  // The first call writes its line and the other 999 are only counted.
  for (int i = 0; i < 1000; ++i) m_log.WriteThrottled("refused 10.0.0.1", KeLogLevel::Warning, "refused 10.0.0.1");
  m_log.WriteThrottled("refused 10.0.0.2", KeLogLevel::Warning, "refused 10.0.0.2");
  EXPECT_EQ(m_lines, (std::vector<std::string>{"warning: refused 10.0.0.1", "warning: refused 10.0.0.2"}));
  m_clock->Advance(59000);
  m_log.Flush();
  EXPECT_EQ(m_lines.size(), 2u);
  // 59000 + 1000 ms: the count is due at exactly 60000, not after it.
  m_clock->Advance(1000);
  m_log.Flush();
  ASSERT_EQ(m_lines.size(), 3u);
  EXPECT_EQ(m_lines[2], "warning: refused 10.0.0.1 (999 more times in the last minute)");
  // The count just written opened a new minute, so all five are held back and counted.
  for (int i = 0; i < 5; ++i) m_log.WriteThrottled("refused 10.0.0.1", KeLogLevel::Warning, "refused 10.0.0.1");
  m_clock->Advance(60000);
  m_log.Flush();
  ASSERT_EQ(m_lines.size(), 4u);
  EXPECT_EQ(m_lines[3], "warning: refused 10.0.0.1 (5 more times in the last minute)");
  m_clock->Advance(60000);
  m_log.Flush();
  EXPECT_EQ(m_lines.size(), 4u) << "a quiet minute writes nothing";
  m_log.WriteThrottled("refused 10.0.0.1", KeLogLevel::Warning, "refused 10.0.0.1");
  EXPECT_EQ(m_lines.size(), 5u) << "and the next line goes out at once";
  m_log.WriteThrottled("refused 10.0.0.1", KeLogLevel::Warning, "refused 10.0.0.1");
  // Passing true writes the pending count although the clock has not moved.
  m_log.Flush(true);
  ASSERT_EQ(m_lines.size(), 6u);
  EXPECT_EQ(m_lines[5], "warning: refused 10.0.0.1 (1 more time before the stop)");
}

// Keys without end (a client at many addresses) share one count past the
// limit: the log stays bounded.
TEST_F(KorwebLog, KeysWithoutEndShareOneCount) {
  const size_t keys = KcKorwebLog::kMaxKeys + 500;
  for (size_t i = 0; i < keys; ++i) {
    const std::string text = "refused " + std::to_string(i);
    m_log.WriteThrottled(text, KeLogLevel::Warning, text);
  }
  // One line for each key up to the limit, plus the first under the shared count; the other 499
  // keys are counted.
  EXPECT_EQ(m_lines.size(), KcKorwebLog::kMaxKeys + 1);
  EXPECT_EQ(m_lines.back().find("warning: more lines of this kind, from other sources: "), 0u) << m_lines.back();
  m_clock->Advance(60000);
  m_log.Flush();
  // The suffix is 35 characters long, so this position means it ends the line.
  EXPECT_EQ(m_lines.back().find("(499 more times in the last minute)"), m_lines.back().size() - 35) << m_lines.back();
}

}  // namespace
}  // namespace korweb
