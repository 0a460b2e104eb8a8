#include "client/korbench/factories/insert_option_group_dlg.h"

#include <cstdlib>

#include "resources/korbenchres/resource.h"

KcInsertOptionButtonGroupDlg::KcInsertOptionButtonGroupDlg(CWnd* parent)
    : CDialog(IDD_INSERT_OPTION_GROUP, parent) {}

void KcInsertOptionButtonGroupDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  CString text;
  if (!pDX->m_bSaveAndValidate) text.Format("%d", m_count);
  DDX_Text(pDX, IDC_OPTION_GROUP_COUNT, text);
  if (!pDX->m_bSaveAndValidate) return;
  char* end = nullptr;
  const long count = std::strtol(text, &end, 10);
  if (text.IsEmpty() || end == nullptr || *end != '\0' || count < 1 || count > 100) pDX->Fail();
  m_count = static_cast<int>(count);
}
