/*
 * Runs the studio's application object: it owns the managers, the recent lists and the web
 * session, turns menu commands into work on documents and databases, and releases everything in
 * order of dependence. Files open through OpenDocumentFile, worlds kept in a database through
 * OpenWorldDocument, and the recent entries join these same paths. OpenDbms announces a new
 * connection to the open worlds. Disconnecting goes the other way round: documents are settled
 * first, then worlds, tree and requests forget the database, and only then is it closed. The free
 * functions give other code the frame, status bar and output, and cope with there being no frame.
 */
#include "client/korbench/shell/korbench_app.h"

#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "axl/controls/control_container.h"
#include "axl/functions/function_library.h"
#include "client/korbench/formula/formula_catalogue.h"
#include "client/korbench/graphwizard/graph_wizard_dlg.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/project/project_doc_template.h"
#include "client/korbench/query/db_request_mgr.h"
#include "client/korbench/query/dbms.h"
#include "client/korbench/factories/drawing_model.h"
#include "client/korbench/shell/component_doc.h"
#include "client/korbench/shell/component_info.h"
#include "client/korbench/shell/main_frame.h"
#include "client/korbench/shell/options_sheet.h"
#include "client/korbench/shell/workbook_options_sheet.h"
#include "client/korbench/shell/studio_file_dialog.h"
#include "client/korbench/shell/studio_recent_files.h"
#include "client/korbench/shell/world_manager_bar.h"
#include "client/korbench/workbook/workbook_document.h"
#include "client/korbench/workbook/workbook_manager.h"
#include "client/korbench/workbook/workbook_tree.h"
#include "common/dblink/data_source_admin.h"
#include "common/dblink/db_conn_open_options.h"
#include "common/dblink/log_writer.h"
#include "datapak/html_help.h"
#include "datapak/ui_utilities.h"
#include "kit3d/kit3d.h"
#include "platform/afx/editor/syntax_language.h"
#include "platform/afx/docview/command_ids.h"
#include "platform/afx/docview/doc_manager.h"
#include "platform/afx/frames/frame_wnd.h"
#include "platform/afx/win_thread.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/module.h"
#include "platform/kernel/process.h"
#include "platform/kernel/registry_batch.h"
#include "platform/odbc/administrator_dialogs.h"
#include "platform/user/message_queue.h"
#include "resources/korbenchres/resource.h"
#include "winext/app/internet_session.h"
#include "winext/app/wait_cursor.h"
#include "workbook/workbook.h"

BEGIN_MESSAGE_MAP(KcKorbenchApp, KcApplication)
ON_COMMAND(ID_FILE_NEW, OnFileNew)
ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
ON_COMMAND_EX_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE1 + 15, OnOpenRecentFile)
ON_UPDATE_COMMAND_UI(ID_FILE_MRU_FILE1, OnUpdateRecentWorlds)
ON_UPDATE_COMMAND_UI(ID_FILE_MRU_FILE1 + 8, OnUpdateRecentWorkbooks)
ON_COMMAND(ID_APP_EXIT, OnAppExit)
ON_COMMAND(ID_NEW_WORKBOOK, OnNewWorkbook)
ON_COMMAND(ID_OPEN_WORKBOOK, OnOpenWorkbook)
ON_COMMAND(ID_SNAP_TO_GRID, OnSnapToGrid)
ON_UPDATE_COMMAND_UI(ID_SNAP_TO_GRID, OnUpdateSnapToGrid)
ON_COMMAND(ID_ODBC_ADMINISTRATOR, OnOdbcAdministrator)
ON_COMMAND(ID_TEST_DATA_SOURCE, OnTestDataSource)
ON_UPDATE_COMMAND_UI(ID_TEST_DATA_SOURCE, OnUpdateTestDataSource)
ON_UPDATE_COMMAND_UI(ID_UNUSED_COMMAND, OnUpdateUnusedCommand)
ON_COMMAND(ID_OPTIONS, OnOptions)
ON_COMMAND(ID_CONNECT, OnConnect)
ON_COMMAND(ID_DISCONNECT, OnDisconnect)
ON_UPDATE_COMMAND_UI(ID_DISCONNECT, OnUpdateDisconnect)
ON_COMMAND(ID_QUERY_GROUPS, EditQueryGroups)
ON_COMMAND(ID_EDIT_CONNECTIONS, EditConnections)
ON_UPDATE_COMMAND_UI(ID_EDIT_CONNECTIONS, OnUpdateEditConnections)
ON_COMMAND(ID_WORKBOOK_OPTIONS, OnWorkbookOptions)
ON_UPDATE_COMMAND_UI(ID_WORKBOOK_OPTIONS, OnUpdateWorkbookOptions)
ON_COMMAND(ID_SEND_TO_HOST, OnSendToHost)
ON_UPDATE_COMMAND_UI(ID_QUERY_GROUPS, OnUpdateEditQueryGroups)
END_MESSAGE_MAP()

namespace {

constexpr UINT kFirstRecentWorld = ID_FILE_MRU_FILE1;
// An id below this one is a world, one from here on a workbook. With four entries each, the worlds
// use the first id + 0 to + 3 and the workbooks + 8 to + 11, all inside the sixteen ids of the
// message map's range.
constexpr UINT kFirstRecentWorkbook = ID_FILE_MRU_FILE1 + 8;
constexpr int kRecentEntries = 4;

}  // namespace

// The workbook tree is built from the workbook manager's pointer. Members are initialised in the
// order the class declares them, whatever the order here, so the manager must stay declared before
// the tree.
KcKorbenchApp::KcKorbenchApp(LPCTSTR lpszAppName)
    : m_pDrawingModel(new KcDrawingModel),
      m_pDbmsManager(new KcDbmsManager),
      m_pDbRequestMgr(new KcDbRequestMgr),
      m_pFunctionLibraries(new KcFunctionLibraryDLP),
      m_pWorkbookManager(new KcWorkbookManager),
      m_pWorkbookTree(new KcWorkbookTree(m_pWorkbookManager)),
      m_pHelp(new CKorHTMLHelp("Studio")) {
  if (lpszAppName != nullptr) {
    // The name is released with free, so its replacement has to come from strdup and not from new.
    // A null argument leaves the base's name alone.
    std::free(const_cast<LPTSTR>(m_pszAppName));
    m_pszAppName = strdup(lpszAppName);
  }
  // The manager registered before is kept, and the destructor puts it back.
  m_pPreviousCommandMgr = SetStudioCommandMgr(&m_commandMgr);
  KcDrawingModel::SetApplicationModel(m_pDrawingModel);
  m_pGraphWizardMaker = new KcStudioGraphWizardMaker;
}

KcKorbenchApp::~KcKorbenchApp() {
  // A frame still open goes first: its end disconnects the databases.
  if (m_pMainFrame != nullptr) {
    // No longer the main window first: its end would post the thread's quit.
    if (m_pMainWnd == m_pMainFrame) m_pMainWnd = nullptr;
    // An MFC frame deletes itself when its window is destroyed, so only the pointer is cleared
    // afterwards.
    if (m_pMainFrame->GetSafeHwnd() != nullptr) m_pMainFrame->DestroyWindow();
    m_pMainFrame = nullptr;
  }
  delete m_pWorldRecentList;
  m_pWorldRecentList = nullptr;
  delete m_pWorkbookRecentList;
  m_pWorkbookRecentList = nullptr;
  delete m_pWebSession;
  m_pWebSession = nullptr;
  // Fetches end before the databases close, and the databases (whose
  // catalogue loads may still run) before their workbooks go.
  delete m_pDbRequestMgr;
  m_pDbRequestMgr = nullptr;
  delete m_pDbmsManager;
  m_pDbmsManager = nullptr;
  // The tree was given the manager's pointer when it was built, so it has to go before the manager
  // does.
  delete m_pWorkbookTree;
  m_pWorkbookTree = nullptr;
  delete m_pWorkbookManager;
  m_pWorkbookManager = nullptr;
  // This static pointer would outlive the libraries deleted below. It is cleared only while it
  // still names them, as someone else may have registered theirs since.
  if (KcFunctionLibraryBridge::m_pfunctionLibraries == m_pFunctionLibraries)
    KcFunctionLibraryBridge::m_pfunctionLibraries = nullptr;
  // The libraries another registered (a tool's, a test's) stay theirs.
  if (KcFunctionLibraryMgr::GetFunctionLibraries() == m_pFunctionLibraries)
    KcFunctionLibraryMgr::SetFunctionLibraries(nullptr);
  delete m_pFunctionLibraries;
  delete m_pGraphWizardMaker;
  if (GetDrawingModel() == m_pDrawingModel) KcDrawingModel::SetApplicationModel(nullptr);
  delete m_pDrawingModel;
  delete m_pHelp;
  // The history goes with its documents' application.
  m_commandMgr.AddCommand(nullptr);
  // The member m_commandMgr is destroyed right after this body ends, so the global registration
  // must have left it by then.
  SetStudioCommandMgr(m_pPreviousCommandMgr);
}

// ----------------------------------------------------------------- start-up

BOOL KcKorbenchApp::InitInstance() {
  // The SQL editor's colours, from the language file beside the program.
  CSyntaxLanguage::LoadFile(GetProgramFolder() + "/SQLEditor.ini");
  // The host product the machine records stays the one in use.
  CString hostName;
  GetApiInterfaceName(hostName);
  // The recorded name becomes a number: "Jov" gives 1, "Transvo" 2 and anything else, an empty
  // name included, 0. The comparison heeds case.
  m_nHostProduct = hostName == "Jov" ? 1 : hostName == "Transvo" ? 2 : 0;
  WriteApiInterfaceName();
  // The 3D kit's controls and their property page exist for the property
  // sheet and the design views.
  RegisterKit3DClasses();
  // Nothing below runs when the base class fails: no connection is restored, no recent list is
  // read and no world is reopened.
  if (!KcApplication::InitInstance()) return FALSE;
  m_worldReloaded = false;
  RestoreConnectionInfo();
  // The lists have to be read before ReopenMostRecentWorld asks for entry 0, and this call is the
  // one that passes their size.
  LoadRecentFileLists(kRecentEntries);
  CString commandLine = CommandLineOf();
  // Lowered so that the searches below also find names such as "BUDGET.KPX". Only this copy
  // changes, and it is also the text StartHostExchange receives.
  commandLine.MakeLower();
  // A world or workbook named on the command line stays what opens: the
  // most recent world is not reopened over it.
  const bool namesFile = commandLine.Find(".kpx") >= 0 || commandLine.Find(".kwp") >= 0 ||
                         commandLine.Find(".kwb") >= 0 || commandLine.Find("joveditlayout") >= 0;
  // The default of 1 means that a profile without this value reopens the last world; only a stored
  // value other than 1 turns that off.
  if (GetProfileInt("Options", "ReloadWorldsAtStartup", 1) == 1 && !namesFile) ReopenMostRecentWorld();
  if (commandLine.Find("joveditlayout") >= 0) StartHostExchange(commandLine);
  if (m_nCmdShow == -1) m_nCmdShow = SW_SHOWNORMAL;
  if (m_pMainWnd != nullptr) {
    m_pMainWnd->ShowWindow(m_nCmdShow);
    m_pMainWnd->UpdateWindow();
    // Posted and not sent, so the frame handles it from the message loop once the start-up has
    // returned.
    if (m_nCmdShow == SW_SHOWMAXIMIZED) m_pMainWnd->PostMessage(WM_POSTACTION, FrameActionStartUpEnd, 0);
  }
  // OpenDocumentFile searches this text to recognise a file named at the start. Emptied here, it
  // no longer matches, and a workbook that fails to open later is reported as a plain failure.
  if (m_lpCmdLine != nullptr) m_lpCmdLine[0] = '\0';
  return TRUE;
}

// A workbook named on the command line that does not open is replaced by a new empty world, so the
// studio does not start without a document. The caller then gets that world's document, not null.
// Any other failure, or a null name, passes the base's answer on. The name must occur in the
// command line exactly as given, case included.
CDocument* KcKorbenchApp::OpenDocumentFile(LPCTSTR lpszFileName) {
  CDocument* document = KcApplication::OpenDocumentFile(lpszFileName);
  if (document != nullptr || lpszFileName == nullptr || !IsWorkbookPath(lpszFileName) ||
      CommandLineOf().Find(lpszFileName) < 0)
    return document;
  KcProjectDocTemplate* projectTemplate = FindProjectDocTemplate();
  return projectTemplate != nullptr ? projectTemplate->OpenDocumentFile(nullptr) : nullptr;
}

CString KcKorbenchApp::CommandLineOf() const { return m_lpCmdLine != nullptr ? CString(m_lpCmdLine) : CString(); }

void KcKorbenchApp::ReopenMostRecentWorld() {
  const CString path = GetWorldRecentFileList()->GetEntry(0);
  // Without an entry the method leaves before anything is closed, so the documents already open
  // stay.
  if (path.IsEmpty()) return;
  CloseAllDocuments(FALSE);
  if (OpenDocumentFile(path) != nullptr) {
    m_worldReloaded = true;
    return;
  }
  // Everything was closed above, so a failed reopening still has to end with a world: a new empty
  // one takes its place. The flag m_worldReloaded then stays false.
  if (KcProjectDocTemplate* projectTemplate = FindProjectDocTemplate()) projectTemplate->OpenDocumentFile(nullptr);
}

COccManager* KcKorbenchApp::GetOccManager() {
  // Made at the first call and kept until the program ends. Callers get the same manager each time
  // and must not delete it.
  static KcOccManager manager;
  return &manager;
}

int KcKorbenchApp::GetSplashScreenBitmapID() { return m_startup.splash ? IDB_STUDIO_SPLASH : 0; }

bool KcKorbenchApp::CreateDocTemplates() {
  // The application's name from the studio's resources, which are loaded
  // by now.
  CString name;
  // A missing or empty resource string leaves the name the constructor set.
  if (name.LoadString(IDS_STUDIO_APP_NAME) && !name.IsEmpty()) {
    std::free(const_cast<LPTSTR>(m_pszAppName));
    m_pszAppName = strdup(name);
  }
  auto* projectTemplate = new KcProjectDocTemplate;
  // As in MFC, the application takes over the templates added here, so nothing in this class
  // deletes them. Until this has run, the two Find...DocTemplate methods answer null.
  AddDocTemplate(projectTemplate);
  AddDocTemplate(new KcWorkbookDocTemplate);
  return true;
}

bool KcKorbenchApp::CreateMainFrame() {
  if (m_pMainFrame != nullptr) return true;
  auto* frame = new KcMainFrame;
  if (!frame->Create(m_startup.width, m_startup.height)) return false;
  // Both pointers are set only after the creation has succeeded. Code that runs during Create
  // still finds no frame, and a failed creation leaves none behind.
  m_pMainFrame = frame;
  m_pMainWnd = frame;
  return true;
}

bool KcKorbenchApp::preCommandLineOperations() {
  LoadFunctionLibraries();
  return true;
}

void KcKorbenchApp::LoadFunctionLibraries() {
  // The libraries are loaded first and published afterwards, through both static registrations, so
  // nobody reaches them half filled by that way. The destructor withdraws the same two
  // registrations.
  m_pFunctionLibraries->LoadLibraries();
  KcFunctionLibraryBridge::m_pfunctionLibraries = m_pFunctionLibraries;
  KcFunctionLibraryMgr::SetFunctionLibraries(m_pFunctionLibraries);
  // Without a frame window the libraries are in use all the same; only the report about them is
  // left out.
  if (m_pMainFrame == nullptr || m_pMainFrame->GetSafeHwnd() == nullptr) return;
  if (m_pFunctionLibraries->IsEmpty()) {
    m_pMainFrame->AddOutputMessage(LoadStudioString(IDS_NO_FUNCTION_LIBRARY), OutputWarning);
    return;
  }
  for (POSITION position = m_pFunctionLibraries->GetHeadPosition(); position != nullptr;) {
    KcFunctionLibrary* library = m_pFunctionLibraries->GetNext(position);
    // A library that carries no name of its own is reported under its file name.
    const CString name = library->GetLibName().IsEmpty() ? library->GetFileName() : library->GetLibName();
    CString text;
    text.FormatMessage(LoadStudioString(IDS_FUNCTION_LIBRARY_LOADED), LPCTSTR(name), LPCTSTR(library->GetVersionText()));
    m_pMainFrame->AddOutputMessage(text, OutputInformation);
  }
}

int KcKorbenchApp::ExitInstance() {
  korvane::RegistryWriteBatch batch;  // both lists and the base's settings in one write
  if (m_pWorldRecentList != nullptr) m_pWorldRecentList->WriteList();
  if (m_pWorkbookRecentList != nullptr) m_pWorkbookRecentList->WriteList();
  return KcApplication::ExitInstance();
}

BOOL KcKorbenchApp::OnIdle(LONG lCount) {
  if (m_pMainFrame != nullptr && m_pMainFrame->GetSafeHwnd() != nullptr) m_pMainFrame->DelayUpdateFrameTitle();
  // The count is 0 only in the first round of an idle period, so the template's idle work runs
  // once per period and not in every round.
  if (lCount == 0)
    if (KcProjectDocTemplate* projectTemplate = FindProjectDocTemplate()) projectTemplate->OnIdle();
  return KcApplication::OnIdle(lCount);
}

BOOL KcKorbenchApp::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // The undo manager sees each command first. What it handles never reaches the message map or the
  // base class.
  if (m_appUndoMgr.OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  return KcApplication::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL KcKorbenchApp::SaveAllModified() {
  // The answer of DisconnectAll is ignored here on purpose: an end without saving must go on even
  // if a database refuses to close.
  if (m_endingWithoutSaving) {
    DisconnectAll(false);
    return TRUE;
  }
  // The order matters: the base class asks about changed documents first, and if the user cancels
  // there, the databases have not been touched. The disconnect asks no second time. TRUE needs the
  // consent of both.
  if (KcApplication::SaveAllModified() && DisconnectAll(false)) return TRUE;
  // The program stays open after a refusal, so the active child window is activated again.
  if (m_pMainFrame != nullptr && m_pMainFrame->GetSafeHwnd() != nullptr)
    if (CMDIChildWnd* child = m_pMainFrame->MDIGetActive()) child->MDIActivate();
  return FALSE;
}

void KcKorbenchApp::EndWithoutSaving() {
  // Set before the close is posted, because closing the frame leads to SaveAllModified, which must
  // find the flag already there. Without a frame window there is nothing to close, and the message
  // loop is ended directly.
  m_endingWithoutSaving = true;
  for (POSITION position = m_projects.GetHeadPosition(); position != nullptr;)
    m_projects.GetNext(position)->ClearModifiedFlags();
  if (m_pMainFrame != nullptr && m_pMainFrame->GetSafeHwnd() != nullptr)
    m_pMainFrame->PostMessage(WM_CLOSE);
  else
    ::PostQuitMessage(0);
}

void KcKorbenchApp::WinHelp(DWORD_PTR dwData, UINT nCmd) {
  if (m_pHelp != nullptr) m_pHelp->DoHtmlHelp(static_cast<DWORD>(dwData), nCmd);
}

// ------------------------------------------------------------- documents

KcProjectDocTemplate* KcKorbenchApp::FindProjectDocTemplate() const {
  // Searched by type, so the order in which the templates were added does not matter. The position
  // is advanced by GetNextDocTemplate before the test.
  for (POSITION position = GetFirstDocTemplatePosition(); position != nullptr;)
    if (auto* found = dynamic_cast<KcProjectDocTemplate*>(GetNextDocTemplate(position))) return found;
  return nullptr;
}

CDocTemplate* KcKorbenchApp::FindWorkbookDocTemplate() const {
  for (POSITION position = GetFirstDocTemplatePosition(); position != nullptr;)
    if (auto* found = dynamic_cast<KcWorkbookDocTemplate*>(GetNextDocTemplate(position))) return found;
  return nullptr;
}

CDocument* KcKorbenchApp::FindWorkbookDocument(const KcWorkbookBase* workbook) const {
  // The static cast holds because FindWorkbookDocTemplate returns either a KcWorkbookDocTemplate
  // or null. It has to change along with that method.
  auto* workbookTemplate = static_cast<KcWorkbookDocTemplate*>(FindWorkbookDocTemplate());
  return workbookTemplate != nullptr ? workbookTemplate->FindDocument(workbook) : nullptr;
}

KcComponentDocTemplate* KcKorbenchApp::FindComponentDocTemplate() const { return GetComponentDocTemplate(); }

// The world manager bar and the MDI child each may have a document. The bar's one counts when no
// child is open or when the focus lies in the bar; otherwise the child's counts. A focused bar
// without a document falls back to the child, so null comes out only when neither has one to
// offer.
CDocument* KcKorbenchApp::GetActiveDocument() {
  if (m_pMainFrame == nullptr || m_pMainFrame->GetSafeHwnd() == nullptr) return nullptr;
  KcWorldManagerBar* bar = m_pMainFrame->GetWorldManagerBar();
  CMDIChildWnd* child = m_pMainFrame->MDIGetActive();
  if (child == nullptr) return bar != nullptr ? bar->GetActiveDocument() : nullptr;
  const HWND focus = ::GetFocus();
  // IsChild answers false for the window itself, so a focus on the bar and a focus on something
  // inside it need separate tests.
  const bool inBar = bar != nullptr && bar->GetSafeHwnd() != nullptr && focus != nullptr &&
                     (focus == bar->m_hWnd || ::IsChild(bar->m_hWnd, focus));
  if (!inBar) return child->GetActiveDocument();
  CDocument* document = bar->GetActiveDocument();
  return document != nullptr ? document : child->GetActiveDocument();
}

void KcKorbenchApp::CollectDocuments(CPtrList& documents, CRuntimeClass* documentClass) {
  for (POSITION position = GetFirstDocTemplatePosition(); position != nullptr;) {
    CDocTemplate* docTemplate = GetNextDocTemplate(position);
    for (POSITION at = docTemplate->GetFirstDocPosition(); at != nullptr;) {
      CDocument* document = docTemplate->GetNextDoc(at);
      // The documents of one template are taken to be of one class: the first that does not fit
      // ends the walk through that template, and the next template follows. A null class takes
      // every document. The list is only added to, never emptied.
      if (documentClass != nullptr && !document->IsKindOf(documentClass)) break;
      documents.AddTail(document);
    }
  }
}

bool KcKorbenchApp::IsWorkbookPath(const CString& path) {
  CString extension;
  extension.LoadString(IDS_WORKBOOK_EXTENSION);
  if (extension.IsEmpty()) extension = "kwb";
  const int dot = path.ReverseFind('.');
  // For "Plan.KWB" the dot is at 4 and Mid(5) gives "KWB", which equals "kwb" when case is
  // ignored. A dot in a folder's name does no harm: "/a.b/plan" leaves "b/plan", which is no
  // extension. A path without a dot is not a workbook.
  return dot >= 0 && path.Mid(dot + 1).CompareNoCase(extension) == 0;
}

void KcKorbenchApp::RememberFileSystemFolder(const CString& path) {
  WriteProfileString(SETTINGS, "PathToStorage", "FileSystem");
  const CString folder = GetPathDirectory(path);
  // When the path yields no folder, the one remembered earlier stays.
  if (!folder.IsEmpty()) WriteProfileString(SETTINGS, "PathToWorlds", folder);
}

bool KcKorbenchApp::OpenWorldFromFile(const CString& path, bool asWorld) {
  // Both kinds end in OpenDocumentFile; what the workbook branch adds is the focus on the workbook
  // tree. With asWorld set, the extension is not looked at.
  if (!asWorld && IsWorkbookPath(path)) return OpenWorkbookFromFile(path, true);
  if (OpenDocumentFile(path) == nullptr) return false;
  RememberFileSystemFolder(path);
  return true;
}

bool KcKorbenchApp::OpenWorkbookFromFile(const CString& path, bool focusTree) {
  if (OpenDocumentFile(path) == nullptr) return false;
  RememberFileSystemFolder(path);
  if (focusTree) FocusWorkbookTree();
  return true;
}

bool KcKorbenchApp::OpenWorldFromDatabase(const CString& name, KcDbms* database, bool asWorld) {
  if (!asWorld && IsWorkbookPath(name)) return OpenWorkbookFromDatabase(name, database, true);
  KcWaitCursor wait;
  // A world that is already open counts as a success too, so bringing it to the front also clears
  // the command history. A failure leaves the history as it was.
  if (OpenWorldDocument(name, database) == nullptr) return false;
  ClearCommandHistory();
  return true;
}

CDocument* KcKorbenchApp::OpenWorldDocument(const CString& name, KcDbms* database) {
  KcProjectDocTemplate* projectTemplate = FindProjectDocTemplate();
  if (projectTemplate == nullptr) return nullptr;
  // The same name over the same database is not opened twice: the existing document's frame is
  // brought forward and that document is returned. Without a database the name is a file path.
  if (KcProjectDoc* open = projectTemplate->FindOpenDocument(name, database)) {
    if (POSITION position = open->GetFirstViewPosition())
      if (CFrameWnd* frame = open->GetNextView(position)->GetParentFrame()) frame->ActivateFrame();
    if (m_pMainWnd != nullptr) m_pMainWnd->SetForegroundWindow();
    return open;
  }
  if (database != nullptr) return projectTemplate->OpenRepositoryDocument(name, database);
  return projectTemplate->OpenDocumentFile(name);
}

void KcKorbenchApp::ClearCommandHistory() { m_appUndoMgr.AddCommand(nullptr); }

bool KcKorbenchApp::IsWorldNameUnique(KcProjectDoc* document, const CString& name) const {
  for (POSITION position = m_projects.GetHeadPosition(); position != nullptr;) {
    const KcProjectDoc* other = m_projects.GetNext(position);
    // The document itself is left out, so a world may keep its own name. Case is ignored: "Sales"
    // and "SALES" clash. With a null document every open world is compared.
    if (other != document && other->GetProjectName().CompareNoCase(name) == 0) return false;
  }
  return true;
}

bool KcKorbenchApp::HasDuplicateWorldTitles() const { return HasSharedProjectName(); }

CString KcKorbenchApp::GetWorldDisplayTitle(KcProjectDoc* document) const {
  return document != nullptr ? GetWorldDisplayTitle(document, document->GetProjectName()) : CString();
}

CString KcKorbenchApp::GetWorldDisplayTitle(KcProjectDoc* document, const CString& name) const {
  if (document == nullptr) return CString();
  CString place;
  // The place shown beside the name is the data source for a world from a repository, but only
  // over an ODBC connection; a repository world of another kind shows its name alone.
  if (document->IsFromRepository() && document->GetRepositoryDatabase() != nullptr) {
    const KcDbConnInfo* connection = document->GetRepositoryDatabase()->GetConnInfo();
    if (connection != nullptr && connection->GetType() == DBCONNINFO_ODBC)
      place = static_cast<const KcDbConnInfoODBC*>(connection)->GetDSN();
  } else {
    const CString path = document->GetPathName();
    const int slash = path.ReverseFind('/');
    // "/home/ann/Budget.kpx" has its last slash at 9, and Left(9) gives "/home/ann". For
    // "/Budget.kpx" the slash is at 0 and Left(0) would be empty, so the root is written out. A
    // world with no path has no slash and shows its name alone.
    if (slash >= 0) place = slash == 0 ? CString("/") : path.Left(slash);
  }
  if (place.IsEmpty()) return name;
  CString title;
  title.FormatMessage(LoadStudioString(IDS_WORLD_DISPLAY_TITLE), LPCTSTR(name), LPCTSTR(place));
  return title;
}

// The caller owns the returned buffer and frees it with delete[]. Each failure shows its own
// message box and answers null, leaving *length untouched, so callers need not report it again.
BYTE* KcKorbenchApp::ReadWholeFile(const CString& path, UINT* length) {
  KcWaitCursor wait;
  const CString caption = m_pszAppName;
  const auto show = [&](UINT id) {
    CString text;
    text.Format(LoadStudioString(id), LPCTSTR(path));
    KcUtils::KorMessageBox(text, caption, MB_ICONEXCLAMATION);
  };
  FILE* file = std::fopen(path, "rb");
  if (file == nullptr) {
    show(IDS_OPEN_FILE_FAILED);
    return nullptr;
  }
  struct stat status {};
  // Measured on the opened file and not by its path, so size and content belong to the same file.
  // An empty file is refused here like a failed query.
  if (::fstat(fileno(file), &status) != 0 || status.st_size <= 0) {
    std::fclose(file);
    show(IDS_UNEXPECTED_END_OF_FILE);
    return nullptr;
  }
  const size_t size = static_cast<size_t>(status.st_size);
  // One byte more than the file, set to zero at the end, lets text be read as a C string. A file
  // of 10 bytes gets a buffer of 11, while the length reported is 10.
  auto* buffer = new BYTE[size + 1];
  const size_t read = std::fread(buffer, 1, size, file);
  std::fclose(file);
  // Fewer bytes than measured means a read error or a file that shrank meanwhile; the partial
  // content is not handed out.
  if (read != size) {
    delete[] buffer;
    show(IDS_READ_FILE_FAILED);
    return nullptr;
  }
  buffer[size] = 0;
  if (length != nullptr) *length = static_cast<UINT>(size);
  return buffer;
}

KcInternetSession* KcKorbenchApp::GetInternetSession() {
  // One attempt is made in the application's life. After a failure the flag keeps later calls from
  // trying and warning again, and they get null. The session stays the application's, which
  // deletes it at its end.
  if (m_bWebSessionTried) return m_pWebSession;
  m_bWebSessionTried = true;
  CString error;
  m_pWebSession = KcInternetSession::SafeCreate(&error);
  if (m_pWebSession == nullptr && m_pMainFrame != nullptr) m_pMainFrame->AddOutputMessage(error, OutputWarning);
  return m_pWebSession;
}

// --------------------------------------------------------------- commands

void KcKorbenchApp::OnFileNew() {
  KcWaitCursor wait;
  // Cleared before the new world is made, so the history is gone even when no world opens.
  // OpenWorldFromDatabase clears it only after a success.
  ClearCommandHistory();
  KcProjectDocTemplate* projectTemplate = FindProjectDocTemplate();
  if (projectTemplate == nullptr || projectTemplate->OpenDocumentFile(nullptr) == nullptr) return;
  if (m_pMainFrame != nullptr && m_pMainFrame->GetWorldManagerBar() != nullptr)
    m_pMainFrame->GetWorldManagerBar()->ShowWorldPage();
}

void KcKorbenchApp::OnFileOpen() {
  if (m_pMainWnd != nullptr) m_pMainWnd->BringWindowToTop();
  // The page shown in the world manager bar decides which kind of file the dialog offers first;
  // without a bar it is worlds.
  const bool workbooks = m_pMainFrame != nullptr && m_pMainFrame->GetWorldManagerBar() != nullptr &&
                         m_pMainFrame->GetWorldManagerBar()->IsWorkbookPageShown();
  KcFileDialog dialog("", LoadStudioString(workbooks ? IDS_OPEN_FILTER_WORKBOOKS : IDS_OPEN_FILTER_WORLDS),
                      GetCurrentDbms(), true, 0, nullptr, workbooks);
  if (dialog.DoModal() == IDOK) RedrawWorldManagerBar();
}

void KcKorbenchApp::OnOpenWorkbook() {
  FocusWorkbookTree();
  if (OpenFromDatabaseDialog()) RedrawWorldManagerBar();
}

BOOL KcKorbenchApp::OnOpenRecentFile(UINT nID) {
  const bool world = nID < kFirstRecentWorkbook;
  // The first id + 2 is entry 2 of the worlds; the first id + 9 is not below the workbooks' first
  // id, so it is entry 1 of the workbooks.
  const int index = static_cast<int>(nID - (world ? kFirstRecentWorld : kFirstRecentWorkbook));
  KcRecentFileList* list = world ? GetWorldRecentFileList() : GetWorkbookRecentFileList();
  const CString entry = list->GetEntry(index);
  // TRUE tells the command routing that the command is dealt with, so an empty slot is not passed
  // on to other handlers.
  if (entry.IsEmpty()) return TRUE;
  bool opened = false;
  if (KcDbConnInfo* connection = list->GetConnection(index)) {
    // A world or workbook kept in a database opens over that database,
    // connected first when it is not open (a workbook's connect builds no
    // catalogue workbook); a failed connect keeps the entry.
    KcDbms* database = m_pDbmsManager->FindDbmsByConnInfo(connection);
    if (database == nullptr || !database->IsOpen()) {
      KcWorkbooksOptions options;
      const bool catalogue = options.m_bCreateAndLoadCatalog;
      // The connect is not handed this options object, so the switch is saved to be seen there,
      // and put back right afterwards, before the outcome is examined. A return placed between the
      // two saves would leave the user's setting off for good.
      if (!world && catalogue) {
        options.m_bCreateAndLoadCatalog = false;
        options.Save();
      }
      auto* source = dynamic_cast<KcDbConnInfoDataSource*>(connection);
      if (source != nullptr) ConnectDataSource(source->GetDataSource(), true);
      if (!world && catalogue) {
        options.m_bCreateAndLoadCatalog = true;
        options.Save();
      }
      // Asked for again because the connect may have created the database object only now. If it
      // is still not open, the return skips the removal below.
      database = m_pDbmsManager->FindDbmsByConnInfo(connection);
      if (database == nullptr || !database->IsOpen()) return TRUE;
    }
    const CString name = connection->GetName();
    if (world) {
      opened = OpenWorldFromDatabase(name, database, false);
      if (opened) RedrawWorldManagerBar();
    } else {
      opened = OpenWorkbookFromDatabase(name, database, true);
    }
    // Here the database is open and its item still did not open, so the entry is dropped from the
    // list.
    if (!opened) list->Remove(index);
    return TRUE;
  }
  if (world) {
    opened = OpenWorldFromFile(entry, false);
    if (opened) RedrawWorldManagerBar();
  } else {
    opened = OpenWorkbookFromFile(entry, true);
  }
  if (!opened) list->Remove(index);
  return TRUE;
}

void KcKorbenchApp::OnUpdateRecentWorlds(CCmdUI* pCmdUI) {
  if (KcRecentFileList* list = GetWorldRecentFileList())
    list->UpdateMenu(pCmdUI);
  else
    pCmdUI->Enable(FALSE);
}

void KcKorbenchApp::OnUpdateRecentWorkbooks(CCmdUI* pCmdUI) {
  if (KcRecentFileList* list = GetWorkbookRecentFileList())
    list->UpdateMenu(pCmdUI);
  else
    pCmdUI->Enable(FALSE);
}

void KcKorbenchApp::OnAppExit() {
  // Leaving by the menu takes the same way as closing the window, including the questions about
  // unsaved documents.
  if (m_pMainWnd != nullptr) m_pMainWnd->SendMessage(WM_CLOSE);
}

void KcKorbenchApp::OnNewWorkbook() {
  FocusWorkbookTree();
  auto* pTemplate = dynamic_cast<KcWorkbookDocTemplate*>(FindWorkbookDocTemplate());
  if (pTemplate == nullptr || m_pWorkbookTree == nullptr) return;
  // The new document's workbook comes from the import wizard; cancelled,
  // the document goes again.
  KcWorkbookDocument* pDocument = pTemplate->CreateEmptyDocument();
  if (pDocument == nullptr) return;
  if (m_pWorkbookTree->CreateWorkbookByImport(pDocument) == nullptr) pDocument->OnCloseDocument();
  FocusWorkbookTree();
}

void KcKorbenchApp::FocusWorkbookTree() {
  if (m_pMainFrame == nullptr || m_pMainFrame->GetWorldManagerBar() == nullptr) return;
  KcWorldManagerBar* bar = m_pMainFrame->GetWorldManagerBar();
  // The page is brought up first, so that the tree is visible when it receives the focus.
  bar->ShowWorkbookPage();
  if (CTreeCtrl* tree = bar->GetWorkbookTree(); tree != nullptr && tree->GetSafeHwnd() != nullptr) tree->SetFocus();
}

void KcKorbenchApp::OnSnapToGrid() { m_pDrawingModel->SetSnap(!m_pDrawingModel->IsSnapOn()); }

void KcKorbenchApp::OnUpdateSnapToGrid(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_pDrawingModel->IsSnapOn()); }

void KcKorbenchApp::OnOdbcAdministrator() {
  // The platform's ODBC administrator: Linux has none of its own.
  korvane::odbc::ManageDataSources(m_pMainWnd != nullptr ? m_pMainWnd->GetSafeHwnd() : nullptr);
}

bool KcKorbenchApp::RunOptionsSheet(bool& bOwnersChanged, bool& bNameDisplayChanged) {
  // Noted before the sheet runs, because the settings are read back afterwards to see what
  // changed. Both answers are set in every case, and a cancelled sheet reports no change for
  // either.
  const bool showedOwners = GetShowOwners();
  const int nNameDisplay = GetWorldNameDisplay();
  KcPSKorvaneOptions sheet(IDS_OPTIONS_TITLE);
  const bool bOk = sheet.DoModal() == IDOK;
  bOwnersChanged = bOk && GetShowOwners() != showedOwners;
  bNameDisplayChanged = bOk && GetWorldNameDisplay() != nNameDisplay;
  return bOk;
}

void KcKorbenchApp::OnOptions() {
  bool bOwnersChanged = false;
  bool bNameDisplayChanged = false;
  if (!RunOptionsSheet(bOwnersChanged, bNameDisplayChanged)) return;
  if (bOwnersChanged) RefreshWorkbookTree();
  if (bNameDisplayChanged && m_pMainFrame != nullptr && m_pMainFrame->m_hWndMDIClient != nullptr)
    ::RedrawWindow(m_pMainFrame->m_hWndMDIClient, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  // Done after each OK, whether or not one of the two watched settings changed.
  UpdateLoggingSettings();
}

void KcKorbenchApp::OnWorkbookOptions() {
  if (m_pWorkbookTree != nullptr) m_pWorkbookTree->ShowWorkbookOptions();
}

void KcKorbenchApp::OnUpdateWorkbookOptions(CCmdUI* pCmdUI) {
  pCmdUI->Enable(m_pWorkbookTree != nullptr && m_pWorkbookTree->GetCurrentWorkbook() != nullptr);
}

void KcKorbenchApp::OnTestDataSource() {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  const CString program = GetProgramFolder() + "/KODBCConnect";
  // The quotes keep a program folder with spaces in it from being split into program and
  // arguments.
  CString command = "\"" + program + "\"";
  // CreateProcessA takes its command line as a writable buffer, hence GetBuffer here and
  // ReleaseBuffer afterwards. Closing the two handles does not end the new process: it runs on by
  // itself and nobody waits for it.
  if (::CreateProcessA(nullptr, command.GetBuffer(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
  }
  command.ReleaseBuffer();
}

void KcKorbenchApp::OnUpdateTestDataSource(CCmdUI* pCmdUI) { pCmdUI->Enable(ProgramFileExists("KODBCConnect")); }

void KcKorbenchApp::OnUpdateUnusedCommand(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }

// ---------------------------------------------------------- recent files

KcRecentFileList* KcKorbenchApp::GetWorldRecentFileList(int size) {
  // Made at the first call. A size passed later has no effect, since the list already exists by
  // then.
  if (m_pWorldRecentList == nullptr)
    m_pWorldRecentList = new KcRecentFileList(kFirstRecentWorld, "Recent File List\\Worlds", size);
  return m_pWorldRecentList;
}

KcRecentFileList* KcKorbenchApp::GetWorkbookRecentFileList(int size) {
  if (m_pWorkbookRecentList == nullptr)
    m_pWorkbookRecentList = new KcRecentFileList(kFirstRecentWorkbook, "Recent File List\\Workbooks", size);
  return m_pWorkbookRecentList;
}

void KcKorbenchApp::LoadRecentFileLists(int size) {
  // The base's single list gives way to the two of this class. The pointer is cleared because a
  // stale one would be used or deleted again by the base.
  delete m_pRecentFileList;
  m_pRecentFileList = nullptr;
  GetWorldRecentFileList(size)->ReadList();
  GetWorkbookRecentFileList(size)->ReadList();
  m_nNumPreviewPages = GetProfileInt(SETTINGS, "PreviewPages", 0);
}

void KcKorbenchApp::AddToRecentFileList(LPCTSTR lpszPathName) {
  if (lpszPathName == nullptr) return;
  const CString path = lpszPathName;
  const int dot = path.ReverseFind('.');
  // Mid(dot) keeps the dot, so "Plan.KWB" is compared as ".KWB". Anything else, a path without an
  // extension included, goes to the worlds' list.
  const bool workbook = dot >= 0 && path.Mid(dot).CompareNoCase(".kwb") == 0;
  (workbook ? GetWorkbookRecentFileList() : GetWorldRecentFileList())->Add(path);
}

// ------------------------------------------------------- databases and worlds

KcDbms* KcKorbenchApp::OpenDbms(KcDbConnOpenOptions* pOptions) {
  if (pOptions == nullptr) return nullptr;
  KcDbConnInfoDataSource* pInfo = nullptr;
  // Any type other than ODBC is taken for the Jov kind and cast accordingly, so a third kind of
  // options would need its own branch here.
  if (pOptions->GetType() == DBCONNOPEN_ODBC)
    pInfo = static_cast<KcDbConnOpenOptionsODBC*>(pOptions)->connInfo;
  else
    pInfo = static_cast<KcDbConnOpenOptionsJov*>(pOptions)->connInfo;
  if (pInfo != nullptr) {
    // Gaps are filled from the last successful connection, directly in the caller's connection
    // info: options with a data source but no user get the user who connected last.
    if (pInfo->GetDSN().IsEmpty()) pInfo->SetDSN(m_strCurrentDataSource);
    if (pInfo->GetUserNameW().IsEmpty()) pInfo->SetUserName(m_strCurrentUser);
  }
  KcDbms* pDbms = m_pDbmsManager->OpenDbms(pOptions);
  if (pDbms != nullptr) m_pLastOpenedDbms = pDbms;
  if (pDbms != nullptr && pDbms->GetConnInfo() != nullptr) {
    const auto* pOpened = static_cast<const KcDbConnInfoDataSource*>(pDbms->GetConnInfo());
    // Taken from the opened database and not from the request, so what is kept is what really
    // connected. A failed open leaves the remembered pair alone.
    m_strCurrentDataSource = pOpened->GetDSN();
    m_strCurrentUser = pOpened->GetUserNameW();
    WriteProfileString("ConnectionInfo", "UserName", m_strCurrentUser);
    NotifyConnectionChanged(pDbms, pDbms->GetConnInfo());
  }
  return pDbms;
}

void KcKorbenchApp::NotifyConnectionChanged(KcDbms* pDbms, KcDbConnInfo* pInfo, KcProjectDoc* pDocument) {
  // With a document given, that world alone hears of the connection; without one, all open worlds
  // do.
  if (pDocument != nullptr) {
    pDocument->OnDatabaseOpened(pDbms, pInfo);
    return;
  }
  for (POSITION position = m_projects.GetHeadPosition(); position != nullptr;)
    m_projects.GetNext(position)->OnDatabaseOpened(pDbms, pInfo);
}

KcDbms* KcKorbenchApp::GetCurrentDbms() {
  // The remembered pointer may name a database that has been removed since, so the manager is
  // asked whether it has it before IsOpen follows the pointer. If the test fails, the first open
  // database takes its place.
  if (m_pCurrentDbms == nullptr || !m_pDbmsManager->Contains(m_pCurrentDbms) || !m_pCurrentDbms->IsOpen())
    m_pCurrentDbms = m_pDbmsManager->GetFirstOpenDbms();
  return m_pCurrentDbms;
}

KcDbms* KcKorbenchApp::FindDbmsByConnInfo(const KcDbConnInfo* pInfo) const {
  return pInfo != nullptr ? m_pDbmsManager->FindDbmsByConnInfo(pInfo) : nullptr;
}

KcDbms* KcKorbenchApp::FindDbmsByName(const CString& strDataSource, const CString& strUser) const {
  return m_pDbmsManager->FindDbms(strDataSource, strUser);
}

bool KcKorbenchApp::HasSharedProjectName() const {
  for (POSITION first = m_projects.GetHeadPosition(); first != nullptr;) {
    const CString& name = m_projects.GetNext(first)->GetProjectName();
    // GetNext has already moved on, so the inner walk starts behind the name being compared and
    // each pair is met once: for three worlds 1-2, 1-3 and 2-3. Case is ignored.
    for (POSITION second = first; second != nullptr;)
      if (m_projects.GetNext(second)->GetProjectName().CompareNoCase(name) == 0) return true;
  }
  return false;
}

void KcKorbenchApp::RedrawWorldManagerBar() {
  if (m_pMainFrame != nullptr && m_pMainFrame->GetSafeHwnd() != nullptr)
    m_pMainFrame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void KcKorbenchApp::RebindAllWorldQueries() {
  for (POSITION position = m_projects.GetHeadPosition(); position != nullptr;)
    m_projects.GetNext(position)->RebindQueries();
}

void KcKorbenchApp::DetachDbmsFromDocuments(KcDbms* pDbms) {
  if (pDbms == nullptr) {
    // Null stands for all databases. Detaching closes none of them, so the manager's list can be
    // walked while this goes on.
    for (POSITION position = m_pDbmsManager->GetDatabases().GetHeadPosition(); position != nullptr;)
      DetachDbmsFromDocuments(m_pDbmsManager->GetDatabases().GetNext(position));
    return;
  }
  // The worlds unbind their queries and tell their views (hint 53), so a
  // data sheet's load stops before the database's connections are closed,
  // which waits for their running selects.
  for (POSITION position = m_projects.GetHeadPosition(); position != nullptr;)
    m_projects.GetNext(position)->OnDatabaseClosed(pDbms);
  if (m_pWorkbookTree != nullptr) m_pWorkbookTree->ForgetDbms(pDbms);
  if (CDocTemplate* workbookTemplate = FindWorkbookDocTemplate())
    for (POSITION position = workbookTemplate->GetFirstDocPosition(); position != nullptr;)
      if (auto* document = dynamic_cast<KcWorkbookDocument*>(workbookTemplate->GetNextDoc(position)))
        document->ForgetDbms(pDbms);
  if (m_pDbRequestMgr != nullptr) m_pDbRequestMgr->ForgetDbMgr(pDbms->GetDbMgr());
}

// Settles the documents that depend on the database, or on any database when pDbms is null, but
// closes no connection. False means that a question was answered with a refusal; what earlier
// steps have already released or closed is not brought back.
bool KcKorbenchApp::DisconnectDbms(KcDbms* pDbms, bool bAsk) {
  // 1. Worlds kept in the database's repository.
  for (POSITION position = m_projects.GetHeadPosition(); position != nullptr;) {
    KcProjectDoc* project = m_projects.GetNext(position);
    if (project->GetRepositoryDatabase() == nullptr || (pDbms != nullptr && project->GetRepositoryDatabase() != pDbms))
      continue;
    if (bAsk && project->IsModified() && !project->SaveModified()) return false;
    // The world is not closed here, it only loses its tie to the repository.
    project->SetRepositoryDatabase(nullptr);
  }
  // 2. The catalogue workbook's document (the loading stops first).
  auto closeCatalogue = [&](KcDbms* database) {
    if (m_pWorkbookTree != nullptr)
      m_pWorkbookTree->CloseWorkbookOfDbms(database, database->GetCatalogWorkbookDirect(), bAsk);
  };
  if (pDbms != nullptr) {
    closeCatalogue(pDbms);
  } else {
    for (POSITION position = m_pDbmsManager->GetDatabases().GetHeadPosition(); position != nullptr;)
      closeCatalogue(m_pDbmsManager->GetDatabases().GetNext(position));
  }
  // 3. Workbook documents kept in the database (a changed one may refuse)
  // and documents of workbooks read from it. The documents are listed
  // first: closing one changes the template's list.
  std::vector<KcWorkbookDocument*> documents;
  if (CDocTemplate* workbookTemplate = FindWorkbookDocTemplate())
    for (POSITION position = workbookTemplate->GetFirstDocPosition(); position != nullptr;)
      if (auto* document = dynamic_cast<KcWorkbookDocument*>(workbookTemplate->GetNextDoc(position)))
        documents.push_back(document);
  auto isOf = [pDbms](const KcDbms* database) {
    // With a null pDbms any database matches, but no database at all never does: a workbook
    // without one is left open.
    return database != nullptr && (pDbms == nullptr || database == pDbms);
  };
  for (KcWorkbookDocument* document : documents) {
    KcWorkbookBase* workbook = document->GetWorkbook();
    if (workbook == nullptr || FindWorkbookDocument(workbook) != document || m_closingWorkbooks.Find(workbook) != nullptr)
      continue;
    // The question is put only for documents stored in the database. One that merely reads its
    // data from there is closed below without being asked about.
    if (isOf(document->GetStorageDatabase()) && bAsk && document->IsModified() && !document->SaveModified())
      return false;
    if (isOf(FindWorkbookDbms(workbook)) || isOf(document->GetStorageDatabase())) {
      document->SetModifiedFlag(FALSE);
      document->OnCloseDocument();
    }
  }
  // 4. The current database.
  if (pDbms == nullptr || m_pCurrentDbms == pDbms) m_pCurrentDbms = nullptr;
  return true;
}

void KcKorbenchApp::DisconnectDbms(KcDbms* pDbms) {
  // A document closed on the way closes its workbook, which disconnects the
  // same database again: the inner call finds it being closed already.
  if (pDbms == nullptr || !m_pDbmsManager->Contains(pDbms) || m_closingDbms.Find(pDbms) != nullptr) return;
  m_closingDbms.AddTail(pDbms);
  // With bAsk false neither refusal can occur, so the answer needs no test. The detaching then has
  // to come before CloseDbms, which must find nobody still using the database.
  DisconnectDbms(pDbms, false);
  DetachDbmsFromDocuments(pDbms);
  m_closingDbms.Remove(pDbms);
  m_pDbmsManager->CloseDbms(pDbms);
}

void KcKorbenchApp::OnDbmsDisconnect(KcDbms* pDbms) { DisconnectDbms(pDbms); }

bool KcKorbenchApp::DisconnectAll(bool bAsk) {
  CWaitCursor wait;
  SetStudioStatusText(LoadStudioString(IDS_WB_BUSY));
  const bool agreed = DisconnectDbms(nullptr, bAsk);
  // An empty text brings the idle message back. It is set before the answer is examined, so a
  // refusal does not leave the busy text standing.
  SetStudioStatusText(CString());
  if (!agreed) return false;
  // Reached only after consent: a refusal above leaves the running requests alone.
  m_pDbRequestMgr->CancelAll();
  // Each open database is forgotten by the worlds and closed; one that
  // refuses to close stays.
  for (KcDbms* pDbms = m_pDbmsManager->GetFirstOpenDbms(); pDbms != nullptr;) {
    DetachDbmsFromDocuments(pDbms);
    if (m_pDbmsManager->CloseDbms(pDbms) != 1) return false;
    pDbms = m_pDbmsManager->GetFirstOpenDbms();
  }
  return true;
}

// ------------------------------------------------------------ free functions

KcKorbenchApp* GetStudioApp() { return dynamic_cast<KcKorbenchApp*>(AfxGetApp()); }

KcWorldTree* GetStudioWorldTree() {
  KcMainFrame* pFrame = GetStudioMainFrame();
  return pFrame != nullptr ? pFrame->GetWorldTree() : nullptr;
}

CWnd* GetStudioMainWnd() {
  // Where the running application is not the studio's, or its frame does not exist yet, the
  // framework's main window is used.
  KcKorbenchApp* pApp = GetStudioApp();
  if (pApp != nullptr && pApp->GetMainFrame() != nullptr) return pApp->GetMainFrame();
  return AfxGetMainWnd();
}

CString LoadStudioString(UINT nID) {
  CString strText;
  // An id without a string gives an empty text and no error.
  strText.LoadString(nID);
  return strText;
}

void SetStudioStatusText(const CString& strText) {
  // The frame comes from the calling thread, so a call on a worker thread that has no frame window
  // of its own does nothing.
  CWinThread* pThread = AfxGetThread();
  auto* pFrame = dynamic_cast<CFrameWnd*>(pThread != nullptr ? pThread->m_pMainWnd : nullptr);
  if (pFrame == nullptr || pFrame->GetSafeHwnd() == nullptr || pFrame->GetMessageBar() == nullptr) return;
  if (!strText.IsEmpty()) {
    pFrame->SetMessageText(strText);
    return;
  }
  CString strIdle;
  strIdle.LoadString(AFX_IDS_IDLEMESSAGE);
  pFrame->SetMessageText(strIdle);
}

void SetStatusTextF(UINT nID, const CString& strArgument) {
  const CString strFormat = LoadStudioString(nID);
  CString strText;
  // Two styles of resource string are served: "Opening %1" needs FormatMessage, "Opening %s" needs
  // Format, and with "Budget" both give "Opening Budget".
  if (strFormat.Find("%1") >= 0)
    strText.FormatMessage(strFormat, LPCTSTR(strArgument));
  else
    strText.Format(strFormat, LPCTSTR(strArgument));
  SetStudioStatusText(strText);
}

void SetStatusPanes(const CString& text1, const CString& text2, const CString& text3) {
  KcMainFrame* frame = GetStudioMainFrame();
  if (frame == nullptr || frame->GetStatusBar()->GetSafeHwnd() == nullptr) return;
  // Panes are counted from 0. The first is left out because the frame's message text appears
  // there.
  frame->GetStatusBar()->SetPaneText(1, text1);
  frame->GetStatusBar()->SetPaneText(2, text2);
  frame->GetStatusBar()->SetPaneText(3, text3);
}

void AddOutputMessage(const CString& strText, int nKind) {
  if (KcMainFrame* pFrame = GetStudioMainFrame())
    pFrame->AddOutputMessage(strText, nKind);
  else
    korvane::studio::AddOutputMessage(strText, nKind);
}

void PostOutputMessage(const CString& strText, int nKind) {
  // The line is handed to the frame by posting, so the caller does not wait for it to be shown.
  if (KcMainFrame* pFrame = GetStudioMainFrame()) {
    pFrame->PostOutputMessage(strText, nKind);
    return;
  }
  // Nothing takes the line on the user-interface thread: it is not lost.
  std::fprintf(stderr, "korbench: %s\n", static_cast<LPCTSTR>(strText));
}

bool PostFrameAction(KeFrameAction eCode, void* pObject) {
  KcMainFrame* pFrame = GetStudioMainFrame();
  // True says only that the message was queued, not that the action was carried out. The object
  // travels as a bare pointer and must still exist when the frame gets to it.
  return pFrame != nullptr &&
         ::PostMessage(pFrame->GetSafeHwnd(), WM_POSTACTION, eCode, reinterpret_cast<LPARAM>(pObject));
}

void PostDbmsDisconnect(KcDbms* pDbms) {
  // Posted so that the disconnect does not run inside the caller, which may still be using the
  // database. Without a frame the request is dropped.
  if (KcMainFrame* pFrame = GetStudioMainFrame())
    ::PostMessage(pFrame->GetSafeHwnd(), WM_DBMS_DISCONNECT, 0, reinterpret_cast<LPARAM>(pDbms));
}

bool PostToMainFrame(std::function<void()> work) {
  KcMainFrame* pFrame = GetStudioMainFrame();
  // False means the work will not run, either because there is no frame or because it did not take
  // the call. The function object is moved in, so whatever it captured by reference must live
  // until the frame runs it.
  return pFrame != nullptr && pFrame->PostSyncObject(new KcPostedCall(std::move(work)));
}

bool PumpStudioMessages(const std::function<bool()>& done, DWORD dwTimeout) {
  const ULONGLONG start = ::GetTickCount64();
  for (;;) {
    // Messages come before the test, because the condition may depend on what a posted message
    // does. Their handlers run inside this call, so the caller must expect documents and databases
    // to change meanwhile.
    korvane::DispatchPendingMessages();
    if (done()) return true;
    // The time is in milliseconds and is looked at after each round: with 0 there is one round of
    // messages and one test before false. A slow handler can make the wait longer than asked for.
    if (::GetTickCount64() - start >= dwTimeout) return false;
    ::Sleep(1);
  }
}
