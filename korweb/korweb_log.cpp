/*
 * Keeps a log whose repeated lines are folded into counts. Write sends a line straight through;
 * WriteThrottled writes the first line of a key and after that only counts in m_repeats, until
 * Flush reports the count or drops the key. No timer runs here, so counts appear only if the
 * caller keeps calling Flush. One mutex covers the sink and the table.
 */
#include "korweb/korweb_log.h"

#include <cstdio>

#include "platform/kernel/clock.h"

namespace korweb {
namespace {

const char* LevelWord(KeLogLevel level) {
  switch (level) {
    case KeLogLevel::Warning:
      return "warning: ";
    case KeLogLevel::Error:
      return "error: ";
    case KeLogLevel::Info:
      break;
  }
  return "";
}

// The leading control byte keeps this shared key apart from keys of printable text.
constexpr char kOtherKeys[] = "\x01other";

}  // namespace

void KcKorwebLog::SetSink(Sink sink) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_sink = std::move(sink);
}

// The caller holds m_lock, so the sink runs under it and must not write to this same log: a
// std::mutex may not be locked twice by one thread.
void KcKorwebLog::Emit(KeLogLevel level, const std::string& text) {
  const std::string line = LevelWord(level) + text;
  if (m_sink)
    m_sink(line);
  else
    fprintf(stderr, "korweb: %s\n", line.c_str());
}

void KcKorwebLog::Write(KeLogLevel level, const std::string& text) {
  std::lock_guard<std::mutex> guard(m_lock);
  Emit(level, text);
}

void KcKorwebLog::WriteThrottled(const std::string& key, KeLogLevel level, const std::string& text) {
  std::lock_guard<std::mutex> guard(m_lock);
  const unsigned long long now = korvane::CurrentClock()->TickCount();
  auto it = m_repeats.find(key);
  if (it == m_repeats.end() && m_repeats.size() >= kMaxKeys) {
    // Too many keys at once (addresses without end): the rest share one.
    it = m_repeats.find(kOtherKeys);
    if (it == m_repeats.end()) {
      KsRepeat& other = m_repeats[kOtherKeys];
      other.written = now;
      other.level = level;
      other.text = "more lines of this kind, from other sources: " + text;
      Emit(level, other.text);
      return;
    }
  }
  if (it == m_repeats.end()) {
    KsRepeat& repeat = m_repeats[key];
    repeat.written = now;
    repeat.level = level;
    repeat.text = text;
    Emit(level, text);
    return;
  }
  ++it->second.count;
}

void KcKorwebLog::Flush(bool everything) {
  std::lock_guard<std::mutex> guard(m_lock);
  const unsigned long long now = korvane::CurrentClock()->TickCount();
  for (auto it = m_repeats.begin(); it != m_repeats.end();) {
    KsRepeat& repeat = it->second;
    if (!everything && now - repeat.written < kMinuteMs) {
      ++it;
      continue;
    }
    if (repeat.count == 0) {
      // A quiet minute: the next line of the key is written at once.
      it = m_repeats.erase(it);
      continue;
    }
    const bool minute = now - repeat.written >= kMinuteMs;
    Emit(repeat.level, repeat.text + " (" + std::to_string(repeat.count) +
                           (repeat.count == 1 ? " more time" : " more times") +
                           (minute ? " in the last minute)" : " before the stop)"));
    // Restarting the minute keeps the key in the table. If 5 repeats are reported at 60000 ms, the
    // key is dropped at 120000 ms only when nothing more has come.
    repeat.count = 0;
    repeat.written = now;
    ++it;
  }
}

}  // namespace korweb
