#include "client/korbench/shell/terminate_status_dlg.h"

#include "client/korbench/query/dbms.h"
#include "client/korbench/shell/korbench_app.h"
#include "platform/kernel/clock.h"
#include "resources/korbenchres/resource.h"

KcTerminateStatusDlg::KcTerminateStatusDlg(CWnd* pParent, KcDbms* pDbms)
    : CDialog(IDD_TERMINATE_STATUS, pParent), m_pDbms(pDbms) {}

BOOL KcTerminateStatusDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CString strText;
  strText.FormatMessage(LoadStudioString(IDS_BACKGROUND_WORK_RUNNING), LPCTSTR(m_pDbms->GetExtName()));
  if (CWnd* pText = GetDlgItem(IDC_TERMINATE_STATUS_TEXT)) pText->SetWindowText(strText);
  m_hShown = GetSafeHwnd();
  if (!m_pDbms->IsLoadingCatalog()) PostMessage(WM_CLOSE);
  return TRUE;
}

INT_PTR KcTerminateStatusDlg::DoModal() {
  const INT_PTR nResult = CDialog::DoModal();
  m_bEnded = true;
  return nResult;
}

void KcTerminateStatusDlg::CloseWhenShown() {
  while (!m_bEnded) {
    const HWND hShown = m_hShown;
    if (hShown != nullptr) {
      // Posted, never sent: the dialog may close on its own meanwhile (it
      // saw the load end), and then the stop's thread no longer pumps
      // messages but waits for this thread, which a sent message would
      // block for good. A dialog gone by then drops the message.
      ::PostMessage(hShown, WM_CLOSE, 0, 0);
      return;
    }
    ::Sleep(1);
  }
}
