// What a component's host raised, for the tests of the component hosts (web
// browser, media player): a host that records each event with its
// parameters as "name=value" texts instead of posting it, and a message
// loop turned until a condition holds.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "gpk/props/event_data.h"
#include "gpk/props/variable.h"
#include "platform/user/message_queue.h"

namespace axl_test {

struct RaisedEvent {
  LONG id;
  std::vector<std::string> params;
};

template <class Host, class Object>
class RecordingHost : public Host {
 public:
  RecordingHost(Object* owner, std::vector<RaisedEvent>* events) : Host(owner), m_events(events) {}
  void GenerateEvent(KeEventType, LONG dispId, KcEventData* data) override {
    RaisedEvent event{dispId, {}};
    if (data != nullptr) {
      KcVariableDLP list;
      data->GetEventParameters(&list);
      for (POSITION position = list.GetHeadPosition(); position != nullptr;) {
        KcVariable* variable = list.GetNext(position);
        CString text;
        if (variable->GetValue() != nullptr) variable->GetValue()->GetValue(text);
        event.params.push_back(std::string(variable->GetName()) + "=" + std::string(text));
      }
      delete data;
    }
    m_events->push_back(event);
  }

 private:
  std::vector<RaisedEvent>* m_events;
};

inline int Count(const std::vector<RaisedEvent>& events, LONG id) {
  int count = 0;
  for (const RaisedEvent& event : events) count += event.id == id ? 1 : 0;
  return count;
}

// Turns the message loop until the condition holds or the time passes.
inline bool PumpUntil(const std::function<bool()>& done, int milliseconds = 10000) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    MSG message;
    while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&message);
      ::DispatchMessageA(&message);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace axl_test
