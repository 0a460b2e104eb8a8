// The world web server's log: lines with a level, to standard error
// ("korweb: warning: ...") or to a sink of the caller's. A line that can
// come many times a second (a refused connection, a message of the HTTP
// library, a failing log-in) is written through WriteThrottled under a key:
// the first at once, the ones after it within a minute only counted, and
// when the minute is over one line says how many more came. So a key never
// gives more than one line a minute, whatever the traffic. Minutes are
// those of the replaceable clock.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace korweb {

enum class KeLogLevel { Info, Warning, Error };

class KcKorwebLog {
 public:
  using Sink = std::function<void(const std::string&)>;

  // A sink gets each line without the program's name; without one, lines
  // go to standard error as "korweb: <line>".
  explicit KcKorwebLog(Sink sink = nullptr) : m_sink(std::move(sink)) {}
  void SetSink(Sink sink);

  // One line: "warning: " or "error: " before the text, nothing for info.
  void Write(KeLogLevel level, const std::string& text);
  // A line that may repeat under its key (see above).
  void WriteThrottled(const std::string& key, KeLogLevel level, const std::string& text);
  // Writes the counts of the keys whose minute is over; the server calls it
  // about once a second, and at its stop (with everything: counts whose
  // minute is not over yet too).
  void Flush(bool everything = false);

  // Keys held at most; past it, new keys share one count.
  static constexpr size_t kMaxKeys = 4096;
  static constexpr unsigned long long kMinuteMs = 60000;

 private:
  struct KsRepeat {
    unsigned long long written = 0;  // when its last line was written
    unsigned long long count = 0;    // lines left out since
    KeLogLevel level = KeLogLevel::Info;
    std::string text;
  };
  void Emit(KeLogLevel level, const std::string& text);

  std::mutex m_lock;
  Sink m_sink;
  std::map<std::string, KsRepeat> m_repeats;
};

}  // namespace korweb
