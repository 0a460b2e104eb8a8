/*
 * Two property pages edit a workbook's display preferences and its import choices, and a sheet
 * holds them together. The sheet keeps the workbook; each page copies the workbook's record into
 * its members in OnInitDialog, exchanges them with the controls and writes them back in OnApply.
 * The click handlers work on the controls directly, keep boxes that depend on each other
 * consistent and mark the page modified. Without a workbook the pages apply nothing, so
 * SetWorkbook has to be called before the pages are initialized.
 */
#include "client/korbench/shell/workbook_options_sheet.h"

#include "client/korbench/shell/check_state.h"
#include "client/korbench/shell/enable_item.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/shell/studio_dialogs.h"
#include "datapak/ui_utilities.h"
#include "platform/afx/controls/standard_controls.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/message_box.h"
#include "resources/korbenchres/resource.h"
#include "workbook/workbook.h"
#include "workbook/workbook_prefs.h"

namespace {

// Reads the control itself, not the page's member, which changes only at the next data exchange;
// the click handlers need the state of the moment.
bool IsChecked(const CWnd* page, int id) { return ::IsDlgButtonChecked(page->GetSafeHwnd(), id) == BST_CHECKED; }
void Check(const CWnd* page, int id, bool on) { ::CheckDlgButton(page->GetSafeHwnd(), id, CheckStateOf(on)); }

// A host product's workbook imports its queries too.
bool IsHostWorkbook(const KcWorkbookBase* workbook) { return workbook != nullptr && workbook->GetType() != 0; }

}  // namespace

// -------------------------------------------------- KcPPWorkbookDisplayOptions

BEGIN_MESSAGE_MAP(KcPPWorkbookDisplayOptions, CPropertyPage)
ON_BN_CLICKED(IDC_WBO_SORT_TYPE, OnChanged)
ON_BN_CLICKED(IDC_WBO_SORT_NAME, OnChanged)
ON_BN_CLICKED(IDC_WBO_SHOW_OWNERS, OnShowOwnersClicked)
ON_BN_CLICKED(IDC_WBO_INCLUDE_OWNER, OnIncludeOwnerClicked)
ON_BN_CLICKED(IDC_WBO_DATA_NODE, OnChanged)
ON_BN_CLICKED(IDC_WBO_TYPES, OnChanged)
ON_BN_CLICKED(IDC_WBO_FUNCTIONS, OnChanged)
ON_BN_CLICKED(IDC_WBO_CONFIRM_DELETE, OnChanged)
ON_BN_CLICKED(IDC_WBO_TABLE_NAMES, OnChanged)
ON_BN_CLICKED(IDC_WBO_TABLE_ALIASES, OnChanged)
ON_BN_CLICKED(IDC_WBO_COLUMN_NAMES, OnChanged)
ON_BN_CLICKED(IDC_WBO_COLUMN_ALIASES, OnChanged)
ON_BN_CLICKED(IDC_WBO_DISPLAY_DEFAULT, OnChanged)
END_MESSAGE_MAP()

KcPPWorkbookDisplayOptions::KcPPWorkbookDisplayOptions(KcPSWorkbookOptions* sheet)
    : CPropertyPage(IDD_WORKBOOK_DISPLAY_OPTIONS), m_sheet(sheet) {}

BOOL KcPPWorkbookDisplayOptions::OnInitDialog() {
  if (KcWorkbookCatalog* workbook = m_sheet->GetWorkbook()) {
    const KcWorkbookPrefs* prefs = workbook->GetWorkbookPrefs();
    m_sortByName = prefs->GetSortType() == WST_NAME ? 1 : 0;
    m_showOwners = CheckStateOf(prefs->GetShowOwners());
    m_includeOwner = CheckStateOf(prefs->GetIncludeOwnerTxt());
    m_dataNode = CheckStateOf(prefs->GetShowDataNode());
    m_types = CheckStateOf(prefs->GetShowTypes());
    m_functions = CheckStateOf(prefs->GetShowFunctions());
    m_confirmDelete = CheckStateOf(prefs->GetConfirmDelete());
    m_tableAlias = CheckStateOf(prefs->GetShowTableAlias());
    m_columnAlias = CheckStateOf(prefs->GetShowColumnAlias());
  }
  // The members have to be filled before this call: the base class runs the data exchange that
  // puts them into the controls.
  CPropertyPage::OnInitDialog();
  PrepareStudioDialog(this, {});
  // Kept in the record, not offered.
  for (int id : {IDC_WBO_CONFIRM_DELETE, IDC_WBO_TABLE_NAMES, IDC_WBO_TABLE_ALIASES, IDC_WBO_COLUMN_NAMES,
                 IDC_WBO_COLUMN_ALIASES})
    ::ShowWindow(::GetDlgItem(GetSafeHwnd(), id), SW_HIDE);
  // No click has come yet, so the dependent box is set up here; this needs the controls filled.
  FollowShowOwners();
  return TRUE;
}

void KcPPWorkbookDisplayOptions::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  // The value is the index of the chosen button in its group: 0 sorts by type, 1 by name.
  DDX_Radio(pDX, IDC_WBO_SORT_TYPE, m_sortByName);
  DDX_Check(pDX, IDC_WBO_SHOW_OWNERS, m_showOwners);
  DDX_Check(pDX, IDC_WBO_INCLUDE_OWNER, m_includeOwner);
  DDX_Check(pDX, IDC_WBO_DATA_NODE, m_dataNode);
  DDX_Check(pDX, IDC_WBO_TYPES, m_types);
  DDX_Check(pDX, IDC_WBO_FUNCTIONS, m_functions);
  DDX_Check(pDX, IDC_WBO_CONFIRM_DELETE, m_confirmDelete);
  // The second button of each pair shows the display names.
  int tableNames = IsCheckedState(m_tableAlias) ? 1 : 0;
  // The exchange handles each pair as an index, while the members are check states. A checked
  // m_columnAlias becomes 1, selects the second button and comes back as checked, so the hidden
  // buttons carry the stored choice through unchanged.
  int columnNames = IsCheckedState(m_columnAlias) ? 1 : 0;
  DDX_Radio(pDX, IDC_WBO_TABLE_NAMES, tableNames);
  DDX_Radio(pDX, IDC_WBO_COLUMN_NAMES, columnNames);
  // Anything but 1, including the -1 of a group with no button chosen, becomes unchecked.
  m_tableAlias = CheckStateOf(tableNames == 1);
  m_columnAlias = CheckStateOf(columnNames == 1);
  DDX_Check(pDX, IDC_WBO_DISPLAY_DEFAULT, m_makeDefault);
}

BOOL KcPPWorkbookDisplayOptions::OnApply() {
  if (KcWorkbookCatalog* workbook = m_sheet->GetWorkbook()) {
    KcWorkbookPrefs* prefs = workbook->GetWorkbookPrefs();
    prefs->SetSortType(m_sortByName == 1 ? WST_NAME : WST_TYPE);
    prefs->SetShowOwners(IsCheckedState(m_showOwners));
    prefs->SetIncludeOwnerTxt(IsCheckedState(m_includeOwner));
    prefs->SetShowDataNode(IsCheckedState(m_dataNode));
    prefs->SetShowTypes(IsCheckedState(m_types));
    prefs->SetShowFunctions(IsCheckedState(m_functions));
    prefs->SetConfirmDelete(IsCheckedState(m_confirmDelete));
    prefs->SetShowTableAlias(IsCheckedState(m_tableAlias));
    prefs->SetShowColumnAlias(IsCheckedState(m_columnAlias));
    // Comes after the setters because the record itself is what gets written as the default;
    // earlier it would still hold old values.
    if (IsCheckedState(m_makeDefault)) prefs->WriteToRegistry();
  }
  return CPropertyPage::OnApply();
}

void KcPPWorkbookDisplayOptions::OnChanged() { SetModified(); }

// Showing owners implies including them: while the first box is on, the second is checked and
// locked. Turning the first off unlocks the second but leaves it checked.
void KcPPWorkbookDisplayOptions::FollowShowOwners() {
  const bool owners = IsChecked(this, IDC_WBO_SHOW_OWNERS);
  if (owners) Check(this, IDC_WBO_INCLUDE_OWNER, true);
  EnableItem(this, IDC_WBO_INCLUDE_OWNER, !owners);
}

// Asks only when the box is now on and the studio-wide option is off. A Yes changes that option at
// once, not at Apply, so cancelling the sheet does not take it back; a No leaves the page's box
// checked.
void KcPPWorkbookDisplayOptions::OfferStudioShowOwners(int box) {
  KcKorbenchApp* app = GetStudioApp();
  if (app == nullptr || !IsChecked(this, box) || app->GetShowOwners()) return;
  if (KcUtils::KorMessageBox(this, LoadStudioString(IDS_WBO_STUDIO_SHOW_OWNERS_OFF), AfxGetAppName(),
                             MB_YESNO | MB_ICONQUESTION) == IDYES)
    app->SetShowOwners(true);
}

void KcPPWorkbookDisplayOptions::OnShowOwnersClicked() {
  OfferStudioShowOwners(IDC_WBO_SHOW_OWNERS);
  // The check this may set sends no click message, so the question is not asked a second time for
  // the other box.
  FollowShowOwners();
  SetModified();
}

void KcPPWorkbookDisplayOptions::OnIncludeOwnerClicked() {
  OfferStudioShowOwners(IDC_WBO_INCLUDE_OWNER);
  SetModified();
}

// --------------------------------------------------- KcPPWorkbookImportOptions

BEGIN_MESSAGE_MAP(KcPPWorkbookImportOptions, CPropertyPage)
ON_BN_CLICKED(IDC_WBO_TABLES, OnItemKindClicked)
ON_BN_CLICKED(IDC_WBO_QUERIES, OnItemKindClicked)
ON_BN_CLICKED(IDC_WBO_VIEWS, OnItemKindClicked)
ON_BN_CLICKED(IDC_WBO_SYNONYMS, OnItemKindClicked)
ON_BN_CLICKED(IDC_WBO_PROCEDURES, OnItemKindClicked)
ON_EN_CHANGE(IDC_WBO_OWNER, OnChanged)
ON_BN_CLICKED(IDC_WBO_INCLUDE_SYSTEM, OnChanged)
ON_BN_CLICKED(IDC_WBO_KEYS, OnKeysClicked)
ON_BN_CLICKED(IDC_WBO_INFER, OnInferClicked)
ON_BN_CLICKED(IDC_WBO_OPERATORS, OnChanged)
ON_BN_CLICKED(IDC_WBO_BOOLEAN_FUNCTIONS, OnChanged)
ON_BN_CLICKED(IDC_WBO_GENERAL_FUNCTIONS, OnChanged)
ON_BN_CLICKED(IDC_WBO_AGGREGATES, OnChanged)
ON_BN_CLICKED(IDC_WBO_IMPORT_DEFAULT, OnChanged)
END_MESSAGE_MAP()

KcPPWorkbookImportOptions::KcPPWorkbookImportOptions(KcPSWorkbookOptions* sheet)
    : CPropertyPage(IDD_WORKBOOK_IMPORT_OPTIONS), m_sheet(sheet) {}

BOOL KcPPWorkbookImportOptions::OnInitDialog() {
  if (KcWorkbookCatalog* workbook = m_sheet->GetWorkbook()) {
    const KcWorkbookImportTypes* types = workbook->GetWorkbookImportTypes();
    m_tables = CheckStateOf(types->GetTables());
    m_queries = CheckStateOf(types->GetQueries());
    m_views = CheckStateOf(types->GetViews());
    m_synonyms = CheckStateOf(types->GetSynonyms());
    m_procedures = CheckStateOf(types->GetProcedures());
    m_owner = types->GetOwner();
    m_includeSystem = CheckStateOf(types->GetIncludeSystem());
    m_keys = CheckStateOf(types->GetKeys());
    m_infer = CheckStateOf(types->GetInfer());
    m_operators = CheckStateOf(types->GetOperators());
    m_booleanFunctions = CheckStateOf(types->GetBooleanFunctions());
    m_generalFunctions = CheckStateOf(types->GetGeneralFunctions());
    m_aggregates = CheckStateOf(types->GetAggregates());
  }
  // As on the display page, the members go into the controls here, and the checks of control state
  // below depend on that.
  CPropertyPage::OnInitDialog();
  PrepareStudioDialog(this, {IDC_WBO_OWNER});
  const bool host = IsHostWorkbook(m_sheet->GetWorkbook());
  ::ShowWindow(::GetDlgItem(GetSafeHwnd(), IDC_WBO_QUERIES), host ? SW_SHOW : SW_HIDE);
  EnableItem(this, IDC_WBO_QUERIES, host);
  // The rule of OnInferClicked, applied before any click: a record with Infer on and Keys off
  // opens with Keys checked and locked.
  if (IsChecked(this, IDC_WBO_INFER)) {
    Check(this, IDC_WBO_KEYS, true);
    EnableItem(this, IDC_WBO_KEYS, false);
  }
  return TRUE;
}

void KcPPWorkbookImportOptions::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  DDX_Check(pDX, IDC_WBO_TABLES, m_tables);
  DDX_Check(pDX, IDC_WBO_QUERIES, m_queries);
  DDX_Check(pDX, IDC_WBO_VIEWS, m_views);
  DDX_Check(pDX, IDC_WBO_SYNONYMS, m_synonyms);
  DDX_Check(pDX, IDC_WBO_PROCEDURES, m_procedures);
  DDX_Text(pDX, IDC_WBO_OWNER, m_owner);
  DDX_Check(pDX, IDC_WBO_INCLUDE_SYSTEM, m_includeSystem);
  DDX_Check(pDX, IDC_WBO_KEYS, m_keys);
  DDX_Check(pDX, IDC_WBO_INFER, m_infer);
  DDX_Check(pDX, IDC_WBO_OPERATORS, m_operators);
  DDX_Check(pDX, IDC_WBO_BOOLEAN_FUNCTIONS, m_booleanFunctions);
  DDX_Check(pDX, IDC_WBO_GENERAL_FUNCTIONS, m_generalFunctions);
  DDX_Check(pDX, IDC_WBO_AGGREGATES, m_aggregates);
  DDX_Check(pDX, IDC_WBO_IMPORT_DEFAULT, m_makeDefault);
}

BOOL KcPPWorkbookImportOptions::OnApply() {
  if (KcWorkbookCatalog* workbook = m_sheet->GetWorkbook()) {
    KcWorkbookImportTypes* types = workbook->GetWorkbookImportTypes();
    types->SetTables(IsCheckedState(m_tables));
    // For a workbook of type 0 the box was hidden, so the stored choice is left untouched.
    if (IsHostWorkbook(workbook)) types->SetQueries(IsCheckedState(m_queries));
    types->SetViews(IsCheckedState(m_views));
    types->SetSynonyms(IsCheckedState(m_synonyms));
    types->SetProcedures(IsCheckedState(m_procedures));
    // A copy is trimmed, so the page's member keeps the text as typed: " abc " is stored as "abc".
    CString owner = m_owner;
    types->SetOwner(owner.Trim());
    types->SetIncludeSystem(IsCheckedState(m_includeSystem));
    types->SetKeys(IsCheckedState(m_keys));
    types->SetInfer(IsCheckedState(m_infer));
    types->SetOperators(IsCheckedState(m_operators));
    types->SetBooleanFunctions(IsCheckedState(m_booleanFunctions));
    types->SetGeneralFunctions(IsCheckedState(m_generalFunctions));
    types->SetAggregates(IsCheckedState(m_aggregates));
    if (IsCheckedState(m_makeDefault)) types->WriteToRegistry();
  }
  return CPropertyPage::OnApply();
}

void KcPPWorkbookImportOptions::OnChanged() { SetModified(); }

void KcPPWorkbookImportOptions::OnItemKindClicked() {
  // At least one of these four kinds has to stay chosen. Queries do not count: with that box alone
  // checked, the message appears and Tables is checked again.
  if (!IsChecked(this, IDC_WBO_TABLES) && !IsChecked(this, IDC_WBO_VIEWS) && !IsChecked(this, IDC_WBO_SYNONYMS) &&
      !IsChecked(this, IDC_WBO_PROCEDURES)) {
    KcUtils::KorMessageBox(this, LoadStudioString(IDS_WBO_CHOOSE_ONE_TYPE), AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
    Check(this, IDC_WBO_TABLES, true);
  }
  SetModified();
}

// Infer on forces Keys on and locks it. Turning Infer off unlocks Keys and leaves it checked,
// whatever it was before.
void KcPPWorkbookImportOptions::OnInferClicked() {
  const bool infer = IsChecked(this, IDC_WBO_INFER);
  if (infer) Check(this, IDC_WBO_KEYS, true);
  EnableItem(this, IDC_WBO_KEYS, !infer);
  SetModified();
}

// The other half of the rule: without Keys there is no Infer. Turning Keys on again does not bring
// Infer back.
void KcPPWorkbookImportOptions::OnKeysClicked() {
  if (!IsChecked(this, IDC_WBO_KEYS)) Check(this, IDC_WBO_INFER, false);
  SetModified();
}

// --------------------------------------------------------- KcPSWorkbookOptions

KcPSWorkbookOptions::KcPSWorkbookOptions(UINT captionId, CWnd* parent)
    : CPropertySheet(captionId, parent),
      m_display(new KcPPWorkbookDisplayOptions(this)),
      m_import(new KcPPWorkbookImportOptions(this)) {
  // AddPage keeps the pointer without taking ownership; the order of the calls is the order of the
  // tabs.
  AddPage(m_display);
  AddPage(m_import);
}

KcPSWorkbookOptions::~KcPSWorkbookOptions() {
  // The sheet created both pages and has to delete them. They hold a plain pointer back to the
  // sheet and must not outlive it.
  delete m_import;
  delete m_display;
}

void KcPSWorkbookOptions::SetWorkbook(KcWorkbookBase* workbook) {
  // Null for a workbook that is no KcWorkbookCatalog; the pages then have nothing to read or
  // write, though the title below still comes from the workbook passed in.
  m_workbook = dynamic_cast<KcWorkbookCatalog*>(workbook);
  // A null or unnamed workbook leaves the title as it was.
  if (workbook != nullptr && !workbook->GetDisplayName().IsEmpty())
    SetTitle(LoadStudioString(IDS_WBO_TITLE_OF) + workbook->GetDisplayName());
}
