// COleControl: a control written on the class library, served from a
// library to any container of the process.
//
// A control is a window object and a component at once. Its container
// makes it through its class factory (DECLARE_OLECREATE_EX), hands it a
// client site, gives it its persisted properties (IPersistStreamInit) or
// starts it new, and activates it in place: the control then makes its
// window as a child of the container's window at the rectangle given
// (IOleObject::DoVerb). Its automation members come from its dispatch map,
// its type information from its type library (DECLARE_OLETYPELIB), its
// events go to the sinks advised on its event connection point
// (FireEvent), and it draws into any device context (IViewObject2).
//
// The control's persisted properties are exchanged in DoPropExchange
// (platform/afx/ole/prop_exchange.h): one call per property, the same code
// loading, saving and resetting them.
//
// A control object lives as long as its references: its window may come and
// go (the container deactivates it, closes it); the last release destroys
// the window when there is one and deletes the object.
#pragma once

#include <string>

#include "platform/afx/geometry.h"
#include "platform/afx/ole/interface_maps.h"
#include "platform/afx/ole/ole_object_factory.h"
#include "platform/afx/wnd.h"
#include "platform/ole/control.h"
#include "platform/ole/font.h"

class CDC;
class CPropExchange;
struct ITypeLib;
struct ITypeInfo;

// Dispatch ids of the stock members.
#define DISPID_BORDERSTYLE (-504)
#define DISPID_REFRESH (-550)
#define DISPID_ABOUTBOX (-552)
// The error a control raises for a call that cannot be made in its state.
#define CTL_E_ILLEGALFUNCTIONCALL (static_cast<HRESULT>(0x800A0005u))
// The stock Error event.
#define DISPID_ERROREVENT (-608)

#define OLEIVERB_PROPERTIES (-7)

// The flags of the control registration (AfxOleRegisterControlClass).
#define afxRegDefault 0x0000
#define afxRegInsertable 0x0001
#define afxRegApartmentThreading 0x0002

class COleControl : public CWnd {
  DECLARE_DYNAMIC(COleControl)
 public:
  // What GetControlFlags answers: the control needs no redraw when it is
  // activated in place over its own picture.
  enum ControlFlags { noFlickerActivate = 0x0008 };

  ~COleControl() override;

  // -------------------------------------------------------------- identity
  // The class id of the control (its factory's), for GetClassID.
  virtual HRESULT GetClassID(LPCLSID pclsid) = 0;
  BOOL GetDispatchIID(IID* pIID) override;
  // The property pages of the control (DECLARE_PROPPAGEIDS): their class ids.
  virtual LPCLSID GetPropPageIDs(ULONG& cPropPages);
  virtual DWORD GetControlFlags();

  // ----------------------------------------------------------- properties
  // Loads, saves or resets the persisted properties, one PX_ call each.
  virtual void DoPropExchange(CPropExchange* pPX);
  // The property set's version: loading, the set's (older sets are taken as
  // they are when bConvert, else refused); saving, dwVersionDefault.
  BOOL ExchangeVersion(CPropExchange* pPX, DWORD dwVersionDefault, BOOL bConvert = TRUE);
  // The stock properties that persist: BorderStyle.
  void ExchangeStockProps(CPropExchange* pPX);
  // Every property to its default (DoPropExchange with resetting).
  virtual void OnResetState();
  void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified; }
  BOOL IsModified() const { return m_bModified; }

  // Stock property BorderStyle (0 none, 1 a single frame) and stock method
  // Refresh, for the dispatch map's DISP_STOCKPROP_BORDERSTYLE and
  // DISP_STOCKFUNC_REFRESH.
  short GetBorderStyle();
  void SetBorderStyle(short sBorderStyle);
  virtual void OnBorderStyleChanged();
  void Refresh();

  // ---------------------------------------------------------------- events
  // Tells the event sinks: the arguments follow pbParams's VTS_ bytes
  // (VTS_I2 short, VTS_I4 long, VTS_R8 double, VTS_BSTR LPCTSTR, VTS_BOOL
  // BOOL, VTS_VARIANT const VARIANT*, VTS_PBOOL BOOL*, written back after
  // the sinks ran). Nothing while events are frozen.
  void FireEvent(DISPID dispid, const BYTE* pbParams, ...);
  // The stock Error event (number, description, source, help file, help
  // context, cancel display).
  void FireError(SCODE scode, LPCTSTR lpszDescription, UINT nHelpID = 0);
  BOOL AreEventsFrozen() const { return m_nFreezeEvents > 0; }

  // An error for the automation caller: the member ends, and the caller's
  // Invoke answers DISP_E_EXCEPTION with sc in its EXCEPINFO.
  [[noreturn]] void ThrowError(SCODE sc, UINT nDescriptionID, UINT nHelpID = static_cast<UINT>(-1));
  [[noreturn]] void ThrowError(SCODE sc, LPCTSTR pszDescription = nullptr, UINT nHelpID = 0);

  // ------------------------------------------------------------ container
  // The client site, without a reference; null before SetClientSite.
  IOleClientSite* GetClientSite() const { return m_pClientSite; }
  // Tells the container that a modal window of the control opens (closes).
  void PreModalDialog(HWND hWndParent = nullptr);
  void PostModalDialog(HWND hWndParent = nullptr);
  // An ambient property of the site as vtProp; FALSE when the site has
  // none or it does not convert.
  BOOL GetAmbientProperty(DISPID dwDispid, VARTYPE vtProp, void* pvProp);
  // TRUE unless the container says it is in design mode.
  BOOL AmbientUserMode();
  BOOL IsInPlaceActive() const { return m_bInPlaceActive; }
  BOOL IsUIActive() const { return m_bUIActive; }
  // Repaints the control (all of it for null).
  void InvalidateControl(LPCRECT lpRect = nullptr);
  // The extent the container gave (HIMETRIC).
  SIZE GetExtent() const { return m_sizeExtent; }

  // ----------------------------------------------------------- activation
  // Makes the control active in place: its window at the site's rectangle in
  // the container's window (made the first time), shown; with bUIActivate
  // also user-interface active, with the focus.
  virtual HRESULT OnActivateInPlace(BOOL bUIActivate, LPMSG pMsg);
  // Hides the window and tells the site; the window stays for later.
  virtual void OnDeactivateInPlace();
  // The container moved the control: the window follows.
  virtual BOOL OnSetObjectRects(LPCRECT lprcPosRect, LPCRECT lprcClipRect);
  virtual BOOL OnSetExtent(SIZE* lpSizeL);
  // The client site was set (or cleared).
  virtual void OnSetClientSite();
  virtual void OnAmbientPropertyChange(DISPID dispid);
  // The Properties verb: the control's property pages over the control.
  virtual BOOL OnProperties(LPMSG lpMsg, HWND hWndParent, LPCRECT lpRect);
  // Makes the control's window, a visible child of hWndParent at rcPos.
  BOOL CreateControlWindow(HWND hWndParent, const CRect& rcPos);

  // --------------------------------------------------------------- drawing
  // Draws the control into the context, filling rcBounds.
  virtual void OnDraw(CDC* pDC, const CRect& rcBounds, const CRect& rcInvalid);
  // The same into a metafile; OnDraw here.
  virtual void OnDrawMetafile(CDC* pDC, const CRect& rcBounds);

  // ----------------------------------------------------------- type library
  // The control's type library (a reference): DECLARE_OLETYPELIB answers
  // the registered library, else the one in the control's own module.
  virtual HRESULT GetTypeLib(LCID lcid, ITypeLib** ppTypeLib);
  HRESULT GetTypeInfoOfGuid(LCID lcid, REFGUID guid, ITypeInfo** ppTypeInfo) override;

  // The control stays when its window goes.
  void PostNcDestroy() override;
  // Destroys the window (when there is one) and deletes the control.
  void OnFinalRelease() override;

 protected:
  COleControl();
  // The dispatch interface of the control and the interface of its default
  // events; called by the derived constructor, once.
  void InitializeIIDs(const IID* piidPrimary, const IID* piidEvents);

  afx_msg void OnPaint();

  IOleClientSite* m_pClientSite = nullptr;
  IOleInPlaceSite* m_pInPlaceSite = nullptr;
  IOleControlSite* m_pControlSite = nullptr;
  LPDISPATCH m_pAmbientDispatch = nullptr;
  HWND m_hWndContainer = nullptr;  // the window the control is active in
  CRect m_rcPos;                   // its rectangle there
  SIZE m_sizeExtent{2540, 2540};
  BOOL m_bInPlaceActive = FALSE;
  BOOL m_bUIActive = FALSE;
  BOOL m_bModified = FALSE;
  short m_sBorderStyle = 0;
  int m_nFreezeEvents = 0;
  const IID* m_piidPrimary = nullptr;
  const IID* m_piidEvents = nullptr;

  DECLARE_INTERFACE_MAP()

  BEGIN_INTERFACE_PART(OleObject, IOleObject)
    HRESULT SetClientSite(IOleClientSite* pClientSite) override;
    HRESULT GetClientSite(IOleClientSite** ppClientSite) override;
    HRESULT Close(DWORD dwSaveOption) override;
    HRESULT DoVerb(LONG iVerb, IOleClientSite* pActiveSite, HWND hwndParent, LPCRECT lprcPosRect) override;
    HRESULT GetMiscStatus(DWORD dwAspect, DWORD* pdwStatus) override;
    HRESULT SetExtent(DWORD dwDrawAspect, SIZE* psizel) override;
    HRESULT GetExtent(DWORD dwDrawAspect, SIZE* psizel) override;
  END_INTERFACE_PART(OleObject)

  BEGIN_INTERFACE_PART(OleInPlaceObject, IOleInPlaceObject)
    HRESULT GetWindow(HWND* phwnd) override;
    HRESULT InPlaceDeactivate() override;
    HRESULT SetObjectRects(LPCRECT lprcPosRect, LPCRECT lprcClipRect) override;
  END_INTERFACE_PART(OleInPlaceObject)

  BEGIN_INTERFACE_PART(OleInPlaceActiveObject, IOleInPlaceActiveObject)
    HRESULT GetWindow(HWND* phwnd) override;
    HRESULT TranslateAccelerator(LPMSG lpmsg) override;
    HRESULT OnFrameWindowActivate(BOOL fActivate) override;
    HRESULT OnDocWindowActivate(BOOL fActivate) override;
    HRESULT EnableModeless(BOOL fEnable) override;
  END_INTERFACE_PART(OleInPlaceActiveObject)

  BEGIN_INTERFACE_PART(ViewObject, IViewObject2)
    HRESULT Draw(DWORD dwDrawAspect, LONG lindex, void* pvAspect, void* ptd, HDC hdcTargetDev, HDC hdcDraw,
                 LPCRECT lprcBounds, LPCRECT lprcWBounds) override;
    HRESULT GetExtent(DWORD dwDrawAspect, LONG lindex, void* ptd, SIZE* lpsizel) override;
  END_INTERFACE_PART(ViewObject)

  BEGIN_INTERFACE_PART(PersistStreamInit, IPersistStreamInit)
    HRESULT GetClassID(CLSID* pClassID) override;
    HRESULT IsDirty() override;
    HRESULT Load(LPSTREAM pStm) override;
    HRESULT Save(LPSTREAM pStm, BOOL fClearDirty) override;
    HRESULT GetSizeMax(ULARGE_INTEGER* pCbSize) override;
    HRESULT InitNew() override;
  END_INTERFACE_PART(PersistStreamInit)

  BEGIN_INTERFACE_PART(OleControl, IOleControl)
    HRESULT GetControlInfo(CONTROLINFO* pCI) override;
    HRESULT OnAmbientPropertyChange(DISPID dispID) override;
    HRESULT FreezeEvents(BOOL bFreeze) override;
  END_INTERFACE_PART(OleControl)

  BEGIN_INTERFACE_PART(ProvideClassInfo, IProvideClassInfo2)
    HRESULT GetClassInfo(ITypeInfo** ppTI) override;
    HRESULT GetGUID(DWORD dwGuidKind, GUID* pGUID) override;
  END_INTERFACE_PART(ProvideClassInfo)

  // The point of the default events, whose interface is m_piidEvents.
  class XEventConnPt : public CConnectionPoint {
   public:
    XEventConnPt(CCmdTarget* pOuter, const IID* const* ppiidEvents)
        : CConnectionPoint(pOuter), m_ppiidEvents(ppiidEvents) {}
    REFIID GetIID() const override;

   private:
    const IID* const* m_ppiidEvents;
  } m_xEventConnPt{this, &m_piidEvents};
  friend class XEventConnPt;

  DECLARE_CONNECTION_MAP()
  DECLARE_MESSAGE_MAP()

 private:
  // The property set the control persists, as bytes (saving), or read into
  // the control (loading; FALSE for bytes that are not a whole set).
  std::string SavedState();
  BOOL LoadState(const std::string& bytes);
  void ReleaseSite();
};

// ------------------------------------------------------------ declarations

// The class factory of a control class: registration (UpdateRegistry) is
// the derived class's. The factory is class_name::class_name##Factory.
#define DECLARE_OLECREATE_EX(class_name)                                           \
 public:                                                                          \
  class class_name##Factory : public COleObjectFactory {                          \
   public:                                                                        \
    class_name##Factory(REFCLSID clsid, CRuntimeClass* pRuntimeClass, BOOL bMultiInstance, \
                        LPCTSTR lpszProgID)                                       \
        : COleObjectFactory(clsid, pRuntimeClass, bMultiInstance, lpszProgID) {} \
    BOOL UpdateRegistry(BOOL bRegister) override;                                 \
  };                                                                              \
  static class_name##Factory factory;                                             \
  static const GUID guid;                                                         \
  HRESULT GetClassID(LPCLSID pclsid) override;

#define IMPLEMENT_OLECREATE_EX(class_name, external_name, l, w1, w2, b1, b2, b3, b4, b5, b6, b7, b8)  \
  const GUID class_name::guid = {l, w1, w2, {b1, b2, b3, b4, b5, b6, b7, b8}};                        \
  class_name::class_name##Factory class_name::factory(class_name::guid, RUNTIME_CLASS(class_name), FALSE, \
                                                      external_name);                                  \
  HRESULT class_name::GetClassID(LPCLSID pclsid) {                                                    \
    *pclsid = guid;                                                                                    \
    return S_OK;                                                                                       \
  }

// The control's type library: its id and version; the library comes from
// the registration, else from the module that holds the control.
#define DECLARE_OLETYPELIB(class_name) \
 public:                               \
  HRESULT GetTypeLib(LCID lcid, ITypeLib** ppTypeLib) override;

#define IMPLEMENT_OLETYPELIB(class_name, tlid, wVerMajor, wVerMinor)       \
  HRESULT class_name::GetTypeLib(LCID lcid, ITypeLib** ppTypeLib) {        \
    return korvane::afx::LoadControlTypeLib(tlid, wVerMajor, wVerMinor, lcid, \
                                            RUNTIME_CLASS(class_name), ppTypeLib); \
  }

#define DECLARE_PROPPAGEIDS(class_name) \
 public:                                \
  LPCLSID GetPropPageIDs(ULONG& cPropPages) override;

#define BEGIN_PROPPAGEIDS(class_name, count)                     \
  LPCLSID class_name::GetPropPageIDs(ULONG& cPropPages) {        \
    static CLSID pages[count] = {
#define PROPPAGEID(clsid) clsid,
#define END_PROPPAGEIDS(class_name)                    \
  }                                                    \
  ;                                                    \
  cPropPages = sizeof pages / sizeof pages[0];         \
  return pages;                                        \
  }

// Stock members in a dispatch map.
#define DISP_STOCKPROP_BORDERSTYLE() \
  DISP_PROPERTY_EX_ID(COleControl, "BorderStyle", DISPID_BORDERSTYLE, GetBorderStyle, SetBorderStyle, VT_I2)
#define DISP_STOCKFUNC_REFRESH() DISP_FUNCTION_ID(COleControl, "Refresh", DISPID_REFRESH, Refresh, VT_EMPTY, VTS_NONE)

namespace korvane::afx {

// The registered type library of the id and version, else the library that
// the module holding pClass carries (its TYPELIB resource).
HRESULT LoadControlTypeLib(REFGUID tlid, WORD wVerMajor, WORD wVerMinor, LCID lcid, const CRuntimeClass* pClass,
                           ITypeLib** ppTypeLib);

}  // namespace korvane::afx

// ------------------------------------------------------------ registration

// Writes the control class's registration (HKEY_CLASSES_ROOT): the class
// key with the type name (string idTypeName of the resource chain), the
// module, the threading model (afxRegApartmentThreading: "Apartment", else
// "Both"), Control, MiscStatus, the tool-box bitmap (idBitmap of the module),
// the type library and its version; the ProgID and the version-independent
// ProgID with CurVer.
BOOL AfxOleRegisterControlClass(HINSTANCE hInstance, REFCLSID clsid, LPCTSTR pszProgID, UINT idTypeName,
                                UINT idBitmap, int nRegFlags, DWORD dwMiscStatus, REFGUID tlid, WORD wVerMajor,
                                WORD wVerMinor);
// The class key of a property page (type name string idTypeName, module,
// threading model).
BOOL AfxOleRegisterPropertyPageClass(HINSTANCE hInstance, REFCLSID clsid, UINT idTypeName, int nRegFlags);
// Removes a class's registration (and its ProgIDs when pszProgID is given).
BOOL AfxOleUnregisterClass(REFCLSID clsid, LPCTSTR pszProgID);
// Registers the type library the module carries under its id (its path is
// the module's).
BOOL AfxOleRegisterTypeLib(HINSTANCE hInstance, REFGUID tlid, LPCTSTR pszFileName = nullptr,
                           LPCTSTR pszHelpDir = nullptr);
BOOL AfxOleUnregisterTypeLib(REFGUID tlid, WORD wVerMajor, WORD wVerMinor, LCID lcid = 0);
