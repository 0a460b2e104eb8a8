// The studio's document of a workbook (template 17211): opening a ".kwb"
// enters its workbook into the studio's workbook tree, closing it lets the
// workbook go. Its frame is the empty frame of documents without an editor,
// never shown: the workbook shows in the world manager's Workbooks page.
// The document records the workbook's undoable edits (its undo manager
// takes the command messages before the document) and saves the workbook
// to its file.
#pragma once

#include "client/korbench/design/command.h"
#include "client/korbench/design/undo_mgr.h"
#include "platform/afx/docview/doc_template.h"
#include "platform/afx/docview/document.h"

class KcDbms;
class KcWorkbookBase;

class KcWorkbookDocument : public CDocument {
  DECLARE_DYNCREATE(KcWorkbookDocument)
 public:
  KcWorkbookDocument();

  // The workbook of the file, entered into the studio's workbook tree;
  // false when the file holds no workbook (a damaged file is reported once).
  BOOL OnOpenDocument(LPCTSTR lpszPathName) override;
  // A new document: its title "Workbook" with the first number no open
  // workbook has as its name (case ignored); hint 47.
  BOOL OnNewDocument() override;
  // The workbook leaves the studio with the document.
  void OnCloseDocument() override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  KcWorkbookBase* GetWorkbook() const { return m_workbook; }
  // The document's workbook from now on (the tree owns it).
  void SetWorkbook(KcWorkbookBase* pWorkbook) { m_workbook = pWorkbook; }
  // The document lets go of its workbook (returned), which stays as it is.
  KcWorkbookBase* DetachWorkbook();
  // The workbook's file; empty without a workbook.
  CString GetWorkbookFileName() const;
  // Whether the workbook is its database's freshly built, unchanged
  // catalogue (its tree icon follows). Changed only when it differs; the
  // tree redraws the workbook's item when asked.
  bool IsTransient() const;
  void SetTransient(bool bTransient, bool bRefresh);
  // Writes the workbook to the path, which becomes its file.
  BOOL OnSaveDocument(LPCTSTR lpszPathName) override;

  // Saves to the workbook's file; false (nothing written) when it has none,
  // the file vanished or is read-only, or the write fails.
  BOOL DoFileSave() override;
  // Asks whether to save a changed workbook (51804, Yes/No/Cancel): Yes
  // saves, No keeps the changes unsaved, Cancel (or a failed save) false.
  BOOL SaveModified() override;
  // Save As: the studio's file dialog in its workbook mode for this
  // document; true when it saved.
  BOOL DoSave(LPCTSTR lpszPathName, BOOL bReplace = TRUE) override;
  // Writes the workbook to the path and makes it the workbook's file:
  // its name follows the file, the document is neither changed nor
  // transient (hint 48). An empty path is refused with 17565.
  bool SaveWorkbookAs(const CString& strPath);
  // 1 when saved, 2 when not.
  int SaveAndReport() { return DoFileSave() ? 1 : 2; }

  // Runs the command and, when it succeeds, records it; the caller's
  // reference is released either way. The result of Do.
  bool ExecuteCommand(KcCommand* pCommand);

  // Repositories. A workbook kept in a repository is the bytes of its
  // record (without its login password) in the workbook table of a
  // SQLite, PostgreSQL or Calvera database.
  // The workbook record; false when it cannot be written.
  bool SerializeToBytes(CString& strBytes);
  // Saves the workbook under the name (which must be a valid workbook
  // name: 51490 otherwise) into the database's repository, which becomes
  // the document's storage; false with 51493 (or the repository's error)
  // when the database is closed, cannot keep workbooks or the write fails.
  bool SaveWorkbookToDatabase(const CString& strName, KcDbms* pDatabase);
  // Reads the named workbook from the storage database into the workbook
  // tree; false with 51490 for an invalid name, 51558 when the repository
  // has no such workbook or the database is closed, 51930 for a damaged
  // record.
  bool LoadWorkbookFromDatabase(const CString& strName);
  // The workbook of the record bytes, entered into the workbook tree for
  // this document; the name checked first (51490).
  bool LoadWorkbookFromBytes(const CString& strName, const CString& strBytes);
  bool IsStoredInDatabase() const { return m_bStoredInDatabase; }
  KcDbms* GetStorageDatabase() const { return m_pStorageDatabase; }
  void SetStorageDatabase(KcDbms* pDatabase) { m_pStorageDatabase = pDatabase; }
  // The database whose repository or catalogue the workbook belongs to
  // went away.
  void ForgetDbms(const KcDbms* pDatabase);
  // The name the workbook is saved under (file title or repository name).
  const CString& GetWorkbookName() const { return m_strWorkbookName; }
  // The title becomes the workbook's display name.
  void UpdateTitle();
  // What the main window shows for the current workbook: the file's name,
  // or for a repository workbook "NAME (DSN)" (17207).
  CString GetFrameTitleName() const;
  // Hints to the views and the workbook tree: 30 after a file opened, 47
  // after a new document or a repository load, 48 after a save.
  static constexpr LPARAM kHintOpened = 30;
  static constexpr LPARAM kHintNewOrLoaded = 47;
  static constexpr LPARAM kHintSaved = 48;
  void UpdateAllViewsAndTree(CView* pSender, LPARAM lHint, CObject* pHint);
  // The last hint broadcast (for the tree's redraw and for tests).
  LPARAM GetLastHint() const { return m_lLastHint; }
  bool AddCommand(KcCommand* pCommand) { return m_undoMgr.AddCommand(pCommand); }
  void RemoveCommand(KcCommand* pCommand) { m_undoMgr.RemoveCommand(pCommand); }
  void FlushCommands() { m_undoMgr.FlushCommands(); }

 protected:
  afx_msg void OnFileSave();
  afx_msg void OnFileSaveAs();
  afx_msg void OnFileClose();
  // The File menu names the workbook's commands (17388 to 17390).
  afx_msg void OnUpdateFileClose(CCmdUI* pCmdUI);
  afx_msg void OnUpdateFileSave(CCmdUI* pCmdUI);
  afx_msg void OnUpdateFileSaveAs(CCmdUI* pCmdUI);

  DECLARE_MESSAGE_MAP()

 private:
  // The document's save, once the workbook is written: no longer changed
  // nor transient, the undo list flushed, hint 48.
  void AfterSave();

  KcWorkbookBase* m_workbook = nullptr;
  KcDocUndoMgr m_undoMgr;
  bool m_bStoredInDatabase = false;
  KcDbms* m_pStorageDatabase = nullptr;
  CString m_strWorkbookName;
  LPARAM m_lLastHint = 0;
};

// The base of every workbook command: a document command that, when it is
// not undoable, flushes the document's commands after it ran.
class KcWorkbookDocCmd : public KcDocCommand {
 public:
  KcWorkbookDocCmd(KcWorkbookDocument* pDocument, UINT nNameId, bool bModifies)
      : KcDocCommand(pDocument, nNameId, bModifies) {}
  KcWorkbookDocCmd(KcWorkbookDocument* pDocument, const CString& strName, bool bModifies)
      : KcDocCommand(pDocument, strName, bModifies) {}
  bool Do() override;
};

class KcWorkbookDocTemplate : public CMultiDocTemplate {
  DECLARE_DYNAMIC(KcWorkbookDocTemplate)
 public:
  KcWorkbookDocTemplate();
  // Opens a ".kwb" file; null for any other path and for a new workbook
  // (made through the workbook tree's own commands).
  CDocument* OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible = TRUE) override;
  // The frame of a workbook is never shown. A document's workbook, once
  // in the tree, is bound to its data source's database (opened when it is
  // first needed).
  void InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDocument, BOOL bMakeVisible) override;
  // A new document without a workbook and without a frame.
  KcWorkbookDocument* CreateEmptyDocument();
  // A new document over the repository workbook of the name in the
  // database, entered into the workbook tree; null (no document left) when
  // it cannot be read. An open document of that name and database is
  // returned as it is.
  KcWorkbookDocument* OpenWorkbookFromDatabase(const CString& strName, KcDbms* pDatabase);
  // The open document of the repository workbook (display name exactly,
  // same storage database), or with no database of the file (path
  // without surrounding quotes).
  KcWorkbookDocument* FindOpenDocument(const CString& strNameOrPath, const KcDbms* pDatabase) const;
  // The open document that holds the workbook, or null.
  KcWorkbookDocument* FindDocument(const KcWorkbookBase* workbook) const;
};
