/*
 * Lets the user edit a query parameter's name, type, description and default. The constructor
 * copies the parameter into members, OnInitDialog moves them into the controls, and OnOK reads the
 * controls back and checks them. Only after the checks does it write to the parameter, so a
 * refused entry leaves that unchanged. Two helpers translate between the default value and its
 * edit text, where NULL means no value, and must stay each other's inverse.
 */
#include "client/korbench/query/diagram/parameter_ing_dlg.h"

#include "client/korbench/query/dbms.h"
#include "client/korbench/query/query.h"
#include "client/korbench/shell/korbench_app.h"
#include "datapak/ui_utilities.h"
#include "platform/afx/controls/standard_controls.h"
#include "platform/user/dialog.h"
#include "platform/user/message_box.h"
#include "resources/korbenchres/resource.h"
#include "sqlmodel/query_param.h"

namespace {

// A control the template lacks gives an empty text.
CString ParameterControlText(CWnd* pDialog, int nID) {
  CString strText;
  if (CWnd* pControl = pDialog->GetDlgItem(nID)) pControl->GetWindowText(strText);
  return strText;
}

void SetParameterControlText(CWnd* pDialog, int nID, const CString& strText) {
  if (CWnd* pControl = pDialog->GetDlgItem(nID)) pControl->SetWindowText(strText);
}

// The default value as the edit shows it: a default without a value is
// the text NULL; a default whose value is that text is shown in quotes.
CString DefaultValueText(const CString* pValue, const CString& strNull) {
  // With NULL as the word, a null pointer shows NULL, the value null shows 'null' with its case
  // kept, and abc shows abc.
  if (pValue == nullptr) return strNull;
  if (pValue->CompareNoCase(strNull) == 0) return "'" + *pValue + "'";
  return *pValue;
}

// The default value typed: NULL (any case) is no value; NULL in single
// quotes is that text; anything else stands as typed.
bool ParseDefaultValueText(const CString& strText, const CString& strNull, CString& strValue) {
  if (strText.CompareNoCase(strNull) == 0) return false;
  const int nLength = strText.GetLength();
  // The length is compared first, so both indexes exist even for an empty text. With NULL as the
  // word only six characters qualify: 'null' gives null, while 'abc' keeps its quotes.
  if (nLength == strNull.GetLength() + 2 && strText[0] == '\'' && strText[nLength - 1] == '\'' &&
      strText.Mid(1, nLength - 2).CompareNoCase(strNull) == 0) {
    strValue = strText.Mid(1, nLength - 2);
    return true;
  }
  strValue = strText;
  return true;
}

}  // namespace

KcIngredientDlg::KcIngredientDlg(UINT nIDTemplate, KcDbms* pDbms, CWnd* pParent)
    : KcDialog(static_cast<int>(nIDTemplate), pParent), m_pDbms(pDbms) {}

BEGIN_MESSAGE_MAP(KcParameterIngDlg, KcIngredientDlg)
ON_BN_CLICKED(IDC_PARAMETER_HAS_DEFAULT, OnHasDefaultClicked)
ON_EN_CHANGE(IDC_PARAMETER_DEFAULT, OnDefaultChanged)
END_MESSAGE_MAP()

KcParameterIngDlg::KcParameterIngDlg(KcQuery* pQuery, KcQueryParam* pParameter, CWnd* pParent)
    : KcIngredientDlg(IDD_PARAMETER_ING, pQuery != nullptr ? pQuery->GetDbms() : nullptr, pParent),
      m_pQuery(pQuery),
      m_pParameter(pParameter),
      m_strName(pParameter->GetName()),
      m_strType(pParameter->GetType()),
      m_strDescription(pParameter->GetDescription()),
      m_bHasDefault(pParameter->HasDefault() ? TRUE : FALSE) {
  m_bDisableIfNoHandler = FALSE;
  // Without a default the edit stays empty, which is not the same as the word for a default that
  // has no value.
  if (pParameter->HasDefault())
    m_strDefault = DefaultValueText(pParameter->GetDefaultValue(), LoadStudioString(IDS_NULL_DEFAULT));
}

BOOL KcParameterIngDlg::OnInitDialog() {
  KcIngredientDlg::OnInitDialog();
  if (KcUtils::IsAppBiDiEnabled()) ModifyStyleEx(0, WS_EX_LAYOUTRTL);
  if (CFont* pFont = KcUtils::GetDefaultUIFont())
    for (int nID : {IDC_PARAMETER_NAME, IDC_PARAMETER_TYPE, IDC_PARAMETER_DESCRIPTION, IDC_PARAMETER_DEFAULT})
      if (CWnd* pControl = GetDlgItem(nID)) pControl->SetFont(pFont);
  // Ties the members to the real controls; the handlers below use them for focus and selection.
  m_nameEdit.SubclassDlgItem(IDC_PARAMETER_NAME, this);
  m_typeBox.SubclassDlgItem(IDC_PARAMETER_TYPE, this);
  m_defaultEdit.SubclassDlgItem(IDC_PARAMETER_DEFAULT, this);
  // OnOK compares with this name to tell whether the user renamed the parameter.
  m_strFirstName = m_strName;
  SetParameterControlText(this, IDC_PARAMETER_NAME, m_strName);
  SetParameterControlText(this, IDC_PARAMETER_DESCRIPTION, m_strDescription);
  // Setting the text can raise OnDefaultChanged. The box gets its state after this, so the
  // parameter's own setting is what shows.
  SetParameterControlText(this, IDC_PARAMETER_DEFAULT, m_strDefault);
  ::CheckDlgButton(GetSafeHwnd(), IDC_PARAMETER_HAS_DEFAULT, m_bHasDefault ? BST_CHECKED : BST_UNCHECKED);
  CComboBox* pTypes = &m_typeBox;
  if (m_pDbms != nullptr) {
    KcStringDLP names;
    m_pDbms->GetDataTypes(&names);
    while (!names.IsEmpty()) {
      CString* pName = names.RemoveHead();
      pTypes->AddString(*pName);
      // The strings handed over in the list are the caller's, so each is freed once the box has
      // its text.
      delete pName;
    }
    // The search starts at the top and ignores case. A type the database does not list goes into
    // the box as plain text, so that it is still there for OnOK to read.
    const int nFound = m_strType.IsEmpty() ? CB_ERR : pTypes->FindStringExact(-1, m_strType);
    if (nFound != CB_ERR)
      pTypes->SetCurSel(nFound);
    else
      pTypes->SetWindowText(m_strType);
    pTypes->AddString(LoadStudioString(IDS_QP_LITERAL_TYPE));
  } else if (!m_strType.IsEmpty()) {
    pTypes->SetWindowText(m_strType);
  }
  return TRUE;
}

void KcParameterIngDlg::OnHasDefaultClicked() {
  // Clearing the box changes nothing else. Ticking it selects the whole default text, so that
  // typing replaces it.
  if (::IsDlgButtonChecked(GetSafeHwnd(), IDC_PARAMETER_HAS_DEFAULT) != BST_CHECKED) return;
  m_defaultEdit.SetSel(0, -1);
  m_defaultEdit.SetFocus();
}

void KcParameterIngDlg::OnDefaultChanged() {
  // The focus test lets typing tick the box, but not a text set by code while the focus is
  // elsewhere.
  if (::GetFocus() == m_defaultEdit.GetSafeHwnd())
    ::CheckDlgButton(GetSafeHwnd(), IDC_PARAMETER_HAS_DEFAULT, BST_CHECKED);
}

void KcParameterIngDlg::OnOK() {
  m_strName = ParameterControlText(this, IDC_PARAMETER_NAME);
  m_strType = ParameterControlText(this, IDC_PARAMETER_TYPE);
  m_strDescription = ParameterControlText(this, IDC_PARAMETER_DESCRIPTION);
  m_strDefault = ParameterControlText(this, IDC_PARAMETER_DEFAULT);
  m_bHasDefault = ::IsDlgButtonChecked(GetSafeHwnd(), IDC_PARAMETER_HAS_DEFAULT) == BST_CHECKED;
  if (m_strName.IsEmpty()) {
    KcUtils::KorMessageBox(LoadStudioString(IDS_SUPPLY_A_VALUE), AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
    m_nameEdit.SetFocus();
    return;
  }
  // Case is ignored, so changing Id to ID counts as no rename and skips the lookup.
  if (m_pQuery != nullptr && m_strName.CompareNoCase(m_strFirstName) != 0) {
    const KcQueryParam* pOther = m_pQuery->GetParameters()->GetParameter(m_strName);
    // Finding the edited parameter itself is no clash.
    if (pOther != nullptr && pOther != m_pParameter) {
      CString strMessage;
      strMessage.Format(LoadStudioString(IDS_PARAMETER_NAME_USED), LPCTSTR(m_strName));
      KcUtils::KorMessageBox(strMessage, AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
      m_nameEdit.SetSel(0, -1);
      m_nameEdit.SetFocus();
      return;
    }
  }
  if (m_strType.IsEmpty()) {
    // Any answer but Yes returns to the type box with the dialog open and nothing written.
    if (KcUtils::KorMessageBox(LoadStudioString(IDS_USE_DEFAULT_DATA_TYPE), AfxGetAppName(),
                               MB_YESNO | MB_ICONQUESTION) != IDYES) {
      m_typeBox.SetFocus();
      return;
    }
    m_strType = LoadStudioString(IDS_DEFAULT_TEXT_DATA_TYPE);
  }
  // No check follows from here on, so the parameter takes all the new values together.
  m_pParameter->SetName(m_strName);
  m_pParameter->SetType(m_strType);
  m_pParameter->SetDescription(m_strDescription);
  m_pParameter->SetHasDefault(m_bHasDefault != FALSE);
  m_pParameter->SetExplicitlyDefined(true);
  CString strValue;
  // With the box clear the typed text is not even parsed. With it ticked and NULL typed, the
  // parameter has a default but a null value, which the constructor shows as NULL again.
  const bool bValue = m_bHasDefault && ParseDefaultValueText(m_strDefault, LoadStudioString(IDS_NULL_DEFAULT), strValue);
  m_pParameter->SetDefaultValue(bValue ? &strValue : nullptr);
  EndDialog(IDOK);
}
