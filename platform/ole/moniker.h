// Monikers and bind contexts.
//
// A moniker names an object: a file by its path, a document on the web by
// its address; an object reads its display name to learn where it lives. A
// bind context carries what one naming operation needs: the objects bound
// while it runs, let go together at its end.
#pragma once

#include "platform/ole/oleauto.h"

inline constexpr IID IID_IBindCtx = {0x0000000E, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IMoniker = {0x0000000F, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

#define MK_E_SYNTAX (static_cast<HRESULT>(0x800401E4u))

struct IBindCtx : IUnknown {
  // Keeps the object (a reference) until ReleaseBoundObjects or the end of
  // the context.
  virtual HRESULT RegisterObjectBound(IUnknown* punk) = 0;
  // Lets one kept object go; MK_E_NOTBOUND when it is not kept.
  virtual HRESULT RevokeObjectBound(IUnknown* punk) = 0;
  virtual HRESULT ReleaseBoundObjects() = 0;

 protected:
  ~IBindCtx() = default;
};

#define MK_E_NOTBOUND (static_cast<HRESULT>(0x800401E9u))

struct IMoniker : IUnknown {
  // The name in task memory (CoTaskMemFree): a file moniker's path, a URL
  // moniker's address, as they were given. pmkToLeft is for composite
  // names; no moniker here is composed, so it must be null.
  virtual HRESULT GetDisplayName(IBindCtx* pbc, IMoniker* pmkToLeft, LPOLESTR* ppszDisplayName) = 0;
  // S_OK when the other moniker is of the same kind with the same name,
  // else S_FALSE.
  virtual HRESULT IsEqual(IMoniker* pmkOtherMoniker) = 0;

 protected:
  ~IMoniker() = default;
};
typedef IMoniker* LPMONIKER;
typedef IBindCtx* LPBC;

// A new bind context (a reference for the caller); dwReserved must be 0.
HRESULT CreateBindCtx(DWORD dwReserved, IBindCtx** ppbc);
// A moniker of the file's path (E_INVALIDARG for an empty one).
HRESULT CreateFileMoniker(LPCOLESTR lpszPathName, IMoniker** ppmk);
// A moniker of the absolute web address; MK_E_SYNTAX when it has no scheme
// ("http:", "https:", "file:" ...). A context moniker is not supported
// (E_INVALIDARG).
HRESULT CreateURLMonikerEx(IMoniker* pMkCtx, LPCOLESTR szURL, IMoniker** ppmk, DWORD dwFlags);
