// The interlocked reference count that Axl's run-time objects share: it
// starts at 1 for the creator and deletes the object at 0.
#pragma once

#include <atomic>

#include "platform/afx/afx.h"

template <class Derived>
class TAxlRefCounted {
 public:
  TAxlRefCounted() = default;
  TAxlRefCounted(const TAxlRefCounted&) : m_refCount(1) {}
  TAxlRefCounted& operator=(const TAxlRefCounted&) { return *this; }

  ULONG AddRef() { return ++m_refCount; }
  ULONG Release() {
    const ULONG count = --m_refCount;
    if (count == 0) delete static_cast<Derived*>(this);
    return count;
  }

 protected:
  ~TAxlRefCounted() = default;

 private:
  std::atomic<ULONG> m_refCount{1};
};
