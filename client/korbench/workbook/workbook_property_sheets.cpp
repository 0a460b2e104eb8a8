/*
 * Shows and edits the properties of workbooks, tables, columns and host queries, and makes table,
 * column and query edits undoable. A tree method builds a sheet, hands it the object and passes
 * both to RunItemSheet, which executes a command before the sheet opens and compares the object's
 * state as text before and after. Pages fill their fields in OnInitDialog, so the object must be
 * set before DoModal, and write to the object directly. Commands find their object again by name,
 * restore the recorded values and refresh the tree.
 */
#include "client/korbench/workbook/workbook_property_sheets.h"

#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/workbook/workbook_document.h"
#include "client/korbench/workbook/workbook_item_properties.h"
#include "client/korbench/workbook/relationship_dialogs.h"
#include "client/korbench/workbook/workbook_tree.h"
#include "workbook/workbook_datatype.h"
#include "workbook/workbook_import.h"
#include "workbook/workbook_table.h"
#include "client/korbench/workbook/workbook_tree_items.h"
#include "datapak/ui_utilities.h"
#include "resources/korbenchres/resource.h"
#include "workbook/workbook.h"
#include "workbook/workbook_jov.h"
#include "workbook/workbook_query.h"

// Gives a string resource id, not a text; the caller loads it. A type without a case of its own
// gets the generic caption, so a value added to the enumeration still shows something before it is
// listed here.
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

void SetControlText(CWnd* pDialog, int nId, const CString& strText) {
  if (CWnd* pControl = pDialog->GetDlgItem(nId)) pControl->SetWindowText(strText);
}

// A control that is not in the dialog reads as an empty text, the same as an empty field, so a
// caller cannot tell the two apart from the result.
CString ControlText(CWnd* pDialog, int nId) {
  CString strText;
  if (CWnd* pControl = pDialog->GetDlgItem(nId)) pControl->GetWindowText(strText);
  return strText;
}

void SetControlCheck(CWnd* pDialog, int nId, bool bChecked) {
  if (CWnd* pControl = pDialog->GetDlgItem(nId)) pControl->SendMessage(BM_SETCHECK, bChecked ? BST_CHECKED : BST_UNCHECKED);
}

// A missing box counts as not checked, and so does a box in the third, indeterminate state,
// because only BST_CHECKED is accepted.
bool IsControlChecked(CWnd* pDialog, int nId) {
  CWnd* pControl = pDialog->GetDlgItem(nId);
  return pControl != nullptr && pControl->SendMessage(BM_GETCHECK) == BST_CHECKED;
}

// An empty id list means every direct child of the dialog, found by walking the sibling chain from
// the first child; windows nested inside a child are not reached. Controls do not take ownership
// of a font set this way, so it has to outlive them.
void UseDefaultUIFont(CWnd* pDialog, std::initializer_list<int> ids) {
  CFont* pFont = KcUtils::GetDefaultUIFont();
  if (pFont == nullptr) return;
  if (ids.size() == 0) {
    for (CWnd* pChild = pDialog->GetWindow(GW_CHILD); pChild != nullptr; pChild = pChild->GetWindow(GW_HWNDNEXT))
      pChild->SetFont(pFont);
    return;
  }
  for (int nId : ids)
    if (CWnd* pControl = pDialog->GetDlgItem(nId)) pControl->SetFont(pFont);
}

namespace {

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

// Needs m_pWorkbook set beforehand through the sheet. A workbook that is not a catalog leaves the
// fields as the dialog template made them, and later Apply makes the same cast and writes nothing.
BOOL KcPPWorkbookGeneral::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  // Setting the font of the page does not change child controls that already exist, hence the
  // second call, which goes through the children.
  if (CFont* font = KcUtils::GetDefaultUIFont()) SetFont(font);
  UseDefaultUIFont(this);
  auto* pCatalog = dynamic_cast<KcWorkbookCatalog*>(m_pWorkbook);
  if (pCatalog == nullptr) return TRUE;
  SetControlText(this, IDC_WB_NAME, pCatalog->GetDisplayName());
  SetControlText(this, IDC_WB_DESCRIPTION, pCatalog->GetDescription());
  SetControlText(this, IDC_WB_FILE_NAME, pCatalog->GetFileName());
  if (CWnd* box = GetDlgItem(IDC_WB_STORED_IN_DATABASE))
    box->SendMessage(BM_SETCHECK, m_pSheet->IsStoredInDatabase() ? BST_CHECKED : BST_UNCHECKED);
  SetControlText(this, IDC_WB_DBMS, pCatalog->GetDBMSName());
  // Database and data source are written only when known; otherwise the text from the dialog
  // template stays in place.
  if (!pCatalog->GetDefaultDB().IsEmpty()) SetControlText(this, IDC_WB_DATABASE, pCatalog->GetDefaultDB());
  if (!pCatalog->GetDataSource().IsEmpty()) SetControlText(this, IDC_WB_DATA_SOURCE, pCatalog->GetDataSource());
  if (auto* pOdbc = dynamic_cast<KcWorkbook*>(pCatalog)) {
    SetControlText(this, IDC_WB_DBMS_TYPE, LoadStudioString(DbmsTypeText(pOdbc->GetDBMSType())));
    SetControlText(this, IDC_WB_USER, pOdbc->GetUser());
    SetControlText(this, IDC_WB_TIME_CREATED, pOdbc->GetTimeCreated());
  } else {
    SetControlText(this, IDC_WB_DBMS_TYPE, LoadStudioString(IDS_WB_DBMS_GENERIC));
  }
  SetControlText(this, IDC_WB_TABLE_COUNT, Number(pCatalog->GetTableCount()));
  SetControlText(this, IDC_WB_COLUMN_COUNT, Number(pCatalog->GetColumnCount()));
  SetControlText(this, IDC_WB_RELATIONSHIP_COUNT, Number(pCatalog->GetRelationshipCount()));
  // The page shows the database type as plain text, so the list in the template is hidden.
  // Disabling it as well keeps it out of the tab order and away from its keyboard shortcut.
  if (CWnd* list = GetDlgItem(IDC_WB_DBMS_TYPE_LIST)) {
    list->ShowWindow(SW_HIDE);
    list->EnableWindow(FALSE);
  }
  // Filling an edit field can itself send EN_CHANGE and so reach OnChanged. The flag is therefore
  // cleared after the last field is set; cleared earlier, it could make Apply write back texts
  // nobody edited.
  m_bChanged = false;
  return TRUE;
}

void KcPPWorkbookGeneral::OnChanged() {
  m_bChanged = true;
  SetModified();
}

// Accepts any name that is neither blank nor a default workbook name. The trimmed copy serves the
// test only: a name entered as "  Sales " passes, and Apply stores it with its spaces. A page
// without a window was never shown, holds no edits and passes.
bool KcPPWorkbookGeneral::CheckName() {
  if (GetSafeHwnd() == nullptr) return true;
  CString name = ControlText(this, IDC_WB_NAME);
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
    // The range 0 to -1 selects the whole text, so the next keystroke replaces the refused name.
    field->SendMessage(EM_SETSEL, 0, -1);
  }
  return false;
}

// Writes only after an edit and clears the flag afterwards, so a second call without a new edit
// does nothing. OnApply and OnOK count on this.
void KcPPWorkbookGeneral::Apply() {
  auto* pCatalog = dynamic_cast<KcWorkbookCatalog*>(m_pWorkbook);
  if (pCatalog == nullptr || !m_bChanged || GetSafeHwnd() == nullptr) return;
  pCatalog->SetDescription(ControlText(this, IDC_WB_DESCRIPTION));
  pCatalog->SetDisplayName(ControlText(this, IDC_WB_NAME));
  m_bChanged = false;
}

// A refused name stops before the base class is asked, and the FALSE result keeps this page
// active.
BOOL KcPPWorkbookGeneral::OnKillActive() { return CheckName() && CPropertyPage::OnKillActive(); }

// The base OnApply calls the virtual OnOK, so one press runs the name check and Apply twice. The
// second Apply finds m_bChanged cleared and leaves the workbook alone. FALSE keeps the sheet open
// with the entered text.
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

// AddPage only stores the pointer and does not take ownership, so the sheet owns the page from
// here to its destructor. The page receives a sheet that is still being constructed and may only
// keep the pointer at this point.
KcPSWorkbook::KcPSWorkbook(UINT nCaptionId, CWnd* pParent, UINT nSelectPage)
    : CPropertySheet(nCaptionId, pParent, nSelectPage), m_pGeneral(new KcPPWorkbookGeneral(this)) {
  AddPage(m_pGeneral);
}

// The page leaves the sheet's list before it is deleted, because the base destructor runs
// afterwards and must not meet a pointer to a dead page. The other sheets here follow the same
// order.
KcPSWorkbook::~KcPSWorkbook() {
  RemovePage(m_pGeneral);
  delete m_pGeneral;
}

// To be called before DoModal, as the page reads the workbook when its window is created. The
// title is replaced only when there is a display name to add; otherwise the caption given to the
// constructor stays.
void KcPSWorkbook::SetWorkbook(KcWorkbookBase* pWorkbook) {
  m_pWorkbook = pWorkbook;
  m_pGeneral->SetWorkbook(pWorkbook);
  if (pWorkbook != nullptr && !pWorkbook->GetDisplayName().IsEmpty())
    SetTitle(LoadStudioString(IDS_WB_PROPERTIES_CAPTION) + pWorkbook->GetDisplayName());
}

// ---------------------------------------------------------- host queries

KcPPQueryGeneral::KcPPQueryGeneral(KcPSQuery*) : CPropertyPage(IDD_WB_QUERY_GENERAL) {}

BOOL KcPPQueryGeneral::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  UseDefaultUIFont(this);
  if (m_pQuery == nullptr) return TRUE;
  // An empty value is skipped rather than written, so the field keeps what the dialog template put
  // there.
  const auto show = [this](int nId, const CString& strText) {
    if (!strText.IsEmpty()) SetControlText(this, nId, strText);
  };
  show(IDC_WB_QUERY_NAME, m_pQuery->GetName());
  show(IDC_WB_QUERY_OWNER, m_pQuery->GetOwner(true));
  show(IDC_WB_QUERY_TEXT, m_pQuery->GetText());
  show(IDC_WB_QUERY_DATA_SOURCE, m_pQuery->GetDataSource());
  if (m_pWorkbook != nullptr) show(IDC_WB_QUERY_WORKBOOK, m_pWorkbook->GetDisplayName());
  return TRUE;
}

KcPSQuery::KcPSQuery(UINT nCaptionId, CWnd* pParent, UINT nSelectPage)
    : CPropertySheet(nCaptionId, pParent, nSelectPage), m_pGeneral(new KcPPQueryGeneral(this)) {
  AddPage(m_pGeneral);
}

KcPSQuery::~KcPSQuery() {
  RemovePage(m_pGeneral);
  delete m_pGeneral;
}

// Only the page keeps the query. The title does not depend on it: it is built in SetWorkbook from
// the workbook's display name, so the two setters may be called in either order.
void KcPSQuery::SetQuery(KcWorkbookQuery* pQuery) { m_pGeneral->SetQuery(pQuery); }

void KcPSQuery::SetWorkbook(KcWorkbookBase* pWorkbook) {
  m_pGeneral->SetWorkbook(pWorkbook);
  if (pWorkbook != nullptr && !pWorkbook->GetDisplayName().IsEmpty())
    SetTitle(LoadStudioString(IDS_WB_QUERY_PROPERTIES_CAPTION) + pWorkbook->GetDisplayName());
}

// ------------------------------------------------- tables and columns

namespace {

// Texts are kept to 4095 characters, never splitting a UTF-8 sequence.
constexpr int kLongestText = 4095;

// Lengths are counted in bytes. Take a two-byte character at indexes 4094 and 4095: the byte at
// 4095 is a continuation byte, so the length steps back to 4094, where the lead byte ends the
// loop. Left(4094) then drops the whole character instead of keeping its first half.
CString Limited(const CString& strText) {
  if (strText.GetLength() <= kLongestText) return strText;
  // Reading the byte at this index is within bounds, because the text is known to be longer than
  // the limit here.
  int nLength = kLongestText;
  while (nLength > 0 && (static_cast<unsigned char>(strText[nLength]) & 0xC0) == 0x80) --nLength;
  return strText.Left(nLength);
}

// A check box that only shows.
void ShowCheck(CWnd* pPage, int nId, bool bChecked) {
  SetControlCheck(pPage, nId, bChecked);
  if (CWnd* pControl = pPage->GetDlgItem(nId)) pControl->EnableWindow(FALSE);
}


// The message with the caption and the exclamation icon; the field takes
// the focus with its text selected.
void Refuse(CWnd* pPage, const CString& strMessage, const CString& strCaption, int nField) {
  KcUtils::KorMessageBox(pPage, strMessage, strCaption, MB_OK | MB_ICONEXCLAMATION);
  if (CWnd* pField = pPage->GetDlgItem(nField)) {
    pField->SetFocus();
    pField->SendMessage(EM_SETSEL, 0, -1);
  }
}

bool IsBlankText(const CString& strText) {
  CString strTrimmed = strText;
  strTrimmed.Trim();
  return strTrimmed.IsEmpty();
}

// Null when there is no application object; callers test the result, so undo and redo still change
// the workbook without a tree to redraw.
KcWorkbookTree* Tree() {
  KcKorbenchApp* pApp = GetStudioApp();
  return pApp != nullptr ? pApp->GetWorkbookTree() : nullptr;
}

}  // namespace

// Shows digits before the point and digits after it. Precision 10 with scale 2 gives 10 - 2 and 2,
// so "8.2". Precision 10 with scale 0 gives "10", but "10.0" when the data type itself has a
// scale. A precision of 0 means no known size and gives an empty text.
CString ColumnSizeText(const KcWorkbookColumn* pColumn) {
  CString strText;
  if (pColumn == nullptr || pColumn->GetPrecision() == 0) return strText;
  const KcWorkbookDatatype* pType = pColumn->GetDataType();
  const unsigned long ulPrecision = pColumn->GetPrecision();
  if (pColumn->GetScale() != 0 || (pType != nullptr && pType->GetScale() != 0))
    strText.Format("%lu.%u", ulPrecision - pColumn->GetScale(), static_cast<unsigned>(pColumn->GetScale()));
  else
    strText.Format("%lu", ulPrecision);
  return strText;
}

// ------------------------------------------------------------ table sheet

BEGIN_MESSAGE_MAP(KcPPTableGeneral, CPropertyPage)
ON_EN_CHANGE(IDC_WB_TABLE_DESCRIPTION, OnChanged)
ON_EN_CHANGE(IDC_WB_TABLE_ALIAS, OnChanged)
ON_BN_CLICKED(IDC_WB_TABLE_VIRTUAL, OnVirtualClicked)
END_MESSAGE_MAP()

KcPPTableGeneral::KcPPTableGeneral(KcPSTable* pSheet) : CPropertyPage(IDD_WB_TABLE_GENERAL), m_pSheet(pSheet) {}

BOOL KcPPTableGeneral::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  UseDefaultUIFont(this);
  if (m_pTable == nullptr) return TRUE;
  SetControlText(this, IDC_WB_TABLE_NAME, m_pTable->GetName());
  SetControlText(this, IDC_WB_TABLE_OWNER, m_pTable->GetOwnerDirect());
  SetControlText(this, IDC_WB_TABLE_DESCRIPTION, m_pTable->GetDescription());
  // Only views and synonyms have captions of their own; every other table type is shown as a
  // table.
  const UINT nType = m_pTable->GetType() == TT_VIEW      ? IDS_WB_TYPE_VIEW
                     : m_pTable->GetType() == TT_SYNONYM ? IDS_WB_TYPE_SYNONYM
                                                         : IDS_WB_TYPE_TABLE;
  SetControlText(this, IDC_WB_TABLE_TYPE, LoadStudioString(nType));
  SetControlText(this, IDC_WB_TABLE_ALIAS, m_pTable->GetAlias());
  // Filling the fields can trigger OnChanged, which marks the page as modified. This takes the
  // mark back, so that the Apply button starts out disabled.
  SetModified(FALSE);
  return TRUE;
}

void KcPPTableGeneral::OnChanged() { SetModified(); }

void KcPPTableGeneral::OnVirtualClicked() {
  if (CWnd* pBox = GetDlgItem(IDC_WB_TABLE_VIRTUAL))
    m_pSheet->SetVirtualTable(pBox->SendMessage(BM_GETCHECK) == BST_CHECKED);
}

// Checks the entered names against the other tables of the catalog and, if they pass, stores them
// in the table. Comparisons ignore case. Names and aliases must each be unique within one owner,
// while an alias must also differ from the name of any other table, whatever its owner. For
// "dbo.Orders", an existing "DBO.ORDERS" is refused and "sales.Orders" is accepted, but the alias
// "orders" would be refused because of "sales.Orders".
bool KcPPTableGeneral::CheckNames() {
  if (GetSafeHwnd() == nullptr || m_pTable == nullptr) return true;
  auto* pCatalog = dynamic_cast<KcWorkbookCatalog*>(m_pWorkbook);
  if (pCatalog == nullptr) return true;
  const CString strOwner = ControlText(this, IDC_WB_TABLE_OWNER);
  const CString strName = ControlText(this, IDC_WB_TABLE_NAME);
  const CString strAlias = ControlText(this, IDC_WB_TABLE_ALIAS);
  const CString strCaption = LoadStudioString(IDS_WB_MESSAGES_CAPTION);
  KcWorkbookTableList* pTables = pCatalog->GetTableList();
  for (POSITION position = pTables->GetHeadPosition(); position != nullptr;) {
    const KcWorkbookTable* pOther = pTables->GetNext(position);
    // The table is in the list itself and would otherwise collide with its own stored name and
    // alias.
    if (pOther == m_pTable) continue;
    const CString& strOtherOwner = pOther->GetOwnerDirect();
    // Two tables without an owner share a namespace; one without and one with an owner do not. The
    // second part therefore needs a non-empty owner before it compares.
    const bool bTogether = (strOwner.IsEmpty() && strOtherOwner.IsEmpty()) ||
                           (!strOwner.IsEmpty() && strOwner.CompareNoCase(strOtherOwner) == 0);
    if (!bTogether) continue;
    if (strName.CompareNoCase(pOther->GetName()) == 0) {
      Refuse(this, LoadStudioString(IDS_WB_TABLE_NAME_EXISTS), strCaption, IDC_WB_TABLE_NAME);
      return false;
    }
    if (!strAlias.IsEmpty() && strAlias.CompareNoCase(pOther->GetAlias()) == 0) {
      Refuse(this, LoadStudioString(IDS_WB_TABLE_ALIAS_EXISTS), strCaption, IDC_WB_TABLE_ALIAS);
      return false;
    }
  }
  // A separate pass over all tables, because the first one skips tables of other owners. The
  // table's own name is allowed as its alias.
  if (!strAlias.IsEmpty())
    for (POSITION position = pTables->GetHeadPosition(); position != nullptr;) {
      const KcWorkbookTable* pOther = pTables->GetNext(position);
      if (pOther != m_pTable && strAlias.CompareNoCase(pOther->GetName()) == 0) {
        Refuse(this, LoadStudioString(IDS_WB_TABLE_ALIAS_IS_NAME), strCaption, IDC_WB_TABLE_ALIAS);
        return false;
      }
    }
  // Owner, name and alias at once, so that Cancel can put owner and name
  // back.
  m_pTable->SetOwner(strOwner);
  m_pTable->SetName(strName);
  m_pTable->SetAlias(strAlias);
  return true;
}

// Writes the fields even when nothing was edited, which leaves equal values in place. Alias and
// description are cut to the length limit here; owner and name are stored whole. Without a window
// there are no fields to read, and reading them anyway would blank the table's texts.
void KcPPTableGeneral::Apply() {
  if (m_pWorkbook == nullptr || m_pTable == nullptr || GetSafeHwnd() == nullptr) return;
  m_pTable->SetName(ControlText(this, IDC_WB_TABLE_NAME));
  m_pTable->SetOwner(ControlText(this, IDC_WB_TABLE_OWNER));
  m_pTable->SetDescription(Limited(ControlText(this, IDC_WB_TABLE_DESCRIPTION)));
  m_pTable->SetAlias(Limited(ControlText(this, IDC_WB_TABLE_ALIAS)));
}

// The name check sits here because the framework asks the active page before it leaves it or
// accepts OK. FALSE keeps the page in front, with the offending field selected by Refuse.
BOOL KcPPTableGeneral::OnKillActive() {
  if (!CheckNames()) return FALSE;
  return CPropertyPage::OnKillActive();
}

BOOL KcPPTableGeneral::OnApply() {
  Apply();
  return CPropertyPage::OnApply();
}

void KcPPTableGeneral::OnOK() {
  Apply();
  CPropertyPage::OnOK();
}

// CheckNames may already have stored a new owner and name when the user changed pages, so these
// are put back before the sheet closes.
void KcPPTableGeneral::OnCancel() {
  m_pSheet->RestoreTable();
  CPropertyPage::OnCancel();
}

KcPSTable::KcPSTable(UINT nCaptionId, CWnd* pParent, UINT nSelectPage)
    : CPropertySheet(nCaptionId, pParent, nSelectPage),
      m_pGeneral(new KcPPTableGeneral(this)),
      m_pRelationships(new KcPPTableRelationships(this)) {
  AddPage(m_pGeneral);
  AddPage(m_pRelationships);
}

KcPSTable::~KcPSTable() {
  RemovePage(m_pRelationships);
  RemovePage(m_pGeneral);
  delete m_pRelationships;
  delete m_pGeneral;
}

void KcPSTable::SetWorkbook(KcWorkbookBase* pWorkbook) {
  m_pWorkbook = pWorkbook;
  m_pGeneral->SetWorkbook(pWorkbook);
  m_pRelationships->SetWorkbook(pWorkbook);
}

// Remembers owner and name as they are now, for RestoreTable. It has to run before the sheet can
// edit the table, since a later call would take the edited names for the original ones.
void KcPSTable::SetTable(KcWorkbookTable* pTable) {
  m_pTable = pTable;
  m_pGeneral->SetTable(pTable);
  m_pRelationships->SetTable(pTable);
  if (pTable == nullptr) return;
  m_strOwner = pTable->GetOwnerDirect();
  m_strName = pTable->GetName();
  m_bVirtual = static_cast<int>(pTable->GetType()) == 3;
  // The display name is preferred for the title and the plain name stands in for it; with both
  // empty the constructor's caption remains.
  const CString strShown = !pTable->GetDisplayName().IsEmpty() ? pTable->GetDisplayName() : pTable->GetName();
  if (!strShown.IsEmpty()) SetTitle(LoadStudioString(IDS_WB_TABLE_PROPERTIES_CAPTION) + strShown);
}

void KcPSTable::RestoreTable() {
  if (m_pTable == nullptr) return;
  m_pTable->SetOwner(m_strOwner);
  m_pTable->SetName(m_strName);
}

// ----------------------------------------------------------- column sheet

BEGIN_MESSAGE_MAP(KcPPColumnGeneral, CPropertyPage)
ON_EN_CHANGE(IDC_WB_COLUMN_DESCRIPTION, OnChanged)
ON_EN_CHANGE(IDC_WB_COLUMN_ALIAS, OnChanged)
END_MESSAGE_MAP()

KcPPColumnGeneral::KcPPColumnGeneral(KcPSColumn* pSheet, KcWorkbookBase* pWorkbook, KcWorkbookTable* pTable,
                                     KcWorkbookColumn* pColumn, bool bNew)
    : CPropertyPage(IDD_WB_COLUMN_GENERAL),
      m_pSheet(pSheet),
      m_pWorkbook(pWorkbook),
      m_pTable(pTable),
      m_pColumn(pColumn),
      m_bNew(bNew) {}

BOOL KcPPColumnGeneral::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  UseDefaultUIFont(this);
  if (m_pColumn == nullptr) return TRUE;
  SetControlText(this, IDC_WB_COLUMN_NAME, m_pColumn->GetName());
  SetControlText(this, IDC_WB_COLUMN_ALIAS, m_pColumn->GetAlias());
  SetControlText(this, IDC_WB_COLUMN_DESCRIPTION, m_pColumn->GetDescription());
  // The order matters from here: the list must be attached to its window before it can be filled,
  // and filled before ShowDataType searches it for the column's type. The base type list stays
  // empty until a type needs it.
  m_typeList.SubclassDlgItem(IDC_WB_COLUMN_TYPE_LIST, this);
  m_baseTypeList.SubclassDlgItem(IDC_WB_COLUMN_BASE_TYPE_LIST, this);
  FillTypeList(m_typeList, false);
  ShowDataType();
  // The key flags only show.
  ShowCheck(this, IDC_WB_COLUMN_PRIMARY_KEY, m_pColumn->IsPrimaryKey());
  // A primary key column is shown as required even if its own required flag is not set.
  ShowCheck(this, IDC_WB_COLUMN_REQUIRED, m_pColumn->IsPrimaryKey() || m_pColumn->IsRequired());
  ShowCheck(this, IDC_WB_COLUMN_GENERATED_KEY, m_pColumn->IsGeneratedKey());
  SetModified(FALSE);
  return TRUE;
}

namespace {
namespace column_page {

CString FirstExtendedName(const KcWorkbookDatatype* pType) {
  return pType->GetExtendedTypeNameCount() > 0 ? CString(pType->GetExtendedTypeName(0)) : CString();
}

}  // namespace column_page
}  // namespace

// Each type appears under the first non-empty of three names: extended, type, other. A type with
// none is left out, as is one whose name is already listed, so the first type with a name wins:
// after "integer", a second type named "INTEGER" adds nothing. Base lists leave out collections.
void KcPPColumnGeneral::FillTypeList(CComboBox& list, bool bBase) {
  list.ResetContent();
  auto* pCatalog = dynamic_cast<KcWorkbookCatalog*>(m_pWorkbook);
  if (KcWorkbookDatatypeList* pTypes = pCatalog != nullptr ? pCatalog->GetDatatypeList() : nullptr)
    for (POSITION position = pTypes->GetHeadPosition(); position != nullptr;) {
      KcWorkbookDatatype* pType = pTypes->GetNext(position);
      if (bBase && pType->GetTypeGroup() == DTG_COLLECTION) continue;
      CString strName = column_page::FirstExtendedName(pType);
      if (strName.IsEmpty()) strName = pType->GetTypeName();
      if (strName.IsEmpty()) strName = pType->GetOtherTypeName();
      // The list's own search ignores case.
      if (strName.IsEmpty() || list.FindStringExact(-1, strName) != CB_ERR) continue;
      const int nIndex = list.AddString(strName);
      // The item borrows the pointer from the catalog's list and does not own it. AddString
      // returns a negative value on failure, and then there is no item to attach it to.
      if (nIndex >= 0) list.SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pType));
    }
  // This entry gets no item data. ShowDataType relies on the resulting 0 to recognise an item
  // without a data type.
  if (!bBase) list.AddString(LoadStudioString(IDS_WB_UNKNOWN_DATATYPE));
  SetComboBoxDroppedWidth(list);
}

// Selects the column's type in the list and derives the name, base type and size fields from it.
// It needs a column and a filled type list.
void KcPPColumnGeneral::ShowDataType() {
  const KcWorkbookDatatype* pType = m_pColumn->GetDataType();
  CString strShown;
  if (pType != nullptr) {
    const CString strExtended = column_page::FirstExtendedName(pType);
    const bool bCollection = pType->GetTypeGroup() == DTG_COLLECTION;
    // Collections are searched by type name first, all others by extended name. Each non-empty
    // name replaces the shown text until one is found in the list: if the extended name is missing
    // there but the type name is present, the type name is shown. If none is found, the last
    // non-empty name is shown while the list stands on its first entry.
    const CString strNames[] = {bCollection ? CString(pType->GetTypeName()) : strExtended,
                                bCollection ? strExtended : CString(pType->GetTypeName()),
                                CString(pType->GetOtherTypeName())};
    int nFound = CB_ERR;
    for (const CString& strName : strNames) {
      if (strName.IsEmpty()) continue;
      strShown = strName;
      nFound = m_typeList.FindStringExact(-1, strName);
      if (nFound != CB_ERR) break;
    }
    m_typeList.SetCurSel(nFound != CB_ERR ? nFound : 0);
  }
  SetControlText(this, IDC_WB_COLUMN_DATA_TYPE, strShown.IsEmpty() ? LoadStudioString(IDS_WB_UNKNOWN_DATATYPE) : strShown);
  const int nSelected = m_typeList.GetCurSel();
  if (pType == nullptr || nSelected == CB_ERR) {
    m_baseTypeList.ResetContent();
  } else if (pType->GetTypeGroup() == DTG_COLLECTION || pType->IsDistinct()) {
    // The base list is filled on first use and kept, so another call only has to select in it.
    if (m_baseTypeList.GetCount() == 0) FillTypeList(m_baseTypeList, true);
    CString strBase = pType->GetBaseExtendedTypeName();
    // A distinct type without a recorded base name falls back to its own type name; a collection
    // does not. With no name, or one not in the list, the first entry is selected and the base
    // type field stays untouched.
    if (strBase.IsEmpty() && pType->IsDistinct()) strBase = pType->GetTypeName();
    const int nBase = strBase.IsEmpty() ? CB_ERR : m_baseTypeList.FindStringExact(-1, strBase);
    m_baseTypeList.SetCurSel(nBase != CB_ERR ? nBase : 0);
    if (nBase != CB_ERR) SetControlText(this, IDC_WB_COLUMN_BASE_TYPE, strBase);
  } else if (pType->IsOpaque() || !pType->IsRow()) {
    m_baseTypeList.ResetContent();
  } else {
    SetControlText(this, IDC_WB_COLUMN_BASE_TYPE, pType->GetTypeName());
  }
  // The size needs a data type behind the selected item.
  const bool bTyped = nSelected != CB_ERR && m_typeList.GetItemData(nSelected) != 0;
  SetControlText(this, IDC_WB_COLUMN_SIZE, bTyped ? ColumnSizeText(m_pColumn) : CString());
}

void KcPPColumnGeneral::OnChanged() { SetModified(); }

// Refuses an alias that another column of the same table already has, ignoring case. A blank alias
// passes, so any number of columns may have none. The text is compared untrimmed: " ID" and "ID"
// count as different. The message box uses the alias itself as its caption.
bool KcPPColumnGeneral::CheckAlias() {
  if (GetSafeHwnd() == nullptr || m_pTable == nullptr) return true;
  const CString strAlias = ControlText(this, IDC_WB_COLUMN_ALIAS);
  if (IsBlankText(strAlias)) return true;
  KcWorkbookColumnList* pColumns = m_pTable->GetColumnList();
  for (POSITION position = pColumns->GetHeadPosition(); position != nullptr;) {
    const KcWorkbookColumn* pOther = pColumns->GetNext(position);
    if (pOther == m_pColumn || pOther->GetName().IsEmpty() || pOther->GetAlias().IsEmpty()) continue;
    if (strAlias.CompareNoCase(pOther->GetAlias()) != 0) continue;
    CString strMessage;
    // FormatMessage fills inserts of the form %1, not the printf forms that Format takes, so the
    // resource text has to be written that way.
    strMessage.FormatMessage(LoadStudioString(IDS_WB_COLUMN_ALIAS_EXISTS), LPCTSTR(strAlias));
    Refuse(this, strMessage, strAlias, IDC_WB_COLUMN_ALIAS);
    return false;
  }
  return true;
}

void KcPPColumnGeneral::Apply() {
  if (m_pColumn == nullptr || GetSafeHwnd() == nullptr) return;
  const CString strAlias = ControlText(this, IDC_WB_COLUMN_ALIAS);
  // An alias of blanks only is stored as empty, matching CheckAlias, which lets it through as no
  // alias. Blanks around real text are kept.
  m_pColumn->SetAlias(IsBlankText(strAlias) ? CString() : Limited(strAlias));
  m_pColumn->SetDescription(Limited(ControlText(this, IDC_WB_COLUMN_DESCRIPTION)));
}

BOOL KcPPColumnGeneral::OnKillActive() { return CheckAlias() && CPropertyPage::OnKillActive(); }

BOOL KcPPColumnGeneral::OnApply() {
  Apply();
  return CPropertyPage::OnApply();
}

void KcPPColumnGeneral::OnOK() {
  Apply();
  CPropertyPage::OnOK();
}

KcPSColumn::KcPSColumn(UINT nCaptionId, KcWorkbookBase* pWorkbook, KcWorkbookTable* pTable, KcWorkbookColumn* pColumn,
                       bool bNew, CWnd* pParent)
    : CPropertySheet(nCaptionId, pParent), m_pGeneral(new KcPPColumnGeneral(this, pWorkbook, pTable, pColumn, bNew)) {
  AddPage(m_pGeneral);
  if (pColumn != nullptr && !pColumn->GetDisplayName().IsEmpty())
    SetTitle(LoadStudioString(IDS_WB_COLUMN_PROPERTIES_CAPTION) + pColumn->GetDisplayName());
}

KcPSColumn::~KcPSColumn() {
  RemovePage(m_pGeneral);
  delete m_pGeneral;
}

// ---------------------------------------------------------------- commands

KcWorkbookColumnPropertiesCmd::KcWorkbookColumnPropertiesCmd(KcWorkbookDocument* pDocument, KcWorkbookColumn* pColumn)
    : KcWorkbookCmd(pDocument, IDS_WB_UNDO_COLUMN_PROPERTIES), m_pColumn(pColumn) {}

// Records where the column is found and its values before the edit. RunItemSheet executes the
// command before showing the sheet, while the object is still unedited. Once the undoable flag is
// set, further calls return at once and cannot replace the old values with edited ones.
bool KcWorkbookColumnPropertiesCmd::EnableUndo() {
  if (IsUndoable()) return true;
  if (m_pColumn == nullptr || m_pColumn->GetTable() == nullptr) return false;
  m_strOwner = m_pColumn->GetTable()->GetOwnerDirect();
  m_strTable = m_pColumn->GetTable()->GetName();
  m_strColumn = m_pColumn->GetName();
  m_strAliasBefore = m_pColumn->GetAlias();
  m_strDescriptionBefore = m_pColumn->GetDescription();
  SetFlag(Undoable);
  return true;
}

// Outside capturing, or once recorded, this only reports whether a redo state exists. While
// capturing, it records the values after the edit.
bool KcWorkbookColumnPropertiesCmd::EnableRedo() {
  if (!m_bCapturing || (GetFlags() & Redoable) != 0) return (GetFlags() & Redoable) != 0;
  if (m_pColumn == nullptr) return false;
  m_strAliasAfter = m_pColumn->GetAlias();
  m_strDescriptionAfter = m_pColumn->GetDescription();
  // From here on the command knows the column by its names only, so undo and redo do not depend on
  // this object still existing.
  m_pColumn = nullptr;
  SetFlag(Redoable);
  return true;
}

// Looks up owner, table and column by the recorded names in the current catalog. If any step
// fails, nothing is changed and the result is false. The same method serves both directions; only
// the values passed differ.
bool KcWorkbookColumnPropertiesCmd::Restore(const CString& strAlias, const CString& strDescription) const {
  auto* pCatalog = dynamic_cast<KcWorkbookCatalog*>(GetWorkbook());
  KcWorkbookTable* pTable = pCatalog != nullptr ? pCatalog->FindTable(m_strOwner, m_strTable) : nullptr;
  KcWorkbookColumn* pColumn = pTable != nullptr ? pTable->FindColumn(m_strColumn) : nullptr;
  if (pColumn == nullptr) return false;
  pColumn->SetAlias(strAlias);
  pColumn->SetDescription(strDescription);
  if (KcWorkbookTree* pTree = Tree()) {
    pTree->RefreshColumnItem(pCatalog, pColumn);
    pTree->MarkWorkbookModified(pCatalog);
  }
  return true;
}

bool KcWorkbookColumnPropertiesCmd::Undo() {
  return KcWorkbookCmd::Undo() && Restore(m_strAliasBefore, m_strDescriptionBefore);
}

bool KcWorkbookColumnPropertiesCmd::Redo() {
  return KcWorkbookCmd::Redo() && Restore(m_strAliasAfter, m_strDescriptionAfter);
}

KcWorkbookTablePropertiesCmd::KcWorkbookTablePropertiesCmd(KcWorkbookDocument* pDocument, KcWorkbookTable* pTable)
    : KcWorkbookCmd(pDocument, IDS_WB_UNDO_TABLE_PROPERTIES), m_pTable(pTable) {}

// Records the table's own foreign keys and, from the other tables, those that point to it. A key
// from the table to itself is already among its own keys, so the table is skipped in the second
// part; otherwise that key would be recorded, and later recreated, twice. Without a catalog only
// the own keys are recorded.
void KcWorkbookTablePropertiesCmd::RecordKeys(KcWorkbookBase* pWorkbook, const KcWorkbookTable* pTable, Keys& keys) {
  const KcWorkbookForeignKeyList* pOwn = pTable->GetForeignKeyList();
  for (POSITION position = pOwn->GetHeadPosition(); position != nullptr;) keys.own.AddKey(pOwn->GetNext(position));
  auto* pCatalog = dynamic_cast<KcWorkbookCatalog*>(pWorkbook);
  if (pCatalog == nullptr) return;
  KcWorkbookTableList* pTables = pCatalog->GetTableList();
  for (POSITION position = pTables->GetHeadPosition(); position != nullptr;) {
    const KcWorkbookTable* pOther = pTables->GetNext(position);
    if (pOther == pTable) continue;
    const KcWorkbookForeignKeyList* pKeys = pOther->GetForeignKeyList();
    for (POSITION keyPosition = pKeys->GetHeadPosition(); keyPosition != nullptr;) {
      const KcWorkbookForeignKey* pKey = pKeys->GetNext(keyPosition);
      if (pKey->GetDestinationTable() == pTable) keys.incoming.AddKey(pKey);
    }
  }
}

bool KcWorkbookTablePropertiesCmd::EnableUndo() {
  if (IsUndoable()) return true;
  if (m_pTable == nullptr) return false;
  m_strOwner = m_pTable->GetOwnerDirect();
  m_strName = m_pTable->GetName();
  m_strAliasBefore = m_pTable->GetAlias();
  m_strDescriptionBefore = m_pTable->GetDescription();
  RecordKeys(GetWorkbook(), m_pTable, m_keysBefore);
  SetFlag(Undoable);
  return true;
}

// Mirrors the column command, with the keys recorded as well. They must be read before the table
// pointer is dropped.
bool KcWorkbookTablePropertiesCmd::EnableRedo() {
  if (!m_bCapturing || (GetFlags() & Redoable) != 0) return (GetFlags() & Redoable) != 0;
  if (m_pTable == nullptr) return false;
  m_strAliasAfter = m_pTable->GetAlias();
  m_strDescriptionAfter = m_pTable->GetDescription();
  RecordKeys(GetWorkbook(), m_pTable, m_keysAfter);
  m_pTable = nullptr;
  SetFlag(Redoable);
  return true;
}

// The table is found by the owner and name recorded before the edit, and an unknown table changes
// nothing. Keys are replaced as whole sets in both directions, which brings back removed keys and
// drops added ones without comparing the two states.
bool KcWorkbookTablePropertiesCmd::Restore(const CString& strAlias, const CString& strDescription,
                                           const Keys& keys) const {
  auto* pCatalog = dynamic_cast<KcWorkbookCatalog*>(GetWorkbook());
  KcWorkbookTable* pTable = pCatalog != nullptr ? pCatalog->FindTable(m_strOwner, m_strName) : nullptr;
  if (pTable == nullptr) return false;
  // Has to be evaluated before SetAlias, which would make both sides equal and leave the old text
  // in the tree.
  const bool bAliasChanged = pTable->GetAlias() != strAlias;
  pTable->SetAlias(strAlias);
  pTable->SetDescription(strDescription);
  // The keys as they were: a key naming a missing table or column is skipped.
  pCatalog->DeleteAllKeysForTable(pTable);
  keys.own.RecreateKeys(pCatalog);
  keys.incoming.RecreateKeys(pCatalog);
  if (KcWorkbookTree* pTree = Tree()) {
    // The item shows the alias: redrawn only when that changed.
    if (bAliasChanged) pTree->RefreshTableItem(pCatalog, pTable);
    pTree->MarkWorkbookModified(pCatalog);
  }
  return true;
}

bool KcWorkbookTablePropertiesCmd::Undo() {
  return KcWorkbookCmd::Undo() && Restore(m_strAliasBefore, m_strDescriptionBefore, m_keysBefore);
}

bool KcWorkbookTablePropertiesCmd::Redo() {
  return KcWorkbookCmd::Redo() && Restore(m_strAliasAfter, m_strDescriptionAfter, m_keysAfter);
}

KcWorkbookQueryPropertiesCmd::KcWorkbookQueryPropertiesCmd(KcWorkbookDocument* pDocument, KcWorkbookQuery* pQuery)
    : KcWorkbookCmd(pDocument, IDS_WB_QUERY_PROPERTIES), m_pQuery(pQuery) {}

bool KcWorkbookQueryPropertiesCmd::EnableUndo() {
  if (IsUndoable()) return true;
  if (m_pQuery == nullptr) return false;
  m_strOwner = m_pQuery->GetOwnerDirect();
  m_strName = m_pQuery->GetName();
  m_strAliasBefore = m_pQuery->GetAlias();
  m_strDescriptionBefore = m_pQuery->GetDescription();
  SetFlag(Undoable);
  return true;
}

bool KcWorkbookQueryPropertiesCmd::EnableRedo() {
  if (!m_bCapturing || (GetFlags() & Redoable) != 0) return (GetFlags() & Redoable) != 0;
  if (m_pQuery == nullptr) return false;
  m_strAliasAfter = m_pQuery->GetAlias();
  m_strDescriptionAfter = m_pQuery->GetDescription();
  m_pQuery = nullptr;
  SetFlag(Redoable);
  return true;
}

bool KcWorkbookQueryPropertiesCmd::Restore(const CString& strAlias, const CString& strDescription) const {
  KcWorkbookBase* pWorkbook = GetWorkbook();
  // The type test justifies the static_cast below; queries are only looked up in this kind of
  // workbook.
  if (pWorkbook == nullptr || pWorkbook->GetType() != WORKBOOK_JOV) return false;
  KcWorkbookQuery* pQuery = static_cast<KcWorkbookJov*>(pWorkbook)->FindQuery(m_strOwner, m_strName);
  if (pQuery == nullptr) return false;
  pQuery->SetAlias(strAlias);
  pQuery->SetDescription(strDescription);
  if (KcWorkbookTree* pTree = Tree()) pTree->MarkWorkbookModified(pWorkbook);
  return true;
}

bool KcWorkbookQueryPropertiesCmd::Undo() {
  return KcWorkbookCmd::Undo() && Restore(m_strAliasBefore, m_strDescriptionBefore);
}

bool KcWorkbookQueryPropertiesCmd::Redo() {
  return KcWorkbookCmd::Redo() && Restore(m_strAliasAfter, m_strDescriptionAfter);
}

// ------------------------------------------------------------ tree hooks

void KcWorkbookTree::RefreshTableItem(KcWorkbookBase* pWorkbook, KcWorkbookTable* pTable) {
  const KcWorkbookTreeInfo* pInfo = FindSettings(pWorkbook);
  HTREEITEM hItem = FindTableItem(pTable);
  if (pInfo == nullptr || hItem == nullptr) return;
  // Deleted and inserted again, so that a new text takes its place in the
  // order of its siblings.
  HTREEITEM hParent = GetParentItem(hItem);
  // The state and the insert position are taken while the item still exists, since DeleteItem
  // makes its handle invalid. The new item starts collapsed and is expanded again if the old one
  // was.
  const bool bExpanded = (GetItemState(hItem, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
  HTREEITEM hAfter = TableInsertAfter(*pInfo, pTable, hParent, hItem);
  DeleteItem(hItem);
  if (HTREEITEM hNew = InsertTable(*pInfo, pTable, hParent, hAfter)) {
    SelectItem(hNew);
    if (bExpanded) Expand(hNew, TVE_EXPAND);
  }
}

void KcWorkbookTree::RefreshColumnItem(KcWorkbookBase* pWorkbook, KcWorkbookColumn* pColumn) {
  const KcWorkbookTreeInfo* pInfo = FindSettings(pWorkbook);
  HTREEITEM hItem = FindColumnItem(pColumn);
  if (pInfo == nullptr || hItem == nullptr) return;
  HTREEITEM hParent = GetParentItem(hItem);
  DeleteItem(hItem);
  // The new item takes over the selection, which the deletion may have moved to a neighbour.
  if (HTREEITEM hNew = InsertColumn(*pInfo, pColumn, hParent)) SelectItem(hNew);
}

void KcWorkbookTree::RefreshSelectedItem() {
  if (!HasWindow()) return;
  HTREEITEM hItem = GetSelectedItem();
  int nKind = 0;
  // The kind reported with the record decides which cast is valid below, so the two always have to
  // be used together. Kinds other than workbook, table and column are not redrawn.
  CObject* pRecord = GetItemInfo(hItem, &nKind);
  KcWorkbookBase* pWorkbook = GetItemWorkbook(hItem);
  if (pRecord == nullptr || pWorkbook == nullptr) return;
  if (nKind == WTK_WORKBOOK)
    RefreshWorkbookItem(pWorkbook);
  else if (nKind == WTK_TABLE)
    RefreshTableItem(pWorkbook, static_cast<KcTableInfo*>(pRecord)->GetTable());
  else if (nKind == WTK_COLUMN)
    RefreshColumnItem(pWorkbook, static_cast<KcWBColumnInfo*>(pRecord)->GetColumn());
}

namespace {

// What a sheet can change of an object: its alias and description, and a
// table's keys (its own and the other tables' keys to it).
CString SheetStateText(KcWorkbookBase*, const KcWorkbookColumn* pColumn) {
  return pColumn->GetAlias() + "\n" + pColumn->GetDescription();
}

// Writes one key as a line of text, made only for comparison. A key from dbo.A with column text X
// to dbo.B with column text Y, not one-to-one, with type value 2 and description "d" gives
// "dbo.A(X)>dbo.B(Y)02d". A missing table leaves its owner and name empty.
CString KeyStateText(const KcWorkbookForeignKey* pKey) {
  const KcWorkbookTable* pOrigin = pKey->GetOriginTable();
  const KcWorkbookTable* pDestination = pKey->GetDestinationTable();
  CString strText;
  strText.Format("%s.%s(%s)>%s.%s(%s)%d%d%s\n", pOrigin != nullptr ? LPCTSTR(pOrigin->GetOwnerDirect()) : "",
                 pOrigin != nullptr ? LPCTSTR(pOrigin->GetName()) : "", LPCTSTR(KeyColumnsText(pKey->GetKeyList())),
                 pDestination != nullptr ? LPCTSTR(pDestination->GetOwnerDirect()) : "",
                 pDestination != nullptr ? LPCTSTR(pDestination->GetName()) : "",
                 LPCTSTR(KeyColumnsText(pKey->GetForeignKeyList())), pKey->IsOneToOne() ? 1 : 0,
                 static_cast<int>(pKey->GetType()), LPCTSTR(pKey->GetDescription()));
  return strText;
}

CString SheetStateText(KcWorkbookBase*, const KcWorkbookQuery* pQuery) {
  return pQuery->GetAlias() + "\n" + pQuery->GetDescription();
}

// Covers the same keys as the undo record of a table. A key added, removed, edited or moved in the
// list therefore counts as a change. A field a sheet learns to edit must be added here too, or its
// edits would be treated as no change.
CString SheetStateText(KcWorkbookBase* pWorkbook, const KcWorkbookTable* pTable) {
  CString strText = pTable->GetAlias() + "\n" + pTable->GetDescription() + "\n";
  const KcWorkbookForeignKeyList* pOwn = pTable->GetForeignKeyList();
  for (POSITION position = pOwn->GetHeadPosition(); position != nullptr;) strText += KeyStateText(pOwn->GetNext(position));
  auto* pCatalog = dynamic_cast<KcWorkbookCatalog*>(pWorkbook);
  if (pCatalog == nullptr) return strText;
  KcWorkbookTableList* pTables = pCatalog->GetTableList();
  for (POSITION position = pTables->GetHeadPosition(); position != nullptr;) {
    const KcWorkbookTable* pOther = pTables->GetNext(position);
    const KcWorkbookForeignKeyList* pKeys = pOther->GetForeignKeyList();
    for (POSITION keyPosition = pKeys->GetHeadPosition(); keyPosition != nullptr;) {
      const KcWorkbookForeignKey* pKey = pKeys->GetNext(keyPosition);
      if (pOther != pTable && pKey->GetDestinationTable() == pTable) strText += KeyStateText(pKey);
    }
  }
  return strText;
}

}  // namespace

// Runs a sheet on one object and tells whether the object changed. Without a document the sheet
// still opens, but the edit cannot be undone. If the document does not execute the command, the
// sheet is not shown and the result is false.
template <class Sheet, class Command, class Object>
bool KcWorkbookTree::RunItemSheet(Sheet& sheet, KcWorkbookBase* pWorkbook, Object* pObject) {
  KcKorbenchApp* pApp = GetStudioApp();
  auto* pDocument = pApp != nullptr ? dynamic_cast<KcWorkbookDocument*>(pApp->FindWorkbookDocument(pWorkbook)) : nullptr;
  Command* pCommand = pDocument != nullptr ? new Command(pDocument, pObject) : nullptr;
  if (pCommand != nullptr) {
    // This reference keeps the command usable until the end of the function, even after the
    // document removes it. Each path from here on releases it exactly once.
    pCommand->AddRef();
    if (!pDocument->ExecuteCommand(pCommand)) {
      pCommand->Release();
      return false;
    }
  }
  const CString strBefore = SheetStateText(pWorkbook, pObject);
  // The result of DoModal is not used, because the button pressed does not tell whether something
  // changed: an alias stored with Apply stays changed when the sheet is then cancelled. The text
  // comparison catches this and also ignores an OK without edits.
  sheet.DoModal();
  const bool bChanged = SheetStateText(pWorkbook, pObject) != strBefore;
  if (pCommand != nullptr) {
    // A cancelled or empty sheet leaves nothing to undo.
    if (bChanged)
      pCommand->CaptureFinalState();
    else
      pDocument->RemoveCommand(pCommand);
    pCommand->Release();
  }
  if (bChanged) MarkWorkbookModified(pWorkbook);
  return bChanged;
}

bool KcWorkbookTree::ShowTableProperties(KcWorkbookBase* pWorkbook, KcWorkbookTable* pTable) {
  KcPSTable sheet(IDS_WB_TABLE_PROPERTIES, this);
  sheet.SetWorkbook(pWorkbook);
  sheet.SetTable(pTable);
  // The old alias is copied before the sheet runs, since the table is edited in place. The tree
  // item is rebuilt only if the alias differs afterwards; a change of description or keys just
  // marks the workbook as modified.
  const CString strAlias = pTable->GetAlias();
  const bool bChanged = RunItemSheet<KcPSTable, KcWorkbookTablePropertiesCmd>(sheet, pWorkbook, pTable);
  if (bChanged && strAlias != pTable->GetAlias()) RefreshTableItem(pWorkbook, pTable);
  return bChanged;
}

// Unlike the table version, this rebuilds the tree item after any change, including one of the
// description alone.
bool KcWorkbookTree::ShowColumnProperties(KcWorkbookBase* pWorkbook, KcWorkbookColumn* pColumn, bool bNew) {
  KcPSColumn sheet(IDS_WB_COLUMN_PROPERTIES, pWorkbook, pColumn->GetTable(), pColumn, bNew, this);
  const bool bChanged = RunItemSheet<KcPSColumn, KcWorkbookColumnPropertiesCmd>(sheet, pWorkbook, pColumn);
  if (bChanged) RefreshColumnItem(pWorkbook, pColumn);
  return bChanged;
}

// The tree item of a query is not rebuilt here; a change only marks the workbook as modified,
// inside RunItemSheet.
bool KcWorkbookTree::ShowQueryProperties(KcWorkbookBase* pWorkbook, KcWorkbookQuery* pQuery) {
  KcPSQuery sheet(IDS_WB_QUERY_PROPERTIES, this);
  sheet.SetWorkbook(pWorkbook);
  sheet.SetQuery(pQuery);
  return RunItemSheet<KcPSQuery, KcWorkbookQueryPropertiesCmd>(sheet, pWorkbook, pQuery);
}

