/*
 * Keeps the tables of a workbook: the parts shared by tables and queries, the records, foreign
 * keys, searches and copies. A relation owns its columns and foreign keys, while its primary key
 * only refers to columns. Loading and copying create new columns, so a table sets itself as their
 * parent afterwards. The second half gives row and collection columns child columns: ExpandColumns
 * walks the top-level columns, and helpers that call each other descend through the datatypes of
 * the workbook.
 */
#include "workbook/workbook_table.h"

#include <utility>
#include <vector>

#include "workbook/record_io.h"

using korvane::workbook::DeleteAllItems;
using korvane::workbook::ReadText;
using korvane::workbook::ReadVersion;

namespace {

// GetOwner returns a reference, so the empty text has to live beyond the call; a static does.
const CString& EmptyOwner() {
  static const CString s_empty;
  return s_empty;
}

}  // namespace

// ---- KcWorkbookRelation ------------------------------------------------------

KcWorkbookRelation::~KcWorkbookRelation() {
  // Foreign keys refer to columns, so they go first and no key is left pointing to a deleted
  // column. The primary key holds pointers to the same columns that m_columns owns, so it is not
  // deleted item by item.
  DeleteAllItems(m_foreignKeys);
  DeleteAllItems(m_columns);
}

const CString& KcWorkbookRelation::GetOwner(bool bRespectShowOwners) const {
  if (!bRespectShowOwners || WorkbookShowsOwners()) return m_strOwner;
  return EmptyOwner();
}

KcWorkbookColumn* KcWorkbookRelation::GetColumn(int nIndex) const {
  // Counts from zero; with four columns, 0 to 3 are valid and 4 gives null. The check comes first
  // because GetAt needs a valid position.
  if (nIndex < 0 || nIndex >= m_columns.GetCount()) return nullptr;
  return m_columns.GetAt(m_columns.FindIndex(nIndex));
}

KcWorkbookColumn* KcWorkbookRelation::FindColumnById(int nId) const {
  for (POSITION position = m_columns.GetHeadPosition(); position != nullptr;) {
    KcWorkbookColumn* pColumn = m_columns.GetNext(position);
    if (pColumn->GetId() == nId) return pColumn;
  }
  return nullptr;
}

void KcWorkbookRelation::DeleteColumn(KcWorkbookColumn* pColumn) {
  // Remove also tells whether the column belongs to this relation, so a column of another one is
  // left untouched.
  if (pColumn == nullptr || !m_columns.Remove(pColumn)) return;
  // The primary key has to let go of the column before it is deleted. Foreign keys are not touched
  // here: call DeleteKeysThatUseThisColumn first, while the column still exists to be compared.
  m_primaryKey.Remove(pColumn);
  delete pColumn;
}

void KcWorkbookRelation::DeleteForeignKey(KcWorkbookForeignKey* pKey) {
  // A key that this relation does not hold is ignored, and its memory is not accessed.
  // DeleteKeysThatUseThisColumn relies on this.
  if (pKey == nullptr || !m_foreignKeys.Remove(pKey)) return;
  delete pKey;
}

void KcWorkbookRelation::DeleteAllForeignKeys() { DeleteAllItems(m_foreignKeys); }

bool KcWorkbookRelation::DoAnyKeysUseThisColumn(const KcWorkbookColumn* pColumn) const {
  if (pColumn == nullptr) return false;
  for (POSITION position = m_foreignKeys.GetHeadPosition(); position != nullptr;) {
    const KcWorkbookKeyList* pKeys = m_foreignKeys.GetNext(position)->GetKeyList();
    if (pKeys == nullptr) continue;
    for (POSITION keyPosition = pKeys->GetHeadPosition(); keyPosition != nullptr;)
      if (*pKeys->GetNext(keyPosition) == *pColumn) return true;
  }
  return false;
}

void KcWorkbookRelation::GetNameWithOwner(CString& strOut, bool bParenthesised, int nRespectShowOwners) const {
  // With owner "dbo" and name "orders" the results are "orders (dbo)", "dbo.orders" or just
  // "orders" when the owner is empty or hidden. Pass an empty strOut, because the bare name is
  // added to what it already holds.
  if ((nRespectShowOwners != 0 && !WorkbookShowsOwners()) || m_strOwner.IsEmpty()) {
    strOut += m_strName;
  } else if (bParenthesised) {
    strOut = m_strName + " (" + m_strOwner + ")";
  } else {
    strOut = m_strOwner + "." + m_strName;
  }
}

bool KcWorkbookRelation::IsSameRelation(const KcWorkbookRelation& other) const {
  // While owners are hidden both read as empty, so the names alone decide. Case counts here,
  // unlike in the finders.
  return GetOwner(true) == other.GetOwner(true) && m_strName == other.m_strName;
}

// The common start of a table or query record. The type passes through byType because each derived
// class has its own enumeration: the caller fills it before storing and takes it back after
// loading.
void KcWorkbookRelation::SerializeHead(CArchive& ar, BYTE& byType) {
  if (ar.IsStoring()) {
    ar << m_strName << m_strAlias << m_strOwner << m_strDescription << byType;
    m_columns.Serialize(ar);
    return;
  }
  m_strName = ReadText(ar);
  m_strAlias = ReadText(ar);
  m_strOwner = ReadText(ar);
  m_strDescription = ReadText(ar);
  ar >> byType;
  // The columns come right after the type byte. Their parent table is not known at this level, so
  // KcWorkbookTable::Serialize sets it.
  m_columns.Serialize(ar);
}

// The caller writes its two ids between the head and these names, so this can't be merged into
// SerializeHead without changing the record.
void KcWorkbookRelation::SerializeBaseNames(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << m_strBaseServerName << m_strBaseDBName << m_strBaseOwner << m_strBaseName;
    return;
  }
  m_strBaseServerName = ReadText(ar);
  m_strBaseDBName = ReadText(ar);
  m_strBaseOwner = ReadText(ar);
  m_strBaseName = ReadText(ar);
}

// Copies the texts and the just-imported flag. Type, ids, columns and keys are left to the derived
// class, since tables and queries treat them differently.
void KcWorkbookRelation::CopyHeadFrom(const KcWorkbookRelation& other) {
  m_strName = other.m_strName;
  m_strAlias = other.m_strAlias;
  m_strOwner = other.m_strOwner;
  m_strDescription = other.m_strDescription;
  m_strBaseServerName = other.m_strBaseServerName;
  m_strBaseDBName = other.m_strBaseDBName;
  m_strBaseOwner = other.m_strBaseOwner;
  m_strBaseName = other.m_strBaseName;
  m_bJustImported = other.m_bJustImported;
}

// ---- KcWorkbookTable ---------------------------------------------------------

void KcWorkbookTable::Serialize(CArchive& ar) {
  // One byte holds the type, so the values of enumTableType must fit into 0 to 255.
  BYTE byType = static_cast<BYTE>(m_type);
  if (ar.IsStoring()) {
    ar << kRecordVersion;
    SerializeHead(ar, byType);
    // The casts fix the ids in the record as int, whatever type the members have. Loading goes
    // through int variables for the same reason.
    ar << static_cast<int>(m_nTableId) << static_cast<int>(m_nBaseTableId);
    SerializeBaseNames(ar);
    return;
  }
  ReadVersion(ar, kRecordVersion, kRecordVersion);
  SerializeHead(ar, byType);
  m_type = static_cast<enumTableType>(byType);
  // A stored column does not name its table, so the pointer is set here for each top-level column.
  for (POSITION position = m_columns.GetHeadPosition(); position != nullptr;)
    m_columns.GetNext(position)->SetParentTable(this);
  int nTableId = 0;
  int nBaseTableId = 0;
  ar >> nTableId >> nBaseTableId;
  m_nTableId = nTableId;
  m_nBaseTableId = nBaseTableId;
  SerializeBaseNames(ar);
}

// Deletes each foreign key of this table whose key list contains the column, together with the
// matching key that the other table holds for the same link. It first collects the pairs of table
// and key and deletes them at the end, because removing keys during the walk could invalidate a
// saved position, above all when a table refers to itself.
void KcWorkbookTable::DeleteKeysThatUseThisColumn(const KcWorkbookColumn* pColumn) {
  if (pColumn == nullptr) return;
  std::vector<std::pair<KcWorkbookTable*, KcWorkbookForeignKey*>> toDelete;
  for (POSITION position = m_foreignKeys.GetHeadPosition(); position != nullptr;) {
    KcWorkbookForeignKey* pKey = m_foreignKeys.GetNext(position);
    const KcWorkbookKeyList* pKeys = pKey->GetKeyList();
    bool bUses = false;
    // A missing key list starts with a null position, so the loop is skipped and the key counts as
    // not using the column.
    for (POSITION keyPosition = pKeys != nullptr ? pKeys->GetHeadPosition() : nullptr; keyPosition != nullptr;)
      if (*pKeys->GetNext(keyPosition) == *pColumn) bUses = true;
    if (!bUses) continue;
    const KcWorkbookColumn* pFirstForeign = pKey->GetFirstForeignKey();
    // The other table is reached through the first foreign column. Without that column or its
    // parent there is no opposite key to look for, but the key of this table is still deleted.
    KcWorkbookTable* pOther = pFirstForeign != nullptr ? pFirstForeign->GetParentTable() : nullptr;
    if (pOther != nullptr) {
      KcWorkbookForeignKeyList* pOtherKeys = pOther->GetForeignKeyList();
      for (POSITION otherPosition = pOtherKeys->GetHeadPosition(); otherPosition != nullptr;) {
        KcWorkbookForeignKey* pImplied = pOtherKeys->GetNext(otherPosition);
        const KcWorkbookColumn* pImpliedForeign = pImplied->GetFirstForeignKey();
        // The opposite key must point back to a table with this name and be implied by the key in
        // hand. The search stops at the first such key, so one key takes at most one opposite key
        // with it.
        if (pImpliedForeign != nullptr && pImpliedForeign->GetParentTable() != nullptr &&
            pImpliedForeign->GetParentTable()->GetName() == m_strName && pKey->IsImpliedKey(*pImplied)) {
          toDelete.emplace_back(pOther, pImplied);
          break;
        }
      }
    }
    toDelete.emplace_back(this, pKey);
  }
  // With a table that refers to itself, the same key can be collected twice. The second call finds
  // it no longer in the list and does nothing.
  for (auto& [pTable, pKey] : toDelete) pTable->DeleteForeignKey(pKey);
}

KcWorkbookTable* KcWorkbookTable::Clone() const {
  auto* pCopy = new KcWorkbookTable();
  pCopy->CopyFrom(this);
  return pCopy;
}

void KcWorkbookTable::CopyFrom(const KcWorkbookTable* pOther) {
  // The loop below appends columns, so copying a table to itself has to stop here.
  if (pOther == nullptr || pOther == this) return;
  CopyHeadFrom(*pOther);
  m_type = pOther->m_type;
  m_nTableId = pOther->m_nTableId;
  m_nBaseTableId = pOther->m_nBaseTableId;
  // Adds clones after any columns already held and makes this table their parent. Primary and
  // foreign keys are not copied, as they refer to the columns of the source.
  for (POSITION position = pOther->m_columns.GetHeadPosition(); position != nullptr;) {
    KcWorkbookColumn* pColumn = pOther->m_columns.GetNext(position)->Clone();
    pColumn->SetParentTable(this);
    m_columns.AddTail(pColumn);
  }
}

// ---- KcWorkbookTableList -----------------------------------------------------

KcWorkbookTable* KcWorkbookTableList::FindTable(const CString& strOwner, const CString& strName) const {
  for (POSITION position = GetHeadPosition(); position != nullptr;) {
    KcWorkbookTable* pTable = GetNext(position);
    // Compares the stored owner, so a table is found the same way whether owners are shown or
    // hidden.
    if (pTable->GetOwnerDirect().CompareNoCase(strOwner) == 0 && pTable->GetName().CompareNoCase(strName) == 0)
      return pTable;
  }
  return nullptr;
}

KcWorkbookTable* KcWorkbookTableList::FindTableNoOwner(const CString& strName) const {
  for (POSITION position = GetHeadPosition(); position != nullptr;) {
    KcWorkbookTable* pTable = GetNext(position);
    // Several owners can have a table with this name; the one nearest the head is returned.
    if (pTable->GetName().CompareNoCase(strName) == 0) return pTable;
  }
  return nullptr;
}

KcWorkbookTable* KcWorkbookTableList::FindTableById(int nId) const {
  for (POSITION position = GetHeadPosition(); position != nullptr;) {
    KcWorkbookTable* pTable = GetNext(position);
    if (pTable->GetTableId() == nId) return pTable;
  }
  return nullptr;
}

void KcWorkbookTableList::RemoveTable(const CString& strOwner, const CString& strName) {
  // Out of the list first, so that no deleted table stays reachable.
  KcWorkbookTable* pTable = FindTable(strOwner, strName);
  if (pTable == nullptr) return;
  // Only the first match is removed. A second table with the same owner and name would stay.
  Remove(pTable);
  delete pTable;
}

int KcWorkbookTableList::Compare(const KcWorkbookTable* pA, const KcWorkbookTable* pB) const {
  // A table's display name is its name, so the alias flag changes nothing.
  return pA->GetName().CompareNoCase(pB->GetName());
}

// In a sorted list the table goes before the first entry that sorts after it: B added to A, C
// lands before C. Entries that compare equal stay ahead of the new one. An unsorted list takes it
// at the end.
void KcWorkbookTableList::AddItemForSort(KcWorkbookTable* pTable) {
  if (IsSorted()) {
    for (POSITION position = GetHeadPosition(); position != nullptr;) {
      // GetNext moves position on, so the place to insert before has to be saved first.
      const POSITION current = position;
      if (Compare(GetNext(position), pTable) > 0) {
        InsertBefore(current, pTable);
        return;
      }
    }
  }
  AddTail(pTable);
}

// Takes a snapshot of the list for quick lookups by owner and name. It holds plain pointers and
// does not follow later changes, so build a new one after tables have been added, removed or
// renamed.
KcWorkbookTableIndex::KcWorkbookTableIndex(const KcWorkbookTableList& tables) {
  for (POSITION position = tables.GetHeadPosition(); position != nullptr;) {
    KcWorkbookTable* pTable = tables.GetNext(position);
    // As the first of several equal tables is kept, a lookup gives the same table as a walk from
    // the head.
    m_tables.emplace(Key(pTable->GetOwnerDirect(), pTable->GetName()), pTable);  // the first one stays
  }
}

std::string KcWorkbookTableIndex::Key(const CString& strOwner, const CString& strName) {
  CString strOwnerKey = strOwner;
  CString strNameKey = strName;
  strOwnerKey.MakeLower();
  strNameKey.MakeLower();
  std::string key(strOwnerKey.GetString(), static_cast<size_t>(strOwnerKey.GetLength()));
  // The zero character keeps the two parts apart: owner "ab" with name "c" and owner "a" with name
  // "bc" would otherwise share the key "abc". Lower case makes the lookup ignore case.
  key += '\0';
  key.append(strNameKey.GetString(), static_cast<size_t>(strNameKey.GetLength()));
  return key;
}

KcWorkbookTable* KcWorkbookTableIndex::FindTable(const CString& strOwner, const CString& strName) const {
  // The key is built by the same function as when the index was filled, so both sides are folded
  // alike.
  const auto found = m_tables.find(Key(strOwner, strName));
  return found != m_tables.end() ? found->second : nullptr;
}

KcWorkbookTableList* KcWorkbookTableList::Clone() const {
  auto* pCopy = new KcWorkbookTableList();
  pCopy->CopyFrom(*this);
  return pCopy;
}

void KcWorkbookTableList::CopyFrom(const KcWorkbookTableList& other) {
  // Appends to what the list holds. The cloned tables have columns but no keys.
  for (POSITION position = other.GetHeadPosition(); position != nullptr;) AddTail(other.GetNext(position)->Clone());
}

// ---- Expansion of row and collection columns ---------------------------------

namespace {

bool HasComponents(const KcWorkbookDatatype* pType) {
  return pType != nullptr && !pType->GetListComponents().IsEmpty();
}

bool IsRowOrCollection(enumDataTypeGroup group) { return group == DTG_ROW || group == DTG_COLLECTION; }

// An empty name gives null without a search. pTypes must not be null; ExpandColumns checks that
// before any helper runs.
KcWorkbookDatatype* LookUp(const KcWorkbookDatatypeList* pTypes, const CString& strName) {
  return strName.IsEmpty() ? nullptr : pTypes->GetDataTypeByPhysicalName(strName);
}

CString FirstExtendedName(const KcWorkbookDatatype* pType) {
  // The type may have no extended name, and the null is turned into an empty string so that
  // callers can test just for empty.
  LPCTSTR lpsz = pType->GetExtendedTypeName(0);
  return lpsz != nullptr ? CString(lpsz) : CString();
}

// Declared ahead because ExpandComponents and ExpandNamedColumn call each other.
bool ExpandNamedColumn(KcWorkbookColumn* pParent, const KcWorkbookDatatype* pField,
                       const KcWorkbookDatatypeList* pTypes);

void ExpandComponents(KcWorkbookColumn* pColumn, const KcWorkbookDatatype* pType,
                      const KcWorkbookDatatypeList* pTypes) {
  // Each component is tried on its own. The result is ignored, so a component whose type is not
  // found is left out and the rest still become children.
  const KcWorkbookDatatypeList& components = pType->GetListComponents();
  for (POSITION position = components.GetHeadPosition(); position != nullptr;)
    ExpandNamedColumn(pColumn, components.GetNext(position), pTypes);
}

// Adds the children of a single row or collection column. Every path returns true: a type that is
// no row or collection, or that can't be found, just leaves the column without children.
bool ExpandColumn(KcWorkbookColumn* pColumn, const KcWorkbookDatatype* pType, const KcWorkbookDatatypeList* pTypes) {
  const enumDataTypeGroup group = pType->GetTypeGroup();
  if (!IsRowOrCollection(group)) return true;
  const KcWorkbookDatatype* pTarget = nullptr;
  if (group == DTG_ROW) {
    // A datatype from the workbook's list only names the row type, so the definition is looked up
    // by that name. Otherwise the type itself is used.
    pTarget = pColumn->IsDataTypeFromWorkbookList() ? LookUp(pTypes, FirstExtendedName(pType)) : pType;
  } else {
    // A collection is expanded through the type of its elements, and without a name for that type
    // there is nothing to look up.
    if (CString(pType->GetBaseExtendedTypeName()).IsEmpty()) return true;
    pTarget = LookUp(pTypes, pType->GetBaseExtendedTypeName());
  }
  if (pTarget == nullptr) return true;
  if (HasComponents(pTarget)) {
    // Components of the target come first. Only when it has none, and the base type is itself a
    // row or collection, is the base type tried.
    ExpandComponents(pColumn, pTarget, pTypes);
  } else if (IsRowOrCollection(pType->GetBaseTypeGroup())) {
    const KcWorkbookDatatype* pBase = LookUp(pTypes, pType->GetBaseExtendedTypeName());
    if (HasComponents(pBase)) ExpandComponents(pColumn, pBase, pTypes);
  }
  return true;
}

bool ExpandNamedColumn(KcWorkbookColumn* pParent, const KcWorkbookDatatype* pField,
                       const KcWorkbookDatatypeList* pTypes) {
  const CString strExtended = FirstExtendedName(pField);
  const int nCode = pField->GetPhysicalCode();
  const KcWorkbookDatatype* pUsed = pField;
  // A collection is used as it is. Any other field with an extended name takes its definition from
  // the list, by code and name together. If it is missing, the method returns false before a child
  // has been created.
  if (pField->GetTypeGroup() != DTG_COLLECTION && !strExtended.IsEmpty()) {
    pUsed = pTypes->GetDataTypeByPhysicalCode(nCode, strExtended);
    if (pUsed == nullptr) return false;
  }
  auto* pChild = new KcWorkbookColumn();
  KcWorkbookDatatype* pCopy = pUsed->Copy();
  pChild->SetDataType(pCopy, true, true);
  // A field without a name leaves the name of the child as it is.
  if (!CString(pField->GetName()).IsEmpty()) pChild->SetName(pField->GetName());
  // Hands the table down, so that a nested column at any depth leads to the same table as its
  // parent.
  if (pParent->GetParentTable() != nullptr) pChild->SetParentTable(pParent->GetParentTable());
  // Code and extended name come from the field, while scale, precision and width come from the
  // copy of the type that was found.
  pChild->SetPhysicalCode(nCode);
  pChild->SetExtendedTypeName(strExtended);
  pChild->SetScale(pCopy->GetScale());
  pChild->SetPrecision(pCopy->GetPrecision());
  pChild->SetWidth(static_cast<int>(pCopy->GetLength()));
  pParent->AddColumn(pChild);
  // Rows and collections of rows get their inner columns here; other collections are not expanded
  // at this step.
  if (pUsed->GetTypeGroup() == DTG_ROW ||
      (pUsed->GetTypeGroup() == DTG_COLLECTION && pUsed->GetBaseTypeGroup() == DTG_ROW))
    ExpandColumn(pChild, pUsed, pTypes);
  // Goes through the components of the field itself, not those of the type found for it. A named
  // component becomes a child of its own. One without a name adds no level, and its contents are
  // placed directly under pChild.
  const KcWorkbookDatatypeList& components = pField->GetListComponents();
  for (POSITION position = components.GetHeadPosition(); position != nullptr;) {
    const KcWorkbookDatatype* pComponent = components.GetNext(position);
    if (!CString(pComponent->GetName()).IsEmpty())
      ExpandNamedColumn(pChild, pComponent, pTypes);
    else
      ExpandColumn(pChild, pComponent, pTypes);
  }
  return true;
}

}  // namespace

// Fills in the child columns of each row or collection column in the tables. The children go below
// their column, so the column lists walked here do not grow. Nothing here checks for existing
// children, so run it once for each loaded table list. The result is true on every path, also when
// a list is missing.
bool ExpandColumns(KcWorkbookTableList* pTables, KcWorkbookDatatypeList* pTypes) {
  if (pTables == nullptr || pTypes == nullptr) return true;
  for (POSITION tablePosition = pTables->GetHeadPosition(); tablePosition != nullptr;) {
    KcWorkbookColumnList* pColumns = pTables->GetNext(tablePosition)->GetColumnList();
    for (POSITION position = pColumns->GetHeadPosition(); position != nullptr;) {
      KcWorkbookColumn* pColumn = pColumns->GetNext(position);
      const KcWorkbookDatatype* pType = pColumn->GetDataType();
      if (pType == nullptr) continue;
      // A type that brings its own components needs no lookup.
      if (HasComponents(pType)) {
        ExpandComponents(pColumn, pType, pTypes);
        continue;
      }
      if (!IsRowOrCollection(pType->GetTypeGroup())) continue;
      const CString strBaseName = pType->GetBaseExtendedTypeName();
      // The base name is preferred and the type's own name is the fallback. With either one, the
      // entry in the workbook's list replaces the column's type for the steps below; with neither,
      // the type stays as it is.
      const CString strName = !strBaseName.IsEmpty() ? strBaseName : CString(pType->GetTypeName());
      if (!strName.IsEmpty()) {
        pType = LookUp(pTypes, strName);
        if (pType == nullptr) continue;
      }
      const KcWorkbookDatatype* pExtended = LookUp(pTypes, FirstExtendedName(pType));
      if (pExtended == nullptr) continue;
      // Read after pType may have been replaced, so this is the base name of the list entry and
      // can differ from strBaseName.
      const CString strTypeBase = pType->GetBaseExtendedTypeName();
      if (HasComponents(pExtended)) {
        ExpandComponents(pColumn, pExtended, pTypes);
      } else if (IsRowOrCollection(pExtended->GetTypeGroup()) && !strTypeBase.IsEmpty()) {
        // Last attempt: the extended type has no components, so the base type supplies them if it
        // has some. Otherwise the column stays without children.
        const KcWorkbookDatatype* pBase = LookUp(pTypes, strTypeBase);
        if (HasComponents(pBase)) ExpandComponents(pColumn, pBase, pTypes);
      }
    }
  }
  return true;
}

// Only the type decides the image index; the unnamed parameters have no influence. Any type other
// than a view or synonym gets 17.
int GetTableImage(int, const KcWorkbookTable*, enumTableType type, int, int) {
  switch (type) {
    case TT_VIEW:
      return 19;
    case TT_SYNONYM:
      return 21;
    default:
      return 17;
  }
}

// The index depends on the image list in use: 95 in the large column strip and 0 in any other.
int GetOwnerImage(int nImageList) { return nImageList == kColumnImageStripLarge ? 95 : 0; }
