/*
 * Builds, resets and tears down the project document, runs its commands, and watches its project
 * file for outside changes. Operations pass a command to ExecuteCommand, which runs it and then
 * records it in the open command group or, without one, in the undo manager. Setting the modified
 * flag, or a change in a component document, drops the compiled world and its pseudo-code so that
 * they do not outlive the edit. The file check only raises a pending flag; OnIdle later
 * acknowledges it and posts the reload question. DeleteContents takes the component lock before
 * the stock lock, and other code must keep that order.
 */
#include "client/korbench/project/project_doc.h"

#include "client/korbench/project/reload_project.h"
#include "client/korbench/project/workspace_doc.h"

#include "axl/functions/exec_res.h"
#include "axl/world/viewer_class.h"
#include "axl/world/world_app.h"
#include "client/korbench/design/project_doc_cmd.h"
#include "client/korbench/design/update_hints.h"
#include "client/korbench/shell/component_doc.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/shell/main_frame.h"
#include "client/korbench/worldtree/world_tree.h"
#include "common/dblink/log_writer.h"
#include "datapak/ui_utilities.h"
#include "gpk/objects/stock_data.h"
#include "gpk/objects/stock_data_store.h"
#include "gpk/props/string_field.h"
#include "platform/afx/docview/command_ids.h"
#include "platform/afx/docview/library_strings.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/file.h"
#include "platform/afx/module_state.h"
#include "platform/kernel/sync.h"
#include "platform/user/message_box.h"
#include "resources/korbenchres/resource.h"
#include "resources/sharedres/winext_services.h"

// Lets the MFC document template create the document from its run-time class, which needs the
// default constructor.
IMPLEMENT_DYNCREATE(KcProjectDoc, CDocument)

BEGIN_MESSAGE_MAP(KcProjectDoc, CDocument)
ON_COMMAND(ID_NEW_SCENE, OnInsertNewScene)
ON_COMMAND(ID_VIEW_WORLD_STRUCTURE, OnViewWorldStructure)
ON_COMMAND(ID_INSERT_EXISTING_SCENE, OnInsertExistingScene)
ON_COMMAND(ID_INSERT_EXISTING_QUERY, OnInsertExistingQuery)
ON_COMMAND(ID_INSERT_COMPONENT, OnInsertComponent)
ON_COMMAND(ID_INSERT_COLOR_MAP, OnInsertColorMap)
ON_COMMAND(ID_INSERT_COLOR_SEQUENCE, OnInsertColorSequence)
ON_COMMAND(ID_INSERT_STOCK_IMAGE, OnInsertStockImage)
ON_COMMAND(ID_INSERT_VIEWER_CLASS, OnInsertViewerClass)
ON_COMMAND(ID_INSERT_GLOBAL_PARAMETER, OnInsertGlobalParameter)
ON_COMMAND(ID_INSERT_QUERY, OnInsertQuery)
ON_COMMAND(ID_WORLD_DATABASE_OPTIONS, OnWorldDatabaseOptions)
ON_COMMAND(ID_OPTIONS, OnStudioOptions)
ON_UPDATE_COMMAND_UI(ID_OPTIONS, OnUpdateStudioOptions)
ON_COMMAND(ID_FILE_CLOSE, OnFileCloseWorld)
ON_COMMAND(ID_FILE_SAVE, OnFileSaveWorld)
ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveWorldAs)
ON_UPDATE_COMMAND_UI(ID_FILE_CLOSE, OnUpdateFileCloseWorld)
ON_UPDATE_COMMAND_UI(ID_FILE_SAVE, OnUpdateFileSaveWorld)
ON_UPDATE_COMMAND_UI(ID_FILE_SAVE_AS, OnUpdateFileSaveWorldAs)
ON_COMMAND(ID_COMPILE_WORLD, OnCompile)
ON_COMMAND(ID_COMPILE_AUTOMATICALLY, OnAutoCompile)
ON_COMMAND(ID_COMPILE_AND_PUBLISH, OnCompileAndPublish)
ON_UPDATE_COMMAND_UI(ID_COMPILE_WORLD, OnUpdateCompile)
ON_UPDATE_COMMAND_UI(ID_COMPILE_AUTOMATICALLY, OnUpdateAutoCompile)
ON_UPDATE_COMMAND_UI(ID_COMPILE_AND_PUBLISH, OnUpdateCompile)
END_MESSAGE_MAP()

namespace {

// The process's drag-source project (user-interface thread only).
KcProjectDoc* g_dragSourceDoc = nullptr;

}  // namespace

void ShowOutOfMemoryMessage() {
  CString text;
  text.LoadString(IDS_INSUFFICIENT_MEMORY_CLOSE);
  KcUtils::KorMessageBox(text, AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
}

bool IsUntitledName(const CString& name) {
  // Only the beginning is compared: if the library string were Untitled, untitled2 would match and
  // MyUntitled would not. An empty library string has to be ruled out first, because a prefix of
  // length zero matches any name.
  const CString untitled = korvane::afx::LibraryString(AFX_IDS_UNTITLED);
  return !untitled.IsEmpty() && name.Left(untitled.GetLength()).CompareNoCase(untitled) == 0;
}

// FindOneOf gives the index of the first forbidden character or -1, so a:b gives 1 and is refused.
// A full path is refused too, because of its separators.
bool IsValidFileName(const CString& name) { return !name.IsEmpty() && name.FindOneOf("\\/:*?\"<>|") < 0; }

// ------------------------------------------------------------------ lifetime

KcProjectDoc::KcProjectDoc()
    : m_viewerClasses(new KcViewerClassHDP),
      m_execResources(new KcExecResDLP),
      m_stockData(new KcStockDataDLP),
      m_stockItems(new KcStockItemDLP),
      m_workspace(new KcWorkspaceDoc(this)) {
  m_undoMgr.SetDocument(this);
  // With auto-delete off, MFC does not close and delete the document when its last view goes, so
  // the project outlives its frames.
  m_bAutoDelete = FALSE;
  // A new document ends any drag source in the process, whichever project it belonged to.
  g_dragSourceDoc = nullptr;
  if (KcKorbenchApp* app = GetStudioApp()) app->AddProjectDoc(this);
}

KcProjectDoc::~KcProjectDoc() {
  // The application and the world tree let go first, while the document is still whole, so neither
  // can reach it during the teardown. Both may be absent.
  if (KcKorbenchApp* app = GetStudioApp()) app->RemoveProjectDoc(this);
  if (KcWorldTree* tree = GetStudioWorldTree()) tree->RemoveDocument(this);
  // The commands go before the elements they work on.
  ClearUndoHistory();
  while (!m_componentDocs.IsEmpty()) {
    KcComponentDoc* componentDoc = m_componentDocs.RemoveHead();
    // Others may still hold the component document, so its pointer back to this project is cut
    // before the reference is dropped.
    componentDoc->SetProject(nullptr);
    componentDoc->Release();
  }
  ReleaseStockItems();
  delete m_stockItems;
  m_dragNodes.RemoveAll();
  if (m_dragDrawing != nullptr) m_dragDrawing->Release();
  m_topLevelDrawings.clear();
  while (!m_drawings.IsEmpty()) {
    KcDrawing* drawing = m_drawings.RemoveHead();
    drawing->SetDocument(nullptr);
    drawing->Release();
  }
  ReleaseQueries();
  m_globalParameters.RemoveAll();
  m_viewerClasses->Release();
  delete m_execResources;
  m_connections.DeleteAll();
  delete m_stockData;
  // Released directly rather than through ReleaseCompiledWorld, which would broadcast a hint from
  // a document being destroyed.
  if (m_compiledWorld != nullptr) m_compiledWorld->Release();
  if (g_dragSourceDoc == this) g_dragSourceDoc = nullptr;
  delete m_workspace;
  // A scene that still names the document (held elsewhere) forgets it.
  for (const auto& [key, drawing] : m_drawingIndex) drawing->ForgetDocument();
}

BOOL KcProjectDoc::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (m_undoMgr.OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  return CDocument::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void KcProjectDoc::ReleaseStockItems() {
  // Items are unregistered as a group before the first is deleted, so no registration is left
  // pointing at a freed item.
  m_stockItems->UnregisterAll();
  while (!m_stockItems->IsEmpty()) delete m_stockItems->RemoveHead();
}

void KcProjectDoc::DeleteContents() {
  // The branch's items hold the elements about to go; the load's hint 30
  // builds it again.
  if (KcWorldTree* tree = GetStudioWorldTree()) tree->RemoveDocument(this);
  // Component lock first, stock lock second. Both last until the function returns; locals are
  // destroyed in reverse order, so the copied scene list below goes before either lock is
  // released.
  CSingleLock componentLock(&m_componentLock, TRUE);
  ClearUndoHistory();
  CSingleLock stockLock(&m_stockLock, TRUE);
  ReleaseStockItems();
  while (!m_componentDocs.IsEmpty()) {
    KcComponentDoc* componentDoc = m_componentDocs.RemoveHead();
    componentDoc->SetProject(nullptr);
    componentDoc->Release();
  }
  // The scenes die last, against an already empty document.
  KcDrawingDLP drawings = m_drawings;
  m_drawings.RemoveAll();
  m_topLevelDrawings.clear();
  for (POSITION position = drawings.GetHeadPosition(); position != nullptr;)
    drawings.GetNext(position)->SetDocument(nullptr);
  ReleaseQueries();
  m_globalParameters.RemoveAll();
  m_viewerClasses->RemoveAll();
  m_execResources->RemoveAll();
  m_connections.DeleteAll();
  m_stockData->RemoveAll();
  if (g_dragSourceDoc == this) g_dragSourceDoc = nullptr;
  // Gives back the reference on the dragged scene and empties the node list; resetting the
  // process-wide pointer above does neither.
  SetDragSource(nullptr, nullptr);
  // No world-released hint is sent here, unlike in ReleaseCompiledWorld.
  if (m_compiledWorld != nullptr) {
    m_compiledWorld->Release();
    m_compiledWorld = nullptr;
  }
  ForgetPseudocode();
  m_workspaceStateRead = 0;
  m_externalChangePending = 0;
  m_converted = 0;
  m_changedDuringLoad = 0;
  m_workspaceStateRead = 0;
  m_workspace->DeleteContents();
  // FALSE keeps the empty path out of the recent-file list.
  m_workspace->SetPathName(CString(), FALSE);
  CDocument::DeleteContents();
}

BOOL KcProjectDoc::OnNewDocument() {
  // The base class calls DeleteContents, so everything below starts from an empty document.
  if (!CDocument::OnNewDocument()) return FALSE;
  KcDrawing* drawing = CreateDrawing(CString());
  const bool added = drawing != nullptr && AddDrawing(drawing);
  // Adding the scene may have marked its component document. The flag is cleared because
  // IsCleanUntitled looks at it as well as at the project's own.
  if (added && drawing->GetComponentDoc() != nullptr) drawing->GetComponentDoc()->SetModifiedFlag(FALSE);
  // CreateDrawing's reference is dropped whether or not the scene was added, so drawing must not
  // be used after this line.
  if (drawing != nullptr) drawing->Release();
  if (!added) return FALSE;
  m_projectName = m_strTitle;
  m_fromRepository = 0;
  SetModifiedFlag(FALSE);

  CString defaultClass;
  defaultClass.LoadString(IDS_ROOT_VIEWER_CLASS);
  const struct {
    const char* name;
    KeFieldType type;
  } builtIns[] = {{"ViewerX", SFFloat}, {"ViewerY", SFFloat}, {"ViewerZoom", SFPercentage}, {"ViewerClass", SFString}};
  for (const auto& builtIn : builtIns) {
    auto* parameter = new KcVariable(builtIn.name, true, builtIn.type);
    // The string parameter, ViewerClass, defaults to the name of the built-in viewer class created
    // after this loop; the other three keep the default of their type. Both places must use the
    // same text.
    if (builtIn.type == SFString) parameter->SetDefaultValue(new KcSFString(defaultClass));
    AddParameter(nullptr, parameter);
    parameter->Release();
  }
  KcViewerClass* viewerClass = CreateViewerClass(defaultClass, true);
  AddViewerClass(viewerClass, nullptr);
  viewerClass->Release();
  KcResColorSequence* sequence = CreateColorSequence(CString());
  if (sequence == nullptr) return FALSE;
  AddExecRes(sequence);
  sequence->Release();

  // Cleared a second time because the additions since the first call mark the project modified, as
  // AddExecRes does.
  SetModifiedFlag(FALSE);
  // Sent last, so that views build themselves from the complete world.
  UpdateAllViewsAndFrames(nullptr, HintDocumentLoaded, this);
  return TRUE;
}

// -------------------------------------------------------------- modification

void KcProjectDoc::SetModifiedFlag(BOOL modified) {
  // Runs for FALSE as well as TRUE, so clearing the flag also costs the compiled world. The hint
  // goes out before the flag changes: a view that asks IsModified while handling it gets the old
  // value.
  ReleaseCompiledWorld();
  m_bModified = modified;
}

void KcProjectDoc::OnComponentModified(KcComponentDoc*) { ReleaseCompiledWorld(); }

void KcProjectDoc::ClearModifiedFlags() {
  SetModifiedFlag(FALSE);
  for (POSITION position = m_componentDocs.GetHeadPosition(); position != nullptr;)
    m_componentDocs.GetNext(position)->SetModifiedFlag(FALSE);
  ClearUndoHistory();
}

// The project's flag alone is not enough, since a scene's edits can be marked on its component
// document. Only the first scene is checked.
bool KcProjectDoc::IsCleanUntitled() {
  if (IsModified() || !m_strPathName.IsEmpty()) return false;
  KcDrawing* first = m_drawings.GetHead();
  return first == nullptr || first->GetComponentDoc() == nullptr || !first->GetComponentDoc()->IsModified();
}

// ------------------------------------------------------------ compiled world

void KcProjectDoc::SetCompiledWorld(KcWorldApp* world) {
  // The new reference is taken before the old one is dropped. If the same world is passed again
  // with a count of 1, it goes to 2 and back to 1 instead of reaching 0.
  if (world != nullptr) world->AddRef();
  if (m_compiledWorld != nullptr) m_compiledWorld->Release();
  m_compiledWorld = world;
}

void KcProjectDoc::ReleaseCompiledWorld() {
  if (m_compiledWorld != nullptr) {
    m_compiledWorld->Release();
    // Cleared before the broadcast, so a view that asks for the compiled world during the hint
    // gets null.
    m_compiledWorld = nullptr;
  }
  ForgetPseudocode();
  UpdateAllViewsAndFrames(nullptr, HintWorldReleased, this);
}

void KcProjectDoc::DiscardWorldApp() {
  KcWorldApp* world = m_compiledWorld;
  // The document stops offering the world at once, but its reference is kept in the local until
  // the broadcast returns, because the hint carries the pointer.
  m_compiledWorld = nullptr;
  ForgetPseudocode();
  KcHintSceneDoc hint(this, world);
  UpdateAllViewsAndFrames(nullptr, HintWorldReplaced, &hint);
  if (world != nullptr) world->Release();
}

// ------------------------------------------------------------------ commands

bool KcProjectDoc::ExecuteCommand(KcProjectDocCmd* command) {
  if (command == nullptr) return false;
  // Only a command whose Do succeeded is recorded. The result is Do's own, so true does not
  // promise that the command was recorded.
  const bool done = command->Do();
  if (done) RecordCommand(command);
  // Consumes the caller's reference on success and failure alike. A caller that needs the command
  // afterwards must add its own first.
  command->Release();
  return done;
}

bool KcProjectDoc::RecordCommand(KcProjectDocCmd* command) {
  // The group is excluded so that it can never be added to itself.
  if (m_commandGroup != nullptr && command != nullptr && command != m_commandGroup) {
    m_commandGroup->Add(command);
    return true;
  }
  return m_undoMgr.AddCommand(command);
}

void KcProjectDoc::BeginCommandGroup(UINT nameId) {
  // A second begin inside an open group is ignored and the first name stays. The first end then
  // closes the group, and the second end finds none and returns false.
  if (m_commandGroup == nullptr) m_commandGroup = new KcProjectDocCmdGroup(this, nameId);
}

bool KcProjectDoc::EndCommandGroup() {
  KcProjectDocCmdGroup* group = m_commandGroup;
  // Must be cleared before RecordCommand is called; otherwise a single gathered command would go
  // back into the group instead of to the undo manager.
  m_commandGroup = nullptr;
  if (group == nullptr) return false;
  bool recorded = false;
  // No commands record nothing, one is recorded by itself without the group around it, and two or
  // more are recorded as the group, provided its Do succeeds.
  if (group->GetCount() == 1)
    recorded = RecordCommand(group->GetFirst());
  else if (group->GetCount() > 1 && group->Do())
    recorded = RecordCommand(group);
  group->Release();
  return recorded;
}

void KcProjectDoc::ClearUndoHistory() { m_undoMgr.FlushCommands(); }


// ------------------------------------------------------- component documents

KcComponentDoc* KcProjectDoc::CreateComponentDoc() {
  CSingleLock lock(&m_componentLock, TRUE);
  auto* componentDoc = static_cast<KcComponentDoc*>(GetComponentDocTemplate()->CreateNewDocument());
  if (componentDoc == nullptr) {
    korvane::afx::LibraryPrompt(AFX_IDP_FAILED_TO_CREATE_DOC, nullptr, MB_OK);
    return nullptr;
  }
  m_componentDocs.AddTail(componentDoc);
  componentDoc->SetProject(this);
  // The list keeps the creation reference; this one belongs to the caller, who must release it.
  componentDoc->AddRef();
  return componentDoc;
}

void KcProjectDoc::RemoveComponentDoc(KcComponentDoc* componentDoc) {
  CSingleLock lock(&m_componentLock, TRUE);
  // A document that is not in the list is left alone, so a repeated call cannot release a
  // reference the list no longer holds.
  if (componentDoc == nullptr || !m_componentDocs.Remove(componentDoc)) return;
  componentDoc->SetProject(nullptr);
  componentDoc->Release();
}

// ------------------------------------------------------------ title and files

void KcProjectDoc::UpdateTitle() {
  if (m_strPathName.IsEmpty())
    SetTitle(m_projectName);
  else
    SetTitle(m_strPathName.Mid(m_strPathName.ReverseFind('/') + 1));
}

CString KcProjectDoc::GetWorldTitle() const {
  CString base = m_strTitle;
  // Sales.kpx gives Sales; a title without the extension stays as it is.
  if (base.Right(4).CompareNoCase(".KPX") == 0) base = base.Left(base.GetLength() - 4);
  return base;
}

CString KcProjectDoc::GetItemTitle(const CString& item) const {
  static constexpr int kLongest = 80;
  static constexpr int kShortened = 77;
  const CString base = GetWorldTitle();
  CString shown = item;
  const int dot = item.ReverseFind('.');
  // With a 20-character base and a 74-character item ending in .ext, the sum 94 exceeds 80. The
  // item keeps its first 77 - 20 - 3 = 54 characters, and with three dots and the suffix it is 60
  // long, so base and item make 80. An item without a dot, or with a suffix too long for the 77,
  // is shown whole.
  if (base.GetLength() + item.GetLength() > kLongest && dot >= 0) {
    const CString suffix = item.Mid(dot + 1);
    if (base.GetLength() + suffix.GetLength() <= kShortened) {
      CString format;
      format.LoadString(IDS_FRAME_TITLE_SHORTENED);
      shown.FormatMessage(format, LPCTSTR(item.Left(kShortened - base.GetLength() - suffix.GetLength())),
                          LPCTSTR(suffix));
    }
  }
  CString format;
  format.LoadString(IDS_FRAME_TITLE);
  CString caption;
  caption.FormatMessage(format, LPCTSTR(base), LPCTSTR(shown));
  return caption;
}

DWORD KcProjectDoc::GetFileWriteTime(const CString& path) {
  CFileStatus status;
  if (!CFile::GetStatus(path, status)) return 0;
  return static_cast<DWORD>(status.m_mtime.GetTime());
}

void KcProjectDoc::CollectExternalChanges(CStringList* changedPaths, bool record) {
  const DWORD current = GetFileWriteTime(m_strPathName);
  // An unreadable file has time 0 and so never counts as changed. Unless record is set the stored
  // time stays, and the same change is found again on the next call.
  if (current <= m_projectFileTime) return;
  if (changedPaths != nullptr) changedPaths->AddTail(m_strPathName);
  if (record) m_projectFileTime = current;
}

int KcProjectDoc::CheckExternalChanges(CStringList* changedPaths) {
  CSingleLock lock(&m_componentLock, TRUE);
  if (m_strPathName.IsEmpty()) return 0;
  // Without a list to fill, a change already pending is answered without reading the disk.
  if (m_externalChangePending != 0 && changedPaths == nullptr) return 1;
  CStringList changed;
  CollectExternalChanges(&changed, false);
  if (changedPaths != nullptr)
    for (POSITION position = changed.GetHeadPosition(); position != nullptr;) changedPaths->AddTail(changed.GetNext(position));
  if (!changed.IsEmpty()) m_externalChangePending = 1;
  return static_cast<int>(changed.GetCount());
}

void KcProjectDoc::AcknowledgeExternalChanges() {
  CSingleLock lock(&m_componentLock, TRUE);
  if (!m_strPathName.IsEmpty()) CollectExternalChanges(nullptr, true);
  m_externalChangePending = 0;
}

void KcProjectDoc::CheckFilesChanged() {
  // The worker never waits: a document busy loading or saving is checked at
  // the next pass.
  if (!::TryEnterCriticalSection(m_componentLock)) return;
  // A pending change needs no second look; the flag stays up until it is acknowledged.
  if (!m_strPathName.IsEmpty() && m_externalChangePending == 0) {
    CStringList changed;
    CollectExternalChanges(&changed, false);
    if (!changed.IsEmpty()) m_externalChangePending = 1;
  }
  // The lock was taken without a guard object, so it must be released by hand and nothing above
  // may return early.
  m_componentLock.Unlock();
}

void KcProjectDoc::SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU) {
  {
    // The inner block releases the lock before the frame titles are updated.
    CSingleLock lock(&m_componentLock, TRUE);
    CDocument::SetPathName(lpszPathName, bAddToMRU);
  }
  // Frames restored while the world was opening took their titles before
  // the world had its name.
  UpdateFrameTitles();
}

void KcProjectDoc::OnIdle() {
  if (m_externalChangePending == 0) return;
  // Acknowledged before the question is posted, so the next idle call does not post it again for
  // the same change.
  AcknowledgeExternalChanges();
  // In the studio the user decides whether the world is read again.
  if (KcMainFrame* frame = GetStudioMainFrame()) frame->PostSyncObject(new KcReloadProject(this));
}

// ---------------------------------------------------------------- drag state

void KcProjectDoc::SetDragSource(KcDrawing* drawing, const KcDrawingNodeDLP* nodes) {
  // Referenced before the old scene is released, in case both are the same.
  if (drawing != nullptr) drawing->AddRef();
  if (m_dragDrawing != nullptr) m_dragDrawing->Release();
  m_dragDrawing = drawing;
  // The old nodes go first, so the list passed in must not be the document's own drag list.
  m_dragNodes.RemoveAll();
  if (nodes != nullptr) m_dragNodes = *nodes;
}

void KcProjectDoc::SetDragSourceDoc(KcProjectDoc* document, bool isSource) {
  if (isSource)
    g_dragSourceDoc = document;
  else if (g_dragSourceDoc == document)
    g_dragSourceDoc = nullptr;
}

KcProjectDoc* KcProjectDoc::GetDragSourceDoc() { return g_dragSourceDoc; }

void KcProjectDoc::OnStudioOptions() {
  KcKorbenchApp* app = GetStudioApp();
  bool ownersChanged = false;
  bool nameDisplayChanged = false;
  // A false result means nothing was accepted, so no bar or tree is refreshed and the logging
  // settings are not applied again.
  if (app == nullptr || !app->RunOptionsSheet(ownersChanged, nameDisplayChanged)) return;
  if (ownersChanged) app->RefreshWorkbookTree();
  if (nameDisplayChanged) app->RedrawWorldManagerBar();
  UpdateLoggingSettings();
}

void KcProjectDoc::OnUpdateStudioOptions(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }
