// KcWorldLoginDlg: asks for a user name and password for a resource on the
// world web server (dialog 11004 of the shared resource library). The caller
// names the resource and may preset the user name and password; a validator
// may check the login before the dialog closes. A refusal whose text holds
// "WORLDSERVER:" and an address closes the dialog and offers that upgrade
// page, which is opened only when it is an http or https address.
#pragma once

#include "platform/afx/controls/standard_controls.h"
#include "platform/afx/dialog.h"

class KcWorldLoginDlg : public CDialog {
 public:
  typedef bool (*ValidateLoginFn)(const CString& strUserName, const CString& strPassword,
                                  void* pData);
  typedef CString& (*ErrorTextFn)();

  explicit KcWorldLoginDlg(CWnd* pParent = nullptr);
  virtual ~KcWorldLoginDlg();

  void SetValidateLogin(ValidateLoginFn pfnValidate, void* pData, ErrorTextFn pfnErrorText);

  CString m_strPassword;
  CString m_strUserName;
  CString m_strResourceName;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;

  CEdit m_editUserName;
  CEdit m_editPassword;
  CStatic m_staticResourceName;

 private:
  // Offers the upgrade page that the server named after "WORLDSERVER:".
  void OfferUpgradePage(const CString& strErrorText);

  ValidateLoginFn m_pfnValidate = nullptr;
  void* m_pValidateData = nullptr;
  ErrorTextFn m_pfnErrorText = nullptr;
};
