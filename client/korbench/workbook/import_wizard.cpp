/*
 * Runs a wizard that fills a workbook catalog with tables, views, synonyms, procedures and
 * function types read from a database. KcImportWizard owns the pages, the workbook and the lists
 * of available items, and its GoNext, GoBack and Finish decide which page follows; the pages pass
 * their buttons on to these methods. Choices travel through the import types kept in the workbook:
 * a page loads them in OnSetActive and writes them back in Store. Connecting comes first, then the
 * types pages, then the selection pages, which move item records between a source and a target
 * list. Table entries belong to the available lists until chosen and to the item records
 * afterwards, so cleanup order matters.
 */
#include "client/korbench/workbook/import_wizard.h"

#include "client/korbench/query/dbms.h"
#include "client/korbench/shell/host_data_sources.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/workbook/jov_workbook_import.h"
#include "client/korbench/workbook/workbook_tree.h"
#include "common/dblink/data_source_admin.h"
#include "common/dblink/conn_info.h"
#include "common/dblink/ds_info.h"
#include "common/dblink/log_writer.h"
#include "datapak/ui_utilities.h"
#include "odbcscan/odbc_workbook_import.h"
#include "platform/afx/controls/standard_controls.h"
#include "platform/kernel/busy_register.h"
#include "platform/user/common_controls.h"
#include "winext/app/wait_cursor.h"
#include "resources/korbenchres/resource.h"
#include "workbook/workbook.h"
#include "workbook/workbook_jov.h"
#include <vector>
#include "workbook/workbook_routines.h"
#include "workbook/workbook_table.h"

// Splits at the first quote-dot-quote if there is one, so that dots inside quoted names do not
// count; otherwise at the first dot. The quotes stay in both parts: "A.B"."C" gives "A.B" and "C".
// Unquoted a.b.c gives a and b.c, and text without a dot gives an empty owner.
void SplitOwnerAndTable(const CString& strText, CString& strOwner, CString& strTable) {
  const int nQuoted = strText.Find("\".\"");
  if (nQuoted >= 0) {
    strOwner = strText.Left(nQuoted + 1);
    // The match starts at the closing quote of the owner, so +1 keeps that quote on the left and
    // +2 skips the dot but keeps the opening quote of the table name.
    strTable = strText.Mid(nQuoted + 2);
    return;
  }
  const int nDot = strText.Find('.');
  if (nDot < 0) {
    strOwner.Empty();
    strTable = strText;
    return;
  }
  strOwner = strText.Left(nDot);
  strTable = strText.Mid(nDot + 1);
}

// ------------------------------------------------------------------ pages

LRESULT KcImportWizardPage::OnWizardNext() {
  // The page is stored first because GoNext reads the import types to choose the next page.
  Store();
  m_pWizard->GoNext();
  // -1 tells the property sheet not to turn the page itself; GoNext has already activated the
  // right one, or has stayed here because a step failed.
  return -1;
}

LRESULT KcImportWizardPage::OnWizardBack() {
  Store();
  m_pWizard->GoBack();
  return -1;
}

// TRUE lets the sheet close, so the work in Finish has to be over by the time it returns.
BOOL KcImportWizardPage::OnWizardFinish() {
  m_pWizard->Finish();
  return TRUE;
}

BOOL KcImportWizardPage::OnQueryCancel() {
  m_pWizard->Cancel();
  return TRUE;
}

bool KcImportWizardPage::IsChecked(int nId) const { return ::IsDlgButtonChecked(m_hWnd, nId) == BST_CHECKED; }

void KcImportWizardPage::Check(int nId, bool bChecked) {
  ::CheckDlgButton(m_hWnd, nId, bChecked ? BST_CHECKED : BST_UNCHECKED);
}

KcImportWizardStart::KcImportWizardStart(KcImportWizard* pWizard) : KcImportWizardPage(pWizard, IDD_IW_START) {}

// Chooses between three openings. An existing host workbook or an existing ODBC workbook has its
// kind fixed, so the radio buttons are set and hidden; a new workbook shows them. In each case
// m_bOdbcKind is set along with the buttons, since GoNext goes by that flag and not by the
// controls.
BOOL KcImportWizardStart::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  const bool bJovWorkbook = m_pWizard->IsJov();
  CString strHost;
  GetApiInterfaceName(strHost);
  const int kKindControls[] = {IDC_IW_PROMPT, IDC_IW_KIND_GROUP, IDC_IW_ODBC, IDC_IW_JOV};
  auto showKinds = [&](bool bShow) {
    for (int nId : kKindControls)
      if (CWnd* pControl = GetDlgItem(nId)) pControl->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
  };
  if (!m_pWizard->IsNewWorkbook() && bJovWorkbook) {
    ::SetDlgItemText(m_hWnd, IDC_IW_JOV, strHost);
    Check(IDC_IW_JOV, true);
    Check(IDC_IW_ODBC, false);
    m_pWizard->m_bOdbcKind = false;
    showKinds(false);
  } else if (m_pWizard->IsNewWorkbook()) {
    // The host kind is offered only where a host interface is configured.
    const bool bHost = !strHost.IsEmpty() && strHost.CompareNoCase("none") != 0;
    ::SetDlgItemText(m_hWnd, IDC_IW_JOV, bHost ? strHost : CString("Jov"));
    Check(IDC_IW_JOV, bHost);
    Check(IDC_IW_ODBC, !bHost);
    m_pWizard->m_bOdbcKind = !bHost;
    showKinds(true);
  } else {
    Check(IDC_IW_ODBC, true);
    Check(IDC_IW_JOV, false);
    m_pWizard->m_bOdbcKind = true;
    showKinds(false);
  }
  return TRUE;
}

BOOL KcImportWizardStart::OnSetActive() {
  m_pWizard->SetWizardButtons(PSWIZB_NEXT);
  return CPropertyPage::OnSetActive();
}

// Sets both buttons by hand, so that exactly one is checked and m_bOdbcKind agrees with them. The
// two must match: OnWizardNext reads the button for the workbook type while GoNext reads the flag
// for the route.
BOOL KcImportWizardStart::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED && (LOWORD(wParam) == IDC_IW_ODBC || LOWORD(wParam) == IDC_IW_JOV)) {
    const bool bOdbc = LOWORD(wParam) == IDC_IW_ODBC;
    m_pWizard->m_bOdbcKind = bOdbc;
    Check(IDC_IW_ODBC, bOdbc);
    Check(IDC_IW_JOV, !bOdbc);
    return TRUE;
  }
  return CPropertyPage::OnCommand(wParam, lParam);
}

// Sets the type on the workbook held at this moment; GoNext may then replace that workbook with a
// new one of the chosen kind.
LRESULT KcImportWizardStart::OnWizardNext() {
  m_pWizard->GetWorkbook()->SetType(IsChecked(IDC_IW_JOV) ? WORKBOOK_JOV : WORKBOOK_ODBC);
  m_pWizard->GoNext();
  return -1;
}

// Fills two lists: the configured data sources, and the open databases of the kind this page
// handles. FillDataSources and IsPageKind are the parts that differ between the ODBC page and the
// host page.
BOOL KcImportWizardSelectDataSource::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  m_sources.SubclassDlgItem(IDC_IW_DATA_SOURCES, this);
  m_open.SubclassDlgItem(IDC_IW_OPEN_CONNECTIONS, this);
  FillDataSources();
  CListBox* pOpen = &m_open;
  if (KcKorbenchApp* pApp = GetStudioApp(); pApp != nullptr && pOpen != nullptr)
    if (KcDbmsManager* pManager = pApp->GetDbmsManager())
      for (POSITION position = pManager->GetDatabases().GetHeadPosition(); position != nullptr;) {
        KcDbms* pDbms = pManager->GetDatabases().GetNext(position);
        // Closed databases are left out, and so are those of the other connection kind, because
        // UseOpenDbms would be handed the chosen one as it stands.
        if (pDbms == nullptr || !pDbms->IsOpen() || !IsPageKind(pDbms)) continue;
        CString strText = pDbms->GetDataSourceName();
        if (const auto* pInfo = dynamic_cast<const KcDbConnInfoDataSource*>(pDbms->GetConnInfo()))
          if (!pInfo->GetUserNameW().IsEmpty()) strText += "(" + pInfo->GetUserNameW() + ")";
        const int nIndex = pOpen->AddString(strText);
        // The row holds a borrowed pointer to a database in the manager's list. It is set at the
        // index AddString returned, since a sorted list box may not add at the end.
        pOpen->SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pDbms));
      }
  return TRUE;
}

// RemoveHead hands over each entry, so it is deleted here once its name is in the list box.
void KcImportWizardSelectDataSource::FillDataSources() {
  CListBox* pList = &m_sources;
  KcDsInfoList sources;
  GetDataSourceNames(&sources, true, false, true, true, false, false);
  while (!sources.IsEmpty()) {
    KcDsInfo* pInfo = sources.RemoveHead();
    pList->AddString(pInfo->GetName());
    delete pInfo;
  }
}

bool KcImportWizardSelectDataSource::IsPageKind(const KcDbms* pDbms) const {
  return pDbms->GetConnInfo() != nullptr && pDbms->GetConnInfo()->GetType() == DBCONNINFO_ODBC;
}

// Picks a starting selection in this order: the remembered data source, the first open connection,
// the first data source. With both lists empty nothing is selected and Next stays off.
BOOL KcImportWizardSelectDataSource::OnSetActive() {
  CListBox* pSources = &m_sources;
  CListBox* pOpen = &m_open;
  if (!m_strRemembered.IsEmpty() && pSources->GetCount() > 0) {
    // Starting at 0 means that a remembered name no longer in the list falls back to the first
    // row. The comparison ignores case.
    int nFound = 0;
    for (int n = 0; n < pSources->GetCount(); ++n) {
      CString strText;
      pSources->GetText(n, strText);
      if (strText.CompareNoCase(m_strRemembered) == 0) {
        nFound = n;
        break;
      }
    }
    pSources->SetCurSel(nFound);
  } else if (pOpen->GetCount() > 0) {
    pOpen->SetCurSel(0);
    pSources->SetCurSel(-1);
    pOpen->SetFocus();
  } else if (pSources->GetCount() > 0) {
    pSources->SetCurSel(0);
    pSources->SetFocus();
  }
  // Needed after the selections above, because SetCurSel from code sends no LBN_SELCHANGE and
  // OnCommand would not see them.
  UpdateButtons();
  return CPropertyPage::OnSetActive();
}

void KcImportWizardSelectDataSource::UpdateButtons() {
  const CListBox* pSources = &m_sources;
  const CListBox* pOpen = &m_open;
  const bool bChosen = pSources->GetCurSel() >= 0 || pOpen->GetCurSel() >= 0;
  m_pWizard->SetWizardButtons(bChosen ? PSWIZB_BACK | PSWIZB_NEXT : PSWIZB_BACK);
}

BOOL KcImportWizardSelectDataSource::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int nId = LOWORD(wParam);
  if (nId == IDC_IW_DATA_SOURCES || nId == IDC_IW_OPEN_CONNECTIONS) {
    if (HIWORD(wParam) == LBN_SELCHANGE) {
      CListBox* pOther = nId == IDC_IW_DATA_SOURCES ? &m_open : &m_sources;
      // A choice in one list clears the other, so the page ends up with a single source. SetCurSel
      // sends no notification, so this does not come back here.
      pOther->SetCurSel(-1);
      if (nId == IDC_IW_DATA_SOURCES) m_strRemembered = GetSelectedDataSource();
      UpdateButtons();
      return TRUE;
    }
    if (HIWORD(wParam) == LBN_DBLCLK) {
      // A double-click goes the same way as the Next button, through OnWizardNext and GoNext.
      m_pWizard->PressButton(PSBTN_NEXT);
      return TRUE;
    }
  }
  return CPropertyPage::OnCommand(wParam, lParam);
}

// Before the window exists the remembered name is the answer. With a window the list decides, and
// the result is empty when nothing is selected there, as after choosing an open connection.
CString KcImportWizardSelectDataSource::GetSelectedDataSource() const {
  CString strText;
  if (m_hWnd == nullptr) return m_strRemembered;
  const CListBox* pSources = &m_sources;
  if (pSources->GetCurSel() >= 0) pSources->GetText(pSources->GetCurSel(), strText);
  return strText;
}

// Null means that no open connection is selected, and GoNext then connects by itself. The pointer
// returned is borrowed; the caller must not delete it.
KcDbms* KcImportWizardSelectDataSource::GetSelectedDbms() const {
  if (m_hWnd == nullptr) return nullptr;
  const CListBox* pOpen = &m_open;
  const int nIndex = pOpen->GetCurSel();
  return nIndex >= 0 ? reinterpret_cast<KcDbms*>(pOpen->GetItemData(nIndex)) : nullptr;
}

// Has to be called before the page is first shown, because the list is filled from these names
// while the dialog is initialised. A second call replaces the earlier names.
void KcImportWizardSelectJovDataSource::SetHostDataSourceNames(const CStringArray& names) {
  m_hostNames.RemoveAll();
  m_hostNames.Append(names);
}

// With no names the list stays empty and Next stays off unless an open connection is there to
// choose. Otherwise the first row is selected and scrolled into view.
void KcImportWizardSelectJovDataSource::FillDataSources() {
  CListBox* pList = &m_sources;
  if (m_hostNames.GetSize() == 0) {
    TRACE("No Jov dataSources configured.\n");
    return;
  }
  for (INT_PTR n = 0; n < m_hostNames.GetSize(); ++n) pList->AddString(m_hostNames[n]);
  pList->SetCurSel(0);
  pList->SetTopIndex(0);
}

bool KcImportWizardSelectJovDataSource::IsPageKind(const KcDbms* pDbms) const {
  return pDbms->GetConnInfo() != nullptr && pDbms->GetConnInfo()->GetType() == DBCONNINFO_JOV;
}

KcImportWizardTypes::KcImportWizardTypes(KcImportWizard* pWizard, bool bJov)
    : KcImportWizardPage(pWizard, IDD_IW_TYPES), m_bJov(bJov) {}

// The queries box is switched on only for a host workbook; for others it keeps the state given by
// the dialog template.
BOOL KcImportWizardTypes::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  if (CWnd* pOwner = GetDlgItem(IDC_IW_OWNER)) pOwner->SetFont(KcUtils::GetDefaultUIFont());
  if (m_bJov)
    if (CWnd* pQueries = GetDlgItem(IDC_IW_JOV_QUERIES)) {
      pQueries->EnableWindow(TRUE);
      pQueries->ShowWindow(SW_SHOW);
    }
  return TRUE;
}

// Loads the boxes from the workbook's import types on each visit, since the workbook and its
// settings may have been replaced since the last one.
BOOL KcImportWizardTypes::OnSetActive() {
  const KcWorkbookImportTypes* pTypes = m_pWizard->ImportTypes();
  Check(IDC_IW_TABLES, pTypes->GetTables());
  Check(IDC_IW_VIEWS, pTypes->GetViews());
  Check(IDC_IW_SYNONYMS, pTypes->GetSynonyms());
  Check(IDC_IW_PROCEDURES, pTypes->GetProcedures());
  Check(IDC_IW_INCLUDE_SYSTEM, pTypes->GetIncludeSystem());
  Check(IDC_IW_KEYS, pTypes->GetKeys());
  Check(IDC_IW_INFER, pTypes->GetInfer());
  // Infer includes keys: the keys box is checked and locked while infer is on, so the pair infer
  // on, keys off cannot be picked.
  if (pTypes->GetInfer()) {
    Check(IDC_IW_KEYS, true);
    GetDlgItem(IDC_IW_KEYS)->EnableWindow(FALSE);
  }
  if (m_bJov) Check(IDC_IW_JOV_QUERIES, pTypes->GetQueries());
  CString strOwner = pTypes->GetOwner();
  strOwner.Trim();
  ::SetDlgItemText(m_hWnd, IDC_IW_OWNER, strOwner);
  m_pWizard->SetWizardButtons(PSWIZB_NEXT);
  return CPropertyPage::OnSetActive();
}

// Keeps the boxes consistent as they are clicked. At least one of tables, views, synonyms and
// procedures must remain checked: clearing the last one brings a message and checks tables again,
// so GoNext has something to import.
BOOL KcImportWizardTypes::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) != BN_CLICKED) return CPropertyPage::OnCommand(wParam, lParam);
  switch (LOWORD(wParam)) {
    case IDC_IW_TABLES:
    case IDC_IW_VIEWS:
    case IDC_IW_SYNONYMS:
    case IDC_IW_PROCEDURES:
    case IDC_IW_JOV_QUERIES:
      // The host-queries box does not count.
      if (!IsChecked(IDC_IW_TABLES) && !IsChecked(IDC_IW_VIEWS) && !IsChecked(IDC_IW_SYNONYMS) &&
          !IsChecked(IDC_IW_PROCEDURES)) {
        KcUtils::KorMessageBox(LoadStudioString(IDS_WBO_CHOOSE_ONE_TYPE), AfxGetAppName(), MB_OK);
        Check(IDC_IW_TABLES, true);
      }
      return TRUE;
    case IDC_IW_INFER:
      // Turning infer on also checks keys; turning it off unlocks the keys box but leaves its
      // check as it is.
      if (IsChecked(IDC_IW_INFER)) Check(IDC_IW_KEYS, true);
      GetDlgItem(IDC_IW_KEYS)->EnableWindow(!IsChecked(IDC_IW_INFER));
      return TRUE;
    case IDC_IW_KEYS:
      if (!IsChecked(IDC_IW_KEYS)) Check(IDC_IW_INFER, false);
      return TRUE;
    default:
      return CPropertyPage::OnCommand(wParam, lParam);
  }
}

// Writes the boxes back into the import types, which GoNext and the selection pages read. The
// owner is trimmed here and when loaded, so an entry of blanks counts as no owner. The buffer
// holds at most 255 characters plus the terminating zero.
void KcImportWizardTypes::Store() {
  KcWorkbookImportTypes* pTypes = m_pWizard->ImportTypes();
  pTypes->SetTables(IsChecked(IDC_IW_TABLES));
  pTypes->SetViews(IsChecked(IDC_IW_VIEWS));
  pTypes->SetSynonyms(IsChecked(IDC_IW_SYNONYMS));
  pTypes->SetProcedures(IsChecked(IDC_IW_PROCEDURES));
  pTypes->SetQueries(IsChecked(IDC_IW_JOV_QUERIES));
  pTypes->SetIncludeSystem(IsChecked(IDC_IW_INCLUDE_SYSTEM));
  pTypes->SetKeys(IsChecked(IDC_IW_KEYS));
  pTypes->SetInfer(IsChecked(IDC_IW_INFER));
  char szOwner[256] = {};
  ::GetDlgItemText(m_hWnd, IDC_IW_OWNER, szOwner, sizeof szOwner);
  CString strOwner(szOwner);
  strOwner.Trim();
  pTypes->SetOwner(strOwner);
}

BOOL KcImportWizardFunctionTypes::OnSetActive() {
  const KcWorkbookImportTypes* pTypes = m_pWizard->ImportTypes();
  Check(IDC_IW_OPERATORS, pTypes->GetOperators());
  Check(IDC_IW_BOOLEAN_FUNCTIONS, pTypes->GetBooleanFunctions());
  Check(IDC_IW_GENERAL_FUNCTIONS, pTypes->GetGeneralFunctions());
  Check(IDC_IW_AGGREGATES, pTypes->GetAggregates());
  m_pWizard->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
  return CPropertyPage::OnSetActive();
}

void KcImportWizardFunctionTypes::Store() {
  // GoNext also calls this from the table page, when this page may never have been shown. Without
  // a window the boxes would read as unchecked and wipe the stored settings.
  if (m_hWnd == nullptr) return;
  KcWorkbookImportTypes* pTypes = m_pWizard->ImportTypes();
  pTypes->SetOperators(IsChecked(IDC_IW_OPERATORS));
  pTypes->SetBooleanFunctions(IsChecked(IDC_IW_BOOLEAN_FUNCTIONS));
  pTypes->SetGeneralFunctions(IsChecked(IDC_IW_GENERAL_FUNCTIONS));
  pTypes->SetAggregates(IsChecked(IDC_IW_AGGREGATES));
}

// ------------------------------------------------------- selection pages

KcImportWizardSelectItems::KcImportWizardSelectItems(KcImportWizard* pWizard, bool bProcedures)
    : KcImportWizardPage(pWizard, bProcedures ? IDD_IW_SELECT_PROCEDURES : IDD_IW_SELECT_TABLES),
      m_bProcedures(bProcedures) {}

// The flag makes GetSelectedNames and GetSelectedSynonyms return at once, so nothing is collected
// from records that are being freed.
KcImportWizardSelectItems::~KcImportWizardSelectItems() {
  m_bTearingDown = true;
  FreeItemRecords();
}

BOOL KcImportWizardSelectItems::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  m_source.SubclassDlgItem(IDC_IW_SOURCE_LIST, this);
  m_target.SubclassDlgItem(IDC_IW_TARGET_LIST, this);
  // The image list is created only once, even if the dialog is initialised again. Both list
  // controls share it.
  if (m_images.GetSafeHandle() == nullptr) m_images.Create(IDB_WORKBOOK_IMAGES, 16, 2, RGB(255, 0, 255));
  for (KcWorkbookListCtrl* pList : {&m_source, &m_target}) {
    pList->SetFont(KcUtils::GetDefaultUIFont());
    pList->SetImageList(&m_images, LVSIL_SMALL);
    pList->InsertColumn(0, "", LVCFMT_LEFT, 150);
    // Removing LVS_SINGLESEL allows several rows to be selected, which the move methods count on.
    pList->ModifyStyle(LVS_SINGLESEL, 0);
  }
  ::SetDlgItemText(m_hWnd, IDC_IW_SELECT_TITLE, LoadStudioString(m_bProcedures ? IDS_IW_CHOOSE_PROCEDURES : IDS_IW_CHOOSE_TABLES));
  return TRUE;
}

// The owner is shown only if the application setting asks for it and there is one: dbo and Orders
// give dbo.Orders or just Orders. MoveToTarget finds an item already chosen by this text, so both
// lists must build it here.
CString KcImportWizardSelectItems::ItemText(const CString& strOwner, const CString& strName) const {
  KcKorbenchApp* pApp = GetStudioApp();
  const bool bOwners = pApp != nullptr && pApp->GetShowOwners();
  return bOwners && !strOwner.IsEmpty() ? strOwner + "." + strName : strName;
}

// Frees the records behind the rows, and for a candidate also its table info if the record has
// become its owner. An info still in the available tables belongs to that list and is left alone,
// so this must run while the list is intact. Workbook tables and procedures are only pointed to
// and are not deleted.
void KcImportWizardSelectItems::FreeRecords(KcWorkbookListCtrl& list) {
  if (list.GetSafeHwnd() == nullptr) return;
  for (int n = 0; n < list.GetItemCount(); ++n) {
    auto* pInfo = reinterpret_cast<KcSelectItemsInfo*>(list.GetItemData(n));
    // A chosen candidate's table info left the available tables with it.
    if (pInfo != nullptr && pInfo->m_bCandidate && pInfo->m_pTableInfo != nullptr &&
        m_pWizard->AvailableTables().Find(pInfo->m_pTableInfo) == nullptr)
      delete pInfo->m_pTableInfo;
    delete pInfo;
    // Clearing the item data makes a second call harmless; Finish, the wizard's destructor and the
    // page's destructor each ask for this cleanup.
    list.SetItemData(n, 0);
  }
}

void KcImportWizardSelectItems::FreeItemRecords() {
  FreeRecords(m_source);
  FreeRecords(m_target);
}

// Rebuilds the source list from what is still available. Chosen items have left the available
// lists, so they do not show up again. The new records only point at the entries; the wizard's
// lists keep owning them.
void KcImportWizardSelectItems::FillSource() {
  FreeRecords(m_source);
  m_source.DeleteAllItems();
  if (m_bProcedures) {
    KcWorkbookProcedureList& procedures = m_pWizard->AvailableProcedures();
    for (POSITION position = procedures.GetHeadPosition(); position != nullptr;) {
      KcWorkbookProcedure* pProcedure = procedures.GetNext(position);
      auto* pInfo = new KcSelectItemsInfo;
      pInfo->m_pProcedure = pProcedure;
      const int nIndex = m_source.AppendString(ItemText(pProcedure->GetOwner(0), pProcedure->GetName()), 16);
      m_source.SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pInfo));
    }
    return;
  }
  KcTableInfoList& tables = m_pWizard->AvailableTables();
  for (POSITION position = tables.GetHeadPosition(); position != nullptr;) {
    KcTableInfo* pTableInfo = tables.GetNext(position);
    auto* pInfo = new KcSelectItemsInfo;
    pInfo->m_pTableInfo = pTableInfo;
    const int nIndex = m_source.AppendString(ItemText(pTableInfo->GetOwner(), pTableInfo->GetName()),
                                             GetTableImage(0, nullptr, pTableInfo->GetType(), 0, 0));
    m_source.SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pInfo));
  }
}

// Rebuilds the target list from what the workbook already holds. These records are marked as not
// candidates and carry the workbook's own table, which keeps FreeRecords from deleting it and
// GetSelectedNames from reporting it unless it is to be refreshed.
void KcImportWizardSelectItems::FillTarget() {
  FreeRecords(m_target);
  m_target.DeleteAllItems();
  KcWorkbookCatalog* pWorkbook = m_pWizard->GetWorkbook();
  if (m_bProcedures) {
    KcWorkbookProcedureList* pProcedures = pWorkbook->GetProcedureList();
    for (POSITION position = pProcedures->GetHeadPosition(); position != nullptr;) {
      KcWorkbookProcedure* pProcedure = pProcedures->GetNext(position);
      auto* pInfo = new KcSelectItemsInfo;
      pInfo->m_bCandidate = false;
      pInfo->m_pProcedure = pProcedure;
      const int nIndex = m_target.AppendString(ItemText(pProcedure->GetOwner(0), pProcedure->GetName()), 16);
      m_target.SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pInfo));
    }
    return;
  }
  KcWorkbookTableList* pTables = pWorkbook->GetTableList();
  for (POSITION position = pTables->GetHeadPosition(); position != nullptr;) {
    KcWorkbookTable* pTable = pTables->GetNext(position);
    auto* pInfo = new KcSelectItemsInfo;
    pInfo->m_bCandidate = false;
    pInfo->m_pTable = pTable;
    const int nIndex = m_target.AppendString(ItemText(pTable->GetOwnerDirect(), pTable->GetName()),
                                             GetTableImage(0, pTable, pTable->GetType(), 0, 0));
    m_target.SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pInfo));
  }
}

// The source list is filled anew on each visit, the target list only when a rebuild was asked for,
// so choices not yet imported survive going back and forth.
BOOL KcImportWizardSelectItems::OnSetActive() {
  const KcWorkbookImportTypes* pTypes = m_pWizard->ImportTypes();
  // This page is the last if it lists procedures or if no procedures are wanted; it then offers
  // Finish in place of Next.
  const bool bLast = m_bProcedures || !pTypes->GetProcedures();
  m_pWizard->SetWizardButtons(bLast ? PSWIZB_BACK | PSWIZB_FINISH : PSWIZB_BACK | PSWIZB_NEXT);
  m_source.SetRedraw(FALSE);
  m_target.SetRedraw(FALSE);
  FillSource();
  if (m_bRebuildTarget && !m_pWizard->IsImportCancelled()) FillTarget();
  m_bRebuildTarget = false;
  if (m_source.GetItemCount() > 0) m_source.SelectItem(0);
  if (m_target.GetItemCount() > 0) m_target.SelectItem(0);
  m_source.SetColumnWidth(0, LVSCW_AUTOSIZE);
  m_target.SetColumnWidth(0, LVSCW_AUTOSIZE);
  m_source.SetRedraw(TRUE);
  m_target.SetRedraw(TRUE);
  m_source.Invalidate();
  m_target.Invalidate();
  UpdateButtons();
  return CPropertyPage::OnSetActive();
}

// Depends on selection and row counts, so it is called after each move and on each LVN_ITEMCHANGED
// from either list.
void KcImportWizardSelectItems::UpdateButtons() {
  GetDlgItem(IDC_IW_MOVE_SELECTED)->EnableWindow(m_source.GetSelectedCount() > 0);
  GetDlgItem(IDC_IW_REMOVE_SELECTED)->EnableWindow(m_target.GetSelectedCount() > 0);
  GetDlgItem(IDC_IW_REMOVE_ALL)->EnableWindow(m_target.GetItemCount() > 0);
  GetDlgItem(IDC_IW_MOVE_ALL)->EnableWindow(m_source.GetItemCount() > 0);
}

BOOL KcImportWizardSelectItems::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) != BN_CLICKED) return CPropertyPage::OnCommand(wParam, lParam);
  switch (LOWORD(wParam)) {
    case IDC_IW_MOVE_SELECTED:
      MoveToTarget(false);
      return TRUE;
    case IDC_IW_MOVE_ALL:
      MoveToTarget(true);
      return TRUE;
    case IDC_IW_REMOVE_SELECTED:
      MoveToSource(false);
      return TRUE;
    case IDC_IW_REMOVE_ALL:
      MoveToSource(true);
      return TRUE;
    default:
      return CPropertyPage::OnCommand(wParam, lParam);
  }
}

BOOL KcImportWizardSelectItems::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* pHeader = reinterpret_cast<const NMHDR*>(lParam);
  if (pHeader != nullptr && (pHeader->idFrom == IDC_IW_SOURCE_LIST || pHeader->idFrom == IDC_IW_TARGET_LIST)) {
    if (pHeader->code == LVN_ITEMCHANGED) {
      UpdateButtons();
    } else if (pHeader->code == NM_DBLCLK) {
      if (pHeader->idFrom == IDC_IW_SOURCE_LIST)
        MoveToTarget(false);
      else
        MoveToSource(false);
    }
  }
  return CPropertyPage::OnNotify(wParam, lParam, pResult);
}

// Works in two passes. The first takes the records out of the source rows and settles those whose
// text is already in the target; the second appends the rest. The source rows are deleted last, as
// their indices, text and images are needed until then.
void KcImportWizardSelectItems::MoveToTarget(bool bAll) {
  KcWaitCursor wait(30316);
  KcWorkbookCatalog* pWorkbook = m_pWizard->GetWorkbook();
  KcSelectedItemInfoList queued;
  std::vector<int> moved;
  for (int n = 0; n < m_source.GetItemCount(); ++n) {
    if (!bAll && m_source.GetItemState(n, LVIS_SELECTED) == 0) continue;
    moved.push_back(n);
    auto* pInfo = reinterpret_cast<KcSelectItemsInfo*>(m_source.GetItemData(n));
    // The record now belongs to the target or is deleted below, so the source row must no longer
    // point at it.
    m_source.SetItemData(n, 0);
    const CString strText = m_source.GetText(n);
    const int nExisting = m_target.FindString(strText);
    if (nExisting >= 0) {
      // The same item again: the existing one is refreshed, not doubled.
      auto* pExisting = reinterpret_cast<KcSelectItemsInfo*>(m_target.GetItemData(nExisting));
      if (m_bProcedures) {
        // The workbook's old procedure gives way to the new one, unless both are the same object,
        // which must not be deleted. The new one then leaves the available list because the
        // workbook holds it.
        if (pExisting->m_pProcedure != nullptr && pExisting->m_pProcedure != pInfo->m_pProcedure)
          pWorkbook->DeleteProcedure(pExisting->m_pProcedure);
        pWorkbook->AddProcedure(pInfo->m_pProcedure);
        pExisting->m_pProcedure = pInfo->m_pProcedure;
        m_pWizard->AvailableProcedures().Remove(pInfo->m_pProcedure);
      } else {
        // The existing table stays, and the mark makes GetSelectedNames or GetSelectedSynonyms
        // report it for import again. The candidate is not needed any more; it leaves the
        // available list before it is deleted, so DeleteAvailableTables cannot free it twice.
        pExisting->m_bRefresh = true;
        m_pWizard->AvailableTables().Remove(pInfo->m_pTableInfo);
        delete pInfo->m_pTableInfo;
      }
      delete pInfo;
      continue;
    }
    queued.push_back({pInfo, strText, m_source.GetImage(n)});
  }
  m_target.SetRedraw(FALSE);
  m_source.SetRedraw(FALSE);
  // Old selections are cleared so that only the rows just moved end up selected, ready to be sent
  // back with one click.
  for (int n = 0; n < m_target.GetItemCount(); ++n) m_target.SetItemState(n, 0, LVIS_SELECTED);
  int nLast = -1;
  for (const KcSelectedItemInfo& item : queued) {
    nLast = m_target.AppendString(item.text, item.image);
    m_target.SetItemData(nLast, reinterpret_cast<DWORD_PTR>(item.info));
    m_target.SetItemState(nLast, LVIS_SELECTED, LVIS_SELECTED);
    if (m_bProcedures) {
      pWorkbook->AddProcedure(item.info->m_pProcedure);
      m_pWizard->AvailableProcedures().Remove(item.info->m_pProcedure);
    } else if (item.info->m_pTableInfo != nullptr) {
      // Marks the table as newly chosen; MoveToSource takes the mark back. Once out of the
      // available list, the info is owned by its record, and FreeRecords relies on this.
      item.info->m_pTableInfo->SetNew(true);
      m_pWizard->AvailableTables().Remove(item.info->m_pTableInfo);
    }
  }
  // Index, after the deletion, of the row that followed the last one moved. Moving rows 2, 3 and 5
  // gives 5 + 1 - 3 = 3, where the old row 6 lands. If no row follows, the last remaining one is
  // taken.
  int nNext = moved.empty() ? -1 : moved.back() + 1 - static_cast<int>(moved.size());
  // Deleting from the back keeps the smaller indices in the vector valid.
  for (auto it = moved.rbegin(); it != moved.rend(); ++it) m_source.DeleteItem(*it);
  if (m_source.GetItemCount() > 0) {
    if (nNext >= m_source.GetItemCount()) nNext = m_source.GetItemCount() - 1;
    if (nNext >= 0) m_source.SelectItem(nNext);
  }
  if (nLast >= 0) m_target.EnsureVisible(nLast, FALSE);
  m_target.SetRedraw(TRUE);
  m_source.SetRedraw(TRUE);
  m_target.Invalidate();
  m_source.Invalidate();
  UpdateButtons();
}

// The reverse of MoveToTarget: the record goes back to the source list unchanged. A procedure is
// taken out of the workbook and becomes available again; a candidate's table info returns to the
// available tables, which own it from then on.
void KcImportWizardSelectItems::MoveToSource(bool bAll) {
  KcWaitCursor wait(30316);
  KcWorkbookCatalog* pWorkbook = m_pWizard->GetWorkbook();
  std::vector<int> moved;
  for (int n = 0; n < m_target.GetItemCount(); ++n) {
    if (!bAll && m_target.GetItemState(n, LVIS_SELECTED) == 0) continue;
    moved.push_back(n);
    auto* pInfo = reinterpret_cast<KcSelectItemsInfo*>(m_target.GetItemData(n));
    m_target.SetItemData(n, 0);
    const int nIndex = m_source.AppendString(m_target.GetText(n), m_target.GetImage(n));
    m_source.SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pInfo));
    m_source.SetItemState(nIndex, LVIS_SELECTED, LVIS_SELECTED);
    if (pInfo == nullptr) continue;
    if (m_bProcedures) {
      pWorkbook->RemoveProcedure(pInfo->m_pProcedure);
      m_pWizard->AvailableProcedures().AddTail(pInfo->m_pProcedure);
    } else if (pInfo->m_pTableInfo != nullptr) {
      m_pWizard->AvailableTables().AddTail(pInfo->m_pTableInfo);
      pInfo->m_pTableInfo->SetNew(false);
    }
  }
  const int nNext = moved.empty() ? -1 : moved.back() + 1 - static_cast<int>(moved.size());
  for (auto it = moved.rbegin(); it != moved.rend(); ++it) m_target.DeleteItem(*it);
  // Same index sum as in MoveToTarget, but without falling back to the last row: if the moved rows
  // were at the end, nothing is selected.
  if (nNext >= 0 && nNext < m_target.GetItemCount()) m_target.SelectItem(nNext);
  UpdateButtons();
}

// Collects the tables and views to import: new candidates, and workbook tables marked for refresh.
// Other workbook tables are passed over, and synonyms are left to GetSelectedSynonyms. The owner
// is added whenever there is one, whatever the display setting says, so a name may differ from the
// row's text.
void KcImportWizardSelectItems::GetSelectedNames(CStringList& names) const {
  if (m_bTearingDown || m_target.GetSafeHwnd() == nullptr) return;
  for (int n = 0; n < m_target.GetItemCount(); ++n) {
    const auto* pInfo = reinterpret_cast<const KcSelectItemsInfo*>(m_target.GetItemData(n));
    if (pInfo == nullptr) continue;
    CString strOwner, strName;
    if (pInfo->m_bCandidate && pInfo->m_pTableInfo != nullptr && pInfo->m_pTableInfo->GetType() != TT_SYNONYM) {
      strOwner = pInfo->m_pTableInfo->GetOwner();
      strName = pInfo->m_pTableInfo->GetName();
    } else if (!pInfo->m_bCandidate && pInfo->m_bRefresh && pInfo->m_pTable != nullptr &&
               pInfo->m_pTable->GetType() != TT_SYNONYM) {
      strOwner = pInfo->m_pTable->GetOwnerDirect();
      strName = pInfo->m_pTable->GetName();
    } else {
      continue;
    }
    names.AddTail(strOwner.IsEmpty() ? strName : strOwner + "." + strName);
  }
}

// Counterpart of GetSelectedNames for synonyms, with the same choice of new and refreshed items.
// The list receives separate objects, so it stays usable after the records are freed; whoever
// passes it in has to delete them.
void KcImportWizardSelectItems::GetSelectedSynonyms(KcTableInfoList& synonyms) const {
  if (m_bTearingDown || m_target.GetSafeHwnd() == nullptr) return;
  for (int n = 0; n < m_target.GetItemCount(); ++n) {
    const auto* pInfo = reinterpret_cast<const KcSelectItemsInfo*>(m_target.GetItemData(n));
    if (pInfo == nullptr) continue;
    if (pInfo->m_bCandidate && pInfo->m_pTableInfo != nullptr && pInfo->m_pTableInfo->GetType() == TT_SYNONYM) {
      synonyms.AddTail(pInfo->m_pTableInfo->Clone());
    } else if (!pInfo->m_bCandidate && pInfo->m_bRefresh && pInfo->m_pTable != nullptr &&
               pInfo->m_pTable->GetType() == TT_SYNONYM) {
      auto* pCopy = new KcTableInfo;
      pCopy->FillFromTable(pInfo->m_pTable);
      synonyms.AddTail(pCopy);
    }
  }
}

// ----------------------------------------------------------------- wizard

KcImportWizard::KcImportWizard(const CString& strCaption, KcWorkbookCatalog* pWorkbook, CWnd* pParent,
                               UINT nStartPage, KcDbms** ppDbms, bool bNewWorkbook)
    : CPropertySheet(strCaption, pParent, nStartPage),
      m_pWorkbook(pWorkbook),
      m_bNewWorkbook(bNewWorkbook),
      m_ppDbms(ppDbms),
      m_nStartPage(nStartPage) {
  // The caller's pointer starts as null and is set in GoNext once an open database is chosen, so
  // null afterwards means that none was picked there.
  if (m_ppDbms != nullptr) *m_ppDbms = nullptr;
  // Comes after the members are set, because AddPages looks at the workbook's data source to
  // decide which pages to add.
  AddPages();
}

// Adds the pages known at the start; the types pages and the host data-source page follow once the
// kind is known. The order in the sheet is not the order shown, since GoNext and GoBack activate
// pages by pointer.
void KcImportWizard::AddPages() {
  m_pStartPage = std::make_unique<KcImportWizardStart>(this);
  AddPage(m_pStartPage.get());
  // A workbook without a data source chooses one on a data-source page.
  if (m_pWorkbook->GetDataSource().IsEmpty()) {
    m_pDataSourcePage = std::make_unique<KcImportWizardSelectDataSource>(this);
    AddPage(m_pDataSourcePage.get());
  }
  m_pTablePage = std::make_unique<KcImportWizardSelectItems>(this, false);
  m_pProcedurePage = std::make_unique<KcImportWizardSelectItems>(this, true);
  AddPage(m_pTablePage.get());
  AddPage(m_pProcedurePage.get());
  SetWizardMode();
}

// The order matters. Item records go first, because FreeRecords looks up table infos in the
// available list to see who owns them; after DeleteAvailableTables it would find none and delete
// them a second time. The pages are taken out of the sheet before they are destroyed, so the sheet
// keeps no pointer to a dead page.
KcImportWizard::~KcImportWizard() {
  if (m_pTablePage != nullptr) m_pTablePage->FreeItemRecords();
  if (m_pProcedurePage != nullptr) m_pProcedurePage->FreeItemRecords();
  DeleteAvailableTables();
  DeleteAvailableProcedures();
  if (m_pOdbcImport != nullptr) m_pOdbcImport->UnSyncLogin();
  if (m_pJovImport != nullptr) m_pJovImport->UnSyncLogin();
  while (GetPageCount() > 0) RemovePage(0);
  m_pTablePage.reset();
  m_pProcedurePage.reset();
  m_pOdbcImport.reset();
  m_pJovImport.reset();
  EndImportProgress();
  // Null after TakeWorkbook, in which case this does nothing; otherwise the wizard still owns the
  // workbook.
  delete m_pWorkbook;
}

INT_PTR KcImportWizard::DoModal() {
  // An open database of the workbook's data source is used as it stands.
  if (!m_pWorkbook->GetDataSource().IsEmpty()) AttachOpenDbms();
  return CPropertySheet::DoModal();
}

// Passes ownership to the caller. Afterwards the wizard has no workbook, so ImportTypes, which
// does not check for null, must not be called.
KcWorkbookCatalog* KcImportWizard::TakeWorkbook() {
  KcWorkbookCatalog* pWorkbook = m_pWorkbook;
  m_pWorkbook = nullptr;
  return pWorkbook;
}

bool KcImportWizard::IsJov() const { return m_pWorkbook != nullptr && m_pWorkbook->GetType() == WORKBOOK_JOV; }

// The settings live in the workbook and go with it in ReplaceWorkbook, so callers fetch them when
// needed and do not keep the pointer.
KcWorkbookImportTypes* KcImportWizard::ImportTypes() const { return m_pWorkbook->GetWorkbookImportTypes(); }

void KcImportWizard::DeleteAvailableTables() {
  while (!m_availableTables.IsEmpty()) delete m_availableTables.RemoveHead();
}

void KcImportWizard::DeleteAvailableProcedures() {
  while (!m_availableProcedures.IsEmpty()) delete m_availableProcedures.RemoveHead();
}

// Switches the buttons off while a long step runs. There is one saved value, overwritten by each
// call.
void KcImportWizard::ClearButtons() {
  m_dwLastButtons = GetWizardButtons();
  if (GetSafeHwnd() != nullptr) SetWizardButtons(0);
}

void KcImportWizard::RestoreButtons() {
  if (GetSafeHwnd() != nullptr) SetWizardButtons(m_dwLastButtons);
}

void KcImportWizard::ActivatePage(CPropertyPage* pPage) {
  if (GetSafeHwnd() != nullptr) SetActivePage(pPage);
}

// Takes ownership of the new workbook and deletes the old one, so pointers to the old one or its
// import types become invalid. The display name is read first, as it may come from the old
// workbook.
void KcImportWizard::ReplaceWorkbook(KcWorkbookCatalog* pWorkbook) {
  KcKorbenchApp* pApp = GetStudioApp();
  const KcWorkbookBase* pCurrent = pApp != nullptr && pApp->GetWorkbookTree() != nullptr
                                       ? pApp->GetWorkbookTree()->GetCurrentWorkbook()
                                       : nullptr;
  pWorkbook->SetDisplayName(pCurrent != nullptr ? pCurrent->GetDisplayName() : m_pWorkbook->GetDisplayName());
  delete m_pWorkbook;
  m_pWorkbook = pWorkbook;
}

// The types page needs the kind chosen on the start page, so it cannot be made in the constructor.
// Both pages are made together, so testing the first is enough.
void KcImportWizard::EnsureTypePages() {
  if (m_pTypesPage == nullptr) {
    m_pTypesPage = std::make_unique<KcImportWizardTypes>(this, !m_bOdbcKind);
    m_pFunctionTypesPage = std::make_unique<KcImportWizardFunctionTypes>(this);
    AddPage(m_pTypesPage.get());
    AddPage(m_pFunctionTypesPage.get());
  }
}

// Carries out the step that belongs to the active page and moves on only if it succeeds; otherwise
// the user stays where they are. The static flag drops a second Next that arrives through a nested
// message loop. It is cleared at the end, so a new branch must not return early, or Next would
// stay dead.
void KcImportWizard::GoNext() {
  static bool s_bInside = false;
  if (s_bInside) return;
  s_bInside = true;
  // Connecting and importing run nested loops of their own; the script
  // runner waits for the step as a whole.
  korvane::BusyScope busy("import wizard");
  CPropertyPage* pActive = GetActivePage();
  if (pActive == m_pStartPage.get()) {
    // The data-source page exists only if the workbook had no data source when the wizard was
    // built. Without it the last branch connects straight to the source the workbook names.
    if (m_bOdbcKind && m_pDataSourcePage != nullptr) {
      ActivatePage(m_pDataSourcePage.get());
      ReplaceWorkbook(new KcWorkbook);
      EnsureTypePages();
    } else if (!m_bOdbcKind && m_pDataSourcePage != nullptr) {
      m_pJovDataSourcePage = std::make_unique<KcImportWizardSelectJovDataSource>(this);
      CStringArray hostNames;
      GetHostDataSourceNames(hostNames);
      // The names must be there before the page is activated, because its dialog fills the list as
      // it is created.
      m_pJovDataSourcePage->SetHostDataSourceNames(hostNames);
      ReplaceWorkbook(new KcWorkbookJov);
      if (m_bConnected) {
        m_pJovDataSourcePage.reset();
      } else {
        AddPage(m_pJovDataSourcePage.get());
        ActivatePage(m_pJovDataSourcePage.get());
      }
      // The types pages must exist before the next line can activate one of them.
      EnsureTypePages();
      if (m_bConnected) ActivatePage(m_pTypesPage.get());
    } else {
      if (!m_bConnected) {
        ClearButtons();
        Connect();
        RestoreButtons();
      }
      if (m_bConnected) {
        EnsureTypePages();
        ActivatePage(m_pTypesPage.get());
      }
    }
  } else if (pActive == m_pDataSourcePage.get() || (m_pJovDataSourcePage && pActive == m_pJovDataSourcePage.get())) {
    auto* pPage = static_cast<KcImportWizardSelectDataSource*>(pActive);
    KcDbms* pDbms = pPage->GetSelectedDbms();
    // On the ODBC page a selected open database is used even if a connection was made before; on
    // the host page only while there is none yet. In other cases the wizard connects by itself.
    if (pDbms != nullptr && (pActive == m_pDataSourcePage.get() || !m_bConnected)) {
      if (m_ppDbms != nullptr) *m_ppDbms = pDbms;
      if (UseOpenDbms(pDbms)) ActivatePage(m_pTypesPage.get());
    } else {
      if (!m_bConnected) {
        ClearButtons();
        Connect();
        RestoreButtons();
      }
      if (m_bConnected) {
        // The name is stored only once the connection stands, so a failed attempt leaves the
        // workbook without it.
        m_pWorkbook->SetDataSource(pPage->GetSelectedDataSource());
        ActivatePage(m_pTypesPage.get());
      }
    }
  } else if (pActive == m_pTypesPage.get()) {
    ActivatePage(m_pFunctionTypesPage.get());
  } else if (pActive == m_pFunctionTypesPage.get()) {
    const KcWorkbookImportTypes* pTypes = ImportTypes();
    // With no tables, views or synonyms wanted, the table page is skipped and the procedures are
    // read at once. If procedures are not wanted either, there is nothing to do: it beeps and
    // stays.
    if (!pTypes->GetTables() && !pTypes->GetViews() && !pTypes->GetSynonyms()) {
      if (pTypes->GetProcedures()) {
        ClearButtons();
        const bool bDone = ImportProcedures();
        RestoreButtons();
        if (bDone) ActivatePage(m_pProcedurePage.get());
      } else {
        ::MessageBeep(MB_OK);
      }
    } else {
      ClearButtons();
      DeleteAvailableTables();
      const bool bDone = ImportTVSNames();
      // The old buttons come back before the page changes; the next page sets its own in
      // OnSetActive, and restoring later would overwrite them.
      RestoreButtons();
      if (bDone) ActivatePage(m_pTablePage.get());
    }
  } else if (pActive == m_pTablePage.get()) {
    if (m_pFunctionTypesPage != nullptr) m_pFunctionTypesPage->Store();
    ClearButtons();
    if (!ImportSelectedItems()) {
      RestoreButtons();
    } else if (!ImportTypes()->GetProcedures()) {
      PressButton(PSBTN_FINISH);
    } else if (ImportProcedures()) {
      RestoreButtons();
      ActivatePage(m_pProcedurePage.get());
    } else {
      RestoreButtons();
    }
    // After an import the target list still shows the old candidates. The mark makes the next
    // visit rebuild it from the workbook; a cancelled import leaves the choices as they were.
    if (!m_bImportCancelled) m_pTablePage->MarkTargetForRebuild();
  } else if (pActive == m_pProcedurePage.get()) {
    const KcWorkbookImportTypes* pTypes = ImportTypes();
    CStringList names;
    m_pTablePage->GetSelectedNames(names);
    bool bGo = true;
    // Covers tables picked earlier whose types were then switched off: going back, clearing tables
    // and keeping only procedures skips the table page, but its target list still has names. They
    // are imported here before finishing.
    if (!pTypes->GetTables() && !pTypes->GetViews() && !pTypes->GetSynonyms() && !names.IsEmpty()) {
      ClearButtons();
      bGo = ImportSelectedItems();
      RestoreButtons();
    }
    if (bGo) PressButton(PSBTN_FINISH);
  }
  s_bInside = false;
}

// Walks the route of GoNext backwards with a guard of its own. From the types page it returns to
// the start page, passing over the data-source page, and from the procedure page to the table page
// only if that page was part of the route.
void KcImportWizard::GoBack() {
  static bool s_bInside = false;
  if (s_bInside) return;
  s_bInside = true;
  CPropertyPage* pActive = GetActivePage();
  if (pActive == m_pDataSourcePage.get() || (m_pJovDataSourcePage && pActive == m_pJovDataSourcePage.get()) ||
      pActive == m_pTypesPage.get()) {
    ActivatePage(m_pStartPage.get());
  } else if (pActive == m_pFunctionTypesPage.get()) {
    ActivatePage(m_pTypesPage.get());
  } else if (pActive == m_pTablePage.get()) {
    // Cleared when the way leads back to the function types page, where the choice of functions
    // can be changed.
    m_bFunctionsImported = false;
    ActivatePage(m_pFunctionTypesPage.get());
  } else if (pActive == m_pProcedurePage.get()) {
    const KcWorkbookImportTypes* pTypes = ImportTypes();
    if (pTypes->GetTables() || pTypes->GetViews() || pTypes->GetSynonyms()) {
      ActivatePage(m_pTablePage.get());
    } else {
      m_bFunctionsImported = false;
      ActivatePage(m_pFunctionTypesPage.get());
    }
  }
  s_bInside = false;
}

// Runs once, however often it is reached, since GoNext may press Finish as well as the user. If
// the table page is the last page, its selection is imported here.
void KcImportWizard::Finish() {
  if (m_bFinished) return;
  m_bFinished = true;
  ClearButtons();
  if (GetActivePage() == m_pTablePage.get()) ImportSelectedItems();
  // The records are reached through the list controls, and FreeRecords does nothing once a
  // control's window is gone, so they are freed while the sheet is still open.
  m_pTablePage->FreeItemRecords();
  m_pProcedurePage->FreeItemRecords();
  HideImportProgress();
  EndImportProgress();
  RestoreButtons();
}
