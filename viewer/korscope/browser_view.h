// KcBrowserView: korscope's view, which hosts one viewer control over its
// whole client area. The control shows neither its border nor its own tool
// bar and reports errors as ExecError events, which the view shows in the
// status bar and a message box and keeps for korscope's own report. The
// view's commands (tools, back, reload, stop, viewpoints, copy, print)
// call the control's dispatch members; the status bar's last three panes
// read out the pointer's position in inches and the zoom.
#pragma once

#include <string>
#include <vector>

#include "platform/afx/docview/view.h"
#include "platform/afx/ole/dispatch_map.h"
#include "viewer/korscope/korviewer_wrapper.h"

class CCmdUI;

class KcBrowserView : public CView {
  DECLARE_DYNCREATE(KcBrowserView)
  DECLARE_EVENTSINK_MAP()

 public:
  static constexpr UINT kControlId = 1000;

  KcBrowserView();
  ~KcBrowserView() override;

  // Opens the world of the path or web address in the control: false for no
  // path, or when the control reported an error while opening it.
  bool OpenWorld(LPCTSTR path);
  bool IsWorldLoaded() const { return m_bWorldLoaded; }
  KcKorViewer& GetViewer() { return m_viewer; }
  // True once the control shows a scene and has nothing more to fetch.
  bool IsSceneShown();
  // The texts of the control's errors so far, oldest first; emptied.
  std::vector<std::string> TakeErrors();

  // The status-bar read-out for a pointer at the client point (false when
  // it lies outside the client area): the position in inches, rounded to
  // the step that the zoom makes meaningful, and the zoom factor.
  bool ComputePointerReadout(CPoint point, double& x, double& y, double& zoom);
  // Fills the drop-down menu of a navigation bar button: for 30221 the one
  // entry 30220 (string 15061); for 30105, with a world loaded, up to 8
  // entries 30230 + i of the history, each string 212 with i + 1 and the
  // entry's name, stopping at the first entry that cannot be had. False
  // for any other button.
  bool FillDropDownMenu(UINT nID, CMenu* pMenu);

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  void OnDraw(CDC*) override {}

  // Printing when a container prints the document. Preparation: the
  // Selection choice only when not previewing and the control has an active
  // selection (then preset); Selection chosen, the control prints the
  // selection itself and the class library's job is abandoned (false).
  BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
  // Each page, with a world loaded: the view's picture played into the
  // page's drawing rectangle, reduced in width or in height to the
  // proportions of the client area less a vertical scroll bar's width and a
  // horizontal one's height.
  void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
  // The view's picture as an enhanced metafile (the caller deletes it): its
  // frame the client area in hundredths of a millimetre on the screen, its
  // description GetPictureDescription, drawn by the control's view object
  // (again without a target device when the control reports a blank
  // drawing). Null when it cannot be made.
  HENHMETAFILE MakeViewPicture();
  // The application's title, then the world's name without folder and
  // extension followed by " - " and the current scene's name when there is
  // one, each ended by a zero character, and one more zero.
  CString GetPictureDescription();

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnHScroll(UINT, UINT, CScrollBar*) {}
  afx_msg void OnVScroll(UINT, UINT, CScrollBar*) {}
  afx_msg BOOL OnHelpInfo(HELPINFO*) { return TRUE; }

  afx_msg void OnNavigationMode(UINT nID);
  afx_msg void OnUpdateNavigationMode(CCmdUI* pCmdUI);
  afx_msg void OnGoBack();
  afx_msg void OnUpdateGoBack(CCmdUI* pCmdUI);
  afx_msg void OnGoBackSteps(UINT nID);
  afx_msg void OnReload();
  afx_msg void OnUpdateReload(CCmdUI* pCmdUI);
  afx_msg void OnStop();
  afx_msg void OnUpdateStop(CCmdUI* pCmdUI);
  afx_msg void OnRuntimeSettings();
  afx_msg void OnViewpoints();
  afx_msg void OnUpdateNeedsWorld(CCmdUI* pCmdUI);
  afx_msg void OnRestoreZoom();
  afx_msg void OnSceneTabs();
  afx_msg void OnUpdateSceneTabs(CCmdUI* pCmdUI);
  afx_msg void OnCopy();
  // The File menu's print commands: the control prints the scene.
  afx_msg void OnPrint();
  afx_msg void OnPageSetup();
  afx_msg void OnPrintPreview();
  afx_msg void OnUpdatePointerX(CCmdUI* pCmdUI);
  afx_msg void OnUpdatePointerY(CCmdUI* pCmdUI);
  afx_msg void OnUpdateZoom(CCmdUI* pCmdUI);

  // The control's events.
  void OnExecError(short code, LPCTSTR text);
  void OnBeginNavigate(LPCTSTR sceneName, double x, double y, double zoom, BOOL* cancel);
  void OnNavigateComplete(LPCTSTR sceneName, double x, double y, double zoom);
  void OnStatusText(LPCTSTR text);
  void OnCountedStatusText(long count, LPCTSTR text);

  DECLARE_MESSAGE_MAP()

 private:
  void ShowStatus(const CString& text, bool repaintNow);
  // Recomputes the read-out from the pointer, when it lies over the view.
  void UpdatePointerReadout();

  KcKorViewer m_viewer;
  bool m_bWorldLoaded = false;
  bool m_bError = false;
  double m_x = 0;
  double m_y = 0;
  double m_zoom = 1;
  std::vector<std::string> m_errors;
};
