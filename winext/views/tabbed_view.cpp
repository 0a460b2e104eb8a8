/*
 * Turns a tab selection into a call of OnSetTabItem. The notice may come from the view's own
 * strip, made during the initial update, or be relayed by the enclosing scroll window.
 */
#include "winext/views/tabbed_view.h"

#include "platform/user/range_controls.h"
#include "winext/views/splitter_scroll_wnd.h"

IMPLEMENT_DYNAMIC(KcTabbedView, KcCanvasView)

BEGIN_MESSAGE_MAP(KcTabbedView, KcCanvasView)
ON_NOTIFY(TCN_SELCHANGE, 0, OnTabSelChange)
END_MESSAGE_MAP()

KcTabbedView::KcTabbedView() = default;

// Only a strip from CreateTabs is deleted; the scroll window's tabs are never stored here.
KcTabbedView::~KcTabbedView() { delete m_pTabs; }

void KcTabbedView::OnInitialUpdate() {
  KcCanvasView::OnInitialUpdate();
  m_pTabs = CreateTabs();
  if (m_pTabs != nullptr) OnInitializeTabs(m_pTabs);
}

void KcTabbedView::OnSetTabItem(int, tagTabItem&) {}

KcViewTabs* KcTabbedView::GetTabs() {
  if (m_pTabs != nullptr) return m_pTabs;
  if (auto* scrollWnd = dynamic_cast<KcTabbedScrollWnd*>(GetParent()); scrollWnd != nullptr)
    return scrollWnd->GetTabs();
  return nullptr;
}

void KcTabbedView::DeleteTabItems() {
  if (KcViewTabs* tabs = GetTabs(); tabs != nullptr) tabs->DeleteAllItems();
}

KcViewTabs* KcTabbedView::CreateTabs() { return nullptr; }

bool KcTabbedView::OnInitializeTabs(KcViewTabs*) { return true; }

void KcTabbedView::OnTabSelChange(NMHDR* pHeader, LRESULT* pResult) {
  // Going by the sender's handle serves both kinds of strip.
  auto* tabs = dynamic_cast<KcViewTabs*>(CWnd::FromHandlePermanent(pHeader->hwndFrom));
  if (tabs != nullptr) {
    const int selection = tabs->GetCurSel();
    tagTabItem item;
    // With no tab selected the index is -1, GetItem fails and nothing is called.
    if (tabs->GetItem(selection, item)) OnSetTabItem(selection, item);
  }
  *pResult = 0;
}
