// The reference-counting base of every chart element and element class
// object. An object starts with one reference, which its creator hands on;
// the last Release runs OnFinalRelease while the object is still whole and
// then destroys it. Counts are plain counters: elements live on the
// user-interface thread.
#pragma once

class KcAddRefImpl {
 public:
  KcAddRefImpl() = default;
  KcAddRefImpl(const KcAddRefImpl&) = delete;
  KcAddRefImpl& operator=(const KcAddRefImpl&) = delete;

  // The new count.
  unsigned long AddRef() { return ++m_refCount; }
  // The new count; at 0, OnFinalRelease and then the virtual destructor.
  unsigned long Release() {
    const unsigned long count = --m_refCount;
    if (count == 0) {
      OnFinalRelease();
      delete this;
    }
    return count;
  }
  unsigned long GetRefCount() const { return m_refCount; }

  // Nothing in the base; parents let their children go here.
  virtual void OnFinalRelease() {}

 protected:
  virtual ~KcAddRefImpl() = default;

 private:
  unsigned long m_refCount = 1;
};

// Adopts or shares one reference of a counted object for a scope.
template <class T>
class TAddRefPtr {
 public:
  // Takes over the reference the pointer carries (null is allowed).
  explicit TAddRefPtr(T* object = nullptr) : m_object(object) {}
  TAddRefPtr(const TAddRefPtr&) = delete;
  TAddRefPtr& operator=(const TAddRefPtr&) = delete;
  ~TAddRefPtr() {
    if (m_object != nullptr) m_object->Release();
  }
  T* get() const { return m_object; }
  T* operator->() const { return m_object; }
  explicit operator bool() const { return m_object != nullptr; }
  // Hands the reference to the caller.
  T* Detach() {
    T* object = m_object;
    m_object = nullptr;
    return object;
  }

 private:
  T* m_object;
};
