// Saving a project: the changed component files, the workspace and the
// project file, put in place as one commit (save_commit.h), so that no
// failure, kill or power cut loses a file or mixes the old world with the
// new one. Every file is first written under its temporary name; only when
// all are complete does the commit rename them over their targets and
// remove the component files that the world no longer names (only those in
// the project folder).
#include <unistd.h>

#include <strings.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <utility>
#include <vector>

#include "client/korbench/project/project_doc.h"
#include "client/korbench/project/save_commit.h"
#include "client/korbench/project/workspace_doc.h"
#include "client/korbench/design/update_hints.h"
#include "client/korbench/shell/component_doc.h"
#include "client/korbench/query/query.h"
#include "client/korbench/shell/component_info.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/workbook/workbook_manager.h"
#include "client/korbench/workbook/workbook_query_info.h"
#include "client/korbench/workbook/workbook_tree.h"
#include "datapak/temp_file.h"
#include "datapak/ui_utilities.h"
#include "dockui/save_files_dlg.h"
#include "platform/afx/app/app_services.h"
#include "platform/afx/archive.h"
#include "platform/afx/docview/command_ids.h"
#include "platform/afx/dialogs/file_dialog.h"
#include "platform/afx/docview/doc_template.h"
#include "platform/afx/docview/library_strings.h"
#include "platform/afx/file.h"
#include "platform/afx/module_state.h"
#include "platform/afx/win_app.h"
#include "platform/kernel/files.h"
#include "resources/korbenchres/resource.h"
#include "workbook/workbook.h"

namespace {

// Decides what must be written when a world is saved, saved as or closed, and carries it out.
// DoFileSave, DoSave and SaveModified have changed workbooks dealt with first, then go to
// SaveAllFiles for a world that has a path or to DoSaveAs for an untitled or converted one. Both
// paths finish an interrupted save, write temporaries while registering each target with a
// KcSaveCommit, and change the files in place through its Commit. Documents take their new paths
// before the project file is written, because it names them, so a failure has to put paths, flags
// and times back from the recorded states.
int AskOrTell(UINT id, const CString& insert, UINT style) {
  CString format;
  format.LoadString(id);
  CString text;
  text.FormatMessage(format, LPCTSTR(insert));
  return KcUtils::KorMessageBox(text, AfxGetAppName(), style);
}

// A path that is empty or whose status can't be read, such as a file not yet created, counts as
// writable, so a first save passes.
bool IsReadOnlyFile(const CString& path) {
  CFileStatus status;
  return !path.IsEmpty() && CFile::GetStatus(path, status) && (status.m_attribute & CFile::readOnly) != 0;
}

// Whether the folder holds a file matching "*.kpx" (letter case ignored).
// The folder is listed, never matched as a pattern, so a folder named with
// "[", "*" or "?" is the folder it names.
bool FolderHoldsProject(const CString& folder) {
  // An empty folder means the current one. A folder that can't be listed sets the error code,
  // which ends the loop, and the answer is then false.
  std::error_code error;
  for (std::filesystem::directory_iterator entry(folder.IsEmpty() ? std::string(".") : std::string(folder), error), end;
       !error && entry != end; entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    // The last four characters are compared, and something must stand before them: "World.KPX" has
    // nine, so the comparison starts at offset 5 and matches, while a file named just ".kpx" does
    // not count.
    if (name.size() > 4 && strcasecmp(name.c_str() + name.size() - 4, ".kpx") == 0) return true;
  }
  return false;
}

// A component document's path, placement flags and modified flag, as they
// were before a save.
struct KsComponentState {
  KcComponentDoc* doc;
  CString path;
  bool inside;
  bool named;
  bool modified;
};

}  // namespace

// Returns false when the user cancels or a workbook can't be saved, and the callers then give up
// their own save. Answering No goes on with the workbooks left modified. The window states are
// collected last, so a cancelled save leaves the workspace as it was.
bool KcProjectDoc::SaveChangedWorkbooks() {
  KcKorbenchApp* app = GetStudioApp();
  // Headless (korproj, no studio) there are no workbooks to save and no
  // window to capture: the states read stay as they were.
  if (app == nullptr) return true;
  KcWorkbookTree* tree = app->GetWorkbookTree();
  std::vector<KcWorkbookBase*> changed;
  for (POSITION position = m_queries.GetHeadPosition(); position != nullptr;) {
    // Several queries may use one workbook, so it is listed once. Without a tree nothing is
    // listed, which is why the save loop below can use the tree unchecked.
    KcWorkbookBase* workbook = m_queries.GetNext(position)->GetWorkbook();
    if (workbook != nullptr && tree != nullptr && tree->IsModified(workbook) &&
        std::find(changed.begin(), changed.end(), workbook) == changed.end())
      changed.push_back(workbook);
  }
  if (!changed.empty()) {
    CString text = LoadStudioString(IDS_SAVE_CHANGED_WORKBOOKS) + "\n";
    for (const KcWorkbookBase* workbook : changed) text += workbook->GetDisplayName() + "\n";
    text += "\n" + LoadStudioString(IDS_SAVE_CHANGED_WORKBOOKS_ASK);
    const int answer = KcUtils::KorMessageBox(text, AfxGetAppName(), MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL) return false;
    if (answer == IDYES) {
      for (KcWorkbookBase* workbook : changed) {
        if (!tree->SaveWorkbook(workbook)) return false;
        // Saving may have changed what the queries hold about the workbook, so each query that
        // uses it reads its information again before the project file is written.
        for (POSITION position = m_queries.GetHeadPosition(); position != nullptr;) {
          KcQuery* query = m_queries.GetNext(position);
          if (query->GetWorkbook() == workbook) query->RefreshWorkbookInfo();
        }
      }
    }
  }
  m_workspace->CollectWindowStates();
  return true;
}

namespace {

// The world manager bar redrawn when it shows two worlds of one name.
bool RefreshStudioWorldNames() {
  KcKorbenchApp* app = GetStudioApp();
  if (app == nullptr || app->GetProfileInt("Options", "WorldNameDisplay", 0) != 0 || !app->HasSharedProjectName())
    return false;
  app->RedrawWorldManagerBar();
  return true;
}

}  // namespace

bool KcProjectDoc::RefreshWorldNameDisplay() { return RefreshStudioWorldNames(); }

void KcProjectDoc::OnFileCloseWorld() {
  OnFileClose();
  // The document may be gone: the open worlds' names are what counts.
  RefreshStudioWorldNames();
}

void KcProjectDoc::OnFileSaveWorld() {
  // Read before the save, because DoSaveAs sets m_converted to zero when it succeeds.
  const bool converted = m_converted != 0;
  OnFileSave();
  if (!converted) RefreshWorldNameDisplay();
}

void KcProjectDoc::OnFileSaveWorldAs() {
  OnFileSaveAs();
  RefreshWorldNameDisplay();
}

void KcProjectDoc::OnUpdateFileCloseWorld(CCmdUI* pCmdUI) { pCmdUI->SetText(LoadStudioString(IDS_MENU_CLOSE_WORLD)); }

void KcProjectDoc::OnUpdateFileSaveWorld(CCmdUI* pCmdUI) { pCmdUI->SetText(LoadStudioString(IDS_MENU_SAVE_WORLD)); }

void KcProjectDoc::OnUpdateFileSaveWorldAs(CCmdUI* pCmdUI) {
  pCmdUI->SetText(LoadStudioString(IDS_MENU_SAVE_WORLD_AS));
}

// Offers to copy each workbook that lies outside the new world's folder into it and points the
// queries at the copy. It runs after the world is committed and returns nothing, so a refused or
// failed copy doesn't undo the save; that workbook stays where it was.
void KcProjectDoc::CopyWorkbooksToWorldFolder(const CString& newPath) {
  KcKorbenchApp* app = GetStudioApp();
  KcWorkbookManager* manager = app != nullptr ? app->GetWorkbookManager() : nullptr;
  if (manager == nullptr) return;
  const CString folder = GetFolderOfPath(newPath);
  // Every reference is looked up before a copy renames its workbook.
  std::vector<std::pair<KcQuery*, KcWorkbookBase*>> uses;
  for (POSITION position = m_queries.GetHeadPosition(); position != nullptr;) {
    KcQuery* query = m_queries.GetNext(position);
    if (const KcWorkbookInfo* entry = manager->FindWorkbookInfoForQuery(query->GetWorkbookInfo()))
      uses.emplace_back(query, entry->workbook);
  }
  std::set<KcWorkbookBase*> handled;
  for (const auto& [query, workbook] : uses) {
    KcWorkbookQueryInfo reference;
    // The question is asked once for each workbook. A further query on the same one takes a fresh
    // reference to it, which names the copy if one was made and the old place if not.
    if (!handled.insert(workbook).second) {
      reference.SetWorkbook(workbook);
      query->CopyWorkbookInfo(reference);
      continue;
    }
    const CString file = workbook->GetFileName();
    // A workbook with no file that isn't in the database either has nowhere to be copied from, so
    // it is passed over without a question.
    const bool outside =
        workbook->GetSavedInDatabase() || (!file.IsEmpty() && GetFolderOfPath(NormalizeSeparators(file)) != folder);
    if (!outside || AskOrTell(IDS_COPY_WORKBOOK_TO_WORLD, workbook->GetDisplayName(), MB_YESNO | MB_ICONQUESTION) != IDYES)
      continue;
    // A workbook from the database has no file name to keep, so one displayed as "Sales" becomes
    // "Sales.kwb" in the folder. One from a file keeps its file name. The name is appended
    // directly, so the folder must end with its separator.
    const CString target = folder + (file.IsEmpty() || workbook->GetSavedInDatabase()
                                         ? workbook->GetDisplayName() + ".kwb"
                                         : GetPathFileName(NormalizeSeparators(file), false));
    if (KcTempFile::FileExists(target) &&
        AskOrTell(IDS_REPLACE_WORKBOOK_FILE, target, MB_YESNO | MB_ICONQUESTION) != IDYES)
      continue;
    if (!KcWorkbookTree::WriteWorkbookFile(workbook, target)) continue;
    // The workbook is moved to its new place before the reference is taken from it; the other way
    // round the query could keep the old place.
    workbook->SetFileName(target);
    workbook->SetSavedInDatabase(false);
    workbook->SetStorageDataSource("");
    reference.SetWorkbook(workbook);
    query->CopyWorkbookInfo(reference);
  }
}

BOOL KcProjectDoc::OnSaveDocument(LPCTSTR lpszPathName) {
  const CString path = lpszPathName;
  // A project file written on disk since it was read is not written over
  // unasked.
  const DWORD onDisk = GetFileWriteTime(path);
  // A time of zero means that none is known, and the question is skipped. With 1000 remembered, a
  // file time of 1200 asks and 1000 does not. Writing to a different path doesn't ask, since the
  // time belongs to the file that was read.
  if (m_projectFileTime != 0 && onDisk > m_projectFileTime && path.CompareNoCase(m_strPathName) == 0 &&
      AskOrTell(IDS_FILE_CHANGED_ON_DISK, path, MB_YESNO | MB_ICONQUESTION) != IDYES)
    return FALSE;
  if (!CDocument::OnSaveDocument(path)) return FALSE;
  // Without the new time the next save would take this one's own write for a change made by
  // someone else.
  m_projectFileTime = GetFileWriteTime(path);
  return TRUE;
}

// A world that isn't converted goes to DoSave with its path. For a converted one, anything but Yes
// saves nothing and returns FALSE.
BOOL KcProjectDoc::DoFileSave() {
  if (m_converted == 0) return DoSave(m_strPathName);
  // A world of an earlier release is saved in the current format, in a
  // folder of its own.
  if (AskOrTell(IDS_SAVE_CONVERTED_WORLD, m_projectName, MB_YESNO | MB_ICONQUESTION) != IDYES) return FALSE;
  CString path;
  if (!SaveChangedWorkbooks() || !DoSaveAs(m_projectName, path, true)) return FALSE;
  SetPathName(path);
  m_projectFileTime = GetFileWriteTime(path);
  UpdateAllViewsAndFrames(nullptr, HintProjectSaved, this);
  return TRUE;
}

// The views and frames hear of the closing first, while the document and its workbooks still
// exist. Nothing may touch a member after the last statement, as the object is gone by then.
void KcProjectDoc::OnCloseDocument() {
  UpdateAllViewsAndFrames(nullptr, HintProjectClosing, this);
  // The workbooks opened with the world close with it.
  if (KcKorbenchApp* app = GetStudioApp(); app != nullptr &&
                                           app->GetProfileInt("WorkbooksOptions", "OpenWorkbooksWithWorld", 0) != 0) {
    // The workbooks are gathered before the first is closed, so that closing can't disturb the
    // walk over the queries and a shared workbook is closed once.
    std::vector<KcWorkbookBase*> used;
    for (POSITION position = m_queries.GetHeadPosition(); position != nullptr;) {
      KcWorkbookBase* workbook = m_queries.GetNext(position)->GetWorkbook();
      if (workbook != nullptr && std::find(used.begin(), used.end(), workbook) == used.end()) used.push_back(workbook);
    }
    for (KcWorkbookBase* workbook : used) app->CloseWorkbook(workbook);
  }
  if (m_pDocTemplate != nullptr) m_pDocTemplate->RemoveDocument(this);
  CDocument::OnCloseDocument();
  // The studio manages the document's life: it goes with its frames.
  delete this;
}

// The lock is held across SaveAllFiles and DoSaveAs, which take it again, so it must be one that
// the same thread can enter twice. bReplace matters for an untitled world alone: it decides
// whether the document takes the chosen path through SetPathName.
BOOL KcProjectDoc::DoSave(LPCTSTR lpszPathName, BOOL bReplace) {
  CSingleLock lock(&m_componentLock, TRUE);
  if (!SaveChangedWorkbooks()) return FALSE;
  if (lpszPathName == nullptr || *lpszPathName == '\0') {
    CString path;
    if (!DoSaveAs(CString(), path, true)) return FALSE;
    if (bReplace) SetPathName(path, FALSE);
    m_projectFileTime = GetFileWriteTime(path);
    UpdateAllViewsAndFrames(nullptr, HintProjectSaved, this);
    return TRUE;
  }
  return SaveAllFiles(false) ? TRUE : FALSE;
}

// TRUE lets the caller go on, whether the world was saved or its changes were given up; FALSE
// means a cancel or a failed save. Converted worlds are handled before untitled ones, since they
// are saved to a new place even when they have a path.
BOOL KcProjectDoc::SaveModified() {
  CSingleLock lock(&m_componentLock, TRUE);
  if (IsCleanUntitled()) return TRUE;
  const auto saveAs = [this](const CString& name) {
    CString path;
    if (!SaveChangedWorkbooks() || !DoSaveAs(name, path, true)) return FALSE;
    SetPathName(path, FALSE);
    m_projectFileTime = GetFileWriteTime(path);
    UpdateAllViewsAndFrames(nullptr, HintProjectSaved, this);
    return TRUE;
  };
  if (m_converted != 0) {
    const int answer = AskOrTell(IDS_SAVE_CONVERTED_WORLD, m_projectName, MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL) return FALSE;
    if (answer == IDNO) {
      // The user gave up the converted world, so its flags are cleared and it no longer counts as
      // changed.
      ClearModifiedFlags();
      return TRUE;
    }
    return saveAs(m_projectName);
  }
  if (m_strPathName.IsEmpty()) {
    const CString name = m_strTitle.IsEmpty() ? korvane::afx::LibraryString(AFX_IDS_UNTITLED) : m_strTitle;
    const int answer = AskOrTell(IDS_SAVE_CHANGES_TO_WORLD, name, MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL) return FALSE;
    if (answer == IDNO) return TRUE;
    return saveAs(name);
  }
  // A world with a path gets the dialog that lists the changed files, where each can be left out.
  return SaveChangedWorkbooks() && SaveAllFiles(true) ? TRUE : FALSE;
}

// Returns true when nothing stands in the way of a new save at this path. On false the user has
// already been told why, so callers just stop.
bool KcProjectDoc::FinishInterruptedSave(const CString& projectPath) {
  CString error;
  if (KcSaveCommit::FinishInterruptedSave(projectPath, error)) return true;
  CString text;
  text.FormatMessage(LoadStudioString(IDS_SAVE_NOT_FINISHED), LPCTSTR(GetPathFileName(projectPath, true)),
                     LPCTSTR(error));
  KcUtils::KorMessageBox(text, AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
  return false;
}

namespace {

// The message of a commit that did not happen.
void ShowNotSaved(const CString& projectPath, const CString& error) {
  CString text;
  text.FormatMessage(LoadStudioString(IDS_WORLD_NOT_SAVED), LPCTSTR(GetPathFileName(projectPath, true)),
                     LPCTSTR(error));
  KcUtils::KorMessageBox(text, AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

// Writes temporaries and registers them; the files in place stay untouched until the caller
// commits. False means that the caller must not commit. The component documents must already hold
// their new paths when this is called with writeProject.
bool KcProjectDoc::WriteWorkspaceAndProject(KcSaveCommit& commit, const CString& projectPath, bool writeProject) {
  const CString workspacePath = MakeWorkspacePath(projectPath);
  // On POSIX systems a rename over a file does not heed that file's own read-only mode, so the
  // commit alone would not stop at it.
  if (IsReadOnlyFile(workspacePath)) {
    AskOrTell(IDS_WORKSPACE_READ_ONLY, workspacePath, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  if (!korvane::afx::WriteDocumentFile(*m_workspace, KcSaveCommit::GetTemporaryPath(workspacePath), workspacePath))
    return false;
  commit.AddWritten(workspacePath);
  if (!writeProject) return true;
  // A project file written on disk since it was read is not written over
  // unasked.
  const DWORD onDisk = GetFileWriteTime(projectPath);
  if (m_projectFileTime != 0 && onDisk > m_projectFileTime && projectPath.CompareNoCase(m_strPathName) == 0 &&
      AskOrTell(IDS_FILE_CHANGED_ON_DISK, projectPath, MB_YESNO | MB_ICONQUESTION) != IDYES)
    return false;
  if (!korvane::afx::WriteDocumentFile(*this, KcSaveCommit::GetTemporaryPath(projectPath), projectPath)) return false;
  commit.AddWritten(projectPath);
  return true;
}

// Saves the listed components, the workspace and, where needed, the project file in one commit.
// projectJoins is only ever raised here, so the caller must start it at false; it tells that the
// project file had to be written although it wasn't listed. On failure the documents get their old
// paths and flags back.
bool KcProjectDoc::SaveComponentFiles(const TPtrList<KcComponentDoc>& docs, bool projectListed, bool& projectJoins,
                                      const CStringList& removed) {
  KcSaveCommit commit(m_strPathName);
  const CString folder = GetFolderOfPath(m_strPathName);
  // Phase one: every component file is written under its target's
  // temporary name. A file the save removes is free for a new component.
  CStringList claimed;
  CStringList freed;
  for (POSITION position = removed.GetHeadPosition(); position != nullptr;) freed.AddTail(removed.GetNext(position));
  std::vector<KsComponentState> before;
  CStringList targets;
  bool failed = false;
  for (POSITION position = docs.GetHeadPosition(); position != nullptr && !failed;) {
    KcComponentDoc* doc = docs.GetNext(position);
    // The files exist only under temporary names so far, so the disk doesn't show which names this
    // save has given out. The claimed list keeps two new components of one name from getting the
    // same path.
    const CString target = doc->BuildUniquePath(claimed, &freed);
    claimed.AddTail(target);
    if (!doc->ConfirmOverwrite(target) || !doc->WriteFile(KcSaveCommit::GetTemporaryPath(target), target)) {
      failed = true;
      break;
    }
    const CString old = doc->GetPathName();
    // Recorded once the file is written; this document's path and flags change only in phase two,
    // so one that fails here needs no restoring. Modified is simply true, as restore marks each
    // recorded document modified.
    before.push_back({doc, old, doc->IsInsideProjectFolder(), doc->IsNamedAfterComponent(), true});
    targets.AddTail(target);
    commit.AddWritten(target);
    // The old file of a component saved under a new name goes, when it lay
    // in the project folder.
    if (!old.IsEmpty() && old != target && doc->IsInsideProjectFolder() && GetFolderOfPath(old) == folder) {
      commit.AddRemoved(old);
      freed.AddTail(old);
    }
  }
  for (POSITION position = removed.GetHeadPosition(); position != nullptr;) commit.AddRemoved(removed.GetNext(position));
  const auto restore = [&before] {
    for (const KsComponentState& state : before) {
      state.doc->SetPathName(state.path, FALSE);
      state.doc->SetPlacementFlags(state.inside, state.named);
      state.doc->SetModifiedFlag(TRUE);
    }
  };
  if (failed) {
    restore();
    return false;
  }
  // Phase two: the documents take their new paths, so that the project
  // file names them; the workspace and the project file are written.
  POSITION target = targets.GetHeadPosition();
  // Both lists were filled in the same pass, one entry for each document, so they can be walked in
  // step.
  for (const KsComponentState& state : before) {
    const CString& path = targets.GetNext(target);
    // The project file names its components by path, so a changed path forces it to be written. A
    // new component goes from an empty path to its first one and so has this effect too.
    if (path.CompareNoCase(state.path) != 0 && !projectListed) projectJoins = true;
    state.doc->SetPathName(path, FALSE);
    state.doc->UpdatePlacementFlags();
    state.doc->SetModifiedFlag(FALSE);
  }
  // The project file on disk may still name the files being removed, so it is written in the same
  // commit.
  if (!removed.IsEmpty()) projectJoins = true;
  CString error;
  if (!WriteWorkspaceAndProject(commit, m_strPathName, projectListed || projectJoins) || !commit.Commit(error)) {
    // The text is filled by Commit. When a write before it failed or was refused, Commit isn't
    // reached, the text is empty and no second message appears.
    if (!error.IsEmpty()) ShowNotSaved(m_strPathName, error);
    restore();
    return false;
  }
  // Phase three: every file is in place.
  target = targets.GetHeadPosition();
  for (const KsComponentState& state : before) state.doc->TakeWrittenPath(targets.GetNext(target));
  m_workspace->SetPathName(MakeWorkspacePath(m_strPathName), FALSE);
  m_workspace->SetModifiedFlag(FALSE);
  // If the project file was not part of the commit, its modified flag and remembered time must
  // stay as they are.
  if (projectListed || projectJoins) {
    SetModifiedFlag(FALSE);
    m_projectFileTime = GetFileWriteTime(m_strPathName);
  }
  return true;
}

// With ask the user chooses from a list; without it everything changed is saved. Returning true
// doesn't prove that files were written: No in the dialog also gives true, with every modified
// flag left standing.
bool KcProjectDoc::SaveAllFiles(bool ask) {
  CSingleLock lock(&m_componentLock, TRUE);
  // What a save cut short left is finished first: this save's journal
  // must not meet an older one.
  if (!FinishInterruptedSave(m_strPathName)) return false;
  TPtrList<KcComponentDoc> toSave;
  TPtrList<KcComponentDoc> discarded;
  TPtrList<KcComponentDoc> setAside;
  // A project file that is missing from disk is written even when nothing in it changed; the same
  // holds for component files below.
  bool projectListed = IsModified() || !KcTempFile::FileExists(m_strPathName);
  bool projectDiscarded = false;
  for (POSITION position = m_componentDocs.GetHeadPosition(); position != nullptr;) {
    KcComponentDoc* doc = m_componentDocs.GetNext(position);
    doc->SetFolderFromPath(m_strPathName);
    if (!doc->IsInProject())
      setAside.AddTail(doc);
    else if (doc->IsModified() || doc->GetPathName().IsEmpty() || !KcTempFile::FileExists(doc->GetPathName()))
      toSave.AddTail(doc);
  }
  // With the project and components unchanged, the workspace saves itself and no commit is needed.
  if (!projectListed && toSave.IsEmpty()) return m_workspace->Save();
  if (ask) {
    KcSaveFilesDlg dialog(AfxGetMainWnd());
    TPtrList<KcComponentDoc> offered;
    if (projectListed) {
      CString format;
      format.LoadString(IDS_SAVE_LIST_PROJECT);
      CString line;
      line.FormatMessage(format, LPCTSTR(m_strTitle));
      dialog.m_filesToOffer.AddTail(new CString(line));
      // The null entry stands for the project file. This list must keep the order of the dialog's
      // lines, because the two are walked in step below to find which document a line means.
      offered.AddTail(nullptr);
    }
    for (POSITION position = toSave.GetHeadPosition(); position != nullptr;) {
      KcComponentDoc* doc = toSave.GetNext(position);
      CString format;
      format.LoadString(IDS_SAVE_LIST_COMPONENT);
      CString line;
      line.FormatMessage(format, LPCTSTR(doc->GetComponentName()), LPCTSTR(doc->GetComponentTypeName()));
      dialog.m_filesToOffer.AddTail(new CString(line));
      offered.AddTail(doc);
    }
    const INT_PTR answer = dialog.DoModal();
    if (answer == IDNO) return true;
    if (answer != IDYES) return false;
    // Lines left unchecked are discarded.
    POSITION doc = offered.GetHeadPosition();
    for (POSITION line = dialog.m_filesToOffer.GetHeadPosition(); line != nullptr;) {
      const CString* text = dialog.m_filesToOffer.GetNext(line);
      KcComponentDoc* offeredDoc = offered.GetNext(doc);
      bool chosen = false;
      // The chosen lines are matched by their text, not by pointer or position.
      for (POSITION at = dialog.m_filesChosen.GetHeadPosition(); at != nullptr && !chosen;)
        chosen = *dialog.m_filesChosen.GetNext(at) == *text;
      if (chosen) continue;
      if (offeredDoc == nullptr) {
        projectListed = false;
        projectDiscarded = true;
      } else {
        toSave.Remove(offeredDoc);
        discarded.AddTail(offeredDoc);
      }
    }
  }
  // Tested before the undo history is cleared and any flag changes, so stopping here leaves the
  // document as it was.
  if (projectListed && IsReadOnlyFile(m_strPathName)) {
    AskOrTell(IDS_PROJECT_FILE_READ_ONLY, m_strPathName, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  CWaitCursor wait;
  ClearUndoHistory();
  // The flags are cleared before the outcome is known, and set again below if the save fails, so
  // that discarded changes aren't forgotten while the old files stay in place.
  for (POSITION position = discarded.GetHeadPosition(); position != nullptr;)
    discarded.GetNext(position)->SetModifiedFlag(FALSE);
  if (projectDiscarded) m_bModified = FALSE;
  const CString folder = GetFolderOfPath(m_strPathName);
  // Only a file in the project folder goes with its component, and only
  // when the save is committed.
  CStringList removed;
  for (POSITION position = setAside.GetHeadPosition(); position != nullptr;) {
    KcComponentDoc* doc = setAside.GetNext(position);
    // The path is taken before RemoveComponentDoc, after which the document must not be used.
    if (!doc->GetPathName().IsEmpty() && GetFolderOfPath(doc->GetPathName()) == folder)
      removed.AddTail(doc->GetPathName());
    RemoveComponentDoc(doc);
  }
  bool projectJoins = false;
  const bool saved = SaveComponentFiles(toSave, projectListed, projectJoins, removed);
  if (!saved) {
    // SaveComponentFiles restores just the documents it had written. This also covers those it
    // never reached after a failure.
    for (POSITION position = toSave.GetHeadPosition(); position != nullptr;) toSave.GetNext(position)->SetModifiedFlag(TRUE);
    for (POSITION position = discarded.GetHeadPosition(); position != nullptr;)
      discarded.GetNext(position)->SetModifiedFlag(TRUE);
    if (projectListed || projectDiscarded) m_bModified = TRUE;
  }
  return saved;
}

// Without prompt, outputPath gives the place to save to; with it, the dialog does. It is set to
// the final path on success and left alone otherwise. The caller follows up with SetPathName and
// tells the views.
bool KcProjectDoc::DoSaveAs(const CString& suggestedName, CString& outputPath, bool prompt) {
  CSingleLock lock(&m_componentLock, TRUE);
  CString target = outputPath;
  // The place refused last: chosen again (as a dialog answered by default
  // does), it ends the save rather than asking for ever.
  CString refused;
  for (;;) {
    if (prompt) {
      CString name = suggestedName;
      if (!name.IsEmpty()) {
        // Only the last extension goes: "My.World.kpx" becomes "My.World" and gets ".kpx" again
        // below.
        if (name.ReverseFind('.') >= 0) name = name.Left(name.ReverseFind('.'));
      } else {
        name = m_strTitle;
        // A title is cut at the first of these characters, so "World#2" is offered as "World.kpx".
        const int cut = name.FindOneOf("#%;/\\.");
        if (cut >= 0) name = name.Left(cut);
      }
      name += ".kpx";
      CString filter;
      filter.LoadString(IDS_PROJECT_FILE_FILTER);
      CFileDialog dialog(FALSE, "kpx", name, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST, filter, AfxGetMainWnd());
      if (dialog.DoModal() != IDOK) return false;
      target = dialog.GetPathName();
      if (!refused.IsEmpty() && target == refused) return false;
    }
    target = GetFullPath(target);
    // A save into this place that was cut short is finished (or its
    // temporaries removed) before the place is judged.
    if (!FinishInterruptedSave(target)) return false;
    // An existing project file is refused, not replaced, even when it is this world's own, and so
    // is a folder that holds another project. With prompt the user may choose again; without it
    // the save ends.
    UINT refusal = 0;
    if (KcTempFile::FileExists(target))
      refusal = IDS_PROJECT_FILE_EXISTS;
    else if (FolderHoldsProject(GetFolderOfPath(target)))
      refusal = IDS_WORLD_EXISTS_IN_FOLDER;
    if (refusal == 0) break;
    AskOrTell(refusal, target, MB_OK | MB_ICONEXCLAMATION);
    if (!prompt) return false;
    refused = target;
  }
  const CString workspacePath = MakeWorkspacePath(target);
  CWaitCursor wait;
  SetStatusTextF(IDS_PROJECT_SAVING, target);
  ClearUndoHistory();
  for (POSITION position = m_componentDocs.GetHeadPosition(); position != nullptr;) {
    // GetNext has moved the position on before the document is removed, so the walk doesn't rest
    // on a removed entry.
    KcComponentDoc* doc = m_componentDocs.GetNext(position);
    if (!doc->IsInProject()) RemoveComponentDoc(doc);
  }
  for (POSITION position = GetPublishProfiles()->GetHeadPosition(); position != nullptr;)
    GetPublishProfiles()->GetNext(position)->outputPath.Empty();

  // Every file of the world is written under its temporary name in the new
  // folder, then all are committed at once.
  KcSaveCommit commit(target);
  std::vector<KsComponentState> before;
  CStringList claimed;
  bool done = true;
  for (POSITION position = m_componentDocs.GetHeadPosition(); position != nullptr && done;) {
    KcComponentDoc* doc = m_componentDocs.GetNext(position);
    // Recorded before anything below changes the document, so that the one whose write fails is
    // restored along with the others.
    before.push_back({doc, doc->GetPathName(), doc->IsInsideProjectFolder(), doc->IsNamedAfterComponent(),
                      doc->IsModified() != FALSE});
    // In the new world every component lies in the project folder under its own name, wherever its
    // file was before. Flags and folder are set before the path is built.
    doc->SetPlacementFlags(true, true);
    doc->SetFolderFromPath(target);
    const CString path = doc->BuildUniquePath(claimed);
    claimed.AddTail(path);
    done = doc->WriteFile(KcSaveCommit::GetTemporaryPath(path), path);
    if (!done) break;
    commit.AddWritten(path);
    doc->SetPathName(path, FALSE);
    doc->UpdatePlacementFlags();
    doc->SetModifiedFlag(FALSE);
  }
  const bool workspaceModified = m_workspace->IsModified() != FALSE;
  const CString pathBefore = m_strPathName;
  const DWORD timeBefore = m_projectFileTime;
  CString error;
  if (done) {
    // The document takes the new path before its project file is written. Zero turns off the
    // changed-on-disk question in WriteWorkspaceAndProject, as the remembered time belongs to the
    // old file.
    m_strPathName = target;
    m_projectFileTime = 0;
    done = WriteWorkspaceAndProject(commit, target, true) && commit.Commit(error);
    if (!done && !error.IsEmpty()) ShowNotSaved(target, error);
  }
  if (!done) {
    m_strPathName = pathBefore;
    m_projectFileTime = timeBefore;
    // The old world is current again, so each document goes back to its old path, flags and
    // folder, and counts as modified only if it did before.
    for (const KsComponentState& state : before) {
      state.doc->SetPathName(state.path, FALSE);
      state.doc->SetPlacementFlags(state.inside, state.named);
      state.doc->SetFolderFromPath(pathBefore);
      state.doc->SetModifiedFlag(state.modified);
    }
    m_workspace->SetModifiedFlag(workspaceModified);
    SetStudioStatusText(CString());
    return false;
  }
  // The documents took their new paths while being written, so each one's present path is the one
  // to confirm.
  for (const KsComponentState& state : before) state.doc->TakeWrittenPath(state.doc->GetPathName());
  m_workspace->SetPathName(workspacePath, FALSE);
  m_workspace->SetModifiedFlag(FALSE);
  SetModifiedFlag(FALSE);
  m_projectFileTime = GetFileWriteTime(target);
  outputPath = target;
  if (CWinApp* app = AfxGetApp(); app != nullptr &&
                                  app->GetProfileInt("WorkbooksOptions", "PromptToSaveWorkbooksInWorldLocation", 0) != 0)
    CopyWorkbooksToWorldFolder(target);
  m_projectName = GetPathFileName(target, true);
  m_fromRepository = 0;
  // From now on it is an ordinary world, and DoFileSave will save it in place without asking for a
  // folder.
  m_converted = 0;
  SetTitle(GetPathFileName(target, false));
  if (CWinApp* app = AfxGetApp()) {
    app->WriteProfileString("Settings", "PathToStorage", "FileSystem");
    app->WriteProfileString("Settings", "PathToWorlds", GetFolderOfPath(target));
  }
  SetStatusTextF(IDS_PROJECT_SAVED_AS, target);
  return true;
}
