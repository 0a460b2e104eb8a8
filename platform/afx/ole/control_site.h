// The control container of a window: COleControlContainer keeps the sites
// of the controls a window hosts, COleControlSite hosts one control.
//
// A site creates the control by class id and quick-activates it
// (QuickActivate: the client site, the sink of its default events and its
// misc status, in one call through IQuickActivate when the control offers
// it, else one by one), loads its state from a persist stream (or starts it
// new), sets its extent from the pixel rectangle and activates it in place,
// so that the control's window sits at that rectangle in the container
// window's client area. The site answers the control's ambient properties
// (user mode, colours, font, display name, locale), and passes the control's
// events (its default source interface) to the container window's event
// sink map under the control's id, unless events are frozen.
//
// A site keeps the control's data bindings: properties bound to fields of
// a data source control of the same container, as a dialog template gave
// them (COccManager::CreateDlgControls) or BindProperty set them.
// COccManager::BindControls finds each binding's data source control.
#pragma once

#include <vector>

#include "platform/afx/cstring.h"
#include "platform/afx/cmd_target.h"
#include "platform/afx/file.h"
#include "platform/afx/ole/dispatch_driver.h"
#include "platform/ole/control.h"

class CWnd;
class COleControlSite;

class COleControlContainer : public CCmdTarget {
 public:
  explicit COleControlContainer(CWnd* pWnd);
  ~COleControlContainer() override;

  // Creates the control of the class id at the rectangle (pixels, the
  // container window's client area) with the id nID; its state is read from
  // pPersist (a stream, from its current position) when given. FALSE when
  // the control cannot be made or refuses its state.
  BOOL CreateControl(CWnd* pWndCtrl, REFCLSID clsid, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                     UINT nID, CFile* pPersist = nullptr, BOOL bStorage = FALSE, BSTR bstrLicKey = nullptr,
                     COleControlSite** ppNewSite = nullptr);
  COleControlSite* FindItem(UINT nID) const;
  // Offers a key message meant for a control's window (or a window inside
  // it) to that control as an accelerator; TRUE when the control took it.
  BOOL PreTranslateMessage(MSG* pMsg);
  // Freezes (or lets go) the events of every control.
  void FreezeAllEvents(BOOL bFreeze);
  // Closes the site's control and deletes the site.
  void DestroySite(COleControlSite* pSite);
  // Closes every control and deletes the sites.
  void DestroyAll();

  CWnd* m_pWnd;
  std::vector<COleControlSite*> m_sites;
};

class COleControlSite : public CCmdTarget {
 public:
  explicit COleControlSite(COleControlContainer* pCtrlCont);
  ~COleControlSite() override;

  HRESULT CreateControl(CWnd* pWndCtrl, REFCLSID clsid, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT* pRect,
                        UINT nID, CFile* pPersist, BOOL bStorage, BSTR bstrLicKey);
  // Closes the control and lets it go; a window object bound to the
  // control's window (CWnd::CreateControl) lets it go too.
  virtual BOOL DestroyControl();

  UINT GetID() const { return m_nID; }
  HWND GetControlWindow() const { return m_hWnd; }
  LPUNKNOWN GetControlUnknown() const { return m_pObject; }
  DWORD GetMiscStatus() const { return m_dwMiscStatus; }

  // The control's properties and methods through its IDispatch.
  void GetProperty(DISPID dwDispID, VARTYPE vtProp, void* pvProp) const;
  void SetProperty(DISPID dwDispID, VARTYPE vtProp, ...);
  void InvokeHelper(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet, const BYTE* pbParamInfo, ...);

  // While frozen (a count), the control's events are held back.
  void FreezeEvents(BOOL bFreeze);
  // The value of an ambient property; FALSE for one the site does not know.
  virtual BOOL GetAmbientProp(DISPID dispid, VARIANT* pvarResult);
  // Passes an event of the control to the container window's sink map,
  // through the site manager when there is one.
  BOOL OnEvent(DISPID dispid, DISPPARAMS* pDispParams);
  // Hooks the new control up to the site: through IQuickActivate when the
  // control offers it (the client site, the event sink and the ambient
  // properties in one call), else SetClientSite, the misc status and the
  // connection of the event sink one by one. A derived site may prepare the
  // control first.
  virtual HRESULT QuickActivate();
  // Whether the control took the one-call way.
  BOOL IsQuickActivated() const { return m_bQuickActivated; }

  // ---------------------------------------------------------- data bindings
  // A property of the control (DISPID_UNKNOWN: its default bound property)
  // bound to a field of the data source control with the id.
  struct DataBinding {
    DISPID dispid;
    UINT nDataSourceID;
    CString strField;
    // The data source control's site, once COccManager::BindControls found
    // it in the container; null before and when there is none.
    COleControlSite* pDataSourceSite = nullptr;
  };
  const std::vector<DataBinding>& GetDataBindings() const { return m_bindings; }
  // Binds the property to the data source control's window (a control of
  // the same container) and field; replaces a binding of that property.
  void BindProperty(DISPID dwDispID, CWnd* pWndDSC, LPCTSTR lpszFieldName = nullptr);
  void SetDataBindings(std::vector<DataBinding> bindings) { m_bindings = std::move(bindings); }

  COleControlContainer* m_pCtrlCont;
  CWnd* m_pWndCtrl = nullptr;
  HWND m_hWnd = nullptr;
  UINT m_nID = 0;
  RECT m_rect{};
  CString m_strWindowName;
  LPOLEOBJECT m_pObject = nullptr;
  IOleInPlaceActiveObject* m_pActiveObject = nullptr;  // the control's keyboard side, when it has one
  DWORD m_dwMiscStatus = 0;
  COleDispatchDriver m_dispDriver;
  IID m_iidEvents{};
  DWORD m_dwEventSink = 0;
  int m_nFreezeEvents = 0;
  BOOL m_bQuickActivated = FALSE;
  std::vector<DataBinding> m_bindings;

 private:
  class Sink;
  Sink* m_pSink;
};
