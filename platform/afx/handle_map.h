// The maps from system handles (windows, device contexts, drawing objects) to
// the class library objects that wrap them.
//
// An object that attaches a handle is its permanent wrapper, known to every
// thread until it detaches. FromHandle on a handle that nothing has attached
// makes a temporary wrapper for the calling thread; temporary wrappers never
// own their handles and live until the thread next idles in its message loop
// (CWinThread::OnIdle) or ends, so a pointer returned by FromHandle must not
// be kept across messages.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <unordered_map>

#include "platform/afx/object.h"

namespace korvane::afx {

class HandleMap {
 public:
  // How a map makes a temporary wrapper for a handle and how it takes the
  // handle out of one before deleting it (so the handle is not destroyed).
  struct WrapperKind {
    CObject* (*make)(void* handle);
    void (*forget)(CObject* wrapper);
  };

  explicit HandleMap(WrapperKind kind);
  HandleMap(const HandleMap&) = delete;
  HandleMap& operator=(const HandleMap&) = delete;

  // The permanent wrapper, else the calling thread's temporary one (made
  // now when missing); null for a null handle.
  CObject* FromHandle(void* handle);
  // Each thread keeps its recent finds, good while the map is unchanged.
  CObject* LookupPermanent(void* handle) const;
  CObject* LookupTemporary(void* handle) const;
  void SetPermanent(void* handle, CObject* wrapper);
  // Forgets the permanent wrapper of the handle, when it is that one.
  void RemovePermanent(void* handle, const CObject* wrapper);
  // How many look-ups searched the permanent wrappers (kept finds aside).
  size_t Searches() const;

 private:
  friend class TemporaryWrappers;

  WrapperKind m_kind;
  mutable std::mutex m_mutex;
  std::unordered_map<void*, CObject*> m_permanent;
  // Changes with every change of the permanent wrappers; it starts apart
  // from every other map's, so that no kept find outlives its map.
  std::atomic<uint64_t> m_generation;
  mutable size_t m_searches = 0;
};

// Deletes the calling thread's temporary wrappers of every map.
void DeleteTemporaryWrappers();

}  // namespace korvane::afx
