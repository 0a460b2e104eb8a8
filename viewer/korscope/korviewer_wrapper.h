// KcKorViewer: korscope's handle on the viewer control it hosts. The control
// is made by its class id (korscope does not link the control's library)
// and driven only through its dispatch members; each method here calls one.
// The control's own window object is the control itself (one process), so
// this handle keeps the control's site and window rather than a second
// window object of the same window.
#pragma once

#include "platform/afx/wnd.h"

class COleControlSite;

class KcKorViewer {
 public:
  // Makes the control as a child of the parent; FALSE when the class is not
  // registered or the control cannot be made.
  BOOL Create(CWnd* pParentWnd, const RECT& rect, UINT nID);
  // The control's window; null before Create.
  HWND GetSafeHwnd() const;
  // Places the control at the rectangle of its container's client area.
  void SetPosition(const RECT& rect);

  void Stop();
  BOOL Busy();
  void RuntimeSettingsBox();
  void ViewpointsBox();
  BOOL GetViewpoint(CString& sceneName, double& xInches, double& yInches, double& zoomFactor);
  void RestoreZoom();
  BOOL CanEnterWormhole();
  BOOL CanGoBack(short& maxSteps);
  BOOL GoBack(short steps);
  void SetReportErrors(BOOL reportErrors);
  void SetShowToolBar(BOOL showToolBar);
  BOOL GetShowSceneTabs();
  void SetShowSceneTabs(BOOL showSceneTabs);
  CString GetWorldName();
  void SetWorldName(LPCTSTR worldName);
  short GetNavigationMode();
  void SetNavigationMode(short newMode);
  void SetBorderStyle(short showBorder);
  BOOL ActiveSelection();
  BOOL CopyScene(long copyWhat);
  BOOL PrintScene(long printWhat);
  BOOL PrintPreview();
  BOOL GetWormholeStackEntry(short nEntry, CString& name);
  void Refresh();
  // The control's content drawn by its view object into hdcDraw, filling
  // the bounds, laid out for the target device (null: the screen). The
  // view object's answer (E_NOINTERFACE without one).
  HRESULT DrawContent(HDC hdcTargetDev, HDC hdcDraw, const RECT& bounds);

 private:
  COleControlSite* m_pCtrlSite = nullptr;
};
