// The copy of a Calvera large object into a file through the server's
// large-object procedures: in chunks of 8192 bytes for older drivers, in one
// read sized from the object's status for drivers 3.31 and later (3.31 only
// up to 1 MB).
#include <algorithm>
#include <cstring>
#include <vector>

#include "common/dblink/calvera_procedure.h"
#include "common/dblink/data_source_admin.h"
#include "common/dblink/dblink.h"
#include "common/dblink/lo_temp_file.h"
#include "common/dblink/log_writer.h"
#include "common/dblink/odbc_dbms_rowsets.h"
#include "datapak/temp_blob_file.h"
#include "platform/odbc/odbc_calls.h"
#include "resources/sharedres/rowsets.h"

namespace odbc = korvane::odbc;

namespace {

constexpr SQLLEN kChunkBytes = 8192;
constexpr unsigned short kLargeObjectStatusLength = 2252;
constexpr int64_t kDriver331Limit = 0xFFFFF;

void LoadText(UINT nID, CString* pError) {
  CString text;
  KcDblink::LoadStringW(nID, text);
  if (pError != nullptr) *pError = text;
}

void ReportReadFailure(CString* pError) {
  CString text;
  KcDblink::LoadStringW(IDS_LO_READ_FAILED, text);
  LOGINFO("%s", text);
  if (pError != nullptr) *pError = text;
}

}  // namespace

bool KcLOTempFile::LargeObjectToFile2(KcOdbcRowset* pRowset, KcCalveraProcedure& statement, int32_t& descriptor,
                                      int major, int minor, korvane::TempBlobFile& file, CString* pError) {
  bool copied = true;
  uint32_t statusLength = 0;
  odbc::GetInfoNumber(pRowset->m_pDatabase->m_hdbc, kLargeObjectStatusLength, statusLength, 2);
  std::vector<unsigned char> status(std::max<uint32_t>(statusLength, 1));
  SQLLEN statusIndicator = static_cast<SQLLEN>(statusLength);
  statement.Bind(1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, &descriptor, 0, nullptr);
  statement.Bind(2, SQL_PARAM_INPUT_OUTPUT, SQL_C_BINARY, kCalveraRawType1, status.size(),
                 status.data(), static_cast<SQLLEN>(status.size()), &statusIndicator);
  statement.Call("{ call clv_lo_stat(?, ?) }");
  statement.Reset();
  int64_t size = 0;
  SQLLEN sizeIndicator = 0;
  statusIndicator = static_cast<SQLLEN>(status.size());
  statement.Bind(1, SQL_PARAM_INPUT, SQL_C_BINARY, kCalveraRawType1, status.size(), status.data(),
                 static_cast<SQLLEN>(status.size()), &statusIndicator);
  statement.Bind(2, SQL_PARAM_OUTPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, &size, 0, &sizeIndicator);
  statement.Call("{ call clv_lo_stat_size(?, ?) }");
  statement.Reset();
  if (major == 3 && minor == 31 && size > kDriver331Limit) {
    LoadText(IDS_CALVERA_BLOB_TOO_LARGE, pError);
    copied = false;
  } else if (size >= 0) {
    std::vector<unsigned char> object(static_cast<size_t>(size) + 10);
    SQLLEN objectIndicator = 0;
    statement.Bind(1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, &descriptor, 0, nullptr);
    statement.Bind(2, SQL_PARAM_OUTPUT, SQL_C_BINARY, SQL_CHAR, static_cast<uint64_t>(size), object.data(),
                   static_cast<SQLLEN>(object.size()), &objectIndicator);
    const RETCODE code = statement.Call("{ call clv_lo_read(?, ?) }", false);
    statement.Reset();
    if (code != SQL_SUCCESS && code != SQL_SUCCESS_WITH_INFO) {
      LoadText(IDS_LO_READ_FAILED, pError);
      copied = false;
    } else if (size > 0 && !file.Write(object.data(), static_cast<size_t>(size))) {
      ReportWriteFailure(file.GetName(), pError);
      copied = false;
    }
  }
  return copied;
}

bool KcLOTempFile::CalveraLargeObjectToFile(KcOdbcRowset* pRowset, const CLongBinary& handle,
                                            korvane::TempBlobFile& file, CString* pError) {
  int major = 0;
  int minor = 0;
  GetDriverVersion(pRowset->m_pDatabase->m_hdbc, major, minor);
  const bool whole = major == 3 && minor > 30;
  try {
    KcCalveraProcedure statement(*pRowset);
    std::vector<unsigned char> handleBytes(handle.m_dwDataLength);
    if (!handleBytes.empty()) {
      std::memcpy(handleBytes.data(), GlobalLock(handle.m_hData), handleBytes.size());
      GlobalUnlock(handle.m_hData);
    }
    int32_t descriptor = 0;
    SQLLEN descriptorIndicator = 0;
    SQLLEN handleIndicator = static_cast<SQLLEN>(handleBytes.size());
    int32_t mode = 0;
    statement.Bind(1, SQL_PARAM_OUTPUT, SQL_C_SLONG, SQL_INTEGER, 0, &descriptor, 0, &descriptorIndicator);
    statement.Bind(2, SQL_PARAM_INPUT, SQL_C_BINARY, kCalveraRawType1, handleBytes.size(),
                   handleBytes.data(), handleIndicator, &handleIndicator);
    statement.Bind(3, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, &mode, 0, nullptr);
    statement.Call("{ ? = call clv_lo_open(?, ?) }");
    statement.Reset();

    bool copied = true;
    if (!whole) {
      // Each read fills the chunk or ends the object; only the bytes read
      // reach the file.
      std::vector<unsigned char> chunk(static_cast<size_t>(kChunkBytes));
      SQLLEN chunkIndicator = 0;
      statement.Bind(1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, &descriptor, 0, nullptr);
      statement.Bind(2, SQL_PARAM_OUTPUT, SQL_C_BINARY, SQL_CHAR, chunk.size(), chunk.data(), kChunkBytes,
                     &chunkIndicator);
      for (;;) {
        std::memset(chunk.data(), 0, chunk.size());
        chunkIndicator = 0;
        const RETCODE code = statement.Call("{ call clv_lo_read(?, ?) }", false);
        if (code != SQL_SUCCESS && code != SQL_SUCCESS_WITH_INFO) {
          ReportReadFailure(pError);
          copied = false;
          break;
        }
        const SQLLEN count = code == SQL_SUCCESS_WITH_INFO || chunkIndicator == SQL_NO_TOTAL
                                 ? kChunkBytes
                                 : std::clamp<SQLLEN>(chunkIndicator, 0, kChunkBytes);
        if (count > 0 && !file.Write(chunk.data(), static_cast<size_t>(count))) {
          ReportWriteFailure(file.GetName(), pError);
          copied = false;
          break;
        }
        if (code == SQL_SUCCESS) break;
      }
      statement.Reset();
    } else {
      copied = LargeObjectToFile2(pRowset, statement, descriptor, major, minor, file, pError);
    }
    statement.Bind(1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, &descriptor, 0, nullptr);
    statement.Call("{ call clv_lo_close(?) }");
    return copied;
  } catch (CDBException* e) {
    CString format;
    KcDblink::LoadStringW(IDS_LO_COPY_DB_ERROR, format);
    LOGINFO(format, e->m_strError);
    if (pError != nullptr) {
      *pError = e->m_strError;
      pError->TrimRight("\n");
    }
    e->Delete();
  } catch (CException* e) {
    LoadText(IDS_LO_READ_FAILED, pError);
    e->Delete();
  }
  return false;
}
