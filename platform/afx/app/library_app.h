// A shared library's own application object: a CWinApp of the library,
// besides the program's (which AfxGetApp gives). It is made with the
// library constructor of CWinApp as a static object of the library, so it
// is built when the library is loaded and destroyed when it is unloaded.
//
// AfxLibraryAppMain is the class library's entry function for such a
// library: the library's entry function (KORVANE_MODULE_ENTRY) passes its
// object on. At attach the object takes the library's instance and runs
// InitInstance (FALSE refuses the attach, so the load fails); at detach it
// runs ExitInstance. The module system attaches a library once per process,
// however often it is loaded.
#pragma once

#include "platform/afx/win_app.h"

BOOL AfxLibraryAppMain(CWinApp& app, HINSTANCE hInstance, DWORD dwReason);

// The application object of the library, while it is attached; null for a
// library without one.
CWinApp* AfxGetLibraryApp(HINSTANCE hLibrary);
