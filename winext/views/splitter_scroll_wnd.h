// The scroll windows that hold a view as their page and own its scroll bars:
// a vertical scroll bar on the right and, along the bottom, a strip
// (splitter_scroll_bar.h) with a control bar beside the horizontal scroll
// bar. Scroll messages go from the bars to this window and on to the page.
// The page has id 0xE900, the strip 0xEA00 and the vertical bar 0xEA10.
//
// KcSwitcherScrollWnd's strip holds mode buttons, KcTabbedScrollWnd's view
// tabs, whose selections it passes down to the page.
#pragma once

#include "platform/afx/message_map.h"
#include "platform/afx/scroll_bar.h"
#include "platform/afx/wnd.h"

class KcModeButtons;
class KcSplitterScrollBar;
class KcTabbedScrollBar;
class KcViewTabs;
struct CCreateContext;

#define KC_PAGE_ID 0xE900
#define KC_STRIP_ID 0xEA00
#define KC_VERT_SCROLL_ID 0xEA10

class KcSplitterScrollWnd : public CWnd {
  DECLARE_DYNAMIC(KcSplitterScrollWnd)
 public:
  KcSplitterScrollWnd();
  ~KcSplitterScrollWnd() override;

  // WS_HSCROLL asks for the strip and WS_VSCROLL for the vertical bar; the
  // window itself has neither style.
  BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
              CWnd* pParentWnd, UINT nID, CCreateContext* pContext = nullptr) override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;

  virtual CRuntimeClass* GetSplitterScrollBarClass() = 0;
  virtual bool OnInitializeSplitterScrollBar(KcSplitterScrollBar* pBar);
  virtual void GetPageRect(CRect& rect);
  virtual CWnd* GetActivePage();
  virtual bool SetActivePage(CWnd* pPage);
  // Makes the page by run-time class as a visible child; null on failure.
  virtual CWnd* CreatePage(CRuntimeClass* pClass, CCreateContext* pContext, UINT nID,
                           DWORD dwStyle, int bSendInitialUpdate);
  virtual void SetScrollBarsPosition(int cx, int cy);

  void ShowScrollBars(bool horizontal, bool vertical);
  CScrollBar* GetVertScroll();
  CScrollBar* GetHorzScroll();
  KcSplitterScrollBar* GetSplitterScrollBar() const { return m_pScrollBar; }

 protected:
  bool CreateSplitterScrollBar();

  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* pScrollBar);
  afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* pScrollBar);
  afx_msg void OnSetFocus(CWnd* pOldWnd);

  CScrollBar m_wndVertScroll;
  KcSplitterScrollBar* m_pScrollBar = nullptr;
  bool m_bHasHorz = false;
  bool m_bHasVert = false;
  bool m_bHorzVisible = false;
  bool m_bVertVisible = false;
  bool m_bReserveBarSpace = false;
  CWnd* m_pActivePage = nullptr;

  DECLARE_MESSAGE_MAP()
};

class KcSwitcherScrollWnd : public KcSplitterScrollWnd {
  DECLARE_DYNAMIC(KcSwitcherScrollWnd)
 public:
  KcModeButtons* GetModeButtons() const;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  DECLARE_MESSAGE_MAP()
};

class KcTabbedScrollWnd : public KcSplitterScrollWnd {
  DECLARE_DYNCREATE(KcTabbedScrollWnd)
 public:
  CRuntimeClass* GetSplitterScrollBarClass() override;
  KcViewTabs* GetTabs() const;
  KcTabbedScrollBar* GetTabbedScrollBar() const;
  bool GetShowTabs() const;
  void SetShowTabs(bool show);

 protected:
  afx_msg void OnTabSelChange(NMHDR* pHeader, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()
};
