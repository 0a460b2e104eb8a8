// KcActiveXDocControl: a control whose window holds a single-document
// template's frame, document and view (KcActiveXDocTemplate). The template
// makes the frame inside the control window when the window is created, the
// frame fills the control, and the frame, view and web data access reach
// the container through the host operations declared here (the events and
// error reports of the viewer control, Part of KcKorViewerCtrl).
#pragma once

#include "platform/afx/ole/ole_control.h"

class CFrameWnd;
class KcActiveXDocTemplate;
class KcVariable;

class KcActiveXDocControl : public COleControl {
  DECLARE_DYNAMIC(KcActiveXDocControl)
 public:
  ~KcActiveXDocControl() override;

  KcActiveXDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }
  // The frame the template made inside the control window, or null.
  CFrameWnd* GetDocFrame() const { return m_pFrameWnd; }

  // ---------------------------------------------------- host operations
  virtual int GetModalDepth() = 0;
  virtual void FireViewpointChange(double x, double y, double zoom) = 0;
  // FALSE when the container cancelled the navigation.
  virtual BOOL FireBeginNavigate(LPCTSTR lpszScene, double x, double y, double zoom) = 0;
  virtual void FireNavigateComplete(LPCTSTR lpszScene, double x, double y, double zoom) = 0;
  virtual void FireParameterChange(KcVariable* variable) = 0;
  virtual void ReportControlError(int nCode, LPCTSTR lpszText) = 0;
  // Kinds 0 IssueQuery, 1 QueryCanceled, 2 QueryProcessed, 3 ControlStatusChange.
  virtual void FireStatusEvent(int nKind, LPCTSTR lpszText) = 0;
  virtual void FireQueryRowsReturned(long nCount, LPCTSTR lpszText) = 0;
  virtual void FireDataItemsDisplayed(long nCount, LPCTSTR lpszText) = 0;
  virtual BOOL IsToolBarShown() = 0;
  virtual BOOL AreSceneTabsShown() = 0;

 protected:
  KcActiveXDocControl();

  // The template makes the frame, an empty document and the view.
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnPaint();
  // The frame covers the control: the control paints nothing of its own.
  void OnDraw(CDC* pDC, const CRect& rcBounds, const CRect& rcInvalid) override;

  KcActiveXDocTemplate* m_pDocTemplate = nullptr;
  CFrameWnd* m_pFrameWnd = nullptr;

  DECLARE_MESSAGE_MAP()
};
