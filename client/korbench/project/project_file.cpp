// The project file: writing version 0x300, reading it and the older bodies
// 0x108 to 0x113 (whose scenes, queries and images were inline and are
// converted into component documents on open), opening a project with its
// workspace, and reading a repository image.
#include <memory>

#include "axl/functions/exec_res.h"
#include "axl/world/viewer_class.h"
#include "client/korbench/design/update_hints.h"
#include "client/korbench/project/old_publish_info.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/project/record_bounds.h"
#include "client/korbench/project/workspace_doc.h"
#include "client/korbench/query/dbms.h"
#include "client/korbench/shell/component_doc.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/workbook/workbook_query_info.h"
#include "client/korbench/workbook/workbook_tree.h"
#include "common/dblink/schema_mgr.h"
#include "datapak/blob.h"
#include "datapak/temp_file.h"
#include "datapak/ui_utilities.h"
#include "gpk/canvas/page_setup.h"
#include "gpk/objects/stock_data.h"
#include "gpk/objects/stock_image.h"
#include "gpk/props/file_format_exception.h"
#include "platform/afx/docview/command_ids.h"
#include "platform/afx/docview/library_strings.h"
#include "platform/afx/file.h"
#include "platform/afx/mem_file.h"
#include "platform/afx/module_state.h"
#include "resources/korbenchres/resource.h"
#include "resources/sharedres/resource.h"

namespace {

// Lowest version LoadOlderBody is given; anything below it is refused before a body is read.
constexpr WORD kOldestVersion = 0x108;

// The range has a gap: 0x108 to 0x113 and the current version pass, while 0x114, for one, is
// refused although it lies below the current version.
bool IsAcceptedVersion(WORD version) { return version == KcProjectDoc::kFileVersion || (version >= kOldestVersion && version <= 0x113); }

void ShowProjectMessage(UINT id, UINT style = MB_OK | MB_ICONEXCLAMATION) {
  CString text;
  text.LoadString(id);
  KcUtils::KorMessageBox(text, AfxGetAppName(), style);
}

// The text (or, when empty, 17146 for the world) in an exclamation box.
void ShowRepositoryFailure(const CString& text, const CString& name) {
  // The caller's error text wins; the general message naming the world is built only when there is
  // none.
  CString shown = text;
  if (shown.IsEmpty()) shown.FormatMessage(LoadStudioString(IDS_REPOSITORY_WORLD_NOT_FOUND), LPCTSTR(name));
  KcUtils::KorMessageBox(shown, AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

// A dot counts as the start of an extension only when it follows the last slash. "/w/World1.kpx"
// keeps "/w/World1." and gets the workspace extension, while "/w.d/World1" has its last dot in the
// folder name, so a dot is added to the whole path instead.
CString KcProjectDoc::MakeWorkspacePath(const CString& projectPath) {
  const int dot = projectPath.ReverseFind('.');
  const int slash = projectPath.ReverseFind('/');
  const CString stem = dot > slash ? projectPath.Left(dot + 1) : projectPath + ".";
  return stem + KcWorkspaceDoc::GetWorkspaceExtension();
}

// This and the accessors below pass straight through to the workspace without a null check, so
// m_workspace must exist whenever they are called.
KcPublishProfileDLP* KcProjectDoc::GetPublishProfiles() const { return m_workspace->GetPublishProfiles(); }

KcNavTreeInfo* KcProjectDoc::GetNavTreeInfo() const { return m_workspace->GetNavTreeInfo(); }

bool KcProjectDoc::AddStateHolder(KiPersistentStateImpl* holder) { return m_workspace->AddStateHolder(holder); }

bool KcProjectDoc::RemoveStateHolder(KiPersistentStateImpl* holder) { return m_workspace->RemoveStateHolder(holder); }

// Creates the setup on first request for a view type, so asking for one can add an entry to the
// workspace.
KcPageSetup* KcProjectDoc::GetPageSetup(int viewType) {
  const auto type = static_cast<KcPageSetup::KeViewType>(viewType);
  KcPageSetup* setup = m_workspace->GetPageSetups()->GetPageSetup(type);
  return setup != nullptr ? setup : m_workspace->GetPageSetups()->CreatePageSetup(type);
}

// Returns false without touching a flag or a view when the dialog is not confirmed. Otherwise the
// workspace, which owns the setup, and the world are both marked modified.
bool KcProjectDoc::EditPageSetup(int viewType) {
  if (!GetPageSetup(viewType)->EditPageSetup(GetStudioMainWnd())) return false;
  UpdateAllViewsAndFrames(nullptr, HintPageSetupChanged, nullptr);
  m_workspace->SetModifiedFlag(TRUE);
  SetModifiedFlag(TRUE);
  return true;
}

bool KcProjectDoc::IsDatasheetRowLimitOn() const { return m_workspace->IsRowLimitOn(); }

void KcProjectDoc::SetDatasheetRowLimitOn(bool on) { m_workspace->SetRowLimitOn(on); }

DWORD KcProjectDoc::GetDatasheetRowLimit() const { return static_cast<DWORD>(m_workspace->GetRowLimit()); }

// The workspace takes a signed value. A limit of 0xFFFFFFFF is handed over as -1, and the getter's
// cast turns -1 back into 0xFFFFFFFF.
void KcProjectDoc::SetDatasheetRowLimit(DWORD limit) { m_workspace->SetRowLimit(static_cast<int32_t>(limit)); }

// ------------------------------------------------------------------ storing

KcComponentDoc* KcProjectDoc::FindItemComponent(int kind, void* item) const {
  // Finds the component by the identity of the item it holds, not by name. The getters hand out a
  // reference, which is released at once because only the address is compared; the caller gets the
  // component without a reference of its own, or null when none holds the item.
  for (POSITION position = m_componentDocs.GetHeadPosition(); position != nullptr;) {
    KcComponentDoc* doc = m_componentDocs.GetNext(position);
    if (doc->GetComponentKind() != kind) continue;
    KcDrawing* drawing = nullptr;
    KcQuery* query = nullptr;
    KcStockImage* image = nullptr;
    void* held = nullptr;
    if (doc->GetDrawing(&drawing)) {
      held = drawing;
      drawing->Release();
    } else if (doc->GetQuery(&query)) {
      held = query;
      query->Release();
    } else if (doc->GetStockData(&image)) {
      held = image;
      image->Release();
    }
    if (held == item) return doc;
  }
  return nullptr;
}

// Writes a count and then one entry per item, the layout LoadCurrentBody reads back. The entries
// only name the components; their contents are not written here.
void KcProjectDoc::StoreComponents(CArchive& ar, int kind, UINT missingId) {
  CPtrList items;
  if (kind == KcComponentDoc::KindScene)
    for (POSITION position = m_drawings.GetHeadPosition(); position != nullptr;) items.AddTail(m_drawings.GetNext(position));
  else if (kind == KcComponentDoc::KindQuery)
    for (POSITION position = m_queries.GetHeadPosition(); position != nullptr;) items.AddTail(m_queries.GetNext(position));
  else
    for (POSITION position = m_stockData->GetHeadPosition(); position != nullptr;) items.AddTail(m_stockData->GetNext(position));
  // Written ahead of the entries, so a failure further down leaves an incomplete body. The
  // exception has to make the caller give up the save.
  ar << static_cast<DWORD>(items.GetCount());
  for (POSITION position = items.GetHeadPosition(); position != nullptr;) {
    KcComponentDoc* doc = FindItemComponent(kind, items.GetNext(position));
    // While m_copyEntries is set, entries come from that table and the checks on the component's
    // own state below are skipped.
    if (m_copyEntries != nullptr) {
      // A copy of the world names the copies of its components.
      KcComponentInfo* entry = nullptr;
      for (const auto& [copied, info] : *m_copyEntries)
        if (copied == doc) entry = info;
      if (entry == nullptr) {
        ShowProjectMessage(IDS_PROJECT_STORE_FAILED);
        ShowProjectMessage(missingId);
        // The user has already seen both messages. A user exception ends the save, and
        // ReportSaveLoadException shows nothing more for it.
        AfxThrowUserException();
      }
      entry->Serialize(ar);
      continue;
    }
    // An entry refers to a component's own file, so that file must exist and be up to date.
    // Components therefore have to be saved before the world is serialized; a missing, changed or
    // never saved one stops the store.
    if (doc == nullptr || doc->IsModified() || doc->GetPathName().IsEmpty()) {
      ShowProjectMessage(IDS_PROJECT_STORE_FAILED);
      ShowProjectMessage(missingId);
      AfxThrowUserException();
    }
    KcComponentInfo info;
    doc->FillComponentInfo(info);
    info.Serialize(ar);
  }
}

void KcProjectDoc::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    // The order of the parts is the file format. LoadCurrentBody reads them in the same sequence,
    // with images last, so a change here needs the same change there.
    ar << kFileMagic << kFileVersion;
    m_fileVersion = kFileVersion;
    StoreComponents(ar, KcComponentDoc::KindScene, IDS_STORE_SCENE_NOT_FOUND);
    StoreComponents(ar, KcComponentDoc::KindQuery, IDS_STORE_QUERY_NOT_FOUND);
    m_globalParameters.Serialize(ar);
    m_viewerClasses->Serialize(ar);
    m_execResources->Serialize(ar);
    m_connections.Serialize(ar);
    StoreComponents(ar, KcComponentDoc::KindImage, IDS_STORE_IMAGE_NOT_FOUND);
    return;
  }
  CFile* file = ar.GetFile();
  // Without a file behind the archive the length counts as 0, and the check below then leaves the
  // magic unread.
  const ULONGLONG length = file != nullptr ? file->GetLength() : 0;
  try {
    // An empty file is as damaged as any other that is not a world file.
    DWORD magic = 0;
    // Magic and version take 4 + 2 = 6 bytes, so a file of 6 bytes or fewer has no body. Its magic
    // stays 0 and it ends in the invalid format message instead of an archive error.
    if (length > 6) ar >> magic;
    if (magic != kFileMagic) {
      ShowProjectMessage(IDS_PROJECT_INVALID_FORMAT);
      AfxThrowUserException();
    }
    WORD version = 0;
    ar >> version;
    if (!IsAcceptedVersion(version)) KcFileFormatException::Throw(KcFileFormatException::unknownFormat);
    // Set before the body is read; after loading, the callers compare it with kFileVersion to
    // decide whether the world has to be converted.
    m_fileVersion = version;
    if (version == kFileVersion)
      LoadCurrentBody(ar);
    else
      LoadOlderBody(ar, version);
  } catch (KcFileFormatException* e) {
    // Only format exceptions are turned into a message and a user exception here. Archive and file
    // errors pass through to the caller. A version refused above is thrown as unknownFormat, so
    // the old version text appears only for an oldVersion cause raised while the body is read.
    ShowProjectMessage(e->GetCause() == KcFileFormatException::oldVersion ? IDS_ERR_OLD_FILE_VERSION
                                                                          : IDS_ERR_UNKNOWN_FILE_FORMAT);
    AfxThrowUserException();
  }
}

// ------------------------------------------------------------------ loading

bool KcProjectDoc::LoadComponent(const KcComponentInfo& info, int kind, const CString& projectPath) {
  KcComponentDoc* doc = CreateComponentDoc();
  if (doc == nullptr) AfxThrowUserException();
  // Must come before the load, which needs the world's folder to find the component.
  doc->SetFolderFromPath(projectPath);
  bool loaded = false;
  if (kind == KcComponentDoc::KindScene) {
    KcDrawing* drawing = nullptr;
    loaded = doc->LoadDrawing(info, &drawing);
    if (loaded) {
      // The loader hands out a reference of its own, given back once the item is in the world's
      // list. The other two kinds do the same.
      AppendTopLevelDrawing(drawing);
      drawing->Release();
    }
  } else if (kind == KcComponentDoc::KindQuery) {
    KcQuery* query = nullptr;
    loaded = doc->LoadQuery(info, &query);
    if (loaded) {
      m_queries.AddTail(query);
      query->SetDocument(this);
      query->Release();
    }
  } else {
    KcStockImage* image = nullptr;
    loaded = doc->LoadStockData(info, &image);
    if (loaded) {
      m_stockData->AddTail(image);
      image->Release();
    }
  }
  // Takes the failed document out of the world before the creation reference is released, so that
  // no empty component stays behind.
  if (!loaded) RemoveComponentDoc(doc);
  doc->Release();
  return loaded;
}

void KcProjectDoc::LoadCurrentBody(CArchive& ar) {
  const CString projectPath = ar.GetFile() != nullptr ? ar.GetFile()->GetFilePath() : CString();
  static constexpr int kKinds[] = {KcComponentDoc::KindScene, KcComponentDoc::KindQuery, KcComponentDoc::KindImage};
  for (const int kind : kKinds) {
    // The shared parts lie between the queries and the images in the file, so they are read when
    // the loop reaches the images, before that kind's count.
    if (kind == KcComponentDoc::KindImage) {
      m_globalParameters.Serialize(ar);
      m_viewerClasses->Serialize(ar);
      m_execResources->Serialize(ar);
      m_connections.Serialize(ar);
    }
    DWORD count = 0;
    ar >> count;
    // An entry takes at least its version, two empty strings and the flag.
    CheckCountFits(ar, count, 5);
    for (DWORD index = 0; index < count; ++index) {
      KcComponentInfo info;
      info.Serialize(ar);
      // A component that fails to load does not end the open by itself. The user may drop it from
      // the world and go on with the next entry; any answer but yes abandons the whole open.
      if (LoadComponent(info, kind, projectPath)) continue;
      CString format;
      format.LoadString(IDS_REMOVE_COMPONENT_FROM_WORLD);
      CString text;
      text.FormatMessage(format, LPCTSTR(KcComponentDoc::GetKindDisplayName(kind)), LPCTSTR(info.m_name));
      if (KcUtils::KorMessageBox(text, AfxGetAppName(), MB_YESNO | MB_ICONQUESTION) != IDYES) AfxThrowUserException();
    }
  }
}

// Reads the bodies that hold everything inline, workspace settings included, which go straight
// into m_workspace. The version tests follow the file's layout, so each skipped or extra part must
// match exactly. For 0x112, the connections are absent, a string is dropped after the autocompile
// byte, row limit and window states are present, and a publish list with another string ends the
// body.
void KcProjectDoc::LoadOlderBody(CArchive& ar, WORD version) {
  m_drawings.Serialize(ar);
  for (POSITION position = m_drawings.GetHeadPosition(); position != nullptr;) {
    KcDrawing* drawing = m_drawings.GetNext(position);
    // Scenes read as a list bypass AppendTopLevelDrawing, so their top-level entry and document
    // are set by hand.
    m_topLevelDrawings.insert(drawing);
    drawing->SetDocument(this);
  }
  CString startScene;
  ar >> startScene;
  m_workspace->SetStartScene(startScene);
  m_queries.Serialize(ar);
  for (POSITION position = m_queries.GetHeadPosition(); position != nullptr;) m_queries.GetNext(position)->SetDocument(this);
  m_globalParameters.Serialize(ar);
  m_viewerClasses->Serialize(ar);
  m_execResources->Serialize(ar);
  if (version != 0x112) m_connections.Serialize(ar);
  BYTE autoCompile = 0;
  ar >> autoCompile;
  m_workspace->SetAutoCompile(autoCompile != 0);
  // Read only to move the archive past it; without this the parts behind it would be read from the
  // wrong place.
  if (version < 0x113) {
    CString dropped;
    ar >> dropped;
  }
  // A temporary object reads the old publish data and is then discarded.
  if (version < 0x112) KcOldPublishInfo().Serialize(ar);
  m_workspace->GetPageSetups()->Serialize(ar);
  m_stockData->Serialize(ar);
  m_workspace->GetNavTreeInfo()->Serialize(ar);
  if (version >= 0x109) {
    BYTE rowLimitOn = 0;
    int32_t rowLimit = 0;
    ar >> rowLimitOn >> rowLimit;
    m_workspace->SetRowLimitOn(rowLimitOn != 0);
    m_workspace->SetRowLimit(rowLimit);
  }
  // Emptied for every older version, because bodies before 0x110 carry no states and would
  // otherwise leave earlier ones in place.
  m_workspace->GetWindowStates()->RemoveAll();
  if (version >= 0x110) m_workspace->GetWindowStates()->Serialize(ar);
  if (version == 0x112) {
    KcOldPublishInfoList().Serialize(ar);
    CString dropped;
    ar >> dropped;
  }
  if (version == 0x113) m_workspace->GetPublishProfiles()->Serialize(ar);
}

// Code that throws a user exception in this document's save and load has already told the user
// why, so a second box is left out.
void KcProjectDoc::ReportSaveLoadException(LPCTSTR lpszPathName, CException* e, BOOL bSaving, UINT nIDPDefault) {
  if (e != nullptr && e->IsKindOf(RUNTIME_CLASS(CUserException))) return;
  CDocument::ReportSaveLoadException(lpszPathName, e, bSaving, nIDPDefault);
}

// ------------------------------------------------------------------ opening

BOOL KcProjectDoc::OnOpenDocument(LPCTSTR lpszPathName) {
  CSingleLock lock(&m_componentLock, TRUE);
  // The world's own paths are absolute: its components are found and saved
  // in its folder whatever the working folder.
  const CString path = GetFullPath(lpszPathName);
  // Reset before anything is loaded and read at the very end, where it alone decides whether the
  // opened world counts as modified.
  m_changedDuringLoad = 0;
  // A save that was cut short is finished first, so the world opens as the
  // save left it or as it was before.
  if (!FinishInterruptedSave(path)) return FALSE;
  // The class library's open runs Serialize, which sets m_fileVersion; the test below is
  // meaningful only after it.
  if (!CDocument::OnOpenDocument(path)) return FALSE;
  if (m_fileVersion != kFileVersion) {
    // Every older body is converted, whatever the file's extension: its
    // scenes, queries and images need component files before a save.
    if (!ConvertToComponentFiles()) return FALSE;
  } else {
    // A current body has no workspace settings in it, so they come from the file beside the world.
    // An older body has already filled the workspace and skips this branch.
    const CString workspacePath = MakeWorkspacePath(path);
    if (KcTempFile::FileExists(workspacePath) && m_workspace->Open(workspacePath)) {
      m_workspaceStateRead = 1;
    } else {
      // A failed open may have read part of the workspace, so it is cleared. The empty one takes
      // the expected path and is marked modified, as no usable file holds it.
      m_workspace->DeleteContents();
      m_workspace->SetPathName(workspacePath, FALSE);
      m_workspace->SetModifiedFlag(TRUE);
    }
  }
  m_projectFileTime = GetFileWriteTime(path);
  TidyConnections();
  CheckConnectionsAfterLoad();
  m_fromRepository = 0;
  m_projectName = GetPathFileName(path, true);
  SetPathName(path);
  UpdateTitle();
  SetStatusTextF(IDS_PROJECT_OPENED, path);
  // Queries take the studio's open workbooks of their references, else the
  // workbook files their references name, opened for them.
  if (KcKorbenchApp* app = GetStudioApp(); app != nullptr &&
                                           app->GetProfileInt("WorkbooksOptions", "OpenWorkbooksWithWorld", 0) != 0) {
    for (POSITION position = m_queries.GetHeadPosition(); position != nullptr;) {
      KcQuery* query = m_queries.GetNext(position);
      // An open workbook is preferred: BindQueryWorkbook is tried first, and a file is opened only
      // for a query still without one whose reference is saved and has a name.
      if (query->GetWorkbook() != nullptr || BindQueryWorkbook(query) != nullptr) continue;
      const KcWorkbookQueryInfo& reference = query->GetWorkbookInfo();
      if (reference.GetState() != KcWorkbookQueryInfo::kSaved || reference.GetWorkbookName().IsEmpty()) continue;
      // As a workbook document: from its file, or from the repository of
      // the open database that keeps it; a missing file is reported.
      if (KcWorkbookBase* workbook = app->OpenWorkbookForQuery(reference, query)) query->SetWorkbook(workbook);
    }
  }
  // Views are told of the loaded world before the queries are rebound and the connections made.
  UpdateAllViewsAndFrames(nullptr, HintDocumentLoaded, this);
  RebindQueries();
  ConnectOnOpen(true);
  // Comes last because the steps above may set the flag themselves; only changes counted in
  // m_changedDuringLoad survive.
  SetModifiedFlag(m_changedDuringLoad != 0);
  return TRUE;
}

bool KcProjectDoc::ConvertToComponentFiles() {
  // Wraps one item in a new component document through the setter it is given, then releases the
  // creation reference. One helper thus serves scenes, queries and images.
  const auto give = [this](auto* item, auto setter) {
    KcComponentDoc* doc = CreateComponentDoc();
    if (doc == nullptr) return false;
    (doc->*setter)(item);
    doc->Release();
    return true;
  };
  for (POSITION position = m_drawings.GetHeadPosition(); position != nullptr;)
    if (!give(m_drawings.GetNext(position), &KcComponentDoc::SetDrawing)) return false;
  for (POSITION position = m_queries.GetHeadPosition(); position != nullptr;)
    if (!give(m_queries.GetNext(position), &KcComponentDoc::SetQuery)) return false;
  for (POSITION position = m_stockData->GetHeadPosition(); position != nullptr;) {
    // Stock data that is not a stock image gives null here and is passed over without a component
    // document.
    auto* image = dynamic_cast<KcStockImage*>(m_stockData->GetNext(position));
    if (image != nullptr && !give(image, &KcComponentDoc::SetStockData)) return false;
  }
  // Handing over the items must not leave the components marked as changed. A cleared flag alone
  // does not let StoreComponents write them, since it also demands a path name.
  for (POSITION position = m_componentDocs.GetHeadPosition(); position != nullptr;)
    m_componentDocs.GetNext(position)->SetModifiedFlag(FALSE);
  m_converted = 1;
  return true;
}

// Reads a world from memory through the same Serialize as a file. It does not empty the document
// first, so the caller must have done that, and the buffer must stay valid until the call returns.
bool KcProjectDoc::LoadFromRepositoryImage(const CString& name, const BYTE* image, UINT length) {
  if (!IsValidFileName(name)) {
    CString format;
    format.LoadString(IDS_INVALID_WORLD_NAME);
    CString text;
    text.FormatMessage(format, LPCTSTR(name));
    KcUtils::KorMessageBox(text, AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  // The memory file takes a non-const pointer, but the archive on it only loads, so the image is
  // not written to.
  CMemFile file(const_cast<BYTE*>(image), length);
  try {
    // Without bNoFlushOnDelete the archive's destructor would try to close the archive while an
    // exception is unwinding.
    CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete);
    ar.m_pDocument = this;
    Serialize(ar);
    ar.Close();
  } catch (CException* e) {
    // Whatever was read before the failure is dropped, so no half-loaded world remains.
    DeleteContents();
    CDocument::ReportSaveLoadException(name, e, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
    e->Delete();
    return false;
  }
  if (m_fileVersion != kFileVersion && !ConvertToComponentFiles()) return false;
  CheckConnectionsAfterLoad();
  // A repository world has no file path; m_fromRepository and the project name identify it
  // instead.
  m_strPathName.Empty();
  m_fromRepository = 1;
  m_projectName = name;
  UpdateTitle();
  return true;
}

// Fetches the whole image first and replaces the document only afterwards. Without an open
// repository database it returns false and shows no message.
bool KcProjectDoc::OpenFromRepository(const CString& name) {
  CSingleLock lock(&m_componentLock, TRUE);
  if (m_repositoryDatabase == nullptr || !m_repositoryDatabase->IsOpen()) return false;
  SetStatusTextF(IDS_REPOSITORY_OPENING, name);
  // Every repository DBMS keeps its worlds in the project table; a world
  // of an earlier release may still lie in the older single-file table.
  KcSchemaMgr schema(m_repositoryDatabase->GetDbMgr());
  KcBlob* blob = nullptr;
  CString error;
  bool fetched = schema.GetProject(name, &blob, &error);
  // The older table is asked only after the project table has failed and only if it has the name.
  // The first error is cleared so it cannot be shown for the second attempt; if the name is not
  // there either, the first error is the one shown.
  if (!fetched && schema.ProjectExistsInRirIravis(name)) {
    error.Empty();
    fetched = schema.GetProjectFromRirIravis(name, &blob, &error);
  }
  // The string serves as a byte buffer: the image is binary, so its size is taken from GetLength
  // and not from a terminating zero.
  CString image;
  if (fetched) {
    fetched = blob->GetFileContents(image, &error);
    // The blob is released whether or not its contents could be read.
    blob->Release();
  }
  if (!fetched) {
    SetStudioStatusText(CString());
    ShowRepositoryFailure(error, name);
    return false;
  }
  // Everything that can fail in the fetch is over by now, so a world that cannot be fetched leaves
  // the present contents untouched.
  DeleteContents();
  SetModifiedFlag(TRUE);
  if (!LoadFromRepositoryImage(name, reinterpret_cast<const BYTE*>(LPCTSTR(image)),
                               static_cast<UINT>(image.GetLength()))) {
    SetStudioStatusText(CString());
    ShowRepositoryFailure(CString(), name);
    return false;
  }
  TidyConnections();
  SetStatusTextF(IDS_REPOSITORY_OPENED, name);
  UpdateAllViewsAndFrames(nullptr, HintDocumentLoaded, this);
  ConnectOnOpen(false);
  // Clears the flag set before the load, after the connection step, so the world starts out
  // unmodified.
  SetModifiedFlag(FALSE);
  return true;
}
