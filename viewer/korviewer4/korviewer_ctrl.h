// KcKorViewerCtrl: the viewer control KorViewer4. A container makes it by
// class id or ProgID, gives it a world name (a path or a web address) and
// drives it through its dispatch interface _DKorViewer; it hears the
// control's events (_DKorViewerEvents). Inside the control window the
// template's frame holds the navigation tool bar and the view (KcNavView),
// which shows the world's scenes.
//
// Life of a control: made by its factory (no window), given its persisted
// properties, given a window (frame, empty document and view; a 100 ms
// timer), opening its world when the window is visible (at once when the
// name is set then, else at the first tick after the window shows, with the
// parameters set meanwhile replayed in order), destroyed with its window.
// Stop ends all timer work for good.
#pragma once

#include "datapak/ptr_list.h"
#include "platform/afx/ole/dispatch_map.h"
#include "platform/afx/ole/ole_control.h"
#include "platform/ole/moniker.h"
#include "platform/ole/object_safety.h"
#include "platform/ole/variant_types.h"
#include "viewer/korviewer4/activex_doc_control.h"

class KcFieldVariant;
class KcField;
class KcKorSceneDoc;
class KcNavView;
class KcViewerFrame;

// A parameter setting held back while an opening waits for the window.
class KcParamSetting {
 public:
  KcParamSetting(const CString& name, const VARIANT& value);
  ~KcParamSetting();
  KcParamSetting(const KcParamSetting&) = delete;
  KcParamSetting& operator=(const KcParamSetting&) = delete;

  CString m_strName;
  VARIANT m_value;
};

class KcKorViewerCtrl : public KcActiveXDocControl {
  DECLARE_DYNCREATE(KcKorViewerCtrl)
  DECLARE_OLECREATE_EX(KcKorViewerCtrl)
  DECLARE_OLETYPELIB(KcKorViewerCtrl)
  DECLARE_PROPPAGEIDS(KcKorViewerCtrl)
 public:
  // The id of the control's timer and its period.
  static constexpr UINT_PTR kTimerId = 867;
  static constexpr UINT kTimerPeriod = 100;

  KcKorViewerCtrl();
  ~KcKorViewerCtrl() override;

  // ----------------------------------------------------------- helpers
  // The frame: the control window's first child, when it is one.
  KcViewerFrame* GetFrame() const;
  KcNavView* GetView() const;
  KcKorSceneDoc* GetDocument() const { return m_pDocument; }
  void EnterModalState();
  void LeaveModalState();
  bool IsStopped() const { return m_bStopped; }
  bool IsOpenPending() const { return m_bOpenPending; }
  int GetQueuedParameterCount() const { return static_cast<int>(m_paramQueue.GetCount()); }

  // ------------------------------------------------- host operations
  int GetModalDepth() override { return m_nModalDepth; }
  void FireViewpointChange(double x, double y, double zoom) override;
  BOOL FireBeginNavigate(LPCTSTR lpszScene, double x, double y, double zoom) override;
  void FireNavigateComplete(LPCTSTR lpszScene, double x, double y, double zoom) override;
  void FireParameterChange(KcVariable* variable) override;
  void ReportControlError(int nCode, LPCTSTR lpszText) override;
  void FireStatusEvent(int nKind, LPCTSTR lpszText) override;
  void FireQueryRowsReturned(long nCount, LPCTSTR lpszText) override;
  void FireDataItemsDisplayed(long nCount, LPCTSTR lpszText) override;
  BOOL IsToolBarShown() override { return m_bShowToolBar; }
  BOOL AreSceneTabsShown() override { return m_bShowSceneTabs; }
  // Opens the ".kor" document the moniker names (a page shown in full-page
  // mode); S_OK when WorldName is now its name.
  virtual HRESULT LoadFromMoniker(IMoniker* pMoniker, IBindCtx* pBindCtx);

  // --------------------------------------------------- value conversions
  static bool VariantToFieldVariant(const VARIANT& value, KcFieldVariant& field);
  static bool FieldToVariant(const KcField* field, VARIANT& value);

  // ---------------------------------------------------- the control's own
  void DoPropExchange(CPropExchange* pPX) override;
  void OnDraw(CDC* pDC, const CRect& rcBounds, const CRect& rcInvalid) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  HRESULT OnActivateInPlace(BOOL bUIActivate, LPMSG pMsg) override;
  BOOL OnSetObjectRects(LPCRECT lprcPosRect, LPCRECT lprcClipRect) override;
  BOOL OnProperties(LPMSG lpMsg, HWND hWndParent, LPCRECT lpRect) override;
  void OnFinalRelease() override;
  DWORD GetControlFlags() override;

  // ------------------------------------------------- _DKorViewer members
  BOOL GetShowToolBarProperty();
  void SetShowToolBarProperty(BOOL bValue);
  BOOL GetShowSceneTabsProperty();
  void SetShowSceneTabsProperty(BOOL bValue);
  CString GetWorldNameProperty();
  void SetWorldNameProperty(LPCTSTR lpszValue);
  BOOL GetReportErrorsProperty();
  void SetReportErrorsProperty(BOOL bValue);
  BOOL SetParameter(LPCTSTR paramName, const VARIANT& value);
  BOOL GetParameter(LPCTSTR paramName, VARIANT* pvalue);
  void Stop();
  BOOL Busy();
  BOOL Navigate(LPCTSTR sceneName, double xinches, double yinches, double zoomFactor);
  void RuntimeSettingsBox();
  void ViewpointsBox();
  BOOL GetViewpoint(BSTR* sceneName, double* xinches, double* yinches, double* zoomFactor);
  BOOL AttachScrollBars(LONG horzScrollBar, LONG vertScrollBar);
  void DetachScrollBars();
  BOOL ScrollScene(short horzScrollCode, short vertScrollCode, LONG thumbScrollPos, BOOL forceUpdate);
  void RestoreZoom();
  BOOL CanEnterWormhole();
  BOOL CanGoBack(short* maxSteps);
  BOOL CanGoForward(short* maxSteps);
  BOOL GoBack(short steps);
  BOOL GoForward(short steps);
  BOOL GetReportErrors();
  void SetReportErrors(BOOL bReportErrors);
  BOOL GetShowToolBar();
  void SetShowToolBar(BOOL bShowToolBar);
  BOOL GetShowSceneTabs();
  void SetShowSceneTabs(BOOL bShowSceneTabs);
  CString GetWorldName();
  void SetWorldName(LPCTSTR worldName);
  short GetNavigationMode();
  void SetNavigationMode(short newMode);
  short GetBorderStyleMethod();
  short SetBorderStyleMethod(short showBorder);
  BOOL ActiveSelection();
  BOOL CopyScene(LONG copyWhat);
  BOOL PrintScene(LONG printWhat);
  BOOL PrintPreview();
  BOOL GetWormholeStackEntry(short nEntry, BSTR* pbstrName);
  BOOL DisplayWorld(LONG* lpLayoutData);
  BOOL AttachDataProvider(const VARIANT& provider, LONG lType, LPCTSTR strProviderName);
  void AboutBox();
  // The stock Refresh: the view reloads its scene.
  void RefreshScene();

 protected:
  // The name changed: the start of every opening.
  void OnWorldNameChanged();
  void OnShowToolBarChanged();
  void OnShowSceneTabsChanged();
  void OnReportErrorsChanged();
  // Asks the client site for the container's moniker, once.
  void CheckContainerMoniker();
  void ReplayParameters();
  void DropParameters();
  // Removes the file the last DisplayWorld wrote.
  void RemoveInternalWorldFile();

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnSetFocus(CWnd* pOldWnd);

  BOOL m_bShowToolBar = TRUE;
  BOOL m_bShowSceneTabs = TRUE;
  CString m_strWorldName;
  BOOL m_bReportErrors = TRUE;
  KcKorSceneDoc* m_pDocument = nullptr;
  bool m_bOpenPending = false;
  bool m_bMonikerCheckPending = true;
  TPtrList<KcParamSetting> m_paramQueue;
  int m_nModalDepth = 0;
  bool m_bErrorReportGate = true;
  bool m_bStopped = false;
  CString m_strInternalWorldFile;

  DECLARE_DISPATCH_MAP()
  DECLARE_MESSAGE_MAP()
  DECLARE_INTERFACE_MAP()

  BEGIN_INTERFACE_PART(ObjectSafety, IObjectSafety)
    HRESULT GetInterfaceSafetyOptions(REFIID riid, DWORD* pdwSupportedOptions, DWORD* pdwEnabledOptions) override;
    HRESULT SetInterfaceSafetyOptions(REFIID riid, DWORD dwOptionSetMask, DWORD dwEnabledOptions) override;
  END_INTERFACE_PART(ObjectSafety)
};
