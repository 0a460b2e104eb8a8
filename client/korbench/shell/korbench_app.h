// The studio's application object, as far as the studio's data needs it:
// it owns the open databases (KcDbmsManager), the data-request manager
// (KcDbRequestMgr) and the workbook tree, knows the open world projects,
// opens and forgets databases, and reaches the main frame, which takes the
// output lines and the work that other threads post. Start-up, documents,
// frames and bars join with the studio shell.
//
// A process makes one KcKorbenchApp (the class library's application
// object), and GetStudioApp finds it. Output lines of the user-interface
// thread go to the main frame; other threads post theirs (PostOutputMessage),
// and so do the catalogue threads' ends (PostFrameAction) and dying
// connections (PostDbmsDisconnect); without a main frame a posted line goes
// to standard error and posted work is dropped.
#pragma once

#include <functional>

#include "client/korbench/shell/output_sink.h"
#include "datapak/ptr_list.h"
#include "platform/afx/win_app.h"

class CWnd;
class KcDbConnOpenOptions;
class KcDbRequestMgr;
class KcDbms;
class KcDbmsManager;
class KcMainFrame;
class KcProjectDoc;
class KcWorkbookBase;
class KcWorkbookManager;
class KcWorkbookTree;
class KcWorldTree;

// The codes of the main frame's posted work (message 0x1400, the code in
// wParam and the object in lParam).
enum KeFrameAction : int {
  FrameActionCatalogLoaded = 1,
  FrameActionCatalogFailed = 2,
  FrameActionStartUpEnd = 4,
  FrameActionWorkbookLoaded = 5,
  FrameActionCatalogCancelled = 7,
};

class KcKorbenchApp : public CWinApp {
 public:
  explicit KcKorbenchApp(LPCTSTR lpszAppName = "Korbench");
  // Cancels the data requests, closes every database and the main frame.
  ~KcKorbenchApp() override;

  KcDbmsManager* GetDbmsManager() const { return m_pDbmsManager; }
  KcDbRequestMgr* GetDbRequestMgr() const { return m_pDbRequestMgr; }
  KcWorkbookTree* GetWorkbookTree() const { return m_pWorkbookTree; }
  // The open workbooks with their databases; the tree enters its own.
  KcWorkbookManager* GetWorkbookManager() const { return m_pWorkbookManager; }
  // Makes the main frame (hidden, headless) on the calling thread, which
  // becomes the studio's user-interface thread.
  bool CreateMainFrame();
  KcMainFrame* GetMainFrame() const { return m_pMainFrame; }

  // Opens a database through the database manager: an empty data source or
  // user is taken from the studio's current connection; on success those
  // become the current connection and the user goes to the profile, and
  // every open world binds the queries that wait for the database.
  KcDbms* OpenDbms(KcDbConnOpenOptions* pOptions);
  // Connects the world's ODBC connections that name a data source of the
  // machine and have no open database yet: each opens with its stored
  // login, without asking for a data source or a login (a connection that
  // cannot open stays closed), and every open world binds the queries that
  // wait for it. The number of databases opened.
  int ConnectProjectConnections(KcProjectDoc* pDocument);
  // Every open world project and the workbook tree drop their pointers to it.
  void ForgetDbms(KcDbms* pDbms);
  // Forgets the database and closes it through the manager.
  void DisconnectDbms(KcDbms* pDbms);
  // Closes a workbook of the tree: the load of a catalogue still loading
  // stops, its database lets go of it and is closed, the queries of every
  // open world let go of it, and the tree deletes it.
  void CloseWorkbook(KcWorkbookBase* pWorkbook);
  // Every open world project binds its queries to the open databases of
  // their connections (after a database opened or its catalogue loaded).
  void RebindAllWorldQueries();
  // Whether a workbook is open for the data source (case ignored): a
  // workbook of the tree of that data source, or a connection catalogue
  // whose database has it.
  bool HasWorkbookForDataSource(const CString& strDataSource) const;

  // The world projects open in the studio; a project registers itself.
  void AddProjectDoc(KcProjectDoc* pDocument) { m_projects.AddTail(pDocument); }
  void RemoveProjectDoc(KcProjectDoc* pDocument) { m_projects.Remove(pDocument); }
  // Whether two open world projects have the same project name (case
  // ignored).
  bool HasSharedProjectName() const;
  // Redraws the main frame, where the world manager bar shows the worlds'
  // names; nothing without a main frame.
  void RedrawWorldManagerBar();

  const CString& GetCurrentDataSource() const { return m_strCurrentDataSource; }

 private:
  KcDbmsManager* m_pDbmsManager;
  KcDbRequestMgr* m_pDbRequestMgr;
  KcWorkbookManager* m_pWorkbookManager;
  KcWorkbookTree* m_pWorkbookTree;
  KcMainFrame* m_pMainFrame = nullptr;
  TPtrList<KcProjectDoc> m_projects;
  CString m_strCurrentDataSource;
  CString m_strCurrentUser;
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
// The same for a studio text with %1 replaced by the argument.
void SetStudioStatusText(UINT nID, const CString& strArgument);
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
