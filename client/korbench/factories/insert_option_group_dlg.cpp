/*
 * Asks for a count through an edit box and a spin control, with the box's text as the working
 * value. A spin notice reads the box, steps the number and writes it back. OnOK runs the data
 * exchange, which checks the range, and only a count that passes is remembered for the next
 * dialog.
 */
#include "client/korbench/factories/insert_option_group_dlg.h"

#include <cstdlib>

#include "datapak/ui_utilities.h"
#include "platform/afx/module_state.h"
#include "platform/user/range_controls.h"
#include "resources/korbenchres/resource.h"

int KcInsertOptionButtonGroupDlg::s_remembered = 3;

BEGIN_MESSAGE_MAP(KcInsertOptionButtonGroupDlg, CDialog)
ON_NOTIFY(UDN_DELTAPOS, IDC_OPTION_GROUP_SPIN, OnCountDeltaPos)
END_MESSAGE_MAP()

KcInsertOptionButtonGroupDlg::KcInsertOptionButtonGroupDlg(CWnd* parent)
    : CDialog(IDD_INSERT_OPTION_GROUP, parent), m_count(s_remembered) {}

bool KcInsertOptionButtonGroupDlg::StepCount(int count, int delta, int& stepped) {
  stepped = count;
  if (count < kMinimum || count > kMaximum || delta == 0) return false;
  // Only the sign of the delta matters: 14 with a delta of -3 gives 15, not 17.
  if (delta < 0) {
    if (count >= kMaximum) return false;
    stepped = count + 1;
  } else {
    if (count <= kMinimum) return false;
    stepped = count - 1;
  }
  return true;
}

// The nonzero result stops the up-down control from changing its own position, so the count stays
// in the box alone.
void KcInsertOptionButtonGroupDlg::OnCountDeltaPos(NMHDR* pNMHDR, LRESULT* pResult) {
  const auto* change = reinterpret_cast<NMUPDOWN*>(pNMHDR);
  BOOL read = FALSE;
  const int count = static_cast<int>(::GetDlgItemInt(GetSafeHwnd(), IDC_OPTION_GROUP_COUNT, &read, FALSE));
  int stepped = count;
  if (read && StepCount(count, change->iDelta, stepped))
    ::SetDlgItemInt(GetSafeHwnd(), IDC_OPTION_GROUP_COUNT, static_cast<UINT>(stepped), FALSE);
  else
    ::MessageBeep(MB_OK);
  *pResult = 1;
}

void KcInsertOptionButtonGroupDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  CString text;
  if (!pDX->m_bSaveAndValidate) text.Format("%d", m_count);
  DDX_Text(pDX, IDC_OPTION_GROUP_COUNT, text);
  if (!pDX->m_bSaveAndValidate) return;
  char* end = nullptr;
  const long count = std::strtol(text, &end, 10);
  // strtol stops at the first character it cannot use, so "12a" leaves end on the 'a' and is
  // refused.
  if (text.IsEmpty() || end == nullptr || *end != '\0' || count < kMinimum || count > kMaximum) {
    CString format;
    format.LoadString(IDS_OPTION_GROUP_COUNT_RANGE);
    CString message;
    message.Format(format, kMinimum, kMaximum);
    KcUtils::KorMessageBox(this, message, AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
    // Fail throws, so m_count keeps its old value; UpdateData then returns FALSE and OnOK leaves
    // the dialog open.
    pDX->Fail();
  }
  m_count = static_cast<int>(count);
}

void KcInsertOptionButtonGroupDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  s_remembered = m_count;
  EndDialog(IDOK);
}
