// Component documents: each scene (and later each query and global image)
// of a world project lives in a document of its own, which knows the
// project that owns it. A component document's modified flag tells the
// project (KcProjectDoc::OnComponentModified), so the project's compiled
// world goes whenever a scene changes. They are made by the component
// document template, the studio's third template, and never show a window.
//
// So far a component document is kept in memory: the component file, its
// folder and paths join with the project files.
#pragma once

#include "platform/afx/docview/doc_template.h"
#include "platform/afx/docview/document.h"

class KcDrawing;
class KcProjectDoc;

class KcComponentDoc : public CDocument {
  DECLARE_DYNCREATE(KcComponentDoc)
 public:
  // The kinds of component.
  enum KeComponentKind : int { KindNone = 0, KindImage = 2, KindScene = 5, KindQuery = 6 };

  KcComponentDoc();
  KcComponentDoc(const KcComponentDoc&) = delete;
  KcComponentDoc& operator=(const KcComponentDoc&) = delete;

  ULONG AddRef() { return ++m_refCount; }
  // At zero the document is emptied and deleted.
  ULONG Release();

  BOOL IsModified() override { return m_bModified; }
  // Stores the flag and tells the project.
  void SetModifiedFlag(BOOL modified = TRUE) override;
  // Drops the held item; the kind becomes 0.
  void DeleteContents() override;

  // A held scene is given the project too.
  void SetProject(KcProjectDoc* project);
  KcProjectDoc* GetProject() const { return m_project; }
  // Empties the document, then holds the scene (one reference) as kind 5
  // (null leaves kind 0) and gives it this document; marked modified.
  void SetDrawing(KcDrawing* drawing);
  // True when a scene is held; the out pointer receives it with a
  // reference.
  bool GetDrawing(KcDrawing** drawing) const;
  int GetComponentKind() const { return m_componentKind; }
  // The held item's name; empty without one.
  CString GetComponentName() const;
  // The display name of the kind (an item of the multi-string 18508).
  CString GetComponentTypeName() const;
  // Whether the held item is one of its project's items.
  bool IsInProject() const;

 protected:
  ~KcComponentDoc() override;

 private:
  ULONG m_refCount = 1;
  int m_componentKind = KindNone;
  KcDrawing* m_drawing = nullptr;
  KcProjectDoc* m_project = nullptr;
};

// The template of component documents (resource 18500); it remembers the
// document added last.
class KcComponentDocTemplate : public CMultiDocTemplate {
  DECLARE_DYNAMIC(KcComponentDocTemplate)
 public:
  KcComponentDocTemplate();
  void AddDocument(CDocument* document) override;
  void RemoveDocument(CDocument* document) override;
  KcComponentDoc* GetLastDocument() const { return m_lastDocument; }

 private:
  KcComponentDoc* m_lastDocument = nullptr;
};

// The studio's component document template: the process's (the studio
// application takes it over when it is built).
KcComponentDocTemplate* GetComponentDocTemplate();
