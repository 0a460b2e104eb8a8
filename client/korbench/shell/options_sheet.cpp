/*
 * Three pages of a settings dialog that load stored options into member variables, let dialog data
 * exchange carry them to and from the controls, and write them back when applied. The first two
 * pages fill their members before calling the base OnInitDialog, because that call runs
 * DoDataExchange and shows them. The third page has no data exchange: its handlers change an array
 * and its list view together. Handlers that change a setting mostly just call SetModified, and
 * storage is touched only in OnApply. The sheet at the end allocates the pages and deletes them.
 */
#include "client/korbench/shell/options_sheet.h"

#include "client/korbench/shell/check_state.h"
#include "client/korbench/shell/folder_choice.h"

#include "datapak/ui_utilities.h"
#include "gpk/objects/font.h"
#include "platform/afx/controls/standard_controls.h"
#include "platform/afx/dialogs/file_dialog.h"
#include "platform/afx/dialogs/folder_browser.h"
#include "platform/afx/module_state.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/list_controls.h"
#include "platform/user/message_box.h"
#include "platform/user/range_controls.h"
#include "resources/korbenchres/resource.h"

namespace {

// The bounds are shared by the validation in DoDataExchange and the spin steps in StepPoolSize, so
// both accept the same sizes, 2 to 6 inclusive.
constexpr UINT kSmallestPool = 2;
constexpr UINT kLargestPool = 6;


// Setting a font on a dialog does not pass it on to its controls, so each listed field gets it
// separately. Without a default font the page keeps the font of its template, and an id with no
// control on the page is skipped.
void UseDefaultFont(CWnd* page, std::initializer_list<int> fields) {
  CFont* font = KcUtils::GetDefaultUIFont();
  if (font == nullptr) return;
  page->SetFont(font);
  for (int id : fields)
    if (CWnd* field = page->GetDlgItem(id)) field->SetFont(font);
}

}  // namespace

// ---------------------------------------------------------- KcPPStudioOptions

BEGIN_MESSAGE_MAP(KcPPStudioOptions, CPropertyPage)
ON_BN_CLICKED(IDC_OPT_LOGIN_PROMPT, OnChanged)
ON_BN_CLICKED(IDC_OPT_CONNECT_ON_OPEN, OnChanged)
ON_BN_CLICKED(IDC_OPT_ODBC_LOGIN_DIALOG, OnChanged)
ON_BN_CLICKED(IDC_OPT_FULL_LOGIN_PROMPTING, OnChanged)
ON_BN_CLICKED(IDC_OPT_DEFAULT_WORKBOOK, OnChanged)
ON_BN_CLICKED(IDC_OPT_LOGGING, OnLoggingClicked)
ON_BN_CLICKED(IDC_OPT_LOGGING_BROWSE, OnBrowse)
ON_EN_CHANGE(IDC_OPT_POOL_SIZE, OnChanged)
ON_EN_CHANGE(IDC_OPT_LOGGING_FILE, OnChanged)
ON_CBN_SELCHANGE(IDC_OPT_UI_FONT, OnFontChosen)
ON_NOTIFY(UDN_DELTAPOS, IDC_OPT_POOL_SIZE_SPIN, OnPoolDeltaPos)
END_MESSAGE_MAP()

KcPPStudioOptions::KcPPStudioOptions() : CPropertyPage(IDD_OPTIONS_LOGIN) {}

// The order matters here: the members and the font list must be ready before the base call, which
// runs DoDataExchange to load the controls, and FollowLogging must come after it, since it reads
// the check box just loaded. Without an application object the values come from m_options as
// constructed.
BOOL KcPPStudioOptions::OnInitDialog() {
  if (KcKorbenchApp* app = GetStudioApp()) m_options = app->ReadGeneralOptions();
  m_loginPrompt = CheckStateOf(m_options.loginPromptOnStartup);
  m_connectOnOpen = CheckStateOf(m_options.connectOnOpen);
  m_odbcLoginDialog = CheckStateOf(m_options.useOdbcLoginDialog);
  m_fullLoginPrompting = CheckStateOf(m_options.fullLoginPrompting);
  m_poolSize = static_cast<UINT>(m_options.connectionPoolSize);
  m_logging = CheckStateOf(m_options.logging);
  m_loggingFile = m_options.loggingFile;
  // An empty stored face stands for the default sans serif face; the combo box then shows that
  // face's real name, and applying the page stores the name.
  m_fontFace = m_options.uiFontFace.IsEmpty() ? KcFont::GetDefaultSansSerifFaceName() : m_options.uiFontFace;
  m_defaultWorkbook = CheckStateOf(KcWorkbooksOptions().m_bCreateAndLoadCatalog);
  UseDefaultFont(this, {IDC_OPT_POOL_SIZE, IDC_OPT_LOGGING_FILE, IDC_OPT_UI_FONT});
  // The names go in before the base call so that DDX_CBString finds m_fontFace among them and can
  // select it.
  if (const CStringArray* fonts = KcFont::GetFontNames())
    for (int i = 0; i < fonts->GetSize(); ++i)
      ::SendDlgItemMessage(GetSafeHwnd(), IDC_OPT_UI_FONT, CB_ADDSTRING, 0,
                           reinterpret_cast<LPARAM>(LPCTSTR(fonts->GetAt(i))));
  CPropertyPage::OnInitDialog();
  FollowLogging();
  return TRUE;
}

// Runs in both directions: it loads the controls when the page opens and reads them back when
// m_bSaveAndValidate is set. A failed check throws out of this method, so on saving the fields
// after the failing one are not read.
void KcPPStudioOptions::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  DDX_Check(pDX, IDC_OPT_LOGIN_PROMPT, m_loginPrompt);
  DDX_Check(pDX, IDC_OPT_CONNECT_ON_OPEN, m_connectOnOpen);
  DDX_Check(pDX, IDC_OPT_ODBC_LOGIN_DIALOG, m_odbcLoginDialog);
  DDX_Check(pDX, IDC_OPT_FULL_LOGIN_PROMPTING, m_fullLoginPrompting);
  DDX_Text(pDX, IDC_OPT_POOL_SIZE, m_poolSize);
  // Must directly follow the DDX_Text of the same control, because a failed range check puts the
  // focus back on the control prepared last.
  DDV_MinMaxUInt(pDX, m_poolSize, kSmallestPool, kLargestPool);
  DDX_Check(pDX, IDC_OPT_DEFAULT_WORKBOOK, m_defaultWorkbook);
  DDX_Check(pDX, IDC_OPT_LOGGING, m_logging);
  DDX_Text(pDX, IDC_OPT_LOGGING_FILE, m_loggingFile);
  DDX_CBString(pDX, IDC_OPT_UI_FONT, m_fontFace);
  // Checked on saving only, and only with logging on: an empty file name is fine while logging is
  // off. It stands last because it needs both m_logging and m_loggingFile already read from the
  // controls.
  if (pDX->m_bSaveAndValidate && IsCheckedState(m_logging) && m_loggingFile.IsEmpty()) {
    KcUtils::KorMessageBox(LoadStudioString(IDS_ENTER_LOG_FILE), AfxGetAppName(), MB_OK);
    // Names the control that Fail returns the focus to; otherwise it would be the font list, the
    // one exchanged last.
    pDX->PrepareCtrl(IDC_OPT_LOGGING_FILE);
    pDX->Fail();
  }
}

// Uses the members as they are: the framework has already run the data exchange when the page is
// validated, before it calls this.
BOOL KcPPStudioOptions::OnApply() {
  KcKorbenchApp* app = GetStudioApp();
  if (app == nullptr) return CPropertyPage::OnApply();
  // Read afresh rather than taken from m_options, so that any setting this page does not show is
  // written back with its current stored value.
  KsGeneralOptions options = app->ReadGeneralOptions();
  options.loginPromptOnStartup = IsCheckedState(m_loginPrompt);
  options.connectOnOpen = IsCheckedState(m_connectOnOpen);
  options.useOdbcLoginDialog = IsCheckedState(m_odbcLoginDialog);
  options.fullLoginPrompting = IsCheckedState(m_fullLoginPrompting);
  options.connectionPoolSize = static_cast<int>(m_poolSize);
  options.logging = IsCheckedState(m_logging);
  options.loggingFile = m_loggingFile;
  options.uiFontFace = m_fontFace;
  app->WriteGeneralOptions(options);
  // Only this page's workbook option changes; the others keep what is stored.
  KcWorkbooksOptions workbooks;
  workbooks.m_bCreateAndLoadCatalog = IsCheckedState(m_defaultWorkbook);
  workbooks.Save();
  return CPropertyPage::OnApply();
}

void KcPPStudioOptions::OnChanged() { SetModified(); }

// Asks the check box itself, not m_logging, because a click changes the control at once while the
// member follows only at the next data exchange.
void KcPPStudioOptions::FollowLogging() {
  const BOOL on = ::IsDlgButtonChecked(GetSafeHwnd(), IDC_OPT_LOGGING) == BST_CHECKED;
  ::EnableWindow(::GetDlgItem(GetSafeHwnd(), IDC_OPT_LOGGING_FILE), on);
  ::EnableWindow(::GetDlgItem(GetSafeHwnd(), IDC_OPT_LOGGING_BROWSE), on);
}

void KcPPStudioOptions::OnLoggingClicked() {
  FollowLogging();
  SetModified();
}

void KcPPStudioOptions::OnBrowse() {
  // An open dialog that requires an existing folder but not an existing file, so the name of a log
  // file yet to be created can be typed.
  CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST, "Log Files (*.txt)|*.txt||", this);
  // The dialog structure keeps only a pointer to the title, so this string has to live until
  // DoModal returns.
  const CString title = LoadStudioString(IDS_CHOOSE_A_FILE);
  dialog.m_ofn.lpstrTitle = title;
  if (dialog.DoModal() != IDOK) return;
  ::SetDlgItemTextA(GetSafeHwnd(), IDC_OPT_LOGGING_FILE, dialog.GetPathName());
  // Only the edit control has the new path so far; m_loggingFile receives it at the next data
  // exchange.
  SetModified();
}

// A font chosen is stored with the page, without marking it changed.
void KcPPStudioOptions::OnFontChosen() {}

// Moves by one whatever the size of delta, so an accelerated spin of 5 still changes the pool by
// 1. The return value tells whether the size changed.
bool KcPPStudioOptions::StepPoolSize(UINT size, int delta, UINT* stepped) {
  if (delta > 0 && size < kLargestPool) {
    *stepped = size + 1;
    return true;
  }
  // The upper limit is one above the largest pool so that a typed 7 can step down to 6. A typed 8
  // stays as it is, and so does 2, the smallest.
  if (delta < 0 && size > kSmallestPool && size <= kLargestPool + 1) {
    *stepped = size - 1;
    return true;
  }
  *stepped = size;
  return false;
}

// The handler sets the number itself and answers 1, which makes the up-down control drop its own
// change; otherwise the two could both move it. With 3 in the field, the up arrow sends iDelta -1,
// which becomes a delta of 1 and shows 4. Text that is not a number leaves read false and only
// beeps.
void KcPPStudioOptions::OnPoolDeltaPos(NMHDR* pNMHDR, LRESULT* pResult) {
  const auto* change = reinterpret_cast<NMUPDOWN*>(pNMHDR);
  BOOL read = FALSE;
  const UINT size = ::GetDlgItemInt(GetSafeHwnd(), IDC_OPT_POOL_SIZE, &read, FALSE);
  UINT stepped = size;
  // The up-down control's upward step is a negative delta.
  if (read && StepPoolSize(size, -change->iDelta, &stepped)) {
    ::SetDlgItemInt(GetSafeHwnd(), IDC_OPT_POOL_SIZE, stepped, FALSE);
    SetModified();
  } else {
    ::MessageBeep(MB_OK);
  }
  *pResult = 1;
}

// ------------------------------------------------------- KcPPWorkbooksOptions

BEGIN_MESSAGE_MAP(KcPPWorkbooksOptions, CPropertyPage)
ON_BN_CLICKED(IDC_OPT_RELOAD_WORLDS, OnChanged)
ON_BN_CLICKED(IDC_OPT_OPEN_WORKBOOKS, OnChanged)
ON_BN_CLICKED(IDC_OPT_INSPECTOR_DOCKABLE, OnChanged)
ON_BN_CLICKED(IDC_OPT_PALETTE_DOCKABLE, OnChanged)
ON_BN_CLICKED(IDC_OPT_EXT_TITLES, OnChanged)
ON_BN_CLICKED(IDC_OPT_SHOW_OWNERS, OnChanged)
ON_BN_CLICKED(IDC_OPT_SAVE_WORKBOOKS_PROMPT, OnChanged)
ON_BN_CLICKED(IDC_OPT_TABLE_OWNERS, OnChanged)
ON_BN_CLICKED(IDC_OPT_REFRESH_PROMPT, OnChanged)
ON_BN_CLICKED(IDC_OPT_CACHE_SCENES, OnChanged)
ON_BN_CLICKED(IDC_OPT_BAR_TOP, OnChanged)
ON_BN_CLICKED(IDC_OPT_BAR_BOTTOM, OnChanged)
END_MESSAGE_MAP()

KcPPWorkbooksOptions::KcPPWorkbooksOptions() : CPropertyPage(IDD_OPTIONS_WORKSPACE) {}

// The values come from three places: the studio options, the separate scene cache setting and the
// workbook options. The last need no application object, so they are read even when there is none,
// while the others then keep the defaults of their members.
BOOL KcPPWorkbooksOptions::OnInitDialog() {
  if (KcKorbenchApp* app = GetStudioApp()) {
    const KsStudioOptions options = app->ReadStudioOptions();
    m_reloadWorlds = CheckStateOf(options.reloadWorldsAtStartup);
    m_inspectorDockable = CheckStateOf(options.objectInspectorDockable);
    m_paletteDockable = CheckStateOf(options.paletteDockable);
    m_extTitles = CheckStateOf(options.noExtTitle);
    m_showOwners = CheckStateOf(options.showOwners);
    m_tableOwners = CheckStateOf(options.specifyTableOwners);
    // Reduced to 0 or 1 because DDX_Radio takes the zero-based index of a button in the group; a
    // stored style of 2 selects index 1.
    m_windowBar = options.windowBarStyle != 0 ? 1 : 0;
    m_cacheScenes = CheckStateOf(app->GetCacheSceneData());
  }
  const KcWorkbooksOptions workbooks;
  m_openWorkbooks = CheckStateOf(workbooks.m_bOpenWorkbooksWithWorld);
  m_saveWorkbooksPrompt = CheckStateOf(workbooks.m_bPromptToSaveWorkbooksInWorldLocation);
  m_refreshPrompt = CheckStateOf(workbooks.m_bPromptToRefreshWorkbook);
  UseDefaultFont(this, {});
  return CPropertyPage::OnInitDialog();
}

void KcPPWorkbooksOptions::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  DDX_Check(pDX, IDC_OPT_RELOAD_WORLDS, m_reloadWorlds);
  DDX_Check(pDX, IDC_OPT_OPEN_WORKBOOKS, m_openWorkbooks);
  DDX_Check(pDX, IDC_OPT_INSPECTOR_DOCKABLE, m_inspectorDockable);
  DDX_Check(pDX, IDC_OPT_PALETTE_DOCKABLE, m_paletteDockable);
  DDX_Check(pDX, IDC_OPT_EXT_TITLES, m_extTitles);
  DDX_Check(pDX, IDC_OPT_SHOW_OWNERS, m_showOwners);
  DDX_Check(pDX, IDC_OPT_SAVE_WORKBOOKS_PROMPT, m_saveWorkbooksPrompt);
  DDX_Check(pDX, IDC_OPT_TABLE_OWNERS, m_tableOwners);
  DDX_Check(pDX, IDC_OPT_REFRESH_PROMPT, m_refreshPrompt);
  DDX_Check(pDX, IDC_OPT_CACHE_SCENES, m_cacheScenes);
  // Must name the first button of the radio group; the member is then the index of the button
  // checked, not a command id.
  DDX_Radio(pDX, IDC_OPT_BAR_TOP, m_windowBar);
}

BOOL KcPPWorkbooksOptions::OnApply() {
  KcKorbenchApp* app = GetStudioApp();
  if (app == nullptr) return CPropertyPage::OnApply();
  KsStudioOptions options;
  options.reloadWorldsAtStartup = IsCheckedState(m_reloadWorlds);
  options.objectInspectorDockable = IsCheckedState(m_inspectorDockable);
  options.paletteDockable = IsCheckedState(m_paletteDockable);
  options.noExtTitle = IsCheckedState(m_extTitles);
  options.showOwners = IsCheckedState(m_showOwners);
  options.specifyTableOwners = IsCheckedState(m_tableOwners);
  options.windowBarStyle = m_windowBar;
  app->WriteStudioOptions(options);
  // Made anew just before saving, so the catalog option that the login page stores in the same
  // workbook options is carried over and not replaced by an older value.
  KcWorkbooksOptions workbooks;
  workbooks.m_bOpenWorkbooksWithWorld = IsCheckedState(m_openWorkbooks);
  workbooks.m_bPromptToSaveWorkbooksInWorldLocation = IsCheckedState(m_saveWorkbooksPrompt);
  workbooks.m_bPromptToRefreshWorkbook = IsCheckedState(m_refreshPrompt);
  workbooks.Save();
  // The scene cache is not a field of the studio options and goes through a setter of its own.
  app->SetCacheSceneData(IsCheckedState(m_cacheScenes));
  return CPropertyPage::OnApply();
}

void KcPPWorkbooksOptions::OnChanged() { SetModified(); }

// ---------------------------------------------------- KcPPFileLocationOptions

BEGIN_MESSAGE_MAP(KcPPFileLocationOptions, CPropertyPage)
ON_BN_CLICKED(IDC_OPT_LOCATION_CLEAR, OnClear)
ON_BN_CLICKED(IDC_OPT_LOCATION_EDIT, OnEdit)
ON_NOTIFY(NM_DBLCLK, IDC_OPT_LOCATIONS, OnLocationDoubleClick)
END_MESSAGE_MAP()

KcPPFileLocationOptions::KcPPFileLocationOptions() : CPropertyPage(IDD_OPTIONS_FILE_LOCATIONS) {}

// The base call may come first here, unlike on the other pages, since no member is exchanged with
// a control; the list is filled by hand below. The index in m_locations is also the row number, so
// the order used here, in rowTexts and in OnApply has to be the same.
BOOL KcPPFileLocationOptions::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  if (KcKorbenchApp* app = GetStudioApp()) {
    const KsFileLocations locations = app->ReadFileLocations();
    m_locations[0] = locations.worlds;
    m_locations[1] = locations.workbooks;
    m_locations[2] = locations.images;
    m_locations[3] = locations.publishedLocalWorlds;
  }
  UseDefaultFont(this, {IDC_OPT_LOCATIONS});
  m_list.SubclassDlgItem(IDC_OPT_LOCATIONS, this);
  m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
  if (KcUtils::IsAppBiDiEnabled()) m_list.ModifyStyleEx(0, WS_EX_LAYOUTRTL);
  CRect client;
  m_list.GetClientRect(&client);
  // The second column gets the rest less the width of a vertical scroll bar, so that one can
  // appear without forcing a horizontal one. A client width of 500 with a 17 pixel bar gives 300
  // and 183.
  const int typesWidth = client.Width() * 60 / 100;
  m_list.InsertColumn(0, LoadStudioString(IDS_LOCATION_FILE_TYPES), LVCFMT_LEFT, typesWidth);
  m_list.InsertColumn(1, LoadStudioString(IDS_LOCATION_PLACE), LVCFMT_LEFT,
                      client.Width() - typesWidth - ::GetSystemMetrics(SM_CXVSCROLL));
  const UINT rowTexts[] = {IDS_LOCATION_WORLDS, IDS_LOCATION_WORKBOOKS, IDS_LOCATION_IMAGES, IDS_LOCATION_PUBLISHED};
  for (int row = 0; row < 4; ++row) {
    m_list.InsertItem(row, LoadStudioString(rowTexts[row]));
    m_list.SetItemText(row, 1, m_locations[row]);
  }
  // Starts with the first row selected, so Clear and Edit have a row to work on at once.
  m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  return TRUE;
}

// Gives -1 when no row is selected, which is why the callers check the range before indexing
// m_locations.
int KcPPFileLocationOptions::SelectedRow() const { return m_list.GetNextItem(-1, LVNI_SELECTED); }

void KcPPFileLocationOptions::OnClear() {
  const int row = SelectedRow();
  if (row < 0 || row > 3) return;
  // Changes only the page's copy; the stored location stays until OnApply, so cancelling the sheet
  // brings it back.
  m_locations[row].Empty();
  m_list.SetItemText(row, 1, "");
  SetModified();
}

void KcPPFileLocationOptions::OnEdit() {
  const int row = SelectedRow();
  if (row < 0 || row > 3) return;
  // Titled with the row's folder, which it opens at.
  CString folder = m_locations[row];
  if (!ChooseFolder(GetSafeHwnd(), m_locations[row], BIF_RETURNONLYFSDIRS, folder)) return;
  m_locations[row] = folder;
  m_list.SetItemText(row, 1, folder);
  SetModified();
}

// The row comes from the selection, not from the notification, so a double click that leaves no
// row selected does nothing.
void KcPPFileLocationOptions::OnLocationDoubleClick(NMHDR*, LRESULT* result) {
  OnEdit();
  *result = 0;
}

// Writes all four locations together, changed or not. No data exchange is needed first, as the
// Clear and Edit handlers keep m_locations in step with the list.
BOOL KcPPFileLocationOptions::OnApply() {
  if (KcKorbenchApp* app = GetStudioApp()) {
    KsFileLocations locations;
    locations.worlds = m_locations[0];
    locations.workbooks = m_locations[1];
    locations.images = m_locations[2];
    locations.publishedLocalWorlds = m_locations[3];
    app->WriteFileLocations(locations);
  }
  return CPropertyPage::OnApply();
}

// --------------------------------------------------------- KcPSKorvaneOptions

KcPSKorvaneOptions::KcPSKorvaneOptions(UINT captionId, CWnd* parent)
    : CPropertySheet(captionId, parent),
      m_login(new KcPPStudioOptions),
      m_workspace(new KcPPWorkbooksOptions),
      m_locations(new KcPPFileLocationOptions) {
  // The order of the calls is the order of the tabs.
  AddPage(m_login);
  AddPage(m_workspace);
  AddPage(m_locations);
}

// AddPage only records the pointers and the base class does not delete pages added this way, so
// the sheet has to free them itself.
KcPSKorvaneOptions::~KcPSKorvaneOptions() {
  delete m_locations;
  delete m_workspace;
  delete m_login;
}
