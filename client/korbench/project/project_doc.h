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
// On disk a project is a folder: the project file (".kpx", project_file.cpp)
// lists one component file (".kcx") per scene, query and global image and
// holds the world-wide definitions; the workspace file (".kwx",
// KcWorkspaceDoc) beside it holds the designer's settings. Saving writes
// the changed components first, then the workspace, then the project file;
// every file is written new beside the old one and renamed over it when
// complete, so a failed save leaves every file that was there
// (project_save.cpp). After a load the connections are reconciled with the
// queries, the publish profiles and the machine's data sources
// (project_connections.cpp).
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "client/korbench/design/undo_mgr.h"
#include "client/korbench/query/query.h"
#include "client/korbench/scene/drawing.h"
#include "common/dblink/conn_info.h"
#include "platform/afx/docview/document.h"
#include "platform/afx/sync_objects.h"

class CView;
class COleDataObject;
class KcComponentDoc;
class KcComponentInfo;
class CLayoutData;
class KcChartDimensionOption;
class KcGraphFactory;
class KcHostChartBlock;
class KcDbms;
class KcDrawingVisitor;
class KcExecRes;
class KcExecResDLP;
class KcAction;
class KcBuiltInMethod;
class KcMethodSource;
class KcParamSettingDLP;
class KiDrilldownAnswers;
class KcGroupNode;
class KcShapeNodeFactory;
class KcPropertyInfo;
class KcPropertyValue;
class KcProjectDocCmd;
class KcProjectDocCmdGroup;
class KcPageSetup;
class KcPicture;
class KcResColorSequence;
class KcResColorValueMap;
class KcStockDataDLP;
class KcStockItemDLP;
class KcViewerClass;
class KcViewerClassHDP;
class KcViewerClassVisitor;
class KcWormholeNode;
class KcPseudocodeStyle;
class KcWorldApp;
class KcSaveCommit;
class KcWorkspaceDoc;
class KcXMLArchive;
class KcBlob;
class KcCompoundFile;
class KcWorldAccessFile;
class KcBlobDLP;
class KcWorkbookBase;
class KcWorkbookCatalog;
class KcStockImage;
class KcStockData;
class KcPublishProfile;
class KcPublishProfileDLP;
class KcNavTreeInfo;
class KiPersistentStateImpl;
class KcDataFrame;
class KcGraphicsFrame;
class KcWorldFrame;

class KcComponentDocDLP : public TPtrList<KcComponentDoc> {};

// Shows 12001 (not enough memory) with an exclamation icon.
void ShowOutOfMemoryMessage();
// The name begins, case ignored, with the default document title (61443).
bool IsUntitledName(const CString& name);
// Not empty and without \ / : * ? " < > |.
bool IsValidFileName(const CString& name);
// The clipboard kinds a project pastes: scenes (1041), queries (1044),
// global parameters (1046), colour maps (1104), colour sequences (1105),
// global images (1106) and viewer classes (1107).
bool IsProjectClipboardKind(WORD kind);

class KcProjectDoc : public CDocument {
  DECLARE_DYNCREATE(KcProjectDoc)
 public:
  static constexpr WORD kDefaultFileVersion = 0x111;
  static constexpr DWORD kFileMagic = 0x31415927;
  static constexpr WORD kFileVersion = 0x300;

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
  // A frame of a world always closes: the world asks about saving when it
  // closes as a whole.
  BOOL CanCloseFrame(CFrameWnd*) override { return TRUE; }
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

  // ----------------------------------------------------- the project file
  // Writes version 0x300 (every component saved under a name first, else
  // 30368 and 30369, 30370 or 30371 and the store ends) or reads 0x300 and
  // the older bodies 0x108 to 0x113 (project_file.cpp).
  void Serialize(CArchive& ar) override;
  // Reads the project, converts an older body into component documents,
  // reads the workspace beside it (or starts a new one), reconciles the
  // connections; hint 30.
  BOOL OnOpenDocument(LPCTSTR lpszPathName) override;
  // Writes the project file (new beside the old, renamed over it).
  BOOL OnSaveDocument(LPCTSTR lpszPathName) override;
  // A user exception (whose reason was shown) stays silent.
  void ReportSaveLoadException(LPCTSTR lpszPathName, CException* e, BOOL bSaving, UINT nIDPDefault) override;
  // One component document per scene, query and image of a project read
  // from an older body; all unmodified; the converted flag set.
  bool ConvertToComponentFiles();
  // Reads a repository image of an older project file under the world name
  // (17805 for an invalid one; 61697 then false for an unreadable image).
  bool LoadFromRepositoryImage(const CString& name, const BYTE* image, UINT length);
  // Reads the world of that name from the repository database (which must
  // be set and open; false otherwise): the project table first, then the
  // table of earlier releases, on every repository DBMS. A world not found
  // or unreadable shows the manager's error or 17146 and leaves false.
  bool OpenFromRepository(const CString& name);
  // The open repository database the project comes from, or null; not
  // owned.
  void SetRepositoryDatabase(KcDbms* database) { m_repositoryDatabase = database; }
  KcDbms* GetRepositoryDatabase() const { return m_repositoryDatabase; }
  bool IsConverted() const { return m_converted != 0; }
  // A component file was found elsewhere: the open ends modified.
  void MarkComponentsRelocated() { m_changedDuringLoad = 1; }
  KcWorkspaceDoc* GetWorkspace() const { return m_workspace; }
  KcPublishProfileDLP* GetPublishProfiles() const;
  KcNavTreeInfo* GetNavTreeInfo() const;
  // The workspace's state holders (KcWorkspaceDoc::AddStateHolder).
  bool AddStateHolder(KiPersistentStateImpl* holder);
  bool RemoveStateHolder(KiPersistentStateImpl* holder);
  // The workspace's page setup of the view type, made with its defaults
  // when missing.
  KcPageSetup* GetPageSetup(int viewType);
  // The page setup's dialog; OK broadcasts hint 41 and marks the workspace
  // and the project modified. Whether OK was chosen.
  bool EditPageSetup(int viewType);
  // "kwx" in place of the extension of the project path.
  static CString MakeWorkspacePath(const CString& projectPath);

  // --------------------------------------------------- saving and closing
  // project_save.cpp.
  BOOL SaveModified() override;
  // A converted world asks (18507) and is saved as a new world in a folder
  // of its own; any other saves its changed files.
  BOOL DoFileSave() override;
  // Hint 29, then the frames close and the document deletes itself.
  void OnCloseDocument() override;
  // Empty path: save-as through the dialog; else every changed file.
  BOOL DoSave(LPCTSTR lpszPathName, BOOL bReplace = TRUE) override;
  // The changed components (under new names when their names changed), the
  // workspace, then the project file when it changed or a component path
  // did. With ask, the save-files dialog chooses. On failure every
  // document stays modified.
  bool SaveAllFiles(bool ask);
  // The whole world into a new folder: refused (30372) when the folder holds
  // a ".kpx", (18511) when the file exists. Without prompt the output path
  // is the target. On failure everything written is deleted and every
  // document gets back its path and flags.
  bool DoSaveAs(const CString& suggestedName, CString& outputPath, bool prompt);
  // The step before every save: the studio's changed workbooks of the
  // queries, each once, are listed in one question (51500, their display
  // names, 51501; Yes, No, Cancel). Cancel gives false and No saves none;
  // Yes saves each to its file (a failed save gives false) and the
  // references of the queries using it follow. Last, in the studio, the
  // workspace collects the window states of its holders.
  bool SaveChangedWorkbooks();
  // With the studio's "WorldNameDisplay" option at 0 (its default) and two
  // open worlds of the same project name (case ignored), the world manager
  // bar is redrawn; whether it was.
  bool RefreshWorldNameDisplay();
  // Offers every open workbook of the queries' references that is kept in a
  // repository or in a file outside the folder of the new project path a
  // copy in that folder (51537; an existing file: 51538); a copy saved makes
  // the workbook a file workbook there, and the references of the queries
  // using it follow. Each workbook is offered once.
  void CopyWorkbooksToWorldFolder(const CString& newPath);

  // ---------------------------------------------------------- connections
  // project_connections.cpp.
  // Profiles take the project connections' strings; queries of one DSN and
  // user share one connection; a query's missing connection is made; the
  // connections no query or repository profile names are removed (hint 18).
  void TidyConnections();
  // Logins for empty user names and passwords, then the machine's data
  // sources: a DSN defined the other way flips the system flag; one defined
  // nowhere is reported (51926/51927, 51883/51884).
  void CheckConnectionsAfterLoad();
  // A query of the project names the connection (case ignored).
  bool IsConnectionUsed(const CString& name) const;
  // Deletes the old list's connections and takes the new ones (the list
  // object too).
  void SetConnInfoList(KcDbConnInfoDLP* connections);
  // Brings a profile up to date before the publish wizard shows it: its
  // connections follow the project's (keeping the login of one that still
  // names the same data source), the output path lies in the worlds folder
  // under the project's name, the page title is the project's name and the
  // start scene one of the project's.
  void PreparePublishProfile(KcPublishProfile* profile);
  // A new connection named uniquely from 17353: a copy of the database's
  // descriptor, else an empty one of the kind; appended, the modified flag
  // set directly.
  KcDbConnInfo* AddConnInfoForDbms(KcDbms* database, int kind);

  // ---------------------------------------------------------- global images
  // Refuses null and a name in use; appends with a reference; a component
  // document is made for an image no component holds yet; modified.
  bool AddStockData(KcStockImage* image);
  // The image of that name (case ignored), or null; under the stock lock.
  KcStockImage* FindStockData(const CString& name);
  // Appends every image with a reference.
  bool CopyStockDataList(KcStockDataDLP* list);
  // Unregisters the image's stock item, takes the image out (releasing the
  // list's reference) and marks the project modified.
  bool RemoveStockData(KcStockData* image);
  // The id of the registered stock item of that name; an image not yet
  // registered is registered first. False when no image has the name.
  bool GetStockItemId(const CString& name, DWORD& id);
  // The image component document holding the image (a reference for the
  // caller when asked); false when none.
  bool FindImageComponent(KcStockImage* image, KcComponentDoc** componentDoc);
  // A new image (not yet in the project) of the picture, or of the picture
  // chosen in the import dialog (none after Cancel or an unreadable file);
  // named uniquely from the name, else the picture's file title, else
  // 18264.
  KcStockImage* ImportStockImage(KcPicture* picture, const CString& name);
  // An empty name beeps; a name another image has shows 17704 or 17690
  // when asked. Whether the name is acceptable.
  bool CheckStockDataName(KcStockData* image, const CString& name, bool show);
  // Renames the image unless another has the name; the formulas of every
  // scene that name it in a stock-image function follow when the user
  // agrees (17866: Yes all, No none, Cancel renames nothing). The image's
  // stock item is registered again under the new name.
  bool RenameStockData(KcStockData* image, const CString& name);
  // An image has no properties to edit: false, so its command never
  // completes.
  bool EditStockImageProperties(KcStockData* image, bool isNew);

  // --------------------------------------------------- colour resources
  // project_resources.cpp. A new colour map named uniquely from the name
  // (none: 17352), red below one break point at 0 of blue.
  KcResColorValueMap* CreateColorMap(const CString& name);
  // The resource's dialog; OK marks the project modified unless new.
  bool EditColorMapProperties(KcExecRes* resource, bool isNew);
  bool EditColorSequenceProperties(KcExecRes* resource, bool isNew);
  // The first colour sequence of the resources, or null.
  KcResColorSequence* FindColorSequence() const;
  // Takes the resource out and marks the project modified; false when it is
  // not one of the project's.
  bool RemoveExecRes(KcExecRes* resource);
  // False when the resource is not the project's or another has the name.
  bool RenameExecRes(KcExecRes* resource, const CString& name);
  // The name checks with kind 17193.
  bool CheckExecResName(KcExecRes* resource, const CString& name, bool show);

  // ---------------------------------------- image and resource commands
  // Each builds one undoable command (worldtree/resource_cmds.h) and runs
  // it, under the wait cursor but for the four commands on a given image.
  // The inserts answer the new item or null.
  KcStockImage* InsertStockImage(const CString& name);
  bool InsertStockImage(KcStockImage* image);
  // Command 47164 for the design view showing the level with the axis pair
  // (no level: no design view is active): a new image through the import;
  // when the world tree's selected item is of the view's project, question
  // 51701 offers the image to the view's scene, and Yes inserts a node that
  // shows it (an animated-GIF control for an animated GIF picture, else an
  // image node) at the level. The new image, or null.
  KcStockImage* InsertStockImageForView(KcDrawingLevel* level, KcDrawingNode* xAxis, KcDrawingNode* yAxis);
  bool DeleteStockImage(KcStockData* image);
  bool RenameStockImage(KcStockData* image, const CString& name);
  bool EditStockImage(KcStockData* image);
  KcExecRes* InsertColorMap(const CString& name, bool open);
  bool InsertColorMap(KcExecRes* resource, bool open);
  bool DeleteColorMap(KcExecRes* resource);
  bool RenameColorMap(KcExecRes* resource, const CString& name);
  bool EditColorMap(KcExecRes* resource);
  KcExecRes* InsertColorSequence(const CString& name, bool open);
  bool InsertColorSequence(KcExecRes* resource, bool open);
  bool DeleteColorSequence(KcExecRes* resource);
  bool RenameColorSequence(KcExecRes* resource, const CString& name);
  bool EditColorSequence(KcExecRes* resource);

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
  // The world's pseudo-code report (pseudocode_report.cpp), written with the
  // style (null: plain text) or handed out again while the project is
  // unchanged; false, with the out-of-memory message as the text, when
  // memory runs out.
  bool GetPseudocode(CString& text, const KcPseudocodeStyle* style);
  // Holds the world (a reference added) in place of the one held before.
  void SetCompiledWorld(KcWorldApp* world);
  // Releases the compiled world, empties the pseudo-code text and
  // broadcasts hint 39.
  void ReleaseCompiledWorld();
  // Releases the compiled world and broadcasts hint 37 with it; the world
  // lives until the broadcast has returned.
  void DiscardWorldApp();

  // ------------------------------------------------ compiling and publishing
  // project_compile.cpp, project_publish.cpp, published_world.cpp,
  // web_page.cpp. A new run-time world compiled from the design (one
  // reference for the caller), or null; not kept. Unless quiet, 17243
  // announces it and 17244 ends it, or 17245 when it failed, or the warning
  // 17602 when scenes were left out: a scene that does not compile is
  // reported (17601) and missing from the world, and leftOut counts them.
  KcWorldApp* CompileWorld(bool quiet, int* leftOut = nullptr);
  // Why the last compile left the scene out: the first error line its
  // compile wrote; empty when the scene was not left out.
  CString GetLeftOutReason(const CString& sceneName) const;
  // The lines a compile that is not quiet writes: 17243 before it, and after
  // it 17244, 17245 (no world) or 17602 (scenes left out).
  void AnnounceCompile();
  void ReportCompiled(const KcWorldApp* world, int scenesLeftOut);
  // The kept world; compiled and kept first when there is none (the result
  // may be null). No reference for the caller.
  KcWorldApp* GetWorldApp(bool quiet);
  // Releases the kept world, compiles and keeps a new one; hint 37 with it
  // when one was built. No reference for the caller.
  KcWorldApp* Recompile(bool quiet);
  // The workspace's auto-compile switch.
  bool IsAutoCompile() const;
  // Compile and publish (command 47109): every query needs a usable
  // connection (17764); the world is compiled afresh, once, and a world that
  // misses a scene is not published (17603); the profile, or without one
  // the publish wizard, says how the world is published (PublishWithProfile
  // with that compile's world).
  // Whether the world was published.
  bool CompileAndPublish(KcPublishProfile* profile);
  // The steps after the wizard: the start scene goes into the workspace and
  // the world, the world (a quiet compile of this project made just before,
  // else compiled here) takes the world file's name and is written
  // (PublishWorld, 17249 or 17603), then the profile's web pages and test
  // action. The world is kept when none was, and then the compile's lines are
  // written as a compile that is not quiet writes them.
  bool PublishWithProfile(KcPublishProfile* profile, KcWorldApp* world);
  // Writes the world's parts and its world file as the profile says (the
  // profile changes: see published_world.cpp); uploads and repository
  // stores run on the upload thread behind its status dialog. Every
  // failure is written to the output bar; false then.
  bool PublishWorld(KcPublishProfile* profile, KcWorldApp* world);
  // The page template (by value) made into a page named pageName (an
  // extension ".htm" when it has none) in the pages folder or uploaded to
  // the server; pageName becomes the page's full path or address. False
  // after the error was shown.
  bool PublishWebPage(KcPublishProfile* profile, CString templatePath, CString& pageName);
  // The scene's design as XML (the head, then the levels and objects with
  // their properties and events) into the open archive.
  void StoreSceneXML(KcDrawing* drawing, KcXMLArchive& archive);

  // ------------------------------------------------------------- commands
  // Runs the command's Do and, on success, records it; the caller's
  // reference goes in every case. False for null or a failed Do.
  bool ExecuteCommand(KcProjectDocCmd* command);
  // The same under the wait cursor, with the busy text (30316) in the main
  // frame's message bar while it runs, as nearly every operation runs its
  // command.
  bool ExecuteCommandWaiting(KcProjectDocCmd* command);
  bool RecordCommand(KcProjectDocCmd* command);
  // Between these, recorded commands gather into one undo step, which the
  // end records (named by the id, else by its first command); false when
  // nothing was recorded. Groups do not nest.
  void BeginCommandGroup(UINT nameId);
  bool EndCommandGroup();
  void ClearUndoHistory();
  // Held while component documents are made, removed or saved.
  CCriticalSection& GetComponentLock() { return m_componentLock; }
  KcDocUndoMgr* GetUndoMgr() { return &m_undoMgr; }

  // ------------------------------------------------------- change broadcast
  // To the document's views but the sender, then to the scene frame of
  // each view (each once, in the order of the views), then to the main
  // frame's world manager, object inspector and formula bars (each unless
  // it is the sender).
  void UpdateAllViewsAndFrames(CView* sender, LPARAM hint, CObject* hintObject);

  // ------------------------------------------------------------- frames
  // project_frames.cpp. Numbers the frames per kind and object: a frame
  // alone of its kind for its scene, query or the world gets -1, others
  // their count down to 1 in the order of the views; a frame whose number
  // changed updates its caption.
  void UpdateFrameCounts() override;
  // Every frame of the world updates its caption.
  void UpdateFrameTitles();
  // The scene frame showing the drawing in design (bit 0) or run mode (bit
  // 1); null for none or a null drawing.
  KcGraphicsFrame* FindGraphicsFrame(KcDrawing* drawing, int flags);
  // The query frame of the query showing one of the views (0x10 data
  // sheet, 0x20 diagram, 0x40 SQL text).
  KcDataFrame* FindDataFrame(KcQuery* query, int flags);
  KcWorldFrame* FindWorldFrame();
  // Activates the world frame (restored when minimised), or opens one.
  void ShowWorldFrame();

  // ------------------------------------------------- the host's world return
  // graphwizard/host_world_return.cpp. A copy of the whole world written
  // into the folder as the project file of the name, its components under
  // their own names and the workspace beside it; the open world keeps its
  // paths, its modified flags and its undo history. False after the
  // failure was reported.
  bool SaveCopyForHost(const CString& folder, const CString& projectName);
  // The world saved as "temp.kpx" into the folder and the folder's "*.k*"
  // files packed as a layout package (a new buffer freed with delete[]);
  // false, without data, when the save failed.
  bool PackWorldForHost(const CString& folder, BYTE*& data, DWORD& length);
  // What command 47531 hands the host: the packed world and the world
  // published with the query JOV_QUERY (connection JOV) and the initial
  // scene Scene1, as design data of kind 2 attached to the layout. Works in
  // a private folder under the temporary folder, removed afterwards; the
  // query goes again and the world keeps its modified flag. False, with
  // nothing attached, after message 38 when saving or publishing failed.
  bool SendWorldToHost(CLayoutData* layout);

  // ------------------------------------------------- the host's chart import
  // graphwizard/host_chart_import.cpp. The chart block's header read into
  // the dimension record and its body into a new factory of the chart's
  // kind (MakeHostChartFactory). False after message 28 for an unknown
  // chart type; a short or damaged block raises CArchiveException.
  bool ReadHostChart(const BYTE* data, DWORD length, KcChartDimensionOption* dimension, KcGraphFactory** factory);
  // A new factory of the block's kind (a clone of the palette's, found by
  // its resource id) holding the dimension record, the kind's records
  // filled from the block and the extras record where the kind takes one.
  // Null, after saying which kind, when the studio has no such factory.
  KcGraphFactory* MakeHostChartFactory(const KcHostChartBlock& block, KcChartDimensionOption* dimension);
  // The chart insertion: in scene Scene1 (made when missing) the factory
  // builds in graph creation mode 8 over a query link to the host's query
  // JOV_QUERY (connection JOV), and a title text of the dimension record's
  // title goes above the graph. The inserted graph, or null after the
  // message (17611).
  KcDrawingNode* InsertHostChart(KcGraphFactory* factory, KcChartDimensionOption* dimension);
  // The import of design data of kind 1: true once the chart was read and
  // handed to the insertion; false for an unknown type, a damaged block
  // (the archive error reported) or a kind the studio cannot build.
  bool ImportHostChart(const BYTE* data, DWORD length);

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
  CString GetItemTitle(const CString& item) const;
  // The title without ".KPX": the world's name as the editor task bar shows
  // it (it shows a name's part after its first "." alone).
  CString GetWorldTitle() const;
  // The number of files (project and components) written since they were
  // recorded, their paths into the list when one is given; 0 without a
  // file name. Sets the pending flag when the count is not 0.
  int CheckExternalChanges(CStringList* changedPaths = nullptr);
  // Records the current times of the changed files and clears the flag.
  void AcknowledgeExternalChanges();
  // The file monitor's check (from its thread): the changes of
  // CheckExternalChanges, unless the files are locked by the
  // user-interface thread, when the check is left for the next pass.
  void CheckFilesChanged();
  // The path under the component lock, so the file monitor reads it whole.
  void SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU = TRUE) override;
  bool IsExternalChangePending() const { return m_externalChangePending != 0; }
  // Acknowledges pending external changes; in the studio, then asks
  // (through the main frame, KcReloadProject) whether to reload the world.
  void OnIdle();

  // ------------------------------------------- inserting component files
  // project_components.cpp. Commands 47000 (a scene file), 47031 (a query
  // file) and 41600 (a scene, query or image file): the user picks a
  // component file, which must hold an element of an accepted kind (else
  // 24, 23 or 18509) whose name the project does not have (17691); the
  // element goes in through its undoable insert command and its component
  // document stays, to be saved in the project's folder. Whether an
  // element was inserted.
  bool InsertComponentFile(UINT commandId);

  // -------------------------------------------------------------- pasting
  // project_paste.cpp. The studio's private clipboard data of a project
  // kind, from the data object (a drop) or the clipboard, pasted into the
  // world: every item takes a name free in the world and among the items
  // pasted before it, then goes in through its undoable insert command, so
  // each can be undone. False (nothing shown) without such data or when it
  // is not of the wanted kind (0: any); false after 17622 (12001 out of
  // memory) when it cannot be read or an insert is refused, the items
  // inserted before staying in.
  bool PasteClipboardData(COleDataObject* dataObject = nullptr, WORD wantedKind = 0);
  // One reader per kind, given the archive after the kind word.
  void PasteDrawings(CArchive& ar);
  void PasteQueries(CArchive& ar);
  // As global parameters, no longer built in.
  void PasteParameters(CArchive& ar);
  void PasteColorMaps(CArchive& ar);
  void PasteColorSequences(CArchive& ar);
  // The items that are images; other stock data is passed over.
  void PasteStockData(CArchive& ar);
  // A copy of each class in the world's dictionary, as a root class.
  void PasteViewerClasses(CArchive& ar);
  // One renamer per kind: each item takes the name its kind's rule makes
  // from its own, free in the world and among those given before it.
  void RenamePastedDrawings(KcDrawingDLP* drawings);
  void RenamePastedQueries(KcQueryDLP* queries);
  void RenamePastedParameters(KcVariableDLP* parameters);
  void RenamePastedResources(KcExecResDLP* resources);
  void RenamePastedStockData(KcStockDataDLP* images);
  // A class renamed loses its built-in mark; the renames go through the
  // pasted dictionary, so the pasted classes' parent names follow.
  void RenamePastedViewerClasses(KcViewerClassHDP* classes);

  // ------------------------------------------------------------ drag state
  // Keeps the scene and a copy of the node list (nulls end the drag).
  void SetDragSource(KcDrawing* drawing, const KcDrawingNodeDLP* nodes);
  const KcDrawingNodeDLP& GetDragNodes() const { return m_dragNodes; }
  KcDrawing* GetDragDrawing() const { return m_dragDrawing; }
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

  // -------------------------------------- level, shape and object operations
  // project_design_ops.cpp. Each builds one undoable command (design/
  // lod_cmds.h, shape_cmds.h, property_cmds.h) and runs it through
  // ExecuteCommand.
  bool EditLODTransitions(KcDrawing* drawing, bool showEditor);
  // A new level, after question 17252 when asked; null when none was made.
  KcDrawingLevel* InsertLOD(KcDrawing* drawing, bool ask);
  bool InsertLOD(KcDrawing* drawing, KcDrawingLevel* level, KcDrawingLevel* before);
  bool DeleteLOD(KcDrawing* drawing, KcDrawingLevel* level);
  // The node the factory made, or null.
  KcDrawingNode* InsertShapeFromFactory(KcDrawingLevel* level, KcShapeNodeFactory* factory, KcGroupNode* parent,
                                        KcDrawingNode* before, KcDrawingNode* xAxis, KcDrawingNode* yAxis);
  bool InsertShape(KcDrawingLevel* level, KcDrawingNode* node, KcGroupNode* parent, KcDrawingNode* before,
                   KcDrawingNode* xAxis, KcDrawingNode* yAxis);
  bool InsertShapes(KcDrawingLevel* level, const KcDrawingNodeDLP& nodes, KcGroupNode* parent, KcDrawingNode* before,
                    KcDrawingNode* xAxis, KcDrawingNode* yAxis);
  bool DeleteShape(KcDrawingLevel* level, KcDrawingNode* node);
  // False for an empty list or when the first node's axes cannot be found.
  bool DeleteShapes(KcDrawingLevel* level, const KcDrawingNodeDLP& nodes);
  bool ReorderShape(KcDrawingLevel* level, KcDrawingNode* node, KcDrawingNode* before);
  bool ReorderShapes(KcDrawingLevel* level, const KcDrawingNodeDLP& nodes, KcDrawingNode* before);
  bool RenameShape(KcDrawingLevel* level, KcDrawingNode* node, const CString& name);
  // "Name" (any case) renames the scene or the shape; anything else is a
  // property command named by nameId (0: 17374 with the path). A null
  // value clears the property.
  bool EditProperty(KcDrawingLevel* level, KcPropertyBag* object, const KcPropertyInfo* info,
                    const KcPropertyValue* value, UINT nameId);
  bool EditBinding(KcDrawingLevel* level, KcPropertyBag* object, const KcPropertyInfo* info,
                   const KcPropertyValue* value);
  bool InsertMethodSource(KcPropertyBag* object, KcDrawingLevel* owner, const KcMethodSource* method);
  bool DeleteMethodSource(KcPropertyBag* object, KcDrawingLevel* owner, const KcMethodSource* method);
  bool EditMethodSourceProperties(KcPropertyBag* object, KcDrawingLevel* owner, const KcMethodSource* method,
                                  const KcParamSettingDLP* settings, const KcAction* action);
  bool InsertDrilldown(KiDrilldownAnswers* answers, KcPropertyBag* object, KcDrawingLevel* owner);
  // Command 47095: the wormhole's destination (none: its current one) and
  // enter-on-click, through the wormhole dialog when asked.
  bool EditWormholeDestination(KcDrawingLevel* level, KcWormholeNode* wormhole, const CString* destination,
                               bool showDialog);
  // A new level appended to the scene (a copy of the last one when asked);
  // null after message 12001.
  KcDrawingLevel* NewLevel(KcDrawing* drawing, bool copy);

  // ------------------------------------------------ viewer-class operations
  // project_viewer_classes.cpp. Each builds one undoable command
  // (worldtree/resource_cmds.h) and runs it under the wait cursor.
  // A new class named uniquely from the name (none: 17202) under the
  // parent (none: a root class), named in the viewer-class dialog first
  // when asked (command 47068: no name, no parent, the dialog). The new
  // class, or null.
  KcViewerClass* InsertViewerClass(const CString& name, KcViewerClass* parent, bool open);
  // A given class (pasted), or one more parent for a class of its name.
  bool InsertViewerClass(KcViewerClass* viewerClass, KcViewerClass* parent, bool open);
  // A class under more than one parent asks first (18022): Cancel deletes
  // nothing (false), Yes deletes it from every parent, No from the given
  // one. Its subclasses go with it unless it keeps another parent.
  bool DeleteViewerClass(KcViewerClass* viewerClass, KcViewerClass* parent);
  bool RenameViewerClass(KcViewerClass* viewerClass, const CString& name);
  // The viewer-class dialog over the class, as one undoable change.
  bool EditViewerClass(KcViewerClass* viewerClass, KcViewerClass* parent);
  // The viewer-class dialog (KcViewerClassDlg) for a class under the parent
  // (new or not); OK leaves the dialog's name in `name`. Whether OK was
  // chosen; the focus goes back to the window that had it.
  bool EditViewerClassProperties(KcViewerClass* viewerClass, CString& name, KcViewerClass* parent, bool isNew);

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
  // A class of that name already there only gains the parent (false
  // without one); else the class joins under the parent (or as a root).
  bool AddViewerClass(KcViewerClass* viewerClass, KcViewerClass* parent);
  // With a parent the class loses it and stays while it has another;
  // otherwise (or with none left) it leaves the dictionary.
  bool RemoveViewerClass(KcViewerClass* viewerClass, KcViewerClass* parent);
  bool SetViewerClassName(KcViewerClass* viewerClass, const CString& name);
  // A name no execution resource has (nor one in `chosen`), from the name
  // or the pattern string.
  CString MakeUniqueExecResName(const CString& name, UINT patternId, const KcNameSet* chosen = nullptr) const;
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
  // case ignored. Looked up in the scene index, so a name no scene has is
  // answered at once; only a name that a nested scene has walks the scenes.
  KcDrawing* FindDrawing(const CString& name, bool nested);
  // The same, passing over the given scene.
  KcDrawing* FindDrawing(const CString& name, bool nested, const KcDrawing* other);
  // The scene index: every scene whose document this is, by its name
  // (KcDrawing keeps it up to date as its document and name change).
  void IndexDrawing(KcDrawing* drawing, const CString& name);
  void UnindexDrawing(KcDrawing* drawing, const CString& name);
  // One of the project's top-level scenes.
  bool IsTopLevelDrawing(const KcDrawing* drawing) const { return m_topLevelDrawings.count(drawing) != 0; }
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
  // How the graph factories build: 0 normally, 8 while a chart received
  // from the host is built at the host's size (the first option record is
  // then its KcChartDimensionOption). A build sets it back to 0.
  int GraphCreationMode = 0;
  // The query of that name (case ignored), or null.
  KcQuery* FindQuery(const CString& name) const;
  bool IsQueryNameFree(const CString& name) const { return FindQuery(name) == nullptr; }
  // Refuses null and a name another query has (false), and a name blank
  // after white-space removal (17741 in a message box); else appends the
  // query with a reference, gives it a component document when it has none
  // (failing that, takes it out again: false) and makes this its document.
  // When a project connection has the query's connection name, the query
  // is bound to that connection's open database and its loaded catalogue
  // workbook, takes the connection's own name, the project is marked
  // modified and the scenes' query links look up their queries again;
  // otherwise it stays unbound and the project unchanged.
  bool AddQuery(KcQuery* query);
  // A new query of the project, not yet in its list, named uniquely from
  // the name (none: 17349). Its connection is the first project connection
  // of the workbook's kind naming the workbook's data source (the
  // database's, when the workbook has none); else a new connection made for
  // the database: the given one, the one whose catalogue the workbook is,
  // or one opened for the workbook's data source and user. It is bound to
  // the workbook and the database (which may be none).
  KcQuery* CreateQuery(const CString& name, KcWorkbookBase* workbook, KcDbms* database);
  // Takes the query out (it leaves the document), marks the project
  // modified and the scenes' query links look up their queries again; true.
  bool RemoveQuery(KcQuery* query);
  // Every query link of every scene binds the project's query of the name
  // it holds, or none (KcOnQueryListModifiedVisitor).
  void OnQueryListModified();
  // Every scene on the path to a query link bound to the query drops its
  // compiled create method (KcOnQueryModifiedVisitor). KcQuery's change
  // notice runs it first.
  void OnQueryModified(KcQuery* query);
  // An undoable insert of the given query (KcInsertQueryCmd).
  bool InsertQuery(KcQuery* query, bool open);
  // An undoable insert of a new query made by the method (see
  // KcInsertQueryCmd) over the workbook; the new query, or null.
  KcQuery* InsertQuery(const CString& name, KcWorkbookBase* workbook, int method, bool open);
  // False when the query is not the project's or another query has the
  // name; the same name is accepted at once. Marks the project modified.
  bool RenameQuery(KcQuery* query, const CString& name);
  // The queries bound to the database (every query without one) are
  // unbound; hint 53 with the database.
  void OnDatabaseClosed(KcDbms* database);
  // Queries bound to the database are bound to none.
  void ForgetDbms(KcDbms* database);
  // Queries bound to the workbook are bound to none; their references stay.
  void ForgetWorkbook(KcWorkbookBase* workbook);
  // The studio opened the database: every query not bound to an open
  // database whose connection is of the opened kind and names the opened
  // data source (exactly) with no user or the same user (case ignored) is
  // bound to it, and takes its workbook unless a newer project's query
  // keeps its workbook in a data source of its own; hint 51.
  void OnDatabaseOpened(KcDbms* database, KcDbConnInfo* connection);
  // The database of the query's connection: the open one of the
  // connection, else of its data source, else a new one registered with the
  // studio; an ODBC connection without a data source takes the repository
  // database's or the studio's current one. The query is bound to it; null
  // without a connection or database.
  KcDbms* BindQueryDatabase(KcQuery* query);
  // Every query joins the document; those without a database are bound to
  // one, and those without a workbook to the open one of their reference.
  void BindAllQueries();
  // The studio's open workbook of the query's workbook reference, which the
  // query is then bound to: for a reference that knows the workbook by its
  // display name only, the open workbook of its storage data source (none
  // when that is empty); otherwise the open workbook the reference names.
  // Null when none is open or there is no studio.
  KcWorkbookBase* BindQueryWorkbook(KcQuery* query);
  // When the studio's "ConnectOnOpen" option (section "Options", default 1)
  // is 1, the studio connects the world's connections; then, when asked,
  // every query is bound as BindAllQueries does.
  void ConnectOnOpen(bool bindQueries);
  // Binds every query not yet bound to the open database of its
  // connection, when one is open (a connect made after the queries came).
  void RebindQueries();
  // Binds the query to the open database of its connection's data source,
  // unless it is bound to that one already, and a query without a workbook
  // to that database's loaded catalogue.
  void BindQuery(KcQuery* query);
  // After a connection changed or went: the connections follow the
  // queries (TidyConnections), every query binds again and the publish
  // profiles take the connections.
  void SyncConnections();
  // The workspace's data-sheet row limit.
  bool IsDatasheetRowLimitOn() const;
  void SetDatasheetRowLimitOn(bool on);
  DWORD GetDatasheetRowLimit() const;
  void SetDatasheetRowLimit(DWORD limit);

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
  // A name in `chosen` is taken too.
  CString MakeUniqueDrawingName(const CString& base, const KcNameSet* chosen = nullptr);
  // The same numbering over the query names (without a base 17349); a name
  // a query of the project has is taken.
  CString MakeUniqueQueryName(const CString& base, const KcNameSet* chosen = nullptr) const;

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  // Command 47527: a new scene through the new-scene dialog.
  afx_msg void OnInsertNewScene();
  // Command 47110: the world frame, activated (restored when iconic) or
  // opened.
  afx_msg void OnViewWorldStructure();
  afx_msg void OnInsertExistingScene();
  afx_msg void OnInsertExistingQuery();
  afx_msg void OnInsertComponent();
  afx_msg void OnInsertColorMap();
  afx_msg void OnInsertColorSequence();
  afx_msg void OnInsertStockImage();
  // Command 47068: a new viewer class named in its dialog.
  afx_msg void OnInsertViewerClass();
  // Command 47526: a new query by a method the user chooses.
  afx_msg void OnInsertQuery();
  // Command 47490: a new global parameter, set up in its dialog.
  afx_msg void OnInsertGlobalParameter();
  // Command 47166: the world database settings sheet (KcPSWorldSettings,
  // caption 17360) for the first connection, made first when the world has
  // none (the world then counts as changed even when the sheet is
  // cancelled); OK applies the settings.
  afx_msg void OnWorldDatabaseOptions();
  // Command 47020: the studio options; on OK a changed show-owners option
  // refreshes the workbook tree and a changed world-name display redraws
  // the world manager bar.
  afx_msg void OnStudioOptions();
  afx_msg void OnUpdateStudioOptions(CCmdUI* pCmdUI);
  // 57602, 57603 (a converted world: DoFileSave's question) and 57604, each
  // followed by RefreshWorldNameDisplay; their menu texts 17385 to 17387.
  afx_msg void OnFileCloseWorld();
  afx_msg void OnFileSaveWorld();
  afx_msg void OnFileSaveWorldAs();
  afx_msg void OnUpdateFileCloseWorld(CCmdUI* pCmdUI);
  afx_msg void OnUpdateFileSaveWorld(CCmdUI* pCmdUI);
  afx_msg void OnUpdateFileSaveWorldAs(CCmdUI* pCmdUI);

  // Commands 47107 (Recompile, not quiet), 47108 (the auto-compile switch
  // turned over, nothing else) and 47109 (CompileAndPublish through the
  // wizard); 47108 is checked while the switch is on.
  afx_msg void OnCompile();
  afx_msg void OnAutoCompile();
  afx_msg void OnCompileAndPublish();
  afx_msg void OnUpdateCompile(CCmdUI* pCmdUI);
  afx_msg void OnUpdateAutoCompile(CCmdUI* pCmdUI);
  // published_world.cpp
  // The parts written into partFolder (a folder of the publish's own),
  // named in the output as they will lie in placeFolder.
  bool WritePublishedParts(KcPublishProfile* profile, KcWorldApp* world, int target, bool upload,
                           const CString& partFolder, const CString& placeFolder, const CString& worldName,
                           KcBlob*& access, KcBlob*& globals, KcBlobDLP& queries, KcBlobDLP& scenes,
                           KcBlobDLP& libraries, KcBlobDLP& others, KcCompoundFile* worldFile = nullptr);
  // A two-tier world: the world file opened first, each part written into
  // it as it is made (WritePublishedParts with the file), then closed and
  // renamed over the output path.
  bool PublishTwoTierWorld(KcPublishProfile* profile, KcWorldApp* world, const CString& outputPath,
                           const CString& worldName);
  // Closes the world file written at newFile and renames it to targetFile
  // (none: it stays); on any failure it goes, and the error is shown.
  static bool FinishWorldFile(KcCompoundFile& worldFile, bool streamsWritten, const CString& newFile,
                              const CString& targetFile);
  // The world access file's entries and limits from the connections and
  // the profile.
  void FillWorldAccessFile(const KcPublishProfile* profile, int target, KcWorldAccessFile& accessFile) const;
  // The last-write time of a file, 0 when it cannot be read.
  static DWORD GetFileWriteTime(const CString& path);
  void CollectExternalChanges(CStringList* changedPaths, bool record);
  void ReleaseStockItems();
  // Every query leaves the document and loses the list's reference.
  void ReleaseQueries();
  // The database the workbook manager holds for the workbook, else the open
  // database whose catalogue it is; null for none.
  static KcDbms* FindDbmsOfWorkbook(const KcWorkbookBase* workbook);
  // Opens the workbook's data source as its user, without prompts and
  // without a catalogue of its own; null when it cannot be opened.
  static KcDbms* OpenWorkbookSource(const KcWorkbookCatalog& workbook, KeDbConnInfoType kind);

  KcDrawingDLP m_drawings;
  // The top-level scenes of m_drawings, and every scene of the project's
  // document by the lower-case form of its name less white space.
  std::unordered_set<const KcDrawing*> m_topLevelDrawings;
  std::unordered_multimap<std::string, KcDrawing*> m_drawingIndex;
  class KcDrawingNames;
  // Appends a top-level scene (a reference added) / takes it out.
  void AppendTopLevelDrawing(KcDrawing* drawing);
  void RemoveTopLevelDrawing(KcDrawing* drawing);
  KcVariableDLP m_globalParameters;
  KcViewerClassHDP* m_viewerClasses;
  KcExecResDLP* m_execResources;
  KcDbConnInfoDLP m_connections;
  KcQueryDLP m_queries;
  KcStockDataDLP* m_stockData;
  WORD m_fileVersion = kDefaultFileVersion;
  CString m_projectName;
  BYTE m_fromRepository = 0;
  KcDbms* m_repositoryDatabase = nullptr;
  KcWorldApp* m_compiledWorld = nullptr;
  // The scenes the last compile left out, by lower-case name, with the
  // first error line of each.
  std::unordered_map<std::string, CString> m_leftOutReasons;
  // The last pseudo-code reports: plain, and rich with the style it was
  // written in (its texts joined); empty when none is held.
  CString m_pseudoCodeText;
  CString m_pseudoCodeRichText;
  CString m_pseudoCodeRichStyle;
  KcComponentDocDLP m_componentDocs;
  BYTE m_workspaceStateRead = 0;
  CCriticalSection m_componentLock;
  DWORD m_projectFileTime = 0;
  std::atomic<BYTE> m_externalChangePending{0};
  BYTE m_converted = 0;
  BYTE m_changedDuringLoad = 0;
  CCriticalSection m_stockLock;
  KcStockItemDLP* m_stockItems;
  KcDrawing* m_dragDrawing = nullptr;
  KcDrawingNodeDLP m_dragNodes;
  KcDocUndoMgr m_undoMgr;
  // The undo step being gathered, or null.
  KcProjectDocCmdGroup* m_commandGroup = nullptr;
  KcWorkspaceDoc* m_workspace;
  // While a copy of the world is written: the entries its project file
  // gives the components, in place of the documents' own.
  const std::vector<std::pair<const KcComponentDoc*, KcComponentInfo*>>* m_copyEntries = nullptr;

  void ForgetPseudocode();
  // project_file.cpp
  void StoreComponents(CArchive& ar, int kind, UINT missingId);
  void LoadCurrentBody(CArchive& ar);
  void LoadOlderBody(CArchive& ar, WORD version);
  bool LoadComponent(const KcComponentInfo& info, int kind, const CString& projectPath);
  // project_save.cpp
  // The components' files under their temporary names, then the workspace
  // and the project file, committed with the removal of the files of
  // `removed` (components that left the world).
  bool SaveComponentFiles(const TPtrList<KcComponentDoc>& docs, bool projectListed, bool& projectJoins,
                          const CStringList& removed);
  // The workspace (30376 when read-only) and, when asked, the project file
  // (18516 when changed on disk since it was read) under their temporary
  // names, added to the commit; false after the message.
  bool WriteWorkspaceAndProject(KcSaveCommit& commit, const CString& projectPath, bool writeProject);
  // What a save cut short left beside the project file is finished; false
  // after 18532 when it cannot be.
  static bool FinishInterruptedSave(const CString& projectPath);
  KcComponentDoc* FindItemComponent(int kind, void* item) const;
};
