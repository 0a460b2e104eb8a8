// The workbook tree's import, refresh and file commands: the import wizard
// on a shallow clone of the current workbook, its result merged into a
// clone and put in the workbook's place as one undoable step, and the
// catalogue refresh in the foreground or on a refresh thread.
#include "client/korbench/query/dbms.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/shell/studio_dialogs.h"
#include "client/korbench/workbook/import_wizard.h"
#include "client/korbench/workbook/workbook_cmds.h"
#include "client/korbench/workbook/workbook_document.h"
#include "client/korbench/workbook/workbook_manager.h"
#include "client/korbench/workbook/workbook_options.h"
#include "client/korbench/workbook/workbook_tree.h"
#include "common/dblink/connect_thread.h"
#include "datapak/ui_utilities.h"
#include "platform/kernel/busy_register.h"
#include "resources/korbenchres/resource.h"
#include "winext/app/wait_cursor.h"
#include "workbook/workbook.h"
#include "workbook/workbook_jov.h"

namespace {

// Posted to the tree when a background refresh's import has ended.
constexpr UINT kRefreshDoneMessage = WM_APP + 0x107;
// Both the foreground scope and the background EnterBusy/LeaveBusy pair use this one constant, so
// the entry and its release carry the same text.
constexpr char kRefreshBusy[] = "catalogue refresh";

// A shallow clone of either kind: identity, connection and settings
// without catalogue items.
KcWorkbookCatalog* ShallowCloneOf(KcWorkbookBase* pWorkbook) {
  // The type tag is checked before each static_cast. A workbook of neither kind gives null, and
  // the callers then return without starting an import.
  if (pWorkbook->GetType() == WORKBOOK_JOV) return static_cast<KcWorkbookJov*>(pWorkbook)->ShallowClone();
  if (pWorkbook->GetType() == WORKBOOK_ODBC) return static_cast<KcWorkbook*>(pWorkbook)->ShallowClone();
  return nullptr;
}

// Merges the imported catalogue into pTarget in place and returns false if nothing could be
// merged. A WORKBOOK_JOV target takes an import of either kind. Any other target needs a
// WORKBOOK_ODBC import, because the last line casts both sides to KcWorkbook. The helper is null
// when there is no application object.
bool MergeInto(KcWorkbookBase* pTarget, KcWorkbookCatalog* pImported) {
  KcKorbenchApp* pApp = GetStudioApp();
  KcStudioHelper* pHelper = pApp != nullptr ? pApp->GetStudioHelper() : nullptr;
  if (pTarget->GetType() == WORKBOOK_JOV) return static_cast<KcWorkbookJov*>(pTarget)->Merge(pImported, pHelper);
  if (pImported->GetType() != WORKBOOK_ODBC) return false;
  return static_cast<KcWorkbook*>(pTarget)->Merge(static_cast<KcWorkbook*>(pImported), pHelper);
}

// The string resource nId is used as a format with one string argument, the data source. A
// workbook that is not a KcWorkbookCatalog gives an empty one. The LPCTSTR cast matters because
// Format takes variable arguments and needs a plain pointer there.
void OutputDataSourceMessage(UINT nId, const KcWorkbookBase* pWorkbook) {
  const auto* pCatalog = dynamic_cast<const KcWorkbookCatalog*>(pWorkbook);
  CString strMessage;
  strMessage.Format(LoadStudioString(nId), pCatalog != nullptr ? LPCTSTR(pCatalog->GetDataSource()) : "");
  AddOutputMessage(strMessage, 0);
}

}  // namespace

// The one-pass worker of a background refresh.
class KcRefreshCatalogThread : public KcMultiThread {
 public:
  explicit KcRefreshCatalogThread(KcWorkbookTree* pTree) : m_pTree(pTree) {}
  // FinishBackgroundRefresh posts its message before SetEndThread runs, so the user-interface
  // thread may start handling the end while this method is still returning. The tree is borrowed,
  // not owned, and must outlive the worker.
  void DoWork(DWORD) override {
    m_pTree->FinishBackgroundRefresh();
    SetEndThread();
  }

 private:
  KcWorkbookTree* m_pTree;
};

KcWorkbookDocument* KcWorkbookTree::FindWorkbookDocument(const KcWorkbookBase* pWorkbook) {
  KcKorbenchApp* pApp = GetStudioApp();
  return pApp != nullptr ? dynamic_cast<KcWorkbookDocument*>(pApp->FindWorkbookDocument(pWorkbook)) : nullptr;
}

// Null and workbooks already in the list are ignored, so a workbook has one entry at most through
// this path. The entry starts with no database; SetWorkbookDatabase fills it in later.
void KcWorkbookTree::AddWorkbook(KcWorkbookBase* pWorkbook, bool bShow, bool bCurrent) {
  if (pWorkbook == nullptr || FindEntry(pWorkbook) != nullptr) return;
  m_entries.AddTail(new KcTreeEntry{pWorkbook, nullptr, false});
  if (m_pManager != nullptr) m_pManager->AddWorkbook(pWorkbook, nullptr, bCurrent);
  if (bShow) ReloadWorkbook(pWorkbook, bCurrent);
}

// Repoints the places that refer to pOld: tree entry, manager info, document, catalogue link of
// the database, application. It does not delete pOld, so the caller must still dispose of it or
// pass it on, and must do so after this returns.
void KcWorkbookTree::ReplaceWorkbook(KcWorkbookBase* pOld, KcWorkbookBase* pNew) {
  KcTreeEntry* pEntry = FindEntry(pOld);
  if (pEntry == nullptr || pNew == nullptr) return;
  // Read before anything is repointed; afterwards the comparison with pOld could no longer tell
  // whether the replaced workbook was the current one.
  const bool bCurrent = GetCurrentWorkbook() == pOld;
  RemoveItems(pOld);
  pEntry->workbook = pNew;
  if (m_pManager != nullptr)
    if (KcWorkbookInfo* pInfo = m_pManager->FindWorkbookInfo(pOld)) pInfo->workbook = pNew;
  if (KcWorkbookDocument* pDocument = FindWorkbookDocument(pOld)) pDocument->SetWorkbook(pNew);
  // The database may hold a direct pointer to the old workbook as its catalogue. It is dropped
  // here because the old workbook may be deleted right after the replacement.
  if (pEntry->dbms != nullptr && pEntry->dbms->GetCatalogWorkbookDirect() == pOld) pEntry->dbms->ForgetCatalogWorkbook();
  if (bCurrent && m_pManager != nullptr) m_pManager->SetCurrentWorkbook(pNew);
  // The worlds' queries and the databases let go of the old workbook.
  if (KcKorbenchApp* pApp = GetStudioApp()) pApp->ReplaceWorkbook(pOld, pNew);
  ReloadWorkbook(pNew, bCurrent);
}

void KcWorkbookTree::SetWorkbookDatabase(KcWorkbookBase* pWorkbook, KcDbms* pDbms) {
  KcTreeEntry* pEntry = FindEntry(pWorkbook);
  if (pEntry == nullptr) return;
  pEntry->dbms = pDbms;
  if (m_pManager != nullptr)
    if (KcWorkbookInfo* pInfo = m_pManager->FindWorkbookInfo(pWorkbook)) pInfo->dbms = pDbms;
}

// Builds the result as a separate object, so a failed merge leaves pOld in place and returns null.
// pImported is consumed on every path. After a non-null return pOld belongs to the undo command or
// has been deleted, so callers must go on with the returned workbook.
KcWorkbookBase* KcWorkbookTree::MergeImported(KcWorkbookBase* pOld, KcWorkbookCatalog* pImported, KcDbms* pDbms,
                                              bool bRecordCommand) {
  KcWorkbookBase* pResult = nullptr;
  // A new workbook has no earlier catalogue to merge with, so the import itself is cloned.
  // Otherwise the old workbook is cloned and the import merged into that clone.
  if (m_bNewWorkbook) {
    pResult = pImported->Clone();
  } else {
    pResult = pOld->Clone();
    if (pResult != nullptr && !MergeInto(pResult, pImported)) {
      delete pResult;
      pResult = nullptr;
    }
  }
  delete pImported;
  if (pResult == nullptr) return nullptr;
  KcWorkbookDocument* pDocument = FindWorkbookDocument(pOld);
  KcAnyWorkbookCmd* pCommand = nullptr;
  bool bRecorded = false;
  if (bRecordCommand && !m_bNewWorkbook && pDocument != nullptr) {
    pCommand = new KcAnyWorkbookCmd(pDocument, IDS_WB_UNDO_IMPORT);
    // This extra reference keeps the command alive until the Release below, whether or not the
    // document recorded it, so pOld stays valid while its names are copied and it is replaced.
    pCommand->AddRef();
    // The replaced workbook itself is the state before: the command owns it
    // from here (and frees it with itself when it is not recorded).
    pCommand->SetUndoWorkbook(pOld);
    bRecorded = pDocument->ExecuteCommand(pCommand);
  }
  // The identity comes from pOld, which must still exist here. The flags are cleared explicitly
  // because pOld is still marked as refreshing when a background refresh ends.
  pResult->SetDisplayName(pOld->GetDisplayName());
  pResult->SetFileName(pOld->GetFileName());
  pResult->SetSavedInDatabase(pOld->GetSavedInDatabase());
  pResult->SetLoading(false);
  pResult->SetRefreshing(false);
  ReplaceWorkbook(pOld, pResult);
  MarkWorkbookModified(pResult);
  // Without a command nobody else owns the old workbook. With one, deleting it here would free it
  // twice.
  if (pCommand == nullptr) delete pOld;
  // Must follow ReplaceWorkbook: the entry is looked up by workbook, and it refers to pResult only
  // from then on.
  SetWorkbookDatabase(pResult, pDbms);
  if (pCommand != nullptr) {
    // The state after the step is captured last, once the document holds pResult and its database
    // is set.
    if (bRecorded) {
      pCommand->SetChangedWorkbook(pResult);
      pCommand->CaptureFinalState();
    }
    pCommand->Release();
  }
  return pResult;
}

void KcWorkbookTree::ImportIntoCurrentWorkbook() {
  KcWorkbookBase* pCurrent = GetCurrentWorkbook();
  if (pCurrent == nullptr) {
    ::MessageBeep(MB_OK);
    return;
  }
  // m_bBusy blocks a second import while the modal wizard below is pumping messages.
  if (m_bBusy || pCurrent->IsRefreshing() || pCurrent->IsLoading()) return;
  KcWorkbookCatalog* pClone = ShallowCloneOf(pCurrent);
  if (pClone == nullptr) return;
  m_bBusy = true;
  KcDbms* pDbms = nullptr;
  CString strCaption = m_bNewWorkbook ? CString("New") : LoadStudioString(IDS_IW_CAPTION);
  KcImportWizard* pWizard = nullptr;
  {
    CWaitCursor wait;
    pWizard = new KcImportWizard(strCaption, pClone, this, 0, &pDbms, m_bNewWorkbook);
  }
  const INT_PTR nResult = pWizard->DoModal();
  // 1 means the wizard was finished, 2 that it ended in any other way. CreateWorkbookByImport
  // reads this value to decide whether to keep its new workbook.
  m_nLastImportResult = nResult == ID_WIZFINISH ? 1 : 2;
  // The workbook and the open database are both fetched before the wizard is deleted. From here
  // this method owns pImported and either passes it to MergeImported or deletes it.
  KcWorkbookCatalog* pImported = pWizard->TakeWorkbook();
  if (m_nLastImportResult == 1) pDbms = pWizard->GetOpenDbms() != nullptr ? pWizard->GetOpenDbms() : pDbms;
  delete pWizard;
  if (m_nLastImportResult == 1 && pImported != nullptr) {
    pImported->GetWorkbookImportTypes()->WriteToRegistry();
    MergeImported(pCurrent, pImported, pDbms, true);
  } else {
    delete pImported;
  }
  m_bBusy = false;
}

KcWorkbookBase* KcWorkbookTree::CreateWorkbookByImport(KcWorkbookDocument* pDocument) {
  if (pDocument == nullptr) return nullptr;
  m_bNewWorkbook = true;
  // This empty workbook is a placeholder, made current because the import works on the current
  // workbook. A successful import replaces and deletes it, so pWorkbook must not be used on that
  // path.
  auto* pWorkbook = new KcWorkbook;
  pWorkbook->SetDisplayName(pDocument->GetTitle());
  pDocument->SetWorkbook(pWorkbook);
  AddWorkbook(pWorkbook, true, true);
  // Preset to cancelled, since ImportIntoCurrentWorkbook can return before it sets a result. Such
  // an early return then removes the placeholder just as a cancelled wizard does.
  m_nLastImportResult = 2;
  ImportIntoCurrentWorkbook();
  KcWorkbookBase* pResult = nullptr;
  if (m_nLastImportResult == 2) {
    pDocument->SetWorkbook(nullptr);
    RemoveWorkbook(pWorkbook);
  } else {
    // The merged workbook took over as current in ReplaceWorkbook, so it is fetched from there.
    pResult = GetCurrentWorkbook();
    pDocument->SetWorkbook(pResult);
    pDocument->SetTitle(pResult->GetDisplayName());
    pDocument->SetModifiedFlag(TRUE);
  }
  m_bNewWorkbook = false;
  return pResult;
}

void KcWorkbookTree::Refresh() {
  KcWorkbooksOptions options;
  if (options.m_bPromptToRefreshWorkbook) {
    KcRefreshOptionDlg dialog(&options, this);
    if (dialog.DoModal() != IDOK) return;
  }
  // The dialog works on the same options object, so this sees the choice just made. Background
  // refresh applies to WORKBOOK_ODBC only; with the option set, a WORKBOOK_JOV workbook still
  // falls through to the foreground refresh.
  if (options.m_bRefreshType) {
    KcWorkbookBase* pCurrent = GetCurrentWorkbook();
    if (pCurrent == nullptr) {
      ::MessageBeep(MB_OK);
      return;
    }
    if (pCurrent->GetType() == WORKBOOK_ODBC) {
      StartBackgroundRefresh();
      return;
    }
  }
  RefreshCurrentWorkbook();
}

void KcWorkbookTree::RefreshCurrentWorkbook() {
  KcWorkbookBase* pCurrent = GetCurrentWorkbook();
  if (pCurrent == nullptr) {
    ::MessageBeep(MB_OK);
    return;
  }
  if (m_bBusy || m_pRefreshThread != nullptr || pCurrent->IsRefreshing() || pCurrent->IsLoading()) return;
  KcWorkbookCatalog* pClone = ShallowCloneOf(pCurrent);
  if (pClone == nullptr) return;
  // The scope ends the busy state on every return below, whereas m_bBusy has to be reset by hand
  // before each one.
  korvane::BusyScope busy(kRefreshBusy);
  m_bBusy = true;
  KcDbms* pDbms = nullptr;
  CWaitCursor wait;
  auto pWizard = std::make_unique<KcImportWizard>(LoadStudioString(IDS_IW_CAPTION), pClone, this, 0, &pDbms);
  pWizard->Connect();
  // A connect that failed or was cancelled leaves nothing to refresh from:
  // the workbook stays as it is and no step is recorded.
  if (pWizard->GetOpenDbms() == nullptr) {
    m_bBusy = false;
    return;
  }
  const KcWorkbookImportTypes* pTypes = pClone->GetWorkbookImportTypes();
  if (pTypes->GetTables() || pTypes->GetViews() || pTypes->GetSynonyms()) {
    pWizard->DeleteAvailableTables();
    if (!pWizard->ImportTVSAll()) {
      m_bBusy = false;
      return;
    }
  }
  if (pWizard->GetOpenDbms() != nullptr) pDbms = pWizard->GetOpenDbms();
  KcWorkbookBase* pMerged = MergeImported(pCurrent, pWizard->TakeWorkbook(), pDbms, true);
  // After a successful merge pCurrent may already be deleted, so the message uses pMerged.
  // pCurrent is used only when the merge gave null and left it in place.
  OutputDataSourceMessage(IDS_WB_CATALOGUES_REFRESHED, pMerged != nullptr ? pMerged : pCurrent);
  KcImportWizard::ResumeImportNotifications();
  m_bBusy = false;
}

// Connects on the calling thread and leaves the import to the worker. Returns true only if the
// worker was started. Once the connect has succeeded, the busy state, the suspended notifications
// and the refreshing flag are undone in OnRefreshDone.
bool KcWorkbookTree::StartBackgroundRefresh() {
  KcWorkbookBase* pCurrent = GetCurrentWorkbook();
  if (pCurrent == nullptr || m_bBusy || m_pRefreshThread != nullptr || pCurrent->IsRefreshing() ||
      pCurrent->IsLoading())
    return false;
  KcWorkbookCatalog* pClone = ShallowCloneOf(pCurrent);
  if (pClone == nullptr) return false;
  // The script runner waits until the posted end has been handled; the
  // connect runs a loop of its own.
  korvane::EnterBusy(kRefreshBusy);
  m_pRefreshDbms = nullptr;
  m_pRefreshWizard = new KcImportWizard(LoadStudioString(IDS_IW_CAPTION), pClone, this, 0, &m_pRefreshDbms);
  m_pRefreshWizard->Connect();
  if (m_pRefreshWizard->GetOpenDbms() == nullptr) {
    // The connect failed or was cancelled: no refresh runs (before, the
    // thread imported nothing over no connection and the empty result
    // replaced the workbook as "refreshed").
    delete m_pRefreshWizard;
    m_pRefreshWizard = nullptr;
    korvane::LeaveBusy(kRefreshBusy);
    return false;
  }
  m_pRefreshDbms = m_pRefreshWizard->GetOpenDbms();
  OutputDataSourceMessage(IDS_WB_REFRESHING_CATALOGUE, pCurrent);
  KcImportWizard::SuspendImportNotifications();
  // While this flag is set, imports, further refreshes and closing from the tree are refused for
  // this workbook.
  pCurrent->SetRefreshing(true);
  m_pRefreshedWorkbook = pCurrent;
  // Reset before the thread starts, because the worker writes this member and a later reset could
  // wipe out its result.
  m_bRefreshImported = false;
  m_pRefreshThread = new KcRefreshCatalogThread(this);
  m_pRefreshThread->AddRef();
  m_pRefreshThread->GetEvent()->SetEvent();
  if (!m_pRefreshThread->CreateThread(0, 0, nullptr, INFINITE)) {
    m_pRefreshThread->Release();
    m_pRefreshThread->Release();
    // Cleared first so that the direct call to OnRefreshDone skips the thread teardown. As
    // m_bRefreshImported is still false, that call merges nothing, clears the refreshing flag,
    // deletes the wizard and leaves the busy state.
    m_pRefreshThread = nullptr;
    OnRefreshDone(0, 0);
    return false;
  }
  return true;
}

void KcWorkbookTree::FinishBackgroundRefresh() {
  // Only the kept clone is touched here: the tree, the workbook and its
  // document change on the user-interface thread when the end is handled.
  KcImportWizard* pWizard = m_pRefreshWizard;
  // With tables, views and synonyms all switched off there is nothing to fetch, and the refresh
  // still counts as imported.
  bool bImported = pWizard != nullptr;
  if (bImported) {
    const KcWorkbookImportTypes* pTypes = pWizard->GetWorkbook()->GetWorkbookImportTypes();
    if (pTypes->GetTables() || pTypes->GetViews() || pTypes->GetSynonyms()) {
      pWizard->DeleteAvailableTables();
      bImported = pWizard->ImportTVSAll();
    }
  }
  // Stored before the message is posted, so the handler reads the final value. PostMessage does
  // not wait for the handler, so the worker can end while the handler is taking it down.
  m_bRefreshImported = bImported;
  if (GetSafeHwnd() != nullptr) ::PostMessage(GetSafeHwnd(), kRefreshDoneMessage, 0, 0);
}

LRESULT KcWorkbookTree::OnRefreshDone(WPARAM, LPARAM) {
  // The thread goes first, because the wizard it worked on is deleted further down. The pointer is
  // null when this is called directly after a failed thread start.
  if (m_pRefreshThread != nullptr) {
    m_pRefreshThread->DeleteThread();
    m_pRefreshThread->Release();
    m_pRefreshThread = nullptr;
  }
  KcImportWizard* pWizard = m_pRefreshWizard;
  m_pRefreshWizard = nullptr;
  KcWorkbookBase* pWorkbook = m_pRefreshedWorkbook;
  m_pRefreshedWorkbook = nullptr;
  // The workbook may have been closed meanwhile.
  if (pWorkbook != nullptr && FindEntry(pWorkbook) == nullptr) pWorkbook = nullptr;
  if (pWorkbook != nullptr && pWizard != nullptr && m_bRefreshImported) {
    KcWorkbookBase* pMerged = MergeImported(pWorkbook, pWizard->TakeWorkbook(), m_pRefreshDbms, true);
    OutputDataSourceMessage(IDS_WB_CATALOGUES_REFRESHED, pMerged != nullptr ? pMerged : pWorkbook);
  } else if (pWorkbook != nullptr) {
    // The import failed or never ran: the workbook keeps its catalogue and becomes available to
    // commands again.
    pWorkbook->SetRefreshing(false);
  }
  delete pWizard;
  KcImportWizard::ResumeImportNotifications();
  korvane::LeaveBusy(kRefreshBusy);
  return 0;
}

void KcWorkbookTree::OnImport() {
  ImportIntoCurrentWorkbook();
  if (GetSafeHwnd() != nullptr) SetFocus();
}

void KcWorkbookTree::OnRefresh() {
  Refresh();
  if (GetSafeHwnd() != nullptr) SetFocus();
}

void KcWorkbookTree::OnUpdateWorkbookCommand(CCmdUI* pCmdUI) {
  const KcWorkbookBase* pCurrent = GetCurrentWorkbook();
  // With no current workbook the command stays enabled; the import and refresh handlers beep in
  // that case. m_bBusy is not looked at here but in the handlers.
  pCmdUI->Enable(pCurrent == nullptr || (!pCurrent->IsRefreshing() && !pCurrent->IsLoading()));
}

void KcWorkbookTree::OnUpdateClose(CCmdUI* pCmdUI) {
  pCmdUI->SetText(LoadStudioString(IDS_WB_CLOSE_WORKBOOK));
  OnUpdateWorkbookCommand(pCmdUI);
}

// Acts on the selected item, which need not belong to the current workbook, and only if that item
// is the workbook node itself. A refreshing workbook is left open because the worker's result is
// still to be merged into it.
void KcWorkbookTree::OnCloseWorkbook() {
  int nKind = 0;
  GetSelectedItemInfo(&nKind);
  KcWorkbookBase* pWorkbook = GetItemWorkbook(GetSelectedItem());
  if (nKind != WTK_WORKBOOK || pWorkbook == nullptr || pWorkbook->IsRefreshing()) return;
  if (KcKorbenchApp* pApp = GetStudioApp()) pApp->CloseWorkbookDocument(pWorkbook);
}
