// The reference count of result data: values, rows, row layouts, column
// descriptions, data locales and blobs. A new object's count is 1, owned by its
// creator; AddRef and Release change it atomically, so references may be given
// up on any thread, and Release destroys the object when the count reaches
// zero. The destructor is the class's one virtual operation and is protected:
// such objects are only destroyed by Release.
#pragma once

#include <atomic>

#include "platform/kernel/win_types.h"

class KcRefCounted {
 public:
  KcRefCounted(const KcRefCounted&) = delete;
  KcRefCounted& operator=(const KcRefCounted&) = delete;

  // The new count.
  ULONG AddRef() { return static_cast<ULONG>(m_refCount.fetch_add(1, std::memory_order_relaxed) + 1); }
  // Adds the references of `count` new holders in one step.
  void AddRefs(ULONG count) { m_refCount.fetch_add(static_cast<LONG>(count), std::memory_order_relaxed); }
  ULONG Release() {
    const LONG count = m_refCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (count == 0) delete this;
    return static_cast<ULONG>(count);
  }
  // Gives up the references of `count` holders in one step.
  void ReleaseRefs(ULONG count) {
    if (count == 0) return;
    if (m_refCount.fetch_sub(static_cast<LONG>(count), std::memory_order_acq_rel) == static_cast<LONG>(count))
      delete this;
  }
  // Whether the caller's reference is the only one: no other holder can then
  // reach the object, and the caller may destroy it without counting down.
  bool IsHeldAlone() const { return m_refCount.load(std::memory_order_acquire) == 1; }

 protected:
  KcRefCounted() = default;
  virtual ~KcRefCounted() = default;

 private:
  std::atomic<LONG> m_refCount{1};
};

namespace korvane {

// Gives up references one holder after another, in one step for each run of
// references to the same object (a locale or layout that many values or rows
// share).
class ReleaseRun {
 public:
  ReleaseRun() = default;
  ReleaseRun(const ReleaseRun&) = delete;
  ReleaseRun& operator=(const ReleaseRun&) = delete;
  ~ReleaseRun() { Flush(); }

  // One reference to the object (null: none) to give up.
  void Add(KcRefCounted* object) noexcept {
    if (object == nullptr) return;
    if (object != m_object) {
      Flush();
      m_object = object;
    }
    ++m_count;
  }
  void Flush() noexcept {
    if (m_object != nullptr) m_object->ReleaseRefs(m_count);
    m_object = nullptr;
    m_count = 0;
  }

 private:
  KcRefCounted* m_object = nullptr;
  ULONG m_count = 0;
};

}  // namespace korvane
