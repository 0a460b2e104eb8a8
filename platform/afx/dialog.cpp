/*
 * Runs dialog boxes made from dialog resources, modal through DoModal or modeless through Create,
 * and moves data between controls and members. Both ways go through CreateDialogWindow, which
 * finds and checks the template, lets the control manager amend it, and attaches the object to the
 * new window by a thread hook. AfxDlgProc turns WM_INITDIALOG into control creation and
 * OnInitDialog while the window is still being made. EndDialog records its result in m_bModalEnded
 * and m_nModalResult, which DoModal and Create read once the window exists.
 */
#include "platform/afx/dialog.h"

#include <optional>
#include <utility>

#include "platform/afx/exceptions.h"
#include "platform/afx/extension_module.h"
#include "platform/afx/ole/occ_manager.h"
#include "platform/afx/win_thread.h"
#include "platform/kernel/resources.h"
#include "platform/user/dialog_state.h"
#include "platform/user/dialog_template.h"
#include "platform/user/user.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

namespace {

// The object that waits for its window on this thread. It is per thread because the hook that
// consumes it is installed for the calling thread alone.
thread_local CWnd* t_pWndPendingCreation = nullptr;

// The dialog resource of the name through the resource chain, and its module;
// no template when none is found or the one found is damaged.
struct DialogResource {
  HINSTANCE hInstance = nullptr;
  std::optional<korvane::user::DialogTemplate> dialog;
};

DialogResource FindDialogResource(LPCTSTR lpszTemplateName) {
  DialogResource found;
  if (lpszTemplateName == nullptr) return found;
  found.hInstance = AfxFindResourceHandle(lpszTemplateName, RT_DIALOG);
  HRSRC hResource = ::FindResourceA(found.hInstance, lpszTemplateName, RT_DIALOG);
  if (hResource == nullptr) return found;
  const void* data = ::LockResource(::LoadResource(found.hInstance, hResource));
  // The window system reads a template by address without its size: the
  // resource is checked whole first.
  found.dialog = korvane::user::ReadDialogTemplate(data, ::SizeofResource(found.hInstance, hResource));
  return found;
}

// A numeric resource id travels in the pointer's own value, so MAKEINTRESOURCE(130) gives 130
// here; a template with a textual name has no number and gives 0.
int TemplateIdOf(LPCTSTR lpszTemplateName) {
  return IS_INTRESOURCE(lpszTemplateName) ? static_cast<int>(reinterpret_cast<uintptr_t>(lpszTemplateName)) : 0;
}

bool IsInputMessage(UINT message) {
  return (message >= WM_KEYFIRST && message <= WM_KEYLAST) || (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST);
}

}  // namespace

// ------------------------------------------------------------ creation hook

namespace korvane::afx {

ScopedWindowCreationHook::ScopedWindowCreationHook(CWnd* pWnd)
    : m_hHook(::SetWindowsHookExA(WH_CBT, &Hook, nullptr, ::GetCurrentThreadId())),
      m_pOuter(std::exchange(t_pWndPendingCreation, pWnd)) {}

ScopedWindowCreationHook::~ScopedWindowCreationHook() {
  // Also drops an object whose window was never created, and gives an enclosing hook its pending
  // object back.
  t_pWndPendingCreation = m_pOuter;
  ::UnhookWindowsHookEx(m_hHook);
}

LRESULT CALLBACK ScopedWindowCreationHook::Hook(int nCode, WPARAM wParam, LPARAM lParam) {
  if (nCode == HCBT_CREATEWND && t_pWndPendingCreation != nullptr) {
    // The slot is emptied as it is read, so later windows are left alone: a dialog is created
    // before its controls, and only the dialog belongs to the object.
    std::exchange(t_pWndPendingCreation, nullptr)->SubclassWindow(reinterpret_cast<HWND>(wParam));
  }
  return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

}  // namespace korvane::afx

INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM, LPARAM) {
  if (message != WM_INITDIALOG) return FALSE;
  CDialog* pDialog = DYNAMIC_DOWNCAST(CDialog, CWnd::FromHandlePermanent(hWnd));
  if (pDialog == nullptr) return TRUE;
  // Taking the pointer out of the object makes these controls at most once, and before
  // OnInitDialog, which may already need them.
  if (AFX_OCC_DIALOG_INFO* pInfo = std::exchange(pDialog->m_pOccDialogInfo, nullptr)) {
    COccManager* pManager = AfxGetOccManager();
    if (pManager == nullptr || !pManager->CreateDlgControls(pDialog, pDialog->m_lpszTemplateName, pInfo)) {
      pDialog->EndDialog(-1);
      return FALSE;
    }
  }
  CRect before;
  ::GetWindowRect(hWnd, &before);
  const BOOL bResult = pDialog->OnInitDialog();
  // A top-level dialog that its initialisation left where the template put
  // it opens centred over its owner (the main window when it has none).
  if (::IsWindow(hWnd) && (::GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD) == 0) {
    // The whole rectangle is compared, so an OnInitDialog that moves or only resizes the dialog
    // turns the centring off.
    CRect after;
    ::GetWindowRect(hWnd, &after);
    if (after == before) pDialog->CenterWindow();
  }
  return bResult;
}

// ------------------------------------------------------------------- CDialog

CDialog::CDialog() = default;

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_lpszTemplateName(MAKEINTRESOURCE(nIDTemplate)), m_nIDHelp(nIDTemplate), m_pParentWnd(pParentWnd) {}

CDialog::CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd)
    : m_lpszTemplateName(lpszTemplateName), m_pParentWnd(pParentWnd) {}

CDialog::~CDialog() = default;

HWND CDialog::OwnerWindow() const {
  HWND hWnd = m_pParentWnd != nullptr ? m_pParentWnd->GetSafeHwnd() : nullptr;
  if (hWnd == nullptr) {
    CWnd* pMainWnd = AfxGetMainWnd();
    hWnd = pMainWnd != nullptr ? pMainWnd->GetSafeHwnd() : ::GetActiveWindow();
  }
  // A parent that is itself a child window is replaced by its top-level window, which is the one
  // DoModal disables.
  return hWnd != nullptr ? ::GetAncestor(hWnd, GA_ROOT) : nullptr;
}

HWND CDialog::CreateDialogWindow(LPCTSTR lpszTemplateName, HWND hParent) {
  const DialogResource resource = FindDialogResource(lpszTemplateName);
  if (!resource.dialog) return nullptr;
  const korvane::user::DialogTemplate* pTemplate = &*resource.dialog;
  AFX_OCC_DIALOG_INFO occInfo;
  COccManager* pManager = AfxGetOccManager();
  if (pManager != nullptr) {
    if (!pManager->PreCreateDialog(&occInfo, *resource.dialog)) return nullptr;
    pTemplate = &occInfo.m_newTemplate;
    // occInfo lives in this stack frame, so the member that points to it is cleared before
    // returning; AfxDlgProc reads it during the creation below.
    m_pOccDialogInfo = &occInfo;
  }
  HWND hWnd;
  {
    korvane::afx::ScopedWindowCreationHook hook(this);
    hWnd = korvane::user::CreateDialogFromTemplate(*pTemplate, resource.hInstance, hParent, AfxDlgProc, 0, false, 0);
  }
  m_pOccDialogInfo = nullptr;
  if (pManager != nullptr) pManager->PostCreateDialog(&occInfo);
  return hWnd;
}

INT_PTR CDialog::DoModal() {
  const HWND hOwner = OwnerWindow();
  // An owner that is already disabled, for example by an outer modal dialog, is left alone here
  // and stays disabled after this dialog ends.
  const bool disablesOwner = hOwner != nullptr && ::IsWindowEnabled(hOwner);
  if (disablesOwner) ::EnableWindow(hOwner, FALSE);

  // Reset before the window is made: OnInitDialog runs inside CreateDialogWindow and may already
  // call EndDialog, which the loop must then see.
  m_bModalEnded = false;
  m_nModalResult = IDCANCEL;
  const HWND hWnd = CreateDialogWindow(m_lpszTemplateName, hOwner);
  if (hWnd == nullptr) {
    if (disablesOwner) ::EnableWindow(hOwner, TRUE);
    return -1;
  }
  const bool noIdle = (::GetWindowLongA(hWnd, GWL_STYLE) & DS_NOIDLEMSG) != 0;
  korvane::ModalLoop loop;
  loop.window = hWnd;
  loop.templateId = TemplateIdOf(m_lpszTemplateName);
  // ContinueModal is asked on every turn, so a dialog may update its controls there.
  m_nFlags |= WF_MODALLOOP | WF_CONTINUEMODAL;
  loop.ended = [this] { return !ContinueModal() || m_bModalEnded; };
  loop.pretranslate = [hWnd](MSG& msg) { return CWnd::WalkPreTranslateTree(hWnd, &msg) != FALSE; };
  loop.idle = [hOwner, hWnd, noIdle](long lCount) {
    if (lCount == 0 && hOwner != nullptr && !noIdle)
      ::SendMessageA(hOwner, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(hWnd));
    return false;
  };
  korvane::RunModalLoop(loop);
  m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);

  // The owner is enabled before the dialog is destroyed; with a disabled owner the system would
  // activate some other window, possibly another program's.
  if (disablesOwner) ::EnableWindow(hOwner, TRUE);
  if (hOwner != nullptr && ::IsWindowVisible(hOwner)) ::SetActiveWindow(hOwner);
  DestroyWindow();
  return m_bModalEnded ? m_nModalResult : IDCANCEL;
}

BOOL CDialog::Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd) {
  m_lpszTemplateName = lpszTemplateName;
  m_pParentWnd = pParentWnd;
  m_bModalEnded = false;
  const HWND hParent = pParentWnd != nullptr ? pParentWnd->GetSafeHwnd() : nullptr;
  if (CreateDialogWindow(lpszTemplateName, hParent) == nullptr) return FALSE;
  // A dialog whose initialisation failed (its controls, its records) is not kept.
  if (m_bModalEnded && m_nModalResult == -1) {
    DestroyWindow();
    return FALSE;
  }
  return TRUE;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
  if (m_nIDHelp == 0) m_nIDHelp = nIDTemplate;
  return Create(MAKEINTRESOURCE(nIDTemplate), pParentWnd);
}

void CDialog::EndDialog(int nResult) {
  m_bModalEnded = true;
  m_nModalResult = nResult;
  ::EndDialog(m_hWnd, nResult);
}

BOOL CDialog::OnInitDialog() {
  if (!ExecuteDlgInit(m_lpszTemplateName)) {
    EndDialog(-1);
    return FALSE;
  }
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::UpdateData(BOOL bSaveAndValidate) {
  CDataExchange dx(this, bSaveAndValidate);
  // CDataExchange::Fail unwinds to here, and by the class library's convention the catcher deletes
  // the exception object. Members exchanged before the failing control keep their new values;
  // exceptions of other types pass on to the caller.
  try {
    DoDataExchange(&dx);
  } catch (CUserException* e) {
    e->Delete();
    return FALSE;
  }
  return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
  if (CWnd::PreTranslateMessage(pMsg)) return TRUE;
  // Messages such as timers and paints stay with the normal dispatch. IsDialogMessageA dispatches
  // what it takes, so TRUE from here means that the loop must not dispatch the message again.
  if (m_hWnd == nullptr || !IsInputMessage(pMsg->message)) return FALSE;
  if (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd)) return FALSE;
  return ::IsDialogMessageA(m_hWnd, pMsg);
}

// ------------------------------------------------------------ data exchange

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

HWND CDataExchange::PrepareCtrl(int nIDC) {
  HWND hWndCtrl = ::GetDlgItem(m_pDlgWnd->GetSafeHwnd(), nIDC);
  ASSERT(hWndCtrl != nullptr);
  // Stored even when null, so that Fail does not put the focus on the control of an earlier
  // exchange.
  m_hWndLastControl = hWndCtrl;
  return hWndCtrl;
}

void CDataExchange::Fail() {
  // WM_NEXTDLGCTL with TRUE takes a control's handle and keeps the default button in step with the
  // focus, which SetFocus alone would not. While the controls are being filled there is no entry
  // to correct, so the focus stays.
  if (m_bSaveAndValidate && m_hWndLastControl != nullptr)
    ::SendMessageA(m_pDlgWnd->GetSafeHwnd(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(m_hWndLastControl), TRUE);
  AfxThrowUserException();
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
  HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
  if (hWndCtrl == nullptr) return;
  if (pDX->m_bSaveAndValidate) {
    CWnd::FromHandle(hWndCtrl)->GetWindowText(value);
  } else {
    ::SetWindowTextA(hWndCtrl, value);
  }
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
  HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
  if (hWndCtrl == nullptr) return;
  if (pDX->m_bSaveAndValidate) {
    // The raw state is kept: a three-state box can give 2 (BST_INDETERMINATE) besides 0 and 1.
    value = static_cast<int>(::SendMessageA(hWndCtrl, BM_GETCHECK, 0, 0));
  } else {
    ::SendMessageA(hWndCtrl, BM_SETCHECK, static_cast<WPARAM>(value), 0);
  }
}
