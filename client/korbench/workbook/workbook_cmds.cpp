/*
 * Undoes and redoes changes to a workbook: deleted catalogue objects, edited descriptions and
 * options, and replaced workbooks. A delete command records its object in EnableUndo, while the
 * object still exists, and later finds it again by names, texts or codes, because live pointers do
 * not survive the deletion. Undo inserts a fresh clone so that the kept copy serves further
 * rounds. The description, options and whole-workbook commands record the state after the change
 * only inside CaptureFinalState, so the order is EnableUndo, the change, CaptureFinalState, then
 * Undo and Redo. The workbook tree, when there is one, is told of the changes.
 */
#include "client/korbench/workbook/workbook_cmds.h"

#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/workbook/workbook_tree.h"
#include "resources/korbenchres/resource.h"
#include "workbook/workbook.h"
#include "workbook/workbook_datatype.h"
#include "workbook/workbook_jov.h"
#include "workbook/workbook_prefs.h"
#include "workbook/workbook_table.h"

namespace {

// Compares pointers, not names, so the column must be the live one from its table. The cast only
// satisfies the parameter type of Find. A missing list uses no column.
bool UsesColumn(const KcWorkbookKeyList* pColumns, const KcWorkbookColumn* pColumn) {
  return pColumns != nullptr && pColumns->Find(const_cast<KcWorkbookColumn*>(pColumn)) != nullptr;
}

// Null without an application, and possibly null with one, so callers test the result and either
// change the catalogue directly or skip the notice to the tree.
KcWorkbookTree* StudioWorkbookTree() {
  KcKorbenchApp* pApp = GetStudioApp();
  return pApp != nullptr ? pApp->GetWorkbookTree() : nullptr;
}

}  // namespace

// The list owns the descriptions that AddKey creates.
KcWorkbookForeignKeyInfoList::~KcWorkbookForeignKeyInfoList() {
  while (!IsEmpty()) delete RemoveHead();
}

// Stores a description of the key instead of its pointer, so the key itself may be deleted
// afterwards. The type goes into m_types at the same index; both must grow together, because
// RecreateKeys pairs them by position.
void KcWorkbookForeignKeyInfoList::AddKey(const KcWorkbookForeignKey* pKey) {
  AddTail(new KcWorkbookForeignKeyInfo(pKey));
  m_types.push_back(static_cast<int>(pKey->GetType()));
}

// Rebuilds the recorded keys against the tables now in the catalogue, so the tables and columns
// they join must be back before this runs. A workbook that is not a catalogue is left alone.
void KcWorkbookForeignKeyInfoList::RecreateKeys(KcWorkbookBase* pWorkbook) const {
  auto* pCatalog = dynamic_cast<KcWorkbookCatalog*>(pWorkbook);
  if (pCatalog == nullptr) return;
  size_t index = 0;
  for (POSITION position = GetHeadPosition(); position != nullptr; ++index) {
    KcWorkbookForeignKey* pKey = GetNext(position)->RecreateForeignKey(pCatalog->GetTableList());
    // A key that cannot be rebuilt is passed over. The loop header still advances index, so the
    // next key keeps its own type: if the second of three fails, the third still reads m_types[2].
    if (pKey == nullptr) continue;
    if (index < m_types.size()) pKey->SetType(static_cast<KeFKType>(m_types[index]));
    KcWorkbookTable* pOrigin = pKey->GetOriginTable();
    // The origin table may already hold an equal key. The rebuilt one is then deleted, since no
    // table has taken it over; otherwise it goes to the table.
    if (pOrigin->GetForeignKeyList()->FindKey(pKey) != nullptr)
      delete pKey;
    else
      pOrigin->AddForeignKey(pKey);
  }
}

// ------------------------------------------------------------------ base

KcWorkbookCmd::KcWorkbookCmd(KcWorkbookDocument* pDocument, UINT nUndoTextId)
    : KcWorkbookDocCmd(pDocument, nUndoTextId, false), m_pStartingWorkbook(pDocument->GetWorkbook()) {}

// The cast holds because the constructor accepts only a KcWorkbookDocument.
KcWorkbookDocument* KcWorkbookCmd::GetWorkbookDocument() const {
  return static_cast<KcWorkbookDocument*>(GetCommandDocument());
}

// Asks the document on each call instead of keeping a pointer, because KcAnyWorkbookCmd::PutBack
// deletes the workbook it replaces.
KcWorkbookBase* KcWorkbookCmd::GetWorkbook() const { return GetWorkbookDocument()->GetWorkbook(); }

// ----------------------------------------------------------- delete table

KcWorkbookDeleteTableCmd::KcWorkbookDeleteTableCmd(KcWorkbookDocument* pDocument, KcWorkbookTable* pTable)
    : KcWorkbookCmd(pDocument, IDS_WB_UNDO_DELETE_TABLE), m_pTable(pTable) {}

KcWorkbookDeleteTableCmd::~KcWorkbookDeleteTableCmd() { delete m_pKeptTable; }

// Must run while m_pTable is still in the catalogue. A second call returns at once, which keeps
// the first clone from being lost and the keys from being recorded twice. False means that nothing
// was kept and the deletion cannot be undone.
bool KcWorkbookDeleteTableCmd::EnableUndo() {
  if (IsUndoable()) return true;
  auto* pCatalog = dynamic_cast<KcWorkbookCatalog*>(GetWorkbook());
  if (pCatalog == nullptr || m_pTable == nullptr) return false;
  m_pKeptTable = m_pTable->Clone();
  // The primary key list points at the columns of the table being deleted, so the names are kept
  // and looked up in the clone at Undo.
  KcWorkbookKeyList* pPrimary = m_pTable->GetPrimaryKeyList();
  for (POSITION position = pPrimary->GetHeadPosition(); position != nullptr;)
    m_primaryKeyNames.AddTail(pPrimary->GetNext(position)->GetName());
  // Its own keys, then every key of another table to it.
  KcWorkbookForeignKeyList* pOwn = m_pTable->GetForeignKeyList();
  for (POSITION position = pOwn->GetHeadPosition(); position != nullptr;)
    m_keys.AddKey(pOwn->GetNext(position));
  // Both directions are needed. If EMP refers to DEPT, deleting EMP records EMP's key from its own
  // list and the reverse from DEPT's list. The table itself is skipped in this walk, as its keys,
  // including those to itself, are recorded above.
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
  // From here on the command works from its kept copy and must not touch the table that was
  // deleted.
  m_pTable = nullptr;
  SetFlag(Redoable);
  return true;
}

bool KcWorkbookDeleteTableCmd::Undo() {
  if (!KcWorkbookCmd::Undo()) return false;
  auto* pCatalog = dynamic_cast<KcWorkbookCatalog*>(GetWorkbook());
  if (pCatalog == nullptr || m_pKeptTable == nullptr) return false;
  // A clone of the clone goes into the catalogue, and m_pKeptTable stays with the command for the
  // next Redo and Undo.
  KcWorkbookTable* pTable = m_pKeptTable->Clone();
  pTable->SetWorkbook(pCatalog);
  for (POSITION position = m_primaryKeyNames.GetHeadPosition(); position != nullptr;)
    if (KcWorkbookColumn* pColumn = pTable->FindColumn(m_primaryKeyNames.GetNext(position)))
      pTable->AddPrimaryKeyColumn(pColumn);
  // The table has to be in the catalogue before the keys, since RecreateKeys looks for both ends
  // in the catalogue's table list. The tree is told last, when table and keys are complete.
  pCatalog->AddTable(pTable);
  m_keys.RecreateKeys(pCatalog);
  if (KcWorkbookTree* pTree = StudioWorkbookTree()) pTree->OnTableInserted(pCatalog, pTable);
  return true;
}

bool KcWorkbookDeleteTableCmd::Redo() {
  if (!KcWorkbookCmd::Redo()) return false;
  auto* pCatalog = dynamic_cast<KcWorkbookCatalog*>(GetWorkbook());
  if (pCatalog == nullptr || m_pKeptTable == nullptr) return false;
  // Looks the table up by owner and name, because each Undo puts in a new object. If it has been
  // renamed or removed since, Redo fails and changes nothing in the catalogue.
  KcWorkbookTable* pTable = pCatalog->FindTable(m_pKeptTable->GetOwnerDirect(), m_pKeptTable->GetName());
  if (pTable == nullptr) return false;
  // With a tree, its handler is called in place of DeleteTable, so the removal is left to it.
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

// Needs the column still in its table: the position, the primary key test and the search for keys
// all compare the live pointer.
bool KcWorkbookDeleteColumnCmd::EnableUndo() {
  if (IsUndoable()) return true;
  auto* pCatalog = dynamic_cast<KcWorkbookCatalog*>(GetWorkbook());
  KcWorkbookTable* pTable = m_pColumn != nullptr ? m_pColumn->GetTable() : nullptr;
  if (pCatalog == nullptr || pTable == nullptr) return false;
  m_pKeptColumn = m_pColumn->Clone();
  m_strTableOwner = pTable->GetOwnerDirect();
  m_strTableName = pTable->GetName();
  m_bPrimary = pTable->GetPrimaryKeyList()->Find(m_pColumn) != nullptr;
  // Ends as the zero-based index of the column. For columns A, B, C and a deleted B, A raises it
  // to 1 and the match on B breaks before the next increment.
  m_nPosition = 0;
  for (POSITION position = pTable->GetColumnList()->GetHeadPosition(); position != nullptr; ++m_nPosition)
    if (pTable->GetColumnList()->GetNext(position) == m_pColumn) break;
  // Every key on either side of the column: the key itself and the key that
  // implies it (its reverse) both use it.
  KcWorkbookTableList* pTables = pCatalog->GetTableList();
  // Walks all tables, the column's own included, so both keys of a relationship are recorded, each
  // from the table that holds it.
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
  // The column is gone after the change; Undo and Redo use the table's owner and name and the kept
  // column.
  m_pColumn = nullptr;
  SetFlag(Redoable);
  return true;
}

bool KcWorkbookDeleteColumnCmd::Undo() {
  if (!KcWorkbookCmd::Undo()) return false;
  auto* pCatalog = dynamic_cast<KcWorkbookCatalog*>(GetWorkbook());
  if (pCatalog == nullptr || m_pKeptColumn == nullptr || m_strTableName.IsEmpty()) return false;
  // The table may be another object than at deletion time, for example after its own deletion was
  // undone, so it is found by name. Without it there is nowhere to put the column.
  KcWorkbookTable* pTable = pCatalog->FindTable(m_strTableOwner, m_strTableName);
  if (pTable == nullptr) return false;
  KcWorkbookColumn* pColumn = m_pKeptColumn->Clone();
  pColumn->SetParentTable(pTable);
  // Back in its place among the table's columns.
  KcWorkbookColumnList* pColumns = pTable->GetColumnList();
  // Index 1 in the remaining A, C finds C, and B goes before it. A column that was last has an
  // index equal to the present count, so nothing is found and it goes to the end.
  POSITION before = pColumns->FindIndex(m_nPosition);
  if (before != nullptr)
    pColumns->InsertBefore(before, pColumn);
  else
    pColumns->AddTail(pColumn);
  // The column must be in the table before it rejoins the primary key and before the keys that use
  // it are rebuilt.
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

// For a caller that has changed the description already. Call it before EnableUndo, which would
// otherwise read the changed text as the earlier one.
void KcWorkbookPropertiesCmd::SetPreviousDescription(const CString& strDescription) {
  m_strBefore = strDescription;
  m_bBeforeGiven = true;
}

bool KcWorkbookPropertiesCmd::EnableUndo() {
  if (IsUndoable()) return true;
  auto* pWorkbook = dynamic_cast<KcWorkbook*>(GetWorkbook());
  if (pWorkbook != nullptr && !m_bBeforeGiven) m_strBefore = pWorkbook->GetDescription();
  // The given text serves one EnableUndo only.
  m_bBeforeGiven = false;
  SetFlag(Undoable);
  return true;
}

// Outside CaptureFinalState this only reports whether the final text is already recorded.
// Recording at any other moment could store a description that is not yet the final one.
bool KcWorkbookPropertiesCmd::EnableRedo() {
  if (!m_bCapturing || (GetFlags() & Redoable) != 0) return (GetFlags() & Redoable) != 0;
  if (auto* pWorkbook = dynamic_cast<KcWorkbook*>(GetWorkbook())) m_strAfter = pWorkbook->GetDescription();
  SetFlag(Redoable);
  return true;
}

// Opens the short window in which EnableRedo may record the state after the change. The flag is
// cleared again at once, so later calls of EnableRedo only report.
bool KcWorkbookCmd::CaptureFinalState() {
  m_bCapturing = true;
  const bool bRedoable = EnableRedo();
  m_bCapturing = false;
  return bRedoable;
}

// Marks the workbook as modified for Undo as well as Redo, since either one changes the text.
// Returns true even when the workbook is of another kind and nothing is set.
bool KcWorkbookPropertiesCmd::SetDescription(const CString& strDescription) const {
  if (auto* pWorkbook = dynamic_cast<KcWorkbook*>(GetWorkbook())) {
    pWorkbook->SetDescription(strDescription);
    if (KcWorkbookTree* pTree = StudioWorkbookTree()) pTree->MarkWorkbookModified(pWorkbook);
  }
  return true;
}

// The base step comes first; when it refuses, the description stays as it is.
bool KcWorkbookPropertiesCmd::Undo() { return KcWorkbookCmd::Undo() && SetDescription(m_strBefore); }

bool KcWorkbookPropertiesCmd::Redo() { return KcWorkbookCmd::Redo() && SetDescription(m_strAfter); }

// ---------------------------------------------------- whole workbook

KcAnyWorkbookCmd::KcAnyWorkbookCmd(KcWorkbookDocument* pDocument, UINT nUndoTextId)
    : KcWorkbookCmd(pDocument, nUndoTextId) {}

// Both snapshots belong to the command. PutBack gives away only clones of them, so they are still
// here to delete.
KcAnyWorkbookCmd::~KcAnyWorkbookCmd() {
  delete m_pBefore;
  delete m_pAfter;
}

bool KcAnyWorkbookCmd::EnableUndo() {
  if (IsUndoable()) return true;
  // A snapshot that is already present is kept, so a state recorded before the change is not
  // overwritten by a later one.
  if (m_pBefore == nullptr) {
    KcWorkbookBase* pWorkbook = GetWorkbook();
    if (pWorkbook == nullptr) return false;
    m_pBefore = pWorkbook->Clone();
    if (m_pBefore == nullptr) return false;
  }
  SetFlag(Undoable);
  return true;
}

bool KcAnyWorkbookCmd::EnableRedo() {
  if ((GetFlags() & Redoable) != 0) return true;
  if (!m_bCapturing) return false;
  // The changed workbook may be a different object from the one in the document; when m_pChanged
  // is set, it is the one recorded.
  KcWorkbookBase* pWorkbook = m_pChanged != nullptr ? m_pChanged : GetWorkbook();
  if (pWorkbook == nullptr) return false;
  m_pAfter = pWorkbook->Clone();
  if (m_pAfter == nullptr) return false;
  SetFlag(Redoable);
  return true;
}

bool KcAnyWorkbookCmd::CaptureFinalState() {
  m_bCapturing = true;
  const bool bRedoable = EnableRedo();
  m_bCapturing = false;
  return bRedoable;
}

// Replaces the whole workbook by a clone of the snapshot and deletes the present one, so pointers
// into the old workbook are invalid afterwards. The tree makes the swap, and without it nothing
// happens and the step fails.
bool KcAnyWorkbookCmd::PutBack(const KcWorkbookBase* pKept) const {
  KcWorkbookTree* pTree = StudioWorkbookTree();
  KcWorkbookBase* pNow = GetWorkbook();
  if (pTree == nullptr || pNow == nullptr || pKept == nullptr) return false;
  KcWorkbookBase* pCopy = const_cast<KcWorkbookBase*>(pKept)->Clone();
  if (pCopy == nullptr) return false;
  // Name, file and database state come from the present workbook, not the snapshot. A workbook
  // saved under a new file name after the change keeps that name through Undo.
  pCopy->SetDisplayName(pNow->GetDisplayName());
  pCopy->SetFileName(pNow->GetFileName());
  pCopy->SetSavedInDatabase(pNow->GetSavedInDatabase());
  // Read before the swap, while the tree still knows the old workbook, and handed to the copy
  // afterwards.
  KcDbms* pDbms = pTree->GetWorkbookDatabase(pNow);
  pTree->ReplaceWorkbook(pNow, pCopy);
  pTree->SetWorkbookDatabase(pCopy, pDbms);
  // Deleted only after the tree has let go of it and its last value has been read.
  delete pNow;
  pTree->MarkWorkbookModified(pCopy);
  return true;
}

bool KcAnyWorkbookCmd::Undo() { return KcWorkbookCmd::Undo() && PutBack(m_pBefore); }

bool KcAnyWorkbookCmd::Redo() { return KcWorkbookCmd::Redo() && PutBack(m_pAfter); }

// ------------------------------------------------------- workbook options

KcWorkbookOptionsCmd::KcWorkbookOptionsCmd(KcWorkbookDocument* pDocument)
    : KcWorkbookCmd(pDocument, IDS_WB_UNDO_OPTIONS) {}

KcWorkbookOptionsCmd::~KcWorkbookOptionsCmd() {
  delete m_pBefore;
  delete m_pAfter;
}

// For a caller whose options have changed before the command starts. Takes its own clone, so the
// caller keeps pPrefs; a repeated call replaces the earlier clone, and null leaves things as they
// are.
void KcWorkbookOptionsCmd::SetPreviousPrefs(const KcWorkbookPrefs* pPrefs) {
  if (pPrefs == nullptr) return;
  delete m_pBefore;
  m_pBefore = pPrefs->Clone();
  m_bBeforeGiven = true;
}

bool KcWorkbookOptionsCmd::EnableUndo() {
  if (IsUndoable()) return true;
  auto* pCatalog = dynamic_cast<KcWorkbookCatalog*>(GetWorkbook());
  if (pCatalog == nullptr) return false;
  // Without options handed in, the present ones are the state to return to, so this must run
  // before the change.
  if (!m_bBeforeGiven) {
    delete m_pBefore;
    m_pBefore = pCatalog->GetWorkbookPrefs()->Clone();
  }
  m_bBeforeGiven = false;
  SetFlag(Undoable);
  return true;
}

bool KcWorkbookOptionsCmd::EnableRedo() {
  // The Redoable test also keeps a second capture from replacing m_pAfter without deleting it.
  if (!m_bCapturing || (GetFlags() & Redoable) != 0) return (GetFlags() & Redoable) != 0;
  auto* pCatalog = dynamic_cast<KcWorkbookCatalog*>(GetWorkbook());
  if (pCatalog == nullptr) return false;
  m_pAfter = pCatalog->GetWorkbookPrefs()->Clone();
  SetFlag(Redoable);
  return true;
}

bool KcWorkbookOptionsCmd::CaptureFinalState() {
  m_bCapturing = true;
  const bool bRedoable = EnableRedo();
  m_bCapturing = false;
  return bRedoable;
}

bool KcWorkbookOptionsCmd::PutBack(const KcWorkbookPrefs* pPrefs) const {
  auto* pCatalog = dynamic_cast<KcWorkbookCatalog*>(GetWorkbook());
  // With no catalogue or no recorded options there is nothing to copy, and the step still counts
  // as done.
  if (pCatalog == nullptr || pPrefs == nullptr) return true;
  // Copies into the catalogue's own options object instead of replacing it, so pointers to that
  // object stay valid. The tree is reloaded afterwards, when the new values are in place.
  pCatalog->GetWorkbookPrefs()->CopyFrom(*pPrefs);
  if (KcWorkbookTree* pTree = StudioWorkbookTree()) {
    pTree->ReloadWorkbook(pCatalog, true);
    pTree->MarkWorkbookModified(pCatalog);
  }
  return true;
}

bool KcWorkbookOptionsCmd::Undo() { return KcWorkbookCmd::Undo() && PutBack(m_pBefore); }

bool KcWorkbookOptionsCmd::Redo() { return KcWorkbookCmd::Redo() && PutBack(m_pAfter); }

// ------------------------------------------------- other catalogue objects

KcWorkbookCatalog* KcWorkbookDeleteObjectCmd::GetCatalog() const {
  // Null when the workbook is not a catalogue, which each of the steps below tests.
  return dynamic_cast<KcWorkbookCatalog*>(GetWorkbook());
}

// The shared frame for deleting one kind of object: the derived class supplies Keep, Forget,
// PutBack and TakeAway. When Keep returns false, the command does not become undoable.
bool KcWorkbookDeleteObjectCmd::EnableUndo() {
  if (IsUndoable()) return true;
  KcWorkbookCatalog* pCatalog = GetCatalog();
  if (pCatalog == nullptr || !Keep(pCatalog)) return false;
  SetFlag(Undoable);
  return true;
}

bool KcWorkbookDeleteObjectCmd::EnableRedo() {
  // Lets the derived class drop its pointers to live objects, which the deletion makes invalid.
  Forget();
  SetFlag(Redoable);
  return true;
}

bool KcWorkbookDeleteObjectCmd::Undo() {
  if (!KcWorkbookCmd::Undo()) return false;
  KcWorkbookCatalog* pCatalog = GetCatalog();
  return pCatalog != nullptr && PutBack(pCatalog);
}

// TakeAway repeats the deletion on whatever object matches now, and its false reaches the caller
// when none does.
bool KcWorkbookDeleteObjectCmd::Redo() {
  if (!KcWorkbookCmd::Redo()) return false;
  KcWorkbookCatalog* pCatalog = GetCatalog();
  return pCatalog != nullptr && TakeAway(pCatalog);
}

// ----------------------------------------------------------- delete owner

KcWorkbookDeleteTablesCmd::KcWorkbookDeleteTablesCmd(KcWorkbookDocument* pDocument,
                                                     const TPtrList<KcWorkbookTable>& tables,
                                                     const TPtrList<KcWorkbookProcedure>& procedures)
    : KcWorkbookDeleteObjectCmd(pDocument, IDS_WB_UNDO_DELETE_OWNER), m_tables(tables), m_procedures(procedures) {}

// Only the kept clones and name lists are deleted here; m_tables and m_procedures merely point at
// the catalogue's objects.
KcWorkbookDeleteTablesCmd::~KcWorkbookDeleteTablesCmd() {
  while (!m_keptTables.IsEmpty()) delete m_keptTables.RemoveHead();
  while (!m_keptProcedures.IsEmpty()) delete m_keptProcedures.RemoveHead();
  for (CStringList* pNames : m_primaryKeyNames) delete pNames;
}

// Records the tables with their primary keys, the relationships around them and the procedures,
// all while the listed objects are still live.
bool KcWorkbookDeleteTablesCmd::Keep(KcWorkbookCatalog* pCatalog) {
  for (POSITION position = m_tables.GetHeadPosition(); position != nullptr;) {
    KcWorkbookTable* pTable = m_tables.GetNext(position);
    m_keptTables.AddTail(pTable->Clone());
    // One name list per table, added even when the table has no primary key, so that index i of
    // m_primaryKeyNames always belongs to table i of m_keptTables.
    auto* pNames = new CStringList;
    KcWorkbookKeyList* pPrimary = pTable->GetPrimaryKeyList();
    for (POSITION at = pPrimary->GetHeadPosition(); at != nullptr;) pNames->AddTail(pPrimary->GetNext(at)->GetName());
    m_primaryKeyNames.push_back(pNames);
  }
  // Every key of the listed tables and every key of another table to one.
  KcWorkbookTableList* pTables = pCatalog->GetTableList();
  // A single walk records each key once. With A and B both listed and related, A's key and B's
  // reverse are each met in their own table; two separate walks would record them twice.
  for (POSITION position = pTables->GetHeadPosition(); position != nullptr;) {
    KcWorkbookTable* pTable = pTables->GetNext(position);
    const bool bListed = m_tables.Find(pTable) != nullptr;
    KcWorkbookForeignKeyList* pKeys = pTable->GetForeignKeyList();
    for (POSITION at = pKeys->GetHeadPosition(); at != nullptr;) {
      KcWorkbookForeignKey* pKey = pKeys->GetNext(at);
      if (bListed || m_tables.Find(pKey->GetDestinationTable()) != nullptr) m_keys.AddKey(pKey);
    }
  }
  for (POSITION position = m_procedures.GetHeadPosition(); position != nullptr;)
    m_keptProcedures.AddTail(m_procedures.GetNext(position)->Clone());
  return true;
}

void KcWorkbookDeleteTablesCmd::Forget() {
  m_tables.RemoveAll();
  m_procedures.RemoveAll();
}

bool KcWorkbookDeleteTablesCmd::PutBack(KcWorkbookCatalog* pCatalog) {
  KcWorkbookTree* pTree = StudioWorkbookTree();
  // The new tables are collected so that the tree hears of them in one call, after the keys are
  // back.
  TPtrList<KcWorkbookTable> inserted;
  size_t index = 0;
  for (POSITION position = m_keptTables.GetHeadPosition(); position != nullptr; ++index) {
    KcWorkbookTable* pTable = m_keptTables.GetNext(position)->Clone();
    pTable->SetWorkbook(pCatalog);
    const CStringList* pNames = m_primaryKeyNames[index];
    for (POSITION at = pNames->GetHeadPosition(); at != nullptr;)
      if (KcWorkbookColumn* pColumn = pTable->FindColumn(pNames->GetNext(at))) pTable->AddPrimaryKeyColumn(pColumn);
    pCatalog->AddTable(pTable);
    inserted.AddTail(pTable);
  }
  // Waits until all tables are in, because a key between two of them needs both ends. Rebuilding
  // after each table would lose the keys to tables still to come.
  m_keys.RecreateKeys(pCatalog);
  for (POSITION position = m_keptProcedures.GetHeadPosition(); position != nullptr;) {
    KcWorkbookProcedure* pProcedure = m_keptProcedures.GetNext(position)->Clone();
    pCatalog->AddProcedure(pProcedure);
    if (pTree != nullptr) pTree->OnProcedureInserted(pCatalog, pProcedure);
  }
  if (pTree != nullptr && !inserted.IsEmpty()) pTree->OnTablesInserted(pCatalog, inserted);
  return true;
}

// The lookups form a first pass that changes nothing: if one table or procedure is missing, the
// step fails with the catalogue untouched instead of half emptied.
bool KcWorkbookDeleteTablesCmd::TakeAway(KcWorkbookCatalog* pCatalog) {
  // All are found before any goes.
  TPtrList<KcWorkbookTable> tables;
  for (POSITION position = m_keptTables.GetHeadPosition(); position != nullptr;) {
    const KcWorkbookTable* pKept = m_keptTables.GetNext(position);
    KcWorkbookTable* pTable = pCatalog->FindTable(pKept->GetOwnerDirect(), pKept->GetName());
    if (pTable == nullptr) return false;
    tables.AddTail(pTable);
  }
  TPtrList<KcWorkbookProcedure> procedures;
  for (POSITION position = m_keptProcedures.GetHeadPosition(); position != nullptr;) {
    KcWorkbookProcedure* pProcedure = pCatalog->FindProcedure(m_keptProcedures.GetNext(position), 0);
    if (pProcedure == nullptr) return false;
    procedures.AddTail(pProcedure);
  }
  KcWorkbookTree* pTree = StudioWorkbookTree();
  while (!tables.IsEmpty()) {
    KcWorkbookTable* pTable = tables.RemoveHead();
    if (pTree != nullptr)
      pTree->OnTableDeleted(pCatalog, pTable);
    else
      pCatalog->DeleteTable(pTable);
  }
  while (!procedures.IsEmpty()) {
    KcWorkbookProcedure* pProcedure = procedures.RemoveHead();
    if (pTree != nullptr)
      pTree->OnProcedureDeleted(pCatalog, pProcedure);
    else
      pCatalog->DeleteProcedure(pProcedure);
  }
  return true;
}

// ------------------------------------------------------- delete data type

KcWorkbookDeleteDatatypeCmd::KcWorkbookDeleteDatatypeCmd(KcWorkbookDocument* pDocument, KcWorkbookDatatype* pDatatype)
    : KcWorkbookDeleteObjectCmd(pDocument, IDS_WB_UNDO_DELETE_DATATYPE), m_pDatatype(pDatatype) {}

// Finds the type by its physical code together with its name. The datatype object is looked up
// each time and no pointer is kept for Undo.
KcWorkbookDatatype* KcWorkbookDeleteDatatypeCmd::Find(KcWorkbookCatalog* pCatalog) const {
  return pCatalog->GetDatatypeList()->GetDataTypeByPhysicalCode(m_nPhysicalCode, m_strTypeName);
}

// Deleting a data type only hides it, so no clone is needed: code and name are enough to find it
// again. A type without a name is recorded with an empty one.
bool KcWorkbookDeleteDatatypeCmd::Keep(KcWorkbookCatalog* pCatalog) {
  if (m_pDatatype == nullptr) return false;
  m_nPhysicalCode = m_pDatatype->GetPhysicalCode();
  LPCTSTR lpszName = m_pDatatype->GetExtendedTypeName(0);
  m_strTypeName = lpszName != nullptr ? lpszName : "";
  // A type that its code and name do not find again (another comes first)
  // could not be shown again.
  return Find(pCatalog) == m_pDatatype;
}

// Shows the type again. If it is no longer found, there is nothing to show and the step still
// succeeds, whereas TakeAway fails in that case.
bool KcWorkbookDeleteDatatypeCmd::PutBack(KcWorkbookCatalog* pCatalog) {
  if (KcWorkbookDatatype* pDatatype = Find(pCatalog)) {
    if (KcWorkbookTree* pTree = StudioWorkbookTree())
      pTree->OnDatatypeShown(pCatalog, pDatatype);
    else
      pDatatype->SetHidden(false);
  }
  return true;
}

bool KcWorkbookDeleteDatatypeCmd::TakeAway(KcWorkbookCatalog* pCatalog) {
  KcWorkbookDatatype* pDatatype = Find(pCatalog);
  if (pDatatype == nullptr) return false;
  // The tree's handler stands in for SetHidden when there is a tree.
  if (KcWorkbookTree* pTree = StudioWorkbookTree())
    pTree->OnDatatypeHidden(pCatalog, pDatatype);
  else
    pDatatype->SetHidden(true);
  return true;
}

// -------------------------------------------------------- delete operator

KcWorkbookDeleteOperatorCmd::KcWorkbookDeleteOperatorCmd(KcWorkbookDocument* pDocument, KcWorkbookOperator* pOperator)
    : TWorkbookDeleteCloneCmd(pDocument, IDS_WB_UNDO_DELETE_OPERATOR, pOperator) {}

// Operators have an order, so besides the clone this records which operator follows, by display
// and SQL text because the pointer may not last.
bool KcWorkbookDeleteOperatorCmd::Keep(KcWorkbookCatalog* pCatalog) {
  if (!TWorkbookDeleteCloneCmd::Keep(pCatalog)) return false;
  KcWorkbookOperatorList* pOperators = pCatalog->GetOperatorList();
  POSITION position = pOperators->Find(m_pObject);
  // GetNext moves position on to the following operator, or to null after the last. For the
  // operators =, <> and <, deleting <> records <, and deleting < leaves m_bHasNext false.
  if (position != nullptr) pOperators->GetNext(position);
  m_bHasNext = position != nullptr;
  if (m_bHasNext) {
    const KcWorkbookOperator* pNext = pOperators->GetAt(position);
    m_strNextDisplay = pNext->GetDisplayText();
    m_strNextSQL = pNext->GetSQLText();
  }
  return true;
}

bool KcWorkbookDeleteOperatorCmd::PutBack(KcWorkbookCatalog* pCatalog) {
  // Null when the operator was last, or when its old neighbour has since been removed or changed
  // its texts. The catalogue and the tree get the same neighbour, so that both can place the
  // operator alike.
  KcWorkbookOperator* pNext = m_bHasNext ? pCatalog->FindOperator(m_strNextDisplay, m_strNextSQL) : nullptr;
  KcWorkbookOperator* pOperator = m_pKept->Clone();
  pCatalog->AddOperator(pOperator, pNext);
  if (KcWorkbookTree* pTree = StudioWorkbookTree()) pTree->OnOperatorInserted(pCatalog, pOperator, pNext);
  return true;
}

bool KcWorkbookDeleteOperatorCmd::TakeAway(KcWorkbookCatalog* pCatalog) {
  // Display and SQL text together identify an operator; if either was edited after the Undo, Redo
  // finds nothing and fails.
  KcWorkbookOperator* pOperator = pCatalog->FindOperator(m_pKept->GetDisplayText(), m_pKept->GetSQLText());
  if (pOperator == nullptr) return false;
  if (KcWorkbookTree* pTree = StudioWorkbookTree())
    pTree->OnOperatorDeleted(pCatalog, pOperator);
  else
    pCatalog->DeleteOperator(pOperator);
  return true;
}

// ------------------------------------------------------- delete aggregate

KcWorkbookDeleteAggregateCmd::KcWorkbookDeleteAggregateCmd(KcWorkbookDocument* pDocument,
                                                           KcWorkbookAggregate* pAggregate)
    : TWorkbookDeleteCloneCmd(pDocument, IDS_WB_UNDO_DELETE_AGGREGATE, pAggregate) {}

bool KcWorkbookDeleteAggregateCmd::Keep(KcWorkbookCatalog* pCatalog) {
  return TWorkbookDeleteCloneCmd::Keep(pCatalog);
}

// Inserts a clone and names no neighbour, so unlike an operator the aggregate does not have its
// old place recorded.
bool KcWorkbookDeleteAggregateCmd::PutBack(KcWorkbookCatalog* pCatalog) {
  KcWorkbookAggregate* pAggregate = m_pKept->Clone();
  pCatalog->AddAggregate(pAggregate);
  if (KcWorkbookTree* pTree = StudioWorkbookTree()) pTree->OnAggregateInserted(pCatalog, pAggregate);
  return true;
}

bool KcWorkbookDeleteAggregateCmd::TakeAway(KcWorkbookCatalog* pCatalog) {
  // The SQL text alone identifies an aggregate.
  KcWorkbookAggregate* pAggregate = pCatalog->FindAggregate(m_pKept->GetSQLText());
  if (pAggregate == nullptr) return false;
  if (KcWorkbookTree* pTree = StudioWorkbookTree())
    pTree->OnAggregateDeleted(pCatalog, pAggregate);
  else
    pCatalog->DeleteAggregate(pAggregate);
  return true;
}

// -------------------------------------------------------- delete function

KcWorkbookDeleteFunctionCmd::KcWorkbookDeleteFunctionCmd(KcWorkbookDocument* pDocument, KcWorkbookFunction* pFunction,
                                                         int nObjectType)
    : TWorkbookDeleteCloneCmd(pDocument, IDS_WB_UNDO_DELETE_FUNCTION, pFunction), m_nObjectType(nObjectType) {}

// The object type is held as a number and converted for the catalogue. It must be the type the
// function was deleted from, because TakeAway searches under the same one.
bool KcWorkbookDeleteFunctionCmd::PutBack(KcWorkbookCatalog* pCatalog) {
  KcWorkbookFunction* pFunction = m_pKept->Clone();
  pCatalog->AddFunction(pFunction, static_cast<enumKcObjectType>(m_nObjectType));
  if (KcWorkbookTree* pTree = StudioWorkbookTree()) pTree->OnFunctionInserted(pCatalog, m_nObjectType, pFunction);
  return true;
}

bool KcWorkbookDeleteFunctionCmd::TakeAway(KcWorkbookCatalog* pCatalog) {
  // Object type, owner and name must all match.
  KcWorkbookFunction* pFunction =
      pCatalog->FindFunction(static_cast<enumKcObjectType>(m_nObjectType), m_pKept->GetOwner(), m_pKept->GetName());
  if (pFunction == nullptr) return false;
  if (KcWorkbookTree* pTree = StudioWorkbookTree())
    pTree->OnFunctionDeleted(pCatalog, m_nObjectType, pFunction);
  else
    pCatalog->DeleteFunction(static_cast<enumKcObjectType>(m_nObjectType), pFunction);
  return true;
}

// ------------------------------------------------ delete function overload

KcWorkbookDeleteFunctionOverloadCmd::KcWorkbookDeleteFunctionOverloadCmd(KcWorkbookDocument* pDocument,
                                                                         KcWorkbookFunction* pFunction,
                                                                         KcWorkbookFunctionOverload* pOverload,
                                                                         int nObjectType)
    : TWorkbookDeleteCloneCmd(pDocument, IDS_WB_UNDO_DELETE_OVERLOAD, pOverload),
      m_pFunction(pFunction),
      m_nObjectType(nObjectType) {}

bool KcWorkbookDeleteFunctionOverloadCmd::Keep(KcWorkbookCatalog* pCatalog) {
  // The null test comes first, so that nothing is cloned for an overload whose function is
  // unknown.
  if (m_pFunction == nullptr || !TWorkbookDeleteCloneCmd::Keep(pCatalog)) return false;
  m_strFunctionOwner = m_pFunction->GetOwner();
  m_strFunctionName = m_pFunction->GetName();
  // Dropped here, once owner and name are recorded. Keep therefore works only once, which suffices
  // because EnableUndo returns early when the command is already undoable.
  m_pFunction = nullptr;
  return true;
}

KcWorkbookFunction* KcWorkbookDeleteFunctionOverloadCmd::FindFunction(KcWorkbookCatalog* pCatalog) const {
  return pCatalog->FindFunction(static_cast<enumKcObjectType>(m_nObjectType), m_strFunctionOwner, m_strFunctionName);
}

bool KcWorkbookDeleteFunctionOverloadCmd::PutBack(KcWorkbookCatalog* pCatalog) {
  KcWorkbookFunction* pFunction = FindFunction(pCatalog);
  // An overload cannot return without its function; if that was deleted in the meantime, the step
  // fails before a clone is made.
  if (pFunction == nullptr) return false;
  KcWorkbookFunctionOverload* pOverload = m_pKept->Clone();
  pFunction->AddFunctionOverload(pOverload);
  if (KcWorkbookTree* pTree = StudioWorkbookTree()) pTree->OnOverloadInserted(pCatalog, pFunction, pOverload);
  return true;
}

bool KcWorkbookDeleteFunctionOverloadCmd::TakeAway(KcWorkbookCatalog* pCatalog) {
  KcWorkbookFunction* pFunction = FindFunction(pCatalog);
  // Text and return value together pick the overload. A missing function gives null as well, so
  // the one test below covers both cases.
  KcWorkbookFunctionOverload* pOverload =
      pFunction != nullptr
          ? pFunction->GetFunctionOverloadList()->FindOverload(m_pKept->GetText(), m_pKept->GetReturnValue())
          : nullptr;
  if (pOverload == nullptr) return false;
  if (KcWorkbookTree* pTree = StudioWorkbookTree())
    pTree->OnOverloadDeleted(pCatalog, pFunction, pOverload);
  else
    pFunction->DeleteFunctionOverload(pOverload);
  return true;
}

// ------------------------------------------------------- delete procedure

KcWorkbookDeleteProcedureCmd::KcWorkbookDeleteProcedureCmd(KcWorkbookDocument* pDocument,
                                                           KcWorkbookProcedure* pProcedure)
    : TWorkbookDeleteCloneCmd(pDocument, IDS_WB_UNDO_DELETE_PROCEDURE, pProcedure) {}

bool KcWorkbookDeleteProcedureCmd::PutBack(KcWorkbookCatalog* pCatalog) {
  // The command keeps m_pKept and hands over a clone, as it may have to put the procedure back
  // again after a Redo.
  KcWorkbookProcedure* pProcedure = m_pKept->Clone();
  pCatalog->AddProcedure(pProcedure);
  if (KcWorkbookTree* pTree = StudioWorkbookTree()) pTree->OnProcedureInserted(pCatalog, pProcedure);
  return true;
}

bool KcWorkbookDeleteProcedureCmd::TakeAway(KcWorkbookCatalog* pCatalog) {
  // The kept clone itself is the search pattern, so the match is made on its contents and not on
  // its address.
  KcWorkbookProcedure* pProcedure = pCatalog->FindProcedure(m_pKept, 0);
  if (pProcedure == nullptr) return false;
  if (KcWorkbookTree* pTree = StudioWorkbookTree())
    pTree->OnProcedureDeleted(pCatalog, pProcedure);
  else
    pCatalog->DeleteProcedure(pProcedure);
  return true;
}

KcWorkbookDeleteQueryCmd::KcWorkbookDeleteQueryCmd(KcWorkbookDocument* pDocument, KcWorkbookQuery* pQuery)
    : TWorkbookDeleteCloneCmd(pDocument, IDS_WB_UNDO_DELETE_QUERY, pQuery) {}

bool KcWorkbookDeleteQueryCmd::PutBack(KcWorkbookCatalog* pCatalog) {
  // Only this workbook type has queries. The test also justifies the static_cast below, which
  // checks nothing at run time.
  if (pCatalog->GetType() != WORKBOOK_JOV) return false;
  auto* pWorkbook = static_cast<KcWorkbookJov*>(pCatalog);
  KcWorkbookQuery* pQuery = m_pKept->Clone();
  // The clone is tied to the workbook before it is added, so it already knows its parent when the
  // workbook and the tree receive it.
  pQuery->SetWorkbook(pWorkbook);
  pWorkbook->AddQuery(pQuery);
  if (KcWorkbookTree* pTree = StudioWorkbookTree()) pTree->OnQueryInserted(pCatalog, pQuery);
  return true;
}

bool KcWorkbookDeleteQueryCmd::TakeAway(KcWorkbookCatalog* pCatalog) {
  if (pCatalog->GetType() != WORKBOOK_JOV) return false;
  auto* pWorkbook = static_cast<KcWorkbookJov*>(pCatalog);
  // Searches by the query's own owner and name, as stored in the kept clone; a query renamed since
  // the Undo is not found and Redo fails.
  KcWorkbookQuery* pQuery = pWorkbook->FindQuery(m_pKept->GetOwnerDirect(), m_pKept->GetName());
  if (pQuery == nullptr) return false;
  if (KcWorkbookTree* pTree = StudioWorkbookTree())
    pTree->OnQueryDeleted(pCatalog, pQuery);
  else
    pWorkbook->DeleteQuery(pQuery);
  return true;
}
