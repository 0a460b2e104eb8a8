#include "dockui/tabbed_dialog_bar.h"

#include "datapak/ui_utilities.h"
#include "platform/afx/controls/standard_controls.h"

// ------------------------------------------------------ KcTabbedDialogBarTabs

BEGIN_MESSAGE_MAP(KcTabbedDialogBarTabs, CTabCtrl)
ON_NOTIFY_REFLECT_EX(TCN_SELCHANGING, OnSelChanging)
ON_NOTIFY_REFLECT_EX(TCN_SELCHANGE, OnSelChange)
ON_WM_SIZE()
END_MESSAGE_MAP()

KcTabbedDialogBarTabs::KcTabbedDialogBarTabs(BOOL bWide) : m_bWide(bWide) {}

CWnd* KcTabbedDialogBarTabs::PageOf(int nIndex) const {
  TCITEM item{};
  item.mask = TCIF_PARAM;
  if (nIndex < 0 || !GetItem(nIndex, &item)) return nullptr;
  return reinterpret_cast<CWnd*>(item.lParam);
}

void KcTabbedDialogBarTabs::ShowPage(int nIndex, bool bShow) {
  CWnd* page = PageOf(nIndex);
  if (page == nullptr) return;
  ::SetWindowPos(page->m_hWnd, bShow ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | (bShow ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

CWnd* KcTabbedDialogBarTabs::GetActivePage(int& nIndex) {
  const int selected = GetCurSel();
  CWnd* page = PageOf(selected);
  if (page != nullptr) nIndex = selected;
  return page;
}

void KcTabbedDialogBarTabs::SetActivePage(CWnd* pPage) {
  const int count = GetItemCount();
  for (int i = 0; i < count; ++i) {
    if (PageOf(i) != pPage) continue;
    const int selected = GetCurSel();
    if (selected >= 0 && PageOf(selected) != pPage) ShowPage(selected, false);
    ShowPage(i, true);
    return;
  }
}

void KcTabbedDialogBarTabs::SetPages(const KcTabbedDialogBarPagesDLP& pages, CImageList* pImages) {
  SetFont(KcUtils::GetDefaultUIFont());
  UINT mask = TCIF_TEXT | TCIF_PARAM;
  if (pImages != nullptr) {
    SetImageList(pImages);
    mask |= TCIF_IMAGE;
  }
  int i = 0;
  for (POSITION pos = pages.GetHeadPosition(); pos != nullptr; ++i) {
    CWnd* page = pages.GetNext(pos);
    if (page == nullptr) break;
    CString text;
    page->GetWindowText(text);
    TCITEM item{};
    item.mask = mask;
    item.pszText = const_cast<LPTSTR>(static_cast<LPCTSTR>(text));
    item.iImage = i;
    item.lParam = reinterpret_cast<LPARAM>(page);
    InsertItem(i, &item);
    if (i > 0) page->ShowWindow(SW_HIDE);
  }
  RepositionChildren();
}

void KcTabbedDialogBarTabs::RepositionChildren() {
  CRect area;
  GetClientRect(&area);
  AdjustRect(FALSE, &area);
  area.DeflateRect(2, 3);
  const int count = GetItemCount();
  for (int i = 0; i < count; ++i) {
    CWnd* page = PageOf(i);
    if (page == nullptr) continue;
    page->SetWindowPos(nullptr, area.left, area.top, area.Width() - 1, area.Height() - 2,
                       SWP_NOACTIVATE | SWP_NOZORDER);
  }
}

BOOL KcTabbedDialogBarTabs::OnSelChanging(NMHDR* /*pNotify*/, LRESULT* pResult) {
  m_nPreviousSel = GetCurSel();
  *pResult = 0;
  return FALSE;
}

BOOL KcTabbedDialogBarTabs::OnSelChange(NMHDR* /*pNotify*/, LRESULT* pResult) {
  // The new page shows before the old one goes, so nothing flickers through.
  ShowPage(GetCurSel(), true);
  if (m_nPreviousSel != -1 && m_nPreviousSel != GetCurSel()) ShowPage(m_nPreviousSel, false);
  *pResult = 0;
  return FALSE;
}

void KcTabbedDialogBarTabs::OnSize(UINT nType, int cx, int cy) {
  CTabCtrl::OnSize(nType, cx, cy);
  RepositionChildren();
}

// ---------------------------------------------------------- KcTabbedDialogBar

IMPLEMENT_DYNAMIC(KcTabbedDialogBar, KcSplitterDialogBar)

BEGIN_MESSAGE_MAP(KcTabbedDialogBar, KcSplitterDialogBar)
ON_WM_CREATE()
ON_WM_SETFOCUS()
ON_MESSAGE(WM_INITDIALOG, OnInitDialogMessage)
END_MESSAGE_MAP()

KcTabbedDialogBar::KcTabbedDialogBar(bool bWide) : m_tabs(bWide ? TRUE : FALSE), m_bWide(bWide) {}

BOOL KcTabbedDialogBar::Create(CWnd* pParentWnd, UINT nStyle, UINT nID) {
  return KcSplitterDialogBar::Create(pParentWnd, m_bWide ? kWideTemplate : kTallTemplate, nStyle, nID);
}

int KcTabbedDialogBar::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  return KcSplitterDialogBar::OnCreate(lpCreateStruct) == -1 ? -1 : 0;
}

void KcTabbedDialogBar::DoDataExchange(CDataExchange* pDX) { DDX_Control(pDX, kTabControlId, m_tabs); }

LRESULT KcTabbedDialogBar::OnInitDialogMessage(WPARAM /*wParam*/, LPARAM /*lParam*/) {
  Default();
  CDataExchange dx(this, FALSE);
  DoDataExchange(&dx);
  if (m_tabs.GetSafeHwnd() != nullptr) m_tabs.ModifyStyle(0, WS_CLIPCHILDREN);
  OnInitPages();
  return FALSE;
}

void KcTabbedDialogBar::RepositionChildren() {
  if (m_tabs.GetSafeHwnd() == nullptr) return;
  CRect client;
  GetClientRect(&client);
  client.DeflateRect(4, 6);
  m_tabs.SetWindowPos(nullptr, client.left, client.top, client.Width(), client.Height(), SWP_NOZORDER);
}

void KcTabbedDialogBar::ShowPage(int nIndex, bool bShow) {
  if (m_tabs.GetSafeHwnd() != nullptr) m_tabs.ShowPage(nIndex, bShow);
}

CWnd* KcTabbedDialogBar::GetActivePage() {
  int index = -1;
  return m_tabs.GetSafeHwnd() != nullptr ? m_tabs.GetActivePage(index) : nullptr;
}

void KcTabbedDialogBar::SetActivePage(CWnd* pPage) {
  if (m_tabs.GetSafeHwnd() != nullptr) m_tabs.SetActivePage(pPage);
}

void KcTabbedDialogBar::SetPages(const KcTabbedDialogBarPagesDLP& pages, CImageList* pImages) {
  if (m_tabs.GetSafeHwnd() != nullptr) m_tabs.SetPages(pages, pImages);
}

BOOL KcTabbedDialogBar::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  CWnd* page = GetActivePage();
  if (page != nullptr && page->GetSafeHwnd() != nullptr && page->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
    return TRUE;
  return KcSplitterDialogBar::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void KcTabbedDialogBar::OnSetFocus(CWnd* pOldWnd) {
  KcSplitterDialogBar::OnSetFocus(pOldWnd);
  if (CWnd* page = GetActivePage()) page->SetFocus();
}

BOOL KcTabbedDialogBar::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_TAB) {
    if (m_tabs.GetSafeHwnd() != nullptr && ::GetFocus() == m_tabs.m_hWnd) {
      if (CWnd* page = GetActivePage()) page->SetFocus();
    } else {
      SetFocus();
    }
    return TRUE;
  }
  return KcSplitterDialogBar::PreTranslateMessage(pMsg);
}

BOOL KcTabbedDialogBar::PreCreateWindow(CREATESTRUCT& cs) { return KcSplitterDialogBar::PreCreateWindow(cs); }
