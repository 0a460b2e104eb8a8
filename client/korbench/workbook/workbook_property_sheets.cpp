#include "client/korbench/workbook/workbook_property_sheets.h"

#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/workbook/workbook_tree_items.h"
#include "datapak/ui_utilities.h"
#include "resources/korbenchres/resource.h"
#include "workbook/workbook.h"

UINT DbmsTypeText(KeDBMSType type) {
  switch (type) {
    case CALVERA: return IDS_WB_DBMS_CALVERA;
    case MS_SQL: return IDS_WB_DBMS_SQL_SERVER;
    case SYBASE_SQL: return IDS_WB_DBMS_SYBASE;
    case ORACLE: return IDS_WB_DBMS_ORACLE;
    case MS_ACCESS: return IDS_WB_DBMS_ACCESS;
    case ROOKWELL: return IDS_WB_DBMS_ROOKWELL;
    case MISTRAL: return IDS_WB_DBMS_MISTRAL;
    default: return IDS_WB_DBMS_GENERIC;
  }
}

namespace {

void SetText(CWnd* page, int id, const CString& text) {
  if (CWnd* control = page->GetDlgItem(id)) control->SetWindowText(text);
}

CString GetText(CWnd* page, int id) {
  CString text;
  if (CWnd* control = page->GetDlgItem(id)) control->GetWindowText(text);
  return text;
}

CString Number(int value) {
  CString text;
  text.Format("%d", value);
  return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(KcPPWorkbookGeneral, CPropertyPage)
ON_EN_CHANGE(IDC_WB_DESCRIPTION, OnChanged)
ON_EN_CHANGE(IDC_WB_NAME, OnChanged)
END_MESSAGE_MAP()

KcPPWorkbookGeneral::KcPPWorkbookGeneral(KcPSWorkbook* pSheet)
    : CPropertyPage(IDD_WB_WORKBOOK_GENERAL), m_pSheet(pSheet) {}

BOOL KcPPWorkbookGeneral::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  if (CFont* font = KcUtils::GetDefaultUIFont()) {
    SetFont(font);
    for (CWnd* child = GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT)) child->SetFont(font);
  }
  auto* pCatalog = dynamic_cast<KcWorkbookCatalog*>(m_pWorkbook);
  if (pCatalog == nullptr) return TRUE;
  SetText(this, IDC_WB_NAME, pCatalog->GetDisplayName());
  SetText(this, IDC_WB_DESCRIPTION, pCatalog->GetDescription());
  SetText(this, IDC_WB_FILE_NAME, pCatalog->GetFileName());
  if (CWnd* box = GetDlgItem(IDC_WB_STORED_IN_DATABASE))
    box->SendMessage(BM_SETCHECK, m_pSheet->IsStoredInDatabase() ? BST_CHECKED : BST_UNCHECKED);
  SetText(this, IDC_WB_DBMS, pCatalog->GetDBMSName());
  if (!pCatalog->GetDefaultDB().IsEmpty()) SetText(this, IDC_WB_DATABASE, pCatalog->GetDefaultDB());
  if (!pCatalog->GetDataSource().IsEmpty()) SetText(this, IDC_WB_DATA_SOURCE, pCatalog->GetDataSource());
  if (auto* pOdbc = dynamic_cast<KcWorkbook*>(pCatalog)) {
    SetText(this, IDC_WB_DBMS_TYPE, LoadStudioString(DbmsTypeText(pOdbc->GetDBMSType())));
    SetText(this, IDC_WB_USER, pOdbc->GetUser());
    SetText(this, IDC_WB_TIME_CREATED, pOdbc->GetTimeCreated());
  } else {
    SetText(this, IDC_WB_DBMS_TYPE, LoadStudioString(IDS_WB_DBMS_GENERIC));
  }
  SetText(this, IDC_WB_TABLE_COUNT, Number(pCatalog->GetTableCount()));
  SetText(this, IDC_WB_COLUMN_COUNT, Number(pCatalog->GetColumnCount()));
  SetText(this, IDC_WB_RELATIONSHIP_COUNT, Number(pCatalog->GetRelationshipCount()));
  if (CWnd* list = GetDlgItem(IDC_WB_DBMS_TYPE_LIST)) {
    list->ShowWindow(SW_HIDE);
    list->EnableWindow(FALSE);
  }
  m_bChanged = false;
  return TRUE;
}

void KcPPWorkbookGeneral::OnChanged() {
  m_bChanged = true;
  SetModified();
}

bool KcPPWorkbookGeneral::CheckName() {
  if (GetSafeHwnd() == nullptr) return true;
  CString name = GetText(this, IDC_WB_NAME);
  name.Trim();
  UINT message = 0;
  if (name.IsEmpty())
    message = IDS_WB_ENTER_NAME;
  else if (IsDefaultWorkbookName(name))
    message = IDS_WB_ENTER_NEW_NAME;
  if (message == 0) return true;
  KcUtils::KorMessageBox(this, LoadStudioString(message), LoadStudioString(IDS_WB_MESSAGES_CAPTION),
                         MB_OK | MB_ICONEXCLAMATION);
  if (CWnd* field = GetDlgItem(IDC_WB_NAME)) {
    field->SetFocus();
    field->SendMessage(EM_SETSEL, 0, -1);
  }
  return false;
}

void KcPPWorkbookGeneral::Apply() {
  auto* pCatalog = dynamic_cast<KcWorkbookCatalog*>(m_pWorkbook);
  if (pCatalog == nullptr || !m_bChanged || GetSafeHwnd() == nullptr) return;
  pCatalog->SetDescription(GetText(this, IDC_WB_DESCRIPTION));
  pCatalog->SetDisplayName(GetText(this, IDC_WB_NAME));
  m_bChanged = false;
}

BOOL KcPPWorkbookGeneral::OnKillActive() { return CheckName() && CPropertyPage::OnKillActive(); }

BOOL KcPPWorkbookGeneral::OnApply() {
  if (!CheckName()) return FALSE;
  Apply();
  return CPropertyPage::OnApply();
}

void KcPPWorkbookGeneral::OnOK() {
  if (!CheckName()) return;
  Apply();
  CPropertyPage::OnOK();
}

KcPSWorkbook::KcPSWorkbook(UINT nCaptionId, CWnd* pParent, UINT nSelectPage)
    : CPropertySheet(nCaptionId, pParent, nSelectPage), m_pGeneral(new KcPPWorkbookGeneral(this)) {
  AddPage(m_pGeneral);
}

KcPSWorkbook::~KcPSWorkbook() {
  RemovePage(m_pGeneral);
  delete m_pGeneral;
}

void KcPSWorkbook::SetWorkbook(KcWorkbookBase* pWorkbook) {
  m_pWorkbook = pWorkbook;
  m_pGeneral->SetWorkbook(pWorkbook);
  if (pWorkbook != nullptr && !pWorkbook->GetDisplayName().IsEmpty())
    SetTitle(LoadStudioString(IDS_WB_PROPERTIES_CAPTION) + pWorkbook->GetDisplayName());
}
