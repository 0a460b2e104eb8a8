/*
 * Creates, tracks and finds the project documents of the workbench, and builds the frame windows
 * that show them. Documents come from a new untitled project, a file path or a name in a
 * repository, and registering each one ties it to the file monitor and the shared state holders.
 * Frames of different kinds come from one template by swapping the frame class, view class and
 * resource id it holds for the length of one creation call. A document must have its content
 * before its frame gets the initial update, because a graphics frame may need a drawing to show.
 */
#include "client/korbench/project/project_doc_template.h"

#include <filesystem>
#include <system_error>

#include "client/korbench/design/design_view.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/project/workspace_doc.h"
#include "client/korbench/query/dbms.h"
#include "client/korbench/query/diagram/query_designer.h"
#include "client/korbench/shell/data_frame.h"
#include "client/korbench/shell/file_monitor.h"
#include "client/korbench/shell/graphics_frame.h"
#include "client/korbench/shell/main_frame.h"
#include "client/korbench/worldtree/world_frame.h"
#include "common/dblink/conn_info.h"
#include "platform/afx/docview/command_ids.h"
#include "platform/afx/docview/library_strings.h"
#include "platform/afx/frames/frame_menus.h"
#include "resources/korbenchres/resource.h"
#include "winext/app/wait_cursor.h"

IMPLEMENT_DYNAMIC(KcProjectDocTemplate, CMultiDocTemplate)

namespace {

// The path made absolute, with its links resolved as far as they exist.
CString ResolvedPath(const CString& path) {
  std::error_code error;
  // The error_code overload reports filesystem failures instead of throwing them, and the caller
  // then gets its path back unchanged. The file itself need not exist, as the missing tail of the
  // path is only normalized.
  const std::filesystem::path resolved = std::filesystem::weakly_canonical(std::string(LPCTSTR(path)), error);
  return error ? path : CString(resolved.string().c_str());
}

// The same ODBC descriptor: same kind and the same settings.
bool SameRepository(const KcDbms* first, const KcDbms* second) {
  // Also true when both are null. Past this point a null database, or one without connection info,
  // matches nothing.
  if (first == second) return true;
  const KcDbConnInfo* a = first != nullptr ? first->GetConnInfo() : nullptr;
  const KcDbConnInfo* b = second != nullptr ? second->GetConnInfo() : nullptr;
  // The kind check must come before the casts below, which are unchecked. Connections of another
  // kind match only as the very same KcDbms object.
  if (a == nullptr || b == nullptr || a->GetType() != DBCONNINFO_ODBC || b->GetType() != DBCONNINFO_ODBC) return false;
  return *static_cast<const KcDbConnInfoODBC*>(a) == *static_cast<const KcDbConnInfoODBC*>(b);
}

}  // namespace

KcProjectDocTemplate::KcProjectDocTemplate()
    : CMultiDocTemplate(IDR_PROJECT_DOC_TEMPLATE, RUNTIME_CLASS(KcProjectDoc), RUNTIME_CLASS(KcGraphicsFrame),
                        RUNTIME_CLASS(KcDesignView)),
      m_fileMonitor(std::make_unique<KcFileMonitor>()) {}

KcProjectDocTemplate::~KcProjectDocTemplate() {
  m_fileMonitor->Stop(true);
  // m_hMenuShared is not in this list because the base class destructor frees it.
  for (HMENU* menu : {&m_queryDiagramMenu, &m_datasheetMenu, &m_sqlEditorMenu, &m_runtimeMenu, &m_worldStructureMenu,
                      &m_pseudoCodeMenu})
    korvane::afx::DestroySharedMenu(*menu);
}

void KcProjectDocTemplate::LoadTemplate() {
  CMultiDocTemplate::LoadTemplate();
  HACCEL none = nullptr;
  // The menus are kept here because the base template holds just one shared menu and one
  // accelerator table, while the frames of this template need several.
  korvane::afx::LoadMenuAndAccelerators(IDR_QUERY_DIAGRAM_MENU, m_queryDiagramMenu, m_queryKeys);
  korvane::afx::LoadMenuAndAccelerators(IDR_DATASHEET_MENU, m_datasheetMenu, none);
  none = nullptr;
  korvane::afx::LoadMenuAndAccelerators(IDR_SQL_EDITOR_MENU, m_sqlEditorMenu, none);
  korvane::afx::LoadMenuAndAccelerators(IDR_RUNTIME_MENU, m_runtimeMenu, m_runtimeKeys);
  korvane::afx::LoadMenuAndAccelerators(IDR_WORLD_STRUCTURE_MENU, m_worldStructureMenu, m_worldStructureKeys);
  none = nullptr;
  korvane::afx::LoadMenuAndAccelerators(IDR_PSEUDOCODE_MENU, m_pseudoCodeMenu, none);
  // The tutorial is opened from the main frame's Help menu only.
  for (HMENU menu : {m_hMenuShared, m_queryDiagramMenu, m_datasheetMenu, m_sqlEditorMenu, m_runtimeMenu,
                     m_worldStructureMenu, m_pseudoCodeMenu})
    if (menu != nullptr) ::DeleteMenu(menu, ID_TUTORIAL, MF_BYCOMMAND);
}

KcProjectDoc* KcProjectDocTemplate::NewDocument() {
  // CreateNewDocument builds the runtime class given to the constructor, so the cast holds. It
  // also calls AddDocument, so the document is already listed and monitored before it has any
  // content.
  auto* document = static_cast<KcProjectDoc*>(CreateNewDocument());
  // The failure is reported here, so callers just return null without a second message.
  if (document == nullptr) korvane::afx::LibraryPrompt(AFX_IDP_FAILED_TO_CREATE_DOC, nullptr, MB_OK);
  return document;
}

KcProjectDoc* KcProjectDocTemplate::NewUntitledDocument(BOOL bMakeVisible) {
  KcProjectDoc* document = NewDocument();
  if (document == nullptr) return nullptr;
  CFrameWnd* frame = nullptr;
  // Without a main frame the document is still created, with no window. A null frame is therefore
  // an error only inside this branch.
  if (GetStudioMainFrame() != nullptr) {
    frame = CreateNewFrame(document, nullptr);
    if (frame == nullptr) {
      korvane::afx::LibraryPrompt(AFX_IDP_FAILED_TO_CREATE_DOC, nullptr, MB_OK);
      document->OnCloseDocument();
      return nullptr;
    }
  }
  SetDefaultTitle(document);
  // Set ahead of OnNewDocument so that the flag is already in place while the document
  // initializes.
  if (!bMakeVisible) document->m_bEmbedded = TRUE;
  if (!document->OnNewDocument()) {
    if (frame != nullptr) frame->DestroyWindow();
    document->OnCloseDocument();
    return nullptr;
  }
  ++m_nUntitledCount;
  // Comes after OnNewDocument because InitialUpdateFrame looks for the first drawing of the
  // document.
  if (frame != nullptr) InitialUpdateFrame(frame, document, bMakeVisible);
  return document;
}

bool KcProjectDocTemplate::GiveFrame(KcProjectDoc* document, BOOL bMakeVisible) {
  if (GetStudioMainFrame() == nullptr) return false;
  CFrameWnd* frame = CreateGraphicsFrame(document, nullptr);
  if (frame == nullptr) return false;
  InitialUpdateFrame(frame, document, bMakeVisible);
  return true;
}

CDocument* KcProjectDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible) {
  if (lpszPathName == nullptr) return NewUntitledDocument(bMakeVisible);
  const CString path = lpszPathName;
  const int dot = path.ReverseFind('.');
  // For "lab.v2.KPX" the last dot gives "KPX", which the comparisons below accept in either case.
  // A path with no dot gives an empty extension and is refused with null.
  const CString extension = dot >= 0 ? path.Mid(dot + 1) : CString();
  if (extension.CompareNoCase("jkx") == 0) return NewUntitledDocument(bMakeVisible);
  if (extension.CompareNoCase("kpx") != 0 && extension.CompareNoCase("kwp") != 0) return nullptr;
  KcWaitCursor wait;
  KcProjectDoc* document = NewDocument();
  if (document == nullptr) return nullptr;
  if (!document->OnOpenDocument(path)) {
    document->OnCloseDocument();
    return nullptr;
  }
  // A frame is made here only when the workspace holds no window states. Its result is not
  // checked, so the document is returned even if no frame could be made.
  if (document->GetWorkspace()->GetWindowStates()->IsEmpty()) GiveFrame(document, bMakeVisible);
  return document;
}

KcProjectDoc* KcProjectDocTemplate::OpenRepositoryDocument(const CString& name, KcDbms* repository,
                                                           BOOL bMakeVisible) {
  if (name.IsEmpty()) {
    KcProjectDoc* document = NewUntitledDocument(bMakeVisible);
    if (document != nullptr) document->SetRepositoryDatabase(repository);
    return document;
  }
  KcWaitCursor wait;
  KcProjectDoc* document = NewDocument();
  if (document == nullptr) return nullptr;
  // The repository has to be set before OpenFromRepository, which receives only the name.
  document->SetRepositoryDatabase(repository);
  if (!document->OpenFromRepository(name)) {
    document->OnCloseDocument();
    return nullptr;
  }
  return document;
}

void KcProjectDocTemplate::SetDefaultTitle(CDocument* pDoc) {
  CString name;
  if (!GetDocString(name, docName) || name.IsEmpty()) {
    pDoc->SetTitle(korvane::afx::LibraryString(AFX_IDS_UNTITLED));
    return;
  }
  // Takes the lowest free number. With a base name of "Lab" and open documents titled "Lab1.kpx"
  // and "lab2", the first matches once its extension is cut and the second by ignoring case, so
  // the new title is "Lab3". Numbers of closed documents are used again.
  for (int number = 1;; ++number) {
    CString candidate;
    candidate.Format("%s%d", LPCTSTR(name), number);
    bool taken = false;
    for (POSITION position = GetFirstDocPosition(); position != nullptr && !taken;) {
      CDocument* other = GetNextDoc(position);
      // The document being named is already in the list, and its own title must not block a
      // number.
      if (other == pDoc) continue;
      const CString title = other->GetTitle();
      const int dot = title.ReverseFind('.');
      taken = title.CompareNoCase(candidate) == 0 || (dot >= 0 && title.Left(dot).CompareNoCase(candidate) == 0);
    }
    if (!taken) {
      pDoc->SetTitle(candidate);
      return;
    }
  }
}

void KcProjectDocTemplate::AddDocument(CDocument* pDoc) {
  CMultiDocTemplate::AddDocument(pDoc);
  auto* document = static_cast<KcProjectDoc*>(pDoc);
  m_lastDocument = document;
  m_fileMonitor->AddDocument(document);
  // Holders registered earlier are handed to the new document. AddStateHolder covers the opposite
  // order, so documents and holders may arrive in any sequence.
  for (POSITION position = m_stateHolders.GetHeadPosition(); position != nullptr;)
    document->AddStateHolder(m_stateHolders.GetNext(position));
}

void KcProjectDocTemplate::RemoveDocument(CDocument* pDoc) {
  m_fileMonitor->RemoveDocument(static_cast<KcProjectDoc*>(pDoc));
  CMultiDocTemplate::RemoveDocument(pDoc);
  // Keeps the pointer from outliving its document. No earlier document takes its place, so it
  // stays null until the next AddDocument.
  if (pDoc == m_lastDocument) m_lastDocument = nullptr;
}

void KcProjectDocTemplate::AddStateHolder(KiPersistentStateImpl* holder) {
  // Null and repeated holders are ignored, so a holder is passed to each open document once from
  // here.
  if (holder == nullptr || m_stateHolders.Find(holder) != nullptr) return;
  m_stateHolders.AddTail(holder);
  for (POSITION position = GetFirstDocPosition(); position != nullptr;)
    static_cast<KcProjectDoc*>(GetNextDoc(position))->AddStateHolder(holder);
}

void KcProjectDocTemplate::RemoveStateHolder(KiPersistentStateImpl* holder) {
  m_stateHolders.Remove(holder);
  for (POSITION position = GetFirstDocPosition(); position != nullptr;)
    static_cast<KcProjectDoc*>(GetNextDoc(position))->RemoveStateHolder(holder);
}

void KcProjectDocTemplate::OnIdle() {
  // Activation only sets the flag, and the monitor starts at the next idle pass. Deactivation
  // stops it at once, and the cleared flag keeps idle passes from starting it again.
  if (m_applicationActive && !m_fileMonitor->IsRunning()) m_fileMonitor->Start();
  for (POSITION position = GetFirstDocPosition(); position != nullptr;)
    static_cast<KcProjectDoc*>(GetNextDoc(position))->OnIdle();
}

void KcProjectDocTemplate::SetApplicationActive(bool active) {
  m_applicationActive = active;
  if (!active) m_fileMonitor->Stop(false);
}

// ------------------------------------------------------------------ frames

CFrameWnd* KcProjectDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther) {
  if (GetStudioMainFrame() == nullptr) return nullptr;
  CFrameWnd* frame = nullptr;
  try {
    frame = CMultiDocTemplate::CreateNewFrame(pDoc, pOther);
  } catch (CMemoryException* e) {
    e->Delete();
    ShowOutOfMemoryMessage();
    return nullptr;
  }
  if (frame == nullptr) return nullptr;
  // When called through CreateFrameOfClass, m_nIDResource is the swapped-in id, so each kind of
  // frame gets its own help context.
  frame->SetWindowContextHelpId(m_nIDResource);
  // A frame that keeps persistent state is registered with its own document only, unlike the
  // holders of the template, which go to all documents.
  if (auto* holder = dynamic_cast<KiPersistentStateImpl*>(frame))
    if (auto* project = dynamic_cast<KcProjectDoc*>(pDoc)) project->AddStateHolder(holder);
  return frame;
}

CFrameWnd* KcProjectDocTemplate::CreateFrameOfClass(CDocument* document, CFrameWnd* other, CRuntimeClass* frameClass,
                                                    CRuntimeClass* viewClass, UINT resourceId) {
  // The base CreateNewFrame reads the frame class, view class and resource id from these members,
  // not from parameters. They are restored after a null result too, otherwise later plain calls to
  // CreateNewFrame would build the wrong kind of window.
  CRuntimeClass* const savedFrame = m_pFrameClass;
  CRuntimeClass* const savedView = m_pViewClass;
  const UINT savedId = m_nIDResource;
  m_pFrameClass = frameClass;
  m_pViewClass = viewClass;
  m_nIDResource = resourceId;
  CFrameWnd* frame = CreateNewFrame(document, other);
  m_pFrameClass = savedFrame;
  m_pViewClass = savedView;
  m_nIDResource = savedId;
  return frame;
}

CFrameWnd* KcProjectDocTemplate::CreateGraphicsFrame(KcProjectDoc* document, CFrameWnd* other) {
  return CreateFrameOfClass(document, other, RUNTIME_CLASS(KcGraphicsFrame), RUNTIME_CLASS(KcDesignView),
                            IDR_PROJECT_DOC_TEMPLATE);
}

KcDataFrame* KcProjectDocTemplate::CreateDataFrame(KcProjectDoc* document, CFrameWnd* other, KcQuery* query) {
  // Queries of ODBC and Jov connections have a designer page: the marker
  // class in the creation context asks the frame for it.
  const int nType = query != nullptr ? query->GetConnectionType() : DBCONNINFO_ODBC;
  CRuntimeClass* pMarker = nType == DBCONNINFO_ODBC || nType == DBCONNINFO_JOV ? RUNTIME_CLASS(KcQueryDiagramView) : nullptr;
  auto* frame = dynamic_cast<KcDataFrame*>(
      CreateFrameOfClass(document, other, RUNTIME_CLASS(KcDataFrame), pMarker, IDR_QUERY_DIAGRAM_MENU));
  if (frame != nullptr) frame->SetQuery(query);
  return frame;
}

CFrameWnd* KcProjectDocTemplate::CreateWorldFrame(KcProjectDoc* document, CFrameWnd* other) {
  // With a null view class the creation context names no view for the frame to create.
  return CreateFrameOfClass(document, other, RUNTIME_CLASS(KcWorldFrame), nullptr, IDR_WORLD_STRUCTURE_MENU);
}

void KcProjectDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible) {
  if (auto* sceneFrame = dynamic_cast<KcGraphicsFrame*>(pFrame); sceneFrame != nullptr && sceneFrame->GetDrawing() == nullptr) {
    auto* project = dynamic_cast<KcProjectDoc*>(pDoc);
    if (project == nullptr || project->GetDrawings().IsEmpty()) {
      pFrame->DestroyWindow();
      return;
    }
    // A graphics frame without a drawing gets the first one of the project before the base class
    // sends the initial update to its views.
    sceneFrame->ShowNode(project->GetDrawings().GetHead(), nullptr);
  }
  CMultiDocTemplate::InitialUpdateFrame(pFrame, pDoc, bMakeVisible);
}

KcProjectDoc* KcProjectDocTemplate::FindOpenDocument(const CString& pathOrName, KcDbms* repository) const {
  CString wanted = pathOrName;
  wanted.Trim();
  if (repository == nullptr) {
    // Quotes are removed only from paths, since in a repository name they may be part of the name.
    wanted.Trim('"');
    wanted = ResolvedPath(wanted);
  }
  for (POSITION position = GetFirstDocPosition(); position != nullptr;) {
    auto* document = static_cast<KcProjectDoc*>(GetNextDoc(position));
    if (repository != nullptr) {
      if (document->IsFromRepository() && SameRepository(document->GetRepositoryDatabase(), repository) &&
          document->GetProjectName() == wanted)
        return document;
    } else if (!document->GetPathName().IsEmpty() && ResolvedPath(document->GetPathName()) == wanted) {
      return document;
    }
  }
  return nullptr;
}
