#include "common/dblink/query_res.h"

#include <atomic>
#include <cstring>

#include "common/dblink/archive_file.h"
#include "datapak/archive_bounds.h"

namespace {

constexpr WORD kParamVersion = 512;
constexpr WORD kOldVersion = 512;
constexpr WORD kVersion = 513;
constexpr UINT kHeaderLength = 8;

void DeleteStrings(KcStringDLP* pList) {
  if (pList == nullptr) return;
  while (!pList->IsEmpty()) delete pList->RemoveHead();
  delete pList;
}

}  // namespace

// ---------------------------------------------------------------------------
// KcQueryParamRes

KcQueryParamRes::KcQueryParamRes(const char* lpszName, const char* lpszType, bool bHasDefault, const char* lpszDefault)
    : m_strName(lpszName), m_strType(lpszType), m_bHasDefault(bHasDefault),
      m_pDefault(lpszDefault != nullptr ? new CString(lpszDefault) : nullptr) {}

KcQueryParamRes::KcQueryParamRes(const KcQueryParamRes& other)
    : m_strName(other.m_strName), m_strType(other.m_strType), m_bHasDefault(other.m_bHasDefault),
      m_pDefault(other.m_pDefault != nullptr ? new CString(*other.m_pDefault) : nullptr) {}

KcQueryParamRes::~KcQueryParamRes() { delete m_pDefault; }

KcQueryParamRes* KcQueryParamRes::Clone() const { return new KcQueryParamRes(*this); }

void KcQueryParamRes::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << kParamVersion << m_strName << m_strType << static_cast<BYTE>(m_bHasDefault ? 1 : 0)
       << static_cast<BYTE>(m_pDefault != nullptr ? 1 : 0);
    if (m_pDefault != nullptr) ar << *m_pDefault;
    return;
  }
  WORD wVersion = 0;
  ar >> wVersion;
  if (wVersion != kParamVersion) AfxThrowUserException();
  korvane::ReadArchiveString(ar, m_strName);
  korvane::ReadArchiveString(ar, m_strType);
  BYTE bHasDefault = 0, bPresent = 0;
  ar >> bHasDefault >> bPresent;
  m_bHasDefault = bHasDefault != 0;
  delete m_pDefault;
  m_pDefault = nullptr;
  if (bPresent != 0) {
    CString strDefault;
    korvane::ReadArchiveString(ar, strDefault);
    m_pDefault = new CString(strDefault);
  }
}

void KcQueryParamRes::StoreXML(KcXMLArchive& archive) const {
  archive.Store("m_name", m_strName);
  archive.Store("m_type", m_strType);
  archive.Store("m_hasDefault", m_bHasDefault);
  if (m_pDefault != nullptr) archive.Store("defaultValue", *m_pDefault);
}

KcQueryParamResList::~KcQueryParamResList() {
  while (!IsEmpty()) delete RemoveHead();
}

// ---------------------------------------------------------------------------
// KcQueryRes

KcQueryRes::KcQueryRes()
    : m_pSetup(new KcStringDLP()), m_pCleanup(new KcStringDLP()), m_pParams(new KcQueryParamResList()) {}

KcQueryRes::KcQueryRes(const char* lpszName, const char* lpszConnName, const KcStringDLP* pSetup,
                       const char* lpszSelect, const KcStringDLP* pCleanup, KcQueryParamResList* pParams,
                       bool bSupportDirtyRead, LONG lDefaultRowLimit, const char* lpszQueryGroup)
    : m_strName(lpszName), m_strConnName(lpszConnName), m_strSelect(lpszSelect), m_pSetup(new KcStringDLP()),
      m_pCleanup(new KcStringDLP()), m_bSupportDirtyRead(bSupportDirtyRead), m_lDefaultRowLimit(lDefaultRowLimit),
      m_strQueryGroup(lpszQueryGroup != nullptr ? lpszQueryGroup : ""),
      m_pParams(pParams != nullptr ? pParams : new KcQueryParamResList()) {
  m_pSetup->Append(pSetup);
  m_pCleanup->Append(pCleanup);
}

KcQueryRes::~KcQueryRes() {
  DeleteStrings(m_pSetup);
  DeleteStrings(m_pCleanup);
  delete m_pParams;
}

long KcQueryRes::AddRef() { return __atomic_add_fetch(&m_nRefs, 1, __ATOMIC_ACQ_REL); }

long KcQueryRes::Release() {
  const long nRefs = __atomic_sub_fetch(&m_nRefs, 1, __ATOMIC_ACQ_REL);
  if (nRefs == 0) delete this;
  return nRefs;
}

void KcQueryRes::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar.Write(GetHeader(), kHeaderLength);
    ar << kVersion << m_strName << m_strConnName << m_strSelect;
    m_pSetup->Serialize(ar);
    m_pCleanup->Serialize(ar);
    ar << m_lDefaultRowLimit << static_cast<BYTE>(m_bSupportDirtyRead ? 1 : 0) << static_cast<LONG>(m_pParams->GetCount());
    for (POSITION pos = m_pParams->GetHeadPosition(); pos != nullptr;) m_pParams->GetNext(pos)->Serialize(ar);
    ar << m_strQueryGroup;
    return;
  }
  char header[kHeaderLength] = {};
  if (ar.Read(header, kHeaderLength) != kHeaderLength || std::memcmp(header, GetHeader(), kHeaderLength) != 0)
    AfxThrowUserException();
  WORD wVersion = 0;
  ar >> wVersion;
  if (wVersion != kOldVersion && wVersion != kVersion) AfxThrowUserException();
  korvane::ReadArchiveString(ar, m_strName);
  korvane::ReadArchiveString(ar, m_strConnName);
  korvane::ReadArchiveString(ar, m_strSelect);
  m_pSetup->Serialize(ar);
  m_pCleanup->Serialize(ar);
  BYTE bDirty = 0;
  LONG lCount = 0;
  ar >> m_lDefaultRowLimit >> bDirty >> lCount;
  m_bSupportDirtyRead = bDirty != 0;
  if (lCount < 0) AfxThrowUserException();
  korvane::RequireArchiveBytes(ar, static_cast<ULONGLONG>(lCount));  // each record is more than a byte
  for (LONG lIndex = 0; lIndex < lCount; ++lIndex) {
    auto* pParam = new KcQueryParamRes();
    m_pParams->AddTail(pParam);
    pParam->Serialize(ar);
  }
  if (wVersion == kVersion) korvane::ReadArchiveString(ar, m_strQueryGroup);
}

bool KcQueryRes::ReadFile(const char* lpszPath, CString* pError) {
  return ReadArchiveFile(lpszPath, pError, [this](CArchive& ar) { Serialize(ar); });
}

bool KcQueryRes::WriteFile(const char* lpszPath, CString* pError) {
  return WriteArchiveFile(lpszPath, pError, [this](CArchive& ar) { Serialize(ar); });
}

void KcQueryRes::StoreXML(KcXMLArchive& archive) const {
  archive.Store("m_queryName", m_strName);
  archive.Store("workbookName", m_strConnName);
  archive.Store("m_selectStatement", m_strSelect);
  archive.Store("m_setupStatements", static_cast<const KcXMLizer*>(m_pSetup));
  archive.Store("m_cleanupStatements", static_cast<const KcXMLizer*>(m_pCleanup));
  archive.Store("m_defaultRowLimit", m_lDefaultRowLimit);
  archive.Store("m_supportDirtyRead", m_bSupportDirtyRead);
  archive.startTag("parameters");
  for (POSITION pos = m_pParams->GetHeadPosition(); pos != nullptr;)
    archive.Store("parameter", static_cast<const KcXMLizer*>(m_pParams->GetNext(pos)));
  archive.endTag();
  archive.Store("m_queryGroup", m_strQueryGroup);
}
