// The class factory of an in-process server: a static object that lives as
// long as its library, so holding it (or locking the server) counts as a
// lock of the library, and every object is made by the function it was
// given, which also decides whether the class takes an outer unknown.
#pragma once

#include <atomic>
#include <functional>
#include <utility>

#include "platform/ole/com.h"

namespace korvane::ole {

class StaticClassFactory : public IClassFactory {
 public:
  using Create = std::function<HRESULT(IUnknown* outer, REFIID riid, void** ppv)>;

  StaticClassFactory(std::atomic<long>& locks, Create create) : m_locks(locks), m_create(std::move(create)) {}
  virtual ~StaticClassFactory() = default;

  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (ppv == nullptr) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IClassFactory)) {
      *ppv = static_cast<IClassFactory*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override {
    ++m_locks;
    return 2;
  }
  ULONG Release() override {
    --m_locks;
    return 1;
  }
  HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
    if (ppv == nullptr) return E_POINTER;
    *ppv = nullptr;
    return m_create(outer, riid, ppv);
  }
  HRESULT LockServer(BOOL lock) override {
    if (lock)
      ++m_locks;
    else
      --m_locks;
    return S_OK;
  }

 private:
  std::atomic<long>& m_locks;
  Create m_create;
};

}  // namespace korvane::ole
