// KcNewSceneDlg: the name of a new scene; the caller proposes a name before
// the dialog runs and reads it back on OK.
#pragma once

#include "platform/afx/dialog.h"

class KcProjectDoc;

class KcNewSceneDlg : public CDialog {
 public:
  KcNewSceneDlg(KcProjectDoc* document, CWnd* parent = nullptr);
  void DoDataExchange(CDataExchange* pDX) override;

  CString m_name;

 private:
  KcProjectDoc* m_document;
};
