#include "common/dblink/lo_temp_file.h"

#include <unistd.h>

#include <algorithm>
#include <new>
#include <vector>

#include "common/dblink/dblink.h"
#include "common/dblink/log_writer.h"
#include "common/dblink/odbc_dbms_rowsets.h"
#include "datapak/temp_blob_file.h"
#include "platform/odbc/odbc_calls.h"
#include "resources/sharedres/rowsets.h"

namespace {

constexpr char kLargeObjectPrefix[] = "~klo";

CCriticalSection& CopyLock() {
  static CCriticalSection lock;
  return lock;
}

}  // namespace

void KcLOTempFile::ReportWriteFailure(const CString& strFileName, CString* pError) {
  CString format;
  KcDblink::LoadStringW(IDS_LO_FILE_WRITE_FAILED, format);
  CString text;
  text.Format(format, static_cast<LPCTSTR>(strFileName));
  LOGINFO("%s", text);
  if (pError != nullptr) *pError = text;
}

bool KcLOTempFile::WriteBlock(const CLongBinary& value, korvane::TempBlobFile& file, CString* pError) {
  const void* bytes = value.m_hData != nullptr ? GlobalLock(value.m_hData) : nullptr;
  const bool written = value.m_dwDataLength == 0 || (bytes != nullptr && file.Write(bytes, value.m_dwDataLength));
  if (value.m_hData != nullptr) GlobalUnlock(value.m_hData);
  if (!written) ReportWriteFailure(file.GetName(), pError);
  return written;
}

KcLOTempFile::KcLOTempFile(const CString& strKey, const CString& strFileName)
    : KcBlob(strFileName, true), m_strKey(strKey) {}

void KcLOTempFile::BinaryToStr(const CLongBinary& value, CString& strText) {
  strText.Empty();
  if (value.m_dwDataLength == 0 || value.m_hData == nullptr) return;
  static const char kDigits[] = "0123456789abcdef";
  const auto* bytes = static_cast<const unsigned char*>(GlobalLock(value.m_hData));
  std::string text;
  text.reserve(value.m_dwDataLength * 2);
  for (SIZE_T i = 0; i < value.m_dwDataLength; ++i) {
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 0xF];
  }
  GlobalUnlock(value.m_hData);
  strText = CString(text.data(), static_cast<int>(text.size()));
}

KcLOTempFile* KcLOTempFile::Load(const void* pBytes, LONG nLength, CString* pError) {
  if (nLength > 0 && pBytes == nullptr) return nullptr;
  korvane::TempBlobFile file;
  if (!file.IsOpen() || (nLength > 0 && !file.Write(pBytes, static_cast<size_t>(nLength))) || !file.Keep()) {
    ReportWriteFailure(file.GetName(), pError);
    return nullptr;
  }
  auto* blob = new (std::nothrow) KcLOTempFile(CString(), file.GetName());
  if (blob == nullptr) unlink(file.GetName());
  return blob;
}

KcLOTempFile* KcLOTempFile::Collect(const std::function<bool(const PieceWriter& write)>& read, CString* pError) {
  korvane::TempBlobFile file;
  if (!file.IsOpen()) {
    ReportWriteFailure(file.GetName(), pError);
    return nullptr;
  }
  bool written = true;
  const PieceWriter write = [&](const void* pBytes, size_t nCount) {
    written = written && (nCount == 0 || file.Write(pBytes, nCount));
    return written;
  };
  const bool value = read(write);
  if (!written || (value && !file.Keep())) {
    ReportWriteFailure(file.GetName(), pError);
    return nullptr;
  }
  if (!value) return nullptr;
  auto* blob = new (std::nothrow) KcLOTempFile(CString(), file.GetName());
  if (blob == nullptr) unlink(file.GetName());
  return blob;
}

KcLOTempFile* KcLOTempFile::Stream(CDatabase* pDatabase, HSTMT hstmt, unsigned short nColumn, bool& bNull,
                                   CString* pError) {
  bNull = false;
  std::vector<char> piece(kPieceBytes);
  return Collect(
      [&](const PieceWriter& write) {
        for (bool first = true;; first = false) {
          SQLLEN indicator = 0;
          RETCODE code;
          do {
            code = korvane::odbc::GetData(hstmt, nColumn, SQL_C_BINARY, piece.data(),
                                          static_cast<int64_t>(piece.size()), &indicator);
          } while (code == SQL_STILL_EXECUTING);
          // After the last piece the driver has no more data.
          if (code == SQL_NO_DATA && !first) return true;
          if (code != SQL_SUCCESS && code != SQL_SUCCESS_WITH_INFO) pDatabase->ThrowDBException(code, hstmt);
          if (indicator == SQL_NULL_DATA) {
            bNull = true;
            return false;
          }
          // A piece that did not hold the rest filled the buffer.
          const size_t count = code == SQL_SUCCESS_WITH_INFO || indicator == SQL_NO_TOTAL
                                   ? piece.size()
                                   : std::min(static_cast<size_t>(indicator), piece.size());
          if (!write(piece.data(), count)) return true;
          if (code == SQL_SUCCESS) return true;
        }
      },
      pError);
}

KcLOTempFile* KcLOTempFile::Load(KcOdbcRowset* pRowset, const CLongBinary& handle, CString* pError) {
  CString key;
  BinaryToStr(handle, key);
  CSingleLock lock(&CopyLock(), TRUE);
  auto* blob = new (std::nothrow) KcLOTempFile(key, CString());
  if (blob == nullptr) return nullptr;
  if (!blob->GetLargeObject(pRowset, handle, pError)) {
    blob->Release();
    return nullptr;
  }
  return blob;
}

bool KcLOTempFile::GetLargeObject(KcOdbcRowset* pRowset, const CLongBinary& handle, CString* pError) {
  korvane::TempBlobFile file(kLargeObjectPrefix);
  if (!file.IsOpen()) {
    ReportWriteFailure(file.GetName(), pError);
    return false;
  }
  if (!LargeObjectToFile(pRowset, handle, file, pError)) return false;
  if (!file.Keep()) {
    ReportWriteFailure(file.GetName(), pError);
    return false;
  }
  m_fileName = file.GetName();
  return true;
}

bool KcLOTempFile::LargeObjectToFile(KcOdbcRowset* pRowset, const CLongBinary& handle, korvane::TempBlobFile& file,
                                     CString* pError) {
  switch (pRowset->GetDBMSType()) {
    case CALVERA:
      return CalveraLargeObjectToFile(pRowset, handle, file, pError);
    case ORACLE: {
      // The handle's block holds the object itself; another column kind
      // leaves the file empty.
      const SWORD type = static_cast<KcOdbcOracleRowset*>(pRowset)->GetLOBType();
      if (type != -400 && type != -401 && type != -402) return true;
      return WriteBlock(handle, file, pError);
    }
    case AMBRA:
    case MS_ACCESS:
      return WriteBlock(handle, file, pError);
    default:
      return false;
  }
}
