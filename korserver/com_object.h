// What every object of the world data server shares: an atomic reference
// count, the free-threaded marshaler (so that callers asking for IMarshal
// see a free-threaded object; an apartment object such as the database
// connection has none), and the module's count of live objects that
// DllCanUnloadNow reads.
//
// An object may be made inside an outer object (aggregated): its interfaces
// then pass every QueryInterface, AddRef and Release to the outer object,
// and the outer object holds it through its inner unknown, which alone
// counts the object's own references.
#pragma once

#include <atomic>
#include <new>

#include "platform/ole/com.h"
#include "korserver/module_state.h"
#include "platform/ole/marshal.h"

namespace korserver {

template <class Interface, const IID& kIid, bool kFreeThreaded = true>
class KcComObject : public Interface {
 public:
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (m_pOuter != nullptr) return m_pOuter->QueryInterface(riid, ppv);
    return InnerQueryInterface(riid, ppv);
  }
  ULONG AddRef() override { return m_pOuter != nullptr ? m_pOuter->AddRef() : InnerAddRef(); }
  ULONG Release() override { return m_pOuter != nullptr ? m_pOuter->Release() : InnerRelease(); }

  // The unknown that controls the object's life: the outer object's when
  // aggregated, else the object itself.
  IUnknown* ControllingUnknown() { return m_pOuter != nullptr ? m_pOuter : static_cast<Interface*>(this); }

  // A class factory's way in for a class that may be aggregated: with an
  // outer unknown only IUnknown may be asked for (CLASS_E_NOAGGREGATION
  // otherwise), and the answer is the inner unknown.
  template <class T>
  static HRESULT CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv) {
    if (ppv == nullptr) return E_INVALIDARG;
    *ppv = nullptr;
    if (pUnkOuter != nullptr && !IsEqualIID(riid, IID_IUnknown)) return CLASS_E_NOAGGREGATION;
    T* pObject = nullptr;
    HRESULT hr = Construct<T>(pUnkOuter, &pObject);
    if (FAILED(hr)) return hr;
    hr = pObject->InnerQueryInterface(riid, ppv);
    pObject->InnerRelease();
    return hr;
  }

  // The server's own way to make an object standing alone: one reference,
  // or null when it cannot be made.
  template <class T>
  static T* CreateObject() {
    T* pObject = nullptr;
    return SUCCEEDED(Construct<T>(nullptr, &pObject)) ? pObject : nullptr;
  }

 protected:
  KcComObject() { ++ModuleLockCount(); }
  virtual ~KcComObject() { --ModuleLockCount(); }
  // The object's first construction step; E_OUTOFMEMORY when the
  // marshaler cannot be made. The marshaler answers for the controlling
  // unknown.
  HRESULT CreateMarshaler() {
    if constexpr (kFreeThreaded)
      return CoCreateFreeThreadedMarshaler(ControllingUnknown(), &m_marshaler);
    else
      return S_OK;
  }
  // The object's construction step after the marshaler: a failure ends the
  // object before anyone holds it.
  virtual HRESULT FinalConstruct() { return S_OK; }
  // Further interfaces of a derived class: the pointer for riid, or null.
  virtual void* FindInterface(REFIID /*riid*/) { return nullptr; }

 private:
  template <class T>
  static HRESULT Construct(IUnknown* pUnkOuter, T** ppObject) {
    T* pObject = new (std::nothrow) T();
    if (pObject == nullptr) return E_OUTOFMEMORY;
    pObject->m_pOuter = pUnkOuter;
    HRESULT hr = pObject->CreateMarshaler();
    if (SUCCEEDED(hr)) hr = pObject->FinalConstruct();
    if (FAILED(hr)) {
      pObject->InnerRelease();
      return hr;
    }
    *ppObject = pObject;
    return S_OK;
  }

  // The unknown an outer object holds: it alone counts this object's
  // references and answers its interfaces.
  struct InnerUnknown final : IUnknown {
    explicit InnerUnknown(KcComObject* pOwner) : m_pOwner(pOwner) {}
    HRESULT QueryInterface(REFIID riid, void** ppv) override { return m_pOwner->InnerQueryInterface(riid, ppv); }
    ULONG AddRef() override { return m_pOwner->InnerAddRef(); }
    ULONG Release() override { return m_pOwner->InnerRelease(); }
    KcComObject* m_pOwner;
  };

  HRESULT InnerQueryInterface(REFIID riid, void** ppv) {
    if (ppv == nullptr) return E_POINTER;
    *ppv = nullptr;
    if (IsEqualIID(riid, IID_IUnknown)) {
      // Aggregated, the outer object's IUnknown is the object's identity
      // and the outer object asks for this one.
      *ppv = m_pOuter != nullptr ? static_cast<IUnknown*>(&m_inner) : static_cast<IUnknown*>(static_cast<Interface*>(this));
      InnerAddRef();
      return S_OK;
    }
    if (IsEqualIID(riid, kIid)) {
      *ppv = static_cast<Interface*>(this);
    } else if (void* pFound = FindInterface(riid)) {
      *ppv = pFound;
    } else if (IsEqualIID(riid, IID_IMarshal) && m_marshaler != nullptr) {
      return m_marshaler->QueryInterface(riid, ppv);
    } else {
      return E_NOINTERFACE;
    }
    // Interfaces handed out count on the controlling unknown.
    AddRef();
    return S_OK;
  }
  ULONG InnerAddRef() { return ++m_refs; }
  ULONG InnerRelease() {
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

  std::atomic<ULONG> m_refs{1};
  IUnknown* m_pOuter = nullptr;
  InnerUnknown m_inner{this};
  IUnknown* m_marshaler = nullptr;
};

}  // namespace korserver
