// What an object's container offers it: the container itself (IOleContainer:
// names parsed into monikers, the objects it holds, locking it running) and
// the window in which an object is active in place (IOleInPlaceUIWindow:
// border space for the object's tools and the active object).
#pragma once

#include "platform/ole/control.h"

inline constexpr IID IID_IParseDisplayName = {
    0x0000011A, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IOleContainer = {
    0x0000011B, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IOleInPlaceUIWindow = {
    0x00000115, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IMoniker = {0x0000000F, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// Which objects EnumObjects lists.
#define OLECONTF_EMBEDDINGS 1
#define OLECONTF_LINKS 2
#define OLECONTF_OTHERS 4
#define OLECONTF_ONLYUSER 8
#define OLECONTF_ONLYIFRUNNING 16

#define INPLACE_E_NOTOOLSPACE (static_cast<HRESULT>(0x800401A1u))

struct IBindCtx;

// A name of an object; containers here hand out none of their own.
struct IMoniker : IUnknown {
 protected:
  ~IMoniker() = default;
};

struct IEnumUnknown : IUnknown {
  virtual HRESULT Next(ULONG celt, IUnknown** rgelt, ULONG* pceltFetched) = 0;
  virtual HRESULT Skip(ULONG celt) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumUnknown** ppenum) = 0;

 protected:
  ~IEnumUnknown() = default;
};

struct IParseDisplayName : IUnknown {
  virtual HRESULT ParseDisplayName(IBindCtx* pbc, LPOLESTR pszDisplayName, ULONG* pchEaten, IMoniker** ppmkOut) = 0;

 protected:
  ~IParseDisplayName() = default;
};

struct IOleContainer : IParseDisplayName {
  virtual HRESULT EnumObjects(DWORD grfFlags, IEnumUnknown** ppenum) = 0;
  // While locked (TRUE, counted), the container keeps running.
  virtual HRESULT LockContainer(BOOL fLock) = 0;

 protected:
  ~IOleContainer() = default;
};

struct IOleInPlaceUIWindow : IOleWindow {
  // The rectangle inside which an object may ask for border space.
  virtual HRESULT GetBorder(LPRECT lprectBorder) = 0;
  virtual HRESULT RequestBorderSpace(LPCRECT pborderwidths) = 0;
  virtual HRESULT SetBorderSpace(LPCRECT pborderwidths) = 0;
  virtual HRESULT SetActiveObject(IOleInPlaceActiveObject* pActiveObject, LPCOLESTR pszObjName) = 0;

 protected:
  ~IOleInPlaceUIWindow() = default;
};
