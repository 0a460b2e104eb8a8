#include "platform/ole/marshal.h"

#include <atomic>
#include <new>

namespace {

// The inner unknown counts its own references; IMarshal delegates to the
// controlling unknown.
class FreeThreadedMarshaler final : public IMarshal {
 public:
  explicit FreeThreadedMarshaler(IUnknown* outer) : m_inner(this), m_outer(outer) {}

  IUnknown* InnerUnknown() { return &m_inner; }

  HRESULT QueryInterface(REFIID riid, void** ppv) override { return m_outer->QueryInterface(riid, ppv); }
  ULONG AddRef() override { return m_outer->AddRef(); }
  ULONG Release() override { return m_outer->Release(); }

  HRESULT GetUnmarshalClass(REFIID, void*, DWORD, void*, DWORD, CLSID*) override { return E_NOTIMPL; }
  HRESULT GetMarshalSizeMax(REFIID, void*, DWORD, void*, DWORD, DWORD*) override { return E_NOTIMPL; }
  HRESULT MarshalInterface(IStream*, REFIID, void*, DWORD, void*, DWORD) override { return E_NOTIMPL; }
  HRESULT UnmarshalInterface(IStream*, REFIID, void**) override { return E_NOTIMPL; }
  HRESULT ReleaseMarshalData(IStream*) override { return E_NOTIMPL; }
  HRESULT DisconnectObject(DWORD) override { return E_NOTIMPL; }

 private:
  class InnerObject final : public IUnknown {
   public:
    explicit InnerObject(FreeThreadedMarshaler* owner) : m_owner(owner) {}
    HRESULT QueryInterface(REFIID riid, void** ppv) override {
      if (ppv == nullptr) return E_POINTER;
      if (IsEqualIID(riid, IID_IUnknown)) {
        *ppv = static_cast<IUnknown*>(this);
        AddRef();
        return S_OK;
      }
      if (IsEqualIID(riid, IID_IMarshal)) {
        *ppv = static_cast<IMarshal*>(m_owner);
        m_owner->AddRef();
        return S_OK;
      }
      *ppv = nullptr;
      return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override {
      const ULONG count = --m_refs;
      if (count == 0) delete m_owner;
      return count;
    }

   private:
    FreeThreadedMarshaler* m_owner;
    std::atomic<ULONG> m_refs{1};
  };

  InnerObject m_inner;
  IUnknown* m_outer;
};

}  // namespace

HRESULT CoCreateFreeThreadedMarshaler(LPUNKNOWN punkOuter, LPUNKNOWN* ppunkMarshal) {
  if (ppunkMarshal == nullptr) return E_POINTER;
  *ppunkMarshal = nullptr;
  if (punkOuter == nullptr) return E_INVALIDARG;
  auto* marshaler = new (std::nothrow) FreeThreadedMarshaler(punkOuter);
  if (marshaler == nullptr) return E_OUTOFMEMORY;
  *ppunkMarshal = marshaler->InnerUnknown();
  return S_OK;
}
