/*
 * Edits a world's row limits, dirty reads, local formatting and spatial-query settings, and
 * distributes them on OK or Apply. Each page copies the current values into public members,
 * exchanges those with its controls, and after a valid exchange calls the sheet's
 * ApplyToConnections. That method reads the members of both pages, so they have to hold usable
 * values even for a page that has no window. Windows sends the apply notification to each page
 * already created, so one OK can run ApplyToConnections twice, and it has to stay repeatable.
 */
#include "client/korbench/shell/world_settings_sheet.h"

#include "client/korbench/shell/check_state.h"

#include "client/korbench/design/update_hints.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/query/dbms.h"
#include "client/korbench/shell/korbench_app.h"
#include "common/dblink/conn_info.h"
#include "common/dblink/db_conn_pool.h"
#include "common/dblink/db_mgr.h"
#include "datapak/string_list.h"
#include "datapak/ui_utilities.h"
#include "platform/afx/controls/standard_controls.h"
#include "resources/korbenchres/resource.h"

namespace {

// One below the largest 32-bit unsigned value: the exchange accepts 1 to 4294967294 and refuses 0
// and 4294967295.
constexpr UINT kHighestLimit = 4294967294u;


namespace world_settings_sheet {
// Setting a dialog's font does not change controls that already exist, so the listed ones are set
// one by one. Without a default font the page keeps its template font, and an id with no control
// is skipped.
void UseDefaultFont(CWnd* page, std::initializer_list<int> controls) {
  CFont* font = KcUtils::GetDefaultUIFont();
  if (font == nullptr) return;
  page->SetFont(font);
  for (int id : controls)
    if (CWnd* control = page->GetDlgItem(id)) control->SetFont(font);
}
}  // namespace world_settings_sheet

}  // namespace

// ----------------------------------------------------------- data control

BEGIN_MESSAGE_MAP(KcWSDataControlPpg, CPropertyPage)
ON_BN_CLICKED(IDC_WS_DATASHEET_LIMIT_ON, OnDatasheetLimitOnClicked)
ON_BN_CLICKED(IDC_WS_QUERY_LIMIT_ON, OnQueryLimitOnClicked)
ON_BN_CLICKED(IDC_WS_DIRTY_READS, OnChanged)
ON_BN_CLICKED(IDC_WS_LOCAL_FORMATTING, OnChanged)
ON_EN_CHANGE(IDC_WS_DATASHEET_LIMIT, OnDatasheetLimitChanged)
ON_EN_CHANGE(IDC_WS_QUERY_LIMIT, OnQueryLimitChanged)
END_MESSAGE_MAP()

KcWSDataControlPpg::KcWSDataControlPpg(KcPSWorldSettings* sheet)
    : CPropertyPage(IDD_WS_DATA_CONTROL, IDS_WS_DATA_CONTROL), m_sheet(sheet) {
  // Reads through the sheet, so the sheet's connection and document must already be set and must
  // not be null.
  LoadMembers();
}

void KcWSDataControlPpg::LoadMembers() {
  const KcProjectDoc* document = m_sheet->GetDocument();
  m_datasheetLimitOn = CheckStateOf(document->IsDatasheetRowLimitOn());
  m_datasheetLimit = document->GetDatasheetRowLimit();
  const KcDbConnInfo* connection = m_sheet->GetConnection();
  m_queryLimitOn = CheckStateOf(connection->GetLimitRows());
  m_queryLimit = connection->GetRowLimit();
  m_dirtyReads = CheckStateOf(connection->GetSupportDirtyReads());
  m_localFormatting = CheckStateOf(connection->AllowLocalFormatting());
}

BOOL KcWSDataControlPpg::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  world_settings_sheet::UseDefaultFont(this, {IDC_WS_QUERY_LIMIT, IDC_WS_DATASHEET_LIMIT});
  // The base call has already run an exchange with the values from construction. Loading again and
  // repeating UpdateData puts the current settings on screen.
  LoadMembers();
  UpdateData(FALSE);
  return TRUE;
}

void KcWSDataControlPpg::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  DDX_Check(pDX, IDC_WS_DATASHEET_LIMIT_ON, m_datasheetLimitOn);
  DDX_Text(pDX, IDC_WS_DATASHEET_LIMIT, m_datasheetLimit);
  // Each range check directly follows its own DDX_Text, because a failed check returns the focus
  // to the control prepared last. The limit is checked even while its box is off, so a 0 there
  // still blocks OK.
  DDV_MinMaxUInt(pDX, m_datasheetLimit, 1, kHighestLimit);
  DDX_Check(pDX, IDC_WS_QUERY_LIMIT_ON, m_queryLimitOn);
  DDX_Text(pDX, IDC_WS_QUERY_LIMIT, m_queryLimit);
  DDV_MinMaxUInt(pDX, m_queryLimit, 1, kHighestLimit);
  DDX_Check(pDX, IDC_WS_DIRTY_READS, m_dirtyReads);
  DDX_Check(pDX, IDC_WS_LOCAL_FORMATTING, m_localFormatting);
}

BOOL KcWSDataControlPpg::OnApply() {
  // A failed exchange returns FALSE before anything is written, which keeps the sheet open with
  // the connections untouched.
  if (!UpdateData(TRUE)) return FALSE;
  m_sheet->ApplyToConnections();
  return CPropertyPage::OnApply();
}

void KcWSDataControlPpg::FollowLimitBox(int box, int edit) {
  CWnd* button = GetDlgItem(box);
  CWnd* field = GetDlgItem(edit);
  if (button == nullptr || field == nullptr) return;
  const bool on = button->SendMessage(BM_GETCHECK) == BST_CHECKED;
  if (on && GetFocus() == button) {
    // The range 0 to -1 selects the whole text, so typing replaces the old limit.
    field->SendMessage(EM_SETSEL, 0, -1);
    field->SendMessage(EM_SCROLLCARET);
    field->SetFocus();
  }
  field->EnableWindow(on);
  SetModified();
}

// Typing a limit switches its box on. The focus test tells typing from the text that UpdateData
// writes: loading 1000 with the limit off also raises a change notification, and without the test
// it would check the box. BM_SETCHECK raises no click, so FollowLimitBox is not entered from here.
void KcWSDataControlPpg::FollowLimitEdit(int edit, int box) {
  CWnd* button = GetDlgItem(box);
  if (button != nullptr && GetFocus() == GetDlgItem(edit)) button->SendMessage(BM_SETCHECK, BST_CHECKED);
  SetModified();
}

void KcWSDataControlPpg::OnDatasheetLimitOnClicked() { FollowLimitBox(IDC_WS_DATASHEET_LIMIT_ON, IDC_WS_DATASHEET_LIMIT); }
void KcWSDataControlPpg::OnQueryLimitOnClicked() { FollowLimitBox(IDC_WS_QUERY_LIMIT_ON, IDC_WS_QUERY_LIMIT); }
void KcWSDataControlPpg::OnDatasheetLimitChanged() { FollowLimitEdit(IDC_WS_DATASHEET_LIMIT, IDC_WS_DATASHEET_LIMIT_ON); }
void KcWSDataControlPpg::OnQueryLimitChanged() { FollowLimitEdit(IDC_WS_QUERY_LIMIT, IDC_WS_QUERY_LIMIT_ON); }
void KcWSDataControlPpg::OnChanged() { SetModified(); }

// --------------------------------------------------------- spatial queries

BEGIN_MESSAGE_MAP(KcWSSpatialQueriesPpg, CPropertyPage)
ON_BN_CLICKED(IDC_WS_SPATIAL_ON, OnChanged)
ON_CBN_EDITCHANGE(IDC_WS_SPATIAL_TEMPLATE, OnChanged)
END_MESSAGE_MAP()

KcWSSpatialQueriesPpg::KcWSSpatialQueriesPpg(KcDbms* database, KcPSWorldSettings* sheet)
    : CPropertyPage(IDD_WS_SPATIAL_QUERIES, IDS_WS_SPATIAL_QUERIES), m_database(database), m_sheet(sheet) {
  LoadMembers();
}

void KcWSSpatialQueriesPpg::LoadMembers() {
  // The type is tested before the downcast, since only ODBC descriptors are read for spatial
  // settings. Any other connection shows the box off and an empty template.
  const auto* odbc = m_sheet->GetConnection()->GetType() == DBCONNINFO_ODBC
                         ? static_cast<const KcDbConnInfoDataSource*>(m_sheet->GetConnection())
                         : nullptr;
  m_optimise = CheckStateOf(odbc != nullptr && odbc->GetSupportSpatialQueries());
  m_template = odbc != nullptr ? odbc->GetSpatialCriteriaSignature() : CString();
}

BOOL KcWSSpatialQueriesPpg::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  world_settings_sheet::UseDefaultFont(this, {IDC_WS_SPATIAL_TEMPLATE});
  CWnd* combo = GetDlgItem(IDC_WS_SPATIAL_TEMPLATE);
  // With no database or no template list the combo stays empty, and DoDataExchange then lets the
  // box be on without a template.
  if (KcStringDLP* templates = m_database != nullptr ? m_database->GetSpatialOverlapFunctions() : nullptr;
      templates != nullptr && combo != nullptr)
    for (POSITION position = templates->GetHeadPosition(); position != nullptr;)
      combo->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(LPCTSTR(*templates->GetNext(position))));
  LoadMembers();
  UpdateData(FALSE);
  return TRUE;
}

void KcWSSpatialQueriesPpg::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  DDX_Check(pDX, IDC_WS_SPATIAL_ON, m_optimise);
  DDX_Text(pDX, IDC_WS_SPATIAL_TEMPLATE, m_template);
  // The check below concerns what the user entered, so an exchange that only fills the controls
  // ends here.
  if (!pDX->m_bSaveAndValidate) return;
  CWnd* combo = GetDlgItem(IDC_WS_SPATIAL_TEMPLATE);
  if (combo != nullptr && combo->SendMessage(CB_GETCOUNT) > 0 && m_optimise == BST_CHECKED && m_template.IsEmpty()) {
    KcUtils::KorMessageBox(LoadStudioString(IDS_WS_SPATIAL_TEMPLATE_NEEDED), AfxGetAppName(), MB_OK);
    // PrepareCtrl names the control that gets the focus back; Fail then throws, UpdateData returns
    // FALSE and OnApply stops before writing.
    pDX->PrepareCtrl(IDC_WS_SPATIAL_TEMPLATE);
    pDX->Fail();
  }
}

BOOL KcWSSpatialQueriesPpg::OnApply() {
  if (!UpdateData(TRUE)) return FALSE;
  m_sheet->ApplyToConnections();
  return CPropertyPage::OnApply();
}

void KcWSSpatialQueriesPpg::OnChanged() { SetModified(); }

// ------------------------------------------------------------------ sheet

KcPSWorldSettings::KcPSWorldSettings(UINT captionId, CWnd* parent, KcDbConnInfo* connection, KcProjectDoc* document,
                                     KcDbms* database)
    : CPropertySheet(captionId, parent), m_connection(connection), m_document(document), m_database(database) {
  // The pages are created in the body because their constructors call GetConnection and
  // GetDocument. Members are initialised in declaration order and the page pointers are declared
  // first, so creating the pages in the initialiser list would read the connection and document
  // before they are set.
  m_dataPage = new KcWSDataControlPpg(this);
  m_spatialPage = new KcWSSpatialQueriesPpg(database, this);
  AddPage(m_dataPage);
  AddPage(m_spatialPage);
}

KcPSWorldSettings::~KcPSWorldSettings() {
  // AddPage only stores the pointers, so the sheet has to free the pages it created.
  delete m_spatialPage;
  delete m_dataPage;
}

bool KcPSWorldSettings::ApplyToConnections() {
  // 1. The values in one descriptor.
  KcDbConnInfoODBC settings("", "", "", "", "");
  // The page members hold the result of the last exchange or load, so a page that was never opened
  // contributes the values read at construction.
  settings.SetLimitRows(m_dataPage->m_queryLimitOn == BST_CHECKED);
  settings.SetRowLimit(m_dataPage->m_queryLimit);
  settings.SetSupportDirtyReads(m_dataPage->m_dirtyReads == BST_CHECKED);
  settings.AllowLocalFormatting(m_dataPage->m_localFormatting == BST_CHECKED);
  settings.SetSupportSpatialQueries(m_spatialPage->m_optimise == BST_CHECKED);
  settings.SetSpatialCriteriaSignature(m_spatialPage->m_template);
  // 2. The data sheet's limit.
  m_document->SetDatasheetRowLimitOn(m_dataPage->m_datasheetLimitOn == BST_CHECKED);
  m_document->SetDatasheetRowLimit(m_dataPage->m_datasheetLimit);
  // 3. The world's ODBC connections.
  KcDbConnInfoDLP* connections = m_document->GetConnections();
  for (POSITION position = connections->GetHeadPosition(); position != nullptr;) {
    KcDbConnInfo* connection = connections->GetNext(position);
    // Connections of other types keep their own settings.
    if (connection->GetType() == DBCONNINFO_ODBC) connection->CopyDialogSettingsFrom(&settings);
  }
  // 4. The open pools of the studio.
  if (KcKorbenchApp* app = GetStudioApp(); app != nullptr && app->GetDbmsManager() != nullptr) {
    const TPtrList<KcDbms>& databases = app->GetDbmsManager()->GetDatabases();
    for (POSITION position = databases.GetHeadPosition(); position != nullptr;) {
      KcDbMgr* manager = databases.GetNext(position)->GetDbMgr();
      KcDbConnPoolMgr* pool = manager != nullptr ? manager->GetConnPoolMgr() : nullptr;
      // The filter works by exclusion: each pool whose descriptor is not DBCONNINFO_JOV is
      // updated. The walk covers the studio's databases, not only those of this world.
      if (pool != nullptr && pool->GetDBInfo() != nullptr && pool->GetDBInfo()->GetType() != DBCONNINFO_JOV)
        pool->UpdateDbConnInfo(&settings, true);
    }
  }
  // 5.
  m_document->SetModifiedFlag();
  // Sent last, so a view that reacts by reading the limits or connections finds the new values.
  m_document->UpdateAllViewsAndFrames(nullptr, HintConnectionSettingsApplied, m_document);
  return true;
}
