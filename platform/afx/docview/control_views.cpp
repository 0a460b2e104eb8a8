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
BOOL CCtrlView::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  return korvane::afx::ReflectNotification(this, message, wParam, lParam, pResult);
}
