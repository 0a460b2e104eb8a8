// The handlers found in the message maps, kept per thread. Every message a
// window gets, and every command or notice routed to a target, looks its
// handler up along a chain of maps (the class's own, then its bases'), most
// of them many times over: typing a character sends some thirty messages.
// The maps are fixed tables, so an entry found (or the finding that there is
// none) stays right; a slot holds the last query that fell on it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/afx/cmd_target.h"

namespace korvane::afx {

struct MessageMapQuery {
  const AFX_MSGMAP* map;  // the target class's own map, first of its chain
  UINT message;
  UINT code;     // a command's or notice's notification code
  UINT id;       // and its command or control id
  bool command;  // OnCmdMsg's look-up (message, code and id) or a window message's
  bool operator==(const MessageMapQuery&) const = default;
};

class MessageMapCache {
 public:
  // The entry for `query`; search(query) finds it when this thread has not
  // kept it.
  template <class Search>
  const AFX_MSGMAP_ENTRY* Find(const MessageMapQuery& query, Search&& search) {
    Slot& slot = m_slots[IndexOf(query)];
    if (slot.used && slot.query == query) return slot.entry;
    ++m_searches;
    slot.query = query;
    slot.entry = search(query);
    slot.used = true;
    return slot.entry;
  }

  // How many look-ups searched the maps.
  size_t Searches() const { return m_searches; }

  static MessageMapCache& OfThisThread();

 private:
  static constexpr size_t kSlotBits = 9;

  struct Slot {
    MessageMapQuery query{};
    const AFX_MSGMAP_ENTRY* entry = nullptr;
    bool used = false;
  };

  static size_t IndexOf(const MessageMapQuery& query) {
    uint64_t mixed = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(query.map)) ^
                     (uint64_t{query.message} << 32) ^ (uint64_t{query.code} << 16) ^ query.id ^
                     (query.command ? 0x5555u : 0u);
    mixed *= 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(mixed >> (64 - kSlotBits));
  }

  Slot m_slots[size_t{1} << kSlotBits];
  size_t m_searches = 0;
};

}  // namespace korvane::afx
