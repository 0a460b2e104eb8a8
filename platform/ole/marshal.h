// IMarshal and the free-threaded marshaler. There are no apartments and no
// other processes here, so an interface pointer is always used directly on
// every thread; objects that aggregate the free-threaded marshaler answer
// IMarshal (so callers that ask see a free-threaded object), and every
// marshalling call of it answers E_NOTIMPL rather than pretend to marshal.
#pragma once

#include "platform/ole/com.h"

inline constexpr IID IID_IMarshal = {
    0x00000003, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

struct IStream;

struct IMarshal : IUnknown {
  virtual HRESULT GetUnmarshalClass(REFIID riid, void* pv, DWORD dwDestContext, void* pvDestContext, DWORD mshlflags,
                                    CLSID* pCid) = 0;
  virtual HRESULT GetMarshalSizeMax(REFIID riid, void* pv, DWORD dwDestContext, void* pvDestContext, DWORD mshlflags,
                                    DWORD* pSize) = 0;
  virtual HRESULT MarshalInterface(IStream* pStm, REFIID riid, void* pv, DWORD dwDestContext, void* pvDestContext,
                                   DWORD mshlflags) = 0;
  virtual HRESULT UnmarshalInterface(IStream* pStm, REFIID riid, void** ppv) = 0;
  virtual HRESULT ReleaseMarshalData(IStream* pStm) = 0;
  virtual HRESULT DisconnectObject(DWORD dwReserved) = 0;

 protected:
  ~IMarshal() = default;
};

// The marshaler as the inner unknown of an aggregate whose controlling
// unknown is punkOuter (required: E_INVALIDARG without one). Its
// QueryInterface for IMarshal goes through the outer object's count; the
// outer object keeps *ppunkMarshal and releases it when it goes.
HRESULT CoCreateFreeThreadedMarshaler(LPUNKNOWN punkOuter, LPUNKNOWN* ppunkMarshal);
