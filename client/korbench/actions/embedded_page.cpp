/*
 * Places small modeless dialogs as pages inside another dialog and lets them edit one action each.
 * Create makes the window, fits it to its controls, loads the fields and sets the focus, while OK
 * and Cancel go to the owner as commands. KcActionPpg adds a private action that is cloned on the
 * way in and out, and ties saving it to the dialog data exchange, so UpdateData(TRUE) both reads
 * the controls and builds the action.
 */
#include "client/korbench/actions/embedded_page.h"

#include <cstring>

#include "client/korbench/actions/action.h"
#include "client/korbench/actions/event_action_page.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"

KcEmbeddedDialogWnd::KcEmbeddedDialogWnd(UINT templateId, CWnd* owner)
    : KcDialog(static_cast<int>(templateId), owner), m_templateId(templateId), m_owner(owner) {}

int KcEmbeddedDialogWnd::Create(CWnd* parent) {
  if (!CDialog::Create(m_templateId, parent)) return 0;
  ::SetWindowLongA(GetSafeHwnd(), GWL_ID, static_cast<LONG>(m_templateId));
  // Needs the child windows, so it follows their creation.
  FitToControls();
  // Making the window ran OnInitDialog once already; pages that must start
  // only once guard themselves.
  if (OnInitDialog()) {
    for (HWND child = ::GetWindow(GetSafeHwnd(), GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
      if (!::IsWindowEnabled(child)) continue;
      char name[32] = {};
      ::GetClassNameA(child, name, sizeof name);
      if (strcasecmp(name, "Edit") == 0 || strcasecmp(name, "ComboBox") == 0 || strcasecmp(name, "ListBox") == 0 ||
          strcasecmp(name, "Button") == 0) {
        ::SetFocus(child);
        break;
      }
    }
  }
  return 1;
}

void KcEmbeddedDialogWnd::FitToControls() {
  const HWND page = GetSafeHwnd();
  RECT all{};
  bool any = false;
  for (HWND child = ::GetWindow(page, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
    RECT rect{};
    ::GetWindowRect(child, &rect);
    if (!any)
      all = rect;
    else
      ::UnionRect(&all, &all, &rect);
    any = true;
  }
  if (!any) return;
  // The corner is found before any control moves. If it lies at (10,20), a control at (10,50) goes
  // to (0,30), and a union of 150 by 50 becomes the page's size. Without controls the page is left
  // alone.
  POINT corner{all.left, all.top};
  ::ScreenToClient(page, &corner);
  for (HWND child = ::GetWindow(page, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
    RECT rect{};
    ::GetWindowRect(child, &rect);
    POINT at{rect.left, rect.top};
    ::ScreenToClient(page, &at);
    ::SetWindowPos(child, nullptr, at.x - corner.x, at.y - corner.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  ::SetWindowPos(page, nullptr, 0, 0, all.right - all.left, all.bottom - all.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL KcEmbeddedDialogWnd::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_TAB && (::GetKeyState(VK_CONTROL) & 0x8000) != 0) return FALSE;
  return KcDialog::PreTranslateMessage(pMsg);
}

BOOL KcEmbeddedDialogWnd::OnInitDialog() { return UpdateData(FALSE); }

// The base handler is not called, because CDialog would answer with EndDialog, which hides a
// modeless page.
void KcEmbeddedDialogWnd::OnOK() {
  if (m_owner != nullptr) m_owner->SendMessage(WM_COMMAND, IDOK, 0);
}

void KcEmbeddedDialogWnd::OnCancel() {
  if (m_owner != nullptr) m_owner->SendMessage(WM_COMMAND, IDCANCEL, 0);
}

KcActionPpg::KcActionPpg(UINT templateId, CWnd* owner, KcEventActionPpg* actionPage)
    : KcEmbeddedDialogWnd(templateId, owner), m_actionPage(actionPage) {}

KcActionPpg::~KcActionPpg() { delete m_action; }

KcAction* KcActionPpg::GetAction() const { return m_action != nullptr ? m_action->Clone() : nullptr; }

bool KcActionPpg::SetAction(const KcAction* action) {
  // Cloned before the old action is deleted, so passing the held action itself works.
  KcAction* copy = action != nullptr ? action->Clone() : nullptr;
  delete m_action;
  m_action = copy;
  return true;
}

void KcActionPpg::ClearAction() {
  delete m_action;
  // Reset to null so that the destructor does not delete the action twice.
  m_action = nullptr;
}

void KcActionPpg::SetModified() {
  if (m_actionPage != nullptr) m_actionPage->SetModified(true);
}

void KcActionPpg::DoDataExchange(CDataExchange* pDX) {
  // The base exchange comes first, so SaveAction sees current members.
  KcEmbeddedDialogWnd::DoDataExchange(pDX);
  // Fail throws, which makes UpdateData return FALSE. Loading the controls skips the save.
  if (pDX->m_bSaveAndValidate && !SaveAction()) pDX->Fail();
}
