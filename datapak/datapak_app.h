// The base library's module object: its application object of the class
// library, which adds nothing of its own, built when the library is loaded
// and destroyed when it is unloaded. The library's entry function is the
// class library's one for a library with its own application object
// (platform/afx/app/library_app.h), so AfxGetLibraryApp of the library's
// instance gives the object while the library is attached; the program's
// own application object is not touched.
#pragma once

#include "platform/afx/win_app.h"

class KcDatapakApp : public CWinApp {
  DECLARE_DYNAMIC(KcDatapakApp)
 public:
  KcDatapakApp();
  ~KcDatapakApp() override;
};
