// CDocManager, the application's list of document templates and the
// commands that act on all of them: new, open, save all, close all, and the
// shell registration of their file types.
#pragma once

#include "platform/afx/cstring.h"
#include "platform/afx/lists.h"
#include "platform/afx/object.h"

class CDocTemplate;
class CDocument;

class CDocManager : public CObject {
  DECLARE_DYNAMIC(CDocManager)
 public:
  CDocManager() = default;
  // Deletes the templates (and, with them, their documents).
  ~CDocManager() override;

  virtual void AddDocTemplate(CDocTemplate* pTemplate);
  POSITION GetFirstDocTemplatePosition() const { return m_templateList.GetHeadPosition(); }
  CDocTemplate* GetNextDocTemplate(POSITION& pos) const;
  int GetDocumentCount() const;

  // A new document of the first template.
  virtual void OnFileNew();
  // The file dialog, then OpenDocumentFile.
  virtual void OnFileOpen();
  // The template that fits the file best opens it; a document that is open
  // already comes to the front. Null on failure (with a message).
  virtual CDocument* OpenDocumentFile(LPCTSTR lpszFileName);
  virtual BOOL SaveAllModified();
  virtual void CloseAllDocuments(BOOL bEndSession);
  virtual BOOL DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags,
                                BOOL bOpenFileDialog, CDocTemplate* pTemplate);
  // The "<name> (*.ext)|*.ext|" filters of the templates (or one) and the
  // default extension of the first.
  CString BuildFilter(CDocTemplate* pTemplate, CString* pDefaultExt) const;
  virtual void RegisterShellFileTypes(BOOL bCompat);
  void UnregisterShellFileTypes();
  // The documents' views are updated in idle time.
  virtual void OnIdle();

 protected:
  CPtrList m_templateList;
};
