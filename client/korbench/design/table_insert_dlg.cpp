#include "client/korbench/design/table_insert_dlg.h"

#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "resources/korbenchres/design_view.h"

int KcTableInsertCellsDlg::TemplateOf(KeMode mode) {
  switch (mode) {
    case Columns:
      return IDD_TABLE_INSERT_COLUMNS;
    case Cells:
      return IDD_TABLE_INSERT_CELLS;
    default:
      return IDD_TABLE_INSERT_ROWS;
  }
}

KcTableInsertCellsDlg::KcTableInsertCellsDlg(KeMode mode, CWnd* parent)
    : KcDialog(TemplateOf(mode), parent), m_mode(mode) {}

BOOL KcTableInsertCellsDlg::OnInitDialog() {
  KcDialog::OnInitDialog();
  const HWND dialog = GetSafeHwnd();
  ::SetDlgItemInt(dialog, IDC_TABLE_INSERT_COUNT, static_cast<UINT>(m_count), FALSE);
  ::CheckRadioButton(dialog, IDC_TABLE_INSERT_BEFORE, IDC_TABLE_INSERT_AFTER,
                     m_before ? IDC_TABLE_INSERT_BEFORE : IDC_TABLE_INSERT_AFTER);
  return TRUE;
}

void KcTableInsertCellsDlg::OnOK() {
  const HWND dialog = GetSafeHwnd();
  BOOL read = FALSE;
  const UINT count = ::GetDlgItemInt(dialog, IDC_TABLE_INSERT_COUNT, &read, FALSE);
  if (!read || count < 1) {
    ::MessageBeep(MB_OK);
    return;
  }
  m_count = static_cast<int>(count);
  m_before = ::IsDlgButtonChecked(dialog, IDC_TABLE_INSERT_BEFORE) != 0;
  EndDialog(IDOK);
}
