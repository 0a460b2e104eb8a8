// KcBrowserDoc: korscope's document, a world shown by the view's control.
// A path opens in the view; a web address opens through OpenWorld, which
// names the document after the address's last segment. A world that does
// not open leaves the document new and untitled.
#pragma once

#include "platform/afx/docview/document.h"

class KcBrowserView;

class KcBrowserDoc : public CDocument {
  DECLARE_DYNCREATE(KcBrowserDoc)

 public:
  KcBrowserDoc();
  ~KcBrowserDoc() override;

  BOOL OnOpenDocument(LPCTSTR lpszPathName) override;
  // Opens the world at the web address in the first view; false, with the
  // document reset to a new one, when the view cannot open it.
  bool OpenWorld(LPCTSTR address);
  KcBrowserView* GetBrowserView() const;

 private:
  // After a world that did not open (the control holds none now): a new,
  // untitled document.
  void BecomeUntitled();
};
