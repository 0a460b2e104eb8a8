#include "platform/afx/frames/frame_wnd.h"

#include <optional>
#include <vector>

#include "platform/afx/docview/document.h"
#include "platform/afx/docview/library_strings.h"
#include "platform/afx/frames/frame_menus.h"
#include "platform/afx/frames/mdi_frames.h"
#include "platform/afx/frames/menu.h"
#include "platform/afx/win_app.h"
#include "platform/kernel/registry_batch.h"

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_CLOSE()
ON_WM_SIZE()
ON_WM_SETFOCUS()
ON_WM_ERASEBKGND()
ON_WM_ACTIVATE()
ON_WM_NCACTIVATE()
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
ON_MESSAGE(WM_HELPHITTEST, OnHelpHitTest)
ON_WM_MENUSELECT()
ON_WM_ENTERIDLE()
ON_WM_INITMENUPOPUP()
ON_COMMAND_EX(ID_VIEW_TOOLBAR, OnBarCheck)
ON_COMMAND_EX(ID_VIEW_STATUS_BAR, OnBarCheck)
ON_COMMAND_EX(ID_VIEW_REBAR, OnBarCheck)
ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, OnUpdateControlBarMenu)
ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, OnUpdateControlBarMenu)
ON_UPDATE_COMMAND_UI(ID_VIEW_REBAR, OnUpdateControlBarMenu)
ON_COMMAND(ID_HELP, OnHelp)
ON_COMMAND(ID_CONTEXT_HELP, OnContextHelp)
END_MESSAGE_MAP()

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

CFrameWnd* AfxGetParentFrame(const CWnd* pWnd) {
  if (pWnd == nullptr || pWnd->m_hWnd == nullptr) return nullptr;
  for (HWND hWnd = ::GetParent(pWnd->m_hWnd); hWnd != nullptr; hWnd = ::GetParent(hWnd)) {
    CWnd* pParent = CWnd::FromHandlePermanent(hWnd);
    if (pParent != nullptr && pParent->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
      return static_cast<CFrameWnd*>(pParent);
  }
  return nullptr;
}

CFrameWnd::CFrameWnd() = default;

CFrameWnd::~CFrameWnd() {
  delete[] m_phWndDisable;
  // The frame's own menu; a template's shared menu stays the template's.
  if (m_hMenuDefault != nullptr && m_bOwnsMenu) ::DestroyMenu(m_hMenuDefault);
}

// ---------------------------------------------------------------- creation

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
  if (cs.lpszClass == nullptr)
    cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(nullptr, IDC_ARROW),
                                       reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
  return CWnd::PreCreateWindow(cs);
}

BOOL CFrameWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                       const RECT& rect, CWnd* pParentWnd, LPCTSTR /*lpszMenuName*/,
                       DWORD dwExStyle, CCreateContext* pContext) {
  m_strTitle = lpszWindowName;
  // The frame styles are the class library's own: the frame keeps them and
  // the window never sees them. A title with the document's name puts the
  // name first.
  m_dwFrameStyle = dwStyle & (FWS_ADDTOTITLE | FWS_PREFIXTITLE | FWS_SNAPTOBARS);
  if ((m_dwFrameStyle & FWS_ADDTOTITLE) != 0) m_dwFrameStyle |= FWS_PREFIXTITLE;
  const HMENU hMenu = (dwStyle & WS_CHILD) != 0 ? nullptr : m_hMenuDefault;
  const DWORD dwWindowStyle = dwStyle & ~static_cast<DWORD>(FWS_ADDTOTITLE | FWS_PREFIXTITLE | FWS_SNAPTOBARS);
  // The default rectangle leaves the place and size to the window system.
  const bool bDefault = rect.left == CW_USEDEFAULT;
  if (!CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwWindowStyle, rect.left, rect.top,
                bDefault ? CW_USEDEFAULT : rect.right - rect.left,
                bDefault ? CW_USEDEFAULT : rect.bottom - rect.top,
                pParentWnd != nullptr ? pParentWnd->GetSafeHwnd() : nullptr, hMenu, pContext))
    return FALSE;
  if (m_dwFrameStyle != 0) OnUpdateFrameTitle(TRUE);
  return TRUE;
}

void CFrameWnd::LoadFrameTitle(UINT nIDResource) {
  m_nIDHelp = nIDResource;
  CString strFullString;
  if (strFullString.LoadString(nIDResource)) {
    const int newline = strFullString.Find('\n');
    m_strTitle = newline >= 0 ? strFullString.Left(newline) : strFullString;
  }
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd,
                          CCreateContext* pContext) {
  LoadFrameTitle(nIDResource);
  const HMENU hBefore = m_hMenuDefault;
  korvane::afx::LoadMenuAndAccelerators(nIDResource, m_hMenuDefault, m_hAccelTable);
  m_bOwnsMenu = hBefore == nullptr && m_hMenuDefault != nullptr;
  const CString title = m_strTitle;
  if (!Create(nullptr, title, dwDefaultStyle, rectDefault, pParentWnd, nullptr, 0, pContext))
    return FALSE;
  // The first update comes from the template; a frame without one updates now.
  if (pContext == nullptr) SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
  return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpcs) {
  return OnCreateHelper(lpcs, static_cast<CCreateContext*>(lpcs->lpCreateParams));
}

int CFrameWnd::OnCreateHelper(LPCREATESTRUCT lpcs, CCreateContext* pContext) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  if (!OnCreateClient(lpcs, pContext)) return -1;
  // The message bar starts with the idle prompt.
  PostMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
  RecalcLayout();
  return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT /*lpcs*/, CCreateContext* pContext) {
  if (pContext != nullptr && pContext->m_pNewViewClass != nullptr)
    return CreateView(pContext, AFX_IDW_PANE_FIRST) != nullptr;
  return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID) {
  CObject* pObject = pContext->m_pNewViewClass->CreateObject();
  if (pObject == nullptr || !pObject->IsKindOf(RUNTIME_CLASS(CWnd))) {
    delete pObject;
    return nullptr;
  }
  CWnd* pView = static_cast<CWnd*>(pObject);
  // A view that fails deletes itself (PostNcDestroy).
  if (!pView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 0, 0), this,
                     nID, pContext))
    return nullptr;
  return pView;
}

void CFrameWnd::PostNcDestroy() { delete this; }

// ---------------------------------------------------------- views and doc

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify) {
  CView* pViewOld = m_pViewActive;
  if (pViewNew == pViewOld) {
    if (pViewNew != nullptr && bNotify && ::GetFocus() != pViewNew->m_hWnd) pViewNew->SetFocus();
    return;
  }
  m_pViewActive = nullptr;
  if (pViewOld != nullptr) pViewOld->OnActivateView(FALSE, pViewNew, pViewOld);
  m_pViewActive = pViewNew;
  if (pViewNew != nullptr && bNotify) pViewNew->OnActivateView(TRUE, pViewNew, pViewOld);
}

CDocument* CFrameWnd::GetActiveDocument() {
  CView* pView = GetActiveView();
  return pView != nullptr ? pView->GetDocument() : nullptr;
}

CFrameWnd* CFrameWnd::GetActiveFrame() { return this; }

void CFrameWnd::ActivateFrame(int nCmdShow) {
  if (nCmdShow == -1) {
    if (!IsWindowVisible()) {
      nCmdShow = SW_SHOWNORMAL;
    } else if (IsIconic()) {
      nCmdShow = SW_RESTORE;
    }
  }
  if (nCmdShow != -1) {
    ShowWindow(nCmdShow);
    BringWindowToTop();
  }
}

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible) {
  CView* pView = GetActiveView();
  if (pView == nullptr) {
    // The first pane: the frame's own, or a splitter's first pane.
    for (CWnd* pPane = GetDlgItem(AFX_IDW_PANE_FIRST); pPane != nullptr;
         pPane = pPane->GetDlgItem(AFX_IDW_PANE_FIRST)) {
      if (CWnd::FromHandlePermanent(pPane->m_hWnd) == pPane && pPane->IsKindOf(RUNTIME_CLASS(CView))) {
        pView = static_cast<CView*>(pPane);
        SetActiveView(pView, FALSE);
        break;
      }
    }
  }
  SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
  if (bMakeVisible) {
    if (pView != nullptr) pView->OnActivateFrame(WA_INACTIVE, this);
    CWinApp* pApp = AfxGetApp();
    ActivateFrame(pApp != nullptr && pApp->m_pMainWnd == this ? pApp->m_nCmdShow : -1);
    if (pApp != nullptr && pApp->m_pMainWnd == this) pApp->m_nCmdShow = -1;
    if (pView != nullptr) pView->OnActivateView(TRUE, pView, pView);
  }
  if (pDoc != nullptr) pDoc->UpdateFrameCounts();
  OnUpdateFrameTitle(TRUE);
}

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
  if ((m_dwFrameStyle & FWS_ADDTOTITLE) == 0) return;
  CDocument* pDocument = GetActiveDocument();
  if (bAddToTitle && pDocument != nullptr) {
    UpdateFrameTitleForDocument(pDocument->GetTitle());
  } else {
    UpdateFrameTitleForDocument(nullptr);
  }
}

void CFrameWnd::UpdateFrameTitleForDocument(LPCTSTR lpszDocName) {
  CString text;
  if (lpszDocName != nullptr && *lpszDocName != '\0') {
    CString name = lpszDocName;
    if (m_nWindow > 0) name += CString(":") + CString(std::to_string(m_nWindow).c_str());
    if ((m_dwFrameStyle & FWS_PREFIXTITLE) != 0) {
      text = name;
      if (!m_strTitle.IsEmpty()) text += CString(" - ") + m_strTitle;
    } else {
      text = m_strTitle;
      if (!text.IsEmpty()) text += " - ";
      text += name;
    }
  } else {
    text = m_strTitle;
  }
  CString current;
  GetWindowText(current);
  if (current != text) SetWindowText(text);
}

// ------------------------------------------------------------------ layout

void CFrameWnd::RecalcLayout(BOOL /*bNotify*/) {
  if (m_bInRecalcLayout) return;
  m_bInRecalcLayout = TRUE;
  m_nIdleFlags &= ~(idleLayout | idleNotify);
  RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposDefault, &m_rectBorder, nullptr);
  m_bInRecalcLayout = FALSE;
}

void CFrameWnd::DelayRecalcLayout(BOOL bNotify) {
  m_nIdleFlags |= idleLayout | (bNotify ? idleNotify : 0);
}

void CFrameWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (nType != SIZE_MINIMIZED) RecalcLayout();
}

BOOL CFrameWnd::OnEraseBkgnd(CDC* pDC) {
  // The pane covers the client area; only a frame without one is erased.
  if (GetDlgItem(AFX_IDW_PANE_FIRST) != nullptr) return TRUE;
  return CWnd::OnEraseBkgnd(pDC);
}

void CFrameWnd::OnSetFocus(CWnd* pOldWnd) {
  if (m_pViewActive != nullptr) {
    m_pViewActive->SetFocus();
  } else {
    CWnd::OnSetFocus(pOldWnd);
  }
}

void CFrameWnd::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
  CWnd::OnActivate(nState, pWndOther, bMinimized);
  CView* pActiveView = GetActiveView();
  if (pActiveView != nullptr && !bMinimized) pActiveView->OnActivateFrame(nState, this);
}

// ------------------------------------------------------------- message bar

CWnd* CFrameWnd::GetMessageBar() { return GetDescendantWindow(AFX_IDW_STATUS_BAR, TRUE); }

void CFrameWnd::GetMessageString(UINT nID, CString& rMessage) const {
  rMessage = korvane::afx::LibraryString(nID);
  const int newline = rMessage.Find('\n');
  if (newline >= 0) rMessage = rMessage.Left(newline);
}

void CFrameWnd::SetMessageText(LPCTSTR lpszText) {
  SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(lpszText));
}

void CFrameWnd::SetMessageText(UINT nID) { SendMessage(WM_SETMESSAGESTRING, nID); }

LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam) {
  const UINT nIDLast = m_nIDLastMessage;
  m_nIDLastMessage = static_cast<UINT>(wParam);
  CWnd* pMessageBar = GetMessageBar();
  if (pMessageBar != nullptr) {
    CString message;
    if (lParam != 0) {
      message = reinterpret_cast<LPCTSTR>(lParam);
    } else if (wParam != 0) {
      GetMessageString(static_cast<UINT>(wParam), message);
    }
    pMessageBar->SetWindowText(message);
  }
  m_nIDTracking = static_cast<UINT>(wParam);
  return nIDLast;
}

void CFrameWnd::OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu) {
  // A closed menu (no flags, no menu) brings the idle prompt back.
  if (nFlags == 0xFFFF && hSysMenu == nullptr) {
    m_nIDTracking = AFX_IDS_IDLEMESSAGE;
  } else if (nItemID == 0 || (nFlags & (0x0800 /* separator */ | 0x0010 /* popup */)) != 0) {
    m_nIDTracking = 0;
  } else {
    m_nIDTracking = nItemID;
  }
  if (m_nIDTracking != m_nIDLastMessage) SendMessage(WM_SETMESSAGESTRING, m_nIDTracking);
}

void CFrameWnd::OnInitMenuPopup(CMenu* pPopupMenu, UINT /*nIndex*/, BOOL bSysMenu) {
  if (!bSysMenu) korvane::afx::UpdatePopupMenuCmdUI(this, pPopupMenu, m_bAutoMenuEnable);
}

void CFrameWnd::OnEnterIdle(UINT /*nWhy*/, CWnd* /*pWho*/) {
  if (m_nIDTracking != m_nIDLastMessage) SendMessage(WM_SETMESSAGESTRING, m_nIDTracking);
}

// ------------------------------------------------------------ modal state

void CFrameWnd::BeginModalState() {
  if (m_cModalStack++ > 0) return;
  // The enabled windows that this frame owns (and the frame) are disabled
  // and remembered, so that EndModalState enables exactly those.
  std::vector<HWND> disabled;
  const HWND hWndTop = ::GetAncestor(m_hWnd, GA_ROOT);
  for (HWND hWnd = ::GetWindow(::GetDesktopWindow(), GW_CHILD); hWnd != nullptr;
       hWnd = ::GetWindow(hWnd, GW_HWNDNEXT)) {
    if (::IsWindowEnabled(hWnd) && hWnd != hWndTop && ::GetWindow(hWnd, GW_OWNER) == hWndTop) {
      disabled.push_back(hWnd);
      ::EnableWindow(hWnd, FALSE);
    }
  }
  if (::IsWindowEnabled(hWndTop)) {
    disabled.push_back(hWndTop);
    ::EnableWindow(hWndTop, FALSE);
  }
  delete[] m_phWndDisable;
  m_phWndDisable = new HWND[disabled.size() + 1];
  for (size_t i = 0; i < disabled.size(); ++i) m_phWndDisable[i] = disabled[i];
  m_phWndDisable[disabled.size()] = nullptr;
}

void CFrameWnd::EndModalState() {
  if (m_cModalStack == 0 || --m_cModalStack > 0 || m_phWndDisable == nullptr) return;
  for (HWND* phWnd = m_phWndDisable; *phWnd != nullptr; ++phWnd) {
    if (::IsWindow(*phWnd)) ::EnableWindow(*phWnd, TRUE);
  }
  delete[] m_phWndDisable;
  m_phWndDisable = nullptr;
}

// ------------------------------------------------------------- activation

namespace {

// A floating window of a frame: a mini frame it owns that shows its
// activation.
bool IsFloatingWindowOf(HWND hWnd, HWND hWndFrame) {
  if (::GetWindow(hWnd, GW_OWNER) != hWndFrame) return false;
  CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
  return pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CMiniFrameWnd)) &&
         (pWnd->GetStyle() & MFS_SYNCACTIVE) != 0;
}

}  // namespace

BOOL CFrameWnd::IsActiveWithFloatingWindows() const {
  const HWND hWndActive = ::GetActiveWindow();
  return hWndActive != nullptr && (hWndActive == m_hWnd || IsFloatingWindowOf(hWndActive, m_hWnd));
}

void CFrameWnd::NotifyFloatingWindows(BOOL bActive) {
  for (HWND hWnd = ::GetWindow(::GetDesktopWindow(), GW_CHILD); hWnd != nullptr;
       hWnd = ::GetWindow(hWnd, GW_HWNDNEXT)) {
    if (IsFloatingWindowOf(hWnd, m_hWnd)) ::SendMessageA(hWnd, WM_NCACTIVATE, bActive, 0);
  }
}

// The caption stays active while one of the frame's floating windows is the
// active window, and the floating windows show what the frame shows.
BOOL CFrameWnd::OnNcActivate(BOOL bActive) {
  const BOOL bShown = bActive || IsActiveWithFloatingWindows();
  const BOOL bResult = static_cast<BOOL>(DefWindowProc(WM_NCACTIVATE, bShown, 0));
  NotifyFloatingWindows(bShown);
  return bResult;
}

void CFrameWnd::ShowOwnedWindows(BOOL bShow) {
  for (HWND hWnd = ::GetWindow(::GetDesktopWindow(), GW_CHILD); hWnd != nullptr;
       hWnd = ::GetWindow(hWnd, GW_HWNDNEXT)) {
    if (::GetWindow(hWnd, GW_OWNER) == m_hWnd) ::ShowWindow(hWnd, bShow ? SW_SHOWNOACTIVATE : SW_HIDE);
  }
}

// ----------------------------------------------------------------- closing

void CFrameWnd::OnClose() {
  CWinApp* pApp = AfxGetApp();
  // Once the save questions are answered, what the documents and windows
  // save as they close (layouts, lists) reaches the settings in one write.
  std::optional<korvane::RegistryWriteBatch> settingsBatch;
  // The main window closes every document; another frame its own.
  if (pApp != nullptr && pApp->m_pMainWnd == this) {
    if (!pApp->SaveAllModified()) return;
    settingsBatch.emplace();
    pApp->HideApplication();
    pApp->CloseAllDocuments(FALSE);
    // Closing the documents may have destroyed this frame already.
    if (pApp->m_pMainWnd == nullptr) return;
  }
  CDocument* pDocument = GetActiveDocument();
  if (pDocument != nullptr) {
    if (!pDocument->CanCloseFrame(this)) return;
    // The frame that shows the document's last view closes the document.
    BOOL bOtherFrame = FALSE;
    for (POSITION pos = pDocument->GetFirstViewPosition(); pos != nullptr;) {
      CFrameWnd* pFrame = pDocument->GetNextView(pos)->GetParentFrame();
      if (pFrame != nullptr && pFrame != this) bOtherFrame = TRUE;
    }
    if (!bOtherFrame) {
      pDocument->PreCloseFrame(this);
      pDocument->OnCloseDocument();
      return;
    }
  }
  DestroyWindow();
}

void CFrameWnd::OnDestroy() {
  CWinApp* pApp = AfxGetApp();
  if (pApp != nullptr && pApp->m_pMainWnd == this) pApp->WinHelp(0, HELP_QUIT);
  m_pViewActive = nullptr;
  CWnd::OnDestroy();
}

// ------------------------------------------------------------------ routing

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // A pane that stands in for the view (the print preview) goes first.
  CWnd* pPane = GetDlgItem(AFX_IDW_PANE_FIRST);
  CView* pView = GetActiveView();
  if (pPane != nullptr && pView != nullptr && pPane != pView && !pView->IsWindowVisible() &&
      CWnd::FromHandlePermanent(pPane->m_hWnd) == pPane &&
      pPane->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
    return TRUE;
  if (pView != nullptr && pView->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  CWinApp* pApp = AfxGetApp();
  return pApp != nullptr && pApp->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  // In help mode a command asks for its help instead of running.
  if (m_bHelpMode && lParam == 0) {
    m_bHelpMode = FALSE;
    CWinApp* pApp = AfxGetApp();
    if (pApp != nullptr) pApp->WinHelp(HID_BASE_COMMAND + LOWORD(wParam), HELP_CONTEXT);
    return TRUE;
  }
  return CWnd::OnCommand(wParam, lParam);
}

HACCEL CFrameWnd::GetDefaultAccelerator() { return m_hAccelTable; }

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg) {
  if (CWnd::PreTranslateMessage(pMsg)) return TRUE;
  if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) {
    HACCEL hAccel = GetDefaultAccelerator();
    if (hAccel != nullptr && korvane::afx::TranslateFrameAccelerator(m_hWnd, hAccel, pMsg))
      return TRUE;
  }
  return FALSE;
}

// -------------------------------------------------------------- idle update

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM /*lParam*/) {
  if ((m_nIdleFlags & idleLayout) != 0) RecalcLayout((m_nIdleFlags & idleNotify) != 0);
  if ((m_nIdleFlags & idleTitle) != 0) {
    m_nIdleFlags &= ~idleTitle;
    OnUpdateFrameTitle(TRUE);
  }
  // Floating bars live in frames of their own, outside this window.
  for (POSITION pos = m_listControlBars.GetHeadPosition(); pos != nullptr;) {
    CWnd* pBar = static_cast<CWnd*>(m_listControlBars.GetNext(pos));
    if (!IsChild(pBar)) pBar->SendMessage(WM_IDLEUPDATECMDUI, wParam, 0);
  }
  return 0;
}

// -------------------------------------------------------------------- help

LRESULT CFrameWnd::OnCommandHelp(WPARAM /*wParam*/, LPARAM lParam) {
  // The context given, else the active view's, else the frame's own.
  DWORD dwContext = static_cast<DWORD>(lParam);
  if (dwContext == 0 && m_pViewActive != nullptr)
    dwContext = static_cast<DWORD>(m_pViewActive->SendMessage(WM_COMMANDHELP, 0, 0));
  if (dwContext == 0 && m_nIDHelp != 0) dwContext = HID_BASE_RESOURCE + m_nIDHelp;
  if (dwContext == 0) return FALSE;
  CWinApp* pApp = AfxGetApp();
  if (pApp != nullptr) pApp->WinHelp(dwContext, HELP_CONTEXT);
  return TRUE;
}

LRESULT CFrameWnd::OnHelpHitTest(WPARAM /*wParam*/, LPARAM /*lParam*/) {
  return m_nIDHelp != 0 ? HID_BASE_RESOURCE + m_nIDHelp : 0;
}

void CFrameWnd::OnHelp() {
  if (SendMessage(WM_COMMANDHELP) == 0) {
    CWinApp* pApp = AfxGetApp();
    if (pApp != nullptr) pApp->WinHelp(0, HELP_FINDER);
  }
}

void CFrameWnd::OnContextHelp() {
  m_bHelpMode = TRUE;
  SetMessageText(AFX_IDS_HELPMODEMESSAGE);
}

void CFrameWnd::OnSetPreviewMode(BOOL /*bPreview*/) {}
