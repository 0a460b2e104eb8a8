// The base of our component objects: interface identifiers and IUnknown.
//
// Interfaces are abstract structs of pure virtual members. An object counts
// its references and deletes itself when the last one is released; nothing
// deletes an object through an interface pointer, so the interfaces' own
// destructors are protected. Interface identifiers are the standard numbers,
// so that code comparing them reads as it does everywhere.
#pragma once

#include "platform/kernel/win_types.h"

typedef GUID IID;
typedef GUID CLSID;
typedef const IID& REFIID;
typedef const CLSID& REFCLSID;

inline bool IsEqualGUID(const GUID& a, const GUID& b) {
  if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
  for (int i = 0; i < 8; ++i)
    if (a.Data4[i] != b.Data4[i]) return false;
  return true;
}
inline bool IsEqualIID(REFIID a, REFIID b) { return IsEqualGUID(a, b); }

// Failures of the storage and picture objects.
#define STG_E_INVALIDFUNCTION (static_cast<HRESULT>(0x80030001u))
#define STG_E_FILENOTFOUND (static_cast<HRESULT>(0x80030002u))
#define STG_E_INSUFFICIENTMEMORY (static_cast<HRESULT>(0x80030008u))
#define STG_E_INVALIDPOINTER (static_cast<HRESULT>(0x80030009u))
#define STG_E_READFAULT (static_cast<HRESULT>(0x8003001Eu))
#define STG_E_MEDIUMFULL (static_cast<HRESULT>(0x80030070u))
// The bytes are not a picture of a format the picture loader reads.
#define CTL_E_INVALIDPICTURE (static_cast<HRESULT>(0x800A01E1u))

inline constexpr IID IID_IUnknown = {
    0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

struct IUnknown {
  // Gives the object's interface `riid` with a reference for the caller, or
  // E_NOINTERFACE (and null) when the object has none such.
  virtual HRESULT QueryInterface(REFIID riid, void** ppvObject) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

 protected:
  ~IUnknown() = default;
};
typedef IUnknown* LPUNKNOWN;
