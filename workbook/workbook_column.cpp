#include "platform/afx/afx.h"
#include "workbook/record_io.h"
#include "workbook/workbook_table.h"

using korvane::workbook::ReadFlag;
using korvane::workbook::ReadText;
using korvane::workbook::ReadVersion;
using korvane::workbook::WriteFlag;

// ---- KcWorkbookColumn --------------------------------------------------------

KcWorkbookColumn::~KcWorkbookColumn() {
  ReleaseDataType();
  if (m_pChildColumns != nullptr) {
    korvane::workbook::DeleteAllItems(*m_pChildColumns);
    delete m_pChildColumns;
  }
}

void KcWorkbookColumn::ReleaseDataType() {
  if (m_bOwnsDataType) delete m_pDataType;
  m_pDataType = nullptr;
}

void KcWorkbookColumn::SetDataType(KcWorkbookDatatype* pType, bool bOwned, bool bFromWorkbookList) {
  if (pType != m_pDataType) ReleaseDataType();
  m_pDataType = pType;
  m_bOwnsDataType = bOwned;
  m_bDataTypeFromWorkbookList = bFromWorkbookList;
  if (pType != nullptr) {
    m_nPhysicalCode = pType->GetPhysicalCode();
    LPCTSTR lpszExtended = pType->GetExtendedTypeName(0);
    m_strExtendedTypeName = lpszExtended != nullptr ? lpszExtended : "";
  } else {
    m_nPhysicalCode = 0;
    m_strExtendedTypeName.Empty();
  }
}

bool KcWorkbookColumn::SetupDataType(KcWorkbookDatatypeList* pList) {
  if (m_bDataTypeFromWorkbookList && pList != nullptr) {
    // The extended name up to a parenthesised suffix, whatever its length.
    CString strName = m_strExtendedTypeName;
    const int nParen = strName.Find('(');
    if (nParen >= 0) strName = strName.Left(nParen);
    if (KcWorkbookDatatype* pCopy = pList->CreateDataTypeFromPhysicalCode(m_nPhysicalCode, strName)) {
      const int nCode = m_nPhysicalCode;
      const CString strExtended = m_strExtendedTypeName;
      ReleaseDataType();
      m_pDataType = pCopy;
      m_bOwnsDataType = true;
      m_nPhysicalCode = nCode;
      m_strExtendedTypeName = strExtended;
      return true;
    }
  }
  if (m_pDataType == nullptr) {
    m_pDataType = new KcWorkbookDatatype();
    m_bOwnsDataType = true;
  }
  if (m_pChildColumns != nullptr)
    for (POSITION position = m_pChildColumns->GetHeadPosition(); position != nullptr;)
      m_pChildColumns->GetNext(position)->SetupDataType(pList);
  return true;
}

void KcWorkbookColumn::AddColumn(KcWorkbookColumn* pChild) {
  if (m_pChildColumns == nullptr) m_pChildColumns = new KcWorkbookColumnList();
  m_pChildColumns->AddTail(pChild);
  pChild->SetRowTypeParentColumn(this);
}

void KcWorkbookColumn::GetFullName(char chSeparator, CString& strName) const {
  strName.Empty();
  for (const KcWorkbookColumn* pParent = m_pRowTypeParent; pParent != nullptr; pParent = pParent->m_pRowTypeParent) {
    CString strPart = pParent->m_strName;
    strPart += chSeparator;
    strName = strPart + strName;
  }
  strName += m_strName;
}

KcWorkbookColumn* KcWorkbookColumn::Clone() const {
  auto* pCopy = new KcWorkbookColumn();
  pCopy->CopyFrom(this);
  return pCopy;
}

void KcWorkbookColumn::CopyFrom(const KcWorkbookColumn* pOther) {
  if (pOther == nullptr || pOther == this) return;
  m_strName = pOther->m_strName;
  m_strAlias = pOther->m_strAlias;
  m_strDescription = pOther->m_strDescription;
  m_bDataTypeFromWorkbookList = pOther->m_bDataTypeFromWorkbookList;
  m_nWidth = pOther->m_nWidth;
  m_ulPrecision = pOther->m_ulPrecision;
  m_wScale = pOther->m_wScale;
  m_bPrimaryKey = pOther->m_bPrimaryKey;
  m_bReadOnly = pOther->m_bReadOnly;
  m_bRequired = pOther->m_bRequired;
  m_bGeneratedKey = pOther->m_bGeneratedKey;
  m_intervalMax = pOther->m_intervalMax;
  m_intervalMin = pOther->m_intervalMin;
  m_nPhysicalCode = pOther->m_nPhysicalCode;
  m_strExtendedTypeName = pOther->m_strExtendedTypeName;
  // The clone belongs to this column whatever the other column's flag says,
  // so that it is freed with the column; a type held before is released
  // only when this column owned it.
  ReleaseDataType();
  m_pDataType = pOther->m_pDataType != nullptr ? pOther->m_pDataType->Clone() : new KcWorkbookDatatype();
  m_bOwnsDataType = true;
}

bool KcWorkbookColumn::operator==(const KcWorkbookColumn& other) const {
  if (m_pTable == nullptr || other.m_pTable == nullptr)
    return m_pTable == other.m_pTable && m_strName == other.m_strName;
  return *m_pTable == *other.m_pTable && m_strName == other.m_strName;
}

void KcWorkbookColumn::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << kRecordVersion << m_strName << m_strAlias << m_strDescription;
    WriteFlag(ar, m_bOwnsDataType);
    const bool bTypeFollows = m_bOwnsDataType && m_pDataType != nullptr;
    WriteFlag(ar, bTypeFollows);
    if (bTypeFollows) m_pDataType->Serialize(ar);
    WriteFlag(ar, m_bDataTypeFromWorkbookList);
    ar << static_cast<int>(m_nWidth) << static_cast<DWORD>(m_ulPrecision) << m_wScale;
    WriteFlag(ar, m_bPrimaryKey);
    WriteFlag(ar, m_bReadOnly);
    WriteFlag(ar, m_bRequired);
    WriteFlag(ar, m_bGeneratedKey);
    ar << static_cast<BYTE>(m_intervalMax) << static_cast<BYTE>(m_intervalMin) << static_cast<int>(m_nPhysicalCode)
       << m_strExtendedTypeName;
    return;
  }
  ReadVersion(ar, kRecordVersion, kRecordVersion);
  m_strName = ReadText(ar);
  m_strAlias = ReadText(ar);
  m_strDescription = ReadText(ar);
  const bool bOwns = ReadFlag(ar);
  BYTE byTypeFollows = 0;
  ar >> byTypeFollows;
  if (bOwns && byTypeFollows == 1) {
    auto* pType = new KcWorkbookDatatype();
    try {
      pType->Serialize(ar);
    } catch (...) {
      delete pType;
      throw;
    }
    ReleaseDataType();
    m_pDataType = pType;
  }
  m_bOwnsDataType = bOwns;
  m_bDataTypeFromWorkbookList = ReadFlag(ar);
  int nWidth = 0;
  DWORD dwPrecision = 0;
  ar >> nWidth >> dwPrecision >> m_wScale;
  m_nWidth = nWidth;
  m_ulPrecision = dwPrecision;
  m_bPrimaryKey = ReadFlag(ar);
  m_bReadOnly = ReadFlag(ar);
  m_bRequired = ReadFlag(ar);
  m_bGeneratedKey = ReadFlag(ar);
  BYTE byMax = 0;
  BYTE byMin = 0;
  int nCode = 0;
  ar >> byMax >> byMin >> nCode;
  m_intervalMax = static_cast<enumIntervalPart>(byMax);
  m_intervalMin = static_cast<enumIntervalPart>(byMin);
  m_nPhysicalCode = nCode;
  m_strExtendedTypeName = ReadText(ar);
}

// ---- KcWorkbookColumnList ----------------------------------------------------

void KcWorkbookColumnList::CopyFrom(const KcWorkbookColumnList& other) {
  for (POSITION position = other.GetHeadPosition(); position != nullptr;) AddTail(other.GetNext(position)->Clone());
}

KcWorkbookColumn* KcWorkbookColumnList::FindColumn(const KcWorkbookColumn* pColumn) const {
  if (pColumn == nullptr) return nullptr;
  for (POSITION position = GetHeadPosition(); position != nullptr;) {
    KcWorkbookColumn* pEntry = GetNext(position);
    if (*pEntry == *pColumn) return pEntry;
  }
  return nullptr;
}

KcWorkbookColumn* KcWorkbookColumnList::containsColumn(const CString& strName) const {
  for (POSITION position = GetHeadPosition(); position != nullptr;) {
    KcWorkbookColumn* pEntry = GetNext(position);
    if (pEntry->GetName().CompareNoCase(strName) == 0) return pEntry;
  }
  return nullptr;
}

// ---- KcWorkbookKeyList -------------------------------------------------------

void KcWorkbookKeyList::RemoveKeyColumn(int nIndex) {
  if (nIndex < 0 || nIndex >= GetCount()) return;
  RemoveAt(FindIndex(nIndex));
}

void KcWorkbookKeyList::RemoveKeyColumn(KcWorkbookColumn* pColumn) { Remove(pColumn); }

bool KcWorkbookKeyList::InsertKeyColumn(KcWorkbookColumn* pColumn, int nIndex) {
  if (nIndex < 0) return false;
  if (nIndex < GetCount())
    InsertBefore(FindIndex(nIndex), pColumn);
  else
    AddTail(pColumn);
  return true;
}
