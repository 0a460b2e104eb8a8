// The workbook tree's edit commands: Delete of every catalogue item kind,
// the workbook options and hiding a label (each one undoable step in the
// workbook's document), Duplicate and Change data source, and binding a
// workbook to the open database of its data source.
#include <memory>

#include "client/korbench/query/dbms.h"
#include "client/korbench/shell/choice_dialogs.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/shell/workbook_options_sheet.h"
#include "client/korbench/workbook/workbook_cmds.h"
#include "client/korbench/workbook/workbook_document.h"
#include "client/korbench/workbook/workbook_manager.h"
#include "client/korbench/workbook/workbook_tree.h"
#include "common/dblink/conn_info.h"
#include "common/dblink/data_source_admin.h"
#include "common/dblink/ds_info.h"
#include "resources/korbenchres/resource.h"
#include "winext/app/wait_cursor.h"
#include "workbook/workbook.h"
#include "workbook/workbook_datatype.h"
#include "workbook/workbook_import.h"
#include "workbook/workbook_jov.h"
#include "workbook/workbook_prefs.h"
#include "workbook/workbook_routines.h"

namespace {
namespace tree_edits {

// Runs the command in the document (no document: nothing to record).
// False when the designer declined to go on without undo: then nothing may
// change. The caller's reference stays until Finish.
bool Record(KcWorkbookDocument* pDocument, KcCommand* pCommand) {
  // With no document the callers still make their change, only without an undo step. pCommand is
  // then null, which Finish and the callers' own tests skip.
  if (pDocument == nullptr || pCommand == nullptr) return true;
  // Taken before ExecuteCommand so that pCommand can still be used after the call. On refusal it
  // is given back below, so a caller that gets false must not touch the command again.
  pCommand->AddRef();
  if (pDocument->ExecuteCommand(pCommand)) return true;
  pCommand->Release();
  return false;
}

// The change is made: the command takes its redo state.
void Finish(KcCommand* pCommand) {
  if (pCommand == nullptr) return;
  // Must run after the tree and the workbook have changed, or the redo state would be the one from
  // before the edit. The Release pairs with the AddRef in Record.
  pCommand->EnableRedo();
  pCommand->Release();
}

// Kinds 2 to 12 and host queries, but not a data type inside a data type.
bool MayDelete(const KcWorkbookTree& tree, HTREEITEM hItem, int nKind) {
  // Data type items can nest. One under the Types label may go; one whose parent also has kind 5
  // may not, and GetMenuIdAt shows no menu for it either.
  if (nKind == WTK_DATATYPE) {
    int nParentKind = 0;
    tree.GetItemInfo(tree.GetParentItem(hItem), &nParentKind);
    return nParentKind != WTK_DATATYPE;
  }
  // The range test relies on the enum values being consecutive. A kind numbered between them
  // passes here and then needs its own case in DeleteSelectedItem, or it ends in the default
  // there.
  return (nKind >= WTK_OWNER && nKind <= WTK_PROCEDURE) || nKind == WTK_JOV_QUERY;
}

}  // namespace tree_edits
}  // namespace

// Checks the selection, picks the item to select next, then records the command for the item's
// kind and takes the object out through the matching On... handler. Each false is returned before
// a handler has run, so a refused delete leaves the tree and the workbook's modified mark as they
// were.
bool KcWorkbookTree::DeleteSelectedItem() {
  if (!HasWindow()) return false;
  HTREEITEM hItem = GetSelectedItem();
  int nKind = 0;
  CObject* pRecord = GetItemInfo(hItem, &nKind);
  KcWorkbookBase* pWorkbook = GetItemWorkbook(hItem);
  auto* pCatalog = dynamic_cast<KcWorkbookCatalog*>(pWorkbook);
  // The switch below casts pRecord statically by nKind, so a missing record has to be turned away
  // here. FindSettings is null for a workbook that has no display settings in this tree.
  if (pRecord == nullptr || pCatalog == nullptr || FindSettings(pWorkbook) == nullptr) return false;
  if (!tree_edits::MayDelete(*this, hItem, nKind)) return false;
  if (pWorkbook->IsLoading() || pWorkbook->IsRefreshing()) return false;
  KcWorkbookDocument* pDocument = FindWorkbookDocument(pWorkbook);
  KcWaitCursor wait;
  // The item that follows the removed one (or its owner item when it was
  // the owner's only child).
  HTREEITEM hRemoved = hItem;
  // Example: owner A holds only table T and is followed by owner B. hRemoved becomes A, so B is
  // selected next; starting from T, which has no siblings, the search would end at A, which goes
  // together with T.
  if (nKind == WTK_TABLE || nKind == WTK_PROCEDURE || nKind == WTK_JOV_QUERY) {
    HTREEITEM hParent = GetParentItem(hItem);
    int nParentKind = 0;
    GetItemInfo(hParent, &nParentKind);
    if (nParentKind == WTK_OWNER && GetChildItem(hParent) == hItem && GetNextSiblingItem(hItem) == nullptr)
      hRemoved = hParent;
  }
  // Next sibling, then previous, then parent. This is settled before the delete, because the
  // neighbours of an item can't be asked for once it is gone.
  HTREEITEM hFollow = GetNextSiblingItem(hRemoved);
  if (hFollow == nullptr) hFollow = GetPrevSiblingItem(hRemoved);
  if (hFollow == nullptr) hFollow = GetParentItem(hRemoved);

  // Stays null when the workbook has no document; Record and Finish both accept that.
  KcCommand* pCommand = nullptr;
  switch (nKind) {
    case WTK_OWNER: {
      // The children are gathered first and deleted in a second pass. Deleting items inside the
      // sibling walk would pull hChild away before its next sibling is read.
      TPtrList<KcWorkbookTable> tables;
      TPtrList<KcWorkbookProcedure> procedures;
      for (HTREEITEM hChild = GetChildItem(hItem); hChild != nullptr; hChild = GetNextSiblingItem(hChild)) {
        int nChildKind = 0;
        CObject* pChild = GetItemInfo(hChild, &nChildKind);
        if (nChildKind == WTK_TABLE && pChild != nullptr)
          tables.AddTail(static_cast<KcTableInfo*>(pChild)->GetTable());
        else if (nChildKind == WTK_PROCEDURE && pChild != nullptr)
          procedures.AddTail(static_cast<KcProcedureInfo*>(pChild)->GetProcedure());
      }
      // Children of other kinds are not gathered, so an owner item that groups only host queries
      // has both lists empty and is refused.
      if (tables.IsEmpty() && procedures.IsEmpty()) return false;
      // Tables and procedures alike go as one step that undo reverses.
      if (pDocument != nullptr) pCommand = new KcWorkbookDeleteTablesCmd(pDocument, tables, procedures);
      if (!tree_edits::Record(pDocument, pCommand)) return false;
      // GetNext moves the position on before the handler is called, so the loop never steps from
      // an entry already dealt with.
      for (POSITION position = tables.GetHeadPosition(); position != nullptr;)
        OnTableDeleted(pWorkbook, tables.GetNext(position));
      for (POSITION position = procedures.GetHeadPosition(); position != nullptr;)
        OnProcedureDeleted(pWorkbook, procedures.GetNext(position));
      break;
    }
    case WTK_TABLE: {
      KcWorkbookTable* pTable = static_cast<KcTableInfo*>(pRecord)->GetTable();
      if (pDocument != nullptr) pCommand = new KcWorkbookDeleteTableCmd(pDocument, pTable);
      if (!tree_edits::Record(pDocument, pCommand)) return false;
      OnTableDeleted(pWorkbook, pTable);
      break;
    }
    case WTK_COLUMN: {
      KcWorkbookColumn* pColumn = static_cast<KcWBColumnInfo*>(pRecord)->GetColumn();
      // The table is read and tested before Record, so a column without one is refused while
      // nothing is recorded yet. The handler needs the table as well as the column.
      KcWorkbookTable* pTable = pColumn->GetTable();
      if (pTable == nullptr) return false;
      if (pDocument != nullptr) pCommand = new KcWorkbookDeleteColumnCmd(pDocument, pColumn);
      if (!tree_edits::Record(pDocument, pCommand)) return false;
      OnColumnDeleted(pWorkbook, pTable, pColumn);
      break;
    }
    case WTK_DATATYPE: {
      KcWorkbookDatatype* pDatatype = static_cast<KcDatatypeInfo*>(pRecord)->GetDatatype();
      if (pDocument != nullptr) pCommand = new KcWorkbookDeleteDatatypeCmd(pDocument, pDatatype);
      if (!tree_edits::Record(pDocument, pCommand)) return false;
      OnDatatypeHidden(pWorkbook, pDatatype);
      break;
    }
    case WTK_OPERATOR: {
      KcWorkbookOperator* pOperator = static_cast<KcOperatorInfo*>(pRecord)->GetOperator();
      if (pDocument != nullptr) pCommand = new KcWorkbookDeleteOperatorCmd(pDocument, pOperator);
      if (!tree_edits::Record(pDocument, pCommand)) return false;
      OnOperatorDeleted(pWorkbook, pOperator);
      break;
    }
    case WTK_BOOLEAN_FUNCTION:
    case WTK_GENERAL_FUNCTION: {
      // The two item kinds share one record class; nType tells the command and the handler which
      // group of functions is meant.
      const int nType = nKind == WTK_BOOLEAN_FUNCTION ? OT_BOOLEAN_FUNCTION : OT_GENERAL_FUNCTION;
      KcWorkbookFunction* pFunction = static_cast<KcWBFunctionInfo*>(pRecord)->GetFunction();
      if (pDocument != nullptr) pCommand = new KcWorkbookDeleteFunctionCmd(pDocument, pFunction, nType);
      if (!tree_edits::Record(pDocument, pCommand)) return false;
      OnFunctionDeleted(pWorkbook, nType, pFunction);
      break;
    }
    case WTK_BOOLEAN_OVERLOAD:
    case WTK_GENERAL_OVERLOAD: {
      int nParentKind = 0;
      // An overload is deleted from its function, which only the parent item knows. The
      // dynamic_cast also covers a parent without a record: the result is null and the delete is
      // refused.
      auto* pParent = dynamic_cast<KcWBFunctionInfo*>(GetItemInfo(GetParentItem(hItem), &nParentKind));
      if (pParent == nullptr || (nParentKind != WTK_BOOLEAN_FUNCTION && nParentKind != WTK_GENERAL_FUNCTION))
        return false;
      // Taken from the parent's kind, not the overload's own: a parent of kind 7 gives
      // OT_BOOLEAN_FUNCTION, one of kind 9 OT_GENERAL_FUNCTION.
      const int nType = nParentKind == WTK_BOOLEAN_FUNCTION ? OT_BOOLEAN_FUNCTION : OT_GENERAL_FUNCTION;
      KcWorkbookFunction* pFunction = pParent->GetFunction();
      KcWorkbookFunctionOverload* pOverload = static_cast<KcFunctionOverloadInfo*>(pRecord)->GetFunctionOverload();
      if (pDocument != nullptr)
        pCommand = new KcWorkbookDeleteFunctionOverloadCmd(pDocument, pFunction, pOverload, nType);
      if (!tree_edits::Record(pDocument, pCommand)) return false;
      OnOverloadDeleted(pWorkbook, pFunction, pOverload);
      break;
    }
    case WTK_AGGREGATE: {
      KcWorkbookAggregate* pAggregate = static_cast<KcAggregateInfo*>(pRecord)->GetAggregate();
      if (pDocument != nullptr) pCommand = new KcWorkbookDeleteAggregateCmd(pDocument, pAggregate);
      if (!tree_edits::Record(pDocument, pCommand)) return false;
      OnAggregateDeleted(pWorkbook, pAggregate);
      break;
    }
    case WTK_PROCEDURE: {
      KcWorkbookProcedure* pProcedure = static_cast<KcProcedureInfo*>(pRecord)->GetProcedure();
      if (pDocument != nullptr) pCommand = new KcWorkbookDeleteProcedureCmd(pDocument, pProcedure);
      if (!tree_edits::Record(pDocument, pCommand)) return false;
      OnProcedureDeleted(pWorkbook, pProcedure);
      break;
    }
    case WTK_JOV_QUERY: {
      KcWorkbookQuery* pQuery = static_cast<KcJovQueryInfo*>(pRecord)->GetQuery();
      if (pDocument != nullptr) pCommand = new KcWorkbookDeleteQueryCmd(pDocument, pQuery);
      if (!tree_edits::Record(pDocument, pCommand)) return false;
      OnQueryDeleted(pWorkbook, pQuery);
      break;
    }
    default:
      // No command has been made at this point, so there is no reference to give back.
      return false;
  }
  tree_edits::Finish(pCommand);
  MarkWorkbookModified(pWorkbook);
  // The selection moves only to an item that still belongs to this workbook.
  if (hFollow != nullptr && GetItemWorkbook(hFollow) == pWorkbook) SelectItem(hFollow);
  SetFocus();
  return true;
}

void KcWorkbookTree::OnDelete() {
  // The beep covers every refusal, from an item that can't be deleted to a designer who declined
  // to go on without undo.
  if (!DeleteSelectedItem()) ::MessageBeep(MB_OK);
}

void KcWorkbookTree::OnUpdateDelete(CCmdUI* pCmdUI) {
  HTREEITEM hItem = GetSelectedItem();
  int nKind = 0;
  GetItemInfo(hItem, &nKind);
  const KcWorkbookBase* pWorkbook = GetItemWorkbook(hItem);
  // A quick test for the menu state. DeleteSelectedItem repeats it and also checks the record, the
  // display settings and an owner's children, so an enabled command can still be refused.
  pCmdUI->Enable(pWorkbook != nullptr && !pWorkbook->IsRefreshing() && !pWorkbook->IsLoading() &&
                 tree_edits::MayDelete(*this, hItem, nKind));
}

// ------------------------------------------------------------- options

void KcWorkbookTree::ShowWorkbookOptions() {
  auto* pCatalog = dynamic_cast<KcWorkbookCatalog*>(GetCurrentWorkbook());
  if (pCatalog == nullptr) return;
  // DoModal runs its own message loop, so the command can arrive again while the sheet is up. The
  // flag stops a second sheet over the first.
  if (m_bSheetOpen) {
    ::MessageBeep(MB_OK);
    return;
  }
  // There is no return between here and the line that clears the flag. An early return added in
  // between would leave it set and lock the options out for this tree.
  m_bSheetOpen = true;
  KcKorbenchApp* pApp = GetStudioApp();
  // A full copy, since the sheet writes into the catalogue's own preferences. A pointer to them
  // would show the new values afterwards, and neither the comparison nor the way back would work.
  const KcWorkbookPrefs before(*pCatalog->GetWorkbookPrefs());
  // Show owners belongs to the application, not to the workbook's preferences, so IsEqual doesn't
  // notice it and it is compared on its own.
  const bool bShowedOwners = pApp != nullptr && pApp->GetShowOwners();
  KcPSWorkbookOptions sheet(IDS_WBO_TITLE, this);
  sheet.SetWorkbook(pCatalog);
  if (sheet.DoModal() == IDOK) {
    // OK without a change records no step and leaves the workbook unmarked.
    const bool bChanged = !before.IsEqual(*pCatalog->GetWorkbookPrefs());
    if (bChanged) {
      // The sheet has applied the new preferences: the step keeps the ones
      // from before it opened.
      KcWorkbookDocument* pDocument = FindWorkbookDocument(pCatalog);
      auto* pCommand = pDocument != nullptr ? new KcWorkbookOptionsCmd(pDocument) : nullptr;
      if (pCommand != nullptr) pCommand->SetPreviousPrefs(&before);
      const bool bRecorded = tree_edits::Record(pDocument, pCommand);
      if (bRecorded) {
        MarkWorkbookModified(pCatalog);
        ReloadWorkbook(pCatalog, true);
        if (pCommand != nullptr) {
          // Does the work of Finish for this kind of command: the final state is taken once the
          // new preferences are in force, then the reference from Record is given back.
          pCommand->CaptureFinalState();
          pCommand->Release();
        }
      } else {
        // The sheet's changes are already in the workbook, so declining means copying the old
        // values back.
        pCatalog->GetWorkbookPrefs()->CopyFrom(before);
      }
    }
    const int nWorkbooks = m_pManager != nullptr ? static_cast<int>(m_pManager->GetEntries().GetCount()) : 1;
    // The flag concerns all workbooks, so a flip reloads them all. A lone workbook with changed
    // preferences is left out, as recording its step reloaded it: 1 workbook and bChanged true
    // skips this, 1 and false reloads, 3 reload either way.
    if (pApp != nullptr && pApp->GetShowOwners() != bShowedOwners && (nWorkbooks > 1 || !bChanged)) {
      ReloadAllWorkbooks();
      // Reloading everything loses the user's place, so the current workbook is set again and its
      // item looked up afresh.
      if (m_pManager != nullptr) m_pManager->SetCurrentWorkbook(pCatalog);
      if (HTREEITEM hItem = FindWorkbookItem(pCatalog)) SelectItem(hItem);
    }
  }
  m_bSheetOpen = false;
}

void KcWorkbookTree::OnOptions() { ShowWorkbookOptions(); }

// Hides the selected label by switching off its display preference, as one step of the options
// command. Hiding Data rebuilds the workbook's items; for the other labels only the label's own
// item is removed.
bool KcWorkbookTree::HideSelectedNode() {
  if (!HasWindow()) return false;
  HTREEITEM hItem = GetSelectedItem();
  int nKind = 0;
  GetItemInfo(hItem, &nKind);
  auto* pCatalog = dynamic_cast<KcWorkbookCatalog*>(GetItemWorkbook(hItem));
  if (pCatalog == nullptr || FindSettings(pCatalog) == nullptr) return false;
  if (nKind != WTK_DATA_LABEL && nKind != WTK_TYPES_LABEL && nKind != WTK_FUNCTIONS_LABEL &&
      nKind != WTK_JOV_QUERIES_LABEL)
    return false;
  KcWorkbookDocument* pDocument = FindWorkbookDocument(pCatalog);
  auto* pCommand = pDocument != nullptr ? new KcWorkbookOptionsCmd(pDocument) : nullptr;
  // The preferences still hold their old values here. The setters come after Record, so a refusal
  // needs no way back, unlike in ShowWorkbookOptions.
  if (pCommand != nullptr) pCommand->SetPreviousPrefs(pCatalog->GetWorkbookPrefs());
  if (!tree_edits::Record(pDocument, pCommand)) return false;
  KcWorkbookPrefs* pPrefs = pCatalog->GetWorkbookPrefs();
  if (nKind == WTK_DATA_LABEL) pPrefs->SetShowDataNode(false);
  if (nKind == WTK_TYPES_LABEL) pPrefs->SetShowTypes(false);
  if (nKind == WTK_FUNCTIONS_LABEL) pPrefs->SetShowFunctions(false);
  if (pCommand != nullptr) {
    // Has to follow the setters, or the step would end in the state it began with.
    pCommand->CaptureFinalState();
    pCommand->Release();
  }
  // Without the Data label owners and tables move up under the workbook.
  if (nKind == WTK_DATA_LABEL)
    ReloadWorkbook(pCatalog, true);
  else
    DeleteItem(hItem);
  MarkWorkbookModified(pCatalog);
  return true;
}

void KcWorkbookTree::OnHideNode() { HideSelectedNode(); }

// -------------------------------------------- duplicate and data source

void KcWorkbookTree::DuplicateCurrentWorkbook() {
  // The copy is added to the tree first and asked for its data source afterwards; cancelling that
  // dialog takes the whole duplicate back.
  KcWorkbookBase* pCurrent = GetCurrentWorkbook();
  KcKorbenchApp* pApp = GetStudioApp();
  if (pCurrent == nullptr || pApp == nullptr || pCurrent->IsRefreshing() || pCurrent->IsLoading()) return;
  auto* pTemplate = dynamic_cast<KcWorkbookDocTemplate*>(pApp->FindWorkbookDocTemplate());
  auto* pClone = dynamic_cast<KcWorkbookCatalog*>(pCurrent->Clone());
  if (pClone == nullptr) return;
  pClone->SetTimeCreated();
  KcWorkbookDocument* pDocument = pTemplate != nullptr ? pTemplate->CreateEmptyDocument() : nullptr;
  if (pDocument != nullptr) {
    pDocument->SetModifiedFlag(TRUE);
    pDocument->SetWorkbook(pClone);
    // The document's title names the copy. Without a document or a title, the next free name is
    // used: with Workbook1 and Workbook2 in the tree that is Workbook3.
    pClone->SetDisplayName(pDocument->GetTitle());
  }
  if (pClone->GetDisplayName().IsEmpty()) pClone->SetDisplayName(NextWorkbookName(*this));
  // Cuts the copy's ties to the original's file and connection. Type, user and default database
  // are left for the new data source to fill in, while the data source name stays and becomes the
  // dialog's preset.
  pClone->SetFileName("");
  pClone->SetSavedInDatabase(false);
  pClone->SetDBMSType(static_cast<KeDBMSType>(0));
  pClone->SetUser("");
  pClone->SetDefaultDB("");
  // Must come before ChangeDataSource, which works on the current workbook, and whose
  // ConnectWorkbook ignores a workbook without an entry in the tree.
  AddWorkbook(pClone, true, true);
  if (!ChangeDataSource()) {
    // The clone's document lets it go and closes before the clone is
    // deleted, so that neither deletes what the other holds.
    if (pDocument != nullptr) {
      pDocument->SetWorkbook(nullptr);
      pDocument->OnCloseDocument();
    }
    RemoveWorkbook(pClone);
    if (m_pManager != nullptr) m_pManager->SetCurrentWorkbook(pCurrent);
    if (HTREEITEM hItem = FindWorkbookItem(pCurrent)) SelectItem(hItem);
  }
  if (HasWindow()) SetFocus();
}

void KcWorkbookTree::OnDuplicate() { DuplicateCurrentWorkbook(); }

// Returns true as soon as a data source was chosen and set, whether or not a database was found
// for it. False means no catalogue workbook, a cancelled dialog or an empty choice.
bool KcWorkbookTree::ChangeDataSource() {
  auto* pCatalog = dynamic_cast<KcWorkbookCatalog*>(GetCurrentWorkbook());
  if (pCatalog == nullptr) return false;
  CString strChosen;
  const CString strPreset = pCatalog->GetDataSource();
  INT_PTR nResult = IDCANCEL;
  if (pCatalog->GetType() == WORKBOOK_JOV) {
    KcSelectJovDataSourceDlg dialog(this, &strChosen, &strPreset);
    nResult = dialog.DoModal();
  } else {
    KcSelectODBCDataSourceDlg dialog(this, &strChosen, &strPreset);
    nResult = dialog.DoModal();
  }
  if (nResult != IDOK || strChosen.IsEmpty()) return false;
  // Set before connecting, because ConnectWorkbook takes the name from the workbook.
  pCatalog->SetDataSource(strChosen);
  ConnectWorkbook(pCatalog);
  // ConnectWorkbook fills in type and user only when it creates the database object. Reading them
  // from the connection here covers one that was already open.
  if (KcDbms* pDbms = GetWorkbookDatabase(pCatalog))
    if (KcDbConnInfo* pInfo = pDbms->GetConnInfo()) {
      pCatalog->SetDBMSType(pInfo->GetDBMSType());
      pCatalog->SetUser(pInfo->GetUserNameW());
    }
  MarkWorkbookModified(pCatalog);
  return true;
}

void KcWorkbookTree::OnChangeDataSource() { ChangeDataSource(); }

// Describes the workbook's data source as connection info, looks for an open database that fits,
// creates one if there is none and the source is known, and binds the result to the workbook.
void KcWorkbookTree::ConnectWorkbook(KcWorkbookBase* pWorkbook) {
  auto* pCatalog = dynamic_cast<KcWorkbookCatalog*>(pWorkbook);
  KcKorbenchApp* pApp = GetStudioApp();
  if (pCatalog == nullptr || pApp == nullptr || FindEntry(pWorkbook) == nullptr) return;
  const CString strDataSource = pCatalog->GetDataSource();
  if (strDataSource.IsEmpty()) return;
  // Picks the connection class and the workbook class together; the static casts further down
  // depend on it.
  const bool bJov = pCatalog->GetType() == WORKBOOK_JOV;
  std::unique_ptr<KcDbConnInfoDataSource> info;
  if (bJov)
    info = std::make_unique<KcDbConnInfoJov>();
  else
    info = std::make_unique<KcDbConnInfoODBC>();
  info->SetName(strDataSource);
  info->SetDataSource(strDataSource);
  CString strUser;
  if (bJov)
    strUser = static_cast<KcWorkbookJov*>(pCatalog)->GetUser();
  else
    strUser = static_cast<KcWorkbook*>(pCatalog)->GetUser();
  info->SetUserName(strUser);
  info->SetPassword(pCatalog->GetPassword());
  KcDbmsManager* pManager = pApp->GetDbmsManager();
  // The search goes from exact to loose: full connection info, then source and user, then source
  // alone. Example: a workbook wants source Sales as ann and only Sales as bob is open; the third
  // search finds it, and no second connection is made.
  KcDbms* pDbms = pManager != nullptr ? pManager->FindDbmsByConnInfo(info.get()) : nullptr;
  if (pDbms == nullptr && pManager != nullptr) pDbms = pManager->FindDbms(strDataSource, strUser);
  if (pDbms == nullptr && pManager != nullptr) pDbms = pManager->FindDbms(strDataSource);
  if (pDbms == nullptr && pManager != nullptr) {
    bool bKnown = true;
    // Only ODBC names are checked, with both values of the flag; one hit is enough. Host sources
    // count as known.
    if (!bJov) bKnown = DoesDataSourceExist(strDataSource, false) || DoesDataSourceExist(strDataSource, true);
    if (bKnown) {
      if (bJov)
        LoadDsInfoJov(static_cast<KcDbConnInfoJov*>(info.get()));
      else
        LoadDsInfo(static_cast<KcDbConnInfoODBC*>(info.get()));
      // Built after the load above, so that the info carries the data source's details. The
      // unique_ptr still owns info, which is deleted when this method returns.
      pDbms = new KcDbms(info.get());
      pManager->AddDbms(pDbms);
      // Only for a newly created database: the data source's own type, database and user replace
      // those of the workbook.
      if (const KcDsInfo* pDsInfo = info->GetDsInfo()) {
        CString strDatabase;
        CString strDsUser;
        pDsInfo->GetDatabase(strDatabase);
        pDsInfo->GetUser(strDsUser);
        pCatalog->SetDBMSType(pDsInfo->GetDBMSType());
        pCatalog->SetDefaultDB(strDatabase);
        pCatalog->SetUser(strDsUser);
      }
    }
  }
  // Also reached with pDbms null, when no database is open and the source is unknown.
  // ChangeDataSource therefore tests what GetWorkbookDatabase gives back.
  SetWorkbookDatabase(pWorkbook, pDbms);
}

void KcWorkbookTree::CloseWorkbookOfDbms(KcDbms* pDbms, KcWorkbookBase* pWorkbook, bool bWait) {
  // Comes before the closing and even when the workbook is not in this tree, so that the thread is
  // told to stop before the document goes.
  if (pDbms != nullptr) pDbms->StopCatalogThread(bWait);
  if (pWorkbook == nullptr || FindEntry(pWorkbook) == nullptr) return;
  if (KcWorkbookDocument* pDocument = FindWorkbookDocument(pWorkbook)) {
    // Unsaved changes are dropped: the flag is cleared and nothing here saves the document or asks
    // about it.
    pDocument->SetModifiedFlag(FALSE);
    pDocument->OnCloseDocument();
  }
}
