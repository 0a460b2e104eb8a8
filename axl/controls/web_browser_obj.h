// The web browser object: a live web page in a scene.
//
// KcWebBrowserObj keeps the address to show (property 0, a path) beside the
// control base's location, size, visibility, border, title and font.
// KcWebBrowserHost holds the browser component (dialog template 12316,
// control 2002) and tells it to navigate when its window is first updated
// and after every property batch that changed the address; it turns the
// component's eighteen events into the object's events of the same
// dispatch ids. KcWebBrowser2 is the wrapper through which the host calls
// the component: Navigate (104) and LocationURL (211).
//
// Which addresses a world may show is the world path gate's decision
// (world_path_gate.h), asked with the display manager's world origin before
// every navigation, the host's own and those the page's links start:
// a refused address is not navigated to and is reported (12030). Only a
// local world's empty file earns warning 30005 and the start page instead.
// The start page is the user's setting (value "WebBrowserStartPage" of the
// key "Software/Korvane/Axl" of HKEY_CURRENT_USER), "about:blank" when it is
// not set.
#pragma once

#include "axl/controls/control_host_wnd.h"
#include "axl/controls/control_obj.h"
#include "axl/controls/site_control_wnd.h"
#include "gpk/props/path_field.h"
#include "platform/afx/ole/dispatch_driver.h"
#include "platform/afx/ole/dispatch_map.h"

class KcWebBrowser2 : public KcSiteControlWnd {
  DECLARE_DYNCREATE(KcWebBrowser2)

 public:
  KcWebBrowser2() = default;

  static CLSID GetClsid();
  // Creates the component by its class id through the parent's control
  // container.
  BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
              UINT nID, CCreateContext* pContext = nullptr) override;
  // Navigate (104) with the address and four null variants; a failure
  // raises the class library's dispatch exception.
  void Navigate(LPCTSTR url, VARIANT* flags = nullptr, VARIANT* targetFrameName = nullptr,
                VARIANT* postData = nullptr, VARIANT* headers = nullptr);
  // LocationURL (211).
  CString GetLocationURL();
};

class KcWebBrowserObj;

class KcWebBrowserHost : public KcControlHostWnd {
 public:
  static constexpr UINT kTemplateId = 12316;
  static constexpr UINT kControlId = 2002;

  explicit KcWebBrowserHost(KcWebBrowserObj* owner);

  CWnd* GetControlWnd() const override { return const_cast<KcWebBrowser2*>(&m_browser); }
  KcWebBrowser2* GetBrowser() { return &m_browser; }
  const CString& GetCurrentAddress() const { return m_currentAddress; }
  // Whether a navigation may start; a wormhole clears it when it takes a
  // click over the host, so that the click starts nothing.
  bool IsNavigationAllowed() const { return m_navigationAllowed; }
  void SetNavigationAllowed(bool allowed) { m_navigationAllowed = allowed; }

  // Navigates to the object's address; true when the component was asked to
  // show it (or already shows it).
  bool Navigate();
  void OnInitialUpdate() override { Navigate(); }
  // Into a printer or metafile context, the component's view; others get
  // nothing (the window shows itself).
  void PaintChildWindows(HWND window, CDC* dc, CPoint point) override;
  // 12027 through the object's error report.
  void OnFailToLoadControls() override;

  // The component's events.
  void OnDownloadBegin();
  void OnDownloadComplete();
  void OnStatusTextChange(LPCTSTR text);
  void OnBeforeNavigate2(LPDISPATCH window, VARIANT* url, VARIANT* flags, VARIANT* targetFrame, VARIANT* postData,
                         VARIANT* headers, VARIANT_BOOL* cancel);
  void OnCommandStateChange(long command, BOOL enable);
  void OnDocumentComplete(LPDISPATCH window, VARIANT* url);
  void OnNavigateComplete2(LPDISPATCH window, VARIANT* url);
  void OnNewWindow2(LPDISPATCH* window, VARIANT_BOOL* cancel);
  void OnFullScreen(BOOL flag);
  void OnMenuBar(BOOL flag);
  void OnQuit();
  void OnStatusBar(BOOL flag);
  void OnTheaterMode(BOOL flag);
  void OnToolBar(BOOL flag);
  void OnVisible(BOOL flag);
  void OnProgressChange(long progress, long progressMax);
  void OnPropertyChange(LPCTSTR property);
  void OnTitleChange(LPCTSTR text);

 protected:
  // The base makes the template's component; the four texts are emptied
  // and the wrapper attached to it.
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()
  DECLARE_EVENTSINK_MAP()

 private:
  // The owner as a web browser object, or null.
  KcWebBrowserObj* GetBrowserObj() const;
  // Whether the world may open the address; a refused one is reported.
  bool IsAddressAllowed(const CString& address);

  KcWebBrowser2 m_browser;
  CString m_currentAddress;
  CString m_downloadBeginMark;
  CString m_downloadCompleteMark;
  CString m_statusText;
  bool m_navigationAllowed = true;
};

class KcWebBrowserObj : public KcControlObj {
 public:
  enum : LONG {
    AddressDispId = 0,
    LocationDispId = 1,
    WidthDispId = 2,
    HeightDispId = 3,
    TitleDispId = 4,
    BorderTypeDispId = 5,
    VisibleDispId = 6,
    FontDispId = 14,
  };

  KcWebBrowserObj(const CString& name, KcGraphicCanvas* canvas);
  KcControlHostWnd* CreateHostWnd() override;

  // The start page of the user's settings ("about:blank" by default).
  static CString GetDefaultStartPage();
  // "NULL" (string 15210) empties the address; true.
  bool SetAddress(const CString& address);
  void GetAddress(CString& address) const { address = m_address.GetValue(); }

  static void GetPropertySet(KcPropertyInfoDLP* list);
  static KiClassInfo* GetClassInfoStatic();
  static bool ClassObjectGetEventDispIds(CDWordArray& ids);
  // The name strings 12258 to 12275; a missing one is reported (1016).
  static bool ClassObjectGetEventName(LONG id, CString& name);
  static bool ClassObjectGetEventParams(LONG id, KcVariableDLP* params);

  KiClassInfo* GetClassInfo() override { return GetClassInfoStatic(); }
  bool GetEventDispIds(CDWordArray& ids) const override { return ClassObjectGetEventDispIds(ids); }
  bool GetEventName(LONG id, CString& name) const override { return ClassObjectGetEventName(id, name); }
  bool GetEventParams(LONG id, KcVariableDLP* params) const override { return ClassObjectGetEventParams(id, params); }
  bool GetPropertyInfo(KcPropertyInfoDLP* list) override;

  bool SetPropertyEx(KcPropertyContext* context, const CString& identifier, LONG dispId,
                     KcFieldVariant& value) override;
  bool GetProperty(LONG dispId, KcFieldVariant& value) override;
  // 14: the font object.
  KcPropertyTarget* GetPropertyInterface(LONG dispId) override;
  void OnPropertiesBegin(KcPropertyContext* context) override;
  // The empty-file check (a local world only), then the host navigates.
  void OnPropertiesComplete(KcPropertyContext* context) override;

  // The events, raised through the host's event machinery.
  void FireDownloadBegin();
  void FireDownloadComplete();
  void FireStatusTextChange(const CString& text);
  void FireBeforeNavigate2(const CString& url);
  void FireCommandStateChange2(long command, bool enable);
  void FireDocumentComplete(const CString& url);
  void FireNavigateComplete2(const CString& url);
  void FireNewWindow2();
  void FireOnFullScreen(bool flag);
  void FireOnMenuBar(bool flag);
  void FireOnQuit();
  void FireOnStatusBar(bool flag);
  void FireOnTheaterMode(bool flag);
  void FireOnToolBar(bool flag);
  void FireOnVisible(bool flag);
  void FireProgressChange(long progress, long progressMax);
  void FirePropertyChange(const CString& property);
  void FireTitleChange(const CString& text);

  // A metafile context prints without the pre-draw step; otherwise the
  // pre-draw step first, then printing off the screen and the base on it.
  void PerformDraw(KcDrawContext* dc) override;
  // The control object's extended style, without the client edge.
  DWORD GetExWindowStyle() const override {
    return KcControlObj::GetExWindowStyle() & ~static_cast<DWORD>(WS_EX_CLIENTEDGE);
  }

 private:
  KcWebBrowserHost* GetBrowserHost() const;
  void Fire(LONG dispId, KcVariableDLP* parameters = nullptr);

  KcSFPath m_address;
};
