#include "korserver/request_file.h"

#include <unistd.h>

#include <new>

#include "datapak/blob.h"
#include "korserver/server_time.h"
#include "korserver/text_conversions.h"

tagFILEFORMAT DefaultFileFormat() {
  tagFILEFORMAT format{};
  format.m_size = sizeof(tagFILEFORMAT);
  return format;
}

HRESULT KcRequestFile::CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv) {
  return KcComObject::CreateInstance<KcRequestFile>(pUnkOuter, riid, ppv);
}

KcRequestFile* KcRequestFile::Create() { return CreateObject<KcRequestFile>(); }

KcRequestFile::KcRequestFile()
    : m_format(DefaultFileFormat()),
      m_nCreationTime(korserver::CurrentTime32()),
      m_nLastTouchTime(m_nCreationTime) {}

KcRequestFile::~KcRequestFile() { LetGoOfFile(); }

void KcRequestFile::LetGoOfFile() {
  if (m_pBlob != nullptr) {
    m_pBlob->Release();
    m_pBlob = nullptr;
  } else if (m_bDeleteOnRelease && !m_strFileName.IsEmpty()) {
    unlink(m_strFileName);
  }
}

void KcRequestFile::SetFileName(const CString& strFileName) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_strFileName = strFileName;
  m_bFileNameSet = true;
}

void KcRequestFile::AttachBlob(KcBlob* pBlob) {
  std::lock_guard<std::mutex> guard(m_lock);
  LetGoOfFile();
  m_bDeleteOnRelease = false;
  m_pBlob = pBlob;
  if (pBlob != nullptr) {
    pBlob->AddRef();
    m_strFileName = pBlob->GetFileName();
    m_bFileNameSet = true;
  }
}

CString KcRequestFile::GetFileNameText() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_strFileName;
}

HRESULT KcRequestFile::get_FileName(BSTR* fileName) {
  if (fileName == nullptr) return E_INVALIDARG;
  *fileName = nullptr;
  std::lock_guard<std::mutex> guard(m_lock);
  if (!m_bFileNameSet) return E_FAIL;
  return korserver::ToBstr(m_strFileName, fileName);
}

HRESULT KcRequestFile::GetFormat(tagFILEFORMAT* format) {
  if (format == nullptr) return E_INVALIDARG;
  *format = m_format;
  return S_OK;
}

HRESULT KcRequestFile::HasExpired(long* expired) {
  if (expired == nullptr) return E_INVALIDARG;
  std::lock_guard<std::mutex> guard(m_touchLock);
  *expired = m_bDeleteOnRelease && korserver::CurrentTime32() >= m_nExpiryTime ? 1 : 0;
  return S_OK;
}

HRESULT KcRequestFile::Touch() {
  std::lock_guard<std::mutex> guard(m_touchLock);
  m_nLastTouchTime = korserver::CurrentTime32();
  return S_OK;
}

int32_t KcRequestFile::GetLastTouchTime() const {
  std::lock_guard<std::mutex> guard(m_touchLock);
  return m_nLastTouchTime;
}
