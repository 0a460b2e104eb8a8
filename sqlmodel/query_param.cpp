/*
 * Copies, validates, formats and stores query parameters. A parameter owns its default value as a
 * heap string and keeps a separate flag for having a default, so no default, a NULL default and an
 * empty text stay distinct. A stored list has its own version and a count, followed by records
 * that each carry a version, which lets older records load. Bad versions are reported by
 * exception, and parameters read before a failure remain in the list.
 */
#include "sqlmodel/query_param.h"

#include <cctype>

#include "datapak/archive_bounds.h"
#include "gpk/props/field.h"
#include "gpk/props/file_format_exception.h"
#include "resources/korbenchres/resource.h"
#include "workbook/workbook_module.h"

namespace {

// The least bytes a parameter record takes: version, and two empty texts.
constexpr ULONGLONG kMinParamRecordBytes = 4;

// Any non-zero byte counts as true.
bool ReadFlag(CArchive& ar) {
  BYTE by = 0;
  ar >> by;
  return by != 0;
}

}  // namespace

KcQueryParam::KcQueryParam(const CString& strName, const CString& strType, bool bExplicitlyDefined)
    : m_strName(strName), m_strType(strType), m_bExplicitlyDefined(bExplicitlyDefined) {}

KcQueryParam& KcQueryParam::operator=(const KcQueryParam& other) {
  Copy(&other);
  return *this;
}

// The copy constructor relies on this too: the member initialiser has already made the default
// pointer null, so SetDefaultValue has nothing stale to delete.
void KcQueryParam::Copy(const KcQueryParam* pOther) {
  if (pOther == nullptr || pOther == this) return;
  m_strName = pOther->m_strName;
  m_strType = pOther->m_strType;
  m_strDescription = pOther->m_strDescription;
  m_bHasDefault = pOther->m_bHasDefault;
  SetDefaultValue(pOther->m_pDefaultValue);
  m_bExplicitlyDefined = pOther->m_bExplicitlyDefined;
}

void KcQueryParam::SetDefaultValue(const CString* pValue) {
  // Copying before deleting lets pValue point to the current default, and keeps the old value if
  // the allocation throws. The has-default flag is not changed here; callers set it separately.
  CString* pCopy = pValue != nullptr ? new CString(*pValue) : nullptr;
  delete m_pDefaultValue;
  m_pDefaultValue = pCopy;
}

void KcQueryParam::GetFormattedDefaultValue(CString& strValue) const {
  if (!m_bHasDefault)
    strValue.Empty();
  else
    strValue = m_pDefaultValue != nullptr ? *m_pDefaultValue : CString("NULL");
}

KeFieldType KcQueryParam::GetDataType() const {
  const KeFieldType type = KcField::TypeNameToType(m_strType);
  return type != static_cast<KeFieldType>(-1) ? type : SFString;
}

// Accepts a letter or underscore followed by letters, digits or underscores: "_a1" passes, "1a"
// does not. The casts to unsigned char matter because the character tests are undefined for
// negative values.
bool KcQueryParam::IsValidName(LPCTSTR lpszName) {
  if (lpszName == nullptr || *lpszName == '\0') return false;
  const auto first = static_cast<unsigned char>(*lpszName);
  if (std::isalpha(first) == 0 && first != '_') return false;
  for (LPCTSTR p = lpszName; *p != '\0'; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    if (std::isalnum(c) == 0 && c != '_') return false;
  }
  return true;
}

bool KcQueryParam::IsValidType(LPCTSTR lpszType) {
  CString strLiteral;
  KcWorkbookLib::LoadString(IDS_QP_LITERAL_TYPE, strLiteral);
  // The literal type's name comes from the resources and need not be a valid identifier. If it
  // loads empty the comparison is skipped, so an empty type is not accepted by matching it.
  if (lpszType != nullptr && !strLiteral.IsEmpty() && strLiteral.CompareNoCase(lpszType) == 0) return true;
  return IsValidName(lpszType);
}

void KcQueryParam::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << kRecordVersion << m_strName << m_strType << m_strDescription;
    // Two flags are stored: whether there is a default, and whether its text follows. A NULL
    // default is 1 then 0.
    ar << static_cast<BYTE>(m_bHasDefault ? 1 : 0) << static_cast<BYTE>(m_pDefaultValue != nullptr ? 1 : 0);
    if (m_pDefaultValue != nullptr) ar << *m_pDefaultValue;
    ar << static_cast<BYTE>(m_bExplicitlyDefined ? 1 : 0);
    return;
  }
  WORD wVersion = 0;
  ar >> wVersion;
  // Versions 0x0100 to 0x0102 are readable; later ones are refused because their layout is
  // unknown.
  if (wVersion < 0x0100 || wVersion > 0x0102) KcFileFormatException::Throw(KcFileFormatException::unknownFormat);
  korvane::ReadArchiveString(ar, m_strName);
  korvane::ReadArchiveString(ar, m_strType);
  // Fields that an older record lacks keep the values the object already has.
  if (wVersion >= 0x0101) {
    korvane::ReadArchiveString(ar, m_strDescription);
    m_bHasDefault = ReadFlag(ar);
    delete m_pDefaultValue;
    // Cleared before the next read, which may throw, so the destructor cannot delete the old
    // string twice.
    m_pDefaultValue = nullptr;
    if (ReadFlag(ar)) {
      // Stored in the member before it is filled, so the destructor frees it if reading the text
      // throws.
      m_pDefaultValue = new CString();
      korvane::ReadArchiveString(ar, *m_pDefaultValue);
    }
  }
  if (wVersion >= 0x0102) m_bExplicitlyDefined = ReadFlag(ar);
}

KcQueryParam* KcQueryParamDLP::GetParameter(LPCTSTR lpszName) const {
  for (POSITION position = GetHeadPosition(); position != nullptr;) {
    KcQueryParam* pParam = GetNext(position);
    if (pParam == nullptr) break;
    CString strName = pParam->GetName();
    strName.TrimLeft();
    strName.TrimRight();
    // Only the stored name is trimmed: a stored " id " is found by "id", but not by " id ". A null
    // name is looked up as an empty one.
    if (strName.CompareNoCase(lpszName != nullptr ? lpszName : "") == 0) return pParam;
  }
  return nullptr;
}

void KcQueryParamDLP::CopyParams(const KcQueryParamDLP* pOther) {
  // Appending a list to itself would keep extending the list being walked, so that case is
  // excluded.
  if (pOther == nullptr || pOther == this) return;
  for (POSITION position = pOther->GetHeadPosition(); position != nullptr;) AddTail(pOther->GetNext(position)->Clone());
}

// Loading appends to whatever the list already holds.
void KcQueryParamDLP::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << kListVersion << static_cast<DWORD>(GetCount());
    for (POSITION position = GetHeadPosition(); position != nullptr;) GetNext(position)->Serialize(ar);
    return;
  }
  WORD wVersion = 0;
  ar >> wVersion;
  if (wVersion != kListVersion) KcFileFormatException::Throw(KcFileFormatException::unknownFormat);
  DWORD dwCount = 0;
  ar >> dwCount;
  // The constant is 64 bits wide, so the product cannot wrap: a count of 0x40000000 gives
  // 4294967296 bytes, not 0. The check comes before any parameter is allocated.
  korvane::RequireArchiveBytes(ar, dwCount * kMinParamRecordBytes);
  for (DWORD dwIndex = 0; dwIndex < dwCount; ++dwIndex) {
    auto* pParam = new KcQueryParam();
    try {
      pParam->Serialize(ar);
    } catch (...) {
      // The parameter is not in the list yet, so nothing else would free it.
      delete pParam;
      throw;
    }
    AddTail(pParam);
  }
}
