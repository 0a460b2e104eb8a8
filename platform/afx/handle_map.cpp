#include "platform/afx/handle_map.h"

#include <utility>
#include <vector>

namespace korvane::afx {

// One thread's temporary wrappers, by map and handle. They are deleted at the
// thread's idle time and when the thread ends.
class TemporaryWrappers {
 public:
  ~TemporaryWrappers() { DeleteAll(); }

  static TemporaryWrappers& OfThisThread() {
    thread_local TemporaryWrappers wrappers;
    return wrappers;
  }

  CObject* Find(const HandleMap* map, void* handle) const {
    const auto table = m_tables.find(map);
    if (table == m_tables.end()) return nullptr;
    const auto entry = table->second.find(handle);
    return entry == table->second.end() ? nullptr : entry->second;
  }

  CObject* FindOrMake(const HandleMap* map, void* handle) {
    CObject*& wrapper = m_tables[map][handle];
    if (wrapper == nullptr) wrapper = map->m_kind.make(handle);
    return wrapper;
  }

  void DeleteAll() {
    // A wrapper's destructor may ask for new temporaries; those go on the
    // next round.
    while (!m_tables.empty()) {
      auto tables = std::exchange(m_tables, {});
      for (auto& [map, table] : tables) {
        for (auto& [handle, wrapper] : table) {
          map->m_kind.forget(wrapper);
          delete wrapper;
        }
      }
    }
  }

 private:
  std::unordered_map<const HandleMap*, std::unordered_map<void*, CObject*>> m_tables;
};

CObject* HandleMap::FromHandle(void* handle) {
  if (handle == nullptr) return nullptr;
  if (CObject* wrapper = LookupPermanent(handle)) return wrapper;
  return TemporaryWrappers::OfThisThread().FindOrMake(this, handle);
}

namespace {

// A thread's recent finds of permanent wrappers: every message a window of
// the class library gets finds its object, and its notices find the
// control's, so the map is asked for a few handles over and over.
struct RecentFinds {
  struct Slot {
    const HandleMap* map = nullptr;
    void* handle = nullptr;
    uint64_t generation = 0;
    CObject* wrapper = nullptr;
  };
  static constexpr size_t kSlots = 64;
  Slot slots[kSlots];

  static Slot& For(const HandleMap* map, void* handle) {
    thread_local RecentFinds recent;
    const auto key = reinterpret_cast<uintptr_t>(handle) ^ (reinterpret_cast<uintptr_t>(map) >> 4);
    return recent.slots[(key * 0x9E3779B97F4A7C15ull) >> 58];
  }
};

// Each map's generations start 2^32 apart.
uint64_t FirstGeneration() {
  static std::atomic<uint64_t> maps{0};
  return (maps.fetch_add(1, std::memory_order_relaxed) + 1) << 32;
}

}  // namespace

HandleMap::HandleMap(WrapperKind kind) : m_kind(kind), m_generation(FirstGeneration()) {}

CObject* HandleMap::LookupPermanent(void* handle) const {
  RecentFinds::Slot& slot = RecentFinds::For(this, handle);
  if (slot.map == this && slot.handle == handle &&
      slot.generation == m_generation.load(std::memory_order_acquire))
    return slot.wrapper;
  std::lock_guard lock(m_mutex);
  ++m_searches;
  const auto entry = m_permanent.find(handle);
  CObject* wrapper = entry == m_permanent.end() ? nullptr : entry->second;
  slot = {this, handle, m_generation.load(std::memory_order_relaxed), wrapper};
  return wrapper;
}

size_t HandleMap::Searches() const {
  std::lock_guard lock(m_mutex);
  return m_searches;
}

CObject* HandleMap::LookupTemporary(void* handle) const {
  return TemporaryWrappers::OfThisThread().Find(this, handle);
}

void HandleMap::SetPermanent(void* handle, CObject* wrapper) {
  std::lock_guard lock(m_mutex);
  m_permanent[handle] = wrapper;
  m_generation.fetch_add(1, std::memory_order_release);
}

void HandleMap::RemovePermanent(void* handle, const CObject* wrapper) {
  std::lock_guard lock(m_mutex);
  const auto entry = m_permanent.find(handle);
  if (entry != m_permanent.end() && entry->second == wrapper) {
    m_permanent.erase(entry);
    m_generation.fetch_add(1, std::memory_order_release);
  }
}

void DeleteTemporaryWrappers() { TemporaryWrappers::OfThisThread().DeleteAll(); }

}  // namespace korvane::afx
