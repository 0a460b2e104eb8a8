#include "platform/afx/frames/mdi_frames.h"

#include <algorithm>

#include "platform/afx/docview/doc_template.h"
#include "platform/afx/docview/document.h"
#include "platform/afx/frames/frame_menus.h"
#include "platform/afx/frames/menu.h"
#include "platform/afx/module_state.h"
#include "platform/afx/win_app.h"

IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)
IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)
IMPLEMENT_DYNCREATE(CMiniFrameWnd, CFrameWnd)

namespace {

// The ids of the children in the MDI client.
constexpr UINT kFirstChildId = 0xFF00;
// How far each cascaded child moves from the one before.
constexpr int kCascadeStep = 24;

CRect ClientRectOf(HWND hWnd) {
  CRect rect;
  ::GetClientRect(hWnd, &rect);
  return rect;
}

// The Window menu holds the class library's window commands.
bool IsWindowMenu(CMenu* pPopupMenu) {
  const int nCount = pPopupMenu->GetMenuItemCount();
  for (int nIndex = 0; nIndex < nCount; ++nIndex) {
    const UINT nID = pPopupMenu->GetMenuItemID(nIndex);
    if (nID >= ID_WINDOW_NEW && nID <= ID_WINDOW_SPLIT) return true;
  }
  return false;
}

}  // namespace

// ----------------------------------------------------------- CMDIFrameWnd

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
ON_WM_INITMENUPOPUP()
ON_COMMAND(ID_WINDOW_NEW, OnWindowNew)
ON_COMMAND_EX(ID_WINDOW_ARRANGE, OnMDIWindowCmd)
ON_COMMAND_EX(ID_WINDOW_CASCADE, OnMDIWindowCmd)
ON_COMMAND_EX(ID_WINDOW_TILE_HORZ, OnMDIWindowCmd)
ON_COMMAND_EX(ID_WINDOW_TILE_VERT, OnMDIWindowCmd)
ON_UPDATE_COMMAND_UI(ID_WINDOW_ARRANGE, OnUpdateMDIWindowCmd)
ON_UPDATE_COMMAND_UI(ID_WINDOW_CASCADE, OnUpdateMDIWindowCmd)
ON_UPDATE_COMMAND_UI(ID_WINDOW_TILE_HORZ, OnUpdateMDIWindowCmd)
ON_UPDATE_COMMAND_UI(ID_WINDOW_TILE_VERT, OnUpdateMDIWindowCmd)
END_MESSAGE_MAP()

CMDIFrameWnd::CMDIFrameWnd() = default;
CMDIFrameWnd::~CMDIFrameWnd() = default;

BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* /*pContext*/) {
  return CreateClient(lpcs, nullptr);
}

BOOL CMDIFrameWnd::CreateClient(LPCREATESTRUCT /*lpCreateStruct*/, CMenu* /*pWindowMenu*/) {
  LPCTSTR lpszClass = AfxRegisterWndClass(0, ::LoadCursorA(nullptr, IDC_ARROW),
                                          reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1));
  m_hWndMDIClient = ::CreateWindowExA(
      WS_EX_CLIENTEDGE, lpszClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
      0, 0, 0, 0, m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(AFX_IDW_PANE_FIRST)),
      AfxGetInstanceHandle(), nullptr);
  return m_hWndMDIClient != nullptr;
}

void CMDIFrameWnd::RecalcLayout(BOOL bNotify) {
  CFrameWnd::RecalcLayout(bNotify);
  // A maximized child fills the client as it changes.
  if (m_bMaximized && m_pActiveChild != nullptr) ZoomChild(m_pActiveChild);
}

void CMDIFrameWnd::ZoomChild(CMDIChildWnd* pChild) {
  if (!pChild->IsZoomed()) {
    // The normal place is kept where a restore (and the window's
    // placement) finds it.
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    pChild->GetWindowPlacement(&placement);
    pChild->ModifyStyle(0, WS_MAXIMIZE);
    placement.showCmd = pChild->IsWindowVisible() ? SW_SHOWNA : SW_HIDE;
    pChild->SetWindowPlacement(&placement);
  }
  const CRect client = ClientRectOf(m_hWndMDIClient);
  CRect now;
  pChild->GetWindowRect(&now);
  ::ScreenToClient(m_hWndMDIClient, &now.TopLeft());
  ::ScreenToClient(m_hWndMDIClient, &now.BottomRight());
  if (now != client)
    pChild->SetWindowPos(nullptr, client.left, client.top, client.Width(), client.Height(),
                         SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void CMDIFrameWnd::UnzoomChild(CMDIChildWnd* pChild) {
  if (!pChild->IsZoomed()) return;
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  pChild->GetWindowPlacement(&placement);
  pChild->ModifyStyle(WS_MAXIMIZE, 0);
  const CRect normal(placement.rcNormalPosition);
  pChild->SetWindowPos(nullptr, normal.left, normal.top, normal.Width(), normal.Height(),
                       SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void CMDIFrameWnd::AddChild(CMDIChildWnd* pChild) { m_children.AddTail(pChild); }

void CMDIFrameWnd::RemoveChild(CMDIChildWnd* pChild) {
  if (POSITION pos = m_children.Find(pChild)) m_children.RemoveAt(pos);
  if (m_children.IsEmpty()) m_bMaximized = FALSE;
  if (m_pActiveChild == pChild) {
    m_pActiveChild = nullptr;
    if (m_children.IsEmpty() && m_hMenuDefault != nullptr && ::GetMenu(m_hWnd) != m_hMenuDefault) {
      ::SetMenu(m_hWnd, m_hMenuDefault);
      ::DrawMenuBar(m_hWnd);
    }
    // The child created last before it (the next one up) becomes active.
    if (!m_children.IsEmpty()) MDIActivate(static_cast<CMDIChildWnd*>(m_children.GetTail()));
    OnUpdateFrameTitle(TRUE);
  }
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* pbMaximized) const {
  if (pbMaximized != nullptr) *pbMaximized = m_pActiveChild != nullptr && m_bMaximized;
  return m_pActiveChild;
}

void CMDIFrameWnd::MDIActivate(CWnd* pWndActivate) {
  auto* pNew = static_cast<CMDIChildWnd*>(pWndActivate);
  if (pNew == nullptr || m_children.Find(pNew) == nullptr) return;
  CMDIChildWnd* pOld = m_pActiveChild;
  if (pOld == pNew) return;
  m_pActiveChild = pNew;
  if (pOld != nullptr) {
    // The maximised state moves on to the child activated.
    if (m_bMaximized) {
      pOld->ShowWindow(SW_HIDE);
      UnzoomChild(pOld);
    }
    pOld->SendMessage(WM_NCACTIVATE, FALSE);
    pOld->OnMDIActivate(FALSE, pNew, pOld);
  }
  if (m_bMaximized) {
    ZoomChild(pNew);
    pNew->ShowWindow(SW_SHOW);
  }
  pNew->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  pNew->SendMessage(WM_NCACTIVATE, TRUE);
  // The frame shows the menu of the active child's document type.
  const HMENU hMenu = pNew->m_hMenuShared != nullptr ? pNew->m_hMenuShared : m_hMenuDefault;
  if (hMenu != nullptr && ::GetMenu(m_hWnd) != hMenu) {
    ::SetMenu(m_hWnd, hMenu);
    ::DrawMenuBar(m_hWnd);
  }
  pNew->OnMDIActivate(TRUE, pNew, pOld);
  OnUpdateFrameTitle(TRUE);
}

void CMDIFrameWnd::MDINext() {
  if (m_children.GetCount() < 2 || m_pActiveChild == nullptr) return;
  POSITION pos = m_children.Find(m_pActiveChild);
  m_children.GetNext(pos);
  MDIActivate(static_cast<CMDIChildWnd*>(pos != nullptr ? m_children.GetAt(pos) : m_children.GetHead()));
}

void CMDIFrameWnd::MDIPrev() {
  if (m_children.GetCount() < 2 || m_pActiveChild == nullptr) return;
  POSITION pos = m_children.Find(m_pActiveChild);
  m_children.GetPrev(pos);
  MDIActivate(static_cast<CMDIChildWnd*>(pos != nullptr ? m_children.GetAt(pos) : m_children.GetTail()));
}

void CMDIFrameWnd::MDIMaximize(CWnd* pWnd) {
  auto* pTarget = static_cast<CMDIChildWnd*>(pWnd);
  if (pTarget == nullptr || m_children.Find(pTarget) == nullptr) return;
  MDIActivate(pTarget);
  if (m_bMaximized && pTarget->IsZoomed()) return;
  m_bMaximized = TRUE;
  for (POSITION pos = m_children.GetHeadPosition(); pos != nullptr;) {
    auto* pChild = static_cast<CMDIChildWnd*>(m_children.GetNext(pos));
    if (pChild != pTarget) pChild->ShowWindow(SW_HIDE);
  }
  ZoomChild(pTarget);
  pTarget->ShowWindow(SW_SHOW);
  pTarget->OnUpdateFrameTitle(TRUE);
}

void CMDIFrameWnd::MDIRestore(CWnd* /*pWnd*/) {
  if (!m_bMaximized) return;
  m_bMaximized = FALSE;
  // Every child back in its normal place, the active one on top.
  for (POSITION pos = m_children.GetHeadPosition(); pos != nullptr;) {
    auto* pChild = static_cast<CMDIChildWnd*>(m_children.GetNext(pos));
    UnzoomChild(pChild);
    pChild->ShowWindow(SW_SHOWNA);
  }
  if (m_pActiveChild != nullptr) {
    m_pActiveChild->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    m_pActiveChild->OnUpdateFrameTitle(TRUE);
  }
}

void CMDIFrameWnd::MDICascade() {
  const CRect client = ClientRectOf(m_hWndMDIClient);
  const int nWidth = std::max(client.Width() * 3 / 4, 50);
  const int nHeight = std::max(client.Height() * 3 / 4, 50);
  int nIndex = 0;
  for (POSITION pos = m_children.GetHeadPosition(); pos != nullptr; ++nIndex) {
    auto* pChild = static_cast<CMDIChildWnd*>(m_children.GetNext(pos));
    pChild->SetWindowPos(nullptr, nIndex * kCascadeStep, nIndex * kCascadeStep, nWidth, nHeight,
                         SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (m_pActiveChild != nullptr)
    m_pActiveChild->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void CMDIFrameWnd::MDITile(int nType) {
  const int nCount = static_cast<int>(m_children.GetCount());
  if (nCount == 0) return;
  MDIRestore(nullptr);
  const CRect client = ClientRectOf(m_hWndMDIClient);
  int nIndex = 0;
  for (POSITION pos = m_children.GetHeadPosition(); pos != nullptr; ++nIndex) {
    auto* pChild = static_cast<CMDIChildWnd*>(m_children.GetNext(pos));
    CRect rect = client;
    if ((nType & MDITILE_HORIZONTAL) != 0) {
      rect.top = client.top + client.Height() * nIndex / nCount;
      rect.bottom = client.top + client.Height() * (nIndex + 1) / nCount;
    } else {
      rect.left = client.left + client.Width() * nIndex / nCount;
      rect.right = client.left + client.Width() * (nIndex + 1) / nCount;
    }
    pChild->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                         SWP_NOZORDER | SWP_NOACTIVATE);
    pChild->ShowWindow(SW_SHOW);
  }
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame() {
  return m_pActiveChild != nullptr ? static_cast<CFrameWnd*>(m_pActiveChild) : this;
}

CDocument* CMDIFrameWnd::GetActiveDocument() {
  return m_pActiveChild != nullptr ? m_pActiveChild->GetActiveDocument() : nullptr;
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // The active child (its view and document) first; it does not pass the
  // command on to the application, the frame does.
  if (m_pActiveChild != nullptr) {
    CView* pView = m_pActiveChild->GetActiveView();
    if (pView != nullptr && pView->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    if (m_pActiveChild->CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  }
  return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CMDIFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  // An item of the window list activates its child.
  const UINT nID = LOWORD(wParam);
  if (lParam == 0 && HIWORD(wParam) == 0 && nID >= kFirstWindowListCommand) {
    const INT_PTR nPlace = static_cast<INT_PTR>(nID - kFirstWindowListCommand);
    if (nPlace < m_children.GetCount()) {
      POSITION pos = m_children.FindIndex(nPlace);
      auto* pChild = static_cast<CMDIChildWnd*>(m_children.GetAt(pos));
      if (pChild->IsIconic()) pChild->ShowWindow(SW_RESTORE);
      MDIActivate(pChild);
      return TRUE;
    }
  }
  return CFrameWnd::OnCommand(wParam, lParam);
}

void CMDIFrameWnd::OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu) {
  if (!bSysMenu && IsWindowMenu(pPopupMenu)) UpdateWindowList(pPopupMenu);
  CFrameWnd::OnInitMenuPopup(pPopupMenu, nIndex, bSysMenu);
}

void CMDIFrameWnd::UpdateWindowList(CMenu* pPopupMenu) {
  // The list of the last opening goes, with the separator before it.
  for (int nIndex = pPopupMenu->GetMenuItemCount() - 1; nIndex >= 0; --nIndex) {
    const UINT nID = pPopupMenu->GetMenuItemID(nIndex);
    if (nID < kFirstWindowListCommand || nID == static_cast<UINT>(-1)) break;
    pPopupMenu->DeleteMenu(static_cast<UINT>(nIndex), MF_BYPOSITION);
    const int nBefore = nIndex - 1;
    if (nBefore >= 0 && pPopupMenu->GetMenuItemID(nBefore) == 0 &&
        (nBefore == 0 || pPopupMenu->GetMenuItemID(nBefore - 1) < kFirstWindowListCommand ||
         pPopupMenu->GetMenuItemID(nBefore - 1) == static_cast<UINT>(-1))) {
      pPopupMenu->DeleteMenu(static_cast<UINT>(nBefore), MF_BYPOSITION);
      break;
    }
  }
  if (m_children.IsEmpty()) return;
  pPopupMenu->AppendMenu(MF_SEPARATOR);
  UINT nPlace = 0;
  for (POSITION pos = m_children.GetHeadPosition(); pos != nullptr && nPlace <= kLastWindowListCommand -
                                                                              kFirstWindowListCommand; ++nPlace) {
    auto* pChild = static_cast<CMDIChildWnd*>(m_children.GetNext(pos));
    CString caption;
    pChild->GetWindowText(caption);
    // "&" in a caption is shown as it stands.
    caption.Replace("&", "&&");
    const std::string number = std::to_string(nPlace + 1);
    const CString text = (nPlace < 9 ? CString("&") : CString("")) + CString(number.c_str()) + " " + caption;
    pPopupMenu->AppendMenu(MF_STRING | (pChild == m_pActiveChild ? MF_CHECKED : 0), kFirstWindowListCommand + nPlace,
                           text);
  }
}

BOOL CMDIFrameWnd::PreTranslateMessage(MSG* pMsg) {
  if (m_pActiveChild != nullptr && pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) {
    HACCEL hAccel = m_pActiveChild->m_hAccelShared;
    if (hAccel != nullptr && korvane::afx::TranslateFrameAccelerator(m_hWnd, hAccel, pMsg)) return TRUE;
  }
  return CFrameWnd::PreTranslateMessage(pMsg);
}

void CMDIFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
  if ((m_dwFrameStyle & FWS_ADDTOTITLE) == 0) return;
  CDocument* pDocument = GetActiveDocument();
  // The application comes first in a frame of several documents.
  if (bAddToTitle && pDocument != nullptr) {
    CString text = m_strTitle;
    CString name = pDocument->GetTitle();
    if (m_pActiveChild->m_nWindow > 0)
      name += CString(":") + CString(std::to_string(m_pActiveChild->m_nWindow).c_str());
    if (!text.IsEmpty()) text += " - ";
    text += name;
    CString current;
    GetWindowText(current);
    if (current != text) SetWindowText(text);
  } else {
    UpdateFrameTitleForDocument(nullptr);
  }
}

void CMDIFrameWnd::OnWindowNew() {
  // Another frame for the active document.
  CDocument* pDocument = GetActiveDocument();
  if (pDocument == nullptr || pDocument->GetDocTemplate() == nullptr) return;
  CFrameWnd* pFrame = pDocument->GetDocTemplate()->CreateNewFrame(pDocument, m_pActiveChild);
  if (pFrame != nullptr) pDocument->GetDocTemplate()->InitialUpdateFrame(pFrame, pDocument);
}

BOOL CMDIFrameWnd::OnMDIWindowCmd(UINT nID) {
  switch (nID) {
    case ID_WINDOW_CASCADE:
    case ID_WINDOW_ARRANGE:
      MDIRestore(nullptr);
      MDICascade();
      return TRUE;
    case ID_WINDOW_TILE_HORZ:
      MDITile(MDITILE_HORIZONTAL);
      return TRUE;
    case ID_WINDOW_TILE_VERT:
      MDITile(MDITILE_VERTICAL);
      return TRUE;
    default:
      return FALSE;
  }
}

void CMDIFrameWnd::OnUpdateMDIWindowCmd(CCmdUI* pCmdUI) { pCmdUI->Enable(m_pActiveChild != nullptr); }

// ----------------------------------------------------------- CMDIChildWnd

BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
ON_WM_DESTROY()
ON_WM_MOUSEACTIVATE()
ON_WM_CHILDACTIVATE()
ON_WM_SYSCOMMAND()
END_MESSAGE_MAP()

CMDIChildWnd::CMDIChildWnd() = default;
CMDIChildWnd::~CMDIChildWnd() = default;

BOOL CMDIChildWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                          const RECT& rect, CMDIFrameWnd* pParentWnd, CCreateContext* pContext) {
  if (pParentWnd == nullptr) {
    CWnd* pMainWnd = AfxGetMainWnd();
    if (pMainWnd != nullptr && pMainWnd->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd)))
      pParentWnd = static_cast<CMDIFrameWnd*>(pMainWnd);
  }
  if (pParentWnd == nullptr || pParentWnd->m_hWndMDIClient == nullptr) return FALSE;
  m_pMDIFrame = pParentWnd;
  m_strTitle = lpszWindowName;
  m_dwFrameStyle = dwStyle & (FWS_ADDTOTITLE | FWS_PREFIXTITLE | FWS_SNAPTOBARS);
  const DWORD dwWindowStyle = (dwStyle & ~static_cast<DWORD>(FWS_ADDTOTITLE | FWS_PREFIXTITLE |
                                                              FWS_SNAPTOBARS | WS_POPUP)) |
                              WS_CHILD | WS_CLIPSIBLINGS | WS_CAPTION;
  CRect place = rect;
  if (rect.left == CW_USEDEFAULT) {
    // Each new child below and right of the one before, three quarters of the client.
    const CRect client = ClientRectOf(pParentWnd->m_hWndMDIClient);
    const int nStep = (pParentWnd->GetChildCount() % 8) * kCascadeStep;
    place = CRect(CPoint(nStep, nStep), CSize(std::max(client.Width() * 3 / 4, 100),
                                             std::max(client.Height() * 3 / 4, 80)));
  }
  const UINT nID = kFirstChildId + static_cast<UINT>(pParentWnd->GetChildCount());
  if (!CreateEx(0, lpszClassName, lpszWindowName, dwWindowStyle, place.left, place.top,
                place.Width(), place.Height(), pParentWnd->m_hWndMDIClient,
                reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), pContext))
    return FALSE;
  pParentWnd->AddChild(this);
  return TRUE;
}

BOOL CMDIChildWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd,
                             CCreateContext* pContext) {
  LoadFrameTitle(nIDResource);
  // The menu and accelerators of the document type: the template's, shared.
  if (pContext != nullptr && pContext->m_pNewDocTemplate != nullptr &&
      pContext->m_pNewDocTemplate->IsKindOf(RUNTIME_CLASS(CMultiDocTemplate))) {
    auto* pTemplate = static_cast<CMultiDocTemplate*>(pContext->m_pNewDocTemplate);
    m_hMenuShared = pTemplate->m_hMenuShared;
    m_hAccelShared = pTemplate->m_hAccelTable;
  }
  CMDIFrameWnd* pFrame = nullptr;
  if (pParentWnd != nullptr && pParentWnd->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd)))
    pFrame = static_cast<CMDIFrameWnd*>(pParentWnd);
  const CString title = m_strTitle;
  return Create(nullptr, title, dwDefaultStyle | WS_CHILD, rectDefault, pFrame, pContext);
}

void CMDIChildWnd::MDIActivate() {
  if (m_pMDIFrame != nullptr) m_pMDIFrame->MDIActivate(this);
}

void CMDIChildWnd::MDIDestroy() { DestroyWindow(); }

void CMDIChildWnd::MDIMaximize() {
  if (m_pMDIFrame != nullptr) m_pMDIFrame->MDIMaximize(this);
}

void CMDIChildWnd::MDIRestore() {
  if (m_pMDIFrame != nullptr) m_pMDIFrame->MDIRestore(this);
}

void CMDIChildWnd::OnMDIActivate(BOOL bActivate, CWnd* /*pActivateWnd*/, CWnd* /*pDeactivateWnd*/) {
  CView* pView = GetActiveView();
  if (bActivate) {
    if (pView != nullptr) {
      pView->OnActivateView(TRUE, pView, pView);
    } else {
      SetFocus();
    }
  } else if (pView != nullptr) {
    pView->OnActivateView(FALSE, pView, pView);
  }
  ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
}

void CMDIChildWnd::ActivateFrame(int nCmdShow) {
  if (nCmdShow == -1 || nCmdShow == SW_SHOWNORMAL || nCmdShow == SW_SHOW) nCmdShow = SW_SHOW;
  if (nCmdShow == SW_SHOWMAXIMIZED) {
    ShowWindow(SW_SHOW);
    MDIMaximize();
    return;
  }
  ShowWindow(nCmdShow);
  if (nCmdShow != SW_HIDE) MDIActivate();
}

void CMDIChildWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
  CFrameWnd::OnUpdateFrameTitle(bAddToTitle);
  if (m_pMDIFrame != nullptr && m_pMDIFrame->MDIGetActive() == this) m_pMDIFrame->OnUpdateFrameTitle(TRUE);
}

void CMDIChildWnd::OnDestroy() {
  if (m_pMDIFrame != nullptr) m_pMDIFrame->RemoveChild(this);
  CFrameWnd::OnDestroy();
}

int CMDIChildWnd::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) {
  const int nResult = CFrameWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
  MDIActivate();
  return nResult;
}

void CMDIChildWnd::OnChildActivate() { MDIActivate(); }

void CMDIChildWnd::OnSysCommand(UINT nID, LPARAM lParam) {
  if (m_pMDIFrame != nullptr) {
    switch (nID & 0xFFF0) {
      case SC_MAXIMIZE:
        MDIMaximize();
        return;
      case SC_RESTORE:
        if (IsZoomed()) {
          MDIRestore();
          return;
        }
        break;
      case SC_NEXTWINDOW:
        m_pMDIFrame->MDINext();
        return;
      case SC_PREVWINDOW:
        m_pMDIFrame->MDIPrev();
        return;
      default:
        break;
    }
  }
  CFrameWnd::OnSysCommand(nID, lParam);
}

// ---------------------------------------------------------- CMiniFrameWnd

BEGIN_MESSAGE_MAP(CMiniFrameWnd, CFrameWnd)
ON_WM_NCACTIVATE()
ON_WM_ACTIVATE()
END_MESSAGE_MAP()

CMiniFrameWnd::CMiniFrameWnd() = default;
CMiniFrameWnd::~CMiniFrameWnd() = default;

BOOL CMiniFrameWnd::IsOwnerActive() const {
  const HWND hWndOwner = ::GetWindow(m_hWnd, GW_OWNER);
  if (hWndOwner == nullptr) return FALSE;
  CWnd* pOwner = CWnd::FromHandlePermanent(hWndOwner);
  if (pOwner != nullptr && pOwner->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
    return static_cast<CFrameWnd*>(pOwner)->IsActiveWithFloatingWindows();
  const HWND hWndActive = ::GetActiveWindow();
  return hWndActive == hWndOwner || hWndActive == m_hWnd;
}

BOOL CMiniFrameWnd::OnNcActivate(BOOL bActive) {
  if ((GetStyle() & MFS_SYNCACTIVE) == 0) return CFrameWnd::OnNcActivate(bActive);
  return static_cast<BOOL>(DefWindowProc(WM_NCACTIVATE, bActive || IsOwnerActive(), 0));
}

void CMiniFrameWnd::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
  CFrameWnd::OnActivate(nState, pWndOther, bMinimized);
  if ((GetStyle() & MFS_SYNCACTIVE) == 0) return;
  if (const HWND hWndOwner = ::GetWindow(m_hWnd, GW_OWNER))
    ::SendMessageA(hWndOwner, WM_NCACTIVATE, IsOwnerActive(), 0);
}

BOOL CMiniFrameWnd::Create(LPCTSTR lpClassName, LPCTSTR lpWindowName, DWORD dwStyle,
                           const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CreateEx(0, lpClassName, lpWindowName, dwStyle, rect, pParentWnd, nID);
}

BOOL CMiniFrameWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpClassName, LPCTSTR lpWindowName,
                             DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT /*nID*/) {
  m_strTitle = lpWindowName;
  // The mini frame's own styles become the window's: a small caption, and
  // sizing borders when asked. MFS_SYNCACTIVE stays in the window's style,
  // where the owner finds its floating windows.
  DWORD dwWindowStyle = dwStyle & ~static_cast<DWORD>(MFS_4THICKFRAME | MFS_THICKFRAME |
                                                      MFS_MOVEFRAME | MFS_BLOCKSYSMENU);
  if ((dwStyle & (MFS_THICKFRAME | MFS_4THICKFRAME)) != 0) dwWindowStyle |= WS_THICKFRAME;
  if ((dwWindowStyle & WS_CHILD) == 0) dwWindowStyle |= WS_POPUP;
  if (!CWnd::CreateEx(dwExStyle | WS_EX_TOOLWINDOW, lpClassName, lpWindowName, dwWindowStyle,
                      rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                      pParentWnd != nullptr ? pParentWnd->GetSafeHwnd() : nullptr, nullptr))
    return FALSE;
  // A floating window starts with its owner's activation.
  if ((dwStyle & MFS_SYNCACTIVE) != 0) SendMessage(WM_NCACTIVATE, FALSE);
  return TRUE;
}
