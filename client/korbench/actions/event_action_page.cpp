/*
 * Switches one of six embedded pages into place over a placeholder and carries an action into and
 * out of it. SetAction resets the pages, loads the action into the page for its kind, or keeps a
 * clone when no page takes it, and then shows the result. GetAction saves the shown page first,
 * then takes the action from that page, makes it from the kind or clones the kept one. A user's
 * choice in the combo reaches ShowPageForKind through a posted message. Page windows are made
 * late, so a page's handle is tested before its window is hidden or destroyed.
 */
#include "client/korbench/actions/event_action_page.h"

#include "client/korbench/actions/action.h"
#include "client/korbench/actions/action_kinds.h"
#include "client/korbench/actions/action_pages.h"
#include "client/korbench/actions/event_methods_dlg.h"
#include "client/korbench/props/property_bag.h"
#include "gpk/props/multi_string.h"
#include "platform/afx/controls/standard_controls.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "resources/korbenchres/resource.h"

#ifndef WM_POSTACTION
#define WM_POSTACTION 0x1400
#endif

namespace {

// The type id of the kind combo's item: the index, past the tool tip's 6.
int KindOfItem(int item) { return item > 5 ? item + 1 : item; }

}  // namespace

BEGIN_MESSAGE_MAP(KcEventActionPpg, KcEmbeddedDialogWnd)
ON_CBN_SELCHANGE(IDC_ACTION_KIND, OnKindChange)
ON_MESSAGE(WM_POSTACTION, OnPostAction)
END_MESSAGE_MAP()

KcEventActionPpg::KcEventActionPpg(CWnd* owner)
    : KcEmbeddedDialogWnd(IDD_EVENT_ACTION_PAGE, owner),
      m_launchPage(new KcActionLaunchAppPpg(owner, this)),
      m_shellPage(new KcActionShellExcPpg(owner, this)),
      m_jumpPage(new KcActionJumpPpg(owner, this)),
      m_wormholePage(new KcActionWormholePpg(owner, this)),
      m_sqlPage(new KcActionExecSqlPpg(owner, this)),
      m_scriptPage(new KcActionExecScriptPpg(owner, this, true)),
      m_pages{m_launchPage, m_shellPage, m_jumpPage, m_wormholePage, m_sqlPage, m_scriptPage} {}

KcEventActionPpg::~KcEventActionPpg() {
  for (KcActionPpg* page : m_pages) {
    // A page that was not shown has no window; where one exists it goes before its C++ object. The
    // typed members point to the same six objects, so deleting through m_pages frees them once.
    if (page->GetSafeHwnd() != nullptr) page->DestroyWindow();
    delete page;
  }
  delete m_keptAction;
}

BOOL KcEventActionPpg::OnInitDialog() {
  if (m_initialized) return TRUE;
  m_initialized = true;
  if (!UpdateData(FALSE)) return FALSE;
  const HWND combo = ::GetDlgItem(GetSafeHwnd(), IDC_ACTION_KIND);
  ::SendMessageA(combo, CB_RESETCONTENT, 0, 0);
  const KcMultiString kinds(IDS_ACTION_KIND_NAMES);
  for (int item = 0; item < kinds.GetSize(); ++item) {
    // The data goes to the index the combo returns, which need not equal item if the combo sorts.
    // Item 5 gets 5 and item 6 gets 7, so no item carries 6.
    const LRESULT index = ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kinds[item].GetString()));
    if (index < 0) return FALSE;
    ::SendMessageA(combo, CB_SETITEMDATA, static_cast<WPARAM>(index), KindOfItem(item));
  }
  ::ShowWindow(::GetDlgItem(GetSafeHwnd(), IDC_ACTION_PLACEHOLDER), SW_HIDE);
  return TRUE;
}

int KcEventActionPpg::GetSelectedKind() const {
  const HWND combo = ::GetDlgItem(GetSafeHwnd(), IDC_ACTION_KIND);
  const LRESULT index = ::SendMessageA(combo, CB_GETCURSEL, 0, 0);
  // No selection gives 0, which is also the data of the first item. GetAction asks the combo
  // itself where it must tell the two apart.
  if (index < 0) return 0;
  return static_cast<int>(::SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(index), 0));
}

bool KcEventActionPpg::SelectKind(int kind) {
  const HWND combo = ::GetDlgItem(GetSafeHwnd(), IDC_ACTION_KIND);
  const LRESULT count = ::SendMessageA(combo, CB_GETCOUNT, 0, 0);
  for (LRESULT index = 0; index < count; ++index) {
    if (::SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(index), 0) == kind) {
      ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
      return true;
    }
  }
  ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  return false;
}

KcActionPpg* KcEventActionPpg::GetPageForKind(int kind) const {
  switch (kind) {
    case KcAction::Jump: return m_jumpPage;
    case KcAction::LaunchApp: return m_launchPage;
    case KcAction::EnterWormhole: return m_wormholePage;
    case KcAction::ExecSql: return m_sqlPage;
    case KcAction::ExecScript: return m_scriptPage;
    case KcAction::ShellExc: return m_shellPage;
    default: return nullptr;
  }
}

bool KcEventActionPpg::ShowPageForKind(int kind) {
  // The old page is hidden, not destroyed. A window left from an earlier showing of the new page
  // is destroyed below, before Create runs again.
  if (m_shownPage != nullptr && m_shownPage->GetSafeHwnd() != nullptr) m_shownPage->ShowWindow(SW_HIDE);
  m_shownPage = GetPageForKind(kind);
  if (m_shownPage == nullptr) return true;
  if (m_shownPage->GetSafeHwnd() != nullptr) m_shownPage->DestroyWindow();
  RECT area{};
  // The placeholder is hidden but still has a rectangle. It comes in screen coordinates, and
  // mapping its two corners gives the client coordinates a child window is placed by.
  const HWND placeholder = ::GetDlgItem(GetSafeHwnd(), IDC_ACTION_PLACEHOLDER);
  ::GetWindowRect(placeholder, &area);
  ::MapWindowPoints(nullptr, GetSafeHwnd(), reinterpret_cast<POINT*>(&area), 2);
  // The element-action dialog keeps a script's object name hidden and tells
  // the page the kind of the object (a 3D control's is added to a Test).
  if (kind == KcAction::ExecScript) {
    m_scriptPage->ShowObjectName(false);
    if (auto* dialog = dynamic_cast<KcEventMethodsDlg*>(m_owner)) {
      const KcPropertyBag* object = dialog->GetSelectedObject();
      m_scriptPage->SetObjectClassId(object != nullptr ? static_cast<int>(object->GetNameStringId()) : 0);
    }
  }
  if (!m_shownPage->Create(this)) {
    m_shownPage = nullptr;
    return false;
  }
  ::SetWindowPos(m_shownPage->GetSafeHwnd(), nullptr, area.left, area.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  return true;
}

bool KcEventActionPpg::SetAction(const KcAction* action) {
  // Resetting the six pages keeps an action from an earlier SetAction from turning up when the
  // user switches kind. The new one is loaded before ShowPageForKind creates the window.
  for (KcActionPpg* page : m_pages) page->ResetPage();
  delete m_keptAction;
  m_keptAction = nullptr;
  const int kind = action != nullptr ? action->GetType() : 0;
  if (KcActionPpg* page = GetPageForKind(kind))
    page->LoadAction(action);
  else if (action != nullptr)
    m_keptAction = action->Clone();
  // False is expected for a kind without an item and leaves the combo empty, the state in which
  // GetAction returns the kept action. CB_SETCURSEL sends no change notification, so the page has
  // to be shown explicitly.
  SelectKind(kind);
  const bool shown = ShowPageForKind(kind);
  m_modified = false;
  return shown;
}

bool KcEventActionPpg::ValidateCurrentPage() {
  if (m_shownPage == nullptr || m_shownPage->GetSafeHwnd() == nullptr) return true;
  return m_shownPage->SaveAction();
}

bool KcEventActionPpg::GetAction(KcAction*& action) {
  action = nullptr;
  if (!ValidateCurrentPage()) return false;
  const int kind = GetSelectedKind();
  if (m_shownPage != nullptr) {
    // A page that holds no action after saving counts as a failure, not as "no action"; that
    // answer belongs to kind 0.
    if (m_shownPage->GetHeldAction() == nullptr) return false;
    action = m_shownPage->GetAction();
    return action != nullptr;
  }
  if (kind == KcAction::ExitWormhole || kind == KcAction::PrintScene) {
    action = CreateAction(kind);
    return action != nullptr;
  }
  // No item chosen after a kind no item offers (the tool tip): the action
  // it was given, unchanged, so that applying the dialog does not drop it.
  const bool chosen = ::SendDlgItemMessageA(GetSafeHwnd(), IDC_ACTION_KIND, CB_GETCURSEL, 0, 0) >= 0;
  if (!chosen && m_keptAction != nullptr) {
    action = m_keptAction->Clone();
    return action != nullptr;
  }
  // Reached with the first item chosen, or with no selection and no kept action: true with a null
  // action means none.
  if (kind == 0) return true;
  if (m_keptAction != nullptr && m_keptAction->GetType() == kind) {
    action = m_keptAction->Clone();
    return action != nullptr;
  }
  ::MessageBeep(MB_ICONEXCLAMATION);
  return false;
}

void KcEventActionPpg::OnKindChange() {
  // Posted so that page windows are destroyed and made after the combo's notification has
  // returned.
  PostMessage(WM_POSTACTION, IDC_ACTION_KIND, 0);
  m_modified = true;
}

LRESULT KcEventActionPpg::OnPostAction(WPARAM wParam, LPARAM) {
  if (wParam == IDC_ACTION_KIND) ShowPageForKind(GetSelectedKind());
  return 0;
}
