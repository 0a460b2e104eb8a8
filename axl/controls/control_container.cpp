/*
 * Supplies the sites behind components in a host window: a site first calls the host that owns its
 * container, if there is one, and then runs the base activation. Both objects are allocated
 * without throwing.
 */
#include "axl/controls/control_container.h"

#include <new>

#include "axl/controls/control_host_wnd.h"
#include "platform/user/window_geometry.h"

HRESULT KcOleControlSite::QuickActivate() {
  CWnd* owner = m_pCtrlCont != nullptr ? m_pCtrlCont->m_pWnd : nullptr;
  if (auto* host = dynamic_cast<KcControlHostWnd*>(owner)) host->OnPreActivateOleObject(this);
  return COleControlSite::QuickActivate();
}

COleControlContainer* KcOccManager::CreateContainer(CWnd* pWnd) {
  return new (std::nothrow) KcOleControlContainer(pWnd);
}

COleControlSite* KcOccManager::CreateSite(COleControlContainer* pCtrlCont) {
  return new (std::nothrow) KcOleControlSite(pCtrlCont);
}

HWND KcOccManager::CreateDlgControl(CWnd* pWndParent, HWND hwAfter, BOOL bDialogEx,
                                    const korvane::user::DialogItem& item, WORD nMsg, const BYTE* lpData, DWORD cb) {
  const HWND window = COccManager::CreateDlgControl(pWndParent, hwAfter, bDialogEx, item, nMsg, lpData, cb);
  // Other parents keep the base placement; in a host, an item at 10, 20 lands at pixel 10, 20.
  if (window == nullptr || dynamic_cast<KcControlHostWnd*>(pWndParent) == nullptr) return window;
  // The host has no dialog units: the item's numbers are its pixels.
  ::SetWindowPos(window, nullptr, item.x, item.y, item.cx, item.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  return window;
}
