/*
 * Shows a modal login prompt and keeps it open until the validator accepts the input or the
 * refusal carries an upgrade address. The public strings travel both ways: the caller's values
 * fill the fields at the start, and OnOK reads them back before it calls the validator. The error
 * function is asked only after a refusal.
 */
#include "winext/app/world_login_dialog.h"

#include <strings.h>

#include "datapak/ui_utilities.h"
#include "platform/kernel/shell_opener.h"
#include "platform/user/message_box.h"
#include "resources/sharedres/winext_services.h"
#include "winext/app/winext_module.h"

namespace {

// An array, not a pointer, so that sizeof less one gives the 12 characters to skip.
constexpr char kWorldServerMark[] = "WORLDSERVER:";

bool IsWebAddress(const CString& strAddress) {
  return strncasecmp(strAddress, "http://", 7) == 0 || strncasecmp(strAddress, "https://", 8) == 0;
}

}  // namespace

KcWorldLoginDlg::KcWorldLoginDlg(CWnd* pParent) : CDialog(IDD_WORLD_LOGIN, pParent) {}

KcWorldLoginDlg::~KcWorldLoginDlg() = default;

void KcWorldLoginDlg::SetValidateLogin(ValidateLoginFn pfnValidate, void* pData,
                                       ErrorTextFn pfnErrorText) {
  m_pfnValidate = pfnValidate;
  m_pValidateData = pData;
  m_pfnErrorText = pfnErrorText;
}

BOOL KcWorldLoginDlg::OnInitDialog() {
  // The controls are attached before the base call, which fills them through DoDataExchange.
  m_editUserName.SubclassDlgItem(IDC_WORLD_LOGIN_USER, this);
  m_editPassword.SubclassDlgItem(IDC_WORLD_LOGIN_PASSWORD, this);
  m_staticResourceName.SubclassDlgItem(IDC_WORLD_LOGIN_RESOURCE, this);
  CDialog::OnInitDialog();
  m_staticResourceName.SetWindowText(m_strResourceName);
  m_editPassword.SetPasswordChar('*');
  if (m_strUserName.IsEmpty()) {
    m_editUserName.SetFocus();
  } else if (!m_strPassword.IsEmpty()) {
    if (CWnd* pOK = GetDlgItem(IDOK)) pOK->SetFocus();
  } else {
    m_editPassword.SetFocus();
  }
  return FALSE;  // the focus is set
}

void KcWorldLoginDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_WORLD_LOGIN_PASSWORD, m_strPassword);
  DDX_Text(pDX, IDC_WORLD_LOGIN_USER, m_strUserName);
  // Only the user name loses trailing blanks, and only on the way in; the password stays as typed.
  if (pDX->m_bSaveAndValidate) m_strUserName.TrimRight();
}

void KcWorldLoginDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  // Without a validator, whatever was typed is accepted.
  if (m_pfnValidate == nullptr || m_pfnValidate(m_strUserName, m_strPassword, m_pValidateData)) {
    EndDialog(IDOK);
    return;
  }
  const CString strError = m_pfnErrorText != nullptr ? m_pfnErrorText() : CString();
  if (strError.Find(kWorldServerMark) >= 0) {
    EndDialog(IDCANCEL);
    OfferUpgradePage(strError);
    return;
  }
  KcUtils::KorMessageBox(this, strError, CString(), MB_OK);
  // The password is taken as the likely mistake unless it is empty; selecting the whole field lets
  // typing replace it.
  CEdit& edit = m_strPassword.IsEmpty() ? m_editUserName : m_editPassword;
  edit.SetFocus();
  edit.SetSel(0, -1);
  edit.SendMessage(EM_SCROLLCARET);
}

void KcWorldLoginDlg::OfferUpgradePage(const CString& strErrorText) {
  const int nMark = strErrorText.Find(kWorldServerMark);
  // For "Old WORLDSERVER: abc" the mark is at 4, so the address starts at 16 and Trim leaves
  // "abc". OnOK has already checked that the mark is there.
  CString strAddress = strErrorText.Mid(nMark + static_cast<int>(sizeof kWorldServerMark - 1));
  strAddress.Trim();
  CString strMessage;
  // Only a web address is opened, and the user sees which one first.
  if (!IsWebAddress(strAddress)) {
    strMessage.Format(LoadWinextString(IDS_VIEWER_UPGRADE_NOT_WEB), strAddress.GetString());
    KcUtils::KorMessageBox(strMessage, CString(), MB_OK | MB_ICONWARNING);
    return;
  }
  strMessage.Format(LoadWinextString(IDS_VIEWER_UPGRADE_AT), strAddress.GetString());
  if (KcUtils::KorMessageBox(strMessage, CString(), MB_OKCANCEL) == IDOK)
    korvane::CurrentShellOpener().Open(std::string(strAddress), std::string());
}
