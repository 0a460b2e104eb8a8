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

class KcWorkbookBase;

class KcWorkbookDocument : public CDocument {
  DECLARE_DYNCREATE(KcWorkbookDocument)
 public:
  KcWorkbookDocument();

  // The workbook of the file, entered into the studio's workbook tree;
  // false when the file holds no workbook (a damaged file is reported once).
  BOOL OnOpenDocument(LPCTSTR lpszPathName) override;
  // The workbook leaves the studio with the document.
  void OnCloseDocument() override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  KcWorkbookBase* GetWorkbook() const { return m_workbook; }
  // The document's workbook from now on (the tree owns it).
  void SetWorkbook(KcWorkbookBase* pWorkbook) { m_workbook = pWorkbook; }
  // Writes the workbook to the path, which becomes its file.
  BOOL OnSaveDocument(LPCTSTR lpszPathName) override;

  // Saves to the workbook's file; false (nothing written) when it has none,
  // the file vanished or is read-only, or the write fails.
  BOOL DoFileSave() override;
  // 1 when saved, 2 when not.
  int SaveAndReport() { return DoFileSave() ? 1 : 2; }

  // Runs the command and, when it succeeds, records it; the caller's
  // reference is released either way. The result of Do.
  bool ExecuteCommand(KcCommand* pCommand);
  bool AddCommand(KcCommand* pCommand) { return m_undoMgr.AddCommand(pCommand); }
  void RemoveCommand(KcCommand* pCommand) { m_undoMgr.RemoveCommand(pCommand); }
  void FlushCommands() { m_undoMgr.FlushCommands(); }

 protected:
  afx_msg void OnFileSave();
  afx_msg void OnFileSaveAs();
  afx_msg void OnFileClose();

  DECLARE_MESSAGE_MAP()

 private:
  KcWorkbookBase* m_workbook = nullptr;
  KcDocUndoMgr m_undoMgr;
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
  // The frame of a workbook is never shown.
  void InitialUpdateFrame(CFrameWnd*, CDocument*, BOOL) override {}
  // A new document without a workbook and without a frame.
  KcWorkbookDocument* CreateEmptyDocument();
  // The open document that holds the workbook, or null.
  KcWorkbookDocument* FindWorkbookDocument(const KcWorkbookBase* workbook) const;
};
