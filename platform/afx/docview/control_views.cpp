#include "platform/afx/docview/control_views.h"

#include <utility>

#include "platform/afx/app/app_services.h"
#include "platform/afx/dialogs/find_replace_dialog.h"
#include "platform/afx/docview/command_ids.h"
#include "platform/user/message_box.h"
#include "platform/user/system_metrics.h"

IMPLEMENT_DYNCREATE(CCtrlView, CView)
IMPLEMENT_DYNCREATE(CListView, CCtrlView)
IMPLEMENT_DYNCREATE(CTreeView, CCtrlView)
IMPLEMENT_DYNCREATE(CRichEditView, CCtrlView)

BEGIN_MESSAGE_MAP(CCtrlView, CView)
ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {
namespace control_views {

const UINT kFindMessage = ::RegisterWindowMessageA(FINDMSGSTRINGA);

// What the thread's rich edit views were asked to find last, and the find
// dialog that may be open.
struct RichEditFindState {
  CFindReplaceDialog* pDialog = nullptr;
  CString strFind;
  BOOL bCase = FALSE;
  BOOL bWord = FALSE;
  BOOL bNext = TRUE;
};

RichEditFindState& FindState() {
  static thread_local RichEditFindState state;
  return state;
}

}  // namespace control_views
}  // namespace

BEGIN_MESSAGE_MAP(CRichEditView, CCtrlView)
ON_COMMAND(ID_EDIT_FIND, OnEditFind)
ON_COMMAND(ID_EDIT_REPEAT, OnEditRepeat)
ON_UPDATE_COMMAND_UI(ID_EDIT_REPEAT, OnUpdateNeedFind)
ON_REGISTERED_MESSAGE(control_views::kFindMessage, OnFindReplaceCmd)
ON_WM_DESTROY()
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
// ------------------------------------------------------------ finding text

void CRichEditView::OnEditFind() { OnEditFindReplace(TRUE); }

void CRichEditView::OnEditFindReplace(BOOL bFindOnly) {
  // Only the find dialog is built.
  if (!bFindOnly) return;
  control_views::RichEditFindState& state = control_views::FindState();
  if (state.pDialog != nullptr) {
    if (state.pDialog->m_fr.hwndOwner == m_hWnd) {
      state.pDialog->SetActiveWindow();
      state.pDialog->ShowWindow(SW_SHOW);
      return;
    }
    // It searches another view: this view gets a dialog of its own.
    std::exchange(state.pDialog, nullptr)->DestroyWindow();
  }
  CString strFind = GetRichEditCtrl().GetSelText();
  if (strFind.IsEmpty() || strFind.FindOneOf("\r\n") >= 0) strFind = state.strFind;
  DWORD dwFlags = 0;
  if (state.bNext) dwFlags |= FR_DOWN;
  if (state.bCase) dwFlags |= FR_MATCHCASE;
  if (state.bWord) dwFlags |= FR_WHOLEWORD;
  auto* pDialog = new CFindReplaceDialog;
  if (!pDialog->Create(TRUE, strFind, nullptr, dwFlags, this)) {
    delete pDialog;
    return;
  }
  state.pDialog = pDialog;
}

LRESULT CRichEditView::OnFindReplaceCmd(WPARAM, LPARAM lParam) {
  CFindReplaceDialog* pDialog = CFindReplaceDialog::GetNotifier(lParam);
  if (pDialog == nullptr) return 0;
  control_views::RichEditFindState& state = control_views::FindState();
  if (pDialog->IsTerminating()) {
    if (state.pDialog == pDialog) state.pDialog = nullptr;
  } else if (pDialog->FindNext()) {
    OnFindNext(pDialog->GetFindString(), pDialog->SearchDown(), pDialog->MatchCase(), pDialog->MatchWholeWord());
  }
  return 0;
}

void CRichEditView::OnFindNext(LPCTSTR lpszFind, BOOL bNext, BOOL bCase, BOOL bWord) {
  control_views::RichEditFindState& state = control_views::FindState();
  state.strFind = lpszFind;
  state.bNext = bNext;
  state.bCase = bCase;
  state.bWord = bWord;
  if (!FindText(lpszFind, bCase, bWord, bNext))
    OnTextNotFound(lpszFind);
  else
    AdjustDialogPosition(state.pDialog);
}

void CRichEditView::OnEditRepeat() {
  const control_views::RichEditFindState& state = control_views::FindState();
  const CString strFind = state.strFind;
  if (strFind.IsEmpty()) return;
  if (!FindText(strFind, state.bCase, state.bWord, state.bNext)) OnTextNotFound(strFind);
}

void CRichEditView::OnUpdateNeedFind(CCmdUI* pCmdUI) {
  pCmdUI->Enable(GetRichEditCtrl().GetTextLength() != 0 && !control_views::FindState().strFind.IsEmpty());
}

BOOL CRichEditView::FindText(LPCTSTR lpszFind, BOOL bCase, BOOL bWord, BOOL bNext) {
  CWaitCursor wait;
  if (FindTextSimple(lpszFind, bCase, bWord, bNext)) return TRUE;
  DWORD dwFlags = (bCase ? FR_MATCHCASE : 0) | (bWord ? FR_WHOLEWORD : 0) | (bNext ? FR_DOWN : 0);
  const LONG from = bNext ? 0 : static_cast<LONG>(GetRichEditCtrl().GetTextLengthEx(GTL_NUMCHARS));
  return FindAndSelect(lpszFind, dwFlags, CHARRANGE{from, -1});
}

BOOL CRichEditView::FindTextSimple(LPCTSTR lpszFind, BOOL bCase, BOOL bWord, BOOL bNext) {
  CHARRANGE selection{};
  GetRichEditCtrl().GetSel(selection);
  // Past an occurrence that is selected already (by one character, so that
  // an overlapping one is found).
  LONG from = bNext ? selection.cpMin : selection.cpMax;
  if (selection.cpMin != selection.cpMax) from += bNext ? 1 : -1;
  DWORD dwFlags = (bCase ? FR_MATCHCASE : 0) | (bWord ? FR_WHOLEWORD : 0) | (bNext ? FR_DOWN : 0);
  return FindAndSelect(lpszFind, dwFlags, CHARRANGE{from, -1});
}

BOOL CRichEditView::FindAndSelect(LPCTSTR lpszFind, DWORD dwFlags, CHARRANGE range) {
  if (lpszFind == nullptr || *lpszFind == '\0') return FALSE;
  CRichEditCtrl& edit = GetRichEditCtrl();
  FINDTEXTEX find{range, lpszFind, {-1, -1}};
  if (edit.FindText(dwFlags, &find) < 0) return FALSE;
  // The caret goes to the occurrence and into view before the occurrence is
  // selected, so that those who hear of the selection find the text where
  // it stays.
  edit.SetSel(find.chrgText.cpMin, find.chrgText.cpMin);
  edit.SendMessage(EM_SCROLLCARET);
  edit.SetSel(find.chrgText);
  return TRUE;
}

void CRichEditView::OnTextNotFound(LPCTSTR) { ::MessageBeep(MB_ICONHAND); }

void CRichEditView::AdjustDialogPosition(CDialog* pDlg) {
  if (pDlg == nullptr || pDlg->GetSafeHwnd() == nullptr) return;
  CHARRANGE selection{};
  GetRichEditCtrl().GetSel(selection);
  POINTL at{};
  GetRichEditCtrl().SendMessage(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&at), selection.cpMin);
  CPoint point(static_cast<int>(at.x), static_cast<int>(at.y));
  ClientToScreen(&point);
  CRect rectDialog;
  pDlg->GetWindowRect(&rectDialog);
  if (!rectDialog.PtInRect(point)) return;
  // Above the selection's line when there is room, else below it.
  const int line = 20;
  if (point.y - line > rectDialog.Height())
    rectDialog.OffsetRect(0, point.y - line - rectDialog.bottom);
  else if (point.y + 2 * line + rectDialog.Height() < ::GetSystemMetrics(SM_CYSCREEN))
    rectDialog.OffsetRect(0, point.y + 2 * line - rectDialog.top);
  pDlg->MoveWindow(&rectDialog);
}

void CRichEditView::OnDestroy() {
  control_views::RichEditFindState& state = control_views::FindState();
  if (state.pDialog != nullptr && state.pDialog->m_fr.hwndOwner == m_hWnd)
    std::exchange(state.pDialog, nullptr)->DestroyWindow();
  CCtrlView::OnDestroy();
}

BOOL CCtrlView::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  return korvane::afx::ReflectNotification(this, message, wParam, lParam, pResult);
}
