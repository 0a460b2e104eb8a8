// COleControlModule: the application object of a library that serves
// controls. It is the library's own application object (made with the
// library constructor of CWinApp, attached by AfxLibraryAppMain from the
// library's entry function), so the program that loads the library keeps
// its own. Its start-up registers nothing: containers reach the controls'
// factories through the library's DllGetClassObject (AfxDllGetClassObject).
#pragma once

#include "platform/afx/app/library_app.h"

class COleControlModule : public CWinApp {
  DECLARE_DYNAMIC(COleControlModule)
 public:
  explicit COleControlModule(LPCTSTR lpszAppName = nullptr);
  ~COleControlModule() override;

  // The control module's start-up and end; TRUE and 0 here.
  BOOL InitInstance() override;
  int ExitInstance() override;
  // The module's message box: the prompt with the application's name as
  // caption, or string nIDPrompt when the prompt is null.
  virtual int DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT nIDPrompt);
};
