/*
 * Edits a table's row and column counts, cell alignment and minimum width, and closes only when
 * all four are acceptable. The counts go through DoDataExchange in both directions, while
 * alignment and width are loaded in OnInitDialog and read in OnOK. The spins work on the text of
 * the edit fields, so the count members change only when the dialog is accepted.
 */
#include "client/korbench/propsheet/insert_table_dlg.h"

#include <cstdlib>
#include <tuple>

#include "client/korbench/shell/studio_dialogs.h"
#include "datapak/ui_utilities.h"
#include "gpk/props/multi_string.h"
#include "platform/user/range_controls.h"
#include "resources/korbenchres/resource.h"
#include "resources/sharedres/resource.h"

BEGIN_MESSAGE_MAP(KcInsertTableDlg, CDialog)
ON_NOTIFY(UDN_DELTAPOS, IDC_TABLE_ROWS_SPIN, OnRowsDeltaPos)
ON_NOTIFY(UDN_DELTAPOS, IDC_TABLE_COLUMNS_SPIN, OnColumnsDeltaPos)
END_MESSAGE_MAP()

KcInsertTableDlg::KcInsertTableDlg(CWnd* parent) : CDialog(IDD_INSERT_TABLE, parent) {}

// Only the sign of the delta counts: from 5, a delta of -3 gives 6. On false, `stepped` equals
// `value`. A typed value beyond the range is not pulled back into it: with a maximum of 256, 300
// cannot go up, and goes down to 299.
bool KcInsertTableDlg::StepValue(UINT value, int delta, UINT maximum, UINT& stepped) {
  stepped = value;
  if (delta < 0 && value < maximum) {
    stepped = value + 1;
    return true;
  }
  if (delta > 0 && value > 1) {
    stepped = value - 1;
    return true;
  }
  return false;
}

BOOL KcInsertTableDlg::OnInitDialog() {
  // The base call runs DoDataExchange towards the controls, which fills the row and column fields.
  CDialog::OnInitDialog();
  m_alignmentBox.SubclassDlgItem(IDC_TABLE_ALIGNMENT, this);
  const KcMultiString list(IDS_HORZ_ALIGNMENT_NAMES);
  for (int index = 0; index < static_cast<int>(list.GetSize()); ++index) {
    // The item data is the name's index in the resource string, and that index is the alignment
    // value, so the order of the names there must stay 0 left, 1 right, 2 centre.
    const int item = m_alignmentBox.AddString(list.GetAt(index));
    if (item >= 0) m_alignmentBox.SetItemData(item, static_cast<DWORD_PTR>(index));
  }
  for (int item = 0; item < m_alignmentBox.GetCount(); ++item)
    if (static_cast<int>(m_alignmentBox.GetItemData(item)) == m_alignment) m_alignmentBox.SetCurSel(item);
  if (CWnd* width = GetDlgItem(IDC_TABLE_MIN_WIDTH)) width->SetWindowText(m_minimumWidth.Format(KcDimension::GetDefaultUnits()));
  return TRUE;
}

// Handles both counts in one loop, rows first. When saving, the rows are stored before the columns
// are checked, so a bad column count can leave m_rows already changed.
void KcInsertTableDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  for (auto [id, value, maximum] : {std::tuple<int, UINT*, UINT>{IDC_TABLE_ROWS, &m_rows, kMaxRows},
                                    std::tuple<int, UINT*, UINT>{IDC_TABLE_COLUMNS, &m_columns, kMaxColumns}}) {
    CString text;
    if (!pDX->m_bSaveAndValidate) text.Format("%u", *value);
    DDX_Text(pDX, id, text);
    if (!pDX->m_bSaveAndValidate) continue;
    char* end = nullptr;
    // `end` stops at the first character that is not part of the number, so "12a" is refused. A
    // number too large for a long comes back as LONG_MAX and fails the range test.
    const long number = std::strtol(text, &end, 10);
    if (text.IsEmpty() || *end != '\0' || number < 1 || number > static_cast<long>(maximum)) {
      CString format;
      format.LoadString(IDS_TABLE_SIZE_RANGE);
      CString message;
      message.Format(format, 1, static_cast<int>(maximum));
      KcUtils::KorMessageBox(this, message, AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
      // Fail throws, so the assignment below is not reached; UpdateData catches it and returns
      // FALSE to OnOK.
      pDX->Fail();
    }
    *value = static_cast<UINT>(number);
  }
}

void KcInsertTableDlg::Step(int editId, UINT maximum, int delta) {
  BOOL read = FALSE;
  // `read` turns FALSE when the field is empty or not an unsigned number; the spin then beeps and
  // leaves the text alone.
  const UINT value = ::GetDlgItemInt(GetSafeHwnd(), editId, &read, FALSE);
  UINT stepped = value;
  if (read && StepValue(value, delta, maximum, stepped))
    ::SetDlgItemInt(GetSafeHwnd(), editId, stepped, FALSE);
  else
    ::MessageBeep(MB_OK);
}

// The non-zero result tells the up-down control not to move its own position, since Step has
// already written the new number.
void KcInsertTableDlg::OnRowsDeltaPos(NMHDR* pNMHDR, LRESULT* pResult) {
  Step(IDC_TABLE_ROWS, kMaxRows, reinterpret_cast<NMUPDOWN*>(pNMHDR)->iDelta);
  *pResult = 1;
}

void KcInsertTableDlg::OnColumnsDeltaPos(NMHDR* pNMHDR, LRESULT* pResult) {
  Step(IDC_TABLE_COLUMNS, kMaxColumns, reinterpret_cast<NMUPDOWN*>(pNMHDR)->iDelta);
  *pResult = 1;
}

// Checks counts, alignment and width in that order and returns with the dialog open at the first
// failure. Counts and alignment are already stored when the width is parsed.
void KcInsertTableDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  const int item = m_alignmentBox.GetCurSel();
  if (item < 0) return;
  m_alignment = static_cast<int>(m_alignmentBox.GetItemData(item));
  // Parsed into a local, so m_minimumWidth keeps its old value when the text is refused.
  KcDimension width;
  CString text = DialogItemText(this, IDC_TABLE_MIN_WIDTH);
  if (width.ParseDimension(text, KcDimension::GetDefaultUnits(), nullptr, nullptr) == 0 || width.Inches() < 0) {
    if (CWnd* edit = GetDlgItem(IDC_TABLE_MIN_WIDTH)) {
      edit->SetFocus();
      // Selects the whole text, so that typing replaces it.
      edit->SendMessage(EM_SETSEL, 0, -1);
    }
    ::MessageBeep(MB_OK);
    return;
  }
  m_minimumWidth = width;
  EndDialog(IDOK);
}
