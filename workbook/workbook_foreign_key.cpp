#include "datapak/archive_bounds.h"
#include "workbook/load_context.h"
#include "workbook/record_io.h"
#include "workbook/workbook_table.h"

using korvane::workbook::ReadFlag;
using korvane::workbook::ReadStringList;
using korvane::workbook::ReadText;
using korvane::workbook::ReadVersion;
using korvane::workbook::WriteFlag;

namespace {

// Each column's name, walking both lists together to the shorter one's end.
void PairedNames(const KcWorkbookKeyList* pKeys, const KcWorkbookKeyList* pForeignKeys, CStringList& keyNames,
                 CStringList& foreignNames) {
  if (pKeys == nullptr || pForeignKeys == nullptr) return;
  POSITION keyPosition = pKeys->GetHeadPosition();
  POSITION foreignPosition = pForeignKeys->GetHeadPosition();
  while (keyPosition != nullptr && foreignPosition != nullptr) {
    keyNames.AddTail(pKeys->GetNext(keyPosition)->GetName());
    foreignNames.AddTail(pForeignKeys->GetNext(foreignPosition)->GetName());
  }
}

// The columns of the table with those names, or null (and nothing made)
// when one is missing.
KcWorkbookKeyList* ColumnsByName(const KcWorkbookTable* pTable, const CStringList& names, CString* pMissing) {
  auto* pList = new KcWorkbookKeyList();
  for (POSITION position = names.GetHeadPosition(); position != nullptr;) {
    const CString& strName = names.GetNext(position);
    KcWorkbookColumn* pColumn = pTable != nullptr ? pTable->FindColumn(strName) : nullptr;
    if (pColumn == nullptr) {
      if (pMissing != nullptr) *pMissing = strName;
      delete pList;
      return nullptr;
    }
    pList->AddKeyColumn(pColumn);
  }
  return pList;
}

// Position-by-position equality of two column lists up to the shorter one;
// a missing list counts as equal.
bool SameColumns(const KcWorkbookKeyList* pA, const KcWorkbookKeyList* pB) {
  if (pA == nullptr || pB == nullptr) return true;
  POSITION a = pA->GetHeadPosition();
  POSITION b = pB->GetHeadPosition();
  while (a != nullptr && b != nullptr)
    if (*pA->GetNext(a) != *pB->GetNext(b)) return false;
  return true;
}

CString QualifiedName(const CString& strOwner, const CString& strName) {
  return strOwner.IsEmpty() ? strName : strOwner + "." + strName;
}

}  // namespace

KcWorkbookForeignKey::KcWorkbookForeignKey(KcWorkbookKeyList* pKeys, KcWorkbookKeyList* pForeignKeys) {
  SetForeignKey(pForeignKeys);
  SetKey(pKeys);
}

KcWorkbookForeignKey::KcWorkbookForeignKey(KcWorkbookTable* pOrigin, KcWorkbookTable* pDestination)
    : m_pForeignKeyColumns(new KcWorkbookKeyList()),
      m_pKeyColumns(new KcWorkbookKeyList()),
      m_pOrigin(pOrigin),
      m_pDestination(pDestination) {}

KcWorkbookForeignKey::~KcWorkbookForeignKey() {
  delete m_pForeignKeyColumns;
  delete m_pKeyColumns;
}

void KcWorkbookForeignKey::SetKey(KcWorkbookKeyList* pKeys) {
  if (pKeys == m_pKeyColumns) return;
  delete m_pKeyColumns;
  m_pKeyColumns = pKeys;
  if (m_pOrigin == nullptr && pKeys != nullptr && pKeys->GetHead() != nullptr)
    m_pOrigin = pKeys->GetHead()->GetParentTable();
}

void KcWorkbookForeignKey::SetKey(KcWorkbookColumn* pColumn) {
  if (m_pKeyColumns == nullptr) m_pKeyColumns = new KcWorkbookKeyList();
  m_pKeyColumns->AddKeyColumn(pColumn);
  if (m_pOrigin == nullptr) m_pOrigin = pColumn->GetParentTable();
}

void KcWorkbookForeignKey::SetForeignKey(KcWorkbookKeyList* pForeignKeys) {
  if (pForeignKeys == m_pForeignKeyColumns) return;
  delete m_pForeignKeyColumns;
  m_pForeignKeyColumns = pForeignKeys;
  if (m_pDestination == nullptr && pForeignKeys != nullptr && pForeignKeys->GetHead() != nullptr)
    m_pDestination = pForeignKeys->GetHead()->GetParentTable();
}

void KcWorkbookForeignKey::SetForeignKey(KcWorkbookColumn* pColumn) {
  if (m_pForeignKeyColumns == nullptr) m_pForeignKeyColumns = new KcWorkbookKeyList();
  m_pForeignKeyColumns->AddKeyColumn(pColumn);
  if (m_pDestination == nullptr) m_pDestination = pColumn->GetParentTable();
}

void KcWorkbookForeignKey::SetKeyType() {
  if (m_pForeignKeyColumns != nullptr) {
    bool bFirst = true;
    for (POSITION position = m_pForeignKeyColumns->GetHeadPosition(); position != nullptr;) {
      const KcWorkbookColumn* pColumn = m_pForeignKeyColumns->GetNext(position);
      if (bFirst && pColumn->GetParentTable() != nullptr &&
          pColumn->GetParentTable()->GetPrimaryKeyList()->GetCount() > Entries()) {
        m_bOneToOne = false;
        return;
      }
      bFirst = false;
      if (!pColumn->IsPrimaryKey()) {
        m_bOneToOne = false;
        return;
      }
    }
  }
  m_bOneToOne = true;
}

bool KcWorkbookForeignKey::operator==(const KcWorkbookForeignKey& other) const {
  return Entries() == other.Entries() && SameColumns(m_pKeyColumns, other.m_pKeyColumns) &&
         SameColumns(m_pForeignKeyColumns, other.m_pForeignKeyColumns);
}

bool KcWorkbookForeignKey::IsImpliedKey(const KcWorkbookForeignKey& other) const {
  return Entries() == other.Entries() && SameColumns(m_pKeyColumns, other.m_pForeignKeyColumns) &&
         SameColumns(m_pForeignKeyColumns, other.m_pKeyColumns);
}

KcWorkbookForeignKey* KcWorkbookForeignKey::Clone(KcWorkbookTable* pOrigin, KcWorkbookTable* pDestination) const {
  CStringList keyNames;
  CStringList foreignNames;
  PairedNames(m_pKeyColumns, m_pForeignKeyColumns, keyNames, foreignNames);
  KcWorkbookKeyList* pKeys = pOrigin != nullptr ? ColumnsByName(pOrigin, keyNames, nullptr) : new KcWorkbookKeyList();
  if (pKeys == nullptr) return nullptr;
  KcWorkbookKeyList* pForeignKeys =
      pDestination != nullptr ? ColumnsByName(pDestination, foreignNames, nullptr) : new KcWorkbookKeyList();
  if (pForeignKeys == nullptr) {
    delete pKeys;
    return nullptr;
  }
  auto* pCopy = new KcWorkbookForeignKey(pOrigin, pDestination);
  pCopy->SetKey(pKeys);
  pCopy->SetForeignKey(pForeignKeys);
  pCopy->m_bOneToOne = m_bOneToOne;
  pCopy->m_bBad = m_bBad;
  pCopy->m_strDescription = m_strDescription;
  pCopy->m_type = m_type;
  return pCopy;
}

void KcWorkbookForeignKey::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << kRecordVersion;
    WriteFlag(ar, m_bOneToOne);
    WriteFlag(ar, m_pOrigin != nullptr);
    if (m_pOrigin != nullptr) ar << m_pOrigin->GetOwnerDirect() << m_pOrigin->GetName();
    const KcWorkbookColumn* pFirstForeign = GetFirstForeignKey();
    const KcWorkbookTable* pHolder = pFirstForeign != nullptr ? pFirstForeign->GetParentTable() : nullptr;
    if (pHolder == nullptr) AfxThrowUserException();  // a stored key always has its destination
    ar << pHolder->GetOwnerDirect() << pHolder->GetName();
    CStringList keyNames;
    CStringList foreignNames;
    PairedNames(m_pKeyColumns, m_pForeignKeyColumns, keyNames, foreignNames);
    keyNames.Serialize(ar);
    foreignNames.Serialize(ar);
    ar << m_strDescription << static_cast<int>(m_type);
    return;
  }
  const WORD wVersion = ReadVersion(ar, kOldestRecordVersion, kRecordVersion);
  m_bOneToOne = ReadFlag(ar);
  const bool bOrigin = ReadFlag(ar);
  CString strOriginOwner;
  CString strOriginName;
  if (bOrigin) {
    strOriginOwner = ReadText(ar);
    strOriginName = ReadText(ar);
  }
  const CString strDestinationOwner = ReadText(ar);
  const CString strDestinationName = ReadText(ar);
  CStringList keyNames;
  CStringList foreignNames;
  ReadStringList(ar, keyNames);
  ReadStringList(ar, foreignNames);
  m_strDescription = ReadText(ar);
  m_type = FK_IMPORTED;
  if (wVersion >= 0x0101) {
    int nType = 0;
    ar >> nType;
    if (!korvane::InEnumRange(nType, FK_IMPORTED, FK_INFERRED)) AfxThrowUserException();
    m_type = static_cast<KeFKType>(nType);
  }

  const CString strKey =
      QualifiedName(strOriginOwner, strOriginName) + " -> " + QualifiedName(strDestinationOwner, strDestinationName);
  KcWorkbookTable* pOrigin = korvane::workbook::FindTableBeingLoaded(strOriginOwner, strOriginName);
  KcWorkbookTable* pDestination = korvane::workbook::FindTableBeingLoaded(strDestinationOwner, strDestinationName);
  m_bBad = true;
  if (pOrigin == nullptr || pDestination == nullptr) {
    m_strUnresolved = "foreign key " + strKey + ": table " +
                      (pOrigin == nullptr ? QualifiedName(strOriginOwner, strOriginName)
                                          : QualifiedName(strDestinationOwner, strDestinationName)) +
                      " not found";
    return;
  }
  m_pOrigin = pOrigin;
  m_pDestination = pDestination;
  CString strMissing;
  KcWorkbookKeyList* pKeys = ColumnsByName(pOrigin, keyNames, &strMissing);
  if (pKeys == nullptr) {
    m_strUnresolved = "foreign key " + strKey + ": column " + strMissing + " not found in " + pOrigin->GetName();
    return;
  }
  SetKey(pKeys);
  KcWorkbookKeyList* pForeignKeys = ColumnsByName(pDestination, foreignNames, &strMissing);
  if (pForeignKeys == nullptr) {
    m_strUnresolved = "foreign key " + strKey + ": column " + strMissing + " not found in " + pDestination->GetName();
    return;
  }
  SetForeignKey(pForeignKeys);
  m_bBad = false;
}

// ---- KcWorkbookForeignKeyList ------------------------------------------------

KcWorkbookForeignKey* KcWorkbookForeignKeyList::FindKey(const KcWorkbookForeignKey* pKey) const {
  if (pKey == nullptr) return nullptr;
  for (POSITION position = GetHeadPosition(); position != nullptr;) {
    KcWorkbookForeignKey* pEntry = GetNext(position);
    if (*pEntry == *pKey) return pEntry;
  }
  return nullptr;
}

bool KcWorkbookForeignKeyList::AcceptLoaded(const KcWorkbookForeignKey* pKey) const {
  if (!pKey->IsBad()) return true;
  korvane::workbook::ReportLoadProblem(pKey->GetUnresolvedReason());
  return false;
}

// ---- KcWorkbookForeignKeyInfo ------------------------------------------------

KcWorkbookForeignKeyInfo::KcWorkbookForeignKeyInfo(const KcWorkbookForeignKey* pKey)
    : m_bOneToOne(pKey->IsOneToOne()), m_strDescription(pKey->GetDescription()) {
  if (const KcWorkbookTable* pOrigin = pKey->GetOriginTable()) {
    m_strOriginOwner = pOrigin->GetOwnerDirect();
    m_strOriginName = pOrigin->GetName();
  }
  if (const KcWorkbookTable* pDestination = pKey->GetDestinationTable()) {
    m_strDestinationOwner = pDestination->GetOwnerDirect();
    m_strDestinationName = pDestination->GetName();
  }
  PairedNames(pKey->GetKeyList(), pKey->GetForeignKeyList(), m_keyColumnNames, m_foreignKeyColumnNames);
}

KcWorkbookForeignKey* KcWorkbookForeignKeyInfo::RecreateForeignKey(const KcWorkbookTableList* pTables) const {
  if (pTables == nullptr) return nullptr;
  KcWorkbookTable* pOrigin = pTables->FindTable(m_strOriginOwner, m_strOriginName);
  KcWorkbookTable* pDestination = pTables->FindTable(m_strDestinationOwner, m_strDestinationName);
  if (pOrigin == nullptr || pDestination == nullptr) return nullptr;
  KcWorkbookKeyList* pKeys = ColumnsByName(pOrigin, m_keyColumnNames, nullptr);
  if (pKeys == nullptr) return nullptr;
  KcWorkbookKeyList* pForeignKeys = ColumnsByName(pDestination, m_foreignKeyColumnNames, nullptr);
  if (pForeignKeys == nullptr) {
    delete pKeys;
    return nullptr;
  }
  auto* pKey = new KcWorkbookForeignKey(pOrigin, pDestination);
  pKey->SetKey(pKeys);
  pKey->SetForeignKey(pForeignKeys);
  pKey->SetOneToOne(m_bOneToOne);
  pKey->SetDescription(m_strDescription);
  return pKey;
}
