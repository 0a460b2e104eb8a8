// CWnd's placement of control bars around a pane: RepositionBars and the
// search for a descendant by id.
#include "platform/afx/frames/frame_wnd.h"

namespace {

// Places the window in the batch (or at once without one), when it moved.
void RepositionWindow(AFX_SIZEPARENTPARAMS* pLayout, HWND hWnd, LPCRECT lpRect) {
  const HWND hWndParent = ::GetParent(hWnd);
  CRect current;
  ::GetWindowRect(hWnd, &current);
  ::ScreenToClient(hWndParent, reinterpret_cast<LPPOINT>(&current.left));
  ::ScreenToClient(hWndParent, reinterpret_cast<LPPOINT>(&current.right));
  if (current == CRect(*lpRect)) return;
  if (pLayout->hDWP != nullptr) {
    pLayout->hDWP = ::DeferWindowPos(pLayout->hDWP, hWnd, nullptr, lpRect->left, lpRect->top,
                                     lpRect->right - lpRect->left, lpRect->bottom - lpRect->top,
                                     SWP_NOACTIVATE | SWP_NOZORDER);
  } else {
    ::SetWindowPos(hWnd, nullptr, lpRect->left, lpRect->top, lpRect->right - lpRect->left,
                   lpRect->bottom - lpRect->top, SWP_NOACTIVATE | SWP_NOZORDER);
  }
}

}  // namespace

void CWnd::RepositionBars(UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver, UINT nFlags,
                          LPRECT lpRectParam, LPCRECT lpRectClient, BOOL bStretch) {
  AFX_SIZEPARENTPARAMS layout{};
  layout.bStretch = bStretch;
  if (lpRectClient != nullptr) {
    layout.rect = *lpRectClient;
  } else {
    GetClientRect(&layout.rect);
  }
  const CRect whole = layout.rect;
  layout.hDWP = (nFlags & reposQuery) != 0 ? nullptr : ::BeginDeferWindowPos(8);
  HWND hWndLeftOver = nullptr;
  for (HWND hWndChild = ::GetWindow(m_hWnd, GW_CHILD); hWndChild != nullptr;
       hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT)) {
    const UINT nIDChild = static_cast<UINT>(::GetDlgCtrlID(hWndChild));
    if (nIDChild == nIDLeftOver) {
      hWndLeftOver = hWndChild;
    } else if (nIDChild >= nIDFirst && nIDChild <= nIDLast && CWnd::FromHandlePermanent(hWndChild) != nullptr) {
      ::SendMessageA(hWndChild, WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&layout));
    }
  }
  if ((nFlags & reposQuery) != 0) {
    if (lpRectParam != nullptr) {
      if (bStretch) {
        *lpRectParam = layout.rect;
      } else {
        lpRectParam->left = lpRectParam->top = 0;
        lpRectParam->right = layout.sizeTotal.cx;
        lpRectParam->bottom = layout.sizeTotal.cy;
      }
    }
    return;
  }
  if ((nFlags & reposExtra) == 0 && lpRectParam != nullptr) {
    // What the bars took from each side.
    lpRectParam->left = layout.rect.left - whole.left;
    lpRectParam->top = layout.rect.top - whole.top;
    lpRectParam->right = whole.right - layout.rect.right;
    lpRectParam->bottom = whole.bottom - layout.rect.bottom;
  }
  if (hWndLeftOver != nullptr) {
    CRect rect = layout.rect;
    if ((nFlags & reposExtra) != 0 && lpRectParam != nullptr) {
      rect.left += lpRectParam->left;
      rect.top += lpRectParam->top;
      rect.right -= lpRectParam->right;
      rect.bottom -= lpRectParam->bottom;
    }
    if (rect.right < rect.left) rect.right = rect.left;
    if (rect.bottom < rect.top) rect.bottom = rect.top;
    RepositionWindow(&layout, hWndLeftOver, &rect);
  }
  if (layout.hDWP != nullptr) ::EndDeferWindowPos(layout.hDWP);
}

CWnd* CWnd::GetDescendantWindow(int nID, BOOL bOnlyPerm) const {
  for (HWND hWndChild = ::GetWindow(m_hWnd, GW_CHILD); hWndChild != nullptr;
       hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT)) {
    if (::GetDlgCtrlID(hWndChild) == nID) {
      if (!bOnlyPerm) return CWnd::FromHandle(hWndChild);
      if (CWnd* pWnd = CWnd::FromHandlePermanent(hWndChild)) return pWnd;
    }
  }
  for (HWND hWndChild = ::GetWindow(m_hWnd, GW_CHILD); hWndChild != nullptr;
       hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT)) {
    CWnd* pChild = CWnd::FromHandle(hWndChild);
    if (CWnd* pFound = pChild->GetDescendantWindow(nID, bOnlyPerm)) return pFound;
  }
  return nullptr;
}
