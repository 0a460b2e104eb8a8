#include "client/korbench/design/number_format_dlg.h"

#include "platform/user/dialog.h"
#include "resources/korbenchres/design_view.h"

KcNumberFormatDlg::KcNumberFormatDlg(CWnd* parent) : KcDialog(IDD_NUMBER_FORMAT, parent) {}

BOOL KcNumberFormatDlg::OnInitDialog() {
  KcDialog::OnInitDialog();
  const HWND dialog = GetSafeHwnd();
  const CString shown = m_template.CompareNoCase("indeterminate") == 0 ? CString() : m_template;
  ::SetDlgItemTextA(dialog, IDC_NUMBER_FORMAT_TEXT, shown);
  ::ShowWindow(::GetDlgItem(dialog, IDC_NUMBER_FORMAT_NO_ITEMS), m_noItems ? SW_SHOW : SW_HIDE);
  return TRUE;
}

void KcNumberFormatDlg::OnOK() {
  char text[256] = {};
  ::GetDlgItemTextA(GetSafeHwnd(), IDC_NUMBER_FORMAT_TEXT, text, sizeof text);
  m_template = text;
  m_template.Trim();
  EndDialog(IDOK);
}
