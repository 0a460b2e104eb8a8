/*
 * Keeps one process-wide set of switches that makes the kit's objects log their calls, fail a
 * chosen call or deny an interface. The setters change the shared state under the mutex and then
 * recompute the atomic flag, while Enter, Refuses and Recording read that flag first and return
 * without locking when it is false. The DescribeValue overloads turn values into the text used in
 * transcript lines.
 */
#include "kit3d/test_hooks.h"

#include <atomic>
#include <charconv>
#include <utility>
#include <map>
#include <mutex>
#include <vector>

namespace korvane::kit3d {

namespace {

struct Failure {
  int remaining;
  HRESULT result;
};

struct Hooks {
  std::mutex mutex;
  // Whether any hook is on: the kit's members look at nothing else while
  // none is.
  std::atomic<bool> active{false};
  bool recording = false;
  std::string transcript;
  std::map<std::string, Failure> failures;
  std::vector<IID> refused;

  // Must run under the mutex after a change to any of the three sources; without it a new hook
  // would stay unseen by members that test active first.
  void Update() { active = recording || !failures.empty() || !refused.empty(); }
};

Hooks& TheHooks() {
  static Hooks hooks;
  return hooks;
}

template <class T>
std::string Shortest(T value) {
  // T stays float for floats: widened to double, 0.1f would print as 0.10000000149011612.
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace

void TestHooks::StartTranscript() {
  Hooks& hooks = TheHooks();
  std::lock_guard<std::mutex> lock(hooks.mutex);
  hooks.recording = true;
  hooks.transcript.clear();
  hooks.Update();
}

std::string TestHooks::StopTranscript() {
  Hooks& hooks = TheHooks();
  std::lock_guard<std::mutex> lock(hooks.mutex);
  hooks.recording = false;
  hooks.Update();
  // The text is moved out and an empty one left, so a second stop without a start returns nothing.
  return std::exchange(hooks.transcript, std::string());
}

void TestHooks::FailCall(const std::string& member, int nth, HRESULT result) {
  Hooks& hooks = TheHooks();
  std::lock_guard<std::mutex> lock(hooks.mutex);
  // Setting the same member again replaces the pending failure and restarts its count.
  hooks.failures[member] = Failure{nth, result};
  hooks.Update();
}

void TestHooks::RefuseInterface(const IID& iid) {
  Hooks& hooks = TheHooks();
  std::lock_guard<std::mutex> lock(hooks.mutex);
  hooks.refused.push_back(iid);
  hooks.Update();
}

void TestHooks::Reset() {
  Hooks& hooks = TheHooks();
  std::lock_guard<std::mutex> lock(hooks.mutex);
  hooks.recording = false;
  hooks.transcript.clear();
  hooks.failures.clear();
  hooks.refused.clear();
  hooks.Update();
}

HRESULT TestHooks::Enter(const char* member) {
  Hooks& hooks = TheHooks();
  if (!hooks.active) return S_OK;
  std::lock_guard<std::mutex> lock(hooks.mutex);
  const auto found = hooks.failures.find(member);
  if (found == hooks.failures.end()) return S_OK;
  // With remaining at 2, the first call leaves 1 and passes, the second reaches 0 and fails. A
  // count of 0 or 1 fails the next call.
  if (--found->second.remaining > 0) return S_OK;
  const HRESULT result = found->second.result;
  // The failure fires once and is then gone.
  hooks.failures.erase(found);
  hooks.Update();
  return result;
}

bool TestHooks::Refuses(const IID& iid) {
  Hooks& hooks = TheHooks();
  if (!hooks.active) return false;
  std::lock_guard<std::mutex> lock(hooks.mutex);
  for (const IID& refused : hooks.refused)
    if (IsEqualIID(refused, iid)) return true;
  return false;
}

bool TestHooks::Recording() {
  Hooks& hooks = TheHooks();
  if (!hooks.active) return false;
  std::lock_guard<std::mutex> lock(hooks.mutex);
  return hooks.recording;
}

void TestHooks::Record(const std::string& line) {
  Hooks& hooks = TheHooks();
  std::lock_guard<std::mutex> lock(hooks.mutex);
  // Asked again under the lock, since recording may have stopped after the caller's own check.
  if (!hooks.recording) return;
  hooks.transcript += line;
  hooks.transcript += '\n';
}

std::string DescribeValue(bool value) { return value ? "-1" : "0"; }
std::string DescribeValue(short value) { return std::to_string(value); }
std::string DescribeValue(int value) { return std::to_string(value); }
std::string DescribeValue(unsigned value) { return std::to_string(value); }
std::string DescribeValue(long long value) { return std::to_string(value); }
std::string DescribeValue(float value) { return Shortest(value); }
std::string DescribeValue(double value) { return Shortest(value); }

std::string DescribeValue(const std::string& text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

}  // namespace korvane::kit3d
