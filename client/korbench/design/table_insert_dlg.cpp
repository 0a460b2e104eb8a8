/*
 * Asks for a count and a before/after choice, using the dialog template that the mode picks at
 * construction. The count goes through UpdateData, so the spin handler and OnOK apply the same
 * range check. The choice stays outside that exchange: OnInitDialog sets the two buttons from
 * m_before, and OnOK reads them back.
 */
#include "client/korbench/design/table_insert_dlg.h"

#include "datapak/ui_utilities.h"
#include "platform/afx/controls/standard_controls.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/message_box.h"
#include "platform/user/range_controls.h"
#include "resources/korbenchres/design_view.h"

BEGIN_MESSAGE_MAP(KcTableInsertCellsDlg, KcDialog)
ON_NOTIFY(UDN_DELTAPOS, IDC_TABLE_INSERT_SPIN, OnCountDeltaPos)
END_MESSAGE_MAP()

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

// Only the sign of delta counts: 10 with -5 gives 11, while 99 with -1, 1 with +1 and a delta of 0
// all return false.
bool KcTableInsertCellsDlg::StepCount(UINT count, int delta, UINT& stepped) {
  stepped = count;
  if (delta < 0 && count < kMaxCount) {
    stepped = count + 1;
    return true;
  }
  if (delta > 0 && count > 1) {
    stepped = count - 1;
    return true;
  }
  return false;
}

BOOL KcTableInsertCellsDlg::OnInitDialog() {
  KcDialog::OnInitDialog();
  if (KcUtils::IsAppBiDiEnabled()) ModifyStyleEx(0, WS_EX_LAYOUTRTL);
  const HWND dialog = GetSafeHwnd();
  ::CheckDlgButton(dialog, IDC_TABLE_INSERT_BEFORE, m_before ? BST_CHECKED : BST_UNCHECKED);
  ::CheckDlgButton(dialog, IDC_TABLE_INSERT_AFTER, m_before ? BST_UNCHECKED : BST_CHECKED);
  return TRUE;
}

void KcTableInsertCellsDlg::DoDataExchange(CDataExchange* pDX) {
  KcDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_TABLE_INSERT_COUNT, m_count);
  // Must follow the DDX_Text of the same control, since a failed check returns the focus to the
  // control exchanged last.
  DDV_MinMaxUInt(pDX, m_count, 1, kMaxCount);
}

void KcTableInsertCellsDlg::OnCountDeltaPos(NMHDR* pNMHDR, LRESULT* pResult) {
  *pResult = 0;
  // Takes in typed text first, so the step starts from the number on show.
  if (!UpdateData(TRUE)) {
    ::MessageBeep(static_cast<UINT>(-1));
    return;
  }
  UINT stepped = m_count;
  if (!StepCount(m_count, reinterpret_cast<NMUPDOWN*>(pNMHDR)->iDelta, stepped)) {
    ::MessageBeep(static_cast<UINT>(-1));
    return;
  }
  m_count = stepped;
  UpdateData(FALSE);
}

void KcTableInsertCellsDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  m_before = ::IsDlgButtonChecked(GetSafeHwnd(), IDC_TABLE_INSERT_BEFORE) != 0;
  EndDialog(IDOK);
}
