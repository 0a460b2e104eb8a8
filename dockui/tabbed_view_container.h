// KcTabbedViewContainer: a plain child window holding one view and a strip of
// view tabs along one of its sides (the studio's design view container shows
// one tab per level of a drawing). The side is chosen by the container's own
// window style with the tabs' orientation styles (VTABS_LEFT, VTABS_RIGHT,
// VTABS_BOTTOM, VTABS_TOP, tested in that order); the low 16 bits of the
// container's style are the tabs' style, so it carries their other styles
// too. A derived container names its view class in GetViewClass; the base
// makes no view.
#pragma once

#include "platform/afx/docview/view.h"
#include "platform/afx/wnd.h"
#include "winext/views/view_tabs.h"

class KcTabbedViewContainer : public CWnd {
  DECLARE_DYNCREATE(KcTabbedViewContainer)
 public:
  // Width of the tab strip across its side.
  static constexpr int kStripWidth = 16;
  // The control id of both the view and the tabs: the first pane id + 1.
  static constexpr UINT kChildId = 0xE901;

  KcTabbedViewContainer() = default;
  ~KcTabbedViewContainer() override;

  // Places the view and the tabs by the orientation style; a container with
  // none of the four lays nothing out.
  virtual void RecalcLayout();
  virtual CRuntimeClass* GetTabsClass() { return RUNTIME_CLASS(KcViewTabs); }
  // The view class to make; none in this class.
  virtual CRuntimeClass* GetViewClass() { return nullptr; }
  // Called once the tabs exist; true.
  virtual bool OnInitializeTabs(KcViewTabs* pTabs);
  // A child window of the default class with an empty rectangle; the
  // context goes to the view through the creation parameters.
  using CWnd::Create;
  virtual BOOL Create(DWORD dwStyle, CWnd* pParentWnd, UINT nID, CCreateContext* pContext);

  // A visible tab strip with the container's low 16 style bits; null when
  // its window cannot be made. A class that is not KcViewTabs raises the
  // memory exception.
  KcViewTabs* CreateTabs(UINT nID);
  // A visible view of GetViewClass; null without a class or when its window
  // cannot be made. A class that is not a view raises the memory exception.
  CView* CreateView(UINT nID, CCreateContext* pContext, bool bInitialUpdate);

  // Replace the tabs or the view; the old one goes. Both answer true.
  bool SetTabs(KcViewTabs* pTabs);
  bool SetView(CView* pView);
  KcViewTabs* GetTabs() const { return m_pTabs; }
  CView* GetView() const { return m_pView; }

 protected:
  // The owner deletes the container object.
  void PostNcDestroy() override {}

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  // A view goes with its window; one without a window is deleted here.
  static void DiscardView(CView* pView);

  CView* m_pView = nullptr;
  KcViewTabs* m_pTabs = nullptr;
};
