// The studio's document of a workbook file (".kwb", template 17211): opening
// one enters its workbook into the studio's workbook tree, closing it lets
// the workbook go. Its frame is the empty frame of documents without an
// editor, never shown: the workbook shows in the world manager's catalogue
// page. Browsing, editing, saving and importing come with the workbook
// documents' own work.
#pragma once

#include "platform/afx/docview/doc_template.h"
#include "platform/afx/docview/document.h"

class KcWorkbookBase;

class KcWorkbookDocument : public CDocument {
  DECLARE_DYNCREATE(KcWorkbookDocument)
 public:
  // The workbook of the file, entered into the studio's workbook tree;
  // false when the file holds no workbook.
  BOOL OnOpenDocument(LPCTSTR lpszPathName) override;
  // The workbook leaves the studio with the document.
  void OnCloseDocument() override;
  KcWorkbookBase* GetWorkbook() const { return m_workbook; }

 private:
  KcWorkbookBase* m_workbook = nullptr;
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
  // The open document that holds the workbook, or null.
  KcWorkbookDocument* FindWorkbookDocument(const KcWorkbookBase* workbook) const;
};
