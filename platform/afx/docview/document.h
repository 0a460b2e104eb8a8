// CDocument, the data of one document: its title and file, whether it has
// changed since it was last saved, and the views that show it.
//
// A document is made by its template (platform/afx/docview/doc_template.h),
// which gives it a title and a frame with a view. Opening reads the file
// through Serialize with a loading archive, saving writes it with a storing
// one. When its last view goes, an auto-deleting document closes itself.
// Commands reach it through its views: a document's map comes after the
// view's and before its template's.
#pragma once

#include "platform/afx/archive.h"
#include "platform/afx/cmd_target.h"
#include "platform/afx/cstring.h"
#include "platform/afx/lists.h"

class CDocTemplate;
class CFrameWnd;
class CView;
class CException;

class CDocument : public CCmdTarget {
  DECLARE_DYNAMIC(CDocument)
 public:
  CDocument();
  ~CDocument() override;

  // ------------------------------------------------------------ attributes
  const CString& GetTitle() const { return m_strTitle; }
  // Keeps the title and shows it in the frames of the document's views.
  virtual void SetTitle(LPCTSTR lpszTitle);
  const CString& GetPathName() const { return m_strPathName; }
  // Keeps the full path; the title becomes the file's name. With bAddToMRU
  // the file goes to the top of the application's recent-file list.
  virtual void SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU = TRUE);
  CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }
  virtual BOOL IsModified() { return m_bModified; }
  virtual void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified; }

  // ------------------------------------------------------------------ views
  void AddView(CView* pView);
  void RemoveView(CView* pView);
  POSITION GetFirstViewPosition() const { return m_viewList.GetHeadPosition(); }
  CView* GetNextView(POSITION& rPosition) const;
  // Calls OnUpdate of every view but pSender.
  void UpdateAllViews(CView* pSender, LPARAM lHint = 0, CObject* pHint = nullptr);
  // Numbers the frames of the document's views (":1", ":2" after the title)
  // when there is more than one.
  virtual void UpdateFrameCounts();

  // ------------------------------------------------------------- operations
  // The data is emptied; nothing here.
  virtual void DeleteContents();
  virtual BOOL OnNewDocument();
  // Reads the file through Serialize. FALSE after a message when it cannot
  // be opened or read; the document is then empty.
  virtual BOOL OnOpenDocument(LPCTSTR lpszPathName);
  // Writes the file through Serialize. FALSE after a message; the file is
  // then left as it was or removed when it was new.
  virtual BOOL OnSaveDocument(LPCTSTR lpszPathName);
  // Closes the frames of the views and, when auto-deleting, the document.
  virtual void OnCloseDocument();
  // Asks whether to save the changes ("Save changes to %1?"): Yes saves
  // (FALSE when that fails), No drops them, Cancel answers FALSE. TRUE when
  // unmodified.
  virtual BOOL SaveModified();
  // Whether the frame may close: when it shows the document's last view, the
  // changes are asked for first.
  virtual BOOL CanCloseFrame(CFrameWnd* pFrame);
  virtual void PreCloseFrame(CFrameWnd* pFrame);
  // Saves to the path, or asks for one (null, or when the document has none).
  // bReplace makes the path the document's own.
  virtual BOOL DoSave(LPCTSTR lpszPathName, BOOL bReplace = TRUE);
  // Save: to the document's own file, else as Save As.
  virtual BOOL DoFileSave();
  // The message for an exception while loading or saving.
  virtual void ReportSaveLoadException(LPCTSTR lpszPathName, CException* e, BOOL bSaving,
                                       UINT nIDPDefault);
  // Called when a view was added or removed; an auto-deleting document
  // without views closes itself.
  virtual void OnChangedViewList();

  // Views first, then the document's map, then its template.
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

  BOOL m_bAutoDelete = TRUE;
  BOOL m_bEmbedded = FALSE;

 protected:
  afx_msg void OnFileClose();
  afx_msg void OnFileSave();
  afx_msg void OnFileSaveAs();

  CString m_strTitle;
  CString m_strPathName;
  CDocTemplate* m_pDocTemplate = nullptr;
  CPtrList m_viewList;
  BOOL m_bModified = FALSE;

  friend class CDocTemplate;

  DECLARE_MESSAGE_MAP()
};

namespace korvane::afx {

// Writes the document through Serialize into a new file at the path, flushed
// to the disk before it is closed. FALSE after the document's message (under
// `reportedName`, the path when empty) when it cannot be written; a partial
// file is removed.
BOOL WriteDocumentFile(CDocument& document, const CString& path, const CString& reportedName = CString());

}  // namespace korvane::afx
