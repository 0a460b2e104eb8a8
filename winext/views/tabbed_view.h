// KcTabbedView: a canvas view that shows tabs, either a strip of its own
// (CreateTabs) or the strip of the tabbed scroll window that holds it.
// Selecting a tab reaches the view as OnSetTabItem with the tab's index and
// item.
#pragma once

#include "winext/views/canvas_view.h"
#include "winext/views/view_tabs.h"

class KcTabbedView : public KcCanvasView {
  DECLARE_DYNAMIC(KcTabbedView)
 public:
  ~KcTabbedView() override;

  void OnInitialUpdate() override;
  virtual void OnSetTabItem(int index, tagTabItem& item);
  virtual void DeleteTabItems();
  // The view's own tabs, else those of the enclosing tabbed scroll window.
  virtual KcViewTabs* GetTabs();

 protected:
  KcTabbedView();
  virtual KcViewTabs* CreateTabs();
  virtual bool OnInitializeTabs(KcViewTabs* pTabs);

  afx_msg void OnTabSelChange(NMHDR* pHeader, LRESULT* pResult);

  KcViewTabs* m_pTabs = nullptr;

  DECLARE_MESSAGE_MAP()
};
