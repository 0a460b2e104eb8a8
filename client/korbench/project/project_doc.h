// KcProjectDoc: the studio's document of one world project: its scenes,
// global parameters, viewer classes, execution resources (colour maps and
// colour sequences), connections and global images, the component documents
// that store each scene (and later each query and image) in a file of its
// own, its queries with the data-sheet row limit, the document's undo
// manager and the world compiled from the design.
//
// Every edit of the project's contents passes through the document: an
// operation that the user can undo builds one command (design/), runs it
// through ExecuteCommand and lets the undo manager record it; the commands
// call the basic operations (AddDrawing, AddParameter ...) and announce each
// change with an update hint (design/update_hints.h) through
// UpdateAllViewsAndFrames. Names typed for the project's elements pass the
// same checks everywhere: an empty name only beeps, a blank scene name
// shows 17741, a taken name 17704 or 17690 (project_names.cpp).
//
// The document lives on the user-interface thread. The component lock
// guards the component documents and whole-project file work (the change
// check runs on the file monitor's thread); the stock lock guards the
// global images registered as stock items; the component lock is taken
// first. Both are re-entrant.
//
// A query joins through AddQuery, which binds it to the open database of
// its connection; the studio's application knows every project document so
// that a connect or a loaded catalogue can bind the queries made before it
// (RebindQueries) and a closed database unbinds them (ForgetDbms).
//
// The project file, saving, the workspace, publishing and frames join with
// their issues; so far a project is made in memory (OnNewDocument) and
// changed through its operations.
#pragma once

#include <functional>

#include "client/korbench/design/undo_mgr.h"
#include "client/korbench/query/query.h"
#include "client/korbench/scene/drawing.h"
#include "common/dblink/conn_info.h"
#include "platform/afx/docview/document.h"
#include "platform/afx/sync_objects.h"

class CView;
class KcComponentDoc;
class KcDbms;
class KcDrawingVisitor;
class KcExecRes;
class KcExecResDLP;
class KcAction;
class KcBuiltInMethod;
class KcMethodSource;
class KcParamSettingDLP;
class KcProjectDocCmd;
class KcResColorSequence;
class KcStockDataDLP;
class KcStockItemDLP;
class KcViewerClass;
class KcViewerClassHDP;
class KcViewerClassVisitor;
class KcWorldApp;

class KcComponentDocDLP : public TPtrList<KcComponentDoc> {};

// Shows 12001 (not enough memory) with an exclamation icon.
void ShowOutOfMemoryMessage();
// The name begins, case ignored, with the default document title (61443).
bool IsUntitledName(const CString& name);
// Not empty and without \ / : * ? " < > |.
bool IsValidFileName(const CString& name);

class KcProjectDoc : public CDocument {
  DECLARE_DYNCREATE(KcProjectDoc)
 public:
  static constexpr WORD kDefaultFileVersion = 0x111;

  // Every list empty, the undo manager bound to the document, auto-delete
  // off; registered with the studio's application, when there is one.
  KcProjectDoc();
  KcProjectDoc(const KcProjectDoc&) = delete;
  KcProjectDoc& operator=(const KcProjectDoc&) = delete;
  ~KcProjectDoc() override;

  // --------------------------------------------------- the class library's
  // Offers every command to the undo manager first (undo, redo).
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  BOOL IsModified() override { return m_bModified; }
  // Releases the compiled world (hint 39), then stores the flag.
  void SetModifiedFlag(BOOL modified = TRUE) override;
  // Empties the document: history, stock items, component documents,
  // scenes and queries (detached), parameters, viewer classes, resources, connections,
  // images, drag state, compiled world and flags.
  void DeleteContents() override;
  // A new world: one scene, the built-in parameters ViewerX, ViewerY,
  // ViewerZoom and ViewerClass, the built-in viewer class and a colour
  // sequence; unmodified; hint 30.
  BOOL OnNewDocument() override;

  // --------------------------------------------------------- modification
  // A component document's flag was set: the compiled world goes.
  void OnComponentModified(KcComponentDoc* componentDoc);
  // Clears the flags of the project and every component document, then the
  // undo history.
  void ClearModifiedFlags();
  // Unmodified project and first scene, and no file name: a fresh world
  // that can be dropped without a question.
  bool IsCleanUntitled();

  // ------------------------------------------------------- compiled world
  KcWorldApp* GetCompiledWorld() const { return m_compiledWorld; }
  // Holds the world (a reference added) in place of the one held before.
  void SetCompiledWorld(KcWorldApp* world);
  // Releases the compiled world, empties the pseudo-code text and
  // broadcasts hint 39.
  void ReleaseCompiledWorld();
  // Releases the compiled world and broadcasts hint 37 with it; the world
  // lives until the broadcast has returned.
  void DiscardWorldApp();

  // ------------------------------------------------------------- commands
  // Runs the command's Do and, on success, records it; the caller's
  // reference goes in every case. False for null or a failed Do.
  bool ExecuteCommand(KcProjectDocCmd* command);
  bool RecordCommand(KcProjectDocCmd* command);
  void ClearUndoHistory();
  KcDocUndoMgr* GetUndoMgr() { return &m_undoMgr; }

  // ------------------------------------------------------- change broadcast
  // To the document's views but the sender (then, when they exist, the
  // scene frames of the views and the main frame's bars).
  void UpdateAllViewsAndFrames(CView* sender, LPARAM hint, CObject* hintObject);

  // ------------------------------------------------- component documents
  // A new component document of the project (one reference kept in the
  // list, one for the caller); null after message 61700.
  KcComponentDoc* CreateComponentDoc();
  // Takes the document out of the project, releasing the list's reference.
  void RemoveComponentDoc(KcComponentDoc* componentDoc);
  const KcComponentDocDLP& GetComponentDocs() const { return m_componentDocs; }

  // ------------------------------------------------------ title and files
  const CString& GetProjectName() const { return m_projectName; }
  WORD GetFileVersion() const { return m_fileVersion; }
  bool IsFromRepository() const { return m_fromRepository != 0; }
  // The title: the project name without a file name, else the file name.
  void UpdateTitle();
  // The caption of a scene or query frame: "%1.%2" (17748) of the title
  // (without ".KPX") and the item, the item shortened to "%1...%2" (17861)
  // when both are longer than 80 characters.
  CString MakeFrameTitle(const CString& item) const;
  // The number of files (project and components) written since they were
  // recorded, their paths into the list when one is given; 0 without a
  // file name. Sets the pending flag when the count is not 0.
  int CheckExternalChanges(CStringList* changedPaths = nullptr);
  // Records the current times of the changed files and clears the flag.
  void AcknowledgeExternalChanges();
  bool IsExternalChangePending() const { return m_externalChangePending != 0; }
  // Acknowledges pending external changes.
  void OnIdle();

  // ------------------------------------------------------------ drag state
  // Keeps the scene and a copy of the node list (nulls end the drag).
  void SetDragSource(KcDrawing* drawing, const KcDrawingNodeDLP* nodes);
  KcDrawing* GetDragDrawing() const { return m_dragDrawing; }
  const KcDrawingNodeDLP& GetDragNodes() const { return m_dragNodes; }
  // With the flag the project becomes the process's drag-source project;
  // without, it stops being it (when it is).
  static void SetDragSourceDoc(KcProjectDoc* document, bool isSource);
  bool IsDragSourceDoc() const { return GetDragSourceDoc() == this; }
  static KcProjectDoc* GetDragSourceDoc();

  // ---------------------------------------------------- scene operations
  // Each builds one undoable command and runs it through ExecuteCommand.
  KcDrawing* InsertNewDrawing(const CString& name, bool open);
  bool InsertDrawing(KcDrawing* drawing, bool open);
  bool DeleteDrawing(KcDrawing* drawing);
  // An empty name asks for one in the rename dialog.
  bool RenameDrawing(KcDrawing* drawing, const CString& newName);

  // ------------------------------------ parameter and viewpoint operations
  // A new parameter of the scene (or, without one, of the project); the
  // dialog shows when asked. The new parameter, or null.
  KcVariable* InsertParameter(KcDrawing* drawing, const CString& name, bool open);
  bool InsertParameter(KcDrawing* drawing, KcVariable* parameter, bool open);
  bool DeleteParameter(KcDrawing* drawing, KcVariable* parameter);
  bool EditParameterName(KcDrawing* drawing, KcVariable* parameter, const CString& name);
  bool EditParameter(KcDrawing* drawing, KcVariable* parameter);
  KcViewpoint* InsertViewpoint(KcDrawing* drawing, const CString& name, bool open);
  bool InsertViewpoint(KcDrawing* drawing, KcViewpoint* viewpoint, bool open);
  bool DeleteViewpoint(KcDrawing* drawing, KcViewpoint* viewpoint);
  bool RenameViewpoint(KcDrawing* drawing, KcViewpoint* viewpoint, const CString& name);
  bool EditViewpointProperties(KcDrawing* drawing, KcViewpoint* viewpoint);

  // ---------------------------------------------------- basic operations
  // The commands call these; they build no command.
  // A new scene, not yet in the project, named uniquely from the base
  // (none: 17348), with the built-in viewpoint "Default" (201).
  KcDrawing* CreateDrawing(const CString& base);
  // Refuses a name another scene has, and a blank one (17741); creates the
  // scene's component document when it has none.
  bool AddDrawing(KcDrawing* drawing);
  bool RemoveDrawing(KcDrawing* drawing);
  // Renames a scene unless another scene of the project has the name.
  bool RenameNode(KcDrawing* drawing, const CString& name);
  // A new level of the scene at the index (the scene holds it), the project
  // marked modified; null after the out-of-memory message.
  KcDrawingLevel* AddLevel(KcDrawing* drawing, int index);
  // Refused while the scene has fewer than two levels.
  bool RemoveLevel(KcDrawing* drawing, KcDrawingLevel* level);
  bool InsertLevel(KcDrawing* drawing, KcDrawingLevel* level, KcDrawingLevel* before);
  // A built-in or user-defined event method source named after the event.
  KcMethodSource* CreateBuiltInMethod(const CString& event, bool builtIn);
  // Deletes the method's settings, moves the given ones into it in order
  // (the list is left empty) and makes the action its main action.
  bool SetBuiltInMethodActions(KcBuiltInMethod* method, KcParamSettingDLP* settings, KcAction* action);
  // A new parameter (SFInt, not built in) named uniquely from the name or
  // 17359, in the scene's parameters or the global ones; not yet added.
  KcVariable* NewParameter(KcDrawing* drawing, const CString& name);
  bool AddParameter(KcDrawing* drawing, KcVariable* parameter);
  bool RemoveParameter(KcDrawing* drawing, KcVariable* parameter);
  bool RenameParameter(KcDrawing* drawing, KcVariable* parameter, const CString& name);
  KcViewpoint* NewViewpoint(KcDrawing* drawing, const CString& name);
  // A new viewer class of the dictionary named uniquely from the name or
  // 17202; not yet added.
  KcViewerClass* CreateViewerClass(const CString& name, bool builtIn);
  bool AddViewerClass(KcViewerClass* viewerClass, KcViewerClass* parent);
  bool RemoveViewerClass(KcViewerClass* viewerClass, KcViewerClass* parent);
  bool SetViewerClassName(KcViewerClass* viewerClass, const CString& name);
  // A new colour sequence with the default colours named uniquely from the
  // name or 17354; null after the out-of-memory message.
  KcResColorSequence* CreateColorSequence(const CString& name);
  // Refuses null and a name in use; marks the project modified.
  bool AddExecRes(KcExecRes* resource);

  // ------------------------------------------------------------- dialogs
  // The rename-scene dialog; OK marks the project modified unless new.
  bool RenameDrawingDialog(KcDrawing* drawing, bool isNew);
  // The parameter dialog; OK marks the project modified unless new.
  bool EditParameterProperties(KcDrawing* drawing, KcVariable* parameter, bool isNew);

  // ------------------------------------------------ search and traversal
  // The top-level scene of the name (with nested, any scene); blanks and
  // case ignored.
  KcDrawing* FindDrawing(const CString& name, bool nested);
  // Each top-level scene accepts the visitor in order; false at the first
  // that answers false.
  bool ForEachDrawing(KcDrawingVisitor* visitor);
  // Every scene, nested ones included, with a reference each.
  void GetAllDrawings(KcDrawingDLP* drawings);
  const KcDrawingDLP& GetDrawings() const { return m_drawings; }
  bool ForEachViewerClass(KcViewerClassVisitor* visitor);
  KcViewerClassHDP* GetViewerClasses() const { return m_viewerClasses; }
  KcVariableDLP* GetGlobalParameters() { return &m_globalParameters; }
  KcExecResDLP* GetExecResources() const { return m_execResources; }
  KcExecRes* FindExecRes(const CString& name) const;
  KcStockDataDLP* GetStockData() const { return m_stockData; }

  // ---------------------------------------------------------- connections
  KcDbConnInfoDLP* GetConnections() { return &m_connections; }
  // The connection of that name (case ignored), or null.
  KcDbConnInfo* GetConnInfo(const CString& name) const { return m_connections.GetConnInfo(name); }
  // Takes the descriptor unless a connection of that name exists (false).
  bool AddConnInfo(KcDbConnInfo* info);
  // Takes the descriptor out without deleting it.
  void RemoveConnInfo(KcDbConnInfo* info) { m_connections.Remove(info); }
  // Puts a copy of the database's descriptor, under the old connection's
  // name, in the old one's place, deletes the old one and marks the
  // project modified: a query bound to a database of another kind keeps
  // its connection name.
  void ReplaceConnInfo(KcDbConnInfo* oldInfo, const KcDbConnInfo* database);

  // -------------------------------------------------------------- queries
  KcQueryDLP* GetQueries() { return &m_queries; }
  // The query of that name (case ignored), or null.
  KcQuery* FindQuery(const CString& name) const;
  bool IsQueryNameFree(const CString& name) const { return FindQuery(name) == nullptr; }
  // Refuses null and a name another query has (false), and a name blank
  // after white-space removal (17741 in a message box); else appends the
  // query with a reference, makes this its document and binds it to the
  // open database of its connection.
  bool AddQuery(KcQuery* query);
  // Takes the query out (it leaves the document) and marks the project
  // modified; true.
  bool RemoveQuery(KcQuery* query);
  // Queries bound to the database are bound to none.
  void ForgetDbms(KcDbms* database);
  // Binds every query not yet bound to the open database of its
  // connection, when one is open (a connect made after the queries came).
  void RebindQueries();
  bool IsDatasheetRowLimitOn() const { return m_datasheetRowLimitOn; }
  void SetDatasheetRowLimitOn(bool on) { m_datasheetRowLimitOn = on; }
  DWORD GetDatasheetRowLimit() const { return m_datasheetRowLimit; }
  void SetDatasheetRowLimit(DWORD limit) { m_datasheetRowLimit = limit; }

  // ---------------------------------------------------------------- names
  // Empty: a beep, false. Kinds 104 and 103: blank after white-space
  // removal shows 17741. Existing: 17704 with an owner name, else 17690.
  // A message shows only when asked; false then.
  bool ValidateName(const CString& ownerName, const CString& name, UINT kindId, bool exists, bool show);
  bool CheckDrawingName(KcDrawing* drawing, const CString& name, bool show);
  bool CheckParameterName(KcDrawing* drawing, KcVariable* parameter, const CString& name, bool show);
  bool CheckViewerClassName(KcViewerClass* viewerClass, const CString& name, KcViewerClass* parent, bool show);
  // The base, then the base followed by 2, 3 ... (every attempt counts);
  // without a base 17348 with 1, 2, 3 ... A name any scene of the project
  // has (nested ones included) is taken.
  CString MakeUniqueDrawingName(const CString& base);
  // The same numbering over the query names (without a base 17349); a name
  // a query of the project has is taken.
  CString MakeUniqueQueryName(const CString& base) const;

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  // Under the global parameters' lock.
  KcVariable* FindGlobalParameter(const CString& name);
  // The last-write time of a file, 0 when it cannot be read.
  static DWORD GetFileWriteTime(const CString& path);
  void CollectExternalChanges(CStringList* changedPaths, bool record);
  void ReleaseStockItems();
  // Every query leaves the document and loses the list's reference.
  void ReleaseQueries();
  // Binds the query to the open database of its connection's data source,
  // unless it is bound to that one already.
  void BindQuery(KcQuery* query);

  KcDrawingDLP m_drawings;
  KcVariableDLP m_globalParameters;
  KcViewerClassHDP* m_viewerClasses;
  KcExecResDLP* m_execResources;
  KcDbConnInfoDLP m_connections;
  KcQueryDLP m_queries;
  bool m_datasheetRowLimitOn = true;
  DWORD m_datasheetRowLimit = 1000;
  KcStockDataDLP* m_stockData;
  WORD m_fileVersion = kDefaultFileVersion;
  CString m_projectName;
  BYTE m_fromRepository = 0;
  KcWorldApp* m_compiledWorld = nullptr;
  CString m_pseudoCodeText;
  KcComponentDocDLP m_componentDocs;
  BYTE m_workspaceStateRead = 0;
  CCriticalSection m_componentLock;
  DWORD m_projectFileTime = 0;
  BYTE m_externalChangePending = 0;
  BYTE m_converted = 0;
  BYTE m_changedDuringLoad = 0;
  CCriticalSection m_stockLock;
  KcStockItemDLP* m_stockItems;
  KcDrawing* m_dragDrawing = nullptr;
  KcDrawingNodeDLP m_dragNodes;
  KcDocUndoMgr m_undoMgr;
};
