#include "workbook/workbook_datatype.h"

#include "datapak/archive_bounds.h"
#include "resources/korbenchres/resource.h"
#include "workbook/record_io.h"
#include "workbook/workbook_module.h"

namespace {

using korvane::workbook::ReadFlag;
using korvane::workbook::ReadStringList;
using korvane::workbook::SameTextNoCase;
using korvane::workbook::WriteFlag;

bool IsEmptyText(LPCTSTR lpsz) { return lpsz == nullptr || *lpsz == '\0'; }

// The name of a data type that `which` chooses; null for any other value.
LPCTSTR ChosenName(const KcWorkbookDatatype& type, enumTypeNameType which) {
  switch (which) {
    case TNT_TYPENAME:
      return type.GetTypeName();
    case TNT_OTHERTYPENAME:
      return type.GetOtherTypeName();
    case TNT_EXTENDEDTYPENAME: {
      LPCTSTR lpszName = type.GetExtendedTypeName(0);
      return lpszName != nullptr ? lpszName : "";
    }
    case TNT_BASEEXTENDEDTYPENAME:
      return type.GetBaseExtendedTypeName();
  }
  return nullptr;
}

bool MatchesPhysicalCode(const KcWorkbookDatatype& type, int nCode, LPCTSTR lpszName) {
  if (type.GetPhysicalCode() != nCode) return false;
  LPCTSTR lpszExtended = type.GetExtendedTypeName(0);
  if (IsEmptyText(lpszName)) return IsEmptyText(lpszExtended);
  return lpszExtended != nullptr && SameTextNoCase(lpszExtended, lpszName);
}

bool MatchesPhysicalName(const KcWorkbookDatatype& type, LPCTSTR lpszName) {
  LPCTSTR lpszExtended = type.GetExtendedTypeName(0);
  return SameTextNoCase(type.GetTypeName(), lpszName) || SameTextNoCase(type.GetOtherTypeName(), lpszName) ||
         (lpszExtended != nullptr && SameTextNoCase(lpszExtended, lpszName));
}

bool MatchesChosenName(const KcWorkbookDatatype& type, LPCTSTR lpszName, enumTypeNameType which) {
  LPCTSTR lpszChosen = ChosenName(type, which);
  return lpszChosen != nullptr && SameTextNoCase(lpszChosen, lpszName);
}

}  // namespace

// ---- KcWorkbookDatatype ------------------------------------------------------

void KcWorkbookDatatype::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << kRecordVersion << m_nPhysicalCode << static_cast<BYTE>(m_genericCode) << static_cast<BYTE>(m_typeGroup)
       << m_nBaseCode << static_cast<BYTE>(m_genericBaseCode) << static_cast<BYTE>(m_baseTypeGroup)
       << static_cast<DWORD>(m_ulPrecision) << m_wScale << static_cast<DWORD>(m_ulLength);
    WriteFlag(ar, m_bLong);
    WriteFlag(ar, m_bSizeModifiable);
    WriteFlag(ar, m_bDistinct);
    ar << m_strTypeName << m_strOtherTypeName << m_strName << m_strBaseExtendedTypeName << m_strDescription;
    WriteFlag(ar, m_bHidden);
    WriteFlag(ar, m_bVirtual);
    m_extendedTypeNames.Serialize(ar);
    m_components.Serialize(ar);
    return;
  }
  WORD wVersion = 0;
  ar >> wVersion;
  if (wVersion != kRecordVersion) AfxThrowUserException();
  BYTE byGeneric = 0;
  BYTE byGroup = 0;
  BYTE byGenericBase = 0;
  BYTE byBaseGroup = 0;
  DWORD dwPrecision = 0;
  DWORD dwLength = 0;
  ar >> m_nPhysicalCode >> byGeneric >> byGroup >> m_nBaseCode >> byGenericBase >> byBaseGroup >> dwPrecision >>
      m_wScale >> dwLength;
  m_genericCode = static_cast<enumDataType>(byGeneric);
  m_typeGroup = static_cast<enumDataTypeGroup>(byGroup);
  m_genericBaseCode = static_cast<enumDataType>(byGenericBase);
  m_baseTypeGroup = static_cast<enumDataTypeGroup>(byBaseGroup);
  m_ulPrecision = dwPrecision;
  m_ulLength = dwLength;
  m_bLong = ReadFlag(ar);
  m_bSizeModifiable = ReadFlag(ar);
  m_bDistinct = ReadFlag(ar);
  korvane::ReadArchiveString(ar, m_strTypeName);
  korvane::ReadArchiveString(ar, m_strOtherTypeName);
  korvane::ReadArchiveString(ar, m_strName);
  korvane::ReadArchiveString(ar, m_strBaseExtendedTypeName);
  korvane::ReadArchiveString(ar, m_strDescription);
  m_bHidden = ReadFlag(ar);
  m_bVirtual = ReadFlag(ar);
  ReadStringList(ar, m_extendedTypeNames);
  // Row types nest their fields; a damaged file cannot nest them without end.
  static thread_local int s_nDepth = 0;
  if (s_nDepth >= kMaxComponentDepth) AfxThrowArchiveException(CArchiveException::badIndex);
  ++s_nDepth;
  try {
    m_components.Serialize(ar);
  } catch (...) {
    --s_nDepth;
    throw;
  }
  --s_nDepth;
}

LPCTSTR KcWorkbookDatatype::GetExtendedTypeName(int nIndex) const {
  if (nIndex < 0 || nIndex >= m_extendedTypeNames.GetCount()) return nullptr;
  POSITION position = m_extendedTypeNames.FindIndex(nIndex);
  return position != nullptr ? static_cast<LPCTSTR>(m_extendedTypeNames.GetAt(position)) : nullptr;
}

void KcWorkbookDatatype::SetExtendedTypeName(LPCTSTR lpszName, unsigned int nIndex) {
  if (nIndex < static_cast<unsigned int>(m_extendedTypeNames.GetCount())) {
    m_extendedTypeNames.SetAt(m_extendedTypeNames.FindIndex(static_cast<INT_PTR>(nIndex)), CString(lpszName));
    return;
  }
  AddExtendedTypeName(lpszName);
}

LPCTSTR KcWorkbookDatatype::GetServerName() const {
  LPCTSTR lpszExtended = GetExtendedTypeName(0);
  return !IsEmptyText(lpszExtended) ? lpszExtended : static_cast<LPCTSTR>(m_strTypeName);
}

void KcWorkbookDatatype::GetDisplayName(CString& strName) const {
  LPCTSTR lpszExtended = GetExtendedTypeName(0);
  if (!m_strName.IsEmpty())
    strName = m_strName;
  else if (!IsEmptyText(lpszExtended))
    strName = lpszExtended;
  else if (!m_strTypeName.IsEmpty())
    strName = m_strTypeName;
  else if (!m_strOtherTypeName.IsEmpty())
    strName = m_strOtherTypeName;
  else
    KcWorkbookLib::LoadString(IDS_WB_UNKNOWN_DATATYPE, strName);
}

KcWorkbookDatatype* KcWorkbookDatatype::Copy() const {
  auto* pCopy = new KcWorkbookDatatype();
  pCopy->CopyFrom(this);
  return pCopy;
}

void KcWorkbookDatatype::CopyFrom(const KcWorkbookDatatype* pOther) {
  if (pOther == nullptr || pOther == this) return;
  m_nPhysicalCode = pOther->m_nPhysicalCode;
  m_genericCode = pOther->m_genericCode;
  m_typeGroup = pOther->m_typeGroup;
  m_nBaseCode = pOther->m_nBaseCode;
  m_genericBaseCode = pOther->m_genericBaseCode;
  m_baseTypeGroup = pOther->m_baseTypeGroup;
  m_strName = pOther->m_strName;
  m_strTypeName = pOther->m_strTypeName;
  m_strOtherTypeName = pOther->m_strOtherTypeName;
  m_strBaseExtendedTypeName = pOther->m_strBaseExtendedTypeName;
  m_ulPrecision = pOther->m_ulPrecision;
  m_wScale = pOther->m_wScale;
  m_ulLength = pOther->m_ulLength;
  m_bLong = pOther->m_bLong;
  m_bSizeModifiable = pOther->m_bSizeModifiable;
  m_bClientSideCasting = pOther->m_bClientSideCasting;
  m_bDistinct = pOther->m_bDistinct;
  m_components.CopyFrom(pOther->m_components);
  m_extendedTypeNames.RemoveAll();
  for (POSITION position = pOther->m_extendedTypeNames.GetHeadPosition(); position != nullptr;)
    m_extendedTypeNames.AddTail(pOther->m_extendedTypeNames.GetNext(position));
  m_bHidden = pOther->m_bHidden;
  m_lExtendedId = pOther->m_lExtendedId;
  m_bVirtual = pOther->m_bVirtual;
}

// ---- KcWorkbookDatatypeList --------------------------------------------------

KcWorkbookDatatypeList& KcWorkbookDatatypeList::operator=(const KcWorkbookDatatypeList& other) {
  TWorkbookStoredList<KcWorkbookDatatype>::operator=(other);
  m_bCanFindVirtual = other.m_bCanFindVirtual;
  return *this;
}

KcWorkbookDatatypeList::~KcWorkbookDatatypeList() { EmptyList(); }

void KcWorkbookDatatypeList::EmptyList() {
  while (!IsEmpty()) delete RemoveHead();
}

void KcWorkbookDatatypeList::CopyFrom(const KcWorkbookDatatypeList& other) {
  if (&other == this) return;
  EmptyList();
  for (POSITION position = other.GetHeadPosition(); position != nullptr;) AddTail(other.GetNext(position)->Copy());
}

template <class Match>
KcWorkbookDatatype* KcWorkbookDatatypeList::FindFirst(Match match) const {
  for (POSITION position = GetHeadPosition(); position != nullptr;) {
    KcWorkbookDatatype* pType = GetNext(position);
    if (pType == nullptr) break;
    if (pType->IsVirtual() && !m_bCanFindVirtual) continue;
    if (match(*pType)) return pType;
  }
  return nullptr;
}

KcWorkbookDatatype* KcWorkbookDatatypeList::GetDataTypeByPhysicalCode(int nCode, LPCTSTR lpszName) const {
  return FindFirst([&](const KcWorkbookDatatype& type) { return MatchesPhysicalCode(type, nCode, lpszName); });
}

KcWorkbookDatatype* KcWorkbookDatatypeList::GetDataTypeByPhysicalName(LPCTSTR lpszName) const {
  return FindFirst([&](const KcWorkbookDatatype& type) { return MatchesPhysicalName(type, lpszName); });
}

KcWorkbookDatatype* KcWorkbookDatatypeList::GetDataTypeByPhysicalCodeAndName(int nCode, LPCTSTR lpszName,
                                                                           enumTypeNameType which) const {
  return FindFirst([&](const KcWorkbookDatatype& type) {
    return type.GetPhysicalCode() == nCode && MatchesChosenName(type, lpszName, which);
  });
}

KcWorkbookDatatype* KcWorkbookDatatypeList::GetDataTypeByName(LPCTSTR lpszName, enumTypeNameType which) const {
  return FindFirst([&](const KcWorkbookDatatype& type) { return MatchesChosenName(type, lpszName, which); });
}

KcWorkbookDatatype* KcWorkbookDatatypeList::GetDataTypeByExtendedId(long lId) const {
  return FindFirst([&](const KcWorkbookDatatype& type) { return type.GetExtendedId() == lId; });
}

enumDataType KcWorkbookDatatypeList::GetGenericCodeFromPhysicalCode(int nCode, LPCTSTR lpszName) const {
  const KcWorkbookDatatype* pType = GetDataTypeByPhysicalCode(nCode, lpszName);
  return pType != nullptr ? pType->GetGenericCode() : DT_UNKNOWN;
}

enumDataType KcWorkbookDatatypeList::GetGenericCodeFromPhysicalName(LPCTSTR lpszName) const {
  const KcWorkbookDatatype* pType = GetDataTypeByPhysicalName(lpszName);
  return pType != nullptr ? pType->GetGenericCode() : DT_UNKNOWN;
}

enumDataTypeGroup KcWorkbookDatatypeList::GetTypeGroupFromPhysicalCode(int nCode, LPCTSTR lpszName) const {
  const KcWorkbookDatatype* pType = GetDataTypeByPhysicalCode(nCode, lpszName);
  return pType != nullptr ? pType->GetTypeGroup() : DTG_UNKNOWN;
}

LPCTSTR KcWorkbookDatatypeList::GetPhysicalNameFromGenericCode(enumDataType code) const {
  const KcWorkbookDatatype* pType =
      FindFirst([&](const KcWorkbookDatatype& type) { return type.GetGenericCode() == code; });
  return pType != nullptr ? pType->GetTypeName() : nullptr;
}

LPCTSTR KcWorkbookDatatypeList::GetPhysicalNameFromPhysicalCode(int nCode) const {
  const KcWorkbookDatatype* pType =
      FindFirst([&](const KcWorkbookDatatype& type) { return type.GetPhysicalCode() == nCode; });
  return pType != nullptr ? pType->GetTypeName() : nullptr;
}

int KcWorkbookDatatypeList::GetPhysicalCodeFromGenericCode(enumDataType code) const {
  const KcWorkbookDatatype* pType =
      FindFirst([&](const KcWorkbookDatatype& type) { return type.GetGenericCode() == code; });
  return pType != nullptr ? pType->GetPhysicalCode() : -1;
}

int KcWorkbookDatatypeList::GetPhysicalCodeFromPhysicalName(LPCTSTR lpszName) const {
  const KcWorkbookDatatype* pType = GetDataTypeByPhysicalName(lpszName);
  return pType != nullptr ? pType->GetPhysicalCode() : -1;
}

KcWorkbookDatatype* KcWorkbookDatatypeList::CreateDataTypeFromPhysicalCode(int nCode, LPCTSTR lpszName) const {
  const KcWorkbookDatatype* pType = GetDataTypeByPhysicalCode(nCode, lpszName);
  return pType != nullptr ? pType->Copy() : nullptr;
}

KcWorkbookDatatype* KcWorkbookDatatypeList::CreateDataTypeFromPhysicalCodeAndName(int nCode, LPCTSTR lpszName,
                                                                                enumTypeNameType which) const {
  const KcWorkbookDatatype* pType = GetDataTypeByPhysicalCodeAndName(nCode, lpszName, which);
  return pType != nullptr ? pType->Copy() : nullptr;
}

// ---- Free helpers ------------------------------------------------------------

bool IsDataTypeKeyable(const KcWorkbookDatatype* pType) {
  return pType != nullptr && (pType->GetTypeGroup() < DTG_LONG || pType->GetTypeGroup() > DTG_OPAQUE);
}

int GetColumnImage(int nImageList, const KcWorkbookDatatype* pType, bool bVariant) {
  struct Images {
    int small;
    int large;
    bool variant;  // the large strip has a variant image two places on
  };
  Images images{0, 23, true};
  if (pType != nullptr) {
    switch (pType->GetGenericCode()) {
      case DT_UNKNOWN: images = {17, 91, false}; break;
      case DT_CHARACTER: case DT_LARGEINT: images = {0, 23, true}; break;
      case DT_DECIMAL: images = {1, 27, true}; break;
      case DT_MONEY: images = {0, 27, true}; break;
      case DT_INTEGER: case DT_SERIAL: images = {2, 31, true}; break;
      case DT_FLOAT: images = {3, 35, true}; break;
      case DT_BINARY: images = {4, 39, true}; break;
      case DT_DATE: images = {5, 43, true}; break;
      case DT_TIME: images = {6, 47, true}; break;
      case DT_DATETIME: case DT_INTERVAL: images = {7, 51, true}; break;
      case DT_LONGTEXT: images = {8, 55, true}; break;
      case DT_LOB: images = {9, 59, true}; break;
      case DT_ROW: images = {10, 63, false}; break;
      case DT_COLLECTION: images = {11, 67, false}; break;
      case DT_FIXEDOPAQUE: case DT_VAROPAQUE: images = {13, 75, false}; break;
      case DT_LIST: images = {14, 79, false}; break;
      case DT_SET: images = {15, 87, false}; break;
      case DT_MULTISET: images = {16, 83, false}; break;
      default: images = {0, 0, false}; break;
    }
  }
  if (nImageList == kColumnImageStrip) return images.small;
  if (nImageList == kColumnImageStripLarge) return images.large + (images.variant && bVariant ? 2 : 0);
  return 0;
}
