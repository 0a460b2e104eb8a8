#include "platform/gdi/handle_table.h"

namespace korvane::gdi {

namespace {
constexpr unsigned kIndexBits = 20;
constexpr uintptr_t kIndexMask = (uintptr_t{1} << kIndexBits) - 1;
constexpr uint32_t kReuseMask = 0x3FF;  // keeps handle values below 2^30
constexpr size_t kMaxSlots = kIndexMask;
}  // namespace

HandleTable& HandleTable::Instance() {
  // Never destroyed: objects may be released by other libraries' static
  // destructors after this one would have run.
  static HandleTable* table = new HandleTable;
  return *table;
}

uintptr_t HandleTable::Add(std::shared_ptr<GdiObject> object, bool stock) {
  if (!object) return 0;
  std::lock_guard<std::mutex> lock(m_mutex);
  size_t index;
  if (!m_free.empty()) {
    index = m_free.back();
    m_free.pop_back();
  } else {
    if (m_slots.size() >= kMaxSlots) return 0;
    index = m_slots.size();
    m_slots.emplace_back();
  }
  Slot& slot = m_slots[index];
  // The reuse count never comes back to 0, so no handle is ever below 2^20
  // and small values (system colour arguments) are never real handles.
  slot.reuse = slot.reuse % kReuseMask + 1;
  uintptr_t handle = (uintptr_t{slot.reuse} << kIndexBits) | (index + 1);
  object->m_handle = handle;
  object->m_stock = stock;
  slot.object = std::move(object);
  return handle;
}

bool HandleTable::Decode(uintptr_t handle, size_t* index) const {
  uintptr_t low = handle & kIndexMask;
  if (low == 0 || low > m_slots.size()) return false;
  *index = low - 1;
  const Slot& slot = m_slots[*index];
  return slot.object && slot.object->m_handle == handle;
}

std::shared_ptr<GdiObject> HandleTable::Find(uintptr_t handle) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  size_t index;
  if (!Decode(handle, &index)) return nullptr;
  return m_slots[index].object;
}

std::pair<std::shared_ptr<GdiObject>, std::shared_ptr<GdiObject>> HandleTable::FindPair(
    uintptr_t first, uintptr_t second) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  size_t index;
  std::pair<std::shared_ptr<GdiObject>, std::shared_ptr<GdiObject>> found;
  if (Decode(first, &index)) found.first = m_slots[index].object;
  if (Decode(second, &index)) found.second = m_slots[index].object;
  return found;
}

std::shared_ptr<GdiObject> HandleTable::Remove(uintptr_t handle) {
  std::lock_guard<std::mutex> lock(m_mutex);
  size_t index;
  if (!Decode(handle, &index)) return nullptr;
  std::shared_ptr<GdiObject> object = std::move(m_slots[index].object);
  m_free.push_back(index);
  return object;
}

}  // namespace korvane::gdi
