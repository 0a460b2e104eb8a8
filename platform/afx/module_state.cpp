#include "platform/afx/module_state.h"

#include <cerrno>

#include "platform/afx/cstring.h"
#include "platform/afx/win_app.h"
#include "platform/afx/wnd.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/window.h"

AFX_MODULE_STATE* AfxGetModuleState() {
  static AFX_MODULE_STATE state;
  return &state;
}

HINSTANCE AfxGetInstanceHandle() { return AfxGetModuleState()->m_hCurrentInstanceHandle; }

HINSTANCE AfxGetResourceHandle() {
  const AFX_MODULE_STATE* pState = AfxGetModuleState();
  return pState->m_hCurrentResourceHandle != nullptr ? pState->m_hCurrentResourceHandle
                                                     : pState->m_hCurrentInstanceHandle;
}

void AfxSetResourceHandle(HINSTANCE hInstResource) {
  AfxGetModuleState()->m_hCurrentResourceHandle = hInstResource;
}

LPCTSTR AfxGetAppName() {
  const AFX_MODULE_STATE* pState = AfxGetModuleState();
  if (pState->m_lpszCurrentAppName != nullptr) return pState->m_lpszCurrentAppName;
  if (pState->m_pCurrentWinApp != nullptr && pState->m_pCurrentWinApp->m_pszAppName != nullptr)
    return pState->m_pCurrentWinApp->m_pszAppName;
  return program_invocation_short_name;
}

namespace {

// The window a box of the class library belongs to: the thread's active
// window (a dialog that asks), else the main window's top-level window when
// it shows; none otherwise. The box is modal to it and stays above it.
HWND MessageBoxOwner() {
  const HWND active = ::GetActiveWindow();
  if (active != nullptr && ::IsWindowVisible(active) && ::IsWindowEnabled(active)) return active;
  CWnd* pMain = AfxGetMainWnd();
  const HWND main = pMain != nullptr ? ::GetAncestor(pMain->GetSafeHwnd(), GA_ROOT) : nullptr;
  return main != nullptr && ::IsWindowVisible(main) && ::IsWindowEnabled(main) ? main : nullptr;
}

}  // namespace

int AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT /*nIDHelp*/) {
  return MessageBoxA(MessageBoxOwner(), lpszText, AfxGetAppName(), nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT /*nIDHelp*/) {
  CString strPrompt;
  strPrompt.LoadString(nIDPrompt);
  return AfxMessageBox(strPrompt, nType);
}
