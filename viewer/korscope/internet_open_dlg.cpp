/*
 * Asks for a web address, seeding its box from a string shared by the whole process. Only an
 * accepted OK writes that string, so a cancelled or refused entry leaves the next dialog's
 * starting text alone.
 */
#include "viewer/korscope/internet_open_dlg.h"

#include "datapak/ui_utilities.h"
#include "platform/afx/module_state.h"
#include "platform/afx/wnd.h"
#include "platform/user/dialog.h"
#include "resources/korscope/korscope.h"
#include "viewer/korscope/world_address.h"

KcInternetOpenDlg::KcInternetOpenDlg(CWnd* pParentWnd)
    : CDialog(IDD_INTERNET_OPEN, pParentWnd), m_strAddress(LastAddress()) {}

CString& KcInternetOpenDlg::LastAddress() {
  static CString address;
  return address;
}

BOOL KcInternetOpenDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (KcUtils::IsAppBiDiEnabled()) ModifyStyleEx(0, WS_EX_LAYOUTRTL);
  const bool empty = m_strAddress.IsEmpty();
  CWnd* pEdit = GetDlgItem(IDC_INTERNET_ADDRESS);
  if (pEdit == nullptr) return TRUE;
  pEdit->SetWindowText(empty ? "http://" : m_strAddress.GetString());
  pEdit->SetFocus();
  const int length = pEdit->GetWindowTextLength();
  pEdit->SendMessage(EM_SETSEL, empty ? length : 0, length);
  // FALSE because the focus was set above; TRUE would let the system move it to the default
  // control.
  return FALSE;
}

void KcInternetOpenDlg::OnOK() {
  CString text;
  if (CWnd* pEdit = GetDlgItem(IDC_INTERNET_ADDRESS)) pEdit->GetWindowText(text);
  // An address that names no server, or no world on it, is refused with
  // the reason; the dialog stays.
  const bool web = korscope::IsWebAddress(text.GetString());
  if (!web || korscope::WorldFileAddress(text.GetString()).empty()) {
    CString format, message;
    format.LoadString(web ? IDS_ADDRESS_NAMES_NO_WORLD : IDS_NOT_A_WEB_ADDRESS);
    message.Format(format, text.GetString());
    AfxMessageBox(message, MB_ICONEXCLAMATION);
    return;
  }
  m_strAddress = text;
  LastAddress() = text;
  CDialog::OnOK();
}
