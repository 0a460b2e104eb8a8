// KcActiveXDocTemplate: the single-document template of a control. Its one
// frame is a child of the control window; its one document is reused by
// every opening (a local path, a "file://" name, or a web address, which is
// downloaded into a temporary file and opened from there).
//
// The frame it makes first becomes the control module's main window, not
// the program's: the program that hosts the control keeps its own.
#pragma once

#include "platform/afx/docview/doc_template.h"

class KcActiveXDocControl;
class KcKorSceneDoc;

class KcActiveXDocTemplate : public CSingleDocTemplate {
  DECLARE_DYNAMIC(KcActiveXDocTemplate)
 public:
  KcActiveXDocTemplate(CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass, CRuntimeClass* pViewClass);
  ~KcActiveXDocTemplate() override;

  // Frame, empty document and view inside the control window; the frame,
  // shown, or null.
  CFrameWnd* CreateControlFrame(KcActiveXDocControl* pControl);
  // A visible child frame of the control (no title, no menu).
  CFrameWnd* CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther) override;
  // Opens a path, a "file://" name or a web address; the document or null.
  CDocument* OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible = TRUE) override;
  void SetDefaultTitle(CDocument* pDoc) override;
  // Clears the current document's modified flag, so no save prompt comes.
  void ClearDocumentModified();
  // One GET of the world file at the address, asking for a login on 401
  // (twice at most); the opened document, or null.
  KcKorSceneDoc* DownloadWorld(const CString& strName);

  KcActiveXDocControl* GetControl() const { return m_pControl; }
  CDocument* GetDocument() const { return m_pOnlyDoc; }
  const CString& GetLastPath() const { return m_strLastPath; }
  // Why the last download failed (the server's status and text, or the
  // transfer's error); empty when it did not fail, or no reason is known.
  const CString& GetDownloadFailure() const { return m_strDownloadFailure; }

 private:
  // The class library's single-document opening over the one document and
  // frame: the document emptied and read (or made new for a null path), the
  // frame updated. Null when it failed (the document then stays, new).
  CDocument* OpenSingleDocument(LPCTSTR lpszPathName, BOOL bMakeVisible);

  KcActiveXDocControl* m_pControl = nullptr;
  CFrameWnd* m_pFrame = nullptr;
  CString m_strLastPath;
  CString m_strDownloadFailure;
};
