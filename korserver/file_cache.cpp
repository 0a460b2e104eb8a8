/*
 * Keeps one served file per cache object, along with the object's names. A file enters once
 * through SetFile and leaves through GetFile only when the request's format, platform and
 * compression fit, with a mutex guarding the pointer in these calls. The Create functions build
 * the object, then its marshaler, then any names, and hand it out only when complete; the names
 * never change afterwards, so the name getters take no lock.
 */
#include "korserver/file_cache.h"

#include <new>

#include "korserver/text_conversions.h"

namespace {

// A name is kept only when it has at least 2 characters.
CString StoredName(const CString& strName) { return strName.GetLength() >= 2 ? strName : CString(); }

HRESULT NameCopy(const CString& strName, BSTR* out) {
  if (out == nullptr) return E_INVALIDARG;
  *out = nullptr;
  // A one-character name such as "A" was stored as empty, so it is answered with E_FAIL here and
  // not as an empty text.
  if (strName.IsEmpty()) return E_FAIL;
  return korserver::ToBstr(strName, out);
}

// Compression names compare without regard to ASCII letter case.
bool SameCompression(const int16_t (&left)[32], const int16_t (&right)[32]) {
  for (size_t i = 0; i < 32; ++i) {
    int16_t a = left[i];
    int16_t b = right[i];
    if (a >= 'a' && a <= 'z') a = static_cast<int16_t>(a - 'a' + 'A');
    if (b >= 'a' && b <= 'z') b = static_cast<int16_t>(b - 'a' + 'A');
    if (a != b) return false;
    // Both texts ended together, and whatever follows the zero is ignored. Without a zero all 32
    // units must match.
    if (a == 0) return true;
  }
  return true;
}

}  // namespace

namespace korserver {

KcFileCachePart::~KcFileCachePart() {
  // Gives back the reference SetFile took.
  if (m_pFile != nullptr) m_pFile->Release();
}

HRESULT KcFileCachePart::GetFile(tagFILEFORMAT* format, IRequestFile** file) {
  if (format == nullptr || file == nullptr) return E_INVALIDARG;
  *file = nullptr;
  if (format->m_size != sizeof(tagFILEFORMAT) || format->m_reserved != 0) return E_INVALIDARG;
  std::lock_guard<std::mutex> guard(m_lock);
  if (m_pFile == nullptr) return STG_E_FILENOTFOUND;
  tagFILEFORMAT cached{};
  cached.m_size = sizeof cached;
  const HRESULT hr = m_pFile->GetFormat(&cached);
  if (FAILED(hr)) return hr;
  if (cached.m_format != format->m_format || cached.m_platform != format->m_platform) return E_FAIL;
  // A cached file without compression passes for any request, but a cached "ZIP" file fits a
  // request for "zip" and not one with an empty compression.
  if (cached.m_compression[0] != 0 && !SameCompression(cached.m_compression, format->m_compression)) return E_FAIL;
  // The caller gets its own reference, taken under the lock, and must release it.
  m_pFile->AddRef();
  *file = m_pFile;
  return S_OK;
}

HRESULT KcFileCachePart::SetFile(IRequestFile* file) {
  if (file == nullptr) return E_INVALIDARG;
  std::lock_guard<std::mutex> guard(m_lock);
  if (m_pFile != nullptr) return E_FAIL;
  file->AddRef();
  m_pFile = file;
  return S_OK;
}

HRESULT KcFileCachePart::IsCached(long* cached) {
  if (cached == nullptr) return E_INVALIDARG;
  std::lock_guard<std::mutex> guard(m_lock);
  *cached = m_pFile != nullptr ? 1 : 0;
  return S_OK;
}

KcSceneDirectory* KcSceneDirectory::Create() {
  // With nothrow, running out of memory gives the caller a null pointer and not an exception.
  auto* pObject = new (std::nothrow) KcSceneDirectory();
  if (pObject != nullptr && FAILED(pObject->CreateMarshaler())) {
    pObject->Release();
    return nullptr;
  }
  return pObject;
}

KcScene* KcScene::Create(const CString& strSceneName) {
  auto* pObject = new (std::nothrow) KcScene();
  if (pObject == nullptr) return nullptr;
  if (FAILED(pObject->CreateMarshaler())) {
    pObject->Release();
    return nullptr;
  }
  pObject->m_strSceneName = StoredName(strSceneName);
  return pObject;
}

HRESULT KcScene::GetSceneName(BSTR* name) { return NameCopy(m_strSceneName, name); }

KcStockData* KcStockData::Create(const CString& strName, const CString& strType) {
  auto* pObject = new (std::nothrow) KcStockData();
  if (pObject == nullptr) return nullptr;
  if (FAILED(pObject->CreateMarshaler())) {
    pObject->Release();
    return nullptr;
  }
  // Each text is filtered on its own: with name "Oak" and type "x", GetName works and GetType
  // returns E_FAIL.
  pObject->m_strName = StoredName(strName);
  pObject->m_strType = StoredName(strType);
  return pObject;
}

HRESULT KcStockData::GetName(BSTR* name) { return NameCopy(m_strName, name); }

HRESULT KcStockData::GetType(BSTR* type) { return NameCopy(m_strType, type); }

KcLibrary* KcLibrary::Create(const CString& strLibraryName, const CString& strLibraryType) {
  auto* pObject = new (std::nothrow) KcLibrary();
  if (pObject == nullptr) return nullptr;
  if (FAILED(pObject->CreateMarshaler())) {
    pObject->Release();
    return nullptr;
  }
  pObject->m_strLibraryName = StoredName(strLibraryName);
  pObject->m_strLibraryType = StoredName(strLibraryType);
  return pObject;
}

HRESULT KcLibrary::GetLibraryName(BSTR* name) { return NameCopy(m_strLibraryName, name); }

HRESULT KcLibrary::GetLibraryType(BSTR* type) { return NameCopy(m_strLibraryType, type); }

}  // namespace korserver
