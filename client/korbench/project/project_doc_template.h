// KcProjectDocTemplate: the document template of world projects (resource
// 17102). It opens project files (".kpx", and ".kwp" of earlier releases,
// the extension's letter case ignored), makes new untitled worlds titled
// "World1", "World2" ... (the first number no open world's title has, with
// or without its extension), opens worlds kept in a repository database,
// finds an open world by its path or repository entry, and remembers the
// world added last.
//
// It makes the three kinds of project frame (scene frames with a design
// view, query frames, world frames), keeps the menus and keys of their
// modes, and watches the files of its worlds with a file monitor while the
// studio is the active application. A world opens with the frames its
// workspace recorded, or with one scene frame when it recorded none.
//
// Without a studio main frame (korproj, the tools and tests that run the
// studio's documents headless) the template makes no frame: a world it
// opens is a document without windows.
#pragma once

#include <memory>

#include "datapak/ptr_list.h"
#include "platform/afx/docview/doc_template.h"

class CFrameWnd;
class KcDataFrame;
class KcDbms;
class KcFileMonitor;
class KcGraphicsFrame;
class KcProjectDoc;
class KcQuery;
class KiPersistentStateImpl;

class KcProjectDocTemplate : public CMultiDocTemplate {
  DECLARE_DYNAMIC(KcProjectDocTemplate)
 public:
  KcProjectDocTemplate();
  ~KcProjectDocTemplate() override;

  // The class library's strings, menu and keys (the scene menu 17102),
  // then the menus of the other modes (17101 query diagram, 17200 data
  // sheet, 17201 SQL text, 17122 run mode, 17203 world structure, 18218
  // pseudo code) and the keys of 17101, 17122 and 17203; the tutorial item
  // (47262) leaves each.
  void LoadTemplate() override;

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

  // ----------------------------------------------------------- frames
  // The class library's frame; its help id is the template's current
  // resource id, and a child frame registers with the project as a state
  // holder. Null without a studio main frame.
  CFrameWnd* CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther) override;
  // A scene frame with a design view (resource 17102).
  CFrameWnd* CreateGraphicsFrame(KcProjectDoc* document, CFrameWnd* other);
  // A query frame (resource 17101) showing the query.
  KcDataFrame* CreateDataFrame(KcProjectDoc* document, CFrameWnd* other, KcQuery* query);
  // A world frame (resource 17203).
  CFrameWnd* CreateWorldFrame(KcProjectDoc* document, CFrameWnd* other);
  // A scene frame without a scene gets the world's first scene, or is
  // destroyed when the world has none; then the class library's update.
  void InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible = TRUE) override;

  HMENU GetRuntimeMenu() const { return m_runtimeMenu; }
  HMENU GetQueryDiagramMenu() const { return m_queryDiagramMenu; }
  HMENU GetDatasheetMenu() const { return m_datasheetMenu; }
  HMENU GetSqlEditorMenu() const { return m_sqlEditorMenu; }
  HMENU GetWorldStructureMenu() const { return m_worldStructureMenu; }
  HMENU GetPseudoCodeMenu() const { return m_pseudoCodeMenu; }
  HACCEL GetRuntimeAccelerators() const { return m_runtimeKeys; }
  HACCEL GetQueryAccelerators() const { return m_queryKeys; }
  HACCEL GetWorldStructureAccelerators() const { return m_worldStructureKeys; }

  // ----------------------------------------------------- idle and files
  // While the studio is active and the monitor runs no worker, starts it;
  // then each world's idle work (its outside changes).
  void OnIdle();
  // The studio became (or stopped being) the active application; the
  // monitor pauses while it is not.
  void SetApplicationActive(bool active);
  KcFileMonitor* GetFileMonitor() const { return m_fileMonitor.get(); }

  // State holders that live outside any world (the world tree): each new
  // world registers them.
  void AddStateHolder(KiPersistentStateImpl* holder);
  void RemoveStateHolder(KiPersistentStateImpl* holder);

 private:
  KcProjectDoc* NewDocument();
  KcProjectDoc* NewUntitledDocument(BOOL bMakeVisible);

  // A frame of the class (scene, query or world) for the document, loaded
  // from the resource; the template's classes and id are its own again
  // afterwards.
  CFrameWnd* CreateFrameOfClass(CDocument* document, CFrameWnd* other, CRuntimeClass* frameClass,
                                CRuntimeClass* viewClass, UINT resourceId);
  // The world's frame, or none when the studio has no main frame.
  bool GiveFrame(KcProjectDoc* document, BOOL bMakeVisible);

  KcProjectDoc* m_lastDocument = nullptr;
  std::unique_ptr<KcFileMonitor> m_fileMonitor;
  bool m_applicationActive = true;
  TPtrList<KiPersistentStateImpl> m_stateHolders;
  HMENU m_queryDiagramMenu = nullptr;
  HMENU m_datasheetMenu = nullptr;
  HMENU m_sqlEditorMenu = nullptr;
  HMENU m_runtimeMenu = nullptr;
  HMENU m_worldStructureMenu = nullptr;
  HMENU m_pseudoCodeMenu = nullptr;
  HACCEL m_queryKeys = nullptr;
  HACCEL m_runtimeKeys = nullptr;
  HACCEL m_worldStructureKeys = nullptr;
};
