/*
 * Carries values between the query diagram and two property dialogs. In both, Load copies the
 * values into members before the window exists, OnInitDialog puts them into the controls, and OnOK
 * reads the controls back. OnOK checks the input first and sets the members only when it passes,
 * so a refused entry leaves them as loaded and the dialog open. The caller reads the members after
 * IDOK; nothing here writes to the diagram or the box.
 */
#include "client/korbench/query/diagram/query_property_dlgs.h"

#include "client/korbench/query/diagram/query_designer.h"
#include "client/korbench/query/diagram/query_diagram.h"
#include "client/korbench/query/diagram/query_grid_view.h"
#include "client/korbench/query/query.h"
#include "datapak/ui_utilities.h"
#include "platform/afx/controls/standard_controls.h"
#include "resources/korbenchres/resource.h"

BEGIN_MESSAGE_MAP(KcQueryPropertyDlg, CDialog)
ON_BN_CLICKED(IDC_QP_LIMIT_ON, OnLimitClicked)
END_MESSAGE_MAP()

KcQueryPropertyDlg::KcQueryPropertyDlg(CWnd* pParent) : CDialog(IDD_QUERY_PROPERTIES, pParent) {}

// The limit has no flag of its own in the diagram: a text that is not empty means that it is on.
// Without a query the name is empty and the limit counts as unsupported.
void KcQueryPropertyDlg::Load(KcQueryDiagramObj* pDiagram) {
  KcQuery* pQuery = pDiagram->GetQuery();
  m_strName = pQuery != nullptr ? pQuery->GetName() : CString();
  m_strDescription = pDiagram->GetDescription();
  m_strLimit = pDiagram->GetMaxRecords();
  m_bLimitOn = !m_strLimit.IsEmpty();
  m_bUnique = pDiagram->GetUniqueResults();
  m_bCount = pDiagram->HasCountStar();
  m_bLimitSupported = pQuery != nullptr && pQuery->SupportsRowLimit();
}

CString KcQueryPropertyDlg::ItemText(int nId) const {
  CWnd* pItem = GetDlgItem(nId);
  CString strText;
  if (pItem != nullptr) pItem->GetWindowText(strText);
  return strText;
}

BOOL KcQueryPropertyDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (KcUtils::IsAppBiDiEnabled()) ModifyStyleEx(0, WS_EX_LAYOUTRTL);
  ::SetDlgItemText(m_hWnd, IDC_WB_QUERY_NAME, m_strName);
  ::SetDlgItemText(m_hWnd, IDC_QP_DESCRIPTION, m_strDescription);
  ::SetDlgItemText(m_hWnd, IDC_QP_LIMIT, m_strLimit);
  ::CheckDlgButton(m_hWnd, IDC_QP_UNIQUE, m_bUnique ? BST_CHECKED : BST_UNCHECKED);
  ::CheckDlgButton(m_hWnd, IDC_QP_COUNT, m_bCount ? BST_CHECKED : BST_UNCHECKED);
  ::CheckDlgButton(m_hWnd, IDC_QP_LIMIT_ON, m_bLimitOn ? BST_CHECKED : BST_UNCHECKED);
  // Brings the limit field into line with the check box, as no click has happened yet.
  OnLimitClicked();
  return TRUE;
}

// Unchecking erases the text, so OnOK then returns an empty limit. Where the database has no row
// limit, both controls are disabled but a stored limit keeps its text and passes through OnOK
// unchanged.
void KcQueryPropertyDlg::OnLimitClicked() {
  CWnd* pCheck = GetDlgItem(IDC_QP_LIMIT_ON);
  CWnd* pLimit = GetDlgItem(IDC_QP_LIMIT);
  if (pCheck == nullptr || pLimit == nullptr) return;
  if (!m_bLimitSupported) {
    pCheck->EnableWindow(FALSE);
    pLimit->EnableWindow(FALSE);
    return;
  }
  const bool bChecked = ::IsDlgButtonChecked(m_hWnd, IDC_QP_LIMIT_ON) == BST_CHECKED;
  if (!bChecked) pLimit->SetWindowText("");
  pLimit->EnableWindow(bChecked ? TRUE : FALSE);
}

void KcQueryPropertyDlg::OnOK() {
  CString strLimit = ItemText(IDC_QP_LIMIT);
  strLimit.Trim();
  if (!strLimit.IsEmpty()) {
    // A signed whole number in range, greater than 0.
    bool bValid = true;
    long long nValue = 0;
    // One leading sign is skipped; a sign with no digits after it is refused.
    int nAt = strLimit[0] == '-' || strLimit[0] == '+' ? 1 : 0;
    if (nAt == strLimit.GetLength()) bValid = false;
    for (; bValid && nAt < strLimit.GetLength(); ++nAt) {
      const char ch = strLimit[nAt];
      if (ch < '0' || ch > '9') bValid = false;
      else nValue = nValue * 10 + (ch - '0');
      // Tested after each digit, so a long entry stops the loop well before nValue could overflow.
      // 2147483647 passes and 2147483648 fails at its last digit.
      if (nValue > 0x7FFFFFFFLL) bValid = false;
    }
    // The sign is applied last, so -5 becomes negative and is refused just as 0 is.
    if (strLimit[0] == '-') nValue = -nValue;
    if (!bValid || nValue <= 0) {
      CString strMaximum;
      strMaximum.Format("%d", 0x7FFFFFFF);
      CString strMessage;
      FormatGridMessage(2, strMaximum, strMessage);
      KcUtils::KorMessageBox(strMessage, AfxGetAppName(), 0);
      if (auto* pEdit = dynamic_cast<CEdit*>(GetDlgItem(IDC_QP_LIMIT))) {
        pEdit->SetFocus();
        // Selects the whole entry, so that typing replaces it.
        pEdit->SetSel(0, -1);
      } else if (CWnd* pItem = GetDlgItem(IDC_QP_LIMIT)) {
        pItem->SetFocus();
      }
      return;
    }
  }
  m_strName = ItemText(IDC_WB_QUERY_NAME);
  m_strDescription = ItemText(IDC_QP_DESCRIPTION);
  // The text is kept as typed apart from outer spaces: +5 stays +5.
  m_strLimit = strLimit;
  m_bUnique = ::IsDlgButtonChecked(m_hWnd, IDC_QP_UNIQUE) == BST_CHECKED;
  m_bCount = ::IsDlgButtonChecked(m_hWnd, IDC_QP_COUNT) == BST_CHECKED;
  m_bLimitOn = ::IsDlgButtonChecked(m_hWnd, IDC_QP_LIMIT_ON) == BST_CHECKED;
  EndDialog(IDOK);
}

// ------------------------------------------------------ KcQueryTablePropertyDlg

KcQueryTablePropertyDlg::KcQueryTablePropertyDlg(KcQueryTablesView* pView)
    : CDialog(IDD_QUERY_TABLE_PROPERTIES, nullptr), m_pView(pView) {}

// The box is only borrowed and must outlive the dialog, since OnOK asks it for its alias again.
void KcQueryTablePropertyDlg::Load(KcQueryListBoxInfo* pBox) {
  m_pBox = pBox;
  m_strTable = pBox->GetTableName();
  m_strAlias = pBox->GetAlias();
  m_strDescription = pBox->GetDescription();
}

BOOL KcQueryTablePropertyDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (KcUtils::IsAppBiDiEnabled()) ModifyStyleEx(0, WS_EX_LAYOUTRTL);
  for (int nId : {IDC_QT_ALIAS, IDC_QT_TABLE, IDC_QT_DESCRIPTION})
    if (CWnd* pItem = GetDlgItem(nId)) pItem->SetFont(KcUtils::GetDefaultUIFont());
  ::SetDlgItemText(m_hWnd, IDC_QT_TABLE, m_strTable);
  ::SetDlgItemText(m_hWnd, IDC_QT_ALIAS, m_strAlias);
  ::SetDlgItemText(m_hWnd, IDC_QT_DESCRIPTION, m_strDescription);
  return TRUE;
}

void KcQueryTablePropertyDlg::OnOK() {
  CString strAlias;
  CString strDescription;
  if (CWnd* pItem = GetDlgItem(IDC_QT_ALIAS)) pItem->GetWindowText(strAlias);
  if (CWnd* pItem = GetDlgItem(IDC_QT_DESCRIPTION)) pItem->GetWindowText(strDescription);
  strAlias.Trim();
  // A box keeps an alias: an emptied one stays as it was.
  if (strAlias.IsEmpty() && m_pBox != nullptr) strAlias = m_pBox->GetAlias();
  KcQueryDiagramObj* pDiagram = m_pView != nullptr ? m_pView->GetDiagram() : nullptr;
  // The box's own alias is among those of the diagram, so an unchanged one has to skip the
  // uniqueness test or it would clash with itself.
  const bool bSame = m_pBox != nullptr && strAlias == m_pBox->GetAlias();
  // Without a view or diagram there is nothing to compare with, and the alias is accepted.
  if (!bSame && pDiagram != nullptr && !pDiagram->IsAliasUnique(strAlias)) {
    CString strMessage;
    FormatGridMessage(1, strAlias, strMessage);
    KcUtils::KorMessageBox(strMessage, AfxGetAppName(), 0);
    if (CWnd* pItem = GetDlgItem(IDC_QT_ALIAS)) pItem->SetFocus();
    return;
  }
  m_strAlias = strAlias;
  m_strDescription = strDescription;
  EndDialog(IDOK);
}
