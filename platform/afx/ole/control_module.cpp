/*
 * Gives a control library's application object its plain defaults for start-up, end and message
 * boxes.
 */
#include "platform/afx/ole/control_module.h"

#include "platform/afx/module_state.h"

IMPLEMENT_DYNAMIC(COleControlModule, CWinApp)

COleControlModule::COleControlModule(LPCTSTR lpszAppName) : CWinApp(lpszAppName, LibraryApplication{}) {}

COleControlModule::~COleControlModule() = default;

BOOL COleControlModule::InitInstance() { return TRUE; }

int COleControlModule::ExitInstance() { return CWinApp::ExitInstance(); }

int COleControlModule::DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT nIDPrompt) {
  // Only a null prompt falls back to the id; an empty string is still shown.
  if (lpszPrompt != nullptr) return AfxMessageBox(lpszPrompt, nType);
  return AfxMessageBox(nIDPrompt, nType);
}
