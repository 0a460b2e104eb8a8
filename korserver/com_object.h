// What every object of the world data server shares: an atomic reference
// count, the free-threaded marshaler (so that callers asking for IMarshal
// see a free-threaded object), and the module's count of live objects that
// DllCanUnloadNow reads.
#pragma once

#include <atomic>

#include "platform/ole/com.h"
#include "korserver/module_state.h"
#include "platform/ole/marshal.h"

namespace korserver {

template <class Interface, const IID& kIid>
class KcComObject : public Interface {
 public:
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (ppv == nullptr) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, kIid)) {
      *ppv = static_cast<Interface*>(this);
      AddRef();
      return S_OK;
    }
    if (IsEqualIID(riid, IID_IMarshal) && m_marshaler != nullptr) return m_marshaler->QueryInterface(riid, ppv);
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++m_refs; }
  ULONG Release() override {
    const ULONG count = --m_refs;
    if (count == 0) {
      // The marshaler's reference to us is not counted: keep the object
      // alive while the marshaler goes.
      m_refs = 1;
      if (m_marshaler != nullptr) m_marshaler->Release();
      m_marshaler = nullptr;
      delete this;
    }
    return count;
  }

 protected:
  KcComObject() { ++ModuleLockCount(); }
  virtual ~KcComObject() { --ModuleLockCount(); }
  // The object's final construction step; E_OUTOFMEMORY when the marshaler
  // cannot be made.
  HRESULT CreateMarshaler() { return CoCreateFreeThreadedMarshaler(this, &m_marshaler); }

 private:
  std::atomic<ULONG> m_refs{1};
  IUnknown* m_marshaler = nullptr;
};

}  // namespace korserver
