#include "platform/afx/docview/control_views.h"

IMPLEMENT_DYNCREATE(CCtrlView, CView)
IMPLEMENT_DYNCREATE(CListView, CCtrlView)
IMPLEMENT_DYNCREATE(CTreeView, CCtrlView)
IMPLEMENT_DYNCREATE(CRichEditView, CCtrlView)

BEGIN_MESSAGE_MAP(CCtrlView, CView)
ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {

constexpr DWORD kViewStyle = WS_CHILD | WS_VISIBLE | WS_BORDER;

// Lends the view's window to the control object that works on it.
template <class Control>
Control& Lend(Control& control, HWND hWnd) {
  control.m_hWnd = hWnd;
  return control;
}

}  // namespace

CCtrlView::CCtrlView() = default;
CCtrlView::CCtrlView(LPCTSTR lpszClass, DWORD dwStyle) : m_strClass(lpszClass), m_dwDefaultStyle(dwStyle) {}
CCtrlView::~CCtrlView() = default;

BOOL CCtrlView::PreCreateWindow(CREATESTRUCT& cs) {
  cs.lpszClass = m_strClass.IsEmpty() ? nullptr : static_cast<LPCTSTR>(m_strClass);
  cs.style |= m_dwDefaultStyle;
  return CView::PreCreateWindow(cs);
}

void CCtrlView::OnDraw(CDC*) {}

void CCtrlView::OnPaint() { Default(); }

CListView::CListView() : CCtrlView(WC_LISTVIEW, kViewStyle) {}
CListView::~CListView() { m_list.m_hWnd = nullptr; }
CListCtrl& CListView::GetListCtrl() const { return Lend(m_list, m_hWnd); }

CTreeView::CTreeView() : CCtrlView(WC_TREEVIEW, kViewStyle) {}
CTreeView::~CTreeView() { m_tree.m_hWnd = nullptr; }
CTreeCtrl& CTreeView::GetTreeCtrl() const { return Lend(m_tree, m_hWnd); }

CRichEditView::CRichEditView() : CCtrlView(RICHEDIT_CLASS, kViewStyle | ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL) {}
CRichEditView::~CRichEditView() { m_edit.m_hWnd = nullptr; }
CRichEditCtrl& CRichEditView::GetRichEditCtrl() const { return Lend(m_edit, m_hWnd); }

CRect CRichEditView::GetPageRect(CDC* pDC) const {
  const int dpiX = pDC->GetDeviceCaps(LOGPIXELSX);
  const int dpiY = pDC->GetDeviceCaps(LOGPIXELSY);
  if (dpiX <= 0 || dpiY <= 0) return CRect();
  return CRect(0, 0, MulDiv(pDC->GetDeviceCaps(PHYSICALWIDTH), 1440, dpiX),
               MulDiv(pDC->GetDeviceCaps(PHYSICALHEIGHT), 1440, dpiY));
}

CRect CRichEditView::GetPrintRect(CDC* pDC) const {
  const CRect page = GetPageRect(pDC);
  return CRect(page.left + m_rectMargin.left, page.top + m_rectMargin.top, page.right - m_rectMargin.right,
               page.bottom - m_rectMargin.bottom);
}

long CRichEditView::PrintPage(CDC* pDC, long nIndexStart, bool bDraw) {
  FORMATRANGE range{};
  range.hdc = pDC->m_hDC;
  range.hdcTarget = pDC->m_hAttribDC != nullptr ? pDC->m_hAttribDC : pDC->m_hDC;
  range.rc = GetPrintRect(pDC);
  range.rcPage = GetPageRect(pDC);
  range.chrg.cpMin = nIndexStart;
  range.chrg.cpMax = -1;
  return GetRichEditCtrl().FormatRange(&range, bDraw ? TRUE : FALSE);
}

UINT CRichEditView::CountPages(CDC* pDC) {
  const long length = GetRichEditCtrl().GetTextLength();
  UINT pages = 0;
  for (long start = 0;;) {
    const long next = PrintPage(pDC, start, false);
    ++pages;
    // A page that takes nothing would never end the count.
    if (next <= start || next >= length) break;
    start = next;
  }
  GetRichEditCtrl().FormatRange(nullptr, FALSE);
  return pages;
}

void CRichEditView::OnBeginPrinting(CDC*, CPrintInfo*) {
  m_aPageStart.assign(1, 0);
}

void CRichEditView::OnPrint(CDC* pDC, CPrintInfo* pInfo) {
  const long length = GetRichEditCtrl().GetTextLength();
  if (m_aPageStart.empty()) m_aPageStart.assign(1, 0);
  const size_t page = pInfo != nullptr && pInfo->m_nCurPage > 0 ? pInfo->m_nCurPage - 1 : 0;
  // Pages before this one are laid out first (a preview may begin further
  // on).
  while (m_aPageStart.size() <= page) {
    const long start = m_aPageStart.back();
    const long next = start < length ? PrintPage(pDC, start, false) : length;
    m_aPageStart.push_back(next > start ? next : length);
  }
  const long start = m_aPageStart[page];
  const long next = start < length ? PrintPage(pDC, start, true) : length;
  if (m_aPageStart.size() == page + 1) m_aPageStart.push_back(next > start ? next : length);
  if (pInfo != nullptr && (next <= start || next >= length)) pInfo->m_bContinuePrinting = FALSE;
}

void CRichEditView::OnEndPrinting(CDC*, CPrintInfo*) {
  GetRichEditCtrl().FormatRange(nullptr, FALSE);
  m_aPageStart.clear();
}
BOOL CCtrlView::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  return korvane::afx::ReflectNotification(this, message, wParam, lParam, pResult);
}
