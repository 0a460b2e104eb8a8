// KcProjectDocTemplate: the document template of world projects (resource
// 17102). It opens project files (".kpx", and ".kwp" of earlier releases,
// the extension's letter case ignored), makes new untitled worlds titled
// "World1", "World2" ... (the first number no open world's title has, with
// or without its extension), opens worlds kept in a repository database,
// finds an open world by its path or repository entry, and remembers the
// world added last.
//
// Until the studio's frames exist the template makes no frame: a world it
// opens is a document without windows, as korproj and the tests use it.
#pragma once

#include "platform/afx/docview/doc_template.h"

class KcDbms;
class KcProjectDoc;

class KcProjectDocTemplate : public CMultiDocTemplate {
  DECLARE_DYNAMIC(KcProjectDocTemplate)
 public:
  KcProjectDocTemplate();

  // Without a path a new untitled world; ".kpx" and ".kwp" open (a failed
  // open closes the document: null); ".jkx" (a chart of the host query
  // product) makes a new untitled world; any other extension null. 61700
  // when no document can be made.
  CDocument* OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible = TRUE) override;
  // A world of the repository under the name (empty: a new untitled world
  // that keeps the repository); null when it cannot be read.
  KcProjectDoc* OpenRepositoryDocument(const CString& name, KcDbms* repository, BOOL bMakeVisible = TRUE);
  void SetDefaultTitle(CDocument* pDoc) override;
  void AddDocument(CDocument* pDoc) override;
  void RemoveDocument(CDocument* pDoc) override;
  // With a repository: the open world read from that repository (its
  // descriptor equal) under that name (case counts). Without: the open
  // world of the file, the path unquoted, made absolute and its links
  // resolved. Null when none.
  KcProjectDoc* FindOpenDocument(const CString& pathOrName, KcDbms* repository) const;
  KcProjectDoc* GetLastDocument() const { return m_lastDocument; }

 private:
  KcProjectDoc* NewDocument();
  KcProjectDoc* NewUntitledDocument(BOOL bMakeVisible);

  KcProjectDoc* m_lastDocument = nullptr;
};
