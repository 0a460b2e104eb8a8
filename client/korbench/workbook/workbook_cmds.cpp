#include "client/korbench/workbook/workbook_cmds.h"

#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/workbook/workbook_tree.h"
#include "resources/korbenchres/resource.h"
#include "workbook/workbook.h"
#include "workbook/workbook_table.h"

namespace {

bool UsesColumn(const KcWorkbookKeyList* pColumns, const KcWorkbookColumn* pColumn) {
  return pColumns != nullptr && pColumns->Find(const_cast<KcWorkbookColumn*>(pColumn)) != nullptr;
}

KcWorkbookTree* StudioWorkbookTree() {
  KcKorbenchApp* pApp = GetStudioApp();
  return pApp != nullptr ? pApp->GetWorkbookTree() : nullptr;
}

}  // namespace

KcWorkbookForeignKeyInfoList::~KcWorkbookForeignKeyInfoList() {
  while (!IsEmpty()) delete RemoveHead();
}

void KcWorkbookForeignKeyInfoList::AddKey(const KcWorkbookForeignKey* pKey) {
  AddTail(new KcWorkbookForeignKeyInfo(pKey));
  m_types.push_back(static_cast<int>(pKey->GetType()));
}

void KcWorkbookForeignKeyInfoList::RecreateKeys(KcWorkbookBase* pWorkbook) const {
  auto* pCatalog = dynamic_cast<KcWorkbookCatalog*>(pWorkbook);
  if (pCatalog == nullptr) return;
  size_t index = 0;
  for (POSITION position = GetHeadPosition(); position != nullptr; ++index) {
    KcWorkbookForeignKey* pKey = GetNext(position)->RecreateForeignKey(pCatalog->GetTableList());
    if (pKey == nullptr) continue;
    if (index < m_types.size()) pKey->SetType(static_cast<KeFKType>(m_types[index]));
    KcWorkbookTable* pOrigin = pKey->GetOriginTable();
    if (pOrigin->GetForeignKeyList()->FindKey(pKey) != nullptr)
      delete pKey;
    else
      pOrigin->AddForeignKey(pKey);
  }
}

// ------------------------------------------------------------------ base

KcWorkbookCmd::KcWorkbookCmd(KcWorkbookDocument* pDocument, UINT nUndoTextId)
    : KcWorkbookDocCmd(pDocument, nUndoTextId, false), m_pStartingWorkbook(pDocument->GetWorkbook()) {}

KcWorkbookDocument* KcWorkbookCmd::GetWorkbookDocument() const {
  return static_cast<KcWorkbookDocument*>(GetCommandDocument());
}

KcWorkbookBase* KcWorkbookCmd::GetWorkbook() const { return GetWorkbookDocument()->GetWorkbook(); }

// ----------------------------------------------------------- delete table

KcWorkbookDeleteTableCmd::KcWorkbookDeleteTableCmd(KcWorkbookDocument* pDocument, KcWorkbookTable* pTable)
    : KcWorkbookCmd(pDocument, IDS_WB_UNDO_DELETE_TABLE), m_pTable(pTable) {}

KcWorkbookDeleteTableCmd::~KcWorkbookDeleteTableCmd() { delete m_pKeptTable; }

bool KcWorkbookDeleteTableCmd::EnableUndo() {
  if (IsUndoable()) return true;
  auto* pCatalog = dynamic_cast<KcWorkbookCatalog*>(GetWorkbook());
  if (pCatalog == nullptr || m_pTable == nullptr) return false;
  m_pKeptTable = m_pTable->Clone();
  KcWorkbookKeyList* pPrimary = m_pTable->GetPrimaryKeyList();
  for (POSITION position = pPrimary->GetHeadPosition(); position != nullptr;)
    m_primaryKeyNames.AddTail(pPrimary->GetNext(position)->GetName());
  // Its own keys, then every key of another table to it.
  KcWorkbookForeignKeyList* pOwn = m_pTable->GetForeignKeyList();
  for (POSITION position = pOwn->GetHeadPosition(); position != nullptr;)
    m_keys.AddKey(pOwn->GetNext(position));
  KcWorkbookTableList* pTables = pCatalog->GetTableList();
  for (POSITION position = pTables->GetHeadPosition(); position != nullptr;) {
    KcWorkbookTable* pOther = pTables->GetNext(position);
    if (pOther == m_pTable) continue;
    KcWorkbookForeignKeyList* pKeys = pOther->GetForeignKeyList();
    for (POSITION at = pKeys->GetHeadPosition(); at != nullptr;) {
      KcWorkbookForeignKey* pKey = pKeys->GetNext(at);
      if (pKey->GetDestinationTable() == m_pTable) m_keys.AddKey(pKey);
    }
  }
  SetFlag(Undoable);
  return true;
}

bool KcWorkbookDeleteTableCmd::EnableRedo() {
  m_pTable = nullptr;
  SetFlag(Redoable);
  return true;
}

bool KcWorkbookDeleteTableCmd::Undo() {
  if (!KcWorkbookCmd::Undo()) return false;
  auto* pCatalog = dynamic_cast<KcWorkbookCatalog*>(GetWorkbook());
  if (pCatalog == nullptr || m_pKeptTable == nullptr) return false;
  KcWorkbookTable* pTable = m_pKeptTable->Clone();
  pTable->SetWorkbook(pCatalog);
  for (POSITION position = m_primaryKeyNames.GetHeadPosition(); position != nullptr;)
    if (KcWorkbookColumn* pColumn = pTable->FindColumn(m_primaryKeyNames.GetNext(position)))
      pTable->AddPrimaryKeyColumn(pColumn);
  pCatalog->AddTable(pTable);
  m_keys.RecreateKeys(pCatalog);
  if (KcWorkbookTree* pTree = StudioWorkbookTree()) pTree->OnTableInserted(pCatalog, pTable);
  return true;
}

bool KcWorkbookDeleteTableCmd::Redo() {
  if (!KcWorkbookCmd::Redo()) return false;
  auto* pCatalog = dynamic_cast<KcWorkbookCatalog*>(GetWorkbook());
  if (pCatalog == nullptr || m_pKeptTable == nullptr) return false;
  KcWorkbookTable* pTable = pCatalog->FindTable(m_pKeptTable->GetOwnerDirect(), m_pKeptTable->GetName());
  if (pTable == nullptr) return false;
  if (KcWorkbookTree* pTree = StudioWorkbookTree())
    pTree->OnTableDeleted(pCatalog, pTable);
  else
    pCatalog->DeleteTable(pTable);
  return true;
}

// ---------------------------------------------------------- delete column

KcWorkbookDeleteColumnCmd::KcWorkbookDeleteColumnCmd(KcWorkbookDocument* pDocument, KcWorkbookColumn* pColumn)
    : KcWorkbookCmd(pDocument, IDS_WB_UNDO_DELETE_COLUMN), m_pColumn(pColumn) {}

KcWorkbookDeleteColumnCmd::~KcWorkbookDeleteColumnCmd() { delete m_pKeptColumn; }

bool KcWorkbookDeleteColumnCmd::EnableUndo() {
  if (IsUndoable()) return true;
  auto* pCatalog = dynamic_cast<KcWorkbookCatalog*>(GetWorkbook());
  KcWorkbookTable* pTable = m_pColumn != nullptr ? m_pColumn->GetTable() : nullptr;
  if (pCatalog == nullptr || pTable == nullptr) return false;
  m_pKeptColumn = m_pColumn->Clone();
  m_strTableOwner = pTable->GetOwnerDirect();
  m_strTableName = pTable->GetName();
  m_bPrimary = pTable->GetPrimaryKeyList()->Find(m_pColumn) != nullptr;
  m_nPosition = 0;
  for (POSITION position = pTable->GetColumnList()->GetHeadPosition(); position != nullptr; ++m_nPosition)
    if (pTable->GetColumnList()->GetNext(position) == m_pColumn) break;
  // Every key on either side of the column: the key itself and the key that
  // implies it (its reverse) both use it.
  KcWorkbookTableList* pTables = pCatalog->GetTableList();
  for (POSITION position = pTables->GetHeadPosition(); position != nullptr;) {
    KcWorkbookForeignKeyList* pKeys = pTables->GetNext(position)->GetForeignKeyList();
    for (POSITION at = pKeys->GetHeadPosition(); at != nullptr;) {
      KcWorkbookForeignKey* pKey = pKeys->GetNext(at);
      if (UsesColumn(pKey->GetKeyList(), m_pColumn) || UsesColumn(pKey->GetForeignKeyList(), m_pColumn))
        m_keys.AddKey(pKey);
    }
  }
  SetFlag(Undoable);
  return true;
}

bool KcWorkbookDeleteColumnCmd::EnableRedo() {
  m_pColumn = nullptr;
  SetFlag(Redoable);
  return true;
}

bool KcWorkbookDeleteColumnCmd::Undo() {
  if (!KcWorkbookCmd::Undo()) return false;
  auto* pCatalog = dynamic_cast<KcWorkbookCatalog*>(GetWorkbook());
  if (pCatalog == nullptr || m_pKeptColumn == nullptr || m_strTableName.IsEmpty()) return false;
  KcWorkbookTable* pTable = pCatalog->FindTable(m_strTableOwner, m_strTableName);
  if (pTable == nullptr) return false;
  KcWorkbookColumn* pColumn = m_pKeptColumn->Clone();
  pColumn->SetParentTable(pTable);
  // Back in its place among the table's columns.
  KcWorkbookColumnList* pColumns = pTable->GetColumnList();
  POSITION before = pColumns->FindIndex(m_nPosition);
  if (before != nullptr)
    pColumns->InsertBefore(before, pColumn);
  else
    pColumns->AddTail(pColumn);
  if (m_bPrimary) pTable->AddPrimaryKeyColumn(pColumn);
  m_keys.RecreateKeys(pCatalog);
  if (KcWorkbookTree* pTree = StudioWorkbookTree()) pTree->OnColumnInserted(pCatalog, pTable, pColumn);
  return true;
}

bool KcWorkbookDeleteColumnCmd::Redo() {
  if (!KcWorkbookCmd::Redo()) return false;
  auto* pCatalog = dynamic_cast<KcWorkbookCatalog*>(GetWorkbook());
  if (pCatalog == nullptr || m_pKeptColumn == nullptr) return false;
  KcWorkbookTable* pTable = pCatalog->FindTable(m_strTableOwner, m_strTableName);
  KcWorkbookColumn* pColumn = pTable != nullptr ? pTable->FindColumn(m_pKeptColumn->GetName()) : nullptr;
  if (pColumn == nullptr) return false;
  if (KcWorkbookTree* pTree = StudioWorkbookTree()) pTree->OnColumnDeleted(pCatalog, pTable, pColumn);
  return true;
}

// --------------------------------------------------- workbook properties

KcWorkbookPropertiesCmd::KcWorkbookPropertiesCmd(KcWorkbookDocument* pDocument)
    : KcWorkbookCmd(pDocument, IDS_WB_UNDO_WORKBOOK_PROPERTIES) {}

void KcWorkbookPropertiesCmd::SetPreviousDescription(const CString& strDescription) {
  m_strBefore = strDescription;
  m_bBeforeGiven = true;
}

bool KcWorkbookPropertiesCmd::EnableUndo() {
  if (IsUndoable()) return true;
  auto* pWorkbook = dynamic_cast<KcWorkbook*>(GetWorkbook());
  if (pWorkbook != nullptr && !m_bBeforeGiven) m_strBefore = pWorkbook->GetDescription();
  m_bBeforeGiven = false;
  SetFlag(Undoable);
  return true;
}

bool KcWorkbookPropertiesCmd::EnableRedo() {
  if (!m_bCapturing || (GetFlags() & Redoable) != 0) return (GetFlags() & Redoable) != 0;
  if (auto* pWorkbook = dynamic_cast<KcWorkbook*>(GetWorkbook())) m_strAfter = pWorkbook->GetDescription();
  SetFlag(Redoable);
  return true;
}

bool KcWorkbookCmd::CaptureFinalState() {
  m_bCapturing = true;
  const bool bRedoable = EnableRedo();
  m_bCapturing = false;
  return bRedoable;
}

bool KcWorkbookPropertiesCmd::SetDescription(const CString& strDescription) const {
  if (auto* pWorkbook = dynamic_cast<KcWorkbook*>(GetWorkbook())) {
    pWorkbook->SetDescription(strDescription);
    if (KcWorkbookTree* pTree = StudioWorkbookTree()) pTree->MarkWorkbookModified(pWorkbook);
  }
  return true;
}

bool KcWorkbookPropertiesCmd::Undo() { return KcWorkbookCmd::Undo() && SetDescription(m_strBefore); }

bool KcWorkbookPropertiesCmd::Redo() { return KcWorkbookCmd::Redo() && SetDescription(m_strAfter); }

// ---------------------------------------------------- whole workbook

KcAnyWorkbookCmd::KcAnyWorkbookCmd(KcWorkbookDocument* pDocument, UINT nUndoTextId)
    : KcWorkbookCmd(pDocument, nUndoTextId) {}

KcAnyWorkbookCmd::~KcAnyWorkbookCmd() {
  delete m_pBefore;
  delete m_pAfter;
}

bool KcAnyWorkbookCmd::EnableUndo() {
  if (IsUndoable()) return true;
  KcWorkbookBase* pWorkbook = GetWorkbook();
  if (pWorkbook == nullptr) return false;
  m_pBefore = pWorkbook->Clone();
  if (m_pBefore == nullptr) return false;
  SetFlag(Undoable);
  return true;
}

bool KcAnyWorkbookCmd::EnableRedo() {
  if ((GetFlags() & Redoable) != 0) return true;
  KcWorkbookBase* pWorkbook = GetWorkbook();
  if (pWorkbook == nullptr) return false;
  m_pAfter = pWorkbook->Clone();
  if (m_pAfter == nullptr) return false;
  SetFlag(Redoable);
  return true;
}

bool KcAnyWorkbookCmd::PutBack(const KcWorkbookBase* pKept) const {
  KcWorkbookTree* pTree = StudioWorkbookTree();
  KcWorkbookBase* pNow = GetWorkbook();
  if (pTree == nullptr || pNow == nullptr || pKept == nullptr) return false;
  KcWorkbookBase* pCopy = const_cast<KcWorkbookBase*>(pKept)->Clone();
  if (pCopy == nullptr) return false;
  pCopy->SetDisplayName(pNow->GetDisplayName());
  pCopy->SetFileName(pNow->GetFileName());
  pCopy->SetSavedInDatabase(pNow->GetSavedInDatabase());
  KcDbms* pDbms = pTree->GetWorkbookDatabase(pNow);
  pTree->ReplaceWorkbook(pNow, pCopy);
  pTree->SetWorkbookDatabase(pCopy, pDbms);
  delete pNow;
  pTree->MarkWorkbookModified(pCopy);
  return true;
}

bool KcAnyWorkbookCmd::Undo() { return KcWorkbookCmd::Undo() && PutBack(m_pBefore); }

bool KcAnyWorkbookCmd::Redo() { return KcWorkbookCmd::Redo() && PutBack(m_pAfter); }
