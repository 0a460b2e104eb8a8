// Property pages: an object names the pages that edit it
// (ISpecifyPropertyPages); each page is a component of its own
// (IPropertyPage) that shows itself as a child window of a frame, edits the
// objects it is given and applies its changes when asked; the frame is the
// page's site (IPropertyPageSite).
//
// OleCreatePropertyFrame runs such a frame as a modal dialog: the caption
// given, one tab per page (the page's title), the active page below the
// tabs, and OK, Cancel and Apply. OK and Apply apply every page that says it
// is dirty; OK and Cancel close the frame. The dialog runs the window
// system's modal loop, so a scripted responder answers it like any dialog
// (its title is the caption).
#pragma once

#include "platform/ole/com.h"
#include "platform/user/message_queue.h"

inline constexpr IID IID_ISpecifyPropertyPages = {
    0xB196B28B, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
inline constexpr IID IID_IPropertyPageSite = {
    0xB196B28C, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
inline constexpr IID IID_IPropertyPage = {
    0xB196B28D, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};

// What a page tells its site (OnStatusChange).
#define PROPPAGESTATUS_DIRTY 0x1
#define PROPPAGESTATUS_VALIDATE 0x2
#define PROPPAGESTATUS_CLEAN 0x4

// A counted array of class ids in task memory (CoTaskMemFree).
struct CAUUID {
  ULONG cElems;
  GUID* pElems;
};

// A page's title and size (pixels); the texts are task memory the caller
// frees.
struct PROPPAGEINFO {
  ULONG cb;
  LPOLESTR pszTitle;
  SIZE size;
  LPOLESTR pszDocString;
  LPOLESTR pszHelpFile;
  DWORD dwHelpContext;
};

struct ISpecifyPropertyPages : IUnknown {
  virtual HRESULT GetPages(CAUUID* pPages) = 0;

 protected:
  ~ISpecifyPropertyPages() = default;
};

struct IPropertyPageSite : IUnknown {
  virtual HRESULT OnStatusChange(DWORD dwFlags) = 0;
  virtual HRESULT GetLocaleID(LCID* pLocaleID) = 0;
  virtual HRESULT GetPageContainer(IUnknown** ppUnk) = 0;
  // S_FALSE: the frame handles the key itself.
  virtual HRESULT TranslateAccelerator(MSG* pMsg) = 0;

 protected:
  ~IPropertyPageSite() = default;
};

struct IPropertyPage : IUnknown {
  virtual HRESULT SetPageSite(IPropertyPageSite* pPageSite) = 0;
  // Makes the page's window as a child of the parent at the rectangle.
  virtual HRESULT Activate(HWND hWndParent, LPCRECT pRect, BOOL bModal) = 0;
  virtual HRESULT Deactivate() = 0;
  virtual HRESULT GetPageInfo(PROPPAGEINFO* pPageInfo) = 0;
  // The objects the page edits (0 and null: none any more).
  virtual HRESULT SetObjects(ULONG cObjects, IUnknown** ppUnk) = 0;
  virtual HRESULT Show(UINT nCmdShow) = 0;
  virtual HRESULT Move(LPCRECT pRect) = 0;
  // S_OK when the page holds changes not applied yet.
  virtual HRESULT IsPageDirty() = 0;
  virtual HRESULT Apply() = 0;
  virtual HRESULT Help(LPCOLESTR pszHelpDir) = 0;
  virtual HRESULT TranslateAccelerator(MSG* pMsg) = 0;

 protected:
  ~IPropertyPage() = default;
};

// Runs the modal frame over the objects with the pages (class ids of
// IPropertyPage components), owned by hwndOwner and placed at (x, y) in its
// client coordinates. S_OK once the frame has run, whichever button closed
// it; E_INVALIDARG without objects or pages; a page's creation failure
// (nothing is shown then).
HRESULT OleCreatePropertyFrame(HWND hwndOwner, UINT x, UINT y, LPCOLESTR lpszCaption, ULONG cObjects,
                               LPUNKNOWN* ppUnk, ULONG cPages, LPCLSID pPageClsID, LCID lcid, DWORD dwReserved,
                               LPVOID pvReserved);
