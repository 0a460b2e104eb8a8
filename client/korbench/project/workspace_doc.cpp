/*
 * Holds a project's workspace settings and moves them to and from their file. Opening and saving
 * go through the CDocument calls, which come back to Serialize; its storing and loading halves
 * must keep the same field order. Window states take a separate path: registered holders are
 * collected into m_windowStates before they can be written, and after a load the states are given
 * the project and restored. The document owns its four lists and layout objects, but neither the
 * project nor the holders.
 */
#include "client/korbench/project/workspace_doc.h"

#include "client/korbench/factories/drawing_model.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/shell/main_frame.h"
#include "datapak/ui_utilities.h"
#include "gpk/props/file_format_exception.h"
#include "platform/afx/file.h"
#include "platform/afx/module_state.h"
#include "resources/korbenchres/resource.h"
#include "resources/sharedres/resource.h"

IMPLEMENT_DYNAMIC(KcWorkspaceDoc, CDocument)

KcWorkspaceDoc::KcWorkspaceDoc(KcProjectDoc* project)
    : m_project(project),
      m_pageSetups(new KcPageSetupDLP),
      m_navTreeInfo(new KcNavTreeInfo(project)),
      m_publishProfiles(new KcPublishProfileDLP),
      m_windowStates(new KcPersistentStateDLP) {
  // Stops the framework from deleting the document when it is closed; its owner does that.
  m_bAutoDelete = FALSE;
}

KcWorkspaceDoc::~KcWorkspaceDoc() {
  delete m_windowStates;
  delete m_publishProfiles;
  delete m_navTreeInfo;
  delete m_pageSetups;
}

void KcWorkspaceDoc::DeleteContents() {
  // These three values repeat the member initialisers in the class and must be kept equal to them.
  // The state holders are left registered, since they stand for windows and not for file content.
  m_autoCompile = true;
  m_rowLimitOn = true;
  m_rowLimit = 1000;
  m_pageSetups->RemoveAll();
  m_navTreeInfo->RemoveAll();
  m_startScene.Empty();
  m_publishProfiles->DeleteAll();
  m_windowStates->RemoveAll();
  CDocument::DeleteContents();
}

void KcWorkspaceDoc::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    // Done before the first byte is written, so the layout stored below has no unresolved entries.
    m_navTreeInfo->DropUnresolved();
    ar << kFileMagic << kFileVersion << static_cast<BYTE>(m_autoCompile ? 1 : 0)
       << static_cast<BYTE>(m_rowLimitOn ? 1 : 0) << m_rowLimit;
    m_pageSetups->Serialize(ar);
    m_navTreeInfo->Serialize(ar);
    ar << m_startScene;
    m_publishProfiles->Serialize(ar);
    m_windowStates->Serialize(ar);
    return;
  }
  try {
    DWORD magic = 0;
    WORD version = 0;
    ar >> magic >> version;
    // Thrown inside the try, so a wrong header ends in the same message as a format error from a
    // nested record.
    if (magic != kFileMagic || version != kFileVersion) KcFileFormatException::Throw(KcFileFormatException::unknownFormat);
    BYTE autoCompile = 0;
    BYTE rowLimitOn = 0;
    ar >> autoCompile >> rowLimitOn >> m_rowLimit;
    m_autoCompile = autoCompile != 0;
    m_rowLimitOn = rowLimitOn != 0;
    m_pageSetups->Serialize(ar);
    m_navTreeInfo->Serialize(ar);
    ar >> m_startScene;
    m_publishProfiles->Serialize(ar);
    m_windowStates->Serialize(ar);
    m_navTreeInfo->DropUnresolved();
  } catch (KcFileFormatException* e) {
    CString text;
    text.LoadString(e->GetCause() == KcFileFormatException::oldVersion ? IDS_ERR_OLD_FILE_VERSION
                                                                       : IDS_WORKSPACE_FORMAT_UNKNOWN);
    KcUtils::KorMessageBox(text, AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
    // The user has already been told why. This exception type makes ReportSaveLoadException stay
    // silent, so no second message appears.
    AfxThrowUserException();
  }
}

BOOL KcWorkspaceDoc::DoFileSave() {
  CFileStatus status;
  // A path whose status cannot be read, such as a file not yet created, passes this test and goes
  // on to DoSave.
  if (!m_strPathName.IsEmpty() && CFile::GetStatus(m_strPathName, status) &&
      (status.m_attribute & CFile::readOnly) != 0) {
    CString format;
    format.LoadString(IDS_WORKSPACE_READ_ONLY);
    CString text;
    text.FormatMessage(format, LPCTSTR(m_strPathName));
    KcUtils::KorMessageBox(text, AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
  }
  return DoSave(m_strPathName);
}

BOOL KcWorkspaceDoc::DoSave(LPCTSTR lpszPathName, BOOL bReplace) {
  if (lpszPathName == nullptr || *lpszPathName == '\0') return FALSE;
  // A copy is needed because DoFileSave passes m_strPathName itself, which SetPathName assigns
  // below.
  const CString path = lpszPathName;
  if (!OnSaveDocument(path)) return FALSE;
  if (bReplace) SetPathName(path, FALSE);
  return TRUE;
}

void KcWorkspaceDoc::ReportSaveLoadException(LPCTSTR lpszPathName, CException* e, BOOL bSaving, UINT nIDPDefault) {
  if (e != nullptr && e->IsKindOf(RUNTIME_CLASS(CUserException))) return;
  CDocument::ReportSaveLoadException(lpszPathName, e, bSaving, nIDPDefault);
}

bool KcWorkspaceDoc::SaveAs(const CString& path) {
  const CString previous = m_strPathName;
  // Save takes its target from m_strPathName, so the path must be set before the call and put back
  // if that fails.
  m_strPathName = path;
  if (Save()) return true;
  m_strPathName = previous;
  return false;
}

bool KcWorkspaceDoc::Open(const CString& path) {
  if (!OnOpenDocument(path)) return false;
  SetPathName(path, FALSE);
  return true;
}

bool KcWorkspaceDoc::AddStateHolder(KiPersistentStateImpl* holder) {
  if (holder == nullptr) return false;
  if (m_stateHolders.Find(holder) == nullptr) m_stateHolders.AddTail(holder);
  return true;
}

bool KcWorkspaceDoc::RemoveStateHolder(KiPersistentStateImpl* holder) {
  if (holder == nullptr) return false;
  if (POSITION position = m_stateHolders.Find(holder); position != nullptr) m_stateHolders.RemoveAt(position);
  return true;
}

void KcWorkspaceDoc::CollectWindowStates() {
  // The list is rebuilt from nothing, so a holder that makes no state, or fails to save into it,
  // leaves no stale entry behind.
  m_windowStates->RemoveAll();
  for (POSITION position = m_stateHolders.GetHeadPosition(); position != nullptr;) {
    KiPersistentStateImpl* holder = m_stateHolders.GetNext(position);
    KcPersistentStateEx* state = holder->CreatePersistentState(m_project);
    if (state == nullptr) continue;
    if (holder->SaveState(state)) m_windowStates->AddTail(state);
    // The reference from CreatePersistentState is dropped on both outcomes; afterwards only the
    // list keeps a captured state alive.
    state->Release();
  }
}

void KcWorkspaceDoc::RestoreWindowStates() {
  // Every state gets the project before the first one is restored, because restoring may need it.
  for (POSITION position = m_windowStates->GetHeadPosition(); position != nullptr;)
    m_windowStates->GetNext(position)->SetDocument(m_project);
  // Each state re-creates its window (a state whose scene or query went
  // opens nothing); without a studio frame there is nothing to re-create.
  // The object inspector follows the last frame's level only, not each
  // frame's in turn.
  if (GetStudioMainFrame() != nullptr) {
    // The hold lasts for this block only, so it has ended before the start-up action is posted.
    // That post happens without a frame too.
    KcDrawingModel::ListenerHold hold(GetDrawingModel());
    for (POSITION position = m_windowStates->GetHeadPosition(); position != nullptr;)
      m_windowStates->GetNext(position)->Restore();
  }
  PostFrameAction(FrameActionStartUpEnd, m_project);
}
