// KcKorbenchApp: the studio's application object, over the application
// base of the suite (KcApplication). It owns the studio-wide managers (the
// open databases, the data-request manager, the workbook manager and tree,
// the palette registry, the function libraries, the command history with
// the application's undo manager, the recent-file lists), runs the studio's
// start-up and shut-down, answers the application commands of the menus,
// keeps the studio's settings (studio_settings.cpp) and reaches the main
// frame, which takes the output lines and the work that other threads post.
//
// Start-up (InitInstance): the application's name (18338), the base's
// start-up (settings, korbenchres.dll, the profile "Studio" under
// "Software\Tessaro\Korvane\4.0", the three document templates, the main
// frame from resource 17100, the command line), the recent-file lists, then
// the most recent world ("Recent File List\Worlds" File1) when
// "ReloadWorldsAtStartup" is 1 and the command line names no world or
// workbook, a new world when that reopening fails, and the main window
// shown.
//
// A tool or test may make the application without starting it: the
// managers exist, and CreateMainFrame makes the frame (hidden) on the
// calling thread, which becomes the studio's user-interface thread. Output
// lines of that thread go to the main frame; other threads post theirs
// (PostOutputMessage), and so do the catalogue threads' ends
// (PostFrameAction) and dying connections (PostDbmsDisconnect); without a
// main frame a posted line goes to standard error and posted work is
// dropped.
#pragma once

#include <functional>

#include "client/korbench/design/command.h"
#include "client/korbench/design/undo_mgr.h"
#include "client/korbench/shell/korbench_helper.h"
#include "client/korbench/shell/output_sink.h"
#include "datapak/ptr_list.h"
#include "winext/app/application.h"

class CKorHTMLHelp;
class CWnd;
class KcComponentDocTemplate;
class KcDbConnInfo;
class KcDbConnInfoDataSource;
class KcDbConnInfoODBC;
class KcDbConnOpenOptions;
class KcDbRequestMgr;
class KcDbms;
class KcDbmsManager;
class KcDrawingModel;
class KcFunctionLibraryDLP;
class KcInternetSession;
class KcMainFrame;
class KcProjectDoc;
class KcProjectDocTemplate;
class KcRecentFileList;
class KcWorkbookBase;
class KcWorkbookQueryInfo;
class KcQuery;
class KcWorkbookManager;
class KcWorkbookTree;
class KcWorldTree;

// The codes of the main frame's posted work (message 0x1400, the code in
// wParam and the object in lParam).
enum KeFrameAction : int {
  FrameActionRunObject = 0,
  FrameActionCatalogLoaded = 1,
  FrameActionCatalogFailed = 2,
  FrameActionChildClosed = 3,
  FrameActionStartUpEnd = 4,
  FrameActionWorkbookLoaded = 5,
  FrameActionLoggingInfo = 6,
  FrameActionCatalogCancelled = 7,
};

// The start-up options of the studio program (korbench's command line).
struct KsStudioStartup {
  int width = 0;   // the main frame's outer size (0: the saved placement)
  int height = 0;
  bool splash = true;  // show the splash screen
};

// The values of the option pages, as the studio keeps them.
struct KsGeneralOptions {
  bool loginPromptOnStartup = true;
  bool connectOnOpen = true;
  bool useOdbcLoginDialog = false;
  bool fullLoginPrompting = false;
  int worldNameDisplay = 0;
  int connectionPoolSize = 2;
  bool logging = false;
  CString loggingFile;
  CString uiFontFace;
};

struct KsStudioOptions {
  bool reloadWorldsAtStartup = true;
  bool objectInspectorDockable = false;
  bool paletteDockable = false;
  bool noExtTitle = true;
  bool showOwners = false;
  bool specifyTableOwners = true;
  int windowBarStyle = 0;  // the editor task bar's edge: 0 top, else bottom
};

struct KsFileLocations {
  CString worlds;
  CString workbooks;
  CString images;
  CString publishedLocalWorlds;
};

class KcStudioGraphWizardMaker;

class KcKorbenchApp : public KcApplication {
 public:
  // A workbook named on the command line that cannot be read was reported
  // by its document: the studio starts as without a file (a new world).
  CDocument* OpenDocumentFile(LPCTSTR lpszFileName) override;
  explicit KcKorbenchApp(LPCTSTR lpszAppName = nullptr);
  // Ends the data requests, closes every database and the main frame.
  ~KcKorbenchApp() override;

  void SetStartup(const KsStudioStartup& startup) { m_startup = startup; }

  // ---------------------------------------------------------- the class library
  BOOL InitInstance() override;
  int ExitInstance() override;
  // The main frame's title at the next idle update, the templates' idle
  // work (the file monitor), then the base's.
  BOOL OnIdle(LONG lCount) override;
  // The application's undo manager first.
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  // A ".kwb" path goes to the workbook list, any other to the world list.
  void AddToRecentFileList(LPCTSTR lpszPathName) override;
  // The class library's save-all, then every database disconnected; on a
  // refusal the active editor window is activated again.
  BOOL SaveAllModified() override;
  // The studio's help pages ("Studio").
  void WinHelp(DWORD_PTR dwData, UINT nCmd = HELP_CONTEXT) override;
  // The studio closes as it is: no question, nothing saved (the script
  // runner's end): every world's changes are dropped, the main frame closes.
  void EndWithoutSaving();

  // --------------------------------------------------------- the main frame
  // The frame (resource 17100, hidden) and, in it, the bars; the calling
  // thread becomes the studio's user-interface thread. The tutorial item
  // leaves the Help menu.
  bool CreateMainFrame() override;
  KcMainFrame* GetMainFrame() const { return m_pMainFrame; }
  // The main frame is going (it deletes itself with its window).
  void ForgetMainFrame(const KcMainFrame* pFrame) {
    if (m_pMainFrame == pFrame) m_pMainFrame = nullptr;
  }

  // ----------------------------------------------------------- documents
  KcProjectDocTemplate* FindProjectDocTemplate() const;
  CDocTemplate* FindWorkbookDocTemplate() const;
  KcComponentDocTemplate* FindComponentDocTemplate() const;
  // The open workbook document that holds the workbook, or null.
  CDocument* FindWorkbookDocument(const KcWorkbookBase* workbook) const;
  // The world document the user works on: without an editor window the
  // world manager bar's, else the active editor's (the bar's while the
  // focus is in it).
  CDocument* GetActiveDocument();
  // Appends every open document of every template (within a template it
  // stops at the first document of another class when one is given).
  void CollectDocuments(CPtrList& documents, CRuntimeClass* documentClass = nullptr);
  // The opening paths of the open dialog and the recent lists.
  bool OpenWorldFromFile(const CString& path, bool asWorld);
  bool OpenWorkbookFromFile(const CString& path, bool focusTree);
  // A world kept in the database (a workbook name goes to
  // OpenWorkbookFromDatabase unless asWorld), under the wait cursor; the
  // history is emptied when it opened.
  bool OpenWorldFromDatabase(const CString& name, KcDbms* database, bool asWorld);
  // Without a database the file; else the workbook of that name in the
  // database's repository, opened as a workbook document (an open one is
  // kept); the page brought forward when asked.
  bool OpenWorkbookFromDatabase(const CString& name, KcDbms* database, bool focusTree);
  // The open dialog in its workbook mode (workbooks first); nothing after.
  bool OpenFromDatabaseDialog();
  // Every workbook item of the tree drawn again, the current workbook
  // selected again.
  void RefreshWorkbookTree();
  // A world or workbook opened from or saved to a file: the profile's
  // "PathToStorage" becomes "FileSystem" and "PathToWorlds" the file's
  // folder.
  void RememberFileSystemFolder(const CString& path);
  // Brings the world manager bar's workbook page forward and gives the
  // workbook tree the focus.
  void FocusWorkbookTree();
  // The world open in the template (activated), or opened from the file.
  CDocument* OpenWorldDocument(const CString& name, KcDbms* database);
  static bool IsWorkbookPath(const CString& path);
  // Empties the undo and redo lists of the studio's history.
  void ClearCommandHistory();
  KcCommandMgr* GetCommandMgr() { return &m_commandMgr; }
  KcAppUndoMgr* GetAppUndoMgr() { return &m_appUndoMgr; }
  bool IsWorldNameUnique(KcProjectDoc* document, const CString& name) const;
  bool HasDuplicateWorldTitles() const;
  // The world's name, and the folder of its file through 51704.
  CString GetWorldDisplayTitle(KcProjectDoc* document) const;
  // The same for a name of the caller's (the world tree shows the title).
  CString GetWorldDisplayTitle(KcProjectDoc* document, const CString& name) const;
  // The whole file with a zero byte after it (the caller frees it), under
  // the wait cursor; null with 17621, 17623 or 17625 shown.
  BYTE* ReadWholeFile(const CString& path, UINT* length = nullptr);
  bool WasWorldReloaded() const { return m_worldReloaded; }

  // -------------------------------------------------------- recent files
  // studio_recent_files.cpp: the two lists (made on first use).
  KcRecentFileList* GetWorldRecentFileList(int size = 4);
  KcRecentFileList* GetWorkbookRecentFileList(int size = 4);
  // The class library's list goes; the two lists are read.
  void LoadRecentFileLists(int size);

  // ------------------------------------------------- function libraries
  // The extension function libraries: loaded, listed in the output bar
  // ("Loaded %1 %2" each, or the one warning 17330), and made the
  // formulas' libraries.
  void LoadFunctionLibraries();
  KcFunctionLibraryDLP* GetFunctionLibraries() const { return m_pFunctionLibraries; }
  KcDrawingModel* GetDrawingModel() const { return m_pDrawingModel; }
  // The session to the world web server, made once (null when it failed).
  KcInternetSession* GetInternetSession();

  // ----------------------------------------------------------- settings
  // studio_settings.cpp: the studio's profile ("Options", "Settings"),
  // the machine's values and the per-user preferences.
  bool GetConnectOnOpen();
  void SetConnectOnOpen(bool on);
  bool GetUseODBCLoginDialog();
  void SetUseODBCLoginDialog(bool on);
  bool GetFullLoginPrompting();
  void SetFullLoginPrompting(bool on);
  int GetWorldNameDisplay();
  void SetWorldNameDisplay(int display);
  bool GetShowOwners();
  void SetShowOwners(bool on);
  void SetNoExtTitle(bool on);
  CString GetWorldsPath();
  void SetWorldsPath(const CString& folder);
  void SetStoragePlace(int place);
  CString ReadSettingsPath(LPCTSTR valueName);
  void WriteSettingsPath(LPCTSTR valueName, const CString& folder);
  bool GetLogging();
  void SetLogging(bool on);
  CString GetLoggingFile();
  void SetLoggingFile(const CString& file);
  CString GetUIFontFace();
  void SetUIFontFace(const CString& face);
  void SetConnectionPoolSize(int size);
  bool GetCacheSceneData();
  void SetCacheSceneData(bool on);
  // The option pages' values, read and written in one go; writing takes
  // effect at once (the bars' docking, the task bar's edge, the frames'
  // titles, the shared flags of the workbook and connection libraries).
  KsGeneralOptions ReadGeneralOptions();
  void WriteGeneralOptions(const KsGeneralOptions& options);
  KsStudioOptions ReadStudioOptions();
  void WriteStudioOptions(const KsStudioOptions& options);
  KsFileLocations ReadFileLocations();
  void WriteFileLocations(const KsFileLocations& locations);
  // The folder of the program file.
  static CString GetProgramFolder();
  // Whether the program beside the studio can be opened for reading (also
  // while another process has it open).
  static bool ProgramFileExists(const CString& fileName);

  // ------------------------------------------------- databases and worlds
  KcDbmsManager* GetDbmsManager() const { return m_pDbmsManager; }
  KcDbRequestMgr* GetDbRequestMgr() const { return m_pDbRequestMgr; }
  KcWorkbookTree* GetWorkbookTree() const { return m_pWorkbookTree; }
  // What the workbook library calls back through when it merges workbooks.
  KcStudioHelper* GetStudioHelper() { return &m_studioHelper; }
  // The open workbooks with their databases; the tree enters its own.
  KcWorkbookManager* GetWorkbookManager() const { return m_pWorkbookManager; }
  // Opens a database through the database manager: an empty data source or
  // user is taken from the studio's current connection; on success those
  // become the current connection and the user goes to the profile, the
  // database is the last opened one, and every open world binds the
  // queries that wait for it (NotifyConnectionChanged).
  KcDbms* OpenDbms(KcDbConnOpenOptions* pOptions);
  // The user's connect: OpenDbms with the connecting flag set for its time;
  // the database opened becomes the current database and the connection
  // is remembered in the profile. The database, or null.
  KcDbms* OpenConnection(KcDbConnOpenOptions* pOptions);
  // True while OpenConnection runs (its progress loop runs commands too).
  bool IsConnecting() const { return m_bConnecting; }
  // The database that the last OpenDbms opened (it may have closed since).
  KcDbms* GetLastOpenedDbms() const { return m_pLastOpenedDbms; }
  // Every open world (only the given one when not null) binds its queries
  // of the descriptor's kind and data source to the opened database.
  void NotifyConnectionChanged(KcDbms* pDbms, KcDbConnInfo* pInfo, KcProjectDoc* pDocument = nullptr);
  // The current database while the manager holds it open, else the first
  // open database of the manager (which becomes current); null for none.
  KcDbms* GetCurrentDbms();
  // The manager's database of the descriptor (same kind, same data source),
  // and of the data source and user (both ignoring case); null for none.
  KcDbms* FindDbmsByConnInfo(const KcDbConnInfo* pInfo) const;
  KcDbms* FindDbmsByName(const CString& strDataSource, const CString& strUser) const;
  // Connects the databases of the world (the active one when null) that its
  // queries use and that have no open database yet: each opens with its
  // stored login, without asking for a data source or a login (a
  // connection that cannot open stays closed), and every open world binds
  // the queries that wait for it. An ODBC data source the machine does not
  // define is reported on the output bar (51924) and skipped. The number
  // of databases opened.
  int ConnectWorldDatabases(KcProjectDoc* pDocument = nullptr);
  // Every open world project, the workbook tree and the data requests drop
  // their pointers to the database (to every database of the manager when
  // null); a closing database calls it.
  void DetachDbmsFromDocuments(KcDbms* pDbms);
  // Lets the documents go of the database before it closes: every world
  // stored in it forgets it (when asking, a changed one asks to be saved
  // first), its catalogue workbook's document closes, workbook documents
  // stored in it (asking likewise) or connected to it close, and it stops
  // being the current database. False when the user refused; nothing
  // after the refusal is done. Null stands for every database.
  bool DisconnectDbms(KcDbms* pDbms, bool bAsk);
  // Disconnects without asking and closes the database through the
  // manager (nothing for a database the manager no longer holds).
  void DisconnectDbms(KcDbms* pDbms);
  // A database whose connection died (posted by PostDbmsDisconnect):
  // disconnected without asking and closed, when the manager still holds
  // it.
  void OnDbmsDisconnect(KcDbms* pDbms);
  // Every open database closed; false when one refused.
  bool DisconnectAll(bool ask);
  // Closes a workbook of the tree: the load of a catalogue still loading
  // stops, its database lets go of it and is closed, the queries of every
  // open world let go of it, and the tree deletes it.
  void CloseWorkbook(KcWorkbookBase* pWorkbook);
  // Closes the workbook's document (the workbook with it); a catalogue
  // still loading for its database stops first. Without a document the
  // workbook closes alone.
  void CloseWorkbookDocument(KcWorkbookBase* pWorkbook);
  // The queries of every open world that use the workbook let go of it.
  void ReleaseQueriesOfWorkbook(KcWorkbookBase* pWorkbook);
  // The database of the workbook's entry, and of the current workbook's;
  // null for none.
  KcDbms* FindWorkbookDbms(const KcWorkbookBase* pWorkbook) const;
  KcDbms* FindCurrentWorkbookDbms() const;
  // The open workbook of the file (path compared exactly) or of the display
  // name (case ignored); null for none.
  KcWorkbookBase* FindWorkbookByFile(const CString& strPath) const;
  KcWorkbookBase* FindWorkbookByName(const CString& strName) const;
  // The workbook document's answer to closing (it asks to save a changed
  // workbook); true without a document.
  bool CanCloseWorkbookDoc(KcWorkbookBase* pWorkbook);
  // Whether the workbook's document is modified; false without one.
  bool IsWorkbookDocModified(const KcWorkbookBase* pWorkbook) const;
  // The documents of the catalogue workbooks of every database close (the
  // studio is closing).
  void CloseJovWorkbooks();
  // A workbook's catalogue finished loading: every query of every open
  // world with neither a workbook nor a workbook name of its own whose
  // connection names the data source of the workbook's database takes the
  // workbook and that database (ODBC workbooks).
  void BindWorkbookQueries(KcWorkbookBase* pWorkbook);
  // The workbook replaced another (an import or undo): the databases whose
  // catalogue workbook was the old one and the queries of every world that
  // used it take the new one.
  void ReplaceWorkbook(KcWorkbookBase* pOld, KcWorkbookBase* pNew);
  // The workbook a query's reference names, opened for it when a world is
  // loaded: a repository workbook from the open database of its storage
  // data source (none when that is not open), a file when it exists
  // (51533 naming the query, else 51534, when it does not). The manager's
  // current workbook after the open, or null.
  KcWorkbookBase* OpenWorkbookForQuery(const KcWorkbookQueryInfo& reference, const KcQuery* pQuery);
  // Every open world project binds its queries to the open databases of
  // their connections (after a database opened or its catalogue loaded).
  void RebindAllWorldQueries();
  // Whether a workbook is open for the data source (case ignored): a
  // workbook of the tree of that data source, a connection catalogue whose
  // database has it, or a workbook document whose open database has it.
  bool IsDataSourceInUse(const CString& strDataSource) const;

  // The world projects open in the studio; a project registers itself.
  void AddProjectDoc(KcProjectDoc* pDocument) { m_projects.AddTail(pDocument); }
  void RemoveProjectDoc(KcProjectDoc* pDocument) { m_projects.Remove(pDocument); }
  const TPtrList<KcProjectDoc>& GetProjectDocs() const { return m_projects; }
  // Whether two open world projects have the same project name (case
  // ignored).
  bool HasSharedProjectName() const;
  // Redraws the main frame, where the world manager bar shows the worlds'
  // names; nothing without a main frame.
  void RedrawWorldManagerBar();
  // The options sheet (command 47020); true on OK, with whether the
  // show-owners option and the world-name display changed.
  bool RunOptionsSheet(bool& bOwnersChanged, bool& bNameDisplayChanged);

  const CString& GetCurrentDataSource() const { return m_strCurrentDataSource; }

  // ----------------------------------------------- the host query product
  // shell/host_exchange.cpp. The host starts the studio with
  // "joveditlayout" and its window's number (hexadecimal) on the command
  // line, gets the registered message "JovRequestData" with the main
  // window, and sends its payload (CKorData) with WM_COPYDATA: kind 1 a
  // chart, built in a new world; kind 2 a layout package of world files,
  // opened. Command 47531 sends the world back and ends the studio.
  //
  // The host product in use (1 Jov, 2 Transvo, else none), recorded as
  // "APIInterfaceName" under the machine's product key.
  int GetHostProduct() const { return m_nHostProduct; }
  void SetHostProduct(int product) { m_nHostProduct = product; }
  void WriteApiInterfaceName();
  // Takes the host window from the command line (after "joveditlayout",
  // any case) and sends it the registered message with the main window;
  // true when it was sent (the main frame and the host window exist).
  bool StartHostExchange(const CString& commandLine);
  HWND GetHostWindow() const { return m_hHostWnd; }
  // Whether data from the sender is the host's: only during an exchange,
  // and only from the host window the command line named.
  bool IsHostSender(HWND sender) const;
  // The host's payload (a copy): kind 1 builds the chart in a new world,
  // kind 2 opens the layout; then the world page comes forward and the
  // File menu gains Send to Host. True when the design data was applied.
  bool OnHostData(const BYTE* data, DWORD length);
  // Unpacks the layout package into the exchange folder and opens its
  // temp.kpx, showing Scene1 in its design view. False only without the
  // world template.
  bool OpenHostLayout(const BYTE* data, DWORD length);

  // ---------------------------------------------------------- connections
  // studio_connections.cpp: the remembered connection (profile section
  // "ConnectionInfo": "UserName", "DSN", and per data source the last user
  // in "ConnectionInfo\NAME"), and the connect and disconnect commands.
  void RestoreConnectionInfo();
  void SaveConnectionInfo();
  CString GetDsnUserName(const CString& dataSource);
  void SetDsnUserName(const CString& dataSource, const CString& user);
  // The section of a data source's last user: "ConnectionInfo\" and the
  // name with "%" and "\" escaped as %25 and %5C, so a name with a
  // backslash stays one section.
  static CString DsnUserSection(const CString& dataSource);
  // The data source of a host connection string: the text between "DSN="
  // and the next ";" (the whole rest without one); empty without "DSN=".
  static CString DataSourceOfConnectionString(const CString& text);
  // A host descriptor's user becomes the one last used with its data
  // source: the text between "DSN=" and the next ";" of its connection
  // string, else its data source. Nothing for other descriptors.
  void RestoreJovUserName(KcDbConnInfoDataSource* pInfo);
  // Opens a database of the ODBC data source (the current one when empty);
  // unless noChoice, the user first picks it in the data-source selection
  // dialog (only those that can hold component files when repository),
  // whose check box is "LoginPromptOnStartup"; one picked there with an
  // open database asks first (51803), while without the choice the
  // database manager reports it open already (22002). The user is the one
  // last used with that data source. True when one opened.
  bool ConnectDataSource(const CString& dataSource, bool noChoice, bool repository = false);
  // A repository database chosen by the user, opened with the workbook
  // option "CreateAndLoadCatalog" off for that time; null when none opened.
  KcDbms* ConnectWithWorkbookOptions();
  // Opens the descriptor's ODBC data source without asking: a closed
  // database of it again, else a new one (a login is asked for only when
  // the plain connect fails); null when none opened.
  KcDbms* OpenDataSourceOf(const KcDbConnInfoODBC& descriptor);
  // Edit Connections with the named connection chosen first.
  void EditConnectionsOf(const CString& connection);
  // The connections dialog over the world's connections, the proposed one
  // selected; true when OK replaced them.
  bool EditConnectionsOf(KcProjectDoc* document, const CString& proposed);
  // Whether a query of the world uses one of its connections.
  static bool HasUsedConnection(KcProjectDoc* document);
  // Disconnects the database, then ends every pending data request and
  // releases the worlds' data caches.
  void DisconnectDbmsAndRelease(KcDbms* pDbms);
  // The data sources sheet (30428): 2 for Cancel, else 1 (after the
  // connect, and the worlds' queries bound again when it opened).
  int ShowConnectDialog();
  // The connect command; the database it opened, or null.
  KcDbms* ConnectAndReturnDbms();

 protected:
  // The studio's one control-site manager (built at the first call, gone
  // with the program): components in a control host stand at their item's
  // numbers as the host's pixels.
  COccManager* GetOccManager() override;
  int GetSplashScreenBitmapID() override;
  LPCTSTR GetResourceDLLName() override { return "korbenchres.dll"; }
  LPCTSTR GetRegistryProfileName() override { return "Studio"; }
  bool CreateDocTemplates() override;
  bool preCommandLineOperations() override;

  afx_msg void OnFileNew();
  afx_msg void OnFileOpen();
  afx_msg BOOL OnOpenRecentFile(UINT nID);
  afx_msg void OnUpdateRecentWorlds(CCmdUI* pCmdUI);
  afx_msg void OnUpdateRecentWorkbooks(CCmdUI* pCmdUI);
  afx_msg void OnAppExit();
  afx_msg void OnNewWorkbook();
  // Open Workbook (30030): the file dialog in its workbook mode.
  afx_msg void OnOpenWorkbook();
  afx_msg void OnSnapToGrid();
  afx_msg void OnUpdateSnapToGrid(CCmdUI* pCmdUI);
  afx_msg void OnOdbcAdministrator();
  afx_msg void OnTestDataSource();
  // Tools>Options: the studio options sheet; after OK the workbook tree is
  // redrawn when the owners' display changed, and the connection library
  // reloads its logging settings.
  afx_msg void OnOptions();
  // Tools>Connect (47017): the data sources sheet.
  afx_msg void OnConnect();
  // Tools>Disconnect (47018): the one open database, or those chosen among
  // several; the pending data requests end and the data caches go.
  afx_msg void OnDisconnect();
  afx_msg void OnUpdateDisconnect(CCmdUI* pCmdUI);
  // Query Groups (30075): the active world's query groups arranged in the
  // query-groups dialog and written back into its queries on OK.
  afx_msg void EditQueryGroups();
  // Edit Connections (30051): the active world's connections edited on a
  // copy; on OK the copy replaces them, renamed connections carry their
  // queries along and the queries of a connection given another data
  // source bind again (a workbook of another data source is let go, 51581).
  afx_msg void EditConnections();
  afx_msg void OnUpdateEditConnections(CCmdUI* pCmdUI);
  // Workbook Options (30027): the options sheet over the workbook tree's
  // current workbook; changed display preferences redraw its tree, and a
  // changed show-owners option of the studio redraws every workbook.
  afx_msg void OnWorkbookOptions();
  afx_msg void OnUpdateWorkbookOptions(CCmdUI* pCmdUI);
  afx_msg void OnUpdateEditQueryGroups(CCmdUI* pCmdUI);
  afx_msg void OnUpdateTestDataSource(CCmdUI* pCmdUI);
  afx_msg void OnUpdateUnusedCommand(CCmdUI* pCmdUI);
  // Send to Host (47531): the first world's reply sent to the host window,
  // then the studio ends without saving. A reply that cannot be prepared
  // or a host that is gone is reported, and the studio stays open.
  afx_msg void OnSendToHost();
  DECLARE_MESSAGE_MAP()

 private:
  // The data-source selection dialog over dataSource (in: proposed, out:
  // chosen); false on Cancel.
  bool ChooseDataSource(CString& dataSource, bool repository);
  void ReleaseDataRequests();
  // The disconnect command's step for one database: DisconnectDbms asking,
  // then the close; false when the user refused.
  bool DisconnectAsking(KcDbms* pDbms);
  // Reopens File1 of the world list (step 9 of the start-up).
  void ReopenMostRecentWorld();
  // The command line's file name as the base start-up saw it.
  CString CommandLineOf() const;

  KcRecentFileList* m_pWorldRecentList = nullptr;
  KcRecentFileList* m_pWorkbookRecentList = nullptr;
  KcDrawingModel* m_pDrawingModel;
  // Makes the graph wizards of the studio while the application lives.
  KcStudioGraphWizardMaker* m_pGraphWizardMaker;
  bool m_bWebSessionTried = false;
  KcInternetSession* m_pWebSession = nullptr;
  KcDbmsManager* m_pDbmsManager;
  KcDbRequestMgr* m_pDbRequestMgr;
  KcFunctionLibraryDLP* m_pFunctionLibraries;
  KcCommandMgr m_commandMgr;
  KcAppUndoMgr m_appUndoMgr;
  KcWorkbookManager* m_pWorkbookManager;
  KcWorkbookTree* m_pWorkbookTree;
  KcKorbenchHelper m_studioHelper{this, nullptr};
  CKorHTMLHelp* m_pHelp = nullptr;
  bool m_worldReloaded = false;
  bool m_endingWithoutSaving = false;
  KcMainFrame* m_pMainFrame = nullptr;
  TPtrList<KcProjectDoc> m_projects;
  CString m_strCurrentDataSource;
  CString m_strCurrentUser;
  CString m_connectionToEdit;
  KcDbms* m_pLastOpenedDbms = nullptr;
  KcDbms* m_pCurrentDbms = nullptr;
  bool m_bConnecting = false;
  // Databases whose disconnect is under way (a document closed on the way
  // disconnects its database again).
  TPtrList<KcDbms> m_closingDbms;
  // Workbooks that CloseWorkbook is closing (their document may be the one
  // closing them): a disconnect on the way leaves their documents alone.
  TPtrList<KcWorkbookBase> m_closingWorkbooks;
  KsStudioStartup m_startup;
  KcCommandMgr* m_pPreviousCommandMgr = nullptr;
  HWND m_hHostWnd = nullptr;
  int m_nHostProduct = 0;
};

// The studio's application object, or null.
KcKorbenchApp* GetStudioApp();
// The world tree of the studio's main frame; null without one (or before
// its window exists).
KcWorldTree* GetStudioWorldTree();
// The main frame's window, else the calling thread's main window.
CWnd* GetStudioMainWnd();
// A studio text by number (along the resource chain).
CString LoadStudioString(UINT nID);
// Shows the text in the message bar of the calling thread's main frame; an
// empty text brings back the idle prompt. Nothing without a frame or bar.
void SetStudioStatusText(const CString& strText);
// The same for a studio text with its one insert filled by the argument:
// "%1" where the text has one, else a printf "%s".
void SetStatusTextF(UINT nID, const CString& strArgument);
// Panes 1 to 3 of the studio main frame's status bar (until the next idle
// update, where the active view answers for them). Nothing without a frame.
void SetStatusPanes(const CString& text1, const CString& text2, const CString& text3);
// A line for the output bar, on the user-interface thread.
void AddOutputMessage(const CString& strText, int nKind);
// A line for the output bar from any thread: posted to the main frame.
void PostOutputMessage(const CString& strText, int nKind);
// Posts work (message 0x1400) to the main frame; false without one.
bool PostFrameAction(KeFrameAction eCode, void* pObject);
// Posts the disconnect of a database whose connection died.
void PostDbmsDisconnect(KcDbms* pDbms);
// Posts a call to the main frame, which makes it on the user-interface
// thread; false (and nothing called) without a main frame.
bool PostToMainFrame(std::function<void()> work);
// Handles the user-interface thread's messages until the condition holds or
// the time (ms) is over; whether it held.
bool PumpStudioMessages(const std::function<bool()>& done, DWORD dwTimeout);
