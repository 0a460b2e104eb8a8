#include "platform/afx/archive.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

#include "platform/afx/exceptions.h"
#include "platform/afx/file.h"
#include "platform/kernel/codepage.h"

static_assert(std::endian::native == std::endian::little,
              "archive records are little-endian and written as the machine holds them");

namespace {

constexpr WORD kNullTag = 0;            // a null object pointer
constexpr WORD kNewClassTag = 0xFFFF;   // a class record follows
constexpr WORD kClassTag = 0x8000;      // or-ed into the index of a class seen before
constexpr WORD kBigObjectTag = 0x7FFF;  // a 32-bit tag follows
constexpr DWORD kBigClassTag = 0x80000000u;
constexpr DWORD kMaxMapCount = 0x3FFFFFFEu;
constexpr UINT kMinBufferSize = 128;

}  // namespace

CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize, void* lpBuf)
    : m_pFile(pFile),
      m_nMode(nMode),
      m_nBufSize(static_cast<UINT>(std::max<int>(nBufSize, kMinBufferSize))),
      m_nStoreEnd((nMode & load) != 0 ? 0 : m_nBufSize) {
  if (lpBuf != nullptr && nBufSize >= static_cast<int>(kMinBufferSize)) {
    m_lpBuf = static_cast<BYTE*>(lpBuf);
  } else {
    m_ownBuffer.reset(new (std::nothrow) BYTE[m_nBufSize]);
    if (m_ownBuffer == nullptr) AfxThrowMemoryException();
    m_lpBuf = m_ownBuffer.get();
  }
}

CArchive::~CArchive() {
  if (m_pFile == nullptr || (m_nMode & bNoFlushOnDelete) != 0) return;
  try {
    Close();
  } catch (CException* e) {
    TRACE("archive: flushing on destruction failed\n");
    e->Delete();
  }
}

void CArchive::ThrowArchive(int cause) const {
  AfxThrowArchiveException(
      cause, m_pFile != nullptr ? static_cast<LPCTSTR>(m_pFile->GetFilePath()) : nullptr);
}

void CArchive::CheckStoring() {
  if (!IsStoring()) ThrowArchive(CArchiveException::readOnly);
}

void CArchive::CheckLoading() {
  if (!IsLoading()) ThrowArchive(CArchiveException::writeOnly);
}

void CArchive::FlushStoreBuffer() {
  if (m_nBufCur > 0) {
    m_pFile->Write(m_lpBuf, m_nBufCur);
    m_nBufCur = 0;
  }
}

UINT CArchive::FillLoadBuffer() {
  // Keep the unread bytes, then read as much as fits after them.
  const UINT nLeft = m_nBufMax - m_nBufCur;
  std::memmove(m_lpBuf, m_lpBuf + m_nBufCur, nLeft);
  m_nBufCur = 0;
  m_nBufMax = nLeft;
  const UINT nRead = m_pFile->Read(m_lpBuf + nLeft, m_nBufSize - nLeft);
  m_nBufMax += nRead;
  return nRead;
}

void CArchive::Flush() {
  if (m_pFile == nullptr) return;
  if (IsStoring()) {
    FlushStoreBuffer();
  } else if (m_nBufMax != m_nBufCur) {
    m_pFile->Seek(-static_cast<LONGLONG>(m_nBufMax - m_nBufCur), CFile::current);
    m_nBufCur = m_nBufMax = 0;
  }
}

void CArchive::Close() {
  Flush();
  m_pFile = nullptr;
}

void CArchive::Abort() { m_pFile = nullptr; }

UINT CArchive::Read(void* lpBuf, UINT nMax) {
  CheckLoading();
  BYTE* pDest = static_cast<BYTE*>(lpBuf);
  UINT nDone = 0;
  while (nDone < nMax) {
    if (m_nBufCur == m_nBufMax) {
      // Large reads bypass the buffer.
      if (nMax - nDone >= m_nBufSize) {
        const UINT nRead = m_pFile->Read(pDest + nDone, nMax - nDone);
        nDone += nRead;
        if (nRead == 0) break;
        continue;
      }
      if (FillLoadBuffer() == 0) break;
    }
    const UINT nCopy = std::min(nMax - nDone, m_nBufMax - m_nBufCur);
    std::memcpy(pDest + nDone, m_lpBuf + m_nBufCur, nCopy);
    m_nBufCur += nCopy;
    nDone += nCopy;
  }
  return nDone;
}

void CArchive::EnsureRead(void* lpBuf, UINT nCount) {
  if (Read(lpBuf, nCount) != nCount) ThrowArchive(CArchiveException::endOfFile);
}

void CArchive::WriteThrough(const void* lpBuf, UINT nMax) {
  CheckStoring();
  const BYTE* pSrc = static_cast<const BYTE*>(lpBuf);
  if (nMax >= m_nBufSize) {
    FlushStoreBuffer();
    m_pFile->Write(pSrc, nMax);
    return;
  }
  while (nMax > 0) {
    if (m_nBufCur == m_nBufSize) FlushStoreBuffer();
    const UINT nCopy = std::min(nMax, m_nBufSize - m_nBufCur);
    std::memcpy(m_lpBuf + m_nBufCur, pSrc, nCopy);
    m_nBufCur += nCopy;
    pSrc += nCopy;
    nMax -= nCopy;
  }
}

void CArchive::WriteTextThrough(const char* lpText, UINT nLength) {
  if (nLength < 0xFF) {
    *this << static_cast<BYTE>(nLength);
  } else if (nLength < 0xFFFE) {
    *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(nLength);
  } else {
    *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFF) << static_cast<DWORD>(nLength);
  }
  Write(lpText, nLength);
}

template <class T>
CArchive& CArchive::ReadValue(T& value) {
  EnsureRead(&value, sizeof value);
  return *this;
}

CArchive& CArchive::operator<<(LPCTSTR lpsz) { return *this << CString(lpsz); }

CArchive& CArchive::operator>>(BYTE& by) { return ReadValue(by); }
CArchive& CArchive::operator>>(WORD& w) { return ReadValue(w); }
CArchive& CArchive::operator>>(DWORD& dw) { return ReadValue(dw); }
CArchive& CArchive::operator>>(int& i) {
  int32_t value;
  ReadValue(value);
  i = value;
  return *this;
}
CArchive& CArchive::operator>>(short& w) { return ReadValue(w); }
CArchive& CArchive::operator>>(char& ch) { return ReadValue(ch); }
CArchive& CArchive::operator>>(bool& b) {
  BYTE by;
  ReadValue(by);
  b = by != 0;
  return *this;
}
CArchive& CArchive::operator>>(float& f) { return ReadValue(f); }
CArchive& CArchive::operator>>(double& d) { return ReadValue(d); }
CArchive& CArchive::operator>>(long long& ll) {
  int64_t value;
  ReadValue(value);
  ll = value;
  return *this;
}
CArchive& CArchive::operator>>(unsigned long long& ull) {
  uint64_t value;
  ReadValue(value);
  ull = value;
  return *this;
}

void CArchive::WriteString(LPCTSTR lpsz) { Write(lpsz, static_cast<UINT>(std::strlen(lpsz))); }

BOOL CArchive::ReadString(CString& rString) {
  CheckLoading();
  std::string line;
  bool bAny = false;
  for (;;) {
    if (m_nBufCur == m_nBufMax && FillLoadBuffer() == 0) break;
    const BYTE* pStart = m_lpBuf + m_nBufCur;
    const BYTE* pEnd = m_lpBuf + m_nBufMax;
    const BYTE* pLf = static_cast<const BYTE*>(std::memchr(pStart, '\n', pEnd - pStart));
    bAny = true;
    if (pLf == nullptr) {
      line.append(reinterpret_cast<const char*>(pStart), pEnd - pStart);
      m_nBufCur = m_nBufMax;
      continue;
    }
    line.append(reinterpret_cast<const char*>(pStart), pLf - pStart);
    m_nBufCur = static_cast<UINT>(pLf + 1 - m_lpBuf);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    break;
  }
  rString = CString(line.data(), static_cast<int>(line.size()));
  return bAny;
}

void CArchive::WriteCount(DWORD_PTR dwCount) {
  if (dwCount < 0xFFFF) {
    *this << static_cast<WORD>(dwCount);
  } else {
    *this << static_cast<WORD>(0xFFFF);
    *this << static_cast<DWORD>(dwCount);
  }
}

DWORD_PTR CArchive::ReadCount() {
  WORD wCount;
  *this >> wCount;
  if (wCount != 0xFFFF) return wCount;
  DWORD dwCount;
  *this >> dwCount;
  return dwCount;
}

// ---- Texts ------------------------------------------------------------------

namespace {

// The length after the first prefix byte 0xFF (or after the Unicode marker):
// the 16-bit word, or for 0xFFFF the 32-bit length that follows.
DWORD ReadLongLength(CArchive& ar) {
  WORD wLength;
  ar >> wLength;
  if (wLength != 0xFFFF) return wLength;
  DWORD dwLength;
  ar >> dwLength;
  return dwLength;
}

DWORD ReadPrefix(CArchive& ar) {
  BYTE bLength;
  ar >> bLength;
  return bLength < 0xFF ? bLength : ReadLongLength(ar);
}

// Reads nBytes into a string that grows with the data actually read, so that a
// damaged length cannot claim more memory than the archive holds.
std::string ReadBytes(CArchive& ar, size_t nBytes) {
  std::string bytes;
  size_t nChunk = 4096;
  while (bytes.size() < nBytes) {
    const size_t nOld = bytes.size();
    const size_t nTake = std::min(nBytes - nOld, nChunk);
    bytes.resize(nOld + nTake);
    ar.EnsureRead(bytes.data() + nOld, static_cast<UINT>(nTake));
    nChunk = std::min<size_t>(nChunk * 2, 1u << 26);
  }
  return bytes;
}

}  // namespace

CArchive& operator>>(CArchive& ar, CString& string) {
  BYTE bLength;
  ar >> bLength;
  DWORD nLength = bLength;
  bool bUnicode = false;
  if (bLength == 0xFF) {
    WORD wLength;
    ar >> wLength;
    if (wLength == 0xFFFE) {
      bUnicode = true;
      nLength = ReadPrefix(ar);
    } else if (wLength == 0xFFFF) {
      ar >> nLength;
    } else {
      nLength = wLength;
    }
  }
  if (!bUnicode) {
    const std::string bytes = ReadBytes(ar, nLength);
    string = CString(bytes.data(), static_cast<int>(bytes.size()));
  } else {
    const std::string bytes = ReadBytes(ar, static_cast<size_t>(nLength) * 2);
    std::u16string units(nLength, u'\0');
    for (size_t i = 0; i < units.size(); ++i)
      units[i] = static_cast<char16_t>(static_cast<BYTE>(bytes[2 * i]) |
                                       (static_cast<BYTE>(bytes[2 * i + 1]) << 8));
    const std::string utf8 = korvane::Utf16ToUtf8(units);
    string = CString(utf8.data(), static_cast<int>(utf8.size()));
  }
  return ar;
}

// ---- Objects ----------------------------------------------------------------

void CArchive::WriteObjectTag(DWORD nIndex, DWORD dwFlag) {
  if (nIndex < kBigObjectTag) {
    *this << static_cast<WORD>(nIndex | (dwFlag != 0 ? kClassTag : 0));
  } else {
    *this << kBigObjectTag << static_cast<DWORD>(nIndex | dwFlag);
  }
}

void CArchive::WriteClass(const CRuntimeClass* pClassRef) {
  CheckStoring();
  if (pClassRef->m_wSchema == 0xFFFF) ThrowArchive(CArchiveException::badClass);
  const auto found = m_storeMap.find(pClassRef);
  if (found != m_storeMap.end()) {
    WriteObjectTag(found->second, kBigClassTag);
    return;
  }
  *this << kNewClassTag;
  pClassRef->Store(*this);
  const DWORD nIndex = static_cast<DWORD>(m_storeMap.size() + 1);
  if (nIndex > kMaxMapCount) ThrowArchive(CArchiveException::badIndex);
  m_storeMap.emplace(pClassRef, nIndex);
}

void CArchive::WriteObject(const CObject* pOb) {
  CheckStoring();
  if (pOb == nullptr) {
    *this << kNullTag;
    return;
  }
  const auto found = m_storeMap.find(pOb);
  if (found != m_storeMap.end()) {
    WriteObjectTag(found->second, 0);
    return;
  }
  WriteClass(pOb->GetRuntimeClass());
  const DWORD nIndex = static_cast<DWORD>(m_storeMap.size() + 1);
  if (nIndex > kMaxMapCount) ThrowArchive(CArchiveException::badIndex);
  m_storeMap.emplace(pOb, nIndex);
  const_cast<CObject*>(pOb)->Serialize(*this);
}

CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* pClassRefRequested, UINT* pSchema,
                                   DWORD* pObTag) {
  CheckLoading();
  if (m_loadArray.empty()) m_loadArray.push_back({});  // index 0: null
  WORD wTag;
  *this >> wTag;
  DWORD obTag;
  if (wTag == kBigObjectTag)
    *this >> obTag;
  else
    obTag = (static_cast<DWORD>(wTag & kClassTag) << 16) | (wTag & ~kClassTag);

  LoadEntry entry;
  if (wTag == kNewClassTag) {
    entry.pClass = CRuntimeClass::Load(*this, &entry.nSchema);
    if (entry.pClass == nullptr) ThrowArchive(CArchiveException::badClass);
    const UINT nClassSchema = entry.pClass->m_wSchema & ~VERSIONABLE_SCHEMA;
    if ((entry.pClass->m_wSchema & VERSIONABLE_SCHEMA) == 0 && nClassSchema != entry.nSchema)
      ThrowArchive(CArchiveException::badSchema);
    if (m_loadArray.size() > kMaxMapCount) ThrowArchive(CArchiveException::badIndex);
    m_loadArray.push_back(entry);
  } else if ((obTag & kBigClassTag) != 0) {
    const DWORD nIndex = obTag & ~kBigClassTag;
    if (nIndex >= m_loadArray.size() || m_loadArray[nIndex].pClass == nullptr)
      ThrowArchive(CArchiveException::badIndex);
    entry = m_loadArray[nIndex];
  } else {
    // An object tag: null, or an object read before.
    if (pObTag != nullptr) *pObTag = obTag;
    return nullptr;
  }
  if (pClassRefRequested != nullptr && !entry.pClass->IsDerivedFrom(pClassRefRequested))
    ThrowArchive(CArchiveException::badClass);
  if (pSchema != nullptr) *pSchema = entry.nSchema;
  return entry.pClass;
}

CObject* CArchive::ReadObject(const CRuntimeClass* pClassRefRequested) {
  UINT nSchema = 0;
  DWORD obTag = 0;
  CRuntimeClass* pClassRef = ReadClass(pClassRefRequested, &nSchema, &obTag);
  if (pClassRef == nullptr) {
    if (obTag == kNullTag) return nullptr;
    if (obTag >= m_loadArray.size() || m_loadArray[obTag].pObject == nullptr)
      ThrowArchive(CArchiveException::badIndex);
    CObject* pOb = m_loadArray[obTag].pObject;
    if (pClassRefRequested != nullptr && !pOb->IsKindOf(pClassRefRequested))
      ThrowArchive(CArchiveException::badClass);
    return pOb;
  }
  CObject* pOb = pClassRef->CreateObject();
  if (pOb == nullptr) ThrowArchive(CArchiveException::badClass);
  if (m_loadArray.size() > kMaxMapCount) {
    delete pOb;
    ThrowArchive(CArchiveException::badIndex);
  }
  const size_t nIndex = m_loadArray.size();
  m_loadArray.push_back({pOb, nullptr, 0});
  const UINT nSchemaSave = m_nObjectSchema;
  m_nObjectSchema = nSchema;
  try {
    pOb->Serialize(*this);
  } catch (...) {
    // The object was never handed out: it goes, and so does its entry.
    m_loadArray[nIndex].pObject = nullptr;
    m_nObjectSchema = nSchemaSave;
    delete pOb;
    throw;
  }
  m_nObjectSchema = nSchemaSave;
  return pOb;
}

void CArchive::SerializeClass(const CRuntimeClass* pClassRef) {
  if (IsStoring())
    WriteClass(pClassRef);
  else
    ReadClass(pClassRef, &m_nObjectSchema);
}

UINT CArchive::GetObjectSchema() {
  const UINT nResult = m_nObjectSchema;
  m_nObjectSchema = static_cast<UINT>(-1);
  return nResult;
}

CArchive& operator<<(CArchive& ar, const CObject* pOb) {
  ar.WriteObject(pOb);
  return ar;
}

CArchive& operator>>(CArchive& ar, CObject*& pOb) {
  pOb = ar.ReadObject(nullptr);
  return ar;
}

CArchive& operator>>(CArchive& ar, const CObject*& pOb) {
  pOb = ar.ReadObject(nullptr);
  return ar;
}

// ---- Class records ----------------------------------------------------------

void CRuntimeClass::Store(CArchive& ar) const {
  const WORD nLength = static_cast<WORD>(std::strlen(m_lpszClassName));
  ar << static_cast<WORD>(m_wSchema) << nLength;
  ar.Write(m_lpszClassName, nLength);
}

CRuntimeClass* CRuntimeClass::Load(CArchive& ar, UINT* pwSchemaNum) {
  WORD wSchema;
  WORD nLength;
  ar >> wSchema >> nLength;
  char szClassName[64];
  if (nLength >= sizeof szClassName) return nullptr;
  ar.EnsureRead(szClassName, nLength);
  szClassName[nLength] = '\0';
  *pwSchemaNum = wSchema;
  return FromName(szClassName);
}
