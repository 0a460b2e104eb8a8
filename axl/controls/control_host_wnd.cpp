#include "axl/controls/control_host_wnd.h"

#include "platform/user/input.h"

CWnd* KcControlHostWnd::GetControlWnd() const { return m_hWnd != nullptr ? GetWindow(GW_CHILD) : nullptr; }

bool KcControlHostWnd::IsTabStop() const {
  if (m_hWnd == nullptr || !IsWindowVisible()) return false;
  CWnd* control = GetControlWnd();
  return control != nullptr && control->GetSafeHwnd() != nullptr && control->IsWindowEnabled();
}

void KcControlHostWnd::GetTabStopWindowList(CWnd* parent, TPtrList<KcControlHostWnd>* list) {
  if (parent == nullptr || list == nullptr || parent->GetSafeHwnd() == nullptr) return;
  // A new child goes below its older siblings, so from the top of the Z
  // order down the hosts come in the order they were made.
  for (CWnd* child = parent->GetTopWindow(); child != nullptr; child = child->GetNextWindow(GW_HWNDNEXT)) {
    auto* host = dynamic_cast<KcControlHostWnd*>(CWnd::FromHandlePermanent(child->GetSafeHwnd()));
    if (host != nullptr && host->IsTabStop()) list->AddTail(host);
  }
}

bool KcControlHostWnd::FilterNavigationMessage(UINT message, WPARAM wParam, LPARAM) {
  if (message != WM_KEYDOWN || (wParam != VK_TAB && wParam != VK_ESCAPE)) return false;
  CWnd* parent = GetParent();
  if (parent == nullptr) return true;
  if (wParam == VK_ESCAPE) {
    parent->SetFocus();
    return true;
  }
  TPtrList<KcControlHostWnd> hosts;
  GetTabStopWindowList(parent, &hosts);
  POSITION position = hosts.GetHeadPosition();
  POSITION mine = nullptr;
  for (; position != nullptr; hosts.GetNext(position)) {
    if (hosts.GetAt(position)->GetSafeHwnd() == m_hWnd) {
      mine = position;
      break;
    }
  }
  const bool backwards = (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
  if (mine != nullptr) {
    POSITION next = mine;
    if (backwards)
      hosts.GetPrev(next);
    else
      hosts.GetNext(next);
    if (next != nullptr) {
      if (CWnd* control = hosts.GetAt(next)->GetControlWnd()) {
        control->SetFocus();
        return true;
      }
    }
  }
  parent->SetFocus();
  return true;
}

BOOL KcControlHostWnd::PreTranslateMessage(MSG* pMsg) {
  if (pMsg != nullptr && FilterNavigationMessage(pMsg->message, pMsg->wParam, pMsg->lParam)) return TRUE;
  return CWnd::PreTranslateMessage(pMsg);
}
