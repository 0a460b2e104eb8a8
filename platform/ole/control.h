// Controls and their sites: what a container drives in a control
// (IOleObject, IOleInPlaceObject, IOleInPlaceActiveObject, IViewObject2,
// IPersistStreamInit, IOleControl, IQuickActivate) and what the control asks
// of its site (IOleClientSite, IOleInPlaceSite, IOleControlSite, the ambient
// properties through the site's IDispatch).
//
// A control that offers IQuickActivate is hooked up in one call: the
// container hands over its client site, the sink of the control's events
// and the ambient properties it starts with (QACONTAINER); the control
// answers its misc status and the cookie of the event connection it made
// (QACONTROL).
//
// Members that not every control or site needs (a site's monikers and
// container, an object's clipboard data, a site's user-interface
// deactivation, freezing a view) answer E_NOTIMPL unless the object gives
// its own.
//
// Only what containers here use is declared: a control runs as a window of
// its own inside the container's window (DoVerb with OLEIVERB_INPLACEACTIVATE
// or OLEIVERB_SHOW makes it at the rectangle given, in the parent's client
// coordinates), draws itself into any device context through IViewObject2
// (OleDraw), and keeps its state in a stream (IPersistStreamInit).
#pragma once

#include "platform/ole/connection_point.h"
#include "platform/ole/data_object.h"
#include "platform/ole/stream.h"
#include "platform/user/window_messages.h"

inline constexpr IID IID_IOleObject = {0x00000112, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IOleClientSite = {
    0x00000118, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IOleWindow = {0x00000114, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IOleInPlaceObject = {
    0x00000113, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IOleInPlaceActiveObject = {
    0x00000117, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IOleInPlaceSite = {
    0x00000119, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IViewObject = {0x0000010D, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IViewObject2 = {
    0x00000127, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IPersistStreamInit = {
    0x7FD52380, 0x4E07, 0x101B, {0xAE, 0x2D, 0x08, 0x00, 0x2B, 0x2E, 0xC7, 0x13}};
inline constexpr IID IID_IOleControl = {
    0xB196B288, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
inline constexpr IID IID_IOleControlSite = {
    0xB196B289, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};

#define OLEIVERB_PRIMARY 0
#define OLEIVERB_SHOW (-1)
#define OLEIVERB_HIDE (-3)
#define OLEIVERB_UIACTIVATE (-4)
#define OLEIVERB_INPLACEACTIVATE (-5)

#define OLECLOSE_SAVEIFDIRTY 0
#define OLECLOSE_NOSAVE 1

#define OLEMISC_RECOMPOSEONRESIZE 0x1
#define OLEMISC_INSIDEOUT 0x80
#define OLEMISC_ACTIVATEWHENVISIBLE 0x100
#define OLEMISC_SETCLIENTSITEFIRST 0x20000

// The ambient properties a site answers.
#define DISPID_AMBIENT_BACKCOLOR (-701)
#define DISPID_AMBIENT_DISPLAYNAME (-702)
#define DISPID_AMBIENT_FONT (-703)
#define DISPID_AMBIENT_FORECOLOR (-704)
#define DISPID_AMBIENT_LOCALEID (-705)
#define DISPID_AMBIENT_USERMODE (-709)
#define DISPID_AMBIENT_UIDEAD (-710)
// The stock click event.
#define DISPID_CLICK (-600)

struct IMoniker;
struct IOleContainer;

// Which moniker a site gives (GetMoniker).
#define OLEGETMONIKER_ONLYIFTHERE 1
#define OLEGETMONIKER_FORCEASSIGN 2
#define OLEWHICHMK_CONTAINER 1
#define OLEWHICHMK_OBJREL 2
#define OLEWHICHMK_OBJFULL 3

struct IOleClientSite : IUnknown {
  virtual HRESULT SaveObject() = 0;
  virtual HRESULT GetMoniker(DWORD, DWORD, IMoniker** ppmk) {
    if (ppmk != nullptr) *ppmk = nullptr;
    return E_NOTIMPL;
  }
  // The container that holds the site, with a reference for the caller.
  virtual HRESULT GetContainer(IOleContainer** ppContainer) {
    if (ppContainer != nullptr) *ppContainer = nullptr;
    return E_NOTIMPL;
  }
  virtual HRESULT ShowObject() = 0;
  virtual HRESULT OnShowWindow(BOOL fShow) = 0;
  virtual HRESULT RequestNewObjectLayout() = 0;

 protected:
  ~IOleClientSite() = default;
};

struct IOleWindow : IUnknown {
  virtual HRESULT GetWindow(HWND* phwnd) = 0;

 protected:
  ~IOleWindow() = default;
};

struct IOleInPlaceSite : IOleWindow {
  virtual HRESULT CanInPlaceActivate() = 0;
  virtual HRESULT OnInPlaceActivate() = 0;
  virtual HRESULT OnInPlaceDeactivate() = 0;
  // The control's rectangle changed (parent's client coordinates).
  virtual HRESULT OnPosRectChange(LPCRECT lprcPosRect) = 0;
  virtual HRESULT OnUIDeactivate(BOOL) { return E_NOTIMPL; }

 protected:
  ~IOleInPlaceSite() = default;
};

struct IOleControlSite : IUnknown {
  virtual HRESULT OnControlInfoChanged() = 0;
  virtual HRESULT OnFocus(BOOL fGotFocus) = 0;

 protected:
  ~IOleControlSite() = default;
};

struct IOleObject : IUnknown {
  virtual HRESULT SetClientSite(IOleClientSite* pClientSite) = 0;
  virtual HRESULT GetClientSite(IOleClientSite** ppClientSite) = 0;
  virtual HRESULT Close(DWORD dwSaveOption) = 0;
  // lprcPosRect: where the control's window goes in hwndParent's client area.
  virtual HRESULT DoVerb(LONG iVerb, IOleClientSite* pActiveSite, HWND hwndParent, LPCRECT lprcPosRect) = 0;
  virtual HRESULT GetMiscStatus(DWORD dwAspect, DWORD* pdwStatus) = 0;
  virtual HRESULT SetExtent(DWORD dwDrawAspect, SIZE* psizel) = 0;  // HIMETRIC
  virtual HRESULT GetExtent(DWORD dwDrawAspect, SIZE* psizel) = 0;
  // The object's content as a data object, with a reference for the caller.
  virtual HRESULT GetClipboardData(DWORD, IDataObject** ppDataObject) {
    if (ppDataObject != nullptr) *ppDataObject = nullptr;
    return E_NOTIMPL;
  }

 protected:
  ~IOleObject() = default;
};
typedef IOleObject* LPOLEOBJECT;

struct IOleInPlaceObject : IOleWindow {
  virtual HRESULT InPlaceDeactivate() = 0;
  virtual HRESULT SetObjectRects(LPCRECT lprcPosRect, LPCRECT lprcClipRect) = 0;

 protected:
  ~IOleInPlaceObject() = default;
};

// The active control's side of the keyboard: the container offers each key
// message meant for the control or its children first (S_OK: the control
// took it as an accelerator; S_FALSE: it goes on as usual), and tells it
// when its frame window is activated or deactivated.
struct IOleInPlaceActiveObject : IOleWindow {
  virtual HRESULT TranslateAccelerator(LPMSG lpmsg) = 0;
  virtual HRESULT OnFrameWindowActivate(BOOL fActivate) = 0;
  virtual HRESULT OnDocWindowActivate(BOOL fActivate) = 0;
  virtual HRESULT EnableModeless(BOOL fEnable) = 0;

 protected:
  ~IOleInPlaceActiveObject() = default;
};

struct IViewObject : IUnknown {
  // Draws the aspect into the context, filling the bounds (logical units).
  // Drawing into a metafile, lprcWBounds gives the metafile's extent (null
  // otherwise).
  virtual HRESULT Draw(DWORD dwDrawAspect, LONG lindex, void* pvAspect, void* ptd, HDC hdcTargetDev, HDC hdcDraw,
                       LPCRECT lprcBounds, LPCRECT lprcWBounds) = 0;
  // Keeps the aspect as it is now until Unfreeze with the cookie given.
  virtual HRESULT Freeze(DWORD, LONG, void*, DWORD* pdwFreeze) {
    if (pdwFreeze != nullptr) *pdwFreeze = 0;
    return E_NOTIMPL;
  }
  virtual HRESULT Unfreeze(DWORD) { return E_NOTIMPL; }

 protected:
  ~IViewObject() = default;
};

struct IViewObject2 : IViewObject {
  virtual HRESULT GetExtent(DWORD dwDrawAspect, LONG lindex, void* ptd, SIZE* lpsizel) = 0;

 protected:
  ~IViewObject2() = default;
};

struct IPersistStreamInit : IUnknown {
  virtual HRESULT GetClassID(CLSID* pClassID) = 0;
  virtual HRESULT IsDirty() = 0;
  // A damaged or cut stream is refused (STG_E_READFAULT) and the state kept.
  virtual HRESULT Load(LPSTREAM pStm) = 0;
  virtual HRESULT Save(LPSTREAM pStm, BOOL fClearDirty) = 0;
  virtual HRESULT GetSizeMax(ULARGE_INTEGER* pCbSize) = 0;
  virtual HRESULT InitNew() = 0;

 protected:
  ~IPersistStreamInit() = default;
};

struct CONTROLINFO {
  ULONG cb;
  HACCEL hAccel;
  USHORT cAccel;
  DWORD dwFlags;
};

inline constexpr IID IID_IQuickActivate = {
    0xCF51ED10, 0x62FE, 0x11CF, {0xBF, 0x86, 0x00, 0xA0, 0xC9, 0x03, 0x48, 0x36}};

// QACONTAINER's ambient flags.
#define QACONTAINER_SHOWHATCHING 0x0001
#define QACONTAINER_SHOWGRABHANDLES 0x0002
#define QACONTAINER_USERMODE 0x0004
#define QACONTAINER_DISPLAYASDEFAULT 0x0008
#define QACONTAINER_UIDEAD 0x0010
#define QACONTAINER_AUTOCLIP 0x0020
#define QACONTAINER_MESSAGEREFLECT 0x0040
#define QACONTAINER_SUPPORTSMNEMONICS 0x0080

struct IAdviseSink;
struct IFont;
struct IPropertyNotifySink;

struct QACONTAINER {
  ULONG cbSize;
  IOleClientSite* pClientSite;
  IAdviseSink* pAdviseSink;
  IPropertyNotifySink* pPropertyNotifySink;
  IUnknown* pUnkEventSink;  // the sink of the control's default events
  DWORD dwAmbientFlags;
  ULONG colorFore;  // OLE_COLOR
  ULONG colorBack;
  IFont* pFont;
  IUnknown* pUndoMgr;
  DWORD dwAppearance;
  LONG lcid;
  HANDLE hpal;
  IUnknown* pBindHost;
  IOleControlSite* pOleControlSite;
  IUnknown* pServiceProvider;
};

struct QACONTROL {
  ULONG cbSize;
  DWORD dwMiscStatus;
  DWORD dwViewStatus;
  DWORD dwEventCookie;  // the connection of the event sink, 0 when none was made
  DWORD dwPropNotifyCookie;
  DWORD dwPointerActivationPolicy;
};

struct IQuickActivate : IUnknown {
  virtual HRESULT QuickActivate(QACONTAINER* pQaContainer, QACONTROL* pQaControl) = 0;
  virtual HRESULT SetContentExtent(SIZE* pSizel) = 0;
  virtual HRESULT GetContentExtent(SIZE* pSizel) = 0;

 protected:
  ~IQuickActivate() = default;
};

struct IOleControl : IUnknown {
  virtual HRESULT GetControlInfo(CONTROLINFO* pCI) = 0;
  virtual HRESULT OnAmbientPropertyChange(DISPID dispID) = 0;
  // While frozen (a count), the control holds its events back.
  virtual HRESULT FreezeEvents(BOOL bFreeze) = 0;

 protected:
  ~IOleControl() = default;
};

// Draws the object's content (IViewObject2) into the context.
HRESULT OleDraw(LPUNKNOWN pUnknown, DWORD dwAspect, HDC hdcDraw, LPCRECT lprcBounds);

// HIMETRIC and pixels at 96 pixels an inch.
LONG HimetricFromPixels(LONG pixels);
LONG PixelsFromHimetric(LONG himetric);
