// KcInternetOpenDlg: korscope's dialog that opens a world from a web
// address. It starts with the last address entered in the process (or
// "http://" with the caret after it) and takes only a web address; any
// other text is refused with a message and the dialog stays.
#pragma once

#include "platform/afx/dialog.h"

class KcInternetOpenDlg : public CDialog {
 public:
  explicit KcInternetOpenDlg(CWnd* pParentWnd = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;

  // The address accepted (after OK).
  const CString& GetAddress() const { return m_strAddress; }
  // The last address entered in this process.
  static CString& LastAddress();

 private:
  CString m_strAddress;
};
