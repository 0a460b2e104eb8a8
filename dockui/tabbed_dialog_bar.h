// KcTabbedDialogBar: a resizable docking bar whose content is a tab control
// with one page window per tab (the studio's world manager and palette).
// The tab control (KcTabbedDialogBarTabs) shows the selected tab's page,
// hides the others and sizes every page to its display area.
#pragma once

#include "datapak/ptr_list.h"
#include "dockui/splitter_dialog_bar.h"
#include "platform/afx/controls/range_controls.h"
#include "platform/afx/dialog.h"

// The pages handed to the bar, in tab order; the list owns none of them.
class KcTabbedDialogBarPagesDLP : public TPtrList<CWnd> {
 public:
  KcTabbedDialogBarPagesDLP() = default;
  KcTabbedDialogBarPagesDLP(const KcTabbedDialogBarPagesDLP& other) = default;
  KcTabbedDialogBarPagesDLP& operator=(const KcTabbedDialogBarPagesDLP& other) = default;
};

using KcTabbedDialogBarPagesDLPiter = TPtrListIterator<CWnd>;

class KcTabbedDialogBarTabs : public CTabCtrl {
 public:
  explicit KcTabbedDialogBarTabs(BOOL bWide);

  // Shows and raises, or hides and lowers, the page of the tab.
  void ShowPage(int nIndex, bool bShow);
  // The selected tab's page (its index in nIndex), or null.
  CWnd* GetActivePage(int& nIndex);
  // Shows the page in place of the selected tab's page; the selection stays.
  void SetActivePage(CWnd* pPage);
  // One tab per page (text: the page's window text; image: its position);
  // every page but the first is hidden.
  void SetPages(const KcTabbedDialogBarPagesDLP& pages, CImageList* pImages);
  // Every page fills the display area less 2 pixels left and right and 3
  // top and bottom.
  virtual void RepositionChildren();

 protected:
  afx_msg BOOL OnSelChanging(NMHDR* pNotify, LRESULT* pResult);
  afx_msg BOOL OnSelChange(NMHDR* pNotify, LRESULT* pResult);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  CWnd* PageOf(int nIndex) const;

  int m_nPreviousSel = -1;
  BOOL m_bWide;
};

class KcTabbedDialogBar : public KcSplitterDialogBar {
  DECLARE_DYNAMIC(KcTabbedDialogBar)
 public:
  static constexpr UINT kTallTemplate = 15370;
  static constexpr UINT kWideTemplate = 15371;
  static constexpr int kTabControlId = 1004;

  // bWide: the wide, low template (the palette); else the tall one.
  explicit KcTabbedDialogBar(bool bWide);

  using KcSplitterDialogBar::Create;
  BOOL Create(CWnd* pParentWnd, UINT nStyle, UINT nID) override;
  void RepositionChildren() override;
  // Creates the pages as children of the tab control and hands them over
  // with SetPages; runs when the bar's dialog is initialised.
  virtual bool OnInitPages() = 0;

  void ShowPage(int nIndex, bool bShow);
  CWnd* GetActivePage();
  void SetActivePage(CWnd* pPage);
  void SetPages(const KcTabbedDialogBarPagesDLP& pages, CImageList* pImages = nullptr);
  KcTabbedDialogBarTabs& GetTabCtrl() { return m_tabs; }

  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  // Attaches control 1004 of the template as the tab control.
  virtual void DoDataExchange(CDataExchange* pDX);

  afx_msg void OnSetFocus(CWnd* pOldWnd);

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg LRESULT OnInitDialogMessage(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  KcTabbedDialogBarTabs m_tabs;
  bool m_bWide;
};
