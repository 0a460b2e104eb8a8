// Component documents: each scene (and later each query and global image)
// of a world project lives in a document of its own, which knows the
// project that owns it. A component document's modified flag tells the
// project (KcProjectDoc::OnComponentModified), so the project's compiled
// world goes whenever a scene changes. They are made by the component
// document template, the studio's third template, and never show a window.
//
// The component file (".kcx"): DWORD magic 0x00010203, WORD version 0x100,
// WORD kind, then the item's own record (kind 2 the image's, 5 the scene's,
// 6 the query's; nothing for the others). The document knows the component
// folder (the project file's folder, always ending in "/" once set), where
// its file lies, proposes a file name when the project is saved
// (BuildUniquePath) and finds its file again through a dialog when it has
// moved (OpenComponentFile).
//
// A file is never half-written: the class library writes a new file beside
// the old one and renames it over the old one once it is complete.
#pragma once

#include "client/korbench/shell/component_info.h"
#include "datapak/ptr_list.h"
#include "platform/afx/docview/doc_template.h"
#include "platform/afx/docview/document.h"

class KcChartDimensionOption;
class KcDrawing;
class KcGraphFactory;
class KcProjectDoc;
class KcQuery;
class KcStockImage;

class KcComponentDoc : public CDocument {
  DECLARE_DYNCREATE(KcComponentDoc)
 public:
  // The kinds of component; a file may also hold 1, 3 or 4 (no item).
  enum KeComponentKind : int { KindNone = 0, KindImage = 2, KindScene = 5, KindQuery = 6 };
  static constexpr DWORD kFileMagic = 0x00010203;
  static constexpr WORD kFileVersion = 0x100;
  static constexpr const char* kExtension = "kcx";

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
  // The base's empty document; kind 0, named after its component.
  BOOL OnNewDocument() override;
  // True at once within a project (the project asks about saving).
  BOOL SaveModified() override;
  // Writes or reads the component file. Reading refuses a file of 6 bytes
  // or less, another magic or version (15226, or 15310 for an old record),
  // a kind outside 1 to 6 (22001); then the load ends silently.
  void Serialize(CArchive& ar) override;
  // A file changed on disk since the document read or wrote it is written
  // over only when the user agrees; the file time follows every save.
  BOOL DoSave(LPCTSTR lpszPathName, BOOL bReplace = TRUE) override;
  // A read-only file asks for another name.
  BOOL DoFileSave() override;
  // A user exception (whose reason was shown) stays silent.
  void ReportSaveLoadException(LPCTSTR lpszPathName, CException* e, BOOL bSaving, UINT nIDPDefault) override;

  // A held scene is given the project too.
  void SetProject(KcProjectDoc* project);
  KcProjectDoc* GetProject() const { return m_project; }
  // Empties the document, then holds the scene (one reference) as kind 5
  // (null leaves kind 0) and gives it this document; marked modified.
  void SetDrawing(KcDrawing* drawing);
  // True when a scene is held; the out pointer receives it with a
  // reference.
  bool GetDrawing(KcDrawing** drawing) const;
  void SetQuery(KcQuery* query);
  bool GetQuery(KcQuery** query) const;
  void SetStockData(KcStockImage* image);
  bool GetStockData(KcStockImage** image) const;
  int GetComponentKind() const { return m_componentKind; }
  // The held item's name; empty without one.
  CString GetComponentName() const;
  // The display name of the kind (an item of the multi-string 18508).
  CString GetComponentTypeName() const { return GetKindDisplayName(m_componentKind); }
  static CString GetKindDisplayName(int kind);
  // Whether the held item is one of its project's items.
  bool IsInProject() const;

  // ------------------------------------------------------ folder and paths
  // Trimmed, "\" read as "/", a "/" appended when not empty.
  void SetFolder(const CString& folder);
  void SetFolderFromPath(const CString& path);
  const CString& GetFolder() const { return m_folder; }
  // Folder, component name (made safe as a file name) and ".kcx".
  CString GetComponentPath() const;
  // The path less the folder when the document is inside the project folder
  // and the path lies in the folder (case ignored); else the path.
  CString GetRelativePath(const CString& path) const;
  CString GetRelativePath() const { return GetRelativePath(m_strPathName); }
  void FillComponentInfo(KcComponentInfo& info) const;
  // Inside the project folder when the path lies in the folder; named after
  // its component when its title less a copy number is the component's
  // name (case counts).
  void UpdatePlacementFlags();
  bool IsInsideProjectFolder() const { return m_insideProjectFolder; }
  bool IsNamedAfterComponent() const { return m_namedAfterComponent; }
  void SetPlacementFlags(bool inside, bool named) {
    m_insideProjectFolder = inside;
    m_namedAfterComponent = named;
  }
  // The path to save the component under: the present one while it still
  // fits, else the folder's "Name.kcx", "Name(2).kcx" ... that names no file
  // and no claimed path (case ignored); a file of the freed list (one the
  // save removes) counts as no file. The caller claims the result.
  CString BuildUniquePath(const CStringList& claimed, const CStringList* freed = nullptr) const;
  // Saves under the new path; the old file is deleted when asked, when it
  // differs and when it lay inside the project folder (a file elsewhere is
  // never deleted). False, the old path kept, when the save failed.
  bool Rename(const CString& newPath, bool deleteOld);
  // The stored path resolved against the folder ("\" read as "/"; drive
  // and UNC paths as they are); false when it holds any of *?"<>| or a
  // line end or tab.
  bool ResolvePath(const CString& stored, CString& resolved) const;
  // Opens the file the entry names; a refused path shows 18503; when it
  // cannot be opened the project is marked relocated and the user browses
  // for the file (18502) until one opens or the dialog is cancelled.
  bool OpenComponentFile(const KcComponentInfo& info);
  // OpenComponentFile, then the held item of the kind (renamed to the
  // entry's name; an image is not renamed); another kind shows 18504.
  bool LoadDrawing(const KcComponentInfo& info, KcDrawing** drawing);
  bool LoadQuery(const KcComponentInfo& info, KcQuery** query);
  bool LoadStockData(const KcComponentInfo& info, KcStockImage** image);
  // The open-file dialog for a component file, in the folder (else the
  // remembered world folder), which the choice becomes.
  bool BrowseForComponentFile(UINT titleId, CString& path);
  bool BrowseAndOpen(UINT titleId);
  // shell/host_chart_scene.cpp: the graph of a chart from the host built in
  // the project's scene Scene1, shown in its design view (graph creation
  // mode 8, over the host's query JOV_QUERY), with the dimension record's
  // title above it, and selected. False without a frame, when the factory
  // builds nothing, or after message 17611 when the graph cannot be added.
  bool BuildChartScene(KcGraphFactory* factory, KcChartDimensionOption* dimension);
  const CTime& GetFileTime() const { return m_fileTime; }
  // Writes the component file to the path, flushed to the disk (the
  // document's own path and flags stay); false, the partial file removed,
  // after the class library's message (naming `reportedName`, else the
  // path) when it cannot be written.
  bool WriteFile(const CString& path, const CString& reportedName = CString());
  // False when the target is the document's own file, written on disk
  // since the document read or wrote it, and the user does not agree to
  // write over it.
  bool ConfirmOverwrite(const CString& target) const;
  // Takes the path as its own after a file was written there by WriteFile:
  // unmodified, file time and placement flags updated.
  void TakeWrittenPath(const CString& path);

 protected:
  ~KcComponentDoc() override;

  // 47010: under the project's lock the file is saved; a new path updates
  // the placement flags, clears the project's undo history and marks the
  // project modified. 47011 the same through the save-as dialog.
  afx_msg void OnSaveComponent();
  afx_msg void OnSaveComponentAs();
  // Menu texts 17391 and 17392 with the component's name.
  afx_msg void OnUpdateSaveComponent(CCmdUI* pCmdUI);
  afx_msg void OnUpdateSaveComponentAs(CCmdUI* pCmdUI);
  // Close, save and save as are the project's (the document's own without
  // a project).
  afx_msg void OnComponentFileClose();
  afx_msg void OnComponentFileSave();
  afx_msg void OnComponentFileSaveAs();
  DECLARE_MESSAGE_MAP()

 private:
  // Saves through the call under the project's lock; what it answered.
  bool SaveUnderProjectLock(bool ask);
  // Opens the file as the document's own (no recent-file entry).
  bool OpenAsOwnFile(const CString& path);
  bool CheckLoadedKind(int kind, const KcComponentInfo& info);

  ULONG m_refCount = 1;
  int m_componentKind = KindNone;
  bool m_namedAfterComponent = true;
  bool m_insideProjectFolder = true;
  CString m_folder;
  KcDrawing* m_drawing = nullptr;
  KcQuery* m_query = nullptr;
  KcStockImage* m_image = nullptr;
  KcProjectDoc* m_project = nullptr;
  CTime m_fileTime;
};

// The first component document of the list whose path is the path (case
// ignored), or null.
KcComponentDoc* FindComponentDocByPath(const TPtrList<KcComponentDoc>& docs, const CString& path);

// The template of component documents (resource 18500); it remembers the
// document added last.
class KcComponentDocTemplate : public CMultiDocTemplate {
  DECLARE_DYNAMIC(KcComponentDocTemplate)
 public:
  KcComponentDocTemplate();
  void AddDocument(CDocument* document) override;
  void RemoveDocument(CDocument* document) override;
  KcComponentDoc* GetLastDocument() const { return m_lastDocument; }
  // No frame of a component document is ever shown.
  void InitialUpdateFrame(CFrameWnd*, CDocument*, BOOL) override {}

 private:
  KcComponentDoc* m_lastDocument = nullptr;
};

// The studio's component document template: the process's (the studio
// application takes it over when it is built).
KcComponentDocTemplate* GetComponentDocTemplate();
