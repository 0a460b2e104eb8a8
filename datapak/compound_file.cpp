#include "datapak/compound_file.h"

#include <cstring>
#include <list>
#include <new>

#include "datapak/archive_bounds.h"
#include "datapak/shared_strings.h"
#include "resources/sharedres/resource.h"

namespace {

constexpr char kMagic[] = {'R', 'E', 'Z', 'U', 'V', 'U'};
constexpr UINT kMagicLength = sizeof kMagic;
constexpr int kArchiveBufferSize = 4096;
// The least an entry takes: a one-byte name prefix and the four-byte count.
constexpr ULONGLONG kLeastEntryBytes = 5;

}  // namespace

KcCompoundFile::KcCompoundFile(LPCTSTR lpszPath) : m_path(lpszPath) {}

KcCompoundFile::~KcCompoundFile() {
  if (m_bOpen) Close();
  DeleteStreams();
}

bool KcCompoundFile::OpenForWrite() {
  m_lastError.Empty();
  if (m_bOpen) return false;
  if (m_bOpenForRead) {
    m_file.Abort();
    m_bOpenForRead = false;
  }
  CFileException error;
  if (!m_file.Open(m_path, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive |
                               CFile::typeBinary,
                   &error)) {
    SetOpenError(error, IDS_ERR_FILE_CREATE);
    return false;
  }
  m_pWriteArchive = std::make_unique<CArchive>(&m_file, CArchive::store, kArchiveBufferSize);
  m_bOpen = true;
  return true;
}

bool KcCompoundFile::OpenForStreaming() {
  if (!OpenForWrite()) return false;
  m_bStreaming = true;
  m_bStreamFailed = false;
  m_nStreamed = 0;
  return true;
}

bool KcCompoundFile::WriteHeader(LPCTSTR lpszHeader, WORD wVersion) {
  m_lastError.Empty();
  if (!m_bOpen || m_bHeaderWritten) return false;
  if (m_bStreaming && !m_streams.IsEmpty()) return false;
  m_header = lpszHeader;
  m_wContentVersion = wVersion;
  m_bHeaderWritten = true;
  if (!m_bStreaming) return true;
  // The head goes out now; the entry count is patched in at Close.
  try {
    StoreHead(*m_pWriteArchive);
    m_pWriteArchive->Flush();
    m_countOffset = m_file.GetPosition();
    *m_pWriteArchive << 0;
    return true;
  } catch (CException* e) {
    SetWriteError(e);
  }
  m_bStreamFailed = true;
  return false;
}

bool KcCompoundFile::WriteStream(LPCTSTR lpszName, const CString& bytes) {
  if (!m_bOpen) return false;
  if (m_bStreaming) return WriteStream(lpszName, bytes.GetString(), static_cast<UINT>(bytes.GetLength()));
  return HoldStream(lpszName, bytes);
}

bool KcCompoundFile::WriteStream(LPCTSTR lpszName, const void* lpData, UINT nSize) {
  if (!m_bOpen) return false;
  if (!m_bStreaming) {
    try {
      return HoldStream(lpszName, CString(static_cast<const char*>(lpData), static_cast<int>(nSize)));
    } catch (const std::bad_alloc&) {
      return false;
    } catch (CMemoryException* e) {
      e->Delete();
      return false;
    }
  }
  if (!m_bHeaderWritten || m_bStreamFailed) return false;
  try {
    StoreEntry(*m_pWriteArchive, lpszName, lpData, nSize);
    ++m_nStreamed;
    return true;
  } catch (CException* e) {
    SetWriteError(e);
  }
  m_bStreamFailed = true;
  return false;
}

bool KcCompoundFile::HoldStream(LPCTSTR lpszName, const CString& bytes) {
  try {
    auto stream = std::make_unique<KsStream>(KsStream{lpszName, bytes});
    m_streams.AddTail(stream.get());
    stream.release();
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  } catch (CMemoryException* e) {
    e->Delete();
    return false;
  }
}

bool KcCompoundFile::Close() {
  if (!m_bOpen) return false;
  bool bWritten = CommitWrite();
  try {
    m_pWriteArchive->Close();
  } catch (CException* e) {
    if (bWritten) SetWriteError(e);
    else e->Delete();
    bWritten = false;
  }
  m_file.Abort();
  m_pWriteArchive.reset();
  m_bOpen = false;
  m_bHeaderWritten = false;
  m_bStreaming = false;
  DeleteStreams();
  return bWritten;
}

bool KcCompoundFile::CommitWrite() {
  if (m_bStreaming) return CommitStreaming();
  m_lastError.Empty();
  try {
    Serialize(*m_pWriteArchive);
    // Flushed here, so that a failure to write the last bytes counts too,
    // and on the disk before the file may take another's place.
    m_pWriteArchive->Flush();
    m_file.Flush();
    return true;
  } catch (CException* e) {
    SetWriteError(e);
  } catch (const std::bad_alloc&) {
  }
  return false;
}

bool KcCompoundFile::CommitStreaming() {
  if (!m_bHeaderWritten || m_bStreamFailed) return false;
  try {
    m_pWriteArchive->Flush();
    const BYTE count[4] = {static_cast<BYTE>(m_nStreamed), static_cast<BYTE>(m_nStreamed >> 8),
                           static_cast<BYTE>(m_nStreamed >> 16), static_cast<BYTE>(m_nStreamed >> 24)};
    m_file.Seek(static_cast<LONGLONG>(m_countOffset), CFile::begin);
    m_file.Write(count, sizeof count);
    m_file.SeekToEnd();
    m_file.Flush();
    return true;
  } catch (CException* e) {
    SetWriteError(e);
  }
  return false;
}

bool KcCompoundFile::ReadFile() {
  m_lastError.Empty();
  if (m_bOpen) return false;
  if (!OpenForRead()) return false;
  try {
    CArchive ar(&m_file, CArchive::load, kArchiveBufferSize);
    Serialize(ar);
    return true;
  } catch (CException* e) {
    e->Delete();
  } catch (const std::bad_alloc&) {
  }
  return false;
}

bool KcCompoundFile::IsCompoundFile() {
  if (m_bOpen) return true;
  m_lastError.Empty();
  if (!OpenForRead()) return false;
  try {
    if (m_file.GetLength() <= kMagicLength) return false;
    char magic[kMagicLength];
    return m_file.Read(magic, kMagicLength) == kMagicLength &&
           std::memcmp(magic, kMagic, kMagicLength) == 0;
  } catch (CException* e) {
    e->Delete();
    return false;
  }
}

bool KcCompoundFile::GetStream(LPCTSTR lpszName, CString& bytes) const {
  const CString name(lpszName);
  for (POSITION position = m_streams.GetHeadPosition(); position != nullptr;) {
    const KsStream* stream = m_streams.GetNext(position);
    if (stream->m_name.CompareNoCase(name) == 0) {
      bytes = stream->m_data;
      return true;
    }
  }
  return false;
}

bool KcCompoundFile::ReadArchive(CArchive& ar) {
  m_lastError.Empty();
  if (ar.IsLoading()) return false;
  try {
    Serialize(ar);
    return true;
  } catch (CException* e) {
    e->Delete();
    return false;
  }
}

void KcCompoundFile::Serialize(CArchive& ar) {
  if (ar.IsStoring())
    Store(ar);
  else
    Load(ar);
}

void KcCompoundFile::StoreHead(CArchive& ar) {
  m_wFormatVersion = kFormatVersion;
  ar.Write(kMagic, kMagicLength);
  ar << m_wFormatVersion;
  ar << m_header;
  ar << m_wContentVersion;
}

void KcCompoundFile::StoreEntry(CArchive& ar, const CString& name, const void* lpData, UINT nSize) {
  ar << name;
  ar << static_cast<int>(nSize);
  ar.Write(lpData, nSize);
}

void KcCompoundFile::Store(CArchive& ar) {
  StoreHead(ar);
  ar << static_cast<int>(m_streams.GetCount());
  for (POSITION position = m_streams.GetHeadPosition(); position != nullptr;) {
    const KsStream* stream = m_streams.GetNext(position);
    StoreEntry(ar, stream->m_name, stream->m_data.GetString(), static_cast<UINT>(stream->m_data.GetLength()));
  }
}

void KcCompoundFile::Load(CArchive& ar) {
  char magic[kMagicLength];
  if (ar.Read(magic, kMagicLength) != kMagicLength ||
      std::memcmp(magic, kMagic, kMagicLength) != 0)
    AfxThrowUserException();
  WORD wFormatVersion;
  ar >> wFormatVersion;
  if (wFormatVersion != kFormatVersion) AfxThrowUserException();

  CString header;
  WORD wContentVersion;
  int nCount;
  korvane::ReadArchiveString(ar, header);
  ar >> wContentVersion;
  ar >> nCount;

  // Counts and sizes are checked against the bytes that remain before anything
  // is allocated for them; the entries join the list only when all were read.
  std::list<std::unique_ptr<KsStream>> streams;
  if (nCount > 0) korvane::RequireArchiveBytes(ar, static_cast<ULONGLONG>(nCount) * kLeastEntryBytes);
  for (int i = 0; i < nCount; ++i) {
    auto stream = std::make_unique<KsStream>();
    korvane::ReadArchiveString(ar, stream->m_name);
    int nBytes;
    ar >> nBytes;
    if (nBytes < 0) AfxThrowArchiveException(CArchiveException::genericException, m_path);
    korvane::RequireArchiveBytes(ar, static_cast<ULONGLONG>(nBytes));
    ar.EnsureRead(stream->m_data.GetBufferSetLength(nBytes), static_cast<UINT>(nBytes));
    stream->m_data.ReleaseBuffer(nBytes);
    streams.push_back(std::move(stream));
  }

  m_wFormatVersion = wFormatVersion;
  m_header = header;
  m_wContentVersion = wContentVersion;
  for (auto& stream : streams) {
    m_streams.AddTail(stream.get());
    stream.release();
  }
}

bool KcCompoundFile::OpenForRead() {
  if (m_bOpenForRead) {
    try {
      m_file.SeekToBegin();
      return true;
    } catch (CException* e) {
      e->Delete();
      m_file.Abort();
      m_bOpenForRead = false;
    }
  }
  CFileException error;
  if (!m_file.Open(m_path, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary, &error)) {
    SetOpenError(error, IDS_ERR_FILE_READ);
    return false;
  }
  m_bOpenForRead = true;
  return true;
}

void KcCompoundFile::SetOpenError(CFileException& error, UINT nFallbackID) {
  char szMessage[1024];
  if (error.GetErrorMessage(szMessage, sizeof szMessage)) {
    m_lastError = szMessage;
    return;
  }
  m_lastError.Format(LoadSharedString(nFallbackID), m_path);
}

void KcCompoundFile::SetWriteError(CException* e) {
  char szMessage[1024];
  if (e->GetErrorMessage(szMessage, sizeof szMessage)) m_lastError = szMessage;
  e->Delete();
}

void KcCompoundFile::DeleteStreams() {
  while (!m_streams.IsEmpty()) delete m_streams.RemoveHead();
}
